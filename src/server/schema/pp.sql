-- Purchasing: purchase orders (pp_order, its lines pp_orderdetail) and purchase receipts
-- and returns (pp_purchase, billtype 0 receipt, 1 return; its lines pp_purchasedetail).
-- billstate 0 not audited, 1 audited. The price history of products reads the lines; the
-- latest purchase price (dbo.aa_getnewprice) comes from the receipts.

create table if not exists pp_order (
  orderid       integer primary key,
  billcode      text,
  billstate     integer not null default 0,
  billdate      datetime,
  opid          integer,
  providerid    integer,
  departmentid  integer,
  salesmanid    integer,
  revdate       datetime,
  empid         integer,
  empdate       datetime,
  remark        text,
  totalqty      numeric not null default 0,
  totalamt      numeric not null default 0
);
create index if not exists ix_pp_order_provider on pp_order(providerid);

create table if not exists pp_orderdetail (
  orderdetailid  integer primary key,
  orderid        integer not null references pp_order(orderid) on delete cascade,
  goodsid        integer,
  storeid        integer,
  qty            numeric not null default 0,
  price          numeric not null default 0,
  amt            numeric not null default 0,
  notqty         numeric not null default 0,
  remark         text
);
create index if not exists ix_pp_orderdetail on pp_orderdetail(orderid);
create index if not exists ix_pp_orderdetail_goods on pp_orderdetail(goodsid, orderdetailid);

create table if not exists pp_purchase (
  purchaseid    integer primary key,
  billcode      text,
  billtype      integer not null default 0,
  billstate     integer not null default 0,
  billdate      datetime,
  opid          integer,
  providerid    integer,
  departmentid  integer,
  salesmanid    integer,
  empid         integer,
  empdate       datetime,
  remark        text,
  totalqty      numeric not null default 0,
  totalamt      numeric not null default 0
);
create index if not exists ix_pp_purchase_provider on pp_purchase(providerid);

create table if not exists pp_purchasedetail (
  purchasedetailid  integer primary key,
  purchaseid        integer not null references pp_purchase(purchaseid) on delete cascade,
  orderdetailid     integer,
  goodsid           integer,
  storeid           integer,
  qty               numeric not null default 0,
  price             numeric not null default 0,
  amt               numeric not null default 0,
  remark            text
);
create index if not exists ix_pp_purchasedetail on pp_purchasedetail(purchaseid);
create index if not exists ix_pp_purchasedetail_goods on pp_purchasedetail(goodsid, purchasedetailid);
