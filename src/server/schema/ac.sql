-- Money the books keep: open items (receivables and payables of trading partners,
-- ac_counteract), what later bills settled of them (ac_settle), and the movements of the
-- settlement accounts (ac_accountmove), whose sum is an account's balance. Every row is
-- written by a posting (billtable, billid: the bill that posted it, docs/BOOKS.md); the
-- client changes only an open item's warndate and remark.

-- billtype 0 receivable (应收), 1 payable (应付); chargetype the kind of document that made
-- the item (0/100 receipt or payment, 1 purchase return (a receivable), 101 purchase receipt,
-- 2 business order, 103 outsourcing,
-- 19/119 期初, 20/120 其它), referbillid that document's id. referamt is what was settled so
-- far; an item is open while totalamt - referamt is not 0.
create table if not exists ac_counteract (
  counteractid  integer primary key autoincrement,
  companyid     integer not null,
  billtype      integer not null default 0,
  chargetype    integer not null default 0,
  referbillid   integer not null default 0,
  billcode      text,
  billdate      datetime,
  warndate      datetime,
  remark        text,
  totalamt      numeric not null default 0,
  referamt      numeric not null default 0,
  smsflag       boolean not null default 0,
  opid          integer,
  departmentid  integer,
  salesmanid    integer,
  billtable     text not null,
  billid        integer not null,
  empdate       datetime
);
create index if not exists ix_ac_counteract_company on ac_counteract(companyid, billtype);
create index if not exists ix_ac_counteract_bill on ac_counteract(billtable, billid);

-- An open item falls due (warndate) on its bill's date plus its partner's credit days
-- (aa_company.creditdays, 信用天数), on the bill's date when he has none (docs/BOOKS.md). An
-- earlier version gave a due date to the items of 补充应收应付 alone, so that no other debt was
-- ever counted, listed or reminded as due: an item without one gets the date the books give an
-- item now. A date set in 修改明细 is never empty, and stays. Nothing changes once every item has
-- a date.
update ac_counteract set warndate = date(substr(billdate, 1, 10), '+' || coalesce((select max(coalesce(c.creditdays, 0), 0) from aa_company c
                                                                                   where c.companyid = ac_counteract.companyid), 0) || ' days')
  where warndate is null and billdate is not null;

-- Settlements of open items by later bills (receipts, payments, offsets).
create table if not exists ac_settle (
  settleid      integer primary key autoincrement,
  counteractid  integer not null,
  amt           numeric not null default 0,
  billtable     text not null,
  billid        integer not null,
  billcode      text,
  billdetailid  integer,
  empdate       datetime
);
create index if not exists ix_ac_settle_item on ac_settle(counteractid);
create index if not exists ix_ac_settle_bill on ac_settle(billtable, billid);

-- A purchase return's open item is a receivable of the supplier (chargetype 1): what he owes
-- back for the goods returned, of the return's amount, settled like any receivable. An earlier
-- version kept it as a payable of the negative amount, which no receipt, payment or offset could
-- settle: such an item is turned round here with its settlements (keeping its id), and its
-- partner's ar and ap are made again from his items. Nothing changes once none is left.
update ac_settle set amt = -amt
  where counteractid in (select counteractid from ac_counteract where chargetype = 1 and billtype = 1);
update ac_counteract set billtype = 0, totalamt = -totalamt, referamt = -referamt
  where chargetype = 1 and billtype = 1;
update aa_company set
    ar = coalesce((select sum(cast(round(x.totalamt * 10000) as integer) - cast(round(x.referamt * 10000) as integer))
                   from ac_counteract x where x.companyid = aa_company.companyid and x.billtype = 0), 0) / 10000.0,
    ap = coalesce((select sum(cast(round(x.totalamt * 10000) as integer) - cast(round(x.referamt * 10000) as integer))
                   from ac_counteract x where x.companyid = aa_company.companyid and x.billtype = 1), 0) / 10000.0
  where companyid in (select companyid from ac_counteract where chargetype = 1)
    and (ar is not coalesce((select sum(cast(round(x.totalamt * 10000) as integer) - cast(round(x.referamt * 10000) as integer))
                             from ac_counteract x where x.companyid = aa_company.companyid and x.billtype = 0), 0) / 10000.0
         or ap is not coalesce((select sum(cast(round(x.totalamt * 10000) as integer) - cast(round(x.referamt * 10000) as integer))
                                from ac_counteract x where x.companyid = aa_company.companyid and x.billtype = 1), 0) / 10000.0);

-- Money entering (amt > 0) or leaving (amt < 0) a settlement account.
create table if not exists ac_accountmove (
  accountmoveid    integer primary key autoincrement,
  chargeaccountid  integer not null,
  amt              numeric not null default 0,
  billtable        text not null,
  billid           integer not null,
  billcode         text,
  billdetailid     integer,
  billdate         datetime,
  empdate          datetime
);
create index if not exists ix_ac_accountmove_account on ac_accountmove(chargeaccountid);
create index if not exists ix_ac_accountmove_bill on ac_accountmove(billtable, billid);

-- The keys of the open items still to be settled, and nothing else. A view of the server's own
-- (its name is no v_ view's): it reads the amounts an operator under 查看往来余款 may not see
-- (docs/ARCHITECTURE.md, hidden values), so that the lists below still list his open items
-- while their amounts read as null for him.
drop view if exists v_ac_counteract;
drop view if exists ac_openitem;
create view ac_openitem as
  select counteractid from ac_counteract where totalamt <> referamt;

-- The open items still to be settled (key first), with what the lists show of their source.
create view v_ac_counteract as
  select a.counteractid, a.companyid, a.billtype, a.chargetype, a.referbillid, a.billcode,
         case a.chargetype when 0 then '付款单' when 100 then '收款单' when 1 then '采购退货单' when 101 then '采购单'
                           when 2 then '业务单' when 103 then '外协单' when 19 then '期初应收' when 119 then '期初应付'
                           when 20 then '其它应收' when 120 then '其它应付' else '' end as by_billtype,
         o.name as by_op, o.tablecode as by_opcode, d.name as by_department, d.tablecode as by_departmentcode,
         s.name as by_salesman, a.billdate, a.warndate, a.remark, a.totalamt * 1.0 as totalamt, a.referamt * 1.0 as referamt,
         (cast(round(a.totalamt * 10000) as integer) - cast(round(a.referamt * 10000) as integer)) / 10000.0 as by_shouldamt, a.smsflag, a.opid, a.departmentid, a.salesmanid
  from ac_counteract a
  left join aa_staff o on a.opid = o.staffid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  where a.counteractid in (select x.counteractid from ac_openitem x);

-- The same open items with their trading partner, for the reminder lists.
drop view if exists v_tx_counteract;
create view v_tx_counteract as
  select a.*, c.name as by_company, c.tablecode as by_companycode, c.linkman as by_linkman, c.phone as by_phone
  from v_ac_counteract a
  left join aa_company c on a.companyid = c.companyid;

-- 未结应收应付查询: the trading partners with what they owe and are owed, and their open items.
-- Views of the window's own, so that the server's row scopes of the window (outsourcers hidden)
-- leave the pickers and bills that read v_ac_counteract as they are. openitems is 1 for a
-- partner with an item still to be settled (read through ac_openitem, which hands on no
-- amount): whom there is to collect from or pay, which an operator from whom 查看往来余款 hides
-- ar, ap and balance still sees.
drop view if exists v_ac_counteract_company;
create view v_ac_counteract_company as
  select a.companyid, a.tablecode, a.name, a.namecode, a.linkman, a.phone, a.adr, a.customer, a.provider,
         a.outflag, a.useflag, a.ar * 1.0 as ar, a.ap * 1.0 as ap, a.balance * 1.0 as balance,
         case when exists (select 1 from ac_counteract x where x.companyid = a.companyid
                             and x.counteractid in (select o.counteractid from ac_openitem o)) then 1 else 0 end as openitems
  from aa_company a;
drop view if exists v_ac_counteract_query;
create view v_ac_counteract_query as
  select a.* from v_ac_counteract a;

-- Settlement accounts with their balance (amt), as 账户余额查询 and the dictionary list show them.
drop view if exists v_aa_chargeaccount;
create view v_aa_chargeaccount as
  select a.chargeaccountid, a.tablecode, a.name, a.namecode, a.typeflag, a.remark, a.useflag,
         case a.typeflag when 0 then '现金' when 1 then '银行' when 2 then '其它' else '' end as by_typeflag,
         case when a.useflag = 1 then '√' else '' end as by_useflag,
         coalesce((select sum(cast(round(m.amt * 10000) as integer)) from ac_accountmove m where m.chargeaccountid = a.chargeaccountid), 0) / 10000.0 as amt
  from aa_chargeaccount a;

-- Account transfers (账户转账单): amt leaves outchargeaccountid and enters inchargeaccountid at
-- the audit. Other income (其它收入单, billtype 0) and expenses (费用开支单, billtype 1): amt, the
-- sum of the lines (ac_cashdetail, one settlement item each), enters or leaves chargeaccountid at
-- the audit. billstate 0 待审核, 1 已审核 (docs/BOOKS.md).
create table if not exists ac_bankmove (
  bankmoveid          integer primary key autoincrement,
  billcode            text,
  billstate           integer not null default 0,
  printqty            integer not null default 0,
  billdate            datetime,
  empdate             datetime,
  opid                integer,
  empid               integer,
  outchargeaccountid  integer,
  inchargeaccountid   integer,
  amt                 numeric not null default 0,
  docno               text,
  departmentid        integer,
  salesmanid          integer,
  remark              text
);
-- The money reports range over the bill dates.
create index if not exists ix_ac_bankmove_date on ac_bankmove(billdate);

create table if not exists ac_cash (
  cashid           integer primary key autoincrement,
  billcode         text,
  billtype         integer not null default 0,
  billstate        integer not null default 0,
  printqty         integer not null default 0,
  billdate         datetime,
  empdate          datetime,
  opid             integer,
  empid            integer,
  companyid        integer,
  chargetypeid     integer,
  chargeaccountid  integer,
  amt              numeric not null default 0,
  docno            text,
  departmentid     integer,
  salesmanid       integer,
  remark           text
);

create table if not exists ac_cashdetail (
  cashdetailid  integer primary key autoincrement,
  cashid        integer not null references ac_cash(cashid) on delete cascade,
  chargeitemid  integer,
  amt           numeric not null default 0,
  remark        text
);
create index if not exists ix_ac_cashdetail on ac_cashdetail(cashid);
create index if not exists ix_ac_cash_date on ac_cash(billdate);

-- The income bills are numbered in their own table.
update xt_billconfig set tablename = 'ac_cash' where billconfigid = 34 and tablename = 'ac_income';

drop view if exists v_ac_bankmove;
create view v_ac_bankmove as
  select a.bankmoveid, a.billcode, a.billdate, a.billstate, a.printqty, a.amt, a.docno, a.remark, a.empdate,
         a.opid, a.empid, a.outchargeaccountid, a.inchargeaccountid, a.departmentid, a.salesmanid,
         ko.name as by_outchargeaccount, ko.tablecode as by_outchargeaccountcode,
         ki.name as by_inchargeaccount, ki.tablecode as by_inchargeaccountcode,
         d.name as by_department, d.tablecode as by_departmentcode, s.name as by_salesman, s.tablecode as by_salesmancode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode
  from ac_bankmove a
  left join aa_chargeaccount ko on a.outchargeaccountid = ko.chargeaccountid
  left join aa_chargeaccount ki on a.inchargeaccountid = ki.chargeaccountid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

drop view if exists v_ac_cash;
create view v_ac_cash as
  select a.cashid, a.billcode, a.billstate, a.billtype, a.printqty, a.amt, a.billdate, a.empdate, a.remark, a.docno,
         a.companyid, a.chargetypeid, a.chargeaccountid, a.departmentid, a.salesmanid, a.opid, a.empid,
         case a.billtype when 0 then '其它收入单' when 1 then '费用开支单' else '' end as by_billtype,
         c.name as by_company, c.tablecode as by_companycode, t.name as by_chargetype, t.tablecode as by_chargetypecode,
         k.name as by_chargeaccount, k.tablecode as by_chargeaccountcode,
         d.name as by_department, d.tablecode as by_departmentcode, s.name as by_salesman, s.tablecode as by_salesmancode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode
  from ac_cash a
  left join aa_company c on a.companyid = c.companyid
  left join aa_chargetype t on a.chargetypeid = t.chargetypeid
  left join aa_chargeaccount k on a.chargeaccountid = k.chargeaccountid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

-- Lines, key first (the entry form's change log never writes its first column).
drop view if exists v_ac_cashdetail;
create view v_ac_cashdetail as
  select b.cashdetailid, b.cashid, b.chargeitemid, i.name as by_chargeitem, i.tablecode as by_chargeitemcode,
         b.amt, b.remark
  from ac_cashdetail b
  left join aa_chargeitem i on b.chargeitemid = i.chargeitemid;
