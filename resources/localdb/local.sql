-- local.mdb: the connection settings and the remembered password. The password and the
-- verification code themselves live in the system's secret store; PWD stays empty.
create table if not exists Server (
  ConType   integer not null default 0,
  ServerIP  text not null default '',
  Port      integer not null default 8106,
  PWD       text not null default ''
);
create table if not exists RemberPWD (
  PWD  text not null default ''
);
insert into RemberPWD (PWD) select '' where not exists (select 1 from RemberPWD);
