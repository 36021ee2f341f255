-- What the stocktake imports read of the stock: the stock rows of a warehouse with their
-- product (v_st_partstock), and the stocktaking lines (st_baldetail, read empty under
-- "balid=0" for the imported lines' fields). The stock bills add the stocktaking bill's
-- header and the rest of its columns.
create table if not exists st_baldetail (
  baldetailid  integer primary key,
  balid        integer not null default 0,
  goodsid      integer,
  price        numeric,
  accqty       numeric,
  qty          numeric,
  accamt       numeric,
  amt          numeric,
  remark       text
);
create index if not exists ix_st_baldetail on st_baldetail(balid);
-- The text import looks products up by barcode.
create index if not exists ix_aa_goods_barcode on aa_goods(barcode);

-- One warehouse's stock rows with their product's code, barcode, name, model, unit and cost
-- price (by_costprice); amt is the stock at that price.
drop view if exists v_st_partstock;
create view v_st_partstock as
  select a.partstoreid, a.storeid, a.goodsid, g.tablecode as by_goodsno, g.barcode as barcode, g.name as by_goodsname,
         g.goodsmodal as by_goodsmodal, u.name as by_goodsunit, g.costprice as by_costprice, a.stock,
         a.stock * g.costprice as amt
  from aa_partstore a
  join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid;

drop view if exists v_st_baldetail;
create view v_st_baldetail as
  select a.baldetailid, a.balid, a.goodsid, g.tablecode as by_goodsno, g.name as by_goodsname, g.goodsmodal as by_goodsmodal,
         u.name as by_goodsunit, g.barcode as by_goodsbarcode, a.price, a.accqty, a.qty, a.accamt, a.amt, a.remark
  from st_baldetail a
  left join aa_goods g on a.goodsid = g.goodsid
  left join aa_unit u on g.unitid = u.unitid;
