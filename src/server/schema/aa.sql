-- Base data of an account set needed for signing in and for the operator's own settings.

create table if not exists aa_department (
  departmentid  integer primary key,
  tablecode     text,
  name          text not null,
  namecode      text,
  controller    text,
  billmark      text,
  remark        text,
  useflag       boolean not null default 0
);

create table if not exists aa_chargetype (
  chargetypeid     integer primary key,
  tablecode        text,
  name             text not null,
  namecode         text,
  chargeaccountid  integer,
  autoflag         boolean not null default 0,
  remark           text,
  useflag          boolean not null default 0
);

create table if not exists aa_invoice (
  invoiceid  integer primary key,
  tablecode  text,
  name       text not null,
  namecode   text,
  remark     text,
  useflag    boolean not null default 0
);

create table if not exists aa_staff (
  staffid          integer primary key,
  tablecode        text,
  name             text not null,
  namecode         text,
  birthday         datetime,
  sex              integer default 0,
  place            text,
  education        text,
  professional     text,
  dispatchgradeid  integer,
  school           text,
  job              text,
  departmentid     integer,
  entrydate        datetime,
  salaryaccount    text,
  absepay          numeric default 0,
  subsidy          numeric default 0,
  idcard           text,
  phone            text,
  zip              text,
  adr              text,
  leavedate        datetime,
  e_mail           text,
  chargetypeid     integer,
  invoiceid        integer,
  remark           text,
  salesman         boolean not null default 0,
  design           boolean not null default 0,
  make             boolean not null default 0,
  express          boolean not null default 0,
  install          boolean not null default 0,
  rcvsms           boolean not null default 0,
  replacesms       boolean not null default 0,
  useflag          boolean not null default 0,
  ssformula        text,
  loginflag        boolean not null default 0,
  loginflag_mobile boolean not null default 0,
  idlemin          integer not null default 0,
  -- Signed in at the moment: set at sign-in, cleared at sign-out and when the server starts.
  loginstate       boolean not null default 0,
  -- The login password as a libsodium hash; never readable through a fragment.
  pwdhash          text
);

create table if not exists aa_staffdepartment (
  staffdepartmentid  integer primary key,
  staffid            integer not null references aa_staff(staffid) on delete cascade,
  departmentid       integer not null
);

create table if not exists aa_staffauthority (
  staffauthorityid  integer primary key,
  staffid           integer not null references aa_staff(staffid) on delete cascade,
  authorityid       integer not null references xt_authority(authorityid) on delete cascade
);

create table if not exists aa_stafflvcfg (
  stafflvcfgid    integer primary key,
  staffid         integer not null,
  gridname        text not null,
  colno           integer not null default 0,
  defaultcaption  text,
  colcaption      text,
  colwidth        integer not null default 80,
  colname         text not null,
  alignment       integer not null default 0
);
create index if not exists ix_aa_stafflvcfg on aa_stafflvcfg(staffid, gridname);

create view if not exists v_aa_staffauthority as
  select a.staffauthorityid, a.staffid, a.authorityid, b.name as by_authority
  from aa_staffauthority a left join xt_authority b on a.authorityid = b.authorityid;

create view if not exists v_aa_staffdepartment as
  select a.staffdepartmentid, a.staffid, a.departmentid, b.name as by_department
  from aa_staffdepartment a left join aa_department b on a.departmentid = b.departmentid;

-- The staff pickers: staff in service only, with their department's name and code.
drop view if exists v_aa_staff_select1;
create view v_aa_staff_select1 as
  select a.staffid, a.tablecode, a.name, b.name as by_department, b.tablecode as by_departmentcode, a.namecode,
         a.loginflag, a.salesman, a.departmentid, a.express, a.install, a.design, a.make, a.useflag, a.phone
  from aa_staff a left join aa_department b on a.departmentid = b.departmentid
  where a.useflag = 0;

-- The operation log of bills and records (logflag: the kind of record).
create table if not exists aa_oplog (
  logid      integer primary key,
  billid     integer not null,
  logflag    integer not null,
  opid       integer,
  opdate     datetime,
  opcontent  text
);
create index if not exists ix_aa_oplog on aa_oplog(logflag, billid);

create view if not exists v_aa_oplog as
  select a.logid, a.billid, a.logflag, a.opid, b.name as by_op, a.opdate, a.opcontent
  from aa_oplog a left join aa_staff b on a.opid = b.staffid;

-- Category trees: levelcode is made by the server, every descendant's begins with its ancestor's.
create table if not exists aa_goodstype (
  goodstypeid  integer primary key,
  parentid     integer not null default -1,
  tablecode    text,
  name         text not null,
  namecode     text,
  levelcode    text
);
create table if not exists aa_providertype (
  providertypeid  integer primary key,
  parentid        integer not null default -1,
  tablecode       text,
  name            text not null,
  namecode        text,
  levelcode       text
);
create table if not exists aa_customertype (
  customertypeid  integer primary key,
  parentid        integer not null default -1,
  tablecode       text,
  name            text not null,
  namecode        text,
  levelcode       text
);

-- A product's storage warehouses with their stock and limits.
create table if not exists aa_partstore (
  partstoreid  integer primary key,
  goodsid      integer not null,
  storeid      integer not null,
  stock        numeric not null default 0,
  maxstock     numeric,
  minstock     numeric,
  unique (goodsid, storeid)
);

-- Pictures of staff and products; the packed file is stored under filename ("{GUID}.zipx"),
-- filepath is the uploader's own path, filesize the size text ("2K").
create table if not exists aa_staffpic (
  staffpicid  integer primary key,
  staffid     integer not null,
  opid        integer,
  opdate      datetime,
  filename    text,
  filetype    text,
  filesize    text,
  filepath    text,
  remark      text,
  username    text
);
create table if not exists aa_goodspic (
  goodspicid  integer primary key,
  goodsid     integer not null,
  opid        integer,
  opdate      datetime,
  filename    text,
  filetype    text,
  filesize    text,
  filepath    text,
  remark      text,
  username    text
);

create view if not exists v_xt_log as
  select a.logid, a.opid, b.name as by_op, b.tablecode as by_opcode, a.opdate, a.billcode, a.opcontent
  from xt_log a left join aa_staff b on a.opid = b.staffid;

-- Areas of trading partners.
create table if not exists aa_area (
  areaid     integer primary key,
  tablecode  text,
  name       text not null,
  namecode   text,
  remark     text,
  useflag    boolean not null default 0
);

-- Trading partners: customers, suppliers and outsourcers, told apart by their flags.
create table if not exists aa_company (
  companyid       integer primary key,
  tablecode       text,
  name            text not null,
  namecode        text,
  linkman         text,
  phone           text,
  adr             text,
  zip             text,
  url             text,
  e_mail          text,
  qq              text,
  remark          text,
  userdef1        text,
  userdef2        text,
  userdef3        text,
  userdef4        text,
  userdef5        text,
  areaid          integer,
  customertypeid  integer,
  providertypeid  integer,
  salesmanid      integer,
  birthday        datetime,
  creditamt       numeric not null default 0,
  creditdays      integer not null default 0,
  disc            numeric not null default 1,
  customer        boolean not null default 0,
  provider        boolean not null default 0,
  outflag         boolean not null default 0,
  useflag         boolean not null default 0,
  startdate       datetime,
  updatetime      datetime,
  updateopid      integer,
  -- Kept by the money bills, shown only.
  ar              numeric not null default 0,
  ap              numeric not null default 0,
  balance         numeric not null default 0
);
create index if not exists ix_aa_company_code on aa_company(tablecode);
-- The lists filter on the partner flags and the category, and sort on the key.
create index if not exists ix_aa_company_customer on aa_company(customer, companyid);
create index if not exists ix_aa_company_provider on aa_company(provider, companyid);
create index if not exists ix_aa_company_outflag on aa_company(outflag, companyid);
create index if not exists ix_aa_company_customertype on aa_company(customertypeid);
create index if not exists ix_aa_company_providertype on aa_company(providertypeid);

-- Delivery addresses of customers.
create table if not exists aa_companyadr (
  companyadrid  integer primary key,
  companyid     integer not null references aa_company(companyid) on delete cascade,
  name          text not null,
  namecode      text,
  useflag       boolean not null default 0
);
create index if not exists ix_aa_companyadr on aa_companyadr(companyid);

-- Contact persons of suppliers.
create table if not exists aa_linkman (
  linkmanid   integer primary key,
  companyid   integer not null references aa_company(companyid) on delete cascade,
  name        text not null,
  sex         text,
  department  text,
  job         text,
  phone       text,
  e_mail      text,
  qq          text,
  remark      text
);
create index if not exists ix_aa_linkman on aa_linkman(companyid);

-- Every join of the list views is on a key and reaches only from the partner row, so that
-- a page or a count joins only the tables whose columns it reads (the department through
-- the salesman is looked up per row shown).
drop view if exists v_aa_customerlist;
create view v_aa_customerlist as
  select a.*, t.levelcode as levelcode, r.name as by_area, s.name as by_salesman, t.name as by_customertype,
         u.name as by_updateop, s.departmentid as by_departmentid,
         (select d.name from aa_department d where d.departmentid = s.departmentid) as by_department
  from aa_company a
  left join aa_customertype t on a.customertypeid = t.customertypeid
  left join aa_area r on a.areaid = r.areaid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff u on a.updateopid = u.staffid
  where a.customer = 1;

drop view if exists v_aa_providerlist;
create view v_aa_providerlist as
  select a.*, t.levelcode as levelcode, r.name as by_area, s.name as by_salesman, t.name as by_providertype,
         u.name as by_updateop, s.departmentid as by_departmentid,
         (select d.name from aa_department d where d.departmentid = s.departmentid) as by_department
  from aa_company a
  left join aa_providertype t on a.providertypeid = t.providertypeid
  left join aa_area r on a.areaid = r.areaid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff u on a.updateopid = u.staffid
  where a.provider = 1 or a.outflag = 1;

-- Every trading partner, as the bill forms' partner lookups read him; ar and ap are what the
-- books say he owes and is owed (a customer's 客户总欠款 is his ar).
drop view if exists v_aa_company;
create view v_aa_company as
  select a.companyid, a.name, a.namecode, a.tablecode, a.linkman, a.phone, a.adr, a.customer, a.provider, a.outflag,
         a.useflag, a.disc, a.salesmanid, s.name as by_salesman, a.balance, ifnull(s.departmentid, 0) as departmentid,
         (select d.name from aa_department d where d.departmentid = s.departmentid) as by_department, a.ar, a.ap
  from aa_company a
  left join aa_staff s on a.salesmanid = s.staffid;

-- ---------------------------------------------------------------------------------------
-- Dictionaries: the small tables of names that the other windows offer in their boxes.
-- Names are unique per table (per direction for aa_inouttype); the server checks it on
-- every write (methods/masterdata.cpp), as it checks what still refers to a row before
-- the row may go.

-- Settlement accounts: typeflag 0 现金, 1 银行, 2 其它.
create table if not exists aa_chargeaccount (
  chargeaccountid  integer primary key,
  tablecode        text,
  name             text not null,
  namecode         text,
  typeflag         integer not null default 0,
  remark           text,
  useflag          boolean not null default 0
);

-- Settlement items of other income and expenses: typeflag 0 收, 1 支.
create table if not exists aa_chargeitem (
  chargeitemid  integer primary key,
  tablecode     text,
  name          text not null,
  namecode      text,
  typeflag      integer not null default 0,
  remark        text,
  useflag       boolean not null default 0
);

create table if not exists aa_unit (
  unitid     integer primary key,
  tablecode  text,
  name       text not null,
  namecode   text,
  remark     text,
  useflag    boolean not null default 0
);

create table if not exists aa_color (
  colorid    integer primary key,
  tablecode  text,
  name       text not null,
  namecode   text,
  remark     text,
  useflag    boolean not null default 0
);

create table if not exists aa_brand (
  brandid    integer primary key,
  tablecode  text,
  name       text not null,
  namecode   text,
  remark     text,
  useflag    boolean not null default 0
);

-- Stock-in (typeflag 0) and stock-out (typeflag 1) types.
create table if not exists aa_inouttype (
  inouttypeid  integer primary key,
  tablecode    text,
  name         text not null,
  namecode     text,
  typeflag     integer not null default 0,
  remark       text,
  useflag      boolean not null default 0
);

-- Business kinds, bill sources and priorities of orders and quotes.
create table if not exists aa_servicetype (
  servicetypeid  integer primary key,
  tablecode      text,
  name           text not null,
  namecode       text,
  remark         text,
  useflag        boolean not null default 0
);

create table if not exists aa_source (
  sourceid   integer primary key,
  tablecode  text,
  name       text not null,
  namecode   text,
  remark     text,
  useflag    boolean not null default 0
);

create table if not exists aa_priority (
  priorityid  integer primary key,
  tablecode   text,
  name        text not null,
  namecode    text,
  remark      text,
  useflag     boolean not null default 0
);

-- Word lists of the product and line boxes: material types, craft and binding requirements.
create table if not exists aa_texture (
  textureid  integer primary key,
  tablecode  text,
  name       text not null,
  namecode   text,
  remark     text,
  useflag    boolean not null default 0
);

create table if not exists aa_craftwork (
  craftworkid  integer primary key,
  tablecode    text,
  name         text not null,
  namecode     text,
  remark       text,
  useflag      boolean not null default 0
);

create table if not exists aa_bind (
  bindid     integer primary key,
  tablecode  text,
  name       text not null,
  namecode   text,
  remark     text,
  useflag    boolean not null default 0
);

-- Commission roles; the rows with sysflag set are the system's own and stay as they are.
create table if not exists aa_roletype (
  roletypeid  integer primary key,
  tablecode   text,
  name        text not null,
  namecode    text,
  remark      text,
  useflag     boolean not null default 0,
  sysflag     boolean not null default 0
);
insert or ignore into aa_roletype (roletypeid, tablecode, name, namecode, sysflag) values
  (1, '01', '业务员', 'YWY', 1),
  (2, '02', '设计员', 'SJY', 1),
  (3, '03', '开单员', 'KDY', 1),
  (4, '04', '送货员', 'SHY', 1),
  (5, '05', '安装员', 'AZY', 1),
  (6, '06', '制作员', 'ZZY', 1);

-- Technical grades of staff with their commission rate.
create table if not exists aa_dispatchgrade (
  dispatchgradeid  integer primary key,
  tablecode        text,
  name             text not null,
  namecode         text,
  dispatchrate     numeric not null default 1,
  remark           text,
  useflag          boolean not null default 0
);

create table if not exists aa_store (
  storeid    integer primary key,
  tablecode  text,
  name       text not null,
  namecode   text,
  remark     text,
  useflag    boolean not null default 0
);

-- The lists show the category and the stop mark as the record dialogs write them into a row.
-- v_aa_chargeaccount, with the accounts' balances, is made with the books' tables (ac.sql).

drop view if exists v_aa_chargeitem;
create view v_aa_chargeitem as
  select a.chargeitemid, a.tablecode, a.name, a.namecode, a.typeflag, a.remark, a.useflag,
         case a.typeflag when 0 then '收' when 1 then '支' else '' end as by_typeflag,
         case when a.useflag = 1 then '√' else '' end as by_useflag
  from aa_chargeitem a;

drop view if exists v_aa_chargetype;
create view v_aa_chargetype as
  select a.chargetypeid, a.tablecode, a.name, a.namecode, a.chargeaccountid, a.autoflag, a.remark, a.useflag,
         b.name as by_chargeaccount,
         case when a.autoflag = 1 then '√' else '' end as by_autoflag,
         case when a.useflag = 1 then '√' else '' end as by_useflag
  from aa_chargetype a left join aa_chargeaccount b on a.chargeaccountid = b.chargeaccountid;

drop view if exists v_aa_storelist;
create view v_aa_storelist as
  select a.storeid, a.tablecode, a.name, a.namecode, a.remark, a.useflag,
         case when a.useflag = 1 then '√' else '' end as by_useflag
  from aa_store a;

-- ---------------------------------------------------------------------------------------
-- Staff (continued): the list and editor's view, now that every table it names is there.
-- The staff list and editor: every column of aa_staff but the password hash, the dates as
-- "yyyy-mm-dd", and the names of what the ids and codes stand for.
drop view if exists v_aa_stafflist;
create view v_aa_stafflist as
  select a.staffid, a.tablecode, a.name, a.namecode,
         substr(cast(a.birthday as varchar(19)), 1, 10) as birthday,
         a.sex, a.place, a.education, a.professional, a.dispatchgradeid, a.school, a.job, a.departmentid,
         substr(cast(a.entrydate as varchar(19)), 1, 10) as entrydate,
         a.salaryaccount, a.absepay, a.subsidy, a.idcard, a.phone, a.zip, a.adr,
         substr(cast(a.leavedate as varchar(19)), 1, 10) as leavedate,
         a.e_mail, a.chargetypeid, a.invoiceid, a.remark, a.salesman, a.design, a.make, a.express, a.install,
         a.rcvsms, a.replacesms, a.useflag, a.ssformula, a.loginflag, a.loginflag_mobile, a.idlemin, a.loginstate,
         d.name as by_department, d.tablecode as by_departmentcode,
         g.name as by_dispatchgrade, g.dispatchrate as by_dispatchrate,
         case a.sex when 0 then '男' when 1 then '女' when 2 then '未知' else '' end as by_sex,
         c.name as by_chargetype, i.name as by_invoice,
         case when a.useflag = 1 then '√' else '' end as by_useflag,
         (select count(*) from aa_staffpic p where p.staffid = a.staffid) as by_staffpic
  from aa_staff a
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_dispatchgrade g on a.dispatchgradeid = g.dispatchgradeid
  left join aa_chargetype c on a.chargetypeid = c.chargetypeid
  left join aa_invoice i on a.invoiceid = i.invoiceid;

-- ---------------------------------------------------------------------------------------
-- Products. goodsflag 0 配件, 1 项目, 2 材料; calctype 0 数量x单价, 1 份数x单价,
-- 2 面积x数量x单价, 3 长边x数量x单价; dispatchflag the commission method 0..20. The product
-- editor's insert names only the columns that differ from these defaults. costprice is kept
-- by the server (the stock bills): no client fragment sets it.
create table if not exists aa_goods (
  goodsid           integer primary key,
  tablecode         text,
  name              text not null,
  namecode          text,
  providerno        text,
  producingarea     text,
  goodsmodal        text,
  barcode           text,
  remark            text,
  userdef1          text,
  userdef2          text,
  userdef3          text,
  userdef4          text,
  userdef5          text,
  texture           text,
  textureheight     text,
  ck_condition      text,
  bd_condition      text,
  goodsflag         integer not null default 1,
  calctype          integer not null default 0,
  dispatchflag      integer not null default 0,
  providerid        integer,
  goodstypeid       integer,
  unitid            integer,
  brandid           integer,
  colorid           integer,
  storeid           integer,
  dispatchamount    numeric not null default 0,
  dispatchrate      numeric not null default 0,
  pprice            numeric not null default 0,
  sprice            numeric not null default 0,
  outprice          numeric not null default 0,
  itemcostprice     numeric not null default 0,
  installcostprice  numeric not null default 0,
  deliveramt        numeric not null default 0,
  installamt        numeric not null default 0,
  width             numeric not null default 0,
  height            numeric not null default 0,
  myprocess         boolean not null default 1,
  dispatch_ds       boolean not null default 1,
  dispatch_wk       boolean not null default 1,
  dispatch_ex       boolean not null default 1,
  dispatch_is       boolean not null default 1,
  losestock         boolean not null default 0,
  useflag           boolean not null default 0,
  updatetime        datetime,
  updateopid        integer,
  costprice         numeric not null default 0
);
create index if not exists ix_aa_goods_type on aa_goods(goodstypeid);
create index if not exists ix_aa_goods_code on aa_goods(tablecode);
create index if not exists ix_aa_goodspic on aa_goodspic(goodsid);
create index if not exists ix_aa_staffpic on aa_staffpic(staffid);
-- One warehouse's stock rows in key order (the one-warehouse picker pages them).
create index if not exists ix_aa_partstore_store on aa_partstore(storeid, partstoreid);

-- Commission ranges of a product: typeflag 0 fixed amount, 1 rate; roletype 0 不限,
-- 1 业务员, 2 设计员, 3 开单员, 4 送货员, 5 安装员, 6 制作员.
create table if not exists aa_goodsdispatchcfg (
  goodsdispatchcfgid  integer primary key,
  goodsid             integer not null,
  typeflag            integer not null default 0,
  startamt            numeric not null default 0,
  endamt              numeric not null default 0,
  dispatchamt         numeric not null default 0,
  dispatchrate        numeric not null default 0,
  remark              text,
  roletype            integer not null default 0,
  useqty              boolean not null default 0
);
create index if not exists ix_aa_goodsdispatchcfg on aa_goodsdispatchcfg(goodsid);

-- The outsourcers that work on a product, each with his price for it.
create table if not exists aa_goodsproviderprice (
  goodsproviderpriceid  integer primary key,
  goodsid               integer not null,
  providerid            integer not null,
  price                 numeric not null default 0,
  unique (goodsid, providerid)
);
create index if not exists ix_aa_goodsproviderprice_provider on aa_goodsproviderprice(providerid);

-- The product list, editor and pickers (alias a): every product column, the names of what
-- its ids stand for, its picture count and its stock in all warehouses. by_orderstock is the
-- quantity on order (what audited purchase orders still have open, as v_pp_ordertransit).
-- Quantities are written as real numbers throughout, so that a column read from its first
-- row never takes them as whole.
drop view if exists v_aa_goodslist;
create view v_aa_goodslist as
  select a.*, t.levelcode as levelcode, t.name as by_goodstype,
         u.name as by_goodsunit, u.namecode as by_unitcode,
         b.name as by_goodsbrand, b.namecode as by_brandcode,
         c.name as by_goodscolor, s.name as by_store,
         p.name as by_provider, p.tablecode as by_providercode,
         o.name as by_updateop,
         (select count(*) from aa_goodspic g where g.goodsid = a.goodsid) as by_goodspic,
         coalesce((select sum(cast(round(w.stock * 10000) as integer)) from aa_partstore w where w.goodsid = a.goodsid), 0) / 10000.0 as stock,
         coalesce((select sum(cast(round(d.notqty * 10000) as integer)) from pp_orderdetail d join pp_order o on o.orderid = d.orderid
                   where d.goodsid = a.goodsid and o.billstate = 1 and o.termflag = 0 and d.stopflag = 0), 0) / 10000.0 as by_orderstock,
         case a.goodsflag when 0 then '配件' when 1 then '项目' when 2 then '材料' else '' end as by_goodsflag,
         case a.calctype when 0 then '数量x单价' when 1 then '份数x单价' when 2 then '面积x数量x单价'
                         when 3 then '长边x数量x单价' else '' end as by_calctype,
         case when a.myprocess = 1 then '√' else '' end as by_myprocess
  from aa_goods a
  left join aa_goodstype t on a.goodstypeid = t.goodstypeid
  left join aa_unit u on a.unitid = u.unitid
  left join aa_brand b on a.brandid = b.brandid
  left join aa_color c on a.colorid = c.colorid
  left join aa_store s on a.storeid = s.storeid
  left join aa_company p on a.providerid = p.companyid
  left join aa_staff o on a.updateopid = o.staffid;

-- A product's warehouses as the product editor edits them (key first).
drop view if exists v_aa_partstorelist;
create view v_aa_partstorelist as
  select a.partstoreid, a.goodsid, a.storeid, s.name as by_store, a.stock, a.maxstock, a.minstock
  from aa_partstore a left join aa_store s on a.storeid = s.storeid;

-- A product's outsourcer prices as the product editor edits them (key first).
drop view if exists v_aa_goodsproviderpricelist;
create view v_aa_goodsproviderpricelist as
  select a.goodsproviderpriceid, a.goodsid, a.providerid, c.tablecode as by_providerno, c.name as by_providername,
         c.namecode as by_providernamecode, a.price
  from aa_goodsproviderprice a left join aa_company c on a.providerid = c.companyid;

-- The stock rows of the warehouses with what the one-warehouse picker shows of each product
-- (alias a; by_costprice is the product's cost price).
drop view if exists v_aa_partstore_stock1;
create view v_aa_partstore_stock1 as
  select a.partstoreid, a.storeid, a.goodsid, t.levelcode as levelcode,
         (select count(*) from aa_goodspic g where g.goodsid = a.goodsid) as by_goodspic,
         b.costprice as by_costprice, b.tablecode as by_goodsno, b.name as by_goodsname, b.namecode as by_namecode,
         b.providerno as by_providerno, b.producingarea as producingarea, b.goodsmodal as by_goodsmodal,
         u.name as by_goodsunit, b.barcode as barcode, a.stock, a.maxstock, a.minstock,
         s.name as by_store, r.name as by_goodsbrand, c.name as by_goodscolor
  from aa_partstore a
  join aa_goods b on a.goodsid = b.goodsid
  left join aa_goodstype t on b.goodstypeid = t.goodstypeid
  left join aa_unit u on b.unitid = u.unitid
  left join aa_brand r on b.brandid = r.brandid
  left join aa_color c on b.colorid = c.colorid
  left join aa_store s on a.storeid = s.storeid;
