-- Business orders: the header (ss_service, billstate the stage 0 业务确认 .. 6 业务结束)
-- and its lines (ss_servicedetail); quotes (ss_quote, billstate 0 待确认, 1 已确认) and
-- their lines (ss_quotedetail); the views the order and quote windows and the price
-- queries read; the order lines of one customer as the customer history lists them.

create table if not exists ss_service (
  serviceid       integer primary key autoincrement,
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
  printqty1       integer not null default 0,
  billtype        integer not null default 0,
  ex_senddate     datetime,
  ex_rcver        text,
  ex_info         text,
  is_installdate  datetime,
  invoiceid       integer,
  invoiceno       text,
  chargedate      datetime,
  payamt          numeric not null default 0,
  empid           integer,
  empdate         datetime,
  printqty2       integer not null default 0,
  printqty3       integer not null default 0,
  printqty5       integer not null default 0,
  printqty6       integer not null default 0,
  printqty7       integer not null default 0,
  -- Whose commission formula could not be reckoned when the order entered 业务审核, and why,
  -- one line each (the audit window shows it); null when every formula was.
  commissionnote  text
);
create index if not exists ix_ss_service_customer on ss_service(customerid);
create index if not exists ix_ss_service_state on ss_service(billstate);
-- The business and turnover reports range over the bill dates.
create index if not exists ix_ss_service_date on ss_service(billdate);

create table if not exists ss_servicedetail (
  servicedetailid   integer primary key autoincrement,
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
  textureheight     text,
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
-- The price history lists the newest lines of one product first.
create index if not exists ix_ss_servicedetail_goods on ss_servicedetail(goodsid, servicedetailid);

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

create table if not exists ss_quote (
  quoteid         integer primary key autoincrement,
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
  printqty1       integer not null default 0,
  empid           integer,
  empdate         datetime
);
create index if not exists ix_ss_quote_customer on ss_quote(customerid);

create table if not exists ss_quotedetail (
  quotedetailid     integer primary key autoincrement,
  quoteid           integer not null references ss_quote(quoteid) on delete cascade,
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
  textureheight     text,
  ck_condition      text,
  bd_condition      text,
  installcostprice  numeric,
  texture           text,
  dispatch_ds       boolean not null default 1,
  dispatch_wk       boolean not null default 1,
  dispatch_ex       boolean not null default 1,
  dispatch_is       boolean not null default 1
);
create index if not exists ix_ss_quotedetail on ss_quotedetail(quoteid);
create index if not exists ix_ss_quotedetail_goods on ss_quotedetail(goodsid, quotedetailid);

-- A line made outside whose outsourcing price came unknown (an operator who may not see
-- outsourcing prices chose its outsourcer or made it outsourced, so the client leaves the
-- price empty) takes the outsourcer's price for the product, else the product's default
-- outsourcing price when the line has no outsourcer or he is the product's default one, else
-- 0; where the account set takes the outsourcing price as the cost price
-- (outpricetoitemcostprice), the cost price too. A price the operator typed is kept, and an
-- in-house line keeps no outsourcing price.
create trigger if not exists ss_servicedetail_outprice_insert after insert on ss_servicedetail
  when new.outprice is null and coalesce(new.myprocess, 0) = 0
  begin
    update ss_servicedetail set outprice = coalesce((select p.price from aa_goodsproviderprice p where p.goodsid = new.goodsid and p.providerid = new.providerid
                         order by p.goodsproviderpriceid desc limit 1),
                        (select g.outprice from aa_goods g where g.goodsid = new.goodsid
                           and (coalesce(new.providerid, 0) = 0 or g.providerid = new.providerid)), 0)
      where servicedetailid = new.servicedetailid;
    update ss_servicedetail set costprice = outprice
      where servicedetailid = new.servicedetailid and coalesce(myprocess, 0) = 0
        and coalesce((select cast(cfgvalues as integer) from xt_accountset where cfgkey = 'outpricetoitemcostprice' limit 1), 0) <> 0;
  end;
create trigger if not exists ss_servicedetail_outprice_update after update of providerid, outprice on ss_servicedetail
  when new.outprice is null and coalesce(new.myprocess, 0) = 0
  begin
    update ss_servicedetail set outprice = coalesce((select p.price from aa_goodsproviderprice p where p.goodsid = new.goodsid and p.providerid = new.providerid
                         order by p.goodsproviderpriceid desc limit 1),
                        (select g.outprice from aa_goods g where g.goodsid = new.goodsid
                           and (coalesce(new.providerid, 0) = 0 or g.providerid = new.providerid)), 0)
      where servicedetailid = new.servicedetailid;
    update ss_servicedetail set costprice = outprice
      where servicedetailid = new.servicedetailid and coalesce(myprocess, 0) = 0
        and coalesce((select cast(cfgvalues as integer) from xt_accountset where cfgkey = 'outpricetoitemcostprice' limit 1), 0) <> 0;
  end;
create trigger if not exists ss_quotedetail_outprice_insert after insert on ss_quotedetail
  when new.outprice is null and coalesce(new.myprocess, 0) = 0
  begin
    update ss_quotedetail set outprice = coalesce((select p.price from aa_goodsproviderprice p where p.goodsid = new.goodsid and p.providerid = new.providerid
                         order by p.goodsproviderpriceid desc limit 1),
                        (select g.outprice from aa_goods g where g.goodsid = new.goodsid
                           and (coalesce(new.providerid, 0) = 0 or g.providerid = new.providerid)), 0)
      where quotedetailid = new.quotedetailid;
    update ss_quotedetail set costprice = outprice
      where quotedetailid = new.quotedetailid and coalesce(myprocess, 0) = 0
        and coalesce((select cast(cfgvalues as integer) from xt_accountset where cfgkey = 'outpricetoitemcostprice' limit 1), 0) <> 0;
  end;
create trigger if not exists ss_quotedetail_outprice_update after update of providerid, outprice on ss_quotedetail
  when new.outprice is null and coalesce(new.myprocess, 0) = 0
  begin
    update ss_quotedetail set outprice = coalesce((select p.price from aa_goodsproviderprice p where p.goodsid = new.goodsid and p.providerid = new.providerid
                         order by p.goodsproviderpriceid desc limit 1),
                        (select g.outprice from aa_goods g where g.goodsid = new.goodsid
                           and (coalesce(new.providerid, 0) = 0 or g.providerid = new.providerid)), 0)
      where quotedetailid = new.quotedetailid;
    update ss_quotedetail set costprice = outprice
      where quotedetailid = new.quotedetailid and coalesce(myprocess, 0) = 0
        and coalesce((select cast(cfgvalues as integer) from xt_accountset where cfgkey = 'outpricetoitemcostprice' limit 1), 0) <> 0;
  end;

-- The staff of an order (typeflag 0 delivery, 1 installation, 2 production; 3 is read
-- with 2) and the materials its production used (usetype 0).
create table if not exists ss_staffdetail (
  staffdetailid  integer primary key autoincrement,
  serviceid      integer not null references ss_service(serviceid) on delete cascade,
  typeflag       integer not null default 0,
  staffid        integer,
  remark         text
);
create index if not exists ix_ss_staffdetail on ss_staffdetail(serviceid, typeflag);
create index if not exists ix_ss_staffdetail_staff on ss_staffdetail(staffid);

create table if not exists ss_goodsdetail (
  goodsdetailid  integer primary key autoincrement,
  serviceid      integer not null references ss_service(serviceid) on delete cascade,
  usetype        integer not null default 0,
  storeid        integer,
  goodsid        integer,
  qty            numeric not null default 0,
  price          numeric not null default 0,
  amt            numeric not null default 0,
  remark         text
);
create index if not exists ix_ss_goodsdetail on ss_goodsdetail(serviceid, usetype);

-- Headers with the names of what their ids stand for (alias b in the price queries). The
-- customer's name and code are named here only, so that a condition over a join with the
-- line view may name them without a table alias; by_customerbalance (客户总欠款) is what the
-- books say the customer owes (his open receivables, aa_company.ar). What the server works out
-- per order: by_referpayamt the money received so far (预收金额, and what receipts settled of
-- the order's receivable: 本次现结 at 业务结算 and later receipts), goodscostamt the
-- materials used, outcostamt what the outsourcing costs (below), profitamt what is left of
-- 实际金额 after tax, the extra cost and both costs.
--
-- 外协成本 (outcostamt): once the order has an audited outsourcing bill (ot_out referbilltype 1,
-- billstate 1 or 2), what its audited bills cost, their 实际金额 summed exactly (what the books
-- owe the outsourcers for it); before that, the estimate of its outsourced lines at their
-- outsourcing price, by the line's way of reckoning. A bill belongs to the whole order, not to
-- a line, so the two are never added: the bills replace the estimate.
-- What each material line of an order costs, in exact ten-thousandths: the schema's own helper
-- of v_ss_service. The lines' prices and amounts are cost prices that some readers of an order
-- read as null (sql/access.h); what the order's 材料成本 and 毛利 are made of is read here whole,
-- so that neither is ever made of nulls.
drop view if exists ss_materialcost;
create view ss_materialcost as
  select g.serviceid, cast(round(g.amt * 10000) as integer) as costu from ss_goodsdetail g;

-- The orders with what the books hold of each one's receivable, for the reports of orders:
-- every column of the order, and its open item (made at 结算收款, none before: 0), the
-- receivable's total, what receipts settled of it and what is still open of it. What is open,
-- and the total it is left of, are what the customer owes (查看往来余款, sql/access.cpp): read
-- here as columns of their own, so that they read as null to whom they are hidden wherever a
-- report's statement reaches them, its client's conditions included, as the figures of the
-- stored columns do. What receipts settled of it is what the order windows show as received
-- (by_referpayamt).
drop view if exists ss_receivable;
create view ss_receivable as
  select s.*, coalesce(k.totalamt, 0) as receivableamt, coalesce(k.referamt, 0) as settledamt,
         coalesce(cast(round(k.totalamt * 10000) as integer) - cast(round(k.referamt * 10000) as integer), 0) / 10000.0 as openamt
  from ss_service s
  left join ac_counteract k on k.billtable = 'ss_service' and k.billid = s.serviceid and k.billtype = 0;

drop view if exists v_ss_service;
create view v_ss_service as
  select a.*,
         case a.billstate when 0 then '业务确认' when 1 then '设计样图' when 2 then '加工制作' when 3 then '送货安装'
                          when 4 then '业务结算' when 5 then '业务审核' when 6 then '业务结束' else '' end as by_billstate,
         case when a.b_design <> 0 then '是' else '否' end as by_b_design,
         case when a.b_work <> 0 then '是' else '否' end as by_b_work,
         case when a.b_ex_is <> 0 then '是' else '否' end as by_b_ex_is,
         t.name as by_servicetype, t.tablecode as by_servicetypecode,
         c.name as by_customer, c.tablecode as by_customercode, c.ar as by_customerbalance,
         h.name as by_chargetype, v.name as by_invoice,
         r.name as by_source, r.tablecode as by_sourcecode, p.name as by_priority, p.tablecode as by_prioritycode,
         d.name as by_department, d.tablecode as by_departmentcode, s.name as by_salesman, s.tablecode as by_salesmancode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode,
         (cast(round(coalesce(a.payamt2, 0) * 10000) as integer) + (select coalesce(sum(cast(round(m.amt * 10000) as integer)), 0) from ac_counteract x join ac_settle m on m.counteractid = x.counteractid
                                   where x.billtype = 0 and x.chargetype = 2 and x.referbillid = a.serviceid)) / 10000.0 as by_referpayamt,
         (select coalesce(sum(g.costu), 0) from ss_materialcost g where g.serviceid = a.serviceid) / 10000.0 as goodscostamt,
         coalesce((select sum(cast(round(o.factamt * 10000) as integer)) / 10000.0 from ot_out o
                    where o.referbilltype = 1 and o.referbillid = a.serviceid and o.billstate <> 0),
                  (select coalesce(sum(cast(round(case x.calctype when 1 then coalesce(x.number, 0) * coalesce(x.outprice, 0)
                                                       when 2 then coalesce(x.acreage, 0) * coalesce(x.qty, 0) * coalesce(x.outprice, 0)
                                                       when 3 then max(coalesce(x.width, 0), coalesce(x.height, 0)) * coalesce(x.qty, 0) * coalesce(x.outprice, 0)
                                                       else coalesce(x.qty, 0) * coalesce(x.outprice, 0) end * 10000) as integer)), 0) / 10000.0
                     from ss_servicedetail x where x.serviceid = a.serviceid and coalesce(x.myprocess, 0) = 0)) as outcostamt,
         (cast(round(coalesce(a.factamt, 0) * 10000) as integer) - cast(round(coalesce(a.taxamt, 0) * 10000) as integer) - cast(round(coalesce(a.othercostamt, 0) * 10000) as integer)
           - (select coalesce(sum(g.costu), 0) from ss_materialcost g where g.serviceid = a.serviceid)
           - coalesce((select sum(cast(round(o.factamt * 10000) as integer)) from ot_out o
                        where o.referbilltype = 1 and o.referbillid = a.serviceid and o.billstate <> 0),
                      (select coalesce(sum(cast(round(case x.calctype when 1 then coalesce(x.number, 0) * coalesce(x.outprice, 0)
                                                           when 2 then coalesce(x.acreage, 0) * coalesce(x.qty, 0) * coalesce(x.outprice, 0)
                                                           when 3 then max(coalesce(x.width, 0), coalesce(x.height, 0)) * coalesce(x.qty, 0) * coalesce(x.outprice, 0)
                                                           else coalesce(x.qty, 0) * coalesce(x.outprice, 0) end * 10000) as integer)), 0)
                         from ss_servicedetail x where x.serviceid = a.serviceid and coalesce(x.myprocess, 0) = 0))) / 10000.0 as profitamt
  from ss_service a
  left join aa_servicetype t on a.servicetypeid = t.servicetypeid
  left join aa_company c on a.customerid = c.companyid
  left join aa_chargetype h on a.chargetypeid = h.chargetypeid
  left join aa_invoice v on a.invoiceid = v.invoiceid
  left join aa_source r on a.sourceid = r.sourceid
  left join aa_priority p on a.priorityid = p.priorityid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

drop view if exists v_ss_staffdetail;
create view v_ss_staffdetail as
  select a.staffdetailid, a.serviceid, a.typeflag, a.staffid, a.remark, s.tablecode as by_staffno, s.name as by_staffname,
         case a.typeflag when 0 then '送货员' when 1 then '安装员' when 2 then '制作员' when 3 then '制作员' else '' end as by_typeflag
  from ss_staffdetail a
  left join aa_staff s on a.staffid = s.staffid;

drop view if exists v_ss_goodsdetail;
create view v_ss_goodsdetail as
  select a.goodsdetailid, a.serviceid, a.usetype, a.storeid, a.goodsid, a.qty, a.price, a.amt, a.remark,
         w.name as by_goodsstore, g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal,
         u.name as by_goodsunit, case a.usetype when 0 then '使用材料' else '' end as by_usetype
  from ss_goodsdetail a
  left join aa_store w on a.storeid = w.storeid
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid;

drop view if exists v_ss_quote;
create view v_ss_quote as
  select a.*, t.name as by_servicetype, c.name as by_customer, c.tablecode as by_customercode,
         c.ar as by_customerbalance, h.name as by_chargetype, r.name as by_source, p.name as by_priority,
         d.name as by_department, s.name as by_salesman, o.name as by_op, e.name as by_emp
  from ss_quote a
  left join aa_servicetype t on a.servicetypeid = t.servicetypeid
  left join aa_company c on a.customerid = c.companyid
  left join aa_chargetype h on a.chargetypeid = h.chargetypeid
  left join aa_source r on a.sourceid = r.sourceid
  left join aa_priority p on a.priorityid = p.priorityid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

-- Lines with the names of their product, people and outsourcer (key first, alias a in the
-- price queries). The product's code, name and search code are named here only.
drop view if exists v_ss_servicedetail;
create view v_ss_servicedetail as
  select a.*, g.tablecode as by_goodsno, g.name as by_goodsname, u.name as by_goodsunit, g.goodsmodal as by_goodsmodal,
         g.namecode as by_goodsnamecode, d.name as by_design, p.name as by_provider, e.name as by_expresser,
         i.name as by_installer,
         case a.calctype when 0 then '数量x单价' when 1 then '份数x单价' when 2 then '面积x数量x单价'
                         when 3 then '长边x数量x单价' else '' end as by_calctype,
         case when a.myprocess = 1 then '√' else '' end as by_myprocess
  from ss_servicedetail a
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid
  left join aa_staff d on a.designid = d.staffid
  left join aa_company p on a.providerid = p.companyid
  left join aa_staff e on a.expresserid = e.staffid
  left join aa_staff i on a.installerid = i.staffid;

drop view if exists v_ss_quotedetail;
create view v_ss_quotedetail as
  select a.*, g.tablecode as by_goodsno, g.name as by_goodsname, u.name as by_goodsunit, g.goodsmodal as by_goodsmodal,
         g.namecode as by_goodsnamecode, d.name as by_design, p.name as by_provider,
         case a.calctype when 0 then '数量x单价' when 1 then '份数x单价' when 2 then '面积x数量x单价'
                         when 3 then '长边x数量x单价' else '' end as by_calctype,
         case when a.myprocess = 1 then '√' else '' end as by_myprocess
  from ss_quotedetail a
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid
  left join aa_staff d on a.designid = d.staffid
  left join aa_company p on a.providerid = p.companyid;

-- Pictures and documents of an order (AA_Doc kind 2): filename is the stored name
-- ("{GUID}.zipx"), filepath the uploader's own path, filesize a text such as "12K", opid the
-- operator who uploaded it.
create table if not exists ss_docdetail (
  docdetailid  integer primary key autoincrement,
  serviceid    integer not null,
  opid         integer,
  opdate       datetime,
  filename     text,
  filetype     text,
  filesize     text,
  filepath     text,
  remark       text,
  username     text
);
create index if not exists ix_ss_docdetail on ss_docdetail(serviceid);

drop view if exists v_ss_docdetail;
create view v_ss_docdetail as
  select a.*, o.name as by_op
  from ss_docdetail a
  left join aa_staff o on a.opid = o.staffid;
