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

-- The styles this client ships: a first style of every kind whose default template it ships
-- (each file, Print/<prefix>1.fr3, starts as a copy of Print_bak/<prefix>.fr3, copied there when
-- missing); the kind, its data sets and prefix as the style dialog's kind table has them.
create temp view if not exists xh_shipped_print_styles (stylename, DefaultName, PrintFile, curno, flag1, flag2, qty) as
  select '业务单', '业务单', 'ss_service1.fr3', 1, 5, 0, 2
  union all select '报价单', '报价单', 'ss_quote1.fr3', 1, 5, 6, 2
  union all select '产品标签', '产品标签', 'aa_goodsbarcode1.fr3', 1, 7, 0, 1
  union all select '设计单', '设计单', 'ss_design1.fr3', 1, 5, 1, 2
  union all select '制作单', '制作单', 'ss_work1.fr3', 1, 5, 2, 3
  union all select '送货单', '送货单', 'ss_express1.fr3', 1, 5, 3, 2
  union all select '安装单', '安装单', 'ss_install1.fr3', 1, 5, 4, 2
  union all select '结算单', '结算单', 'ss_charge1.fr3', 1, 5, 5, 2
  union all select '外协单', '外协单', 'ot_out1.fr3', 1, 4, 0, 2
  union all select '采购订单', '采购订单', 'pp_order1.fr3', 1, 0, 0, 2
  union all select '采购入库单', '采购入库单', 'pp_purchasein1.fr3', 1, 0, 1, 2
  union all select '采购退货单', '采购退货单', 'pp_purchaseout1.fr3', 1, 0, 2, 2
  union all select '入库单', '入库单', 'st_otherin1.fr3', 1, 2, 0, 2
  union all select '出库单', '出库单', 'st_otherout1.fr3', 1, 2, 1, 2
  union all select '调拨单', '调拨单', 'st_allot1.fr3', 1, 2, 2, 2
  union all select '盘点单', '盘点单', 'st_bal1.fr3', 1, 2, 3, 2
  union all select '调价单', '调价单', 'st_adjust1.fr3', 1, 2, 4, 2
  union all select '应收应付清单', '应收应付清单', 'aa_counteract1.fr3', 1, 7, 1, 1
  union all select '收款单', '收款单', 'ac_chargein1.fr3', 1, 3, 0, 2
  union all select '付款单', '付款单', 'ac_chargeout1.fr3', 1, 3, 1, 2
  union all select '补充应收单', '补充应收单', 'ac_othercounteractin1.fr3', 1, 3, 5, 1
  union all select '补充应付单', '补充应付单', 'ac_othercounteractout1.fr3', 1, 3, 6, 1
  union all select '借款单', '借款单', 'ac_loan1.fr3', 1, 3, 8, 1
  union all select '还款单', '还款单', 'ac_repayment1.fr3', 1, 3, 9, 1
  union all select '其它收入单', '其它收入单', 'ac_cashin1.fr3', 1, 3, 2, 2
  union all select '费用开支单', '费用开支单', 'ac_cashout1.fr3', 1, 3, 3, 2
  union all select '账户转账单', '账户转账单', 'ac_bankmove1.fr3', 1, 3, 4, 1
  union all select '应收应付对冲单', '应收应付对冲单', 'ac_income1.fr3', 1, 3, 7, 3;

-- What the folder was given, by file: a shipped style is added once, to a new folder and to one
-- made before the style was shipped, and never again, so a style the user deleted stays deleted.
create table if not exists ShippedPrintStyle (
  PrintFile     text primary key
);

-- A folder that had styles before this record was kept: what it holds of the shipped styles
-- was given to it. A folder whose style list was never used gets them all.
insert or ignore into ShippedPrintStyle (PrintFile)
  select s.PrintFile from xh_shipped_print_styles s
  where exists (select 1 from PrintConfig p where p.PrintFile = s.PrintFile);

-- Shipped styles the folder never had. Each is its kind's default unless the kind has a style
-- already; a file the folder's styles already use is never given a second style.
insert into PrintConfig (stylename, defaultstyle, DefaultName, MydefineName, PrintFile, curno, flag1, flag2, qty)
  select s.stylename,
         case when exists (select 1 from PrintConfig k where k.flag1 = s.flag1 and k.flag2 = s.flag2) then 0 else -1 end,
         s.DefaultName, '', s.PrintFile, s.curno, s.flag1, s.flag2, s.qty
  from xh_shipped_print_styles s
  where not exists (select 1 from ShippedPrintStyle h where h.PrintFile = s.PrintFile)
    and not exists (select 1 from PrintConfig p where p.PrintFile = s.PrintFile);

insert or ignore into ShippedPrintStyle (PrintFile) select PrintFile from xh_shipped_print_styles;
