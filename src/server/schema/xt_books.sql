-- The postings of the books: one row per bill (or per moment of a bill) that posted stock or
-- money. Every row the posting wrote (st_move, ac_counteract, ac_settle, ac_accountmove) names
-- the same billtable and billid; reversing the posting removes them all and this row.
create table if not exists xt_posting (
  postingid  integer primary key autoincrement,
  billtable  text not null,
  billid     integer not null,
  billcode   text,
  opid       integer,
  postdate   datetime,
  unique (billtable, billid)
);
