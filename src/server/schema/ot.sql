-- Outsourcing bills: work of a business order sent to an outside processor (外协厂商), its
-- header (ot_out, billstate 0 待审核, 1 已审核, 2 收货) and lines (ot_outdetail). An audited
-- bill leaves a payable to the outsourcer of what it did not pay at once (docs/BOOKS.md).

create table if not exists ot_out (
  outid          integer primary key autoincrement,
  billcode       text,
  billstate      integer not null default 0,
  billtype       integer not null default 0,
  printqty       integer not null default 0,
  billdate       datetime,
  opid           integer,
  servicetypeid  integer,
  providerid     integer,
  departmentid   integer,
  salesmanid     integer,
  rv_orderdate   datetime,
  remark         text,
  chargetypeid   integer,
  chargedate     datetime,
  invoiceid      integer,
  invoiceno      text,
  totalqty       numeric not null default 0,
  totalamt       numeric not null default 0,
  examt          numeric not null default 0,
  discamt        numeric not null default 0,
  factamt        numeric not null default 0,
  payamt         numeric not null default 0,
  referbilltype  integer not null default 0,
  referbillid    integer default 0,
  empid          integer,
  empdate        datetime,
  rv_rvdate      datetime,
  rv_opid        integer
);
create index if not exists ix_ot_out_provider on ot_out(providerid);
create index if not exists ix_ot_out_refer on ot_out(referbilltype, referbillid);
-- The outsourcing and money reports range over the bill dates.
create index if not exists ix_ot_out_date on ot_out(billdate);

create table if not exists ot_outdetail (
  outdetailid    integer primary key autoincrement,
  outid          integer not null references ot_out(outid) on delete cascade,
  goodsid        integer,
  content        text,
  width          numeric,
  height         numeric,
  number         numeric,
  qty            numeric,
  price          numeric,
  amt            numeric,
  remark         text,
  calctype       integer,
  acreage        numeric,
  textureheight  text,
  ck_condition   text,
  bd_condition   text,
  texture        text
);
create index if not exists ix_ot_outdetail on ot_outdetail(outid);

-- The bills with the names and codes the windows show (key first); by_providerbalance is what
-- the books say the bill's outsourcer is owed (his open payables).
drop view if exists v_ot_out;
create view v_ot_out as
  select a.outid, a.billcode, a.billstate, a.billtype, a.printqty, a.billdate, a.opid, o.name as by_op, o.tablecode as by_opcode,
         a.servicetypeid, t.name as by_servicetype, a.providerid, p.name as by_provider, p.tablecode as by_providercode,
         p.ap * 1.0 as by_providerbalance, a.departmentid, d.name as by_department, d.tablecode as by_departmentcode,
         a.salesmanid, s.name as by_salesman, s.tablecode as by_salesmancode, a.rv_orderdate, a.remark,
         a.chargetypeid, h.name as by_chargetype, h.tablecode as by_chargetypecode, a.chargedate,
         a.invoiceid, i.name as by_invoice, i.tablecode as by_invoicecode, a.invoiceno,
         a.totalqty, a.totalamt, a.examt, a.discamt, a.factamt, a.payamt, a.referbilltype, a.referbillid,
         r.billcode as by_referbillcode, rc.name as by_refercustomer,
         a.empid, a.empdate, e.name as by_emp, e.tablecode as by_empcode, a.rv_rvdate, a.rv_opid, v.name as by_rv_op,
         v.tablecode as by_rv_opcode,
         case a.billstate when 0 then '待审核' when 1 then '已审核' when 2 then '已收货' else '' end as by_billstate
  from ot_out a
  left join aa_staff o on a.opid = o.staffid
  left join aa_servicetype t on a.servicetypeid = t.servicetypeid
  left join aa_company p on a.providerid = p.companyid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_chargetype h on a.chargetypeid = h.chargetypeid
  left join aa_invoice i on a.invoiceid = i.invoiceid
  left join ss_service r on a.referbilltype = 1 and a.referbillid = r.serviceid
  left join aa_company rc on r.customerid = rc.companyid
  left join aa_staff e on a.empid = e.staffid
  left join aa_staff v on a.rv_opid = v.staffid;

drop view if exists v_ot_outdetail;
create view v_ot_outdetail as
  select a.outdetailid, a.outid, a.goodsid, a.content, a.width, a.height, a.number, a.qty, a.price, a.amt, a.remark,
         a.calctype, a.acreage, a.textureheight, a.ck_condition, a.bd_condition, a.texture,
         g.tablecode as by_goodsno, g.name as by_goodsname, u.name as by_goodsunit, g.goodsmodal as by_goodsmodal,
         case a.calctype when 0 then '数量x单价' when 1 then '份数x单价' when 2 then '面积x数量x单价'
                         when 3 then '长边x数量x单价' else '' end as by_calctype
  from ot_outdetail a
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid;
