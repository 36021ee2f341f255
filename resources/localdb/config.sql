-- config.mdb: the default column layouts of the lists (g_default) and the columns each
-- list offers (g_config). Rows are added by the lists that use them.
create table if not exists g_default (
  gridname        text not null,
  colno           integer not null,
  defaultcaption  text,
  colcaption      text,
  colwidth        integer not null default 80,
  colname         text not null,
  alignment       integer not null default 0
);
create table if not exists g_config (
  gridname        text not null,
  colno           integer not null,
  defaultcaption  text,
  colcaption      text,
  colwidth        integer not null default 80,
  colname         text not null,
  alignment       integer not null default 0
);
-- Every list reads its grid's rows when it opens: by grid name, in column order.
create index if not exists g_default_grid on g_default (gridname, colno);
create index if not exists g_config_grid on g_config (gridname, colno);
