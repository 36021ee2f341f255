-- print.mdb: the print styles of each bill kind (yes/no stored as -1/0).
create table if not exists PrintConfig (
  RecID         integer primary key autoincrement,
  stylename     text,
  defaultstyle  integer not null default 0,
  DefaultName   text,
  MydefineName  text,
  PrintFile     text,
  curno         integer not null default 0,
  flag1         integer not null default 0,
  flag2         integer not null default 0,
  qty           integer not null default 1
);
