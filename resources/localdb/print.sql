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

-- A new application folder starts with a first style of the business order, the quote and the
-- product label (each file, Print/<kind>1.fr3, is the kind's default template, copied there when
-- missing). Once the folder has had any style, nothing is added again: a style the user deleted
-- stays deleted.
insert into PrintConfig (stylename, defaultstyle, DefaultName, MydefineName, PrintFile, curno, flag1, flag2, qty)
  select * from (
    select '业务单', -1, '业务单', '', 'ss_service1.fr3', 1, 5, 0, 2
    union all select '报价单', -1, '报价单', '', 'ss_quote1.fr3', 1, 5, 6, 2
    union all select '产品标签', -1, '产品标签', '', 'aa_goodsbarcode1.fr3', 1, 7, 0, 1)
  where not exists (select 1 from sqlite_sequence where name='PrintConfig');
