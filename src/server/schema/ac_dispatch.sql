-- Staff commission lines (billtype 0, 提成明细) and reward/penalty lines (billtype 1, 奖惩明细).
-- referbilltype is the source: 0 a business order (referbillid its serviceid), 20 the staff
-- commission list (referbillid 0). billdate is the date text "yyyy-mm-dd"; billstate 1 marks
-- the lines the staff commission list shows. CO_EditBill writes referbilltype, referbillid,
-- billtype and opid itself.
create table if not exists ac_dispatchdetail (
  dispatchdetailid  integer primary key,
  referbilltype     integer not null default 0,
  referbillid       integer not null default 0,
  billtype          integer not null default 0,
  billdate          text,
  staffid           integer not null,
  roletypeid        integer,
  amt               numeric not null default 0,
  remark            text,
  opid              integer,
  billstate         integer not null default 0
);
create index if not exists ix_ac_dispatchdetail_refer on ac_dispatchdetail(referbilltype, referbillid, billtype);
create index if not exists ix_ac_dispatchdetail_staff on ac_dispatchdetail(staffid);

-- The lines as the commission editor reads them (key first).
drop view if exists v_ac_dispatchdetail;
create view v_ac_dispatchdetail as
  select a.dispatchdetailid, a.referbilltype, a.referbillid, a.billtype, a.billdate, a.staffid,
         s.tablecode as by_staffno, s.name as by_staff, a.roletypeid, r.name as by_roletype,
         a.amt, a.remark, a.opid, a.billstate
  from ac_dispatchdetail a
  left join aa_staff s on a.staffid = s.staffid
  left join aa_roletype r on a.roletypeid = r.roletypeid;
