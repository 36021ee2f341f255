-- A busy shop's ten years (2016-01-01 to 2025-12-31) added to the demo account set as the
-- books would have left them: 2,000 customers, 200 suppliers and 50 outsourcers, 20,000
-- products in five warehouses, 200,000 business orders with 400,000 lines (the settled ones'
-- receivables open items), 100,000 receipts and payments settling them, 20,000 purchase bills
-- (with their payables, stock and what was paid at the bill), 5,000 purchase orders, 10,000
-- outsourcing bills, other income and expense, transfers, staff loans, commission lines and
-- 1,000,000 stock movements. Every kind's bills are spread evenly over the ten years in the
-- order of their ids; amounts are whole cents. Run once on a fresh demo account set.

insert into aa_department (departmentid, tablecode, name) values
  (901, 'BM1', '门市部'), (902, 'BM2', '工程部'), (903, 'BM3', '广告部'), (904, 'BM4', '制作部'), (905, 'BM5', '外联部');
with recursive n(i) as (select 1 union all select i + 1 from n where i < 20)
insert into aa_staff (staffid, tablecode, name, departmentid, absepay, subsidy, salesman, useflag)
  select 200 + i, printf('YG%03d', i), '员工' || i, 901 + i % 5, 2000 + i * 100, 150.5, 1, 0 from n;
insert into aa_store (storeid, tablecode, name) values
  (9001, 'C1', '仓一'), (9002, 'C2', '仓二'), (9003, 'C3', '仓三'), (9004, 'C4', '仓四'), (9005, 'C5', '仓五');
insert into aa_unit (unitid, tablecode, name) values (901, 'DW1', '个'), (902, 'DW2', '张'), (903, 'DW3', '平方米'), (904, 'DW4', '米'), (905, 'DW5', '套');
insert into aa_brand (brandid, tablecode, name) values (901, 'PP1', '品牌一'), (902, 'PP2', '品牌二'), (903, 'PP3', '品牌三'),
  (904, 'PP4', '品牌四'), (905, 'PP5', '品牌五'), (906, 'PP6', '品牌六'), (907, 'PP7', '品牌七');
with recursive n(i) as (select 1 union all select i + 1 from n where i < 20)
insert into aa_goodstype (goodstypeid, tablecode, name, namecode, levelcode) select 900 + i, printf('LB%02d', i), '类别' || i, 'LB' || i, printf('%03d', i) from n;
insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (901, 'ZH1', '现金柜'), (902, 'ZH2', '银行一'), (903, 'ZH3', '银行二'),
  (904, 'ZH4', '支付宝'), (905, 'ZH5', '微信');
insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (911, 'JS1', '现金', 901), (912, 'JS2', '转账', 902),
  (913, 'JS3', '汇款', 903), (914, 'JS4', '扫码', 904);
insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values (921, 'XM1', '房租收入', 0), (922, 'XM2', '废料收入', 0),
  (923, 'XM3', '利息收入', 0), (924, 'XM4', '其它收入', 0), (925, 'XM5', '水电费', 1), (926, 'XM6', '办公用品', 1), (927, 'XM7', '车辆费用', 1),
  (928, 'XM8', '房租', 1);

-- Partners: customers 10001.., suppliers 20001.., outsourcers 30001...
with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000)
insert into aa_company (companyid, tablecode, name, namecode, customer, provider, outflag)
  select 10000 + i, printf('KH%05d', i), '客户' || i, 'KH' || i, 1, 0, 0 from n;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 200)
insert into aa_company (companyid, tablecode, name, namecode, customer, provider, outflag)
  select 20000 + i, printf('GYS%04d', i), '供应商' || i, 'GYS' || i, 0, 1, 0 from n;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 50)
insert into aa_company (companyid, tablecode, name, namecode, customer, provider, outflag)
  select 30000 + i, printf('WX%03d', i), '外协' || i, 'WX' || i, 0, 0, 1 from n;

-- Products 100001..120000.
with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000)
insert into aa_goods (goodsid, tablecode, name, namecode, goodsmodal, goodsflag, goodstypeid, unitid, brandid, storeid, pprice, sprice,
                      outprice, costprice, losestock)
  select 100000 + i, printf('CP%06d', i), '产品' || i, 'CP' || i, 'M' || (i % 50), 2, 901 + i % 20, 901 + i % 5, 901 + i % 7,
         9001 + i % 5, 2 + i % 40, 5 + i % 60, 3 + i % 30, 2 + i % 40, 1 from n;

-- 200,000 business orders, two lines each. An order's customer is shared with its neighbour
-- (so one receipt settles both); one in 997 has none. Orders before the last 5,000 are ended
-- (6); the last ones stand at every stage. 审核 (5) and beyond carry the audit date.
with recursive n(i) as (select 1 union all select i + 1 from n where i < 200000)
insert into ss_service (serviceid, billcode, billstate, billdate, opid, customerid, departmentid, salesmanid, totalamt, examt, otheramt,
                        discamt, factamt, payamt2, empid, empdate)
  select 1000000 + i, printf('YW%07d', i), case when i <= 195000 then 6 else i % 7 end,
         date('2016-01-01', '+' || ((i - 1) * 3653 / 200000) || ' days') || printf(' %02d:%02d:00', 8 + i % 11, i % 60), 1,
         case when i % 997 = 0 then null else 10001 + ((i - 1) / 2 * 7) % 2000 end, 901 + i % 5, 201 + i % 20,
         (100 + i % 89) + (20 + i % 31), i % 7, i % 3, i % 5, (100 + i % 89) + (20 + i % 31) + i % 7 + i % 3 - i % 5,
         case when i % 3 = 0 then 50 else 0 end,
         case when i <= 195000 or i % 7 >= 5 then 1 end,
         case when i <= 195000 or i % 7 >= 5 then date('2016-01-01', '+' || ((i - 1) * 3653 / 200000 + i % 3) || ' days') || ' 18:30:00' end
  from n;
insert into ss_servicedetail (serviceid, goodsid, content, width, height, number, qty, price, amt, myprocess, outprice, costprice)
  select serviceid, 100001 + (serviceid * 13) % 20000, '门头', 2, 1, 1, 1, 100 + serviceid % 89, 100 + serviceid % 89, 1, 0, 0 from ss_service
  where serviceid > 1000000;
insert into ss_servicedetail (serviceid, goodsid, content, width, height, number, qty, price, amt, myprocess, outprice, costprice)
  select serviceid, 100001 + (serviceid * 29 + 7) % 20000, '写真', 1, 1, 2, 2, (20 + serviceid % 31) / 2.0, 20 + serviceid % 31, 1, 0, 0
  from ss_service where serviceid > 1000000;

-- The receivable of every audited order with a customer (结算收款): 实际金额 less 预收.
insert into ac_counteract (companyid, billtype, chargetype, referbillid, billcode, billdate, totalamt, referamt, opid, departmentid,
                           salesmanid, billtable, billid, empdate)
  select customerid, 0, 2, serviceid, billcode, substr(billdate, 1, 10), factamt - payamt2, 0, 1, departmentid, salesmanid, 'ss_service', serviceid, empdate
  from ss_service where serviceid > 1000000 and billstate >= 5 and customerid is not null and factamt - payamt2 <> 0;

-- 80,000 receipts (收款单, 应收款): receipt r settles the two orders 2r-1 and 2r of one
-- customer, the second in full only in four receipts of five; one in forty settled wholly by
-- 优惠, without money changing hands.
create temp table bs_receipt as
  select 1000000 + r.i as chargeid, o1.counteractid as item1, o2.counteractid as item2, o1.totalamt as amt1,
         case when r.i % 5 = 0 then round(o2.totalamt / 2, 2) else o2.totalamt end as amt2, o1.companyid as companyid,
         max(substr(o1.billdate, 1, 10), substr(o2.billdate, 1, 10)) as lastday
  from (with recursive n(i) as (select 1 union all select i + 1 from n where i < 80000) select i from n) r
  join ac_counteract o1 on o1.billtable = 'ss_service' and o1.billid = 1000000 + 2 * r.i - 1
  join ac_counteract o2 on o2.billtable = 'ss_service' and o2.billid = 1000000 + 2 * r.i and o2.companyid = o1.companyid;
insert into ac_charge (chargeid, billcode, billtype, chargetype, billstate, billdate, empdate, opid, empid, companyid, aramt, discamt,
                       factaramt, apamt, factapamt, chargetypeid, chargeaccountid, departmentid, salesmanid, docno)
  select chargeid, printf('SK%07d', chargeid), 0, 0, 1, min(date(lastday, '+3 days'), '2025-12-31'),
         min(date(lastday, '+3 days'), '2025-12-31') || ' 16:00:00', 1, 1, companyid, amt1 + amt2,
         case when chargeid % 40 = 0 then amt1 + amt2 else chargeid % 3 end,
         case when chargeid % 40 = 0 then 0 else amt1 + amt2 - chargeid % 3 end, 0, 0, 911 + chargeid % 4, 901 + chargeid % 4,
         901 + chargeid % 5, 201 + chargeid % 20, case when chargeid % 10 = 0 then 'P' || chargeid end
  from bs_receipt;
insert into ac_chargedetail (chargeid, counteractid, amt) select chargeid, item1, amt1 from bs_receipt;
insert into ac_chargedetail (chargeid, counteractid, amt) select chargeid, item2, amt2 from bs_receipt;
insert into ac_settle (counteractid, amt, billtable, billid, billcode, empdate)
  select d.counteractid, d.amt, 'ac_charge', d.chargeid, h.billcode, h.empdate from ac_chargedetail d join ac_charge h on h.chargeid = d.chargeid
  where d.chargeid > 1000000;
update ac_counteract set referamt = (select sum(s.amt) from ac_settle s where s.counteractid = ac_counteract.counteractid)
  where billtable = 'ss_service' and billid > 1000000 and counteractid in (select counteractid from ac_settle);

-- 5,000 purchase orders of two lines, 18,000 purchase receipts and 2,000 returns of two lines
-- each (the receipts' lines taken from the orders' where they can), every one audited.
with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000)
insert into pp_order (orderid, billcode, billstate, billdate, opid, providerid, departmentid, salesmanid, revdate, empid, empdate, totalqty,
                      totalamt, termflag)
  select 1000000 + i, printf('CD%06d', i), 1, date('2016-01-01', '+' || ((i - 1) * 3653 / 5000) || ' days') || ' 09:00:00', 1, 20001 + i % 200,
         901 + i % 5, 201 + i % 20, date('2016-01-01', '+' || ((i - 1) * 3653 / 5000 + 7) || ' days'), 1,
         date('2016-01-01', '+' || ((i - 1) * 3653 / 5000) || ' days') || ' 10:00:00', 30, 30 * (2 + i % 40), i % 50 = 0 from n;
insert into pp_orderdetail (orderid, goodsid, storeid, qty, price, amt, referqty, notqty, stopflag)
  select orderid, 100001 + (orderid * 17) % 20000, 9001 + orderid % 5, 10, 2 + orderid % 40, 10 * (2 + orderid % 40),
         case when orderid % 4 = 0 then 10 when orderid % 4 = 1 then 4 else 0 end,
         case when orderid % 4 = 0 then 0 when orderid % 4 = 1 then 6 else 10 end, orderid % 30 = 0 from pp_order where orderid > 1000000;
insert into pp_orderdetail (orderid, goodsid, storeid, qty, price, amt, referqty, notqty, stopflag)
  select orderid, 100001 + (orderid * 23 + 5) % 20000, 9001 + (orderid + 1) % 5, 20, 2 + orderid % 40, 20 * (2 + orderid % 40), 0, 20, 0
  from pp_order where orderid > 1000000;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000)
insert into pp_purchase (purchaseid, billcode, billtype, billstate, billdate, opid, providerid, departmentid, salesmanid, empid, empdate,
                         totalqty, totalamt, payamt, chargetypeid, invoiceno)
  select 1000000 + i, printf('CG%06d', i), i % 10 = 0, 1, date('2016-01-01', '+' || ((i - 1) * 3653 / 20000) || ' days') || ' 14:00:00', 1,
         20001 + i % 200, 901 + i % 5, 201 + i % 20, 1, date('2016-01-01', '+' || ((i - 1) * 3653 / 20000) || ' days') || ' 15:00:00',
         8, 3 * (2 + i % 40) + 5 * (3 + i % 17), case when i % 3 = 0 then 3 * (2 + i % 40) else 0 end, 911 + i % 4,
         case when i % 4 = 0 then 'FP' || i end from n;
insert into pp_purchasedetail (purchaseid, goodsid, storeid, qty, price, amt, referbilltype, referbillid, referqty, outinqty)
  select purchaseid, 100001 + (purchaseid * 31) % 20000, 9001 + purchaseid % 5, 3, 2 + purchaseid % 40, 3 * (2 + purchaseid % 40),
         0, null, 0, 3 from pp_purchase where purchaseid > 1000000;
insert into pp_purchasedetail (purchaseid, goodsid, storeid, qty, price, amt, referbilltype, referbillid, referqty, outinqty)
  select p.purchaseid, 100001 + (p.purchaseid * 37 + 3) % 20000, 9001 + (p.purchaseid + 2) % 5, 5, 3 + p.purchaseid % 17,
         5 * (3 + p.purchaseid % 17), case when p.billtype = 0 and p.purchaseid % 4 = 0 then 1 end,
         case when p.billtype = 0 and p.purchaseid % 4 = 0 then (select min(d.orderdetailid) from pp_orderdetail d where d.orderid = 1000001 + p.purchaseid / 4 % 5000) end,
         0, 5 from pp_purchase p where p.purchaseid > 1000000;
-- The payables of the purchases (a return's negative) less what was paid at the bill.
insert into ac_counteract (companyid, billtype, chargetype, referbillid, billcode, billdate, totalamt, referamt, opid, departmentid,
                           salesmanid, billtable, billid, empdate)
  select providerid, 1, case billtype when 0 then 101 else 1 end, purchaseid, billcode, substr(billdate, 1, 10),
         case billtype when 0 then totalamt else -totalamt end, case billtype when 0 then payamt else -payamt end, 1, departmentid,
         salesmanid, 'pp_purchase', purchaseid, empdate from pp_purchase where purchaseid > 1000000;

-- 20,000 payments (付款单, 应付款), each settling what is left of one receipt's payable.
create temp table bs_payment as
  select 1100000 + (p.purchaseid - 1000000) / 9 as chargeid, c.counteractid as item, c.totalamt - c.referamt as amt, p.providerid as companyid,
         min(date(substr(p.billdate, 1, 10), '+10 days'), '2025-12-31') as day
  from pp_purchase p join ac_counteract c on c.billtable = 'pp_purchase' and c.billid = p.purchaseid
  where p.purchaseid > 1000000 and p.purchaseid % 9 = 1 and p.billtype = 0 and c.totalamt <> c.referamt;
insert into ac_charge (chargeid, billcode, billtype, chargetype, billstate, billdate, empdate, opid, empid, companyid, aramt, discamt,
                       factaramt, apamt, factapamt, chargetypeid, chargeaccountid, departmentid, salesmanid)
  select chargeid, printf('FK%07d', chargeid), 1, 2, 1, day, day || ' 17:00:00', 1, 1, companyid, 0, 0, 0, amt, amt, 912, 902, 902, 202
  from bs_payment;
insert into ac_chargedetail (chargeid, counteractid, amt) select chargeid, item, amt from bs_payment;
insert into ac_settle (counteractid, amt, billtable, billid, billcode, empdate)
  select p.item, p.amt, 'ac_charge', p.chargeid, h.billcode, h.empdate from bs_payment p join ac_charge h on h.chargeid = p.chargeid;
update ac_counteract set referamt = totalamt where counteractid in (select item from bs_payment);
with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000 - (select count(*) from ac_charge where chargeid > 1000000))
insert into ac_charge (chargeid, billcode, billtype, chargetype, billstate, billdate, empdate, opid, empid, companyid, aramt, discamt,
                       factaramt, apamt, factapamt, chargetypeid, chargeaccountid, departmentid, salesmanid)
  select 1200000 + i, printf('YF%07d', i), 1, 3, 1, date('2016-01-01', '+' || ((i - 1) * 3653 / 20000 % 3653) || ' days'),
         date('2016-01-01', '+' || ((i - 1) * 3653 / 20000 % 3653) || ' days') || ' 17:30:00', 1, 1, 20001 + i % 200, 0, 0, 0,
         100 + i % 50, 100 + i % 50, 913, 903, 903, 203 from n;

-- 10,000 outsourcing bills of two lines, audited (1) or received (2), a third paid at the bill.
with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000)
insert into ot_out (outid, billcode, billstate, billtype, billdate, opid, providerid, departmentid, salesmanid, rv_orderdate, chargetypeid,
                    totalqty, totalamt, examt, discamt, factamt, payamt, referbilltype, referbillid, empid, empdate, rv_rvdate, rv_opid)
  select 1000000 + i, printf('WX%06d', i), 1 + (i % 3 <> 0), 0, date('2016-01-01', '+' || ((i - 1) * 3653 / 10000) || ' days') || ' 10:30:00', 1,
         30001 + i % 50, 901 + i % 5, 201 + i % 20, date('2016-01-01', '+' || ((i - 1) * 3653 / 10000 + 5) || ' days'), 914, 3,
         40 + i % 23 + 2 * (5 + i % 7), 0, 0, 40 + i % 23 + 2 * (5 + i % 7), case when i % 3 = 0 then 40 + i % 23 else 0 end, 1, 1000000 + i * 20, 1,
         date('2016-01-01', '+' || ((i - 1) * 3653 / 10000) || ' days') || ' 11:00:00',
         case when i % 3 <> 0 then date('2016-01-01', '+' || ((i - 1) * 3653 / 10000 + 4) || ' days') || ' 09:00:00' end,
         case when i % 3 <> 0 then 1 end from n;
insert into ot_outdetail (outid, goodsid, content, qty, price, amt)
  select outid, 100001 + (outid * 41) % 20000, '喷绘', 1, 40 + outid % 23, 40 + outid % 23 from ot_out where outid > 1000000;
insert into ot_outdetail (outid, goodsid, content, qty, price, amt)
  select outid, 100001 + (outid * 43 + 9) % 20000, '安装', 2, 5 + outid % 7, 2 * (5 + outid % 7) from ot_out where outid > 1000000;
insert into ac_counteract (companyid, billtype, chargetype, referbillid, billcode, billdate, totalamt, referamt, opid, departmentid,
                           salesmanid, billtable, billid, empdate)
  select providerid, 1, 103, outid, billcode, substr(billdate, 1, 10), factamt, payamt, 1, departmentid, salesmanid, 'ot_out', outid, empdate from ot_out where outid > 1000000;

-- 20,000 other income and expense bills of two lines, 5,000 transfers, 5,000 staff loans and
-- repayments.
with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000)
insert into ac_cash (cashid, billcode, billtype, billstate, billdate, empdate, opid, empid, companyid, chargetypeid, chargeaccountid, amt,
                     docno, departmentid, salesmanid, remark)
  select 1000000 + i, printf('QT%06d', i), i % 2, 1, date('2016-01-01', '+' || ((i - 1) * 3653 / 20000) || ' days'),
         date('2016-01-01', '+' || ((i - 1) * 3653 / 20000) || ' days') || ' 11:00:00', 1, 1, case when i % 4 = 0 then 10001 + i % 2000 end,
         911 + i % 4, 901 + i % 5, 50 + i % 13 + 0.5, case when i % 7 = 0 then 'D' || i end, 901 + i % 5, 201 + i % 20,
         case when i % 5 = 0 then '备注' || i end from n;
insert into ac_cashdetail (cashid, chargeitemid, amt, remark) select cashid, 921 + billtype * 4 + cashid % 3, 50 + cashid % 13, '明细一' from ac_cash where cashid > 1000000;
insert into ac_cashdetail (cashid, chargeitemid, amt) select cashid, 924 + billtype * 4, 0.5 from ac_cash where cashid > 1000000;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000)
insert into ac_bankmove (bankmoveid, billcode, billstate, billdate, empdate, opid, empid, outchargeaccountid, inchargeaccountid, amt, docno)
  select 1000000 + i, printf('ZZ%06d', i), 1, date('2016-01-01', '+' || ((i - 1) * 3653 / 5000) || ' days'),
         date('2016-01-01', '+' || ((i - 1) * 3653 / 5000) || ' days') || ' 12:00:00', 1, 1, 901 + i % 5, 901 + (i + 1) % 5, 200 + i % 7, null
  from n;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000)
insert into ac_loan (loanid, billcode, billtype, billstate, billdate, empdate, opid, empid, lamt, ramt, chargetypeid, chargeaccountid,
                     departmentid, salesmanid)
  select 1000000 + i, printf('JK%06d', i), i % 2, 1, date('2016-01-01', '+' || ((i - 1) * 3653 / 5000) || ' days'),
         date('2016-01-01', '+' || ((i - 1) * 3653 / 5000) || ' days') || ' 13:00:00', 1, 1, (i % 2) * 300, (1 - i % 2) * 120.25, 911,
         901 + i % 5, 901 + i % 5, 201 + i % 20 from n;

-- The account movements the audits wrote: receipts and payments that moved money, what
-- purchases and outsourcing bills paid at the bill, income and expense, both sides of a
-- transfer, loans and repayments.
insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate)
  select chargeaccountid, factaramt - factapamt, 'ac_charge', chargeid, billcode, substr(billdate, 1, 10), empdate from ac_charge
  where chargeid > 1000000 and factaramt - factapamt <> 0;
insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate)
  select 901 + chargetypeid - 911, case billtype when 0 then -payamt else payamt end, 'pp_purchase', purchaseid, billcode, substr(billdate, 1, 10), empdate
  from pp_purchase where purchaseid > 1000000 and payamt <> 0;
insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate)
  select 904, -payamt, 'ot_out', outid, billcode, substr(billdate, 1, 10), empdate from ot_out where outid > 1000000 and payamt <> 0;
insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate)
  select chargeaccountid, case billtype when 0 then amt else -amt end, 'ac_cash', cashid, billcode, substr(billdate, 1, 10), empdate from ac_cash where cashid > 1000000;
insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate)
  select outchargeaccountid, -amt, 'ac_bankmove', bankmoveid, billcode, substr(billdate, 1, 10), empdate from ac_bankmove where bankmoveid > 1000000;
insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate)
  select inchargeaccountid, amt, 'ac_bankmove', bankmoveid, billcode, substr(billdate, 1, 10), empdate from ac_bankmove where bankmoveid > 1000000;
insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate)
  select chargeaccountid, ramt - lamt, 'ac_loan', loanid, billcode, substr(billdate, 1, 10), empdate from ac_loan where loanid > 1000000;

-- 20,000 commission lines (提成 and 奖惩) of the staff, audited.
with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000)
insert into ac_dispatchdetail (referbilltype, referbillid, billtype, billdate, staffid, amt, opid, billstate)
  select 20, 1000001 + (i - 1) * 10, i % 5 = 0, date('2016-01-01', '+' || ((i - 1) * 3653 / 20000) || ' days') || ' 19:00:00', 201 + i % 20,
         case when i % 5 = 0 then -(10 + i % 9) else 5 + i % 37 + 0.25 end, 1, 1 from n;

-- 1,000,000 stock movements as the audits posted them. The in/out bills: 20,000 made from the
-- purchases (采购入库, 采购退货), 20,000 of orders' materials (业务领料) and 150,000 of four
-- lines (其它入库, 其它出库); 40,000 transfers of two lines (调拨出库 then 调拨入库), 2,000
-- stocktakings of 70 lines (盘点入库, 盘点出库) and 1,000 adjustments of 20 products' cost
-- prices (调价入库, 调价出库, no warehouse).
insert into st_inout (inoutid, billcode, billtype, billstate, billdate, opid, departmentid, salesmanid, empid, empdate, referbilltype, referbillid)
  select purchaseid, printf('RK%07d', purchaseid), billtype, 1, billdate, 1, departmentid, salesmanid, 1, empdate,
         case billtype when 0 then 1 else 21 end, purchaseid from pp_purchase where purchaseid > 1000000;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000)
insert into st_inout (inoutid, billcode, billtype, billstate, billdate, opid, departmentid, salesmanid, empid, empdate, referbilltype, referbillid)
  select 1020000 + i, printf('LL%07d', i), 1, 1, s.billdate, 1, s.departmentid, s.salesmanid, 1, substr(s.billdate, 1, 10) || ' 20:00:00', 22,
         s.serviceid
  from n join ss_service s on s.serviceid = 1000000 + i * 10;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 150000)
insert into st_inout (inoutid, billcode, billtype, billstate, billdate, opid, departmentid, salesmanid, empid, empdate, referbilltype, referbillid)
  select 1040000 + i, printf('CR%07d', i), i % 2, 1, date('2016-01-01', '+' || ((i - 1) * 3653 / 150000) || ' days') || printf(' %02d:15:00', 8 + i % 10),
         1, 901 + i % 5, 201 + i % 20, 1, date('2016-01-01', '+' || ((i - 1) * 3653 / 150000) || ' days') || printf(' %02d:45:00', 8 + i % 10), 0, 0
  from n;
insert into st_move (billtable, billid, billcode, billdetailid, referbilltype, movetype, inoutflag, goodsid, storeid, qty, price, amt, stockamt,
                     costprice, billdate, empdate, departmentid, salesmanid, opid, empid)
  select 'st_inout', a.inoutid, a.billcode, d.purchasedetailid, 3, case a.billtype when 0 then '采购入库' else '采购退货' end, a.billtype, d.goodsid,
         d.storeid, d.qty, d.price, d.amt, case a.billtype when 0 then d.amt else -d.amt end, d.price, substr(a.billdate, 1, 10), a.empdate, a.departmentid,
         a.salesmanid, a.opid, a.empid
  from st_inout a join pp_purchasedetail d on d.purchaseid = a.referbillid where a.inoutid > 1000000 and a.referbilltype in (1, 21);
insert into st_move (billtable, billid, billcode, billdetailid, referbilltype, movetype, inoutflag, goodsid, storeid, qty, price, amt, stockamt,
                     costprice, billdate, empdate, departmentid, salesmanid, opid, empid)
  select 'st_inout', a.inoutid, a.billcode, d.servicedetailid, 3, '业务领料', 1, d.goodsid, 9001 + d.servicedetailid % 5, 1, 2.5, 2.5, -2.5,
         2.5, substr(a.billdate, 1, 10), a.empdate, a.departmentid, a.salesmanid, a.opid, a.empid
  from st_inout a join ss_servicedetail d on d.serviceid = a.referbillid where a.inoutid > 1000000 and a.referbilltype = 22;
with recursive k(j) as (select 0 union all select j + 1 from k where j < 3)
insert into st_move (billtable, billid, billcode, billdetailid, referbilltype, movetype, inoutflag, goodsid, storeid, qty, price, amt, stockamt,
                     costprice, billdate, empdate, departmentid, salesmanid, opid, empid)
  select 'st_inout', a.inoutid, a.billcode, a.inoutid * 4 + k.j, 3, case a.billtype when 0 then '其它入库' else '其它出库' end, a.billtype,
         100001 + (a.inoutid * 7919 + k.j * 4999) % 20000, 9001 + (a.inoutid + k.j) % 5, 1 + (a.inoutid + k.j) % 9, 2 + k.j * 0.25,
         (1 + (a.inoutid + k.j) % 9) * (2 + k.j * 0.25), case a.billtype when 0 then 1 else -1 end * (1 + (a.inoutid + k.j) % 9) * (2 + k.j * 0.25),
         2 + k.j * 0.25, substr(a.billdate, 1, 10), a.empdate, a.departmentid, a.salesmanid, a.opid, a.empid
  from st_inout a cross join k where a.inoutid > 1000000 and a.referbilltype = 0;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 80000)
insert into st_move (billtable, billid, billcode, billdetailid, referbilltype, movetype, inoutflag, goodsid, storeid, qty, price, amt, stockamt,
                     costprice, billdate, empdate, departmentid, salesmanid, opid, empid)
  select 'st_allot', 1000001 + (i - 1) / 2, printf('DB%06d', 1 + (i - 1) / 2), i, 8, t.movetype, t.flag, 100001 + (i * 3571) % 20000,
         9001 + (i + t.flag) % 5, 2 + i % 5, 3, 3 * (2 + i % 5), 0, 3,
         date('2016-01-01', '+' || (((i - 1) / 2) * 3653 / 40000) || ' days'),
         date('2016-01-01', '+' || (((i - 1) / 2) * 3653 / 40000) || ' days') || ' 13:30:00', 901 + i % 5, 201 + i % 20, 1, 1
  from n cross join (select '调拨出库' as movetype, 1 as flag union all select '调拨入库', 0) t;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 140000)
insert into st_move (billtable, billid, billcode, billdetailid, referbilltype, movetype, inoutflag, goodsid, storeid, qty, price, amt, stockamt,
                     costprice, billdate, empdate, departmentid, salesmanid, opid, empid)
  select 'st_bal', 1000001 + (i - 1) / 70, printf('PD%05d', 1 + (i - 1) / 70), i, 9, case when i % 3 = 0 then '盘点出库' else '盘点入库' end, i % 3 = 0,
         100001 + (i * 2003) % 20000, 9001 + ((i - 1) / 70) % 5, 1 + i % 3, 2.5, 2.5 * (1 + i % 3),
         case when i % 3 = 0 then -2.5 else 2.5 end * (1 + i % 3), 2.5,
         date('2016-01-01', '+' || (((i - 1) / 70) * 3653 / 2000) || ' days'),
         date('2016-01-01', '+' || (((i - 1) / 70) * 3653 / 2000) || ' days') || ' 17:30:00', 902, 202, 1, 1
  from n;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000)
insert into st_move (billtable, billid, billcode, billdetailid, referbilltype, movetype, inoutflag, goodsid, storeid, qty, price, amt, stockamt,
                     costprice, billdate, empdate, departmentid, salesmanid, opid, empid)
  select 'st_adjust', 1000001 + (i - 1) / 20, printf('TJ%05d', 1 + (i - 1) / 20), i, 12, case when i % 2 = 0 then '调价出库' else '调价入库' end, i % 2 = 0,
         100001 + (i * 1009) % 20000, null, 0, 0, 0.5 * (1 + i % 4), case when i % 2 = 0 then -0.5 else 0.5 end * (1 + i % 4), 2.5,
         date('2016-01-01', '+' || (((i - 1) / 20) * 3653 / 1000) || ' days'),
         date('2016-01-01', '+' || (((i - 1) / 20) * 3653 / 1000) || ' days') || ' 18:30:00', 903, 203, 1, 1
  from n;

-- What the books keep beside the movements: the stock per product and warehouse, the stock's
-- value per product, a partner's receivable and payable, and the postings of the audited bills.
insert into aa_partstore (goodsid, storeid, stock)
  select goodsid, storeid, sum(case inoutflag when 0 then qty else -qty end) from st_move where goodsid > 100000 and storeid is not null
  group by goodsid, storeid;
insert into st_goodsvalue (goodsid, stockamt, basecost) select goodsid, sum(stockamt), 2.5 from st_move where goodsid > 100000 group by goodsid;
update aa_company set ar = (select sum(totalamt - referamt) from ac_counteract c where c.companyid = aa_company.companyid and c.billtype = 0)
  where companyid between 10001 and 12000;
update aa_company set ap = (select sum(totalamt - referamt) from ac_counteract c where c.companyid = aa_company.companyid and c.billtype = 1)
  where companyid between 20001 and 30050;
insert into xt_posting (billtable, billid, billcode, opid, postdate)
  select 'ac_charge', chargeid, billcode, 1, empdate from ac_charge where chargeid > 1000000 union all
  select 'pp_purchase', purchaseid, billcode, 1, empdate from pp_purchase where purchaseid > 1000000 union all
  select 'ot_out', outid, billcode, 1, empdate from ot_out where outid > 1000000 union all
  select 'ac_cash', cashid, billcode, 1, empdate from ac_cash where cashid > 1000000 union all
  select 'ac_bankmove', bankmoveid, billcode, 1, empdate from ac_bankmove where bankmoveid > 1000000 union all
  select 'ac_loan', loanid, billcode, 1, empdate from ac_loan where loanid > 1000000 union all
  select 'st_inout', inoutid, billcode, 1, empdate from st_inout where inoutid > 1000000;
drop table bs_receipt;
drop table bs_payment;
