-- Stock: the four stock bills (in/out st_inout, transfer st_allot, stocktaking st_bal, cost
-- adjustment st_adjust, each with its lines), the movements the books post at their audit
-- (st_move), the stock value of each product (st_goodsvalue), and the views the stock windows
-- and the stocktake imports read. Stock per product and warehouse is aa_partstore.stock; it
-- changes with the movements only (docs/BOOKS.md).

-- Stock in/out bills: billtype 0 入库单, 1 出库单. referbilltype 0: entered in the stock
-- windows; otherwise the kind of bill the server made it from (referbillid that bill's id).
create table if not exists st_inout (
  inoutid        integer primary key autoincrement,
  billcode       text,
  billtype       integer not null default 0,
  billstate      integer not null default 0,
  billdate       datetime,
  opid           integer,
  inouttypeid    integer,
  departmentid   integer,
  salesmanid     integer,
  empid          integer,
  empdate        datetime,
  remark         text,
  printqty       integer not null default 0,
  referbilltype  integer not null default 0,
  referbillid    integer not null default 0
);
create index if not exists ix_st_inout_refer on st_inout(referbilltype, referbillid);

create table if not exists st_inoutdetail (
  inoutdetailid  integer primary key autoincrement,
  inoutid        integer not null default 0,
  storeid        integer,
  goodsid        integer,
  qty            numeric not null default 0,
  price          numeric not null default 0,
  amt            numeric not null default 0,
  remark         text
);
create index if not exists ix_st_inoutdetail on st_inoutdetail(inoutid);

-- Transfers: billtype 0 正常调拨.
create table if not exists st_allot (
  allotid       integer primary key autoincrement,
  billcode      text,
  billtype      integer not null default 0,
  billstate     integer not null default 0,
  billdate      datetime,
  opid          integer,
  outstoreid    integer,
  instoreid     integer,
  departmentid  integer,
  salesmanid    integer,
  empid         integer,
  empdate       datetime,
  remark        text,
  printqty      integer not null default 0
);

create table if not exists st_allotdetail (
  allotdetailid  integer primary key autoincrement,
  allotid        integer not null default 0,
  goodsid        integer,
  qty            numeric not null default 0,
  price          numeric not null default 0,
  amt            numeric not null default 0,
  remark         text
);
create index if not exists ix_st_allotdetail on st_allotdetail(allotid);

-- Stocktaking of one warehouse: qty the counted quantity; accqty the book quantity and price
-- the cost price the difference plqty = qty - accqty (盈亏) is valued at, plamt = plqty * price.
-- A saved bill holds those of the count (kept again in countaccqty and countprice); its audit
-- takes the book quantity and cost price of that moment, so that the warehouse ends at the
-- count, and its unaudit puts the count's back (all kept by the server).
create table if not exists st_bal (
  balid         integer primary key autoincrement,
  billcode      text,
  billtype      integer not null default 0,
  billstate     integer not null default 0,
  billdate      datetime,
  opid          integer,
  storeid       integer,
  departmentid  integer,
  salesmanid    integer,
  empid         integer,
  empdate       datetime,
  remark        text,
  printqty      integer not null default 0
);

create table if not exists st_baldetail (
  baldetailid  integer primary key autoincrement,
  balid        integer not null default 0,
  goodsid      integer,
  price        numeric,
  accqty       numeric,
  qty          numeric,
  accamt       numeric,
  amt          numeric,
  remark       text,
  plqty        numeric not null default 0,
  plamt        numeric not null default 0,
  countaccqty  numeric,
  countprice   numeric
);
create index if not exists ix_st_baldetail on st_baldetail(balid);
-- The text import looks products up by barcode.
create index if not exists ix_aa_goods_barcode on aa_goods(barcode);

-- Cost price adjustments: disc the bill-wide ratio; per line the stock and price when the
-- product was taken (accqty, oldprice), the line ratio and the new price; plamt the change
-- of value (newprice - oldprice) * accqty.
create table if not exists st_adjust (
  adjustid      integer primary key autoincrement,
  billcode      text,
  billstate     integer not null default 0,
  billdate      datetime,
  opid          integer,
  disc          numeric,
  departmentid  integer,
  salesmanid    integer,
  empid         integer,
  empdate       datetime,
  remark        text,
  printqty      integer not null default 0
);

create table if not exists st_adjustdetail (
  adjustdetailid  integer primary key autoincrement,
  adjustid        integer not null default 0,
  goodsid         integer,
  accqty          numeric not null default 0,
  oldprice        numeric not null default 0,
  disc            numeric,
  newprice        numeric not null default 0,
  plamt           numeric not null default 0,
  remark          text
);
create index if not exists ix_st_adjustdetail on st_adjustdetail(adjustid);

-- One row per movement the books posted: stock entering (inoutflag 0) or leaving (1) a
-- warehouse, or the stock value of a product rising (0) or falling (1) with no warehouse
-- (storeid null: a cost adjustment). qty and amt are never negative; stockamt is the signed
-- change of the product's stock value, costprice the product's cost price after the move,
-- afterqty and afteramt its stock over all warehouses and the stock's value after it (what a
-- reversal compares with to give the cost price back exactly, docs/BOOKS.md).
-- billtable and billid name the posting (xt_posting); referbilltype is the kind of stock bill
-- the movement reports open (3 in/out, 8 transfer, 9 stocktaking, 12 adjustment).
create table if not exists st_move (
  moveid         integer primary key autoincrement,
  billtable      text not null,
  billid         integer not null,
  billcode       text,
  billdetailid   integer,
  referbilltype  integer not null default 0,
  movetype       text,
  inoutflag      integer not null default 0,
  goodsid        integer not null,
  storeid        integer,
  qty            numeric not null default 0,
  price          numeric not null default 0,
  amt            numeric not null default 0,
  stockamt       numeric not null default 0,
  costprice      numeric not null default 0,
  afterqty       numeric,
  afteramt       numeric,
  billdate       datetime,
  empdate        datetime,
  departmentid   integer,
  salesmanid     integer,
  opid           integer,
  empid          integer
);
create index if not exists ix_st_move_bill on st_move(billtable, billid);
create index if not exists ix_st_move_goods on st_move(goodsid, storeid);
-- The movement reports range over the bill dates; a list's count (the cap) of one direction
-- reads the index alone.
create index if not exists ix_st_move_date on st_move(billdate, inoutflag, goodsid);

-- The value of each product's stock over all warehouses as the movements left it, and the
-- cost price it had before its first movement (what it returns to when every movement is
-- reversed).
create table if not exists st_goodsvalue (
  goodsid   integer primary key,
  stockamt  numeric not null default 0,
  basecost  numeric not null default 0
);

-- ---------------------------------------------------------------------------------------
-- Views of the stock bills (key first; by_ columns are shown only).
drop view if exists v_st_inout;
create view v_st_inout as
  select a.inoutid, a.billcode, a.billstate, a.printqty, a.billtype, a.billdate, a.empdate, a.remark, a.opid, a.empid,
         a.inouttypeid, t.name as by_inouttype, t.tablecode as by_inouttypecode,
         a.departmentid, d.name as by_department, d.tablecode as by_departmentcode,
         a.salesmanid, s.name as by_salesman, s.tablecode as by_salesmancode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode,
         a.referbilltype, a.referbillid,
         case a.referbilltype when 0 then '' when 1 then '采购入库' when 21 then '采购退货' when 22 then '业务领料' else '其它单据' end
           as by_referbilltype,
         case a.billtype when 0 then '入库单' else '出库单' end as by_billtype,
         case a.billstate when 1 then '已审核' else '待审核' end as by_billstate
  from st_inout a
  left join aa_inouttype t on a.inouttypeid = t.inouttypeid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

drop view if exists v_st_inoutdetail;
create view v_st_inoutdetail as
  select a.inoutdetailid, a.inoutid, a.storeid, w.name as by_goodsstore, a.goodsid, g.tablecode as by_goodsno,
         g.name as by_goodsname, g.goodsmodal as by_goodsmodal, u.name as by_goodsunit, a.qty, a.price, a.amt, a.remark
  from st_inoutdetail a
  left join aa_store w on a.storeid = w.storeid
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid;

drop view if exists v_st_allot;
create view v_st_allot as
  select a.allotid, a.billcode, a.billstate, a.printqty, a.billtype, a.billdate, a.empdate, a.remark, a.opid, a.empid,
         a.outstoreid, w1.name as by_outstore, w1.tablecode as by_outstorecode,
         a.instoreid, w2.name as by_instore, w2.tablecode as by_instorecode,
         a.departmentid, d.name as by_department, d.tablecode as by_departmentcode,
         a.salesmanid, s.name as by_salesman, s.tablecode as by_salesmancode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode,
         '正常调拨' as by_billtype,
         case a.billstate when 1 then '已审核' else '待审核' end as by_billstate
  from st_allot a
  left join aa_store w1 on a.outstoreid = w1.storeid
  left join aa_store w2 on a.instoreid = w2.storeid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

drop view if exists v_st_allotdetail;
create view v_st_allotdetail as
  select a.allotdetailid, a.allotid, a.goodsid, g.tablecode as by_goodsno, g.name as by_goodsname,
         g.goodsmodal as by_goodsmodal, u.name as by_goodsunit, a.qty, a.price, a.amt, a.remark
  from st_allotdetail a
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid;

drop view if exists v_st_bal;
create view v_st_bal as
  select a.balid, a.billcode, a.billstate, a.printqty, a.billtype, a.billdate, a.empdate, a.remark, a.opid, a.empid,
         a.storeid, w.name as by_store, w.tablecode as by_storecode,
         a.departmentid, d.name as by_department, d.tablecode as by_departmentcode,
         a.salesmanid, s.name as by_salesman, s.tablecode as by_salesmancode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode,
         case a.billstate when 1 then '已审核' else '待审核' end as by_billstate
  from st_bal a
  left join aa_store w on a.storeid = w.storeid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

drop view if exists v_st_baldetail;
create view v_st_baldetail as
  select a.baldetailid, a.balid, a.goodsid, g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal,
         u.name as by_goodsunit, g.barcode as by_goodsbarcode, a.price, a.accqty, a.qty, a.plqty, a.plamt, a.accamt, a.amt,
         a.remark, a.countaccqty, a.countprice
  from st_baldetail a
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid;

drop view if exists v_st_adjust;
create view v_st_adjust as
  select a.adjustid, a.billcode, a.billstate, a.printqty, a.billdate, a.empdate, a.remark, a.disc, a.opid, a.empid,
         a.departmentid, d.name as by_department, d.tablecode as by_departmentcode,
         a.salesmanid, s.name as by_salesman, s.tablecode as by_salesmancode,
         o.name as by_op, o.tablecode as by_opcode, e.name as by_emp, e.tablecode as by_empcode,
         case a.billstate when 1 then '已审核' else '待审核' end as by_billstate
  from st_adjust a
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;

drop view if exists v_st_adjustdetail;
create view v_st_adjustdetail as
  select a.adjustdetailid, a.adjustid, a.goodsid, g.tablecode as by_goodsno, g.name as by_goodsname,
         g.goodsmodal as by_goodsmodal, u.name as by_goodsunit, a.accqty, a.oldprice, a.disc, a.newprice, a.plamt, a.remark
  from st_adjustdetail a
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid;

-- ---------------------------------------------------------------------------------------
-- Stock as the inquiries read it (alias a). Quantities are real numbers throughout.

-- One row per product with its stock over all warehouses: the total stock inquiry and the
-- combined conditions. by_newprice is the latest purchase price (else the reference purchase
-- price), amt the stock's value as the books keep it (st_goodsvalue; a product the books have
-- not moved yet: its stock at the cost price, to four places); by_wastestock and by_usestock (废品库存,
-- 占用库存) are kept by nothing yet and read 0; by_orderstock (在途量) is what audited purchase
-- orders still have open (as v_pp_ordertransit).
drop view if exists v_st_totalstock;
create view v_st_totalstock as
  select a.goodsid,
         (select count(*) from aa_goodspic p where p.goodsid = a.goodsid) as by_goodspic,
         coalesce((select d.price from pp_purchasedetail d join pp_purchase p on d.purchaseid = p.purchaseid
                   where d.goodsid = a.goodsid and p.billtype = 0 order by p.billdate desc, d.purchasedetailid desc limit 1),
                  a.pprice) * 1.0 as by_newprice,
         coalesce((select sum(cast(round(w.stock * 10000) as integer)) from aa_partstore w where w.goodsid = a.goodsid), 0) / 10000.0 as stock,
         a.goodsflag, t.levelcode as levelcode, a.useflag, a.tablecode, a.providerno, a.name, a.namecode, a.producingarea,
         a.goodsmodal, u.name as by_goodsunit, u.namecode as by_unitcode, b.name as by_goodsbrand, b.namecode as by_brandcode,
         a.barcode, a.remark, a.updatetime, a.unitid, a.brandid, a.colorid, a.goodstypeid,
         coalesce((select sum(cast(round(d.notqty * 10000) as integer)) from pp_orderdetail d join pp_order o on o.orderid = d.orderid
                   where d.goodsid = a.goodsid and o.billstate = 1 and o.termflag = 0 and d.stopflag = 0), 0) / 10000.0 as by_orderstock, a.updateopid,
         a.losestock, a.costprice * 1.0 as by_costprice,
         coalesce((select cast(round(v.stockamt * 10000) as integer) from st_goodsvalue v where v.goodsid = a.goodsid),
                  cast(round(coalesce((select sum(w.stock) from aa_partstore w where w.goodsid = a.goodsid), 0) * a.costprice * 10000) as integer))
           / 10000.0 as amt,
         0.0 as by_wastestock, 0.0 as by_usestock
  from aa_goods a
  left join aa_goodstype t on a.goodstypeid = t.goodstypeid
  left join aa_unit u on a.unitid = u.unitid
  left join aa_brand b on a.brandid = b.brandid;

-- One row per product and warehouse: the per-warehouse inquiry and the stocktake imports (by
-- barcode or product code and warehouse). amt is the warehouse's stock at the cost price, to
-- four places (the books keep a product's value over all its warehouses).
drop view if exists v_st_partstock;
create view v_st_partstock as
  select a.partstoreid, a.goodsid, a.storeid, s.name as by_store,
         (select count(*) from aa_goodspic p where p.goodsid = a.goodsid) as by_goodspic,
         a.stock * 1.0 as stock, t.levelcode as levelcode, g.tablecode as by_goodsno, g.providerno as providerno,
         g.name as by_goodsname, g.namecode as by_namecode, g.producingarea as producingarea, g.goodsmodal as by_goodsmodal,
         u.name as by_goodsunit, u.namecode as by_unitcode, b.name as by_goodsbrand, b.namecode as by_brandcode,
         g.barcode as barcode, g.remark as remark, g.costprice * 1.0 as by_costprice, cast(round(a.stock * g.costprice * 10000) as integer) / 10000.0 as amt,
         a.minstock, a.maxstock, 0.0 as by_usestock
  from aa_partstore a
  join aa_goods g on a.goodsid = g.goodsid
  left join aa_store s on a.storeid = s.storeid
  left join aa_goodstype t on g.goodstypeid = t.goodstypeid
  left join aa_unit u on g.unitid = u.unitid
  left join aa_brand b on g.brandid = b.brandid;

-- What is in transit per product (alias a), one row per document line: the open quantity of
-- each line of an audited purchase order that is neither terminated nor stopped
-- (by_referbilltype 1, by_referbillid the order), and what a line of an audited purchase
-- receipt has not yet moved into stock (2, the receipt; the books move a receipt's lines at
-- its audit, so such rows stand only while a moving is held back). by_orderqty is the
-- quantity in transit; its sum over a product's rows is by_orderstock of v_st_totalstock.
drop view if exists v_st_orderqtydetail;
create view v_st_orderqtydetail as
  select d.goodsid, 1 as by_referbilltype, o.orderid as by_referbillid, '采购订单' as by_billtype, o.billcode as by_billcode,
         o.billdate as billdate, o.revdate as by_revdate, p.name as by_provider, g.tablecode as by_goodsno,
         g.name as by_goodsname, g.goodsmodal as by_goodsmodal, u.name as by_goodsunit, d.qty * 1.0 as qty,
         d.notqty * 1.0 as by_orderqty, d.remark as remark
  from pp_orderdetail d
  join pp_order o on o.orderid = d.orderid
  left join aa_company p on o.providerid = p.companyid
  left join aa_goods g on d.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid
  where o.billstate = 1 and o.termflag = 0 and d.stopflag = 0 and d.notqty > 0
  union all
  select d.goodsid, 2, b.purchaseid, '采购入库', b.billcode, b.billdate, null, p.name, g.tablecode, g.name, g.goodsmodal,
         u.name, d.qty * 1.0, (cast(round(d.qty * 10000) as integer) - cast(round(d.outinqty * 10000) as integer)) / 10000.0, d.remark
  from pp_purchasedetail d
  join pp_purchase b on b.purchaseid = d.purchaseid
  left join aa_company p on b.providerid = p.companyid
  left join aa_goods g on d.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid
  where b.billstate = 1 and b.billtype = 0 and d.qty - d.outinqty > 0;

-- A product's stock movements as the movement detail reads them (alias a; one row per
-- movement, in the order they were posted): the bill, its kind (movetype), the warehouse
-- (none for a change of value only), the quantity in or out, its price and amount, and the
-- cost price after the move.
drop view if exists v_st_movedetail;
create view v_st_movedetail as
  select a.moveid, a.goodsid, a.storeid, s.name as by_store, a.billcode, a.billdate, a.empdate, a.movetype,
         a.inoutflag, case a.inoutflag when 0 then a.qty * 1.0 else 0.0 end as by_inqty,
         case a.inoutflag when 1 then a.qty * 1.0 else 0.0 end as by_outqty, a.price * 1.0 as price, a.amt * 1.0 as amt,
         a.costprice * 1.0 as costprice, g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal,
         u.name as by_goodsunit, o.name as by_op, e.name as by_emp
  from st_move a
  left join aa_store s on a.storeid = s.storeid
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid
  left join aa_staff o on a.opid = o.staffid
  left join aa_staff e on a.empid = e.staffid;
