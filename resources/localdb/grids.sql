-- config.mdb: the shipped rows of the list grids. g_default is the layout an operator
-- sees until he saves his own; g_config the columns the grid offers in the column dialog.
-- Run on config.mdb after config.sql at every start, so that a new client brings its rows
-- to an existing application folder. The client never writes these tables.
--
-- Each list adds one block for its grid name: first delete the grid's rows, then insert
-- them, so that running the file again gives the same rows. colno counts from 0;
-- colname is a column of the list's server view; alignment 0 left, 1 right; colwidth in
-- pixels (0 hides the column). Example (a customer list):
--
--   delete from g_default where gridname='客户目录';
--   delete from g_config where gridname='客户目录';
--   insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
--     ('客户目录', 0, '客户编号', '客户编号', 90, 'tablecode', 0),
--     ('客户目录', 1, '客户名称', '客户名称', 180, 'name', 0);
--   insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
--     ('客户目录', 0, '客户编号', '客户编号', 90, 'tablecode', 0),
--     ('客户目录', 1, '客户名称', '客户名称', 180, 'name', 0),
--     ('客户目录', 2, '联系电话', '联系电话', 100, 'phone', 0);
--
-- The stage windows offer the columns of '业务通用主项' and '业务通用明细' (see
-- AvailableColumnsGridName); their own grid names still need g_default rows.

-- 客户目录: the customer list (v_aa_customerlist).
delete from g_default where gridname='客户目录';
delete from g_config where gridname='客户目录';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('客户目录', 0, '客户编号', '客户编号', 90, 'tablecode', 0),
  ('客户目录', 1, '客户名称', '客户名称', 200, 'name', 0),
  ('客户目录', 2, '客户类别', '客户类别', 90, 'by_customertype', 0),
  ('客户目录', 3, '联系人', '联系人', 80, 'linkman', 0),
  ('客户目录', 4, '联系电话', '联系电话', 110, 'phone', 0),
  ('客户目录', 5, '地址', '地址', 220, 'adr', 0),
  ('客户目录', 6, '区域', '区域', 70, 'by_area', 0),
  ('客户目录', 7, '业务员', '业务员', 70, 'by_salesman', 0),
  ('客户目录', 8, '优惠折扣', '优惠折扣', 70, 'disc', 1),
  ('客户目录', 9, '应收款', '应收款', 90, 'ar', 1),
  ('客户目录', 10, '往来余款', '往来余款', 90, 'balance', 1),
  ('客户目录', 11, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('客户目录', 0, '客户编号', '客户编号', 90, 'tablecode', 0),
  ('客户目录', 1, '客户名称', '客户名称', 200, 'name', 0),
  ('客户目录', 2, '助记码', '助记码', 90, 'namecode', 0),
  ('客户目录', 3, '客户类别', '客户类别', 90, 'by_customertype', 0),
  ('客户目录', 4, '联系人', '联系人', 80, 'linkman', 0),
  ('客户目录', 5, '联系电话', '联系电话', 110, 'phone', 0),
  ('客户目录', 6, '地址', '地址', 220, 'adr', 0),
  ('客户目录', 7, '邮编', '邮编', 70, 'zip', 0),
  ('客户目录', 8, '网址', '网址', 120, 'url', 0),
  ('客户目录', 9, 'E_Mail', 'E_Mail', 120, 'e_mail', 0),
  ('客户目录', 10, 'QQ', 'QQ', 90, 'qq', 0),
  ('客户目录', 11, '区域', '区域', 70, 'by_area', 0),
  ('客户目录', 12, '业务员', '业务员', 70, 'by_salesman', 0),
  ('客户目录', 13, '部门', '部门', 80, 'by_department', 0),
  ('客户目录', 14, '生日', '生日', 90, 'birthday', 0),
  ('客户目录', 15, '信用额度', '信用额度', 90, 'creditamt', 1),
  ('客户目录', 16, '信用天数', '信用天数', 70, 'creditdays', 1),
  ('客户目录', 17, '优惠折扣', '优惠折扣', 70, 'disc', 1),
  ('客户目录', 18, '应收款', '应收款', 90, 'ar', 1),
  ('客户目录', 19, '应付款', '应付款', 90, 'ap', 1),
  ('客户目录', 20, '往来余款', '往来余款', 90, 'balance', 1),
  ('客户目录', 21, '同为厂商', '同为厂商', 70, 'provider', 0),
  ('客户目录', 22, '同为外协', '同为外协', 70, 'outflag', 0),
  ('客户目录', 23, '停用', '停用', 50, 'useflag', 0),
  ('客户目录', 24, '新增日期', '新增日期', 90, 'startdate', 0),
  ('客户目录', 25, '更新时间', '更新时间', 140, 'updatetime', 0),
  ('客户目录', 26, '更新人', '更新人', 70, 'by_updateop', 0),
  ('客户目录', 27, '备注', '备注', 150, 'remark', 0),
  ('客户目录', 28, '自定义1', '自定义1', 90, 'userdef1', 0),
  ('客户目录', 29, '自定义2', '自定义2', 90, 'userdef2', 0),
  ('客户目录', 30, '自定义3', '自定义3', 90, 'userdef3', 0),
  ('客户目录', 31, '自定义4', '自定义4', 90, 'userdef4', 0),
  ('客户目录', 32, '自定义5', '自定义5', 90, 'userdef5', 0);

-- 客户历史业务: the order lines of one customer (v_aa_customerhistory).
delete from g_default where gridname='客户历史业务';
delete from g_config where gridname='客户历史业务';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('客户历史业务', 0, '单号', '单号', 120, 'by_billcode', 0),
  ('客户历史业务', 1, '日期', '日期', 90, 'by_billdate', 0),
  ('客户历史业务', 2, '状态', '状态', 70, 'by_billstate', 0),
  ('客户历史业务', 3, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('客户历史业务', 4, '产品名称', '产品名称', 150, 'by_goodsname', 0),
  ('客户历史业务', 5, '规格型号', '规格型号', 90, 'by_goodsmodal', 0),
  ('客户历史业务', 6, '内容', '内容', 150, 'content', 0),
  ('客户历史业务', 7, '宽', '宽', 60, 'width', 1),
  ('客户历史业务', 8, '高', '高', 60, 'height', 1),
  ('客户历史业务', 9, '数量', '数量', 60, 'qty', 1),
  ('客户历史业务', 10, '单价', '单价', 70, 'price', 1),
  ('客户历史业务', 11, '金额', '金额', 80, 'amt', 1),
  ('客户历史业务', 12, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('客户历史业务', 0, '单号', '单号', 120, 'by_billcode', 0),
  ('客户历史业务', 1, '日期', '日期', 90, 'by_billdate', 0),
  ('客户历史业务', 2, '状态', '状态', 70, 'by_billstate', 0),
  ('客户历史业务', 3, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('客户历史业务', 4, '产品名称', '产品名称', 150, 'by_goodsname', 0),
  ('客户历史业务', 5, '规格型号', '规格型号', 90, 'by_goodsmodal', 0),
  ('客户历史业务', 6, '内容', '内容', 150, 'content', 0),
  ('客户历史业务', 7, '宽', '宽', 60, 'width', 1),
  ('客户历史业务', 8, '高', '高', 60, 'height', 1),
  ('客户历史业务', 9, '件数', '件数', 60, 'number', 1),
  ('客户历史业务', 10, '数量', '数量', 60, 'qty', 1),
  ('客户历史业务', 11, '单价', '单价', 70, 'price', 1),
  ('客户历史业务', 12, '金额', '金额', 80, 'amt', 1),
  ('客户历史业务', 13, '备注', '备注', 150, 'remark', 0);
