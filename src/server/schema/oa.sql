-- Office: internal messages.

-- One row per message and party: the recipient's copy (flag 1, recerid) and the
-- sender's (flag 0). state: read by the recipient. announced: the message poll has
-- handed the recipient's copy to his client once; it is not announced again.
create table if not exists oa_notice (
  noticeid   integer primary key,
  senderid   integer not null,
  senddate   datetime not null,
  recerid    integer,
  recdate    datetime,
  state      boolean not null default 0,
  title      text(50),
  content    text(500),
  flag       integer not null default 0,
  referid    integer,
  announced  boolean not null default 0
);
create index if not exists ix_oa_notice_waiting on oa_notice(recerid, flag, state, announced);

create view if not exists v_oa_notice as
  select a.noticeid, a.senderid, a.senddate, a.recerid, a.recdate, a.state, a.title, a.content, a.flag, a.referid,
         s.name as by_sender, r.name as by_recer, r.tablecode as by_recercode
  from oa_notice a
  left join aa_staff s on a.senderid = s.staffid
  left join aa_staff r on a.recerid = r.staffid;
