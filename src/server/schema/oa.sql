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

drop view if exists v_oa_note;
create view if not exists v_oa_note as
  select a.noteid, a.opid, a.opdate, a.title, a.content, a.flag, a.background, a.font, a.color, a.fontsize, a.bold, a.italic,
         a.underline, a.strickout, o.name as by_op, case when a.flag = 1 then '共享' else '私有' end as by_flag
  from oa_note a
  left join aa_staff o on a.opid = o.staffid;

-- SMS: the templates, the sending rules and the send queue. OA_Mysms adds one queue row per
-- recipient, the sending rules theirs on their occasions (server/sms/smsrules.h); the SMS gateway
-- (server/sms/smsgateway.h) hands the rows to the SMS daemon and writes back what became of them.
create table if not exists oa_smscase (
  smscaseid  integer primary key,
  name       text(50) not null,
  namecode   text(50),
  content    text(500),
  useflag    integer not null default 0
);

create table if not exists oa_smsrule (
  smsruleid  integer primary key,
  name       text(50) not null,
  namecode   text(50),
  smscaseid  integer references oa_smscase(smscaseid) on delete set null,
  useflag    integer not null default 0
);

create view if not exists v_oa_smsrule as
  select a.smsruleid, a.name, a.namecode, a.smscaseid, a.useflag, c.name as by_smscase
  from oa_smsrule a
  left join oa_smscase c on a.smscaseid = c.smscaseid;

-- smskind: 5 an order's customer, 6 its designers, 7 its delivery staff, 8 its installers,
-- 9 production staff, 10 the partner of an open receivable, 11 customers of a list, 12 staff
-- of a list, 13 a number typed by hand; by the sending rules also 14 the outsourcer of an
-- outsourcing bill, 15 the customer of a quote. recid: the recipient's record (order, staff
-- member, open item, partner, outsourcing bill, quote), 0 for a typed number. opid: who queued
-- it, 0 the server (the daily rule). state: 0 waiting, 1 sent, 2 failed. gatewayfile: the
-- message's file in the daemon's outbox, set once when the gateway takes the row (null until
-- then); handedover: when the file was put there (by the server's clock; null until then), so
-- that a file gone from the daemon's folders is never written twice; senddate and devicetype:
-- when and by which device the daemon sent it; msgref: the message reference the daemon
-- reported, which its delivery report names; recdate: when the network reported it delivered;
-- errortext: why it failed.
create table if not exists oa_sms (
  smsid       integer primary key,
  content     text not null,
  mobile      text(50) not null,
  linkman     text(50),
  recid       integer not null default 0,
  smskind     integer not null,
  createdate  datetime not null,
  opid        integer not null,
  state       integer not null default 0,
  devicetype  text(20),
  senddate    datetime,
  recdate     datetime,
  gatewayfile text,
  handedover  datetime,
  msgref      integer,
  errortext   text(200)
);
create index if not exists ix_oa_sms_op on oa_sms(opid, smsid);
create index if not exists ix_oa_sms_state on oa_sms(state, smsid);

drop view if exists v_oa_sms;
create view v_oa_sms as
  select a.smsid, a.content, a.mobile, a.linkman, a.recid, a.smskind, a.createdate, a.opid,
         case when a.opid = 0 then '系统' else o.name end as by_op, a.state,
         case a.state when 0 then '待发送' when 1 then '已发送' else '发送失败' end as by_state,
         a.devicetype, a.senddate, a.recdate, a.errortext
  from oa_sms a
  left join aa_staff o on a.opid = o.staffid;

-- The open receivables the sending rule 到/过期应收款 has reminded (or found without a mobile
-- number): each once, ever.
create table if not exists oa_smsreminded (
  counteractid  integer primary key references ac_counteract(counteractid) on delete cascade,
  smsdate       datetime not null
);

-- Shared documents: files an operator uploads (AA_Doc kind 3) for everybody or for the staff
-- members whose ids shareids lists (",3,5,"; empty: everybody). shareuser holds their names
-- joined by "、", written by the server from shareids at every save, so that the names shown
-- and the ids the download is tested against never differ. filepath is the uploader's own
-- path: only he reads it (the view shows others an empty text; the table itself is read by
-- the uploader alone).
create table if not exists oa_sharedoc (
  sharedocid  integer primary key,
  filename    text(50),
  filetype    text(50),
  filesize    text(20),
  filepath    text(500),
  shareuser   text(2000),
  shareids    text(2000) not null default '',
  username    text(100),
  remark      text(200),
  opid        integer not null,
  opdate      datetime
);
create index if not exists ix_oa_sharedoc_file on oa_sharedoc(filename);

drop view if exists v_oa_sharedoc;
create view v_oa_sharedoc as
  select a.sharedocid, a.filename, a.filetype, a.filesize,
         case when a.opid = xh_session() then a.filepath else '' end as filepath,
         a.shareuser, a.shareids, a.username, a.remark, a.opid, a.opdate, o.name as by_op, o.tablecode as by_opcode
  from oa_sharedoc a
  left join aa_staff o on a.opid = o.staffid;
