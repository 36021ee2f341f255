-- Purchasing: purchase orders (pp_order, its lines pp_orderdetail) and purchase receipts
-- and returns (pp_purchase, billtype 0 receipt, 1 return; its lines pp_purchasedetail).
-- billstate 0 not audited, 1 audited. The price history of products reads the lines; the
-- latest purchase price (dbo.aa_getnewprice) comes from the receipts.
--
-- A purchase order posts nothing: its audited lines are in transit (notqty, the quantity
-- still open = qty - referqty, where referqty is what receipts took) until the order is
-- terminated as a whole (termflag 1) or a line is stopped (stopflag 1). The server keeps
-- referqty, notqty, termflag, stopflag and printqty; the order's saves never write them
-- (methods/purchase_kinds.cpp).

create table if not exists pp_order (
  orderid       integer primary key autoincrement,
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
  totalamt      numeric not null default 0,
  printqty      integer not null default 0,
  termflag      integer not null default 0
);
create index if not exists ix_pp_order_provider on pp_order(providerid);
create index if not exists ix_pp_order_date on pp_order(billdate);

create table if not exists pp_orderdetail (
  orderdetailid  integer primary key autoincrement,
  orderid        integer not null references pp_order(orderid) on delete cascade,
  goodsid        integer,
  storeid        integer,
  qty            numeric not null default 0,
  price          numeric not null default 0,
  amt            numeric not null default 0,
  notqty         numeric not null default 0,
  remark         text,
  referqty       numeric not null default 0,
  referbilltype  integer,
  referbillid    integer,
  stopflag       integer not null default 0
);
create index if not exists ix_pp_orderdetail on pp_orderdetail(orderid);
create index if not exists ix_pp_orderdetail_goods on pp_orderdetail(goodsid, orderdetailid);

create table if not exists pp_purchase (
  purchaseid    integer primary key autoincrement,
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
  totalamt      numeric not null default 0,
  payamt        numeric not null default 0,
  chargetypeid  integer,
  chargedate    datetime,
  invoiceid     integer,
  invoiceno     text,
  printqty      integer not null default 0
);
create index if not exists ix_pp_purchase_provider on pp_purchase(providerid);
-- The purchase and money reports range over the bill dates.
create index if not exists ix_pp_purchase_date on pp_purchase(billdate);

create table if not exists pp_purchasedetail (
  purchasedetailid  integer primary key autoincrement,
  purchaseid        integer not null references pp_purchase(purchaseid) on delete cascade,
  orderdetailid     integer,
  goodsid           integer,
  storeid           integer,
  qty               numeric not null default 0,
  price             numeric not null default 0,
  amt               numeric not null default 0,
  remark            text,
  referbilltype     integer,
  referbillid       integer,
  referqty          numeric not null default 0,
  outinqty          numeric not null default 0
);
create index if not exists ix_pp_purchasedetail on pp_purchasedetail(purchaseid);
create index if not exists ix_pp_purchasedetail_goods on pp_purchasedetail(goodsid, purchasedetailid);

-- ---------------------------------------------------------------------------------------
-- Views of the purchase orders (key first; by_ columns are shown only).
drop view if exists v_pp_order;
create view v_pp_order as
  select a.orderid, a.billcode, a.billstate, a.printqty, a.billdate, a.opid, a.totalamt, a.totalqty,
         a.providerid, p.name as by_provider, p.tablecode as by_providercode,
         a.departmentid, d.name as by_department, d.tablecode as by_departmentcode,
         a.salesmanid, s.name as by_salesman, s.tablecode as by_salesmancode,
         a.remark, a.revdate, a.empid, a.empdate, e.name as by_emp, e.tablecode as by_empcode,
         o.name as by_op, o.tablecode as by_opcode, a.termflag,
         case a.billstate when 1 then '已审核' else '待审核' end as by_billstate,
         case a.termflag when 1 then '已终止' else '' end as by_termflag
  from pp_order a
  left join aa_company p on a.providerid = p.companyid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff e on a.empid = e.staffid
  left join aa_staff o on a.opid = o.staffid;

-- The order's lines: the columns the order forms edit (written back by their saves) before
-- the by_ columns they only show.
drop view if exists v_pp_orderdetail;
create view v_pp_orderdetail as
  select a.orderdetailid, a.orderid, a.goodsid, a.qty, a.referqty, a.notqty, a.price, a.amt, a.remark,
         a.referbilltype, a.referbillid,
         g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal, u.name as by_goodsunit,
         b.name as by_goodsbrand, c.name as by_goodscolor, '' as by_referbillcode,
         a.stopflag as by_stopflag, case a.stopflag when 1 then '已中止' else '' end as by_stopstate
  from pp_orderdetail a
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid
  left join aa_brand b on g.brandid = b.brandid
  left join aa_color c on g.colorid = c.colorid;

-- In transit: per product, the open quantity of the lines of audited orders that are neither
-- terminated nor stopped (the stock views' 在途量).
drop view if exists v_pp_ordertransit;
create view v_pp_ordertransit as
  select d.goodsid, sum(cast(round(d.notqty * 10000) as integer)) / 10000.0 as transitqty
  from pp_orderdetail d
  join pp_order o on o.orderid = d.orderid
  where o.billstate = 1 and o.termflag = 0 and d.stopflag = 0
  group by d.goodsid;

-- Purchase receipts (billtype 0) and returns (1) with what the lists show of them. A line
-- taken from an open order line carries referbilltype 1 and the orderdetailid, a return line
-- taken from a receipt line referbilltype 2 and the purchasedetailid; referqty of a receipt
-- line is what returns took of it (the server's).
drop view if exists v_pp_purchase;
create view v_pp_purchase as
  select a.purchaseid, a.billcode, a.billtype, a.billstate, a.printqty, a.billdate, a.opid, a.totalamt, a.totalqty,
         a.payamt, a.chargetypeid, t.name as by_chargetype, t.tablecode as by_chargetypecode, a.chargedate,
         a.invoiceid, i.name as by_invoice, i.tablecode as by_invoicecode, a.invoiceno,
         a.providerid, p.name as by_provider, p.tablecode as by_providercode, p.ap as by_balance,
         a.departmentid, d.name as by_department, d.tablecode as by_departmentcode,
         a.salesmanid, s.name as by_salesman, s.tablecode as by_salesmancode,
         a.remark, a.empid, a.empdate, e.name as by_emp, e.tablecode as by_empcode, o.name as by_op, o.tablecode as by_opcode,
         case a.billtype when 1 then '采购退货' else '采购入库' end as by_billtype,
         case a.billstate when 1 then '已审核' else '待审核' end as by_billstate
  from pp_purchase a
  left join aa_company p on a.providerid = p.companyid
  left join aa_chargetype t on a.chargetypeid = t.chargetypeid
  left join aa_invoice i on a.invoiceid = i.invoiceid
  left join aa_department d on a.departmentid = d.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_staff e on a.empid = e.staffid
  left join aa_staff o on a.opid = o.staffid;

drop view if exists v_pp_purchasedetail;
create view v_pp_purchasedetail as
  select a.purchasedetailid, a.purchaseid, a.storeid, a.goodsid, a.qty, a.price, a.amt, a.remark, a.referbillid,
         a.referbilltype, a.referqty, a.outinqty,
         g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal, u.name as by_goodsunit,
         st.name as by_goodsstore, b.name as by_goodsbrand, c.name as by_goodscolor,
         case a.referbilltype when 1 then (select o.billcode from pp_orderdetail od join pp_order o on o.orderid = od.orderid
                                           where od.orderdetailid = a.referbillid)
                              when 2 then (select r.billcode from pp_purchasedetail rd join pp_purchase r on r.purchaseid = rd.purchaseid
                                           where rd.purchasedetailid = a.referbillid)
                              else '' end as by_referbillcode
  from pp_purchasedetail a
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid
  left join aa_store st on a.storeid = st.storeid
  left join aa_brand b on g.brandid = b.brandid
  left join aa_color c on g.colorid = c.colorid;

-- The open order lines a receipt may take (引用采购订单): lines of audited orders that are not
-- terminated, not stopped, with something still open (notqty).
drop view if exists v_pp_order_select1;
create view v_pp_order_select1 as
  select o.billcode, d.orderdetailid, o.orderid, o.billdate, o.providerid, p.name as by_provider, p.tablecode as by_providercode,
         p.ap as by_providerbalance, o.departmentid, dp.name as by_department, o.salesmanid, s.name as by_salesman,
         d.goodsid, g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal, u.name as by_goodsunit,
         b.name as by_goodsbrand, c.name as by_goodscolor, d.qty, d.referqty, d.notqty, d.price, d.storeid, d.remark,
         st.name as by_store, o.revdate, g.storeid as by_defaultstoreid, gs.name as by_defaultstore
  from pp_orderdetail d
  join pp_order o on o.orderid = d.orderid
  left join aa_company p on o.providerid = p.companyid
  left join aa_department dp on o.departmentid = dp.departmentid
  left join aa_staff s on o.salesmanid = s.staffid
  left join aa_goods g on d.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid
  left join aa_brand b on g.brandid = b.brandid
  left join aa_color c on g.colorid = c.colorid
  left join aa_store st on d.storeid = st.storeid
  left join aa_store gs on g.storeid = gs.storeid
  where o.billstate = 1 and o.termflag = 0 and d.stopflag = 0 and d.notqty > 0;

-- The receipt lines a return may take (引用采购单): lines of audited receipts with something
-- not yet returned.
drop view if exists v_pp_purchase_select1;
create view v_pp_purchase_select1 as
  select a.billcode, d.purchasedetailid, a.purchaseid, a.billdate, a.billtype, a.providerid, p.name as by_provider,
         p.tablecode as by_providercode, p.ap as by_providerbalance, a.departmentid, dp.name as by_department, a.salesmanid,
         s.name as by_salesman, d.goodsid, g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal,
         u.name as by_goodsunit, b.name as by_goodsbrand, c.name as by_goodscolor, d.qty, d.referqty, d.price, d.storeid,
         st.name as by_goodsstore, d.remark
  from pp_purchasedetail d
  join pp_purchase a on a.purchaseid = d.purchaseid
  left join aa_company p on a.providerid = p.companyid
  left join aa_department dp on a.departmentid = dp.departmentid
  left join aa_staff s on a.salesmanid = s.staffid
  left join aa_goods g on d.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid
  left join aa_brand b on g.brandid = b.brandid
  left join aa_color c on g.colorid = c.colorid
  left join aa_store st on d.storeid = st.storeid
  where a.billstate = 1 and a.billtype = 0 and d.qty > d.referqty;
