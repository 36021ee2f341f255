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

create view if not exists v_aa_staff_select1 as
  select a.staffid, a.tablecode, a.name, b.name as by_department, a.namecode, a.loginflag,
         a.salesman, a.departmentid, a.express, a.install, a.design, a.make, a.useflag
  from aa_staff a left join aa_department b on a.departmentid = b.departmentid;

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

-- Pictures of staff and products; the packed file is stored under filepath ("{GUID}.zipx").
create table if not exists aa_staffpic (
  staffpicid  integer primary key,
  staffid     integer not null,
  opid        integer,
  opdate      datetime,
  filename    text,
  filetype    text,
  filesize    integer,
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
  filesize    integer,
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
  sex         integer default 0,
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

drop view if exists v_aa_company;
create view v_aa_company as
  select a.companyid, a.name, a.namecode, a.tablecode, a.linkman, a.phone, a.adr, a.customer, a.provider, a.outflag,
         a.useflag, a.disc, a.salesmanid, s.name as by_salesman, a.balance, ifnull(s.departmentid, 0) as departmentid,
         (select d.name from aa_department d where d.departmentid = s.departmentid) as by_department
  from aa_company a
  left join aa_staff s on a.salesmanid = s.staffid;
