-- The server's catalogue: the account sets it serves and the company data.
create table if not exists xt_sysinfo (
  sysinfoid    integer primary key,
  accountname  text not null unique,
  dbfile       text not null,
  useflag      boolean not null default 0,
  createdate   datetime default (datetime('now','localtime'))
);

create table if not exists xt_company (
  companyid  integer primary key,
  name       text not null default '',
  phone      text not null default '',
  fax        text not null default '',
  address    text not null default '',
  postcode   text not null default ''
);

-- Signed-in sessions, kept so that a restarted server still knows its clients. The key is
-- a hash of the client's SessionId, never the id itself; lastused is in seconds since 1970.
create table if not exists xt_session (
  sessionkey    text primary key,
  signature     text,
  accountsetid  integer not null,
  operatorid    integer not null,
  operatorname  text,
  operatorcode  text,
  roles         text,
  departmentid  integer not null default 0,
  admin         boolean not null default 0,
  lastused      integer not null
);
