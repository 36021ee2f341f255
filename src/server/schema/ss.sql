-- Business orders: the header (ss_service, billstate the stage 0 业务确认 .. 6 业务结束)
-- and its lines (ss_servicedetail), and the order lines of one customer as the customer
-- history lists them.

-- Products, as far as the order lines name them (the product module owns this table).
create table if not exists aa_goods (
  goodsid     integer primary key,
  tablecode   text,
  name        text not null,
  namecode    text,
  goodsmodal  text,
  useflag     boolean not null default 0
);

create table if not exists ss_service (
  serviceid       integer primary key,
  billcode        text,
  billstate       integer not null default 0,
  billdate        datetime,
  opid            integer,
  servicetypeid   integer,
  customerid      integer,
  linkman         text,
  phone           text,
  adr             text,
  chargetypeid    integer,
  ex_adr          text,
  ex_orderdate    datetime,
  is_adr          text,
  is_orderdate    datetime,
  sourceid        integer,
  priorityid      integer,
  departmentid    integer,
  salesmanid      integer,
  remark          text,
  totalqty        numeric not null default 0,
  totalamt        numeric not null default 0,
  examt           numeric not null default 0,
  otheramt        numeric not null default 0,
  discamt         numeric not null default 0,
  factamt         numeric not null default 0,
  payamt2         numeric not null default 0,
  taxamt          numeric not null default 0,
  othercostamt    numeric not null default 0,
  b_design        boolean not null default 1,
  b_work          boolean not null default 1,
  b_ex_is         boolean not null default 1,
  printqty1       integer not null default 0
);
create index if not exists ix_ss_service_customer on ss_service(customerid);

create table if not exists ss_servicedetail (
  servicedetailid   integer primary key,
  serviceid         integer not null references ss_service(serviceid) on delete cascade,
  goodsid           integer,
  content           text,
  width             numeric,
  height            numeric,
  number            numeric,
  qty               numeric,
  price             numeric,
  amt               numeric,
  designid          integer,
  myprocess         boolean not null default 0,
  remark            text,
  costprice         numeric,
  providerid        integer,
  outprice          numeric,
  calctype          integer,
  acreage           numeric,
  textureheight     numeric,
  ck_condition      text,
  bd_condition      text,
  installcostprice  numeric,
  texture           text,
  dispatch_ds       boolean not null default 1,
  dispatch_wk       boolean not null default 1,
  dispatch_ex       boolean not null default 1,
  dispatch_is       boolean not null default 1,
  expresserid       integer,
  installerid       integer
);
create index if not exists ix_ss_servicedetail on ss_servicedetail(serviceid);

-- Every order line of every customer with its order's code, date and stage caption.
create view if not exists v_aa_customerhistory as
  select d.servicedetailid, d.serviceid, s.billstate, s.customerid,
         s.billcode as by_billcode, s.billdate as by_billdate,
         case s.billstate when 0 then '业务确认' when 1 then '设计样图' when 2 then '加工制作' when 3 then '送货安装'
                          when 4 then '业务结算' when 5 then '业务审核' when 6 then '业务结束' else '' end as by_billstate,
         d.goodsid, g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal,
         d.content, d.width, d.height, d.number, d.qty, d.price, d.amt, d.remark
  from ss_servicedetail d
  join ss_service s on d.serviceid = s.serviceid
  left join aa_goods g on d.goodsid = g.goodsid;
