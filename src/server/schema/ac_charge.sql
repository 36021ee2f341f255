-- Receipt and payment bills (收款单 billtype 0, 付款单 1) and their lines, each line the part of
-- one open item the bill settles. chargetype: 0 应收款 and 2 应付款 settle open items through
-- their lines, 1 预收款 and 3 预付款 are advances without lines. A bill made by another bill
-- names it: referbilltype 2 and referbillid the serviceid for the receipt of a business
-- order's settlement (业务结算, 本次现结). billstate 0 待审核, 1 已审核; an audited bill has
-- posted through the books (docs/BOOKS.md).
create table if not exists ac_charge (
  chargeid         integer primary key autoincrement,
  billcode         text,
  billtype         integer not null default 0,
  chargetype       integer not null default 0,
  billstate        integer not null default 0,
  printqty         integer not null default 0,
  billdate         datetime,
  empdate          datetime,
  opid             integer,
  empid            integer,
  companyid        integer,
  aramt            numeric not null default 0,
  discamt          numeric not null default 0,
  factaramt        numeric not null default 0,
  apamt            numeric not null default 0,
  factapamt        numeric not null default 0,
  chargetypeid     integer,
  chargeaccountid  integer,
  invoiceid        integer,
  invoiceno        text,
  docno            text,
  chargeitemid     integer,
  departmentid     integer,
  salesmanid       integer,
  remark           text,
  referbilltype    integer not null default 0,
  referbillid      integer not null default 0
);
create index if not exists ix_ac_charge_refer on ac_charge(referbilltype, referbillid);
create index if not exists ix_ac_charge_company on ac_charge(companyid);
-- The money reports range over the bill dates.
create index if not exists ix_ac_charge_date on ac_charge(billdate);

create table if not exists ac_chargedetail (
  chargedetailid  integer primary key autoincrement,
  chargeid        integer not null references ac_charge(chargeid) on delete cascade,
  counteractid    integer not null,
  amt             numeric not null default 0,
  remark          text
);
create index if not exists ix_ac_chargedetail on ac_chargedetail(chargeid);
create index if not exists ix_ac_chargedetail_item on ac_chargedetail(counteractid);

-- Bills with the names of their kind and sort (收款单 / 付款单, 应收款 .. 预付款) and of what their
-- ids stand for, and the partner's balance.
drop view if exists v_ac_charge;
create view v_ac_charge as
  select a.*, case a.billtype when 0 then '收款单' when 1 then '付款单' else '' end as by_billtype,
         case a.chargetype when 0 then '应收款' when 1 then '预收款' when 2 then '应付款' when 3 then '预付款' else '' end as by_chargekind,
         c.balance as by_balance, c.name as by_company, c.tablecode as by_companycode,
         t.name as by_chargetype, t.tablecode as by_chargetypecode, k.name as by_chargeaccount, k.tablecode as by_chargeaccountcode,
         i.name as by_chargeitem, i.tablecode as by_chargeitemcode, v.name as by_invoice, v.tablecode as by_invoicecode,
         d.name as by_department, d.tablecode as by_departmentcode, s.name as by_salesman, s.tablecode as by_salesmancode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode
  from ac_charge a
  left join aa_company c on a.companyid = c.companyid
  left join aa_chargetype t on a.chargetypeid = t.chargetypeid
  left join aa_chargeaccount k on a.chargeaccountid = k.chargeaccountid
  left join aa_chargeitem i on a.chargeitemid = i.chargeitemid
  left join aa_invoice v on a.invoiceid = v.invoiceid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

-- Lines (key first) with what they settle: the open item's side (by_referbilltype 0
-- receivable, 1 payable), its source kind and document (by_referchargetype, by_referbillid)
-- and its amounts.
drop view if exists v_ac_chargedetail;
create view v_ac_chargedetail as
  select b.chargedetailid, b.chargeid, b.counteractid, b.amt as amt, b.remark,
         case x.chargetype when 0 then '付款单' when 100 then '收款单' when 1 then '采购退货单' when 101 then '采购单'
                           when 2 then '业务单' when 103 then '外协单' when 19 then '期初应收' when 119 then '期初应付'
                           when 20 then '其它应收' when 120 then '其它应付' else '' end as by_billtype,
         x.billtype as by_referbilltype, x.chargetype as by_referchargetype, x.referbillid as by_referbillid,
         x.billcode as by_billcode, x.billdate as by_billdate, x.totalamt as by_totalamt, x.referamt as by_referamt,
         (cast(round(x.totalamt * 10000) as integer) - cast(round(x.referamt * 10000) as integer)) / 10000.0 as by_shouldamt, o.name as by_op
  from ac_chargedetail b
  left join ac_counteract x on b.counteractid = x.counteractid
  left join aa_staff o on x.opid = o.staffid;

-- The receivable of a business order (chargetype 2) is found by its order.
create index if not exists ix_ac_counteract_source on ac_counteract(chargetype, referbillid);

-- A partner's balance (往来余款) is what is open of the advances he paid us (open items of
-- source 100, made by 预收款) less what is open of those we paid him (source 0, 预付款), kept
-- by the books with ar and ap. An account set of a version that did not keep it gets it here;
-- a partner whose balance agrees is not written.
update aa_company set balance = b.amt
  from (select c.companyid, coalesce((select sum(case x.chargetype when 100 then 1 else -1 end
                                                 * (cast(round(x.totalamt * 10000) as integer) - cast(round(x.referamt * 10000) as integer)))
                                      from ac_counteract x where x.companyid = c.companyid and x.chargetype in (0, 100)), 0) / 10000.0 as amt
        from aa_company c) b
  where aa_company.companyid = b.companyid and aa_company.balance is not b.amt;

-- Staff loans (借款 billtype 1, its amount in lamt) and repayments (还款 billtype 0, in ramt) of
-- one employee (salesmanid) from or into one settlement account. billstate 0 待审核, 1 已审核;
-- an audited bill has moved its account through the books (docs/BOOKS.md).
create table if not exists ac_loan (
  loanid           integer primary key autoincrement,
  billcode         text,
  billtype         integer not null default 1,
  billstate        integer not null default 0,
  printqty         integer not null default 0,
  billdate         datetime,
  empdate          datetime,
  opid             integer,
  empid            integer,
  lamt             numeric not null default 0,
  ramt             numeric not null default 0,
  chargetypeid     integer,
  chargeaccountid  integer,
  departmentid     integer,
  salesmanid       integer,
  docno            text,
  remark           text
);
create index if not exists ix_ac_loan_salesman on ac_loan(salesmanid);
create index if not exists ix_ac_loan_date on ac_loan(billdate);

drop view if exists v_ac_loan;
create view v_ac_loan as
  select a.*, case a.billtype when 1 then '借款' else '还款' end as by_billtype,
         case a.billtype when 1 then a.lamt else a.ramt end as by_amt,
         s.name as by_salesman, s.tablecode as by_salesmancode, t.name as by_chargetype, t.tablecode as by_chargetypecode,
         k.name as by_chargeaccount, k.tablecode as by_chargeaccountcode, d.name as by_department, d.tablecode as by_departmentcode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode
  from ac_loan a
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_chargetype t on a.chargetypeid = t.chargetypeid
  left join aa_chargeaccount k on a.chargeaccountid = k.chargeaccountid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

-- Supplementary receivables (billtype 0) and payables (1) of a trading partner: chargetype 19
-- 期初应收, 20 其它应收, 119 期初应付, 120 其它应付. A bill that does not name its side is a
-- receivable. Audited, it is an open item of the partner of its amount, its chargetype the
-- item's source.
create table if not exists ac_rebate (
  rebateid         integer primary key autoincrement,
  billcode         text,
  billtype         integer not null default 0,
  chargetype       integer not null default 19,
  billstate        integer not null default 0,
  printqty         integer not null default 0,
  billdate         datetime,
  empdate          datetime,
  opid             integer,
  empid            integer,
  companyid        integer,
  amt              numeric not null default 0,
  departmentid     integer,
  salesmanid       integer,
  remark           text
);
create index if not exists ix_ac_rebate_company on ac_rebate(companyid);

drop view if exists v_ac_rebate;
create view v_ac_rebate as
  select a.*, case a.billtype when 1 then '补充应付' else '补充应收' end as by_billtype,
         case a.chargetype when 19 then '期初应收' when 20 then '其它应收' when 119 then '期初应付' when 120 then '其它应付' else '' end
           as by_chargekind,
         c.balance as by_balance, c.name as by_company, c.tablecode as by_companycode,
         d.name as by_department, d.tablecode as by_departmentcode, s.name as by_salesman, s.tablecode as by_salesmancode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode
  from ac_rebate a
  left join aa_company c on a.companyid = c.companyid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

-- Offset bills (应收应付对冲单): for one partner, open receivables settled against open payables
-- without money changing hands. Each line settles the part amt of one open item: typeflag 0 a
-- receivable of the partner, 1 a payable of his; both sides settle amt in all. billstate 0
-- 待审核, 1 已审核; an audited bill has posted through the books (docs/BOOKS.md).
create table if not exists ac_income (
  incomeid      integer primary key autoincrement,
  billcode      text,
  billstate     integer not null default 0,
  printqty      integer not null default 0,
  billdate      datetime,
  empdate       datetime,
  opid          integer,
  empid         integer,
  companyid     integer,
  amt           numeric not null default 0,
  docno         text,
  departmentid  integer,
  salesmanid    integer,
  remark        text
);
create index if not exists ix_ac_income_company on ac_income(companyid);

create table if not exists ac_incomedetail (
  incomedetailid  integer primary key autoincrement,
  incomeid        integer not null references ac_income(incomeid) on delete cascade,
  counteractid    integer not null,
  amt             numeric not null default 0,
  typeflag        integer not null default 0,
  remark          text
);
create index if not exists ix_ac_incomedetail on ac_incomedetail(incomeid);
create index if not exists ix_ac_incomedetail_item on ac_incomedetail(counteractid);

-- Offset bills with the names of what their ids stand for and the partner's balance.
drop view if exists v_ac_income;
create view v_ac_income as
  select a.*, c.balance as by_balance, c.name as by_company, c.tablecode as by_companycode,
         d.name as by_department, d.tablecode as by_departmentcode, s.name as by_salesman, s.tablecode as by_salesmancode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode
  from ac_income a
  left join aa_company c on a.companyid = c.companyid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

-- Offset lines (key first) with the open item each settles, as the receipt lines show theirs.
-- The offset bills are numbered in their own table (the series once named the open items').
update xt_billconfig set tablename = 'ac_income' where billconfigid = 33 and tablename = 'ac_counteract';

drop view if exists v_ac_incomedetail;
create view v_ac_incomedetail as
  select b.incomedetailid, b.counteractid, b.incomeid, b.amt as amt, b.typeflag,
         case x.chargetype when 0 then '付款单' when 100 then '收款单' when 1 then '采购退货单' when 101 then '采购单'
                           when 2 then '业务单' when 103 then '外协单' when 19 then '期初应收' when 119 then '期初应付'
                           when 20 then '其它应收' when 120 then '其它应付' else '' end as by_billtype,
         x.billtype as by_referbilltype, x.chargetype as by_referchargetype, x.referbillid as by_referbillid,
         x.billcode as by_billcode, x.billdate as by_billdate, x.totalamt as by_totalamt, x.referamt as by_referamt,
         (cast(round(x.totalamt * 10000) as integer) - cast(round(x.referamt * 10000) as integer)) / 10000.0 as by_shouldamt, o.name as by_op, b.remark
  from ac_incomedetail b
  left join ac_counteract x on b.counteractid = x.counteractid
  left join aa_staff o on x.opid = o.staffid;
