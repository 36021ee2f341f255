-- Staff commission lines (billtype 0, 提成明细) and reward/penalty lines (billtype 1, 奖惩明细).
-- referbilltype is the source: 0 a business order (referbillid its serviceid), 20 the staff
-- commission list (referbillid 0). billdate is the date text "yyyy-mm-dd"; billstate 1 marks
-- the lines the staff commission list shows. CO_EditBill writes referbilltype, referbillid,
-- billtype and opid itself. A line the server made of a staff member's formula when its order
-- entered 业务审核 has autoflag 1 and autostaffid that staff member; a change in the editor sets
-- autoflag 0 (the line is then the auditor's) and keeps autostaffid; a line entered by hand has
-- autoflag 0 and no autostaffid (docs/COMMISSIONS.md).
create table if not exists ac_dispatchdetail (
  dispatchdetailid  integer primary key autoincrement,
  referbilltype     integer not null default 0,
  referbillid       integer not null default 0,
  billtype          integer not null default 0,
  billdate          text,
  staffid           integer not null,
  roletypeid        integer,
  amt               numeric not null default 0,
  remark            text,
  opid              integer,
  billstate         integer not null default 0,
  autoflag          integer not null default 0,
  autostaffid       integer
);
create index if not exists ix_ac_dispatchdetail_refer on ac_dispatchdetail(referbilltype, referbillid, billtype);
create index if not exists ix_ac_dispatchdetail_staff on ac_dispatchdetail(staffid);
-- 员工工资汇总 ranges over the days of the lines.
create index if not exists ix_ac_dispatchdetail_date on ac_dispatchdetail(billdate);

-- The lines as the commission editor reads them (key first).
drop view if exists v_ac_dispatchdetail;
create view v_ac_dispatchdetail as
  select a.dispatchdetailid, a.referbilltype, a.referbillid, a.billtype, a.billdate, a.staffid,
         s.tablecode as by_staffno, s.name as by_staff, a.roletypeid, r.name as by_roletype,
         a.amt, a.remark, a.opid, a.billstate
  from ac_dispatchdetail a
  left join aa_staff s on a.staffid = s.staffid
  left join aa_roletype r on a.roletypeid = r.roletypeid;

-- The lines as the staff commission list and its drill-down read them: a line of a business
-- order is audited (billstate 1) once its order is (业务结束, stage 6) and pending before, so
-- that an order's 反审核 takes its commissions out of the audited ones again; a line of the
-- list is the server's own (audited when entered).
drop view if exists v_oa_dispatchdetail;
create view v_oa_dispatchdetail as
  select a.dispatchdetailid, a.billtype, case a.billtype when 0 then '提成' else '奖惩' end as by_billtype,
         a.referbilltype, a.referbillid,
         case when a.referbilltype = 0 then (case when o.billstate = 6 then 1 else 0 end) else a.billstate end as billstate,
         a.billdate, a.staffid, s.tablecode as by_staffcode, s.name as by_staff, r.name as by_roletype, a.amt,
         o.billcode as by_billcode, case a.referbilltype when 0 then '业务单' when 20 then '提成奖惩' else '' end as by_refertype,
         c.name as by_customer, o.linkman as by_linkman, o.phone as by_phone, o.adr as by_adr, a.remark, a.opid
  from ac_dispatchdetail a
  left join aa_staff s on a.staffid = s.staffid
  left join aa_roletype r on a.roletypeid = r.roletypeid
  left join ss_service o on a.referbilltype = 0 and a.referbillid = o.serviceid
  left join aa_company c on o.customerid = c.companyid;
