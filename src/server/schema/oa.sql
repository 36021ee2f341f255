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

-- Announcements: a notice to every operator for a period. The navigation page reads the
-- ones valid now at every login, before the announcement windows exist.
create table if not exists oa_callboard (
  callboardid  integer primary key,
  title        text(50),
  content      text,
  opdate       datetime,
  opid         integer,
  startdate    datetime,
  enddate      datetime,
  viewcnt      integer not null default 0,
  updatetime   datetime,
  updateopid   integer
);
create index if not exists ix_oa_callboard_period on oa_callboard(startdate, enddate);

create view if not exists v_oa_callboard as
  select a.callboardid, a.title, a.content, a.opdate, a.opid, o.name as by_op, a.startdate, a.enddate, a.viewcnt,
         a.updatetime, a.updateopid, u.name as by_updateop
  from oa_callboard a
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff u on a.updateopid = u.staffid;

-- Notes of the notebook: private to the author (flag 0) or shared with everybody (flag 1),
-- with the display style only the author sets. Colours are Windows COLORREF values
-- (0x00BBGGRR); 0 stands for the default.
create table if not exists oa_note (
  noteid      integer primary key,
  opid        integer not null,
  opdate      datetime,
  title       text(50),
  content     text,
  flag        integer not null default 0,
  background  integer not null default 0,
  font        text(50),
  color       integer not null default 0,
  fontsize    integer not null default 0,
  bold        boolean not null default 0,
  italic      boolean not null default 0,
  underline   boolean not null default 0,
  strickout   boolean not null default 0
);
create index if not exists ix_oa_note_op on oa_note(opid);

create view if not exists v_oa_note as
  select a.noteid, a.opid, a.opdate, a.title, a.content, a.flag, a.background, a.font, a.color, a.fontsize, a.bold, a.italic,
         a.underline, a.strickout, o.name as by_op
  from oa_note a
  left join aa_staff o on a.opid = o.staffid;
