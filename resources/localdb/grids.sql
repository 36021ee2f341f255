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
  ('客户历史业务', 0, '单号', '单号', 170, 'by_billcode', 0),
  ('客户历史业务', 1, '日期', '日期', 145, 'by_billdate', 0),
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
  ('客户历史业务', 0, '单号', '单号', 170, 'by_billcode', 0),
  ('客户历史业务', 1, '日期', '日期', 145, 'by_billdate', 0),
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

-- 系统提醒-客户生日提醒: the customer birthday list (v_aa_customerlist).
delete from g_default where gridname='系统提醒-客户生日提醒';
delete from g_config where gridname='系统提醒-客户生日提醒';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('系统提醒-客户生日提醒', 0, '客户编号', '客户编号', 90, 'tablecode', 0),
  ('系统提醒-客户生日提醒', 1, '客户名称', '客户名称', 200, 'name', 0),
  ('系统提醒-客户生日提醒', 2, '生日', '生日', 90, 'birthday', 0),
  ('系统提醒-客户生日提醒', 3, '联系人', '联系人', 80, 'linkman', 0),
  ('系统提醒-客户生日提醒', 4, '联系电话', '联系电话', 110, 'phone', 0),
  ('系统提醒-客户生日提醒', 5, '业务员', '业务员', 70, 'by_salesman', 0),
  ('系统提醒-客户生日提醒', 6, '地址', '地址', 220, 'adr', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('系统提醒-客户生日提醒', 0, '客户编号', '客户编号', 90, 'tablecode', 0),
  ('系统提醒-客户生日提醒', 1, '客户名称', '客户名称', 200, 'name', 0),
  ('系统提醒-客户生日提醒', 2, '生日', '生日', 90, 'birthday', 0),
  ('系统提醒-客户生日提醒', 3, '联系人', '联系人', 80, 'linkman', 0),
  ('系统提醒-客户生日提醒', 4, '联系电话', '联系电话', 110, 'phone', 0),
  ('系统提醒-客户生日提醒', 5, '业务员', '业务员', 70, 'by_salesman', 0),
  ('系统提醒-客户生日提醒', 6, '地址', '地址', 220, 'adr', 0),
  ('系统提醒-客户生日提醒', 7, '助记码', '助记码', 90, 'namecode', 0),
  ('系统提醒-客户生日提醒', 8, '客户类别', '客户类别', 90, 'by_customertype', 0),
  ('系统提醒-客户生日提醒', 9, '区域', '区域', 70, 'by_area', 0),
  ('系统提醒-客户生日提醒', 10, '部门', '部门', 80, 'by_department', 0),
  ('系统提醒-客户生日提醒', 11, '备注', '备注', 150, 'remark', 0);

-- 选择客户0: the customer picker (v_aa_customerlist).
delete from g_default where gridname='选择客户0';
delete from g_config where gridname='选择客户0';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择客户0', 0, '编号', '编号', 120, 'tablecode', 0),
  ('选择客户0', 1, '客户名称', '客户名称', 150, 'name', 0),
  ('选择客户0', 2, '助记码', '助记码', 100, 'namecode', 0),
  ('选择客户0', 3, '联系人', '联系人', 100, 'linkman', 0),
  ('选择客户0', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('选择客户0', 5, '地址', '地址', 200, 'adr', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择客户0', 0, '编号', '编号', 120, 'tablecode', 0),
  ('选择客户0', 1, '客户名称', '客户名称', 150, 'name', 0),
  ('选择客户0', 2, '助记码', '助记码', 100, 'namecode', 0),
  ('选择客户0', 3, '联系人', '联系人', 100, 'linkman', 0),
  ('选择客户0', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('选择客户0', 5, '地址', '地址', 200, 'adr', 0),
  ('选择客户0', 6, '客户类别', '客户类别', 90, 'by_customertype', 0),
  ('选择客户0', 7, '区域', '区域', 70, 'by_area', 0),
  ('选择客户0', 8, '业务员', '业务员', 70, 'by_salesman', 0),
  ('选择客户0', 9, '优惠折扣', '优惠折扣', 70, 'disc', 1),
  ('选择客户0', 10, '往来余款', '往来余款', 90, 'balance', 1),
  ('选择客户0', 11, '备注', '备注', 150, 'remark', 0);

-- 选择往来单位0: the trading-partner picker (columns of v_aa_company that v_aa_customerlist and v_aa_providerlist have too) (v_aa_company).
delete from g_default where gridname='选择往来单位0';
delete from g_config where gridname='选择往来单位0';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择往来单位0', 0, '编号', '编号', 120, 'tablecode', 0),
  ('选择往来单位0', 1, '单位名称', '单位名称', 150, 'name', 0),
  ('选择往来单位0', 2, '助记码', '助记码', 100, 'namecode', 0),
  ('选择往来单位0', 3, '联系人', '联系人', 100, 'linkman', 0),
  ('选择往来单位0', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('选择往来单位0', 5, '地址', '地址', 200, 'adr', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择往来单位0', 0, '编号', '编号', 120, 'tablecode', 0),
  ('选择往来单位0', 1, '单位名称', '单位名称', 150, 'name', 0),
  ('选择往来单位0', 2, '助记码', '助记码', 100, 'namecode', 0),
  ('选择往来单位0', 3, '联系人', '联系人', 100, 'linkman', 0),
  ('选择往来单位0', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('选择往来单位0', 5, '地址', '地址', 200, 'adr', 0),
  ('选择往来单位0', 6, '业务员', '业务员', 70, 'by_salesman', 0),
  ('选择往来单位0', 7, '往来余款', '往来余款', 90, 'balance', 1);

-- 选择未结应收应付明细: the open-item picker of the receipt, payment and offset bills
-- (v_ac_counteract); the column dialog offers the salesman and the codes besides.
delete from g_default where gridname='选择未结应收应付明细';
delete from g_config where gridname='选择未结应收应付明细';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择未结应收应付明细', 0, '单据类别', '单据类别', 80, 'by_billtype', 0),
  ('选择未结应收应付明细', 1, '单据编号', '单据编号', 150, 'billcode', 0),
  ('选择未结应收应付明细', 2, '业务部门', '业务部门', 80, 'by_department', 0),
  ('选择未结应收应付明细', 3, '制单人', '制单人', 70, 'by_op', 0),
  ('选择未结应收应付明细', 4, '制单日期', '制单日期', 85, 'billdate', 0),
  ('选择未结应收应付明细', 5, '总金额', '总金额', 90, 'totalamt', 1),
  ('选择未结应收应付明细', 6, '已结算金额', '已结算金额', 90, 'referamt', 1),
  ('选择未结应收应付明细', 7, '未结算金额', '未结算金额', 90, 'by_shouldamt', 1),
  ('选择未结应收应付明细', 8, '提醒日期', '提醒日期', 85, 'warndate', 0),
  ('选择未结应收应付明细', 9, '备注', '备注', 200, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default where gridname='选择未结应收应付明细';
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择未结应收应付明细', 10, '业务员', '业务员', 70, 'by_salesman', 0),
  ('选择未结应收应付明细', 11, '制单人编号', '制单人编号', 80, 'by_opcode', 0),
  ('选择未结应收应付明细', 12, '部门编号', '部门编号', 80, 'by_departmentcode', 0);

-- 厂商/外协目录: the supplier list (v_aa_providerlist).
delete from g_default where gridname='厂商/外协目录';
delete from g_config where gridname='厂商/外协目录';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('厂商/外协目录', 0, '厂商编号', '厂商编号', 90, 'tablecode', 0),
  ('厂商/外协目录', 1, '厂商名称', '厂商名称', 200, 'name', 0),
  ('厂商/外协目录', 2, '类别', '类别', 90, 'by_providertype', 0),
  ('厂商/外协目录', 3, '联系人', '联系人', 80, 'linkman', 0),
  ('厂商/外协目录', 4, '联系电话', '联系电话', 110, 'phone', 0),
  ('厂商/外协目录', 5, '地址', '地址', 220, 'adr', 0),
  ('厂商/外协目录', 6, '厂商', '厂商', 50, 'provider', 0),
  ('厂商/外协目录', 7, '外协', '外协', 50, 'outflag', 0),
  ('厂商/外协目录', 8, '应付款', '应付款', 90, 'ap', 1),
  ('厂商/外协目录', 9, '往来余款', '往来余款', 90, 'balance', 1),
  ('厂商/外协目录', 10, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('厂商/外协目录', 0, '厂商编号', '厂商编号', 90, 'tablecode', 0),
  ('厂商/外协目录', 1, '厂商名称', '厂商名称', 200, 'name', 0),
  ('厂商/外协目录', 2, '类别', '类别', 90, 'by_providertype', 0),
  ('厂商/外协目录', 3, '联系人', '联系人', 80, 'linkman', 0),
  ('厂商/外协目录', 4, '联系电话', '联系电话', 110, 'phone', 0),
  ('厂商/外协目录', 5, '地址', '地址', 220, 'adr', 0),
  ('厂商/外协目录', 6, '厂商', '厂商', 50, 'provider', 0),
  ('厂商/外协目录', 7, '外协', '外协', 50, 'outflag', 0),
  ('厂商/外协目录', 8, '应付款', '应付款', 90, 'ap', 1),
  ('厂商/外协目录', 9, '往来余款', '往来余款', 90, 'balance', 1),
  ('厂商/外协目录', 10, '备注', '备注', 150, 'remark', 0),
  ('厂商/外协目录', 11, '助记码', '助记码', 90, 'namecode', 0),
  ('厂商/外协目录', 12, '邮编', '邮编', 70, 'zip', 0),
  ('厂商/外协目录', 13, '网址', '网址', 120, 'url', 0),
  ('厂商/外协目录', 14, 'E_Mail', 'E_Mail', 120, 'e_mail', 0),
  ('厂商/外协目录', 15, 'QQ', 'QQ', 90, 'qq', 0),
  ('厂商/外协目录', 16, '区域', '区域', 70, 'by_area', 0),
  ('厂商/外协目录', 17, '业务员', '业务员', 70, 'by_salesman', 0),
  ('厂商/外协目录', 18, '信用额度', '信用额度', 90, 'creditamt', 1),
  ('厂商/外协目录', 19, '信用天数', '信用天数', 70, 'creditdays', 1),
  ('厂商/外协目录', 20, '应收款', '应收款', 90, 'ar', 1),
  ('厂商/外协目录', 21, '同为客户', '同为客户', 70, 'customer', 0),
  ('厂商/外协目录', 22, '停用', '停用', 50, 'useflag', 0),
  ('厂商/外协目录', 23, '新增日期', '新增日期', 90, 'startdate', 0),
  ('厂商/外协目录', 24, '更新时间', '更新时间', 140, 'updatetime', 0),
  ('厂商/外协目录', 25, '更新人', '更新人', 70, 'by_updateop', 0),
  ('厂商/外协目录', 26, '自定义1', '自定义1', 90, 'userdef1', 0),
  ('厂商/外协目录', 27, '自定义2', '自定义2', 90, 'userdef2', 0),
  ('厂商/外协目录', 28, '自定义3', '自定义3', 90, 'userdef3', 0),
  ('厂商/外协目录', 29, '自定义4', '自定义4', 90, 'userdef4', 0),
  ('厂商/外协目录', 30, '自定义5', '自定义5', 90, 'userdef5', 0);

-- 选择厂商0: the supplier picker (v_aa_providerlist).
delete from g_default where gridname='选择厂商0';
delete from g_config where gridname='选择厂商0';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择厂商0', 0, '编号', '编号', 120, 'tablecode', 0),
  ('选择厂商0', 1, '厂商名称', '厂商名称', 150, 'name', 0),
  ('选择厂商0', 2, '助记码', '助记码', 100, 'namecode', 0),
  ('选择厂商0', 3, '联系人', '联系人', 100, 'linkman', 0),
  ('选择厂商0', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('选择厂商0', 5, '地址', '地址', 200, 'adr', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择厂商0', 0, '编号', '编号', 120, 'tablecode', 0),
  ('选择厂商0', 1, '厂商名称', '厂商名称', 150, 'name', 0),
  ('选择厂商0', 2, '助记码', '助记码', 100, 'namecode', 0),
  ('选择厂商0', 3, '联系人', '联系人', 100, 'linkman', 0),
  ('选择厂商0', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('选择厂商0', 5, '地址', '地址', 200, 'adr', 0),
  ('选择厂商0', 6, '类别', '类别', 90, 'by_providertype', 0),
  ('选择厂商0', 7, '区域', '区域', 70, 'by_area', 0),
  ('选择厂商0', 8, '厂商', '厂商', 50, 'provider', 0),
  ('选择厂商0', 9, '外协', '外协', 50, 'outflag', 0),
  ('选择厂商0', 10, '往来余款', '往来余款', 90, 'balance', 1);

-- 员工目录: the staff list (v_aa_stafflist).
delete from g_default where gridname='员工目录';
delete from g_config where gridname='员工目录';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('员工目录', 0, '工号', '工号', 70, 'tablecode', 0),
  ('员工目录', 1, '姓名', '姓名', 90, 'name', 0),
  ('员工目录', 2, '性别', '性别', 50, 'by_sex', 0),
  ('员工目录', 3, '部门', '部门', 90, 'by_department', 0),
  ('员工目录', 4, '职务', '职务', 80, 'job', 0),
  ('员工目录', 5, '联系电话', '联系电话', 110, 'phone', 0),
  ('员工目录', 6, '技术等级', '技术等级', 80, 'by_dispatchgrade', 0),
  ('员工目录', 7, '入职日期', '入职日期', 90, 'entrydate', 0),
  ('员工目录', 8, '出生日期', '出生日期', 90, 'birthday', 0),
  ('员工目录', 9, '住址', '住址', 200, 'adr', 0),
  ('员工目录', 10, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('员工目录', 0, '工号', '工号', 70, 'tablecode', 0),
  ('员工目录', 1, '姓名', '姓名', 90, 'name', 0),
  ('员工目录', 2, '性别', '性别', 50, 'by_sex', 0),
  ('员工目录', 3, '部门', '部门', 90, 'by_department', 0),
  ('员工目录', 4, '职务', '职务', 80, 'job', 0),
  ('员工目录', 5, '联系电话', '联系电话', 110, 'phone', 0),
  ('员工目录', 6, '技术等级', '技术等级', 80, 'by_dispatchgrade', 0),
  ('员工目录', 7, '入职日期', '入职日期', 90, 'entrydate', 0),
  ('员工目录', 8, '出生日期', '出生日期', 90, 'birthday', 0),
  ('员工目录', 9, '住址', '住址', 200, 'adr', 0),
  ('员工目录', 10, '备注', '备注', 150, 'remark', 0),
  ('员工目录', 11, '助记码', '助记码', 90, 'namecode', 0),
  ('员工目录', 12, '籍贯', '籍贯', 80, 'place', 0),
  ('员工目录', 13, '学历', '学历', 60, 'education', 0),
  ('员工目录', 14, '专业', '专业', 90, 'professional', 0),
  ('员工目录', 15, '毕业院校', '毕业院校', 120, 'school', 0),
  ('员工目录', 16, '工资账号', '工资账号', 120, 'salaryaccount', 0),
  ('员工目录', 17, '底薪', '底薪', 70, 'absepay', 1),
  ('员工目录', 18, '津贴', '津贴', 70, 'subsidy', 1),
  ('员工目录', 19, '身份证号', '身份证号', 150, 'idcard', 0),
  ('员工目录', 20, '邮编', '邮编', 70, 'zip', 0),
  ('员工目录', 21, 'E_MAIL', 'E_MAIL', 120, 'e_mail', 0),
  ('员工目录', 22, '离职日期', '离职日期', 90, 'leavedate', 0),
  ('员工目录', 23, '结算方式', '结算方式', 80, 'by_chargetype', 0),
  ('员工目录', 24, '发票类别', '发票类别', 80, 'by_invoice', 0),
  ('员工目录', 25, '业务员', '业务员', 50, 'salesman', 0),
  ('员工目录', 26, '设计员', '设计员', 50, 'design', 0),
  ('员工目录', 27, '制作员', '制作员', 50, 'make', 0),
  ('员工目录', 28, '送货员', '送货员', 50, 'express', 0),
  ('员工目录', 29, '安装员', '安装员', 50, 'install', 0),
  ('员工目录', 30, '接收短信', '接收短信', 60, 'rcvsms', 0),
  ('员工目录', 31, '替换短信', '替换短信', 60, 'replacesms', 0),
  ('员工目录', 32, '离职', '离职', 50, 'useflag', 0),
  ('员工目录', 33, 'PC端登陆', 'PC端登陆', 60, 'loginflag', 0),
  ('员工目录', 34, '手机端登陆', '手机端登陆', 70, 'loginflag_mobile', 0),
  ('员工目录', 35, '提成公式', '提成公式', 200, 'ssformula', 0);

-- 系统提醒-员工生日提醒: the staff birthday list (v_aa_stafflist).
delete from g_default where gridname='系统提醒-员工生日提醒';
delete from g_config where gridname='系统提醒-员工生日提醒';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('系统提醒-员工生日提醒', 0, '工号', '工号', 70, 'tablecode', 0),
  ('系统提醒-员工生日提醒', 1, '姓名', '姓名', 90, 'name', 0),
  ('系统提醒-员工生日提醒', 2, '出生日期', '出生日期', 90, 'birthday', 0),
  ('系统提醒-员工生日提醒', 3, '性别', '性别', 50, 'by_sex', 0),
  ('系统提醒-员工生日提醒', 4, '部门', '部门', 90, 'by_department', 0),
  ('系统提醒-员工生日提醒', 5, '联系电话', '联系电话', 110, 'phone', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('系统提醒-员工生日提醒', 0, '工号', '工号', 70, 'tablecode', 0),
  ('系统提醒-员工生日提醒', 1, '姓名', '姓名', 90, 'name', 0),
  ('系统提醒-员工生日提醒', 2, '出生日期', '出生日期', 90, 'birthday', 0),
  ('系统提醒-员工生日提醒', 3, '性别', '性别', 50, 'by_sex', 0),
  ('系统提醒-员工生日提醒', 4, '部门', '部门', 90, 'by_department', 0),
  ('系统提醒-员工生日提醒', 5, '联系电话', '联系电话', 110, 'phone', 0),
  ('系统提醒-员工生日提醒', 6, '职务', '职务', 80, 'job', 0),
  ('系统提醒-员工生日提醒', 7, '住址', '住址', 200, 'adr', 0),
  ('系统提醒-员工生日提醒', 8, '备注', '备注', 150, 'remark', 0);

-- 产品目录: the product list, and the order product picker (选择项目和配件) (v_aa_goodslist).
delete from g_default where gridname='产品目录';
delete from g_config where gridname='产品目录';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('产品目录', 0, '产品编号', '产品编号', 90, 'tablecode', 0),
  ('产品目录', 1, '产品名称', '产品名称', 160, 'name', 0),
  ('产品目录', 2, '规格型号', '规格型号', 100, 'goodsmodal', 0),
  ('产品目录', 3, '类别', '类别', 80, 'by_goodstype', 0),
  ('产品目录', 4, '单位', '单位', 50, 'by_goodsunit', 0),
  ('产品目录', 5, '品牌', '品牌', 70, 'by_goodsbrand', 0),
  ('产品目录', 6, '参考售价', '参考售价', 70, 'sprice', 1),
  ('产品目录', 7, '参考进价', '参考进价', 70, 'pprice', 1),
  ('产品目录', 8, '库存', '库存', 70, 'stock', 1),
  ('产品目录', 9, '默认仓库', '默认仓库', 80, 'by_store', 0),
  ('产品目录', 10, '条码', '条码', 110, 'barcode', 0),
  ('产品目录', 11, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('产品目录', 0, '产品编号', '产品编号', 90, 'tablecode', 0),
  ('产品目录', 1, '产品名称', '产品名称', 160, 'name', 0),
  ('产品目录', 2, '规格型号', '规格型号', 100, 'goodsmodal', 0),
  ('产品目录', 3, '类别', '类别', 80, 'by_goodstype', 0),
  ('产品目录', 4, '单位', '单位', 50, 'by_goodsunit', 0),
  ('产品目录', 5, '品牌', '品牌', 70, 'by_goodsbrand', 0),
  ('产品目录', 6, '参考售价', '参考售价', 70, 'sprice', 1),
  ('产品目录', 7, '参考进价', '参考进价', 70, 'pprice', 1),
  ('产品目录', 8, '库存', '库存', 70, 'stock', 1),
  ('产品目录', 9, '默认仓库', '默认仓库', 80, 'by_store', 0),
  ('产品目录', 10, '条码', '条码', 110, 'barcode', 0),
  ('产品目录', 11, '备注', '备注', 150, 'remark', 0),
  ('产品目录', 12, '助记码', '助记码', 90, 'namecode', 0),
  ('产品目录', 13, '原厂编号', '原厂编号', 90, 'providerno', 0),
  ('产品目录', 14, '产地', '产地', 80, 'producingarea', 0),
  ('产品目录', 15, '产品属性', '产品属性', 60, 'by_goodsflag', 0),
  ('产品目录', 16, '计算方式', '计算方式', 100, 'by_calctype', 0),
  ('产品目录', 17, '颜色', '颜色', 60, 'by_goodscolor', 0),
  ('产品目录', 18, '默认外协', '默认外协', 150, 'by_provider', 0),
  ('产品目录', 19, '默认外协价', '默认外协价', 80, 'outprice', 1),
  ('产品目录', 20, '项目成本价', '项目成本价', 80, 'itemcostprice', 1),
  ('产品目录', 21, '安装成本价', '安装成本价', 80, 'installcostprice', 1),
  ('产品目录', 22, '成本单价', '成本单价', 80, 'costprice', 1),
  ('产品目录', 23, '项目宽', '项目宽', 70, 'width', 1),
  ('产品目录', 24, '项目高', '项目高', 70, 'height', 1),
  ('产品目录', 25, '材料类型', '材料类型', 90, 'texture', 0),
  ('产品目录', 26, '材料厚度', '材料厚度', 70, 'textureheight', 0),
  ('产品目录', 27, '工艺要求', '工艺要求', 90, 'ck_condition', 0),
  ('产品目录', 28, '装订要求', '装订要求', 90, 'bd_condition', 0),
  ('产品目录', 29, '自加工', '自加工', 50, 'by_myprocess', 0),
  ('产品目录', 30, '停用', '停用', 50, 'useflag', 0),
  ('产品目录', 31, '更新时间', '更新时间', 140, 'updatetime', 0),
  ('产品目录', 32, '更新人', '更新人', 70, 'by_updateop', 0),
  ('产品目录', 33, '产品自定义1', '产品自定义1', 90, 'userdef1', 0),
  ('产品目录', 34, '产品自定义2', '产品自定义2', 90, 'userdef2', 0),
  ('产品目录', 35, '产品自定义3', '产品自定义3', 90, 'userdef3', 0),
  ('产品目录', 36, '产品自定义4', '产品自定义4', 90, 'userdef4', 0),
  ('产品目录', 37, '产品自定义5', '产品自定义5', 90, 'userdef5', 0);

-- 选择产品1: the product picker of purchase and stock bills (v_aa_goodslist).
delete from g_default where gridname='选择产品1';
delete from g_config where gridname='选择产品1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择产品1', 0, '编号', '编号', 90, 'tablecode', 0),
  ('选择产品1', 1, '名称', '名称', 150, 'name', 0),
  ('选择产品1', 2, '规格型号', '规格型号', 100, 'goodsmodal', 0),
  ('选择产品1', 3, '单位', '单位', 50, 'by_goodsunit', 0),
  ('选择产品1', 4, '品牌', '品牌', 70, 'by_goodsbrand', 0),
  ('选择产品1', 5, '库存', '库存', 70, 'stock', 1),
  ('选择产品1', 6, '参考进价', '参考进价', 70, 'pprice', 1),
  ('选择产品1', 7, '默认仓库', '默认仓库', 80, 'by_store', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择产品1', 0, '编号', '编号', 90, 'tablecode', 0),
  ('选择产品1', 1, '名称', '名称', 150, 'name', 0),
  ('选择产品1', 2, '规格型号', '规格型号', 100, 'goodsmodal', 0),
  ('选择产品1', 3, '单位', '单位', 50, 'by_goodsunit', 0),
  ('选择产品1', 4, '品牌', '品牌', 70, 'by_goodsbrand', 0),
  ('选择产品1', 5, '库存', '库存', 70, 'stock', 1),
  ('选择产品1', 6, '参考进价', '参考进价', 70, 'pprice', 1),
  ('选择产品1', 7, '默认仓库', '默认仓库', 80, 'by_store', 0),
  ('选择产品1', 8, '颜色', '颜色', 60, 'by_goodscolor', 0),
  ('选择产品1', 9, '条码', '条码', 110, 'barcode', 0),
  ('选择产品1', 10, '产地', '产地', 80, 'producingarea', 0),
  ('选择产品1', 11, '原厂编号', '原厂编号', 90, 'providerno', 0),
  ('选择产品1', 12, '成本单价', '成本单价', 80, 'costprice', 1),
  ('选择产品1', 13, '参考售价', '参考售价', 70, 'sprice', 1),
  ('选择产品1', 14, '备注', '备注', 150, 'remark', 0);

-- 选择产品2: the one-warehouse product picker (v_aa_partstore_stock1).
delete from g_default where gridname='选择产品2';
delete from g_config where gridname='选择产品2';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择产品2', 0, '编号', '编号', 90, 'by_goodsno', 0),
  ('选择产品2', 1, '名称', '名称', 150, 'by_goodsname', 0),
  ('选择产品2', 2, '规格型号', '规格型号', 100, 'by_goodsmodal', 0),
  ('选择产品2', 3, '单位', '单位', 50, 'by_goodsunit', 0),
  ('选择产品2', 4, '库存', '库存', 70, 'stock', 1),
  ('选择产品2', 5, '成本单价', '成本单价', 80, 'by_costprice', 1);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('选择产品2', 0, '编号', '编号', 90, 'by_goodsno', 0),
  ('选择产品2', 1, '名称', '名称', 150, 'by_goodsname', 0),
  ('选择产品2', 2, '规格型号', '规格型号', 100, 'by_goodsmodal', 0),
  ('选择产品2', 3, '单位', '单位', 50, 'by_goodsunit', 0),
  ('选择产品2', 4, '库存', '库存', 70, 'stock', 1),
  ('选择产品2', 5, '成本单价', '成本单价', 80, 'by_costprice', 1),
  ('选择产品2', 6, '品牌', '品牌', 70, 'by_goodsbrand', 0),
  ('选择产品2', 7, '颜色', '颜色', 60, 'by_goodscolor', 0),
  ('选择产品2', 8, '条码', '条码', 110, 'barcode', 0),
  ('选择产品2', 9, '产地', '产地', 80, 'producingarea', 0),
  ('选择产品2', 10, '原厂编号', '原厂编号', 90, 'by_providerno', 0),
  ('选择产品2', 11, '最大库存', '最大库存', 70, 'maxstock', 1),
  ('选择产品2', 12, '最小库存', '最小库存', 70, 'minstock', 1),
  ('选择产品2', 13, '仓库', '仓库', 80, 'by_store', 0);

-- 业务开单明细1 and 业务开单明细2: the line grids of the order and quote forms
-- (v_ss_servicedetail, v_ss_quotedetail). Here alignment is the column's edit mode: 0
-- typed into, 1 read-only grey, 2 typed into with a button, 3 changed only through its
-- button, 4 read-only. The 自加工 and commission marks change by double-click; by_dispatch_*
-- are calculated by the client. Quotes have no deliverer and installer.
delete from g_default where gridname='业务开单明细1';
delete from g_config where gridname='业务开单明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务开单明细1', 0, '自加工', '自加工', 50, 'by_myprocess', 4),
  ('业务开单明细1', 1, '编号', '编号', 100, 'by_goodsno', 1),
  ('业务开单明细1', 2, '名称', '名称', 120, 'by_goodsname', 1),
  ('业务开单明细1', 3, '型号', '型号', 120, 'by_goodsmodal', 4),
  ('业务开单明细1', 4, '单位', '单位', 40, 'by_goodsunit', 1),
  ('业务开单明细1', 5, '制作内容', '制作内容', 120, 'content', 2),
  ('业务开单明细1', 6, '计算方式', '计算方式', 100, 'by_calctype', 3),
  ('业务开单明细1', 7, '宽', '宽', 65, 'width', 0),
  ('业务开单明细1', 8, '高', '高', 65, 'height', 0),
  ('业务开单明细1', 9, '面积', '面积', 65, 'acreage', 1),
  ('业务开单明细1', 10, '份数', '份数', 65, 'number', 0),
  ('业务开单明细1', 11, '数量', '数量', 65, 'qty', 0),
  ('业务开单明细1', 12, '单价', '单价', 80, 'price', 2),
  ('业务开单明细1', 13, '金额', '金额', 80, 'amt', 1),
  ('业务开单明细1', 14, '设计人员', '设计人员', 80, 'by_design', 3),
  ('业务开单明细1', 15, '外协厂商', '外协厂商', 100, 'by_provider', 3),
  ('业务开单明细1', 16, '外协单价', '外协单价', 80, 'outprice', 2),
  ('业务开单明细1', 17, '材料类型', '材料类型', 100, 'texture', 2),
  ('业务开单明细1', 18, '材料厚度', '材料厚度', 80, 'textureheight', 0),
  ('业务开单明细1', 19, '工艺要求', '工艺要求', 100, 'ck_condition', 2),
  ('业务开单明细1', 20, '装订要求', '装订要求', 100, 'bd_condition', 2),
  ('业务开单明细1', 21, '送货员', '送货员', 80, 'by_expresser', 3),
  ('业务开单明细1', 22, '安装员', '安装员', 80, 'by_installer', 3),
  ('业务开单明细1', 23, '设计提成', '设计提成', 60, 'by_dispatch_ds', 4),
  ('业务开单明细1', 24, '制作提成', '制作提成', 60, 'by_dispatch_wk', 4),
  ('业务开单明细1', 25, '送货提成', '送货提成', 60, 'by_dispatch_ex', 4),
  ('业务开单明细1', 26, '安装提成', '安装提成', 60, 'by_dispatch_is', 4),
  ('业务开单明细1', 27, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务开单明细1', 0, '自加工', '自加工', 50, 'by_myprocess', 4),
  ('业务开单明细1', 1, '编号', '编号', 100, 'by_goodsno', 1),
  ('业务开单明细1', 2, '名称', '名称', 120, 'by_goodsname', 1),
  ('业务开单明细1', 3, '型号', '型号', 120, 'by_goodsmodal', 4),
  ('业务开单明细1', 4, '单位', '单位', 40, 'by_goodsunit', 1),
  ('业务开单明细1', 5, '制作内容', '制作内容', 120, 'content', 2),
  ('业务开单明细1', 6, '计算方式', '计算方式', 100, 'by_calctype', 3),
  ('业务开单明细1', 7, '宽', '宽', 65, 'width', 0),
  ('业务开单明细1', 8, '高', '高', 65, 'height', 0),
  ('业务开单明细1', 9, '面积', '面积', 65, 'acreage', 1),
  ('业务开单明细1', 10, '份数', '份数', 65, 'number', 0),
  ('业务开单明细1', 11, '数量', '数量', 65, 'qty', 0),
  ('业务开单明细1', 12, '单价', '单价', 80, 'price', 2),
  ('业务开单明细1', 13, '金额', '金额', 80, 'amt', 1),
  ('业务开单明细1', 14, '设计人员', '设计人员', 80, 'by_design', 3),
  ('业务开单明细1', 15, '外协厂商', '外协厂商', 100, 'by_provider', 3),
  ('业务开单明细1', 16, '外协单价', '外协单价', 80, 'outprice', 2),
  ('业务开单明细1', 17, '材料类型', '材料类型', 100, 'texture', 2),
  ('业务开单明细1', 18, '材料厚度', '材料厚度', 80, 'textureheight', 0),
  ('业务开单明细1', 19, '工艺要求', '工艺要求', 100, 'ck_condition', 2),
  ('业务开单明细1', 20, '装订要求', '装订要求', 100, 'bd_condition', 2),
  ('业务开单明细1', 21, '送货员', '送货员', 80, 'by_expresser', 3),
  ('业务开单明细1', 22, '安装员', '安装员', 80, 'by_installer', 3),
  ('业务开单明细1', 23, '设计提成', '设计提成', 60, 'by_dispatch_ds', 4),
  ('业务开单明细1', 24, '制作提成', '制作提成', 60, 'by_dispatch_wk', 4),
  ('业务开单明细1', 25, '送货提成', '送货提成', 60, 'by_dispatch_ex', 4),
  ('业务开单明细1', 26, '安装提成', '安装提成', 60, 'by_dispatch_is', 4),
  ('业务开单明细1', 27, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='业务开单明细2';
delete from g_config where gridname='业务开单明细2';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务开单明细2', 0, '自加工', '自加工', 50, 'by_myprocess', 4),
  ('业务开单明细2', 1, '编号', '编号', 100, 'by_goodsno', 1),
  ('业务开单明细2', 2, '名称', '名称', 120, 'by_goodsname', 1),
  ('业务开单明细2', 3, '型号', '型号', 120, 'by_goodsmodal', 4),
  ('业务开单明细2', 4, '单位', '单位', 40, 'by_goodsunit', 1),
  ('业务开单明细2', 5, '制作内容', '制作内容', 120, 'content', 2),
  ('业务开单明细2', 6, '计算方式', '计算方式', 100, 'by_calctype', 3),
  ('业务开单明细2', 7, '宽', '宽', 65, 'width', 0),
  ('业务开单明细2', 8, '高', '高', 65, 'height', 0),
  ('业务开单明细2', 9, '面积', '面积', 65, 'acreage', 1),
  ('业务开单明细2', 10, '份数', '份数', 65, 'number', 0),
  ('业务开单明细2', 11, '数量', '数量', 65, 'qty', 0),
  ('业务开单明细2', 12, '单价', '单价', 80, 'price', 2),
  ('业务开单明细2', 13, '金额', '金额', 80, 'amt', 1),
  ('业务开单明细2', 14, '设计人员', '设计人员', 80, 'by_design', 3),
  ('业务开单明细2', 15, '外协厂商', '外协厂商', 100, 'by_provider', 3),
  ('业务开单明细2', 16, '外协单价', '外协单价', 80, 'outprice', 2),
  ('业务开单明细2', 17, '材料类型', '材料类型', 100, 'texture', 2),
  ('业务开单明细2', 18, '材料厚度', '材料厚度', 80, 'textureheight', 0),
  ('业务开单明细2', 19, '工艺要求', '工艺要求', 100, 'ck_condition', 2),
  ('业务开单明细2', 20, '装订要求', '装订要求', 100, 'bd_condition', 2),
  ('业务开单明细2', 21, '设计提成', '设计提成', 60, 'by_dispatch_ds', 4),
  ('业务开单明细2', 22, '制作提成', '制作提成', 60, 'by_dispatch_wk', 4),
  ('业务开单明细2', 23, '送货提成', '送货提成', 60, 'by_dispatch_ex', 4),
  ('业务开单明细2', 24, '安装提成', '安装提成', 60, 'by_dispatch_is', 4),
  ('业务开单明细2', 25, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务开单明细2', 0, '自加工', '自加工', 50, 'by_myprocess', 4),
  ('业务开单明细2', 1, '编号', '编号', 100, 'by_goodsno', 1),
  ('业务开单明细2', 2, '名称', '名称', 120, 'by_goodsname', 1),
  ('业务开单明细2', 3, '型号', '型号', 120, 'by_goodsmodal', 4),
  ('业务开单明细2', 4, '单位', '单位', 40, 'by_goodsunit', 1),
  ('业务开单明细2', 5, '制作内容', '制作内容', 120, 'content', 2),
  ('业务开单明细2', 6, '计算方式', '计算方式', 100, 'by_calctype', 3),
  ('业务开单明细2', 7, '宽', '宽', 65, 'width', 0),
  ('业务开单明细2', 8, '高', '高', 65, 'height', 0),
  ('业务开单明细2', 9, '面积', '面积', 65, 'acreage', 1),
  ('业务开单明细2', 10, '份数', '份数', 65, 'number', 0),
  ('业务开单明细2', 11, '数量', '数量', 65, 'qty', 0),
  ('业务开单明细2', 12, '单价', '单价', 80, 'price', 2),
  ('业务开单明细2', 13, '金额', '金额', 80, 'amt', 1),
  ('业务开单明细2', 14, '设计人员', '设计人员', 80, 'by_design', 3),
  ('业务开单明细2', 15, '外协厂商', '外协厂商', 100, 'by_provider', 3),
  ('业务开单明细2', 16, '外协单价', '外协单价', 80, 'outprice', 2),
  ('业务开单明细2', 17, '材料类型', '材料类型', 100, 'texture', 2),
  ('业务开单明细2', 18, '材料厚度', '材料厚度', 80, 'textureheight', 0),
  ('业务开单明细2', 19, '工艺要求', '工艺要求', 100, 'ck_condition', 2),
  ('业务开单明细2', 20, '装订要求', '装订要求', 100, 'bd_condition', 2),
  ('业务开单明细2', 21, '设计提成', '设计提成', 60, 'by_dispatch_ds', 4),
  ('业务开单明细2', 22, '制作提成', '制作提成', 60, 'by_dispatch_wk', 4),
  ('业务开单明细2', 23, '送货提成', '送货提成', 60, 'by_dispatch_ex', 4),
  ('业务开单明细2', 24, '安装提成', '安装提成', 60, 'by_dispatch_is', 4),
  ('业务开单明细2', 25, '备注', '备注', 150, 'remark', 0);

-- The order lists: the stage windows and 业务查询 (v_ss_service a) offer the columns of
-- '业务通用主项', their 项目 lists (v_ss_servicedetail) those of '业务通用明细'.
delete from g_config where gridname='业务通用主项';
delete from g_config where gridname='业务通用明细';
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务通用主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('业务通用主项', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('业务通用主项', 2, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('业务通用主项', 3, '联系人', '联系人', 70, 'linkman', 0),
  ('业务通用主项', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('业务通用主项', 5, '业务类别', '业务类别', 80, 'by_servicetype', 0),
  ('业务通用主项', 6, '实际金额', '实际金额', 80, 'factamt', 1),
  ('业务通用主项', 7, '业务员', '业务员', 70, 'by_salesman', 0),
  ('业务通用主项', 8, '开单人', '开单人', 70, 'by_op', 0),
  ('业务通用主项', 9, '业务部门', '业务部门', 80, 'by_department', 0),
  ('业务通用主项', 10, '优先级', '优先级', 60, 'by_priority', 0),
  ('业务通用主项', 11, '单据来源', '单据来源', 70, 'by_source', 0),
  ('业务通用主项', 12, '备注', '备注', 150, 'remark', 0),
  ('业务通用主项', 13, '业务阶段', '业务阶段', 70, 'by_billstate', 0),
  ('业务通用主项', 14, '客户编号', '客户编号', 90, 'by_customercode', 0),
  ('业务通用主项', 15, '联系地址', '联系地址', 180, 'adr', 0),
  ('业务通用主项', 16, '结算方式', '结算方式', 70, 'by_chargetype', 0),
  ('业务通用主项', 17, '总数量', '总数量', 70, 'totalqty', 1),
  ('业务通用主项', 18, '项目金额', '项目金额', 80, 'totalamt', 1),
  ('业务通用主项', 19, '送货费用', '送货费用', 70, 'examt', 1),
  ('业务通用主项', 20, '安装费用', '安装费用', 70, 'otheramt', 1),
  ('业务通用主项', 21, '优惠金额', '优惠金额', 70, 'discamt', 1),
  ('业务通用主项', 22, '预收金额', '预收金额', 70, 'payamt2', 1),
  ('业务通用主项', 23, '已收款金额', '已收款金额', 80, 'by_referpayamt', 1),
  ('业务通用主项', 24, '送货地址', '送货地址', 150, 'ex_adr', 0),
  ('业务通用主项', 25, '预计送货', '预计送货', 130, 'ex_orderdate', 0),
  ('业务通用主项', 26, '送货日期', '送货日期', 130, 'ex_senddate', 0),
  ('业务通用主项', 27, '安装地址', '安装地址', 150, 'is_adr', 0),
  ('业务通用主项', 28, '预计安装', '预计安装', 130, 'is_orderdate', 0),
  ('业务通用主项', 29, '安装日期', '安装日期', 130, 'is_installdate', 0),
  ('业务通用主项', 30, '结算日期', '结算日期', 130, 'chargedate', 0),
  ('业务通用主项', 31, '审核人', '审核人', 70, 'by_emp', 0),
  ('业务通用主项', 32, '审核日期', '审核日期', 130, 'empdate', 0),
  ('业务通用主项', 33, '打印次数', '打印次数', 60, 'printqty1', 1);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务通用明细', 0, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('业务通用明细', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('业务通用明细', 2, '规格型号', '规格型号', 90, 'by_goodsmodal', 0),
  ('业务通用明细', 3, '制作内容', '制作内容', 150, 'content', 0),
  ('业务通用明细', 4, '宽', '宽', 60, 'width', 1),
  ('业务通用明细', 5, '高', '高', 60, 'height', 1),
  ('业务通用明细', 6, '面积', '面积', 60, 'acreage', 1),
  ('业务通用明细', 7, '份数', '份数', 50, 'number', 1),
  ('业务通用明细', 8, '数量', '数量', 60, 'qty', 1),
  ('业务通用明细', 9, '单价', '单价', 70, 'price', 1),
  ('业务通用明细', 10, '金额', '金额', 80, 'amt', 1),
  ('业务通用明细', 11, '材料类型', '材料类型', 90, 'texture', 0),
  ('业务通用明细', 12, '设计人员', '设计人员', 70, 'by_design', 0),
  ('业务通用明细', 13, '备注', '备注', 150, 'remark', 0),
  ('业务通用明细', 14, '单位', '单位', 40, 'by_goodsunit', 0),
  ('业务通用明细', 15, '计算方式', '计算方式', 100, 'by_calctype', 0),
  ('业务通用明细', 16, '自加工', '自加工', 50, 'by_myprocess', 0),
  ('业务通用明细', 17, '外协厂商', '外协厂商', 100, 'by_provider', 0),
  ('业务通用明细', 18, '工艺要求', '工艺要求', 100, 'ck_condition', 0),
  ('业务通用明细', 19, '装订要求', '装订要求', 100, 'bd_condition', 0),
  ('业务通用明细', 20, '材料厚度', '材料厚度', 70, 'textureheight', 1);
delete from g_default where gridname='业务确认主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务确认主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('业务确认主项', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('业务确认主项', 2, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('业务确认主项', 3, '联系人', '联系人', 70, 'linkman', 0),
  ('业务确认主项', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('业务确认主项', 5, '业务类别', '业务类别', 80, 'by_servicetype', 0),
  ('业务确认主项', 6, '实际金额', '实际金额', 80, 'factamt', 1),
  ('业务确认主项', 7, '业务员', '业务员', 70, 'by_salesman', 0),
  ('业务确认主项', 8, '开单人', '开单人', 70, 'by_op', 0),
  ('业务确认主项', 9, '业务部门', '业务部门', 80, 'by_department', 0),
  ('业务确认主项', 10, '优先级', '优先级', 60, 'by_priority', 0),
  ('业务确认主项', 11, '单据来源', '单据来源', 70, 'by_source', 0),
  ('业务确认主项', 12, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='设计样图主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('设计样图主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('设计样图主项', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('设计样图主项', 2, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('设计样图主项', 3, '联系人', '联系人', 70, 'linkman', 0),
  ('设计样图主项', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('设计样图主项', 5, '业务类别', '业务类别', 80, 'by_servicetype', 0),
  ('设计样图主项', 6, '实际金额', '实际金额', 80, 'factamt', 1),
  ('设计样图主项', 7, '业务员', '业务员', 70, 'by_salesman', 0),
  ('设计样图主项', 8, '开单人', '开单人', 70, 'by_op', 0),
  ('设计样图主项', 9, '业务部门', '业务部门', 80, 'by_department', 0),
  ('设计样图主项', 10, '优先级', '优先级', 60, 'by_priority', 0),
  ('设计样图主项', 11, '单据来源', '单据来源', 70, 'by_source', 0),
  ('设计样图主项', 12, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='加工制作主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('加工制作主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('加工制作主项', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('加工制作主项', 2, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('加工制作主项', 3, '联系人', '联系人', 70, 'linkman', 0),
  ('加工制作主项', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('加工制作主项', 5, '业务类别', '业务类别', 80, 'by_servicetype', 0),
  ('加工制作主项', 6, '实际金额', '实际金额', 80, 'factamt', 1),
  ('加工制作主项', 7, '业务员', '业务员', 70, 'by_salesman', 0),
  ('加工制作主项', 8, '开单人', '开单人', 70, 'by_op', 0),
  ('加工制作主项', 9, '业务部门', '业务部门', 80, 'by_department', 0),
  ('加工制作主项', 10, '优先级', '优先级', 60, 'by_priority', 0),
  ('加工制作主项', 11, '单据来源', '单据来源', 70, 'by_source', 0),
  ('加工制作主项', 12, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='送货安装主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('送货安装主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('送货安装主项', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('送货安装主项', 2, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('送货安装主项', 3, '联系人', '联系人', 70, 'linkman', 0),
  ('送货安装主项', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('送货安装主项', 5, '业务类别', '业务类别', 80, 'by_servicetype', 0),
  ('送货安装主项', 6, '实际金额', '实际金额', 80, 'factamt', 1),
  ('送货安装主项', 7, '业务员', '业务员', 70, 'by_salesman', 0),
  ('送货安装主项', 8, '开单人', '开单人', 70, 'by_op', 0),
  ('送货安装主项', 9, '业务部门', '业务部门', 80, 'by_department', 0),
  ('送货安装主项', 10, '优先级', '优先级', 60, 'by_priority', 0),
  ('送货安装主项', 11, '单据来源', '单据来源', 70, 'by_source', 0),
  ('送货安装主项', 12, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='业务结算主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务结算主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('业务结算主项', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('业务结算主项', 2, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('业务结算主项', 3, '联系人', '联系人', 70, 'linkman', 0),
  ('业务结算主项', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('业务结算主项', 5, '业务类别', '业务类别', 80, 'by_servicetype', 0),
  ('业务结算主项', 6, '实际金额', '实际金额', 80, 'factamt', 1),
  ('业务结算主项', 7, '业务员', '业务员', 70, 'by_salesman', 0),
  ('业务结算主项', 8, '开单人', '开单人', 70, 'by_op', 0),
  ('业务结算主项', 9, '业务部门', '业务部门', 80, 'by_department', 0),
  ('业务结算主项', 10, '优先级', '优先级', 60, 'by_priority', 0),
  ('业务结算主项', 11, '单据来源', '单据来源', 70, 'by_source', 0),
  ('业务结算主项', 12, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='业务审核主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务审核主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('业务审核主项', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('业务审核主项', 2, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('业务审核主项', 3, '联系人', '联系人', 70, 'linkman', 0),
  ('业务审核主项', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('业务审核主项', 5, '业务类别', '业务类别', 80, 'by_servicetype', 0),
  ('业务审核主项', 6, '实际金额', '实际金额', 80, 'factamt', 1),
  ('业务审核主项', 7, '业务员', '业务员', 70, 'by_salesman', 0),
  ('业务审核主项', 8, '开单人', '开单人', 70, 'by_op', 0),
  ('业务审核主项', 9, '业务部门', '业务部门', 80, 'by_department', 0),
  ('业务审核主项', 10, '优先级', '优先级', 60, 'by_priority', 0),
  ('业务审核主项', 11, '单据来源', '单据来源', 70, 'by_source', 0),
  ('业务审核主项', 12, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='业务查询主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务查询主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('业务查询主项', 1, '业务阶段', '业务阶段', 70, 'by_billstate', 0),
  ('业务查询主项', 2, '开单日期', '开单日期', 130, 'billdate', 0),
  ('业务查询主项', 3, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('业务查询主项', 4, '联系人', '联系人', 70, 'linkman', 0),
  ('业务查询主项', 5, '联系电话', '联系电话', 100, 'phone', 0),
  ('业务查询主项', 6, '业务类别', '业务类别', 80, 'by_servicetype', 0),
  ('业务查询主项', 7, '实际金额', '实际金额', 80, 'factamt', 1),
  ('业务查询主项', 8, '已收款金额', '已收款金额', 80, 'by_referpayamt', 1),
  ('业务查询主项', 9, '业务员', '业务员', 70, 'by_salesman', 0),
  ('业务查询主项', 10, '开单人', '开单人', 70, 'by_op', 0),
  ('业务查询主项', 11, '业务部门', '业务部门', 80, 'by_department', 0),
  ('业务查询主项', 12, '优先级', '优先级', 60, 'by_priority', 0),
  ('业务查询主项', 13, '单据来源', '单据来源', 70, 'by_source', 0),
  ('业务查询主项', 14, '备注', '备注', 150, 'remark', 0);
-- 业务确认明细2, 设计样图明细2, 加工制作明细2: the 图文 tabs of the stage windows (v_ss_docdetail).
delete from g_default where gridname='业务确认明细2';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务确认明细2', 0, '图文名称', '图文名称', 180, 'username', 0),
  ('业务确认明细2', 1, '类型', '类型', 60, 'filetype', 0),
  ('业务确认明细2', 2, '大小', '大小', 70, 'filesize', 1),
  ('业务确认明细2', 3, '上传人', '上传人', 70, 'by_op', 0),
  ('业务确认明细2', 4, '上传时间', '上传时间', 130, 'opdate', 0),
  ('业务确认明细2', 5, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='设计样图明细2';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('设计样图明细2', 0, '图文名称', '图文名称', 180, 'username', 0),
  ('设计样图明细2', 1, '类型', '类型', 60, 'filetype', 0),
  ('设计样图明细2', 2, '大小', '大小', 70, 'filesize', 1),
  ('设计样图明细2', 3, '上传人', '上传人', 70, 'by_op', 0),
  ('设计样图明细2', 4, '上传时间', '上传时间', 130, 'opdate', 0),
  ('设计样图明细2', 5, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='加工制作明细2';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('加工制作明细2', 0, '图文名称', '图文名称', 180, 'username', 0),
  ('加工制作明细2', 1, '类型', '类型', 60, 'filetype', 0),
  ('加工制作明细2', 2, '大小', '大小', 70, 'filesize', 1),
  ('加工制作明细2', 3, '上传人', '上传人', 70, 'by_op', 0),
  ('加工制作明细2', 4, '上传时间', '上传时间', 130, 'opdate', 0),
  ('加工制作明细2', 5, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='业务确认明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务确认明细1', 0, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('业务确认明细1', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('业务确认明细1', 2, '规格型号', '规格型号', 90, 'by_goodsmodal', 0),
  ('业务确认明细1', 3, '制作内容', '制作内容', 150, 'content', 0),
  ('业务确认明细1', 4, '宽', '宽', 60, 'width', 1),
  ('业务确认明细1', 5, '高', '高', 60, 'height', 1),
  ('业务确认明细1', 6, '面积', '面积', 60, 'acreage', 1),
  ('业务确认明细1', 7, '份数', '份数', 50, 'number', 1),
  ('业务确认明细1', 8, '数量', '数量', 60, 'qty', 1),
  ('业务确认明细1', 9, '单价', '单价', 70, 'price', 1),
  ('业务确认明细1', 10, '金额', '金额', 80, 'amt', 1),
  ('业务确认明细1', 11, '材料类型', '材料类型', 90, 'texture', 0),
  ('业务确认明细1', 12, '设计人员', '设计人员', 70, 'by_design', 0),
  ('业务确认明细1', 13, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='设计样图明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('设计样图明细1', 0, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('设计样图明细1', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('设计样图明细1', 2, '规格型号', '规格型号', 90, 'by_goodsmodal', 0),
  ('设计样图明细1', 3, '制作内容', '制作内容', 150, 'content', 0),
  ('设计样图明细1', 4, '宽', '宽', 60, 'width', 1),
  ('设计样图明细1', 5, '高', '高', 60, 'height', 1),
  ('设计样图明细1', 6, '面积', '面积', 60, 'acreage', 1),
  ('设计样图明细1', 7, '份数', '份数', 50, 'number', 1),
  ('设计样图明细1', 8, '数量', '数量', 60, 'qty', 1),
  ('设计样图明细1', 9, '单价', '单价', 70, 'price', 1),
  ('设计样图明细1', 10, '金额', '金额', 80, 'amt', 1),
  ('设计样图明细1', 11, '材料类型', '材料类型', 90, 'texture', 0),
  ('设计样图明细1', 12, '设计人员', '设计人员', 70, 'by_design', 0),
  ('设计样图明细1', 13, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='加工制作明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('加工制作明细1', 0, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('加工制作明细1', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('加工制作明细1', 2, '规格型号', '规格型号', 90, 'by_goodsmodal', 0),
  ('加工制作明细1', 3, '制作内容', '制作内容', 150, 'content', 0),
  ('加工制作明细1', 4, '宽', '宽', 60, 'width', 1),
  ('加工制作明细1', 5, '高', '高', 60, 'height', 1),
  ('加工制作明细1', 6, '面积', '面积', 60, 'acreage', 1),
  ('加工制作明细1', 7, '份数', '份数', 50, 'number', 1),
  ('加工制作明细1', 8, '数量', '数量', 60, 'qty', 1),
  ('加工制作明细1', 9, '单价', '单价', 70, 'price', 1),
  ('加工制作明细1', 10, '金额', '金额', 80, 'amt', 1),
  ('加工制作明细1', 11, '材料类型', '材料类型', 90, 'texture', 0),
  ('加工制作明细1', 12, '设计人员', '设计人员', 70, 'by_design', 0),
  ('加工制作明细1', 13, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='送货安装明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('送货安装明细1', 0, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('送货安装明细1', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('送货安装明细1', 2, '规格型号', '规格型号', 90, 'by_goodsmodal', 0),
  ('送货安装明细1', 3, '制作内容', '制作内容', 150, 'content', 0),
  ('送货安装明细1', 4, '宽', '宽', 60, 'width', 1),
  ('送货安装明细1', 5, '高', '高', 60, 'height', 1),
  ('送货安装明细1', 6, '面积', '面积', 60, 'acreage', 1),
  ('送货安装明细1', 7, '份数', '份数', 50, 'number', 1),
  ('送货安装明细1', 8, '数量', '数量', 60, 'qty', 1),
  ('送货安装明细1', 9, '单价', '单价', 70, 'price', 1),
  ('送货安装明细1', 10, '金额', '金额', 80, 'amt', 1),
  ('送货安装明细1', 11, '材料类型', '材料类型', 90, 'texture', 0),
  ('送货安装明细1', 12, '设计人员', '设计人员', 70, 'by_design', 0),
  ('送货安装明细1', 13, '备注', '备注', 150, 'remark', 0);
-- 送货安装明细2, 送货安装明细3: the 送货员 and 安装员 tabs of 送货安装 (v_ss_staffdetail).
delete from g_default where gridname='送货安装明细2';
delete from g_config where gridname='送货安装明细2';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('送货安装明细2', 0, '工号', '工号', 100, 'by_staffno', 0),
  ('送货安装明细2', 1, '姓名', '姓名', 120, 'by_staffname', 0),
  ('送货安装明细2', 2, '备注', '备注', 200, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('送货安装明细2', 0, '工号', '工号', 100, 'by_staffno', 0),
  ('送货安装明细2', 1, '姓名', '姓名', 120, 'by_staffname', 0),
  ('送货安装明细2', 2, '备注', '备注', 200, 'remark', 0),
  ('送货安装明细2', 3, '类型', '类型', 80, 'by_typeflag', 0);
delete from g_default where gridname='送货安装明细3';
delete from g_config where gridname='送货安装明细3';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('送货安装明细3', 0, '工号', '工号', 100, 'by_staffno', 0),
  ('送货安装明细3', 1, '姓名', '姓名', 120, 'by_staffname', 0),
  ('送货安装明细3', 2, '备注', '备注', 200, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('送货安装明细3', 0, '工号', '工号', 100, 'by_staffno', 0),
  ('送货安装明细3', 1, '姓名', '姓名', 120, 'by_staffname', 0),
  ('送货安装明细3', 2, '备注', '备注', 200, 'remark', 0),
  ('送货安装明细3', 3, '类型', '类型', 80, 'by_typeflag', 0);
delete from g_default where gridname='业务结算明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务结算明细1', 0, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('业务结算明细1', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('业务结算明细1', 2, '规格型号', '规格型号', 90, 'by_goodsmodal', 0),
  ('业务结算明细1', 3, '制作内容', '制作内容', 150, 'content', 0),
  ('业务结算明细1', 4, '宽', '宽', 60, 'width', 1),
  ('业务结算明细1', 5, '高', '高', 60, 'height', 1),
  ('业务结算明细1', 6, '面积', '面积', 60, 'acreage', 1),
  ('业务结算明细1', 7, '份数', '份数', 50, 'number', 1),
  ('业务结算明细1', 8, '数量', '数量', 60, 'qty', 1),
  ('业务结算明细1', 9, '单价', '单价', 70, 'price', 1),
  ('业务结算明细1', 10, '金额', '金额', 80, 'amt', 1),
  ('业务结算明细1', 11, '材料类型', '材料类型', 90, 'texture', 0),
  ('业务结算明细1', 12, '设计人员', '设计人员', 70, 'by_design', 0),
  ('业务结算明细1', 13, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='业务查询明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务查询明细1', 0, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('业务查询明细1', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('业务查询明细1', 2, '规格型号', '规格型号', 90, 'by_goodsmodal', 0),
  ('业务查询明细1', 3, '制作内容', '制作内容', 150, 'content', 0),
  ('业务查询明细1', 4, '宽', '宽', 60, 'width', 1),
  ('业务查询明细1', 5, '高', '高', 60, 'height', 1),
  ('业务查询明细1', 6, '面积', '面积', 60, 'acreage', 1),
  ('业务查询明细1', 7, '份数', '份数', 50, 'number', 1),
  ('业务查询明细1', 8, '数量', '数量', 60, 'qty', 1),
  ('业务查询明细1', 9, '单价', '单价', 70, 'price', 1),
  ('业务查询明细1', 10, '金额', '金额', 80, 'amt', 1),
  ('业务查询明细1', 11, '材料类型', '材料类型', 90, 'texture', 0),
  ('业务查询明细1', 12, '设计人员', '设计人员', 70, 'by_design', 0),
  ('业务查询明细1', 13, '备注', '备注', 150, 'remark', 0);

-- 报价查询: the quotes (v_ss_quote a) and their 项目 list (v_ss_quotedetail).
delete from g_default where gridname='业务报价主项';
delete from g_config where gridname='业务报价主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务报价主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('业务报价主项', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('业务报价主项', 2, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('业务报价主项', 3, '联系人', '联系人', 70, 'linkman', 0),
  ('业务报价主项', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('业务报价主项', 5, '实际金额', '实际金额', 80, 'factamt', 1),
  ('业务报价主项', 6, '业务员', '业务员', 70, 'by_salesman', 0),
  ('业务报价主项', 7, '业务部门', '业务部门', 80, 'by_department', 0),
  ('业务报价主项', 8, '开单人', '开单人', 70, 'by_op', 0),
  ('业务报价主项', 9, '确认人', '确认人', 70, 'by_emp', 0),
  ('业务报价主项', 10, '确认日期', '确认日期', 130, 'empdate', 0),
  ('业务报价主项', 11, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务报价主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('业务报价主项', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('业务报价主项', 2, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('业务报价主项', 3, '联系人', '联系人', 70, 'linkman', 0),
  ('业务报价主项', 4, '联系电话', '联系电话', 100, 'phone', 0),
  ('业务报价主项', 5, '实际金额', '实际金额', 80, 'factamt', 1),
  ('业务报价主项', 6, '业务员', '业务员', 70, 'by_salesman', 0),
  ('业务报价主项', 7, '业务部门', '业务部门', 80, 'by_department', 0),
  ('业务报价主项', 8, '开单人', '开单人', 70, 'by_op', 0),
  ('业务报价主项', 9, '确认人', '确认人', 70, 'by_emp', 0),
  ('业务报价主项', 10, '确认日期', '确认日期', 130, 'empdate', 0),
  ('业务报价主项', 11, '备注', '备注', 150, 'remark', 0),
  ('业务报价主项', 12, '地址', '地址', 180, 'adr', 0),
  ('业务报价主项', 13, '业务类别', '业务类别', 80, 'by_servicetype', 0),
  ('业务报价主项', 14, '项目金额', '项目金额', 80, 'totalamt', 1),
  ('业务报价主项', 15, '送货费用', '送货费用', 70, 'examt', 1),
  ('业务报价主项', 16, '优惠金额', '优惠金额', 70, 'discamt', 1),
  ('业务报价主项', 17, '预收金额', '预收金额', 70, 'payamt2', 1),
  ('业务报价主项', 18, '单据来源', '单据来源', 70, 'by_source', 0),
  ('业务报价主项', 19, '优先级', '优先级', 60, 'by_priority', 0),
  ('业务报价主项', 20, '结算方式', '结算方式', 70, 'by_chargetype', 0);
delete from g_default where gridname='业务报价明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务报价明细1', 0, '项目编号', '项目编号', 90, 'by_goodsno', 0),
  ('业务报价明细1', 1, '项目名称', '项目名称', 150, 'by_goodsname', 0),
  ('业务报价明细1', 2, '制作内容', '制作内容', 150, 'content', 0),
  ('业务报价明细1', 3, '宽', '宽', 60, 'width', 1),
  ('业务报价明细1', 4, '高', '高', 60, 'height', 1),
  ('业务报价明细1', 5, '面积', '面积', 60, 'acreage', 1),
  ('业务报价明细1', 6, '份数', '份数', 50, 'number', 1),
  ('业务报价明细1', 7, '数量', '数量', 60, 'qty', 1),
  ('业务报价明细1', 8, '单价', '单价', 70, 'price', 1),
  ('业务报价明细1', 9, '金额', '金额', 80, 'amt', 1),
  ('业务报价明细1', 10, '计算方式', '计算方式', 100, 'by_calctype', 0),
  ('业务报价明细1', 11, '材料类型', '材料类型', 90, 'texture', 0),
  ('业务报价明细1', 12, '设计人员', '设计人员', 70, 'by_design', 0),
  ('业务报价明细1', 13, '备注', '备注', 150, 'remark', 0);

-- 引用历史业务: the historical order picker (v_ss_service a).
delete from g_default where gridname='引用历史业务';
delete from g_config where gridname='引用历史业务';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('引用历史业务', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('引用历史业务', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('引用历史业务', 2, '单据状态', '单据状态', 80, 'by_billstate', 0),
  ('引用历史业务', 3, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('引用历史业务', 4, '联系人', '联系人', 70, 'linkman', 0),
  ('引用历史业务', 5, '联系电话', '联系电话', 100, 'phone', 0),
  ('引用历史业务', 6, '地址', '地址', 180, 'adr', 0),
  ('引用历史业务', 7, '实际金额', '实际金额', 80, 'factamt', 1),
  ('引用历史业务', 8, '业务员', '业务员', 70, 'by_salesman', 0),
  ('引用历史业务', 9, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('引用历史业务', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('引用历史业务', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('引用历史业务', 2, '单据状态', '单据状态', 80, 'by_billstate', 0),
  ('引用历史业务', 3, '客户名称', '客户名称', 180, 'by_customer', 0),
  ('引用历史业务', 4, '联系人', '联系人', 70, 'linkman', 0),
  ('引用历史业务', 5, '联系电话', '联系电话', 100, 'phone', 0),
  ('引用历史业务', 6, '地址', '地址', 180, 'adr', 0),
  ('引用历史业务', 7, '实际金额', '实际金额', 80, 'factamt', 1),
  ('引用历史业务', 8, '业务员', '业务员', 70, 'by_salesman', 0),
  ('引用历史业务', 9, '备注', '备注', 150, 'remark', 0),
  ('引用历史业务', 10, '客户编号', '客户编号', 90, 'by_customercode', 0),
  ('引用历史业务', 11, '业务类别', '业务类别', 80, 'by_servicetype', 0),
  ('引用历史业务', 12, '业务部门', '业务部门', 80, 'by_department', 0),
  ('引用历史业务', 13, '开单人', '开单人', 70, 'by_op', 0);

-- The stock in/out bill list (出入库查询) and the lines of its selected bill; the column
-- dialog offers the shipped columns and, for the bills, their state and print count.
delete from g_default where gridname='出入库查询主项';
delete from g_config where gridname='出入库查询主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('出入库查询主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('出入库查询主项', 1, '单据类型', '单据类型', 60, 'by_billtype', 0),
  ('出入库查询主项', 2, '开单日期', '开单日期', 80, 'billdate', 0),
  ('出入库查询主项', 3, '出入库类型', '出入库类型', 90, 'by_inouttype', 0),
  ('出入库查询主项', 4, '业务部门', '业务部门', 80, 'by_department', 0),
  ('出入库查询主项', 5, '业务员', '业务员', 70, 'by_salesman', 0),
  ('出入库查询主项', 6, '开单人', '开单人', 70, 'by_op', 0),
  ('出入库查询主项', 7, '审核人', '审核人', 70, 'by_emp', 0),
  ('出入库查询主项', 8, '审核日期', '审核日期', 130, 'empdate', 0),
  ('出入库查询主项', 9, '引用类型', '引用类型', 70, 'by_referbilltype', 0),
  ('出入库查询主项', 10, '备注', '备注', 200, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default where gridname='出入库查询主项';
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('出入库查询主项', 11, '审核状态', '审核状态', 60, 'by_billstate', 0),
  ('出入库查询主项', 12, '打印次数', '打印次数', 60, 'printqty', 1);
delete from g_default where gridname='出入库查询明细';
delete from g_config where gridname='出入库查询明细';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('出入库查询明细', 0, '仓库', '仓库', 90, 'by_goodsstore', 0),
  ('出入库查询明细', 1, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('出入库查询明细', 2, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('出入库查询明细', 3, '规格型号', '规格型号', 100, 'by_goodsmodal', 0),
  ('出入库查询明细', 4, '单位', '单位', 50, 'by_goodsunit', 0),
  ('出入库查询明细', 5, '数量', '数量', 70, 'qty', 1),
  ('出入库查询明细', 6, '单价', '单价', 70, 'price', 1),
  ('出入库查询明细', 7, '金额', '金额', 80, 'amt', 1),
  ('出入库查询明细', 8, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default where gridname='出入库查询明细';
-- 采购订单查询: the purchase orders (v_pp_order) and the lines of the selected one (v_pp_orderdetail).
delete from g_default where gridname='采购订单查询主项';
delete from g_config where gridname='采购订单查询主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('采购订单查询主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('采购订单查询主项', 1, '审核状态', '审核状态', 70, 'by_billstate', 0),
  ('采购订单查询主项', 2, '终止', '终止', 60, 'by_termflag', 0),
  ('采购订单查询主项', 3, '开单日期', '开单日期', 130, 'billdate', 0),
  ('采购订单查询主项', 4, '厂商名称', '厂商名称', 180, 'by_provider', 0),
  ('采购订单查询主项', 5, '总数量', '总数量', 80, 'totalqty', 1),
  ('采购订单查询主项', 6, '总金额', '总金额', 90, 'totalamt', 1),
  ('采购订单查询主项', 7, '预计到货', '预计到货', 90, 'revdate', 0),
  ('采购订单查询主项', 8, '业务部门', '业务部门', 80, 'by_department', 0),
  ('采购订单查询主项', 9, '业务员', '业务员', 70, 'by_salesman', 0),
  ('采购订单查询主项', 10, '开单人', '开单人', 70, 'by_op', 0),
  ('采购订单查询主项', 11, '审核人', '审核人', 70, 'by_emp', 0),
  ('采购订单查询主项', 12, '审核日期', '审核日期', 130, 'empdate', 0),
  ('采购订单查询主项', 13, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('采购订单查询主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('采购订单查询主项', 1, '审核状态', '审核状态', 70, 'by_billstate', 0),
  ('采购订单查询主项', 2, '终止', '终止', 60, 'by_termflag', 0),
  ('采购订单查询主项', 3, '开单日期', '开单日期', 130, 'billdate', 0),
  ('采购订单查询主项', 4, '厂商名称', '厂商名称', 180, 'by_provider', 0),
  ('采购订单查询主项', 5, '总数量', '总数量', 80, 'totalqty', 1),
  ('采购订单查询主项', 6, '总金额', '总金额', 90, 'totalamt', 1),
  ('采购订单查询主项', 7, '预计到货', '预计到货', 90, 'revdate', 0),
  ('采购订单查询主项', 8, '业务部门', '业务部门', 80, 'by_department', 0),
  ('采购订单查询主项', 9, '业务员', '业务员', 70, 'by_salesman', 0),
  ('采购订单查询主项', 10, '开单人', '开单人', 70, 'by_op', 0),
  ('采购订单查询主项', 11, '审核人', '审核人', 70, 'by_emp', 0),
  ('采购订单查询主项', 12, '审核日期', '审核日期', 130, 'empdate', 0),
  ('采购订单查询主项', 13, '备注', '备注', 150, 'remark', 0),
  ('采购订单查询主项', 14, '厂商编号', '厂商编号', 90, 'by_providercode', 0),
  ('采购订单查询主项', 15, '打印次数', '打印次数', 70, 'printqty', 1);
delete from g_default where gridname='采购订单查询明细';
delete from g_config where gridname='采购订单查询明细';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('采购订单查询明细', 0, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('采购订单查询明细', 1, '产品名称', '产品名称', 150, 'by_goodsname', 0),
  ('采购订单查询明细', 2, '规格型号', '规格型号', 100, 'by_goodsmodal', 0),
  ('采购订单查询明细', 3, '单位', '单位', 50, 'by_goodsunit', 0),
  ('采购订单查询明细', 4, '数量', '数量', 70, 'qty', 1),
  ('采购订单查询明细', 5, '已入库', '已入库', 70, 'referqty', 1),
  ('采购订单查询明细', 6, '未入库', '未入库', 70, 'notqty', 1),
  ('采购订单查询明细', 7, '单价', '单价', 70, 'price', 1),
  ('采购订单查询明细', 8, '金额', '金额', 80, 'amt', 1),
  ('采购订单查询明细', 9, '中止', '中止', 60, 'by_stopstate', 0),
  ('采购订单查询明细', 10, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('采购订单查询明细', 0, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('采购订单查询明细', 1, '产品名称', '产品名称', 150, 'by_goodsname', 0),
  ('采购订单查询明细', 2, '规格型号', '规格型号', 100, 'by_goodsmodal', 0),
  ('采购订单查询明细', 3, '单位', '单位', 50, 'by_goodsunit', 0),
  ('采购订单查询明细', 4, '数量', '数量', 70, 'qty', 1),
  ('采购订单查询明细', 5, '已入库', '已入库', 70, 'referqty', 1),
  ('采购订单查询明细', 6, '未入库', '未入库', 70, 'notqty', 1),
  ('采购订单查询明细', 7, '单价', '单价', 70, 'price', 1),
  ('采购订单查询明细', 8, '金额', '金额', 80, 'amt', 1),
  ('采购订单查询明细', 9, '中止', '中止', 60, 'by_stopstate', 0),
  ('采购订单查询明细', 10, '备注', '备注', 150, 'remark', 0),
  ('采购订单查询明细', 11, '品牌', '品牌', 70, 'by_goodsbrand', 0),
  ('采购订单查询明细', 12, '颜色', '颜色', 60, 'by_goodscolor', 0);

-- 外协查询: the outsourcing bills (v_ot_out a) and the lines of the selected one (v_ot_outdetail).
delete from g_default where gridname='外协查询主项';
delete from g_config where gridname='外协查询主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('外协查询主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('外协查询主项', 1, '审核状态', '审核状态', 70, 'by_billstate', 0),
  ('外协查询主项', 2, '开单日期', '开单日期', 130, 'billdate', 0),
  ('外协查询主项', 3, '外协厂商', '外协厂商', 180, 'by_provider', 0),
  ('外协查询主项', 4, '关联业务', '关联业务', 130, 'by_referbillcode', 0),
  ('外协查询主项', 5, '关联客户', '关联客户', 150, 'by_refercustomer', 0),
  ('外协查询主项', 6, '项目数量', '项目数量', 70, 'totalqty', 1),
  ('外协查询主项', 7, '实际金额', '实际金额', 80, 'factamt', 1),
  ('外协查询主项', 8, '本次现结', '本次现结', 80, 'payamt', 1),
  ('外协查询主项', 9, '业务员', '业务员', 70, 'by_salesman', 0),
  ('外协查询主项', 10, '开单人', '开单人', 70, 'by_op', 0),
  ('外协查询主项', 11, '审核人', '审核人', 70, 'by_emp', 0),
  ('外协查询主项', 12, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('外协查询主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('外协查询主项', 1, '审核状态', '审核状态', 70, 'by_billstate', 0),
  ('外协查询主项', 2, '开单日期', '开单日期', 130, 'billdate', 0),
  ('外协查询主项', 3, '外协厂商', '外协厂商', 180, 'by_provider', 0),
  ('外协查询主项', 4, '关联业务', '关联业务', 130, 'by_referbillcode', 0),
  ('外协查询主项', 5, '关联客户', '关联客户', 150, 'by_refercustomer', 0),
  ('外协查询主项', 6, '项目数量', '项目数量', 70, 'totalqty', 1),
  ('外协查询主项', 7, '实际金额', '实际金额', 80, 'factamt', 1),
  ('外协查询主项', 8, '本次现结', '本次现结', 80, 'payamt', 1),
  ('外协查询主项', 9, '业务员', '业务员', 70, 'by_salesman', 0),
  ('外协查询主项', 10, '开单人', '开单人', 70, 'by_op', 0),
  ('外协查询主项', 11, '审核人', '审核人', 70, 'by_emp', 0),
  ('外协查询主项', 12, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='外协查询明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('外协查询明细1', 0, '项目编号', '项目编号', 90, 'by_goodsno', 0),
  ('外协查询明细1', 1, '项目名称', '项目名称', 150, 'by_goodsname', 0),
  ('外协查询明细1', 2, '制作内容', '制作内容', 150, 'content', 0),
  ('外协查询明细1', 3, '宽', '宽', 60, 'width', 1),
  ('外协查询明细1', 4, '高', '高', 60, 'height', 1),
  ('外协查询明细1', 5, '面积', '面积', 60, 'acreage', 1),
  ('外协查询明细1', 6, '份数', '份数', 50, 'number', 1),
  ('外协查询明细1', 7, '数量', '数量', 60, 'qty', 1),
  ('外协查询明细1', 8, '单价', '单价', 70, 'price', 1),
  ('外协查询明细1', 9, '金额', '金额', 80, 'amt', 1),
  ('外协查询明细1', 10, '计算方式', '计算方式', 100, 'by_calctype', 0),
  ('外协查询明细1', 11, '材料类型', '材料类型', 90, 'texture', 0),
  ('外协查询明细1', 12, '备注', '备注', 150, 'remark', 0);
-- 引用采购订单: the open purchase order lines (v_pp_order_select1).
delete from g_default where gridname='引用采购订单';
delete from g_config where gridname='引用采购订单';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('引用采购订单', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('引用采购订单', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('引用采购订单', 2, '厂商名称', '厂商名称', 180, 'by_provider', 0),
  ('引用采购订单', 3, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('引用采购订单', 4, '产品名称', '产品名称', 150, 'by_goodsname', 0),
  ('引用采购订单', 5, '规格型号', '规格型号', 100, 'by_goodsmodal', 0),
  ('引用采购订单', 6, '单位', '单位', 50, 'by_goodsunit', 0),
  ('引用采购订单', 7, '数量', '数量', 70, 'qty', 1),
  ('引用采购订单', 8, '已入库', '已入库', 70, 'referqty', 1),
  ('引用采购订单', 9, '未入库', '未入库', 70, 'notqty', 1),
  ('引用采购订单', 10, '单价', '单价', 70, 'price', 1),
  ('引用采购订单', 11, '业务员', '业务员', 70, 'by_salesman', 0),
  ('引用采购订单', 12, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('引用采购订单', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('引用采购订单', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('引用采购订单', 2, '厂商名称', '厂商名称', 180, 'by_provider', 0),
  ('引用采购订单', 3, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('引用采购订单', 4, '产品名称', '产品名称', 150, 'by_goodsname', 0),
  ('引用采购订单', 5, '规格型号', '规格型号', 100, 'by_goodsmodal', 0),
  ('引用采购订单', 6, '单位', '单位', 50, 'by_goodsunit', 0),
  ('引用采购订单', 7, '数量', '数量', 70, 'qty', 1),
  ('引用采购订单', 8, '已入库', '已入库', 70, 'referqty', 1),
  ('引用采购订单', 9, '未入库', '未入库', 70, 'notqty', 1),
  ('引用采购订单', 10, '单价', '单价', 70, 'price', 1),
  ('引用采购订单', 11, '业务员', '业务员', 70, 'by_salesman', 0),
  ('引用采购订单', 12, '备注', '备注', 150, 'remark', 0);
-- 加工制作明细3, 加工制作明细4: the 使用材料 and 制作员 tabs of 加工制作 (v_ss_goodsdetail, v_ss_staffdetail).
delete from g_default where gridname='加工制作明细3';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('加工制作明细3', 0, '使用仓库', '使用仓库', 100, 'by_goodsstore', 0),
  ('加工制作明细3', 1, '编号', '编号', 100, 'by_goodsno', 0),
  ('加工制作明细3', 2, '名称', '名称', 120, 'by_goodsname', 0),
  ('加工制作明细3', 3, '型号', '型号', 120, 'by_goodsmodal', 0),
  ('加工制作明细3', 4, '单位', '单位', 40, 'by_goodsunit', 0),
  ('加工制作明细3', 5, '数量', '数量', 55, 'qty', 1),
  ('加工制作明细3', 6, '单价', '单价', 80, 'price', 1),
  ('加工制作明细3', 7, '金额', '金额', 100, 'amt', 1),
  ('加工制作明细3', 8, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='加工制作明细4';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('加工制作明细4', 0, '工号', '工号', 100, 'by_staffno', 0),
  ('加工制作明细4', 1, '姓名', '姓名', 120, 'by_staffname', 0),
  ('加工制作明细4', 2, '备注', '备注', 150, 'remark', 0);

-- 外协开单明细1: the line grid of 外协开单 and its editor (v_ot_outdetail); alignment is the
-- column's edit mode as in 业务开单明细1. by_calctype is calculated by the client.
delete from g_default where gridname='外协开单明细1';
delete from g_config where gridname='外协开单明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('外协开单明细1', 0, '编号', '编号', 90, 'by_goodsno', 1),
  ('外协开单明细1', 1, '名称', '名称', 120, 'by_goodsname', 1),
  ('外协开单明细1', 2, '型号', '型号', 100, 'by_goodsmodal', 4),
  ('外协开单明细1', 3, '单位', '单位', 40, 'by_goodsunit', 1),
  ('外协开单明细1', 4, '制作内容', '制作内容', 120, 'content', 2),
  ('外协开单明细1', 5, '计算方式', '计算方式', 100, 'by_calctype', 3),
  ('外协开单明细1', 6, '宽', '宽', 65, 'width', 0),
  ('外协开单明细1', 7, '高', '高', 65, 'height', 0),
  ('外协开单明细1', 8, '面积', '面积', 65, 'acreage', 1),
  ('外协开单明细1', 9, '份数', '份数', 60, 'number', 0),
  ('外协开单明细1', 10, '数量', '数量', 60, 'qty', 0),
  ('外协开单明细1', 11, '单价', '单价', 80, 'price', 0),
  ('外协开单明细1', 12, '金额', '金额', 80, 'amt', 1),
  ('外协开单明细1', 13, '材料类型', '材料类型', 100, 'texture', 2),
  ('外协开单明细1', 14, '材料厚度', '材料厚度', 80, 'textureheight', 0),
  ('外协开单明细1', 15, '工艺要求', '工艺要求', 100, 'ck_condition', 2),
  ('外协开单明细1', 16, '装订要求', '装订要求', 100, 'bd_condition', 2),
  ('外协开单明细1', 17, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('外协开单明细1', 0, '编号', '编号', 90, 'by_goodsno', 1),
  ('外协开单明细1', 1, '名称', '名称', 120, 'by_goodsname', 1),
  ('外协开单明细1', 2, '型号', '型号', 100, 'by_goodsmodal', 4),
  ('外协开单明细1', 3, '单位', '单位', 40, 'by_goodsunit', 1),
  ('外协开单明细1', 4, '制作内容', '制作内容', 120, 'content', 2),
  ('外协开单明细1', 5, '计算方式', '计算方式', 100, 'by_calctype', 3),
  ('外协开单明细1', 6, '宽', '宽', 65, 'width', 0),
  ('外协开单明细1', 7, '高', '高', 65, 'height', 0),
  ('外协开单明细1', 8, '面积', '面积', 65, 'acreage', 1),
  ('外协开单明细1', 9, '份数', '份数', 60, 'number', 0),
  ('外协开单明细1', 10, '数量', '数量', 60, 'qty', 0),
  ('外协开单明细1', 11, '单价', '单价', 80, 'price', 0),
  ('外协开单明细1', 12, '金额', '金额', 80, 'amt', 1),
  ('外协开单明细1', 13, '材料类型', '材料类型', 100, 'texture', 2),
  ('外协开单明细1', 14, '材料厚度', '材料厚度', 80, 'textureheight', 0),
  ('外协开单明细1', 15, '工艺要求', '工艺要求', 100, 'ck_condition', 2),
  ('外协开单明细1', 16, '装订要求', '装订要求', 100, 'bd_condition', 2),
  ('外协开单明细1', 17, '备注', '备注', 150, 'remark', 0);
-- 业务审核明细3: the 项目 tab of 业务审核 (v_ss_servicedetail); 业务审核明细1, 业务审核明细2: its
-- 提成明细 and 奖惩明细 tabs (v_ac_dispatchdetail).
delete from g_default where gridname='业务审核明细3';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务审核明细3', 0, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('业务审核明细3', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('业务审核明细3', 2, '规格型号', '规格型号', 90, 'by_goodsmodal', 0),
  ('业务审核明细3', 3, '制作内容', '制作内容', 150, 'content', 0),
  ('业务审核明细3', 4, '宽', '宽', 60, 'width', 1),
  ('业务审核明细3', 5, '高', '高', 60, 'height', 1),
  ('业务审核明细3', 6, '面积', '面积', 60, 'acreage', 1),
  ('业务审核明细3', 7, '份数', '份数', 50, 'number', 1),
  ('业务审核明细3', 8, '数量', '数量', 60, 'qty', 1),
  ('业务审核明细3', 9, '单价', '单价', 70, 'price', 1),
  ('业务审核明细3', 10, '金额', '金额', 80, 'amt', 1),
  ('业务审核明细3', 11, '材料类型', '材料类型', 90, 'texture', 0),
  ('业务审核明细3', 12, '设计人员', '设计人员', 70, 'by_design', 0),
  ('业务审核明细3', 13, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='业务审核明细1';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务审核明细1', 0, '工号', '工号', 100, 'by_staffno', 0),
  ('业务审核明细1', 1, '姓名', '姓名', 100, 'by_staff', 0),
  ('业务审核明细1', 2, '日期', '日期', 90, 'billdate', 0),
  ('业务审核明细1', 3, '角色', '角色', 100, 'by_roletype', 0),
  ('业务审核明细1', 4, '金额', '金额', 80, 'amt', 1),
  ('业务审核明细1', 5, '备注', '备注', 150, 'remark', 0);
delete from g_default where gridname='业务审核明细2';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('业务审核明细2', 0, '工号', '工号', 100, 'by_staffno', 0),
  ('业务审核明细2', 1, '姓名', '姓名', 100, 'by_staff', 0),
  ('业务审核明细2', 2, '日期', '日期', 90, 'billdate', 0),
  ('业务审核明细2', 3, '角色', '角色', 100, 'by_roletype', 0),
  ('业务审核明细2', 4, '金额', '金额', 80, 'amt', 1),
  ('业务审核明细2', 5, '备注', '备注', 150, 'remark', 0);
-- 总库存: the total stock inquiry (v_st_totalstock).
delete from g_default where gridname='总库存';
delete from g_config where gridname='总库存';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('总库存', 0, '编号', '编号', 100, 'tablecode', 0),
  ('总库存', 1, '名称', '名称', 120, 'name', 0),
  ('总库存', 2, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('总库存', 3, '单位', '单位', 40, 'by_goodsunit', 0),
  ('总库存', 4, '品牌', '品牌', 80, 'by_goodsbrand', 0),
  ('总库存', 5, '良品库存', '良品库存', 70, 'stock', 1),
  ('总库存', 6, '库存价值', '库存价值', 80, 'amt', 1),
  ('总库存', 7, '废品库存', '废品库存', 70, 'by_wastestock', 1),
  ('总库存', 8, '占用库存', '占用库存', 70, 'by_usestock', 1),
  ('总库存', 9, '在途量', '在途量', 70, 'by_orderstock', 1);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('总库存', 0, '编号', '编号', 100, 'tablecode', 0),
  ('总库存', 1, '名称', '名称', 120, 'name', 0),
  ('总库存', 2, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('总库存', 3, '单位', '单位', 40, 'by_goodsunit', 0),
  ('总库存', 4, '品牌', '品牌', 80, 'by_goodsbrand', 0),
  ('总库存', 5, '良品库存', '良品库存', 70, 'stock', 1),
  ('总库存', 6, '库存价值', '库存价值', 80, 'amt', 1),
  ('总库存', 7, '废品库存', '废品库存', 70, 'by_wastestock', 1),
  ('总库存', 8, '占用库存', '占用库存', 70, 'by_usestock', 1),
  ('总库存', 9, '在途量', '在途量', 70, 'by_orderstock', 1),
  ('总库存', 10, '成本单价', '成本单价', 80, 'by_costprice', 1),
  ('总库存', 11, '最新进价', '最新进价', 80, 'by_newprice', 1),
  ('总库存', 12, '条码', '条码', 110, 'barcode', 0),
  ('总库存', 13, '产地', '产地', 80, 'producingarea', 0),
  ('总库存', 14, '原厂编号', '原厂编号', 90, 'providerno', 0),
  ('总库存', 15, '备注', '备注', 150, 'remark', 0);

-- 分仓库存: the per-warehouse stock inquiry (v_st_partstock).
delete from g_default where gridname='分仓库存';
delete from g_config where gridname='分仓库存';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('分仓库存', 0, '编号', '编号', 100, 'by_goodsno', 0),
  ('分仓库存', 1, '名称', '名称', 120, 'by_goodsname', 0),
  ('分仓库存', 2, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('分仓库存', 3, '单位', '单位', 40, 'by_goodsunit', 0),
  ('分仓库存', 4, '品牌', '品牌', 80, 'by_goodsbrand', 0),
  ('分仓库存', 5, '库存', '库存', 70, 'stock', 1),
  ('分仓库存', 6, '库存价值', '库存价值', 80, 'amt', 1),
  ('分仓库存', 7, '占用库存', '占用库存', 70, 'by_usestock', 1);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('分仓库存', 0, '编号', '编号', 100, 'by_goodsno', 0),
  ('分仓库存', 1, '名称', '名称', 120, 'by_goodsname', 0),
  ('分仓库存', 2, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('分仓库存', 3, '单位', '单位', 40, 'by_goodsunit', 0),
  ('分仓库存', 4, '品牌', '品牌', 80, 'by_goodsbrand', 0),
  ('分仓库存', 5, '库存', '库存', 70, 'stock', 1),
  ('分仓库存', 6, '库存价值', '库存价值', 80, 'amt', 1),
  ('分仓库存', 7, '占用库存', '占用库存', 70, 'by_usestock', 1),
  ('分仓库存', 8, '仓库', '仓库', 100, 'by_store', 0),
  ('分仓库存', 9, '成本单价', '成本单价', 80, 'by_costprice', 1),
  ('分仓库存', 10, '条码', '条码', 110, 'barcode', 0),
  ('分仓库存', 11, '产地', '产地', 80, 'producingarea', 0),
  ('分仓库存', 12, '原厂编号', '原厂编号', 90, 'providerno', 0),
  ('分仓库存', 13, '最大库存', '最大库存', 70, 'maxstock', 1),
  ('分仓库存', 14, '最小库存', '最小库存', 70, 'minstock', 1),
  ('分仓库存', 15, '备注', '备注', 150, 'remark', 0);

-- 在途量明细: the in-transit detail of one product (v_st_orderqtydetail).
delete from g_default where gridname='在途量明细';
delete from g_config where gridname='在途量明细';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('在途量明细', 0, '业务类型', '业务类型', 85, 'by_billtype', 0),
  ('在途量明细', 1, '单据编号', '单据编号', 145, 'by_billcode', 0),
  ('在途量明细', 2, '预计到货', '预计到货', 85, 'by_revdate', 0),
  ('在途量明细', 3, '产品编号', '产品编号', 120, 'by_goodsno', 0),
  ('在途量明细', 4, '名称', '名称', 120, 'by_goodsname', 0),
  ('在途量明细', 5, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('在途量明细', 6, '单位', '单位', 40, 'by_goodsunit', 0),
  ('在途量明细', 7, '在途量', '在途量', 80, 'by_orderqty', 1);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('在途量明细', 0, '业务类型', '业务类型', 85, 'by_billtype', 0),
  ('在途量明细', 1, '单据编号', '单据编号', 145, 'by_billcode', 0),
  ('在途量明细', 2, '预计到货', '预计到货', 85, 'by_revdate', 0),
  ('在途量明细', 3, '产品编号', '产品编号', 120, 'by_goodsno', 0),
  ('在途量明细', 4, '名称', '名称', 120, 'by_goodsname', 0),
  ('在途量明细', 5, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('在途量明细', 6, '单位', '单位', 40, 'by_goodsunit', 0),
  ('在途量明细', 7, '在途量', '在途量', 80, 'by_orderqty', 1),
  ('在途量明细', 8, '厂商名称', '厂商名称', 150, 'by_provider', 0),
  ('在途量明细', 9, '开单日期', '开单日期', 130, 'billdate', 0),
  ('在途量明细', 10, '订购数量', '订购数量', 70, 'qty', 1),
  ('在途量明细', 11, '备注', '备注', 150, 'remark', 0);
-- 采购查询: the purchase receipts and returns (v_pp_purchase a) and the lines of the selected one
-- (v_pp_purchasedetail); the second column is coloured by the kind of bill.
delete from g_default where gridname='采购查询主项';
delete from g_config where gridname='采购查询主项';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('采购查询主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('采购查询主项', 1, '单据类型', '单据类型', 70, 'by_billtype', 0),
  ('采购查询主项', 2, '制单日期', '制单日期', 130, 'billdate', 0),
  ('采购查询主项', 3, '制单人', '制单人', 70, 'by_op', 0),
  ('采购查询主项', 4, '厂商名称', '厂商名称', 180, 'by_provider', 0),
  ('采购查询主项', 5, '发票类别', '发票类别', 80, 'by_invoice', 0),
  ('采购查询主项', 6, '发票号码', '发票号码', 90, 'invoiceno', 0),
  ('采购查询主项', 7, '总数量', '总数量', 80, 'totalqty', 1),
  ('采购查询主项', 8, '总金额', '总金额', 90, 'totalamt', 1),
  ('采购查询主项', 9, '本次现结', '本次现结', 80, 'payamt', 1),
  ('采购查询主项', 10, '结算方式', '结算方式', 80, 'by_chargetype', 0),
  ('采购查询主项', 11, '结算日期', '结算日期', 90, 'chargedate', 0),
  ('采购查询主项', 12, '业务部门', '业务部门', 80, 'by_department', 0),
  ('采购查询主项', 13, '业务员', '业务员', 70, 'by_salesman', 0),
  ('采购查询主项', 14, '审核时间', '审核时间', 130, 'empdate', 0),
  ('采购查询主项', 15, '审核人', '审核人', 70, 'by_emp', 0),
  ('采购查询主项', 16, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default where gridname='采购查询主项';
delete from g_default where gridname='采购查询明细';
delete from g_config where gridname='采购查询明细';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('采购查询明细', 0, '仓库', '仓库', 80, 'by_goodsstore', 0),
  ('采购查询明细', 1, '编号', '编号', 90, 'by_goodsno', 0),
  ('采购查询明细', 2, '名称', '名称', 150, 'by_goodsname', 0),
  ('采购查询明细', 3, '规格型号', '规格型号', 100, 'by_goodsmodal', 0),
  ('采购查询明细', 4, '单位', '单位', 50, 'by_goodsunit', 0),
  ('采购查询明细', 5, '品牌', '品牌', 70, 'by_goodsbrand', 0),
  ('采购查询明细', 6, '颜色', '颜色', 60, 'by_goodscolor', 0),
  ('采购查询明细', 7, '开单数量', '开单数量', 70, 'qty', 1),
  ('采购查询明细', 8, '出入库数量', '出入库数量', 80, 'outinqty', 1),
  ('采购查询明细', 9, '已退货数量', '已退货数量', 80, 'referqty', 1),
  ('采购查询明细', 10, '业务单价', '业务单价', 70, 'price', 1),
  ('采购查询明细', 11, '金额', '金额', 80, 'amt', 1),
  ('采购查询明细', 12, '备注', '备注', 150, 'remark', 0),
  ('采购查询明细', 13, '引用单号', '引用单号', 170, 'by_referbillcode', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default where gridname='采购查询明细';
-- 引用采购单: the receipt lines a return may take (v_pp_purchase_select1).
delete from g_default where gridname='引用采购单';
delete from g_config where gridname='引用采购单';
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('引用采购单', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('引用采购单', 1, '开单日期', '开单日期', 130, 'billdate', 0),
  ('引用采购单', 2, '厂商名称', '厂商名称', 180, 'by_provider', 0),
  ('引用采购单', 3, '产品编号', '产品编号', 90, 'by_goodsno', 0),
  ('引用采购单', 4, '名称', '名称', 150, 'by_goodsname', 0),
  ('引用采购单', 5, '规格型号', '规格型号', 100, 'by_goodsmodal', 0),
  ('引用采购单', 6, '单位', '单位', 50, 'by_goodsunit', 0),
  ('引用采购单', 7, '品牌', '品牌', 70, 'by_goodsbrand', 0),
  ('引用采购单', 8, '颜色', '颜色', 60, 'by_goodscolor', 0),
  ('引用采购单', 9, '仓库', '仓库', 80, 'by_goodsstore', 0),
  ('引用采购单', 10, '采购量', '采购量', 70, 'qty', 1),
  ('引用采购单', 11, '已退货量', '已退货量', 70, 'referqty', 1),
  ('引用采购单', 12, '单价', '单价', 70, 'price', 1),
  ('引用采购单', 13, '备注', '备注', 150, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default where gridname='引用采购单';
-- The transfer, stocktaking and cost price adjustment bill lists (调拨查询, 盘点查询, 调价查询)
-- and the lines of their selected bills; the column dialog offers the shipped columns and,
-- for the bills, their state and print count.
delete from g_default where gridname in ('调拨查询主项', '调拨查询明细', '盘点查询主项', '盘点查询明细', '调价查询主项', '调价查询明细');
delete from g_config where gridname in ('调拨查询主项', '调拨查询明细', '盘点查询主项', '盘点查询明细', '调价查询主项', '调价查询明细');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('调拨查询主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('调拨查询主项', 1, '单据类型', '单据类型', 80, 'by_billtype', 0),
  ('调拨查询主项', 2, '开单日期', '开单日期', 80, 'billdate', 0),
  ('调拨查询主项', 3, '开单人', '开单人', 70, 'by_op', 0),
  ('调拨查询主项', 4, '调出仓库', '调出仓库', 110, 'by_outstore', 0),
  ('调拨查询主项', 5, '调入仓库', '调入仓库', 110, 'by_instore', 0),
  ('调拨查询主项', 6, '业务部门', '业务部门', 80, 'by_department', 0),
  ('调拨查询主项', 7, '业务员', '业务员', 70, 'by_salesman', 0),
  ('调拨查询主项', 8, '审核日期', '审核日期', 130, 'empdate', 0),
  ('调拨查询主项', 9, '审核人', '审核人', 70, 'by_emp', 0),
  ('调拨查询主项', 10, '备注', '备注', 200, 'remark', 0),
  ('调拨查询明细', 0, '产品编号', '产品编号', 100, 'by_goodsno', 0),
  ('调拨查询明细', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('调拨查询明细', 2, '规格型号', '规格型号', 150, 'by_goodsmodal', 0),
  ('调拨查询明细', 3, '单位', '单位', 40, 'by_goodsunit', 0),
  ('调拨查询明细', 4, '数量', '数量', 60, 'qty', 1),
  ('调拨查询明细', 5, '备注', '备注', 200, 'remark', 0),
  ('盘点查询主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('盘点查询主项', 1, '开单日期', '开单日期', 80, 'billdate', 0),
  ('盘点查询主项', 2, '开单人', '开单人', 70, 'by_op', 0),
  ('盘点查询主项', 3, '盘点仓库', '盘点仓库', 110, 'by_store', 0),
  ('盘点查询主项', 4, '业务部门', '业务部门', 80, 'by_department', 0),
  ('盘点查询主项', 5, '经办人', '经办人', 70, 'by_salesman', 0),
  ('盘点查询主项', 6, '审核日期', '审核日期', 130, 'empdate', 0),
  ('盘点查询主项', 7, '审核人', '审核人', 70, 'by_emp', 0),
  ('盘点查询主项', 8, '备注', '备注', 200, 'remark', 0),
  ('盘点查询明细', 0, '产品编号', '产品编号', 100, 'by_goodsno', 0),
  ('盘点查询明细', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('盘点查询明细', 2, '规格型号', '规格型号', 150, 'by_goodsmodal', 0),
  ('盘点查询明细', 3, '单位', '单位', 40, 'by_goodsunit', 0),
  ('盘点查询明细', 4, '帐面数量', '帐面数量', 80, 'accqty', 1),
  ('盘点查询明细', 5, '实盘数量', '实盘数量', 80, 'qty', 1),
  ('盘点查询明细', 6, '盈亏数量', '盈亏数量', 80, 'plqty', 1),
  ('盘点查询明细', 7, '盈亏金额', '盈亏金额', 80, 'plamt', 1),
  ('盘点查询明细', 8, '备注', '备注', 200, 'remark', 0),
  ('调价查询主项', 0, '单据编号', '单据编号', 170, 'billcode', 0),
  ('调价查询主项', 1, '开单日期', '开单日期', 80, 'billdate', 0),
  ('调价查询主项', 2, '开单人', '开单人', 70, 'by_op', 0),
  ('调价查询主项', 3, '调价比率', '调价比率', 65, 'disc', 1),
  ('调价查询主项', 4, '业务部门', '业务部门', 80, 'by_department', 0),
  ('调价查询主项', 5, '业务员', '业务员', 70, 'by_salesman', 0),
  ('调价查询主项', 6, '审核日期', '审核日期', 130, 'empdate', 0),
  ('调价查询主项', 7, '审核人', '审核人', 70, 'by_emp', 0),
  ('调价查询主项', 8, '备注', '备注', 200, 'remark', 0),
  ('调价查询明细', 0, '产品编号', '产品编号', 100, 'by_goodsno', 0),
  ('调价查询明细', 1, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('调价查询明细', 2, '规格型号', '规格型号', 150, 'by_goodsmodal', 0),
  ('调价查询明细', 3, '单位', '单位', 40, 'by_goodsunit', 0),
  ('调价查询明细', 4, '帐面数量', '帐面数量', 80, 'accqty', 1),
  ('调价查询明细', 5, '调前单价', '调前单价', 80, 'oldprice', 1),
  ('调价查询明细', 6, '调价比率', '调价比率', 65, 'disc', 1),
  ('调价查询明细', 7, '调后单价', '调后单价', 80, 'newprice', 1),
  ('调价查询明细', 8, '盈亏金额', '盈亏金额', 80, 'plamt', 1),
  ('调价查询明细', 9, '备注', '备注', 200, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('调拨查询主项', '调拨查询明细', '盘点查询主项', '盘点查询明细', '调价查询主项', '调价查询明细');
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('调拨查询主项', 11, '审核状态', '审核状态', 60, 'by_billstate', 0),
  ('调拨查询主项', 12, '打印次数', '打印次数', 60, 'printqty', 1),
  ('盘点查询主项', 9, '审核状态', '审核状态', 60, 'by_billstate', 0),
  ('盘点查询主项', 10, '打印次数', '打印次数', 60, 'printqty', 1),
  ('调价查询主项', 9, '审核状态', '审核状态', 60, 'by_billstate', 0),
  ('调价查询主项', 10, '打印次数', '打印次数', 60, 'printqty', 1);
-- 收付款查询: receipts and payments (v_ac_charge a) and the settlement lines of the selected one
-- (v_ac_chargedetail); the second column is coloured by the kind of bill.
delete from g_default where gridname in ('收付款查询主项', '收付款查询明细');
delete from g_config where gridname in ('收付款查询主项', '收付款查询明细');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('收付款查询主项', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('收付款查询主项', 1, '单据类别', '单据类别', 65, 'by_billtype', 0),
  ('收付款查询主项', 2, '账款类别', '账款类别', 65, 'by_chargekind', 0),
  ('收付款查询主项', 3, '制单日期', '制单日期', 85, 'billdate', 0),
  ('收付款查询主项', 4, '制单人', '制单人', 80, 'by_op', 0),
  ('收付款查询主项', 5, '往来单位', '往来单位', 120, 'by_company', 0),
  ('收付款查询主项', 6, '实收款', '实收款', 80, 'factaramt', 1),
  ('收付款查询主项', 7, '实付款', '实付款', 80, 'factapamt', 1),
  ('收付款查询主项', 8, '结算方式', '结算方式', 80, 'by_chargetype', 0),
  ('收付款查询主项', 9, '结算账户', '结算账户', 120, 'by_chargeaccount', 0),
  ('收付款查询主项', 10, '发票类别', '发票类别', 80, 'by_invoice', 0),
  ('收付款查询主项', 11, '发票号码', '发票号码', 100, 'invoiceno', 0),
  ('收付款查询主项', 12, '凭证号码', '凭证号码', 80, 'docno', 0),
  ('收付款查询主项', 13, '结算项目', '结算项目', 85, 'by_chargeitem', 0),
  ('收付款查询主项', 14, '业务部门', '业务部门', 80, 'by_department', 0),
  ('收付款查询主项', 15, '业务员', '业务员', 80, 'by_salesman', 0),
  ('收付款查询主项', 16, '审核时间', '审核时间', 145, 'empdate', 0),
  ('收付款查询主项', 17, '审核人', '审核人', 80, 'by_emp', 0),
  ('收付款查询主项', 18, '备注', '备注', 200, 'remark', 0),
  ('收付款查询明细', 0, '单据类别', '单据类别', 100, 'by_billtype', 0),
  ('收付款查询明细', 1, '单据编号', '单据编号', 145, 'by_billcode', 0),
  ('收付款查询明细', 2, '单据日期', '单据日期', 85, 'by_billdate', 0),
  ('收付款查询明细', 3, '制单人', '制单人', 80, 'by_op', 0),
  ('收付款查询明细', 4, '总金额', '总金额', 75, 'by_totalamt', 1),
  ('收付款查询明细', 5, '已结算金额', '已结算金额', 75, 'by_referamt', 1),
  ('收付款查询明细', 6, '未结算金额', '未结算金额', 75, 'by_shouldamt', 1),
  ('收付款查询明细', 7, '本次结算', '本次结算', 75, 'amt', 1),
  ('收付款查询明细', 8, '备注', '备注', 200, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('收付款查询主项', '收付款查询明细');
-- 未结应收应付查询: the partners with something open (v_ac_counteract_company a) and the open
-- receivables (明细1) and payables (明细2) of the selected one (v_ac_counteract_query).
delete from g_default where gridname in ('未结应收应付查询主项', '未结应收应付查询明细1', '未结应收应付查询明细2');
delete from g_config where gridname in ('未结应收应付查询主项', '未结应收应付查询明细1', '未结应收应付查询明细2');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('未结应收应付查询主项', 0, '编号', '编号', 90, 'tablecode', 0),
  ('未结应收应付查询主项', 1, '名称', '名称', 180, 'name', 0),
  ('未结应收应付查询主项', 2, '联系人', '联系人', 80, 'linkman', 0),
  ('未结应收应付查询主项', 3, '联系电话', '联系电话', 110, 'phone', 0),
  ('未结应收应付查询主项', 4, '应收款', '应收款', 90, 'ar', 1),
  ('未结应收应付查询主项', 5, '应付款', '应付款', 90, 'ap', 1),
  ('未结应收应付查询主项', 6, '往来余款', '往来余款', 90, 'balance', 1),
  ('未结应收应付查询主项', 7, '地址', '地址', 220, 'adr', 0),
  ('未结应收应付查询明细1', 0, '单据类别', '单据类别', 80, 'by_billtype', 0),
  ('未结应收应付查询明细1', 1, '单据编号', '单据编号', 150, 'billcode', 0),
  ('未结应收应付查询明细1', 2, '单据日期', '单据日期', 85, 'billdate', 0),
  ('未结应收应付查询明细1', 3, '业务部门', '业务部门', 80, 'by_department', 0),
  ('未结应收应付查询明细1', 4, '制单人', '制单人', 70, 'by_op', 0),
  ('未结应收应付查询明细1', 5, '总金额', '总金额', 90, 'totalamt', 1),
  ('未结应收应付查询明细1', 6, '已结算金额', '已结算金额', 90, 'referamt', 1),
  ('未结应收应付查询明细1', 7, '未结算金额', '未结算金额', 90, 'by_shouldamt', 1),
  ('未结应收应付查询明细1', 8, '提醒日期', '提醒日期', 85, 'warndate', 0),
  ('未结应收应付查询明细1', 9, '备注', '备注', 200, 'remark', 0),
  ('未结应收应付查询明细2', 0, '单据类别', '单据类别', 80, 'by_billtype', 0),
  ('未结应收应付查询明细2', 1, '单据编号', '单据编号', 150, 'billcode', 0),
  ('未结应收应付查询明细2', 2, '单据日期', '单据日期', 85, 'billdate', 0),
  ('未结应收应付查询明细2', 3, '业务部门', '业务部门', 80, 'by_department', 0),
  ('未结应收应付查询明细2', 4, '制单人', '制单人', 70, 'by_op', 0),
  ('未结应收应付查询明细2', 5, '总金额', '总金额', 90, 'totalamt', 1),
  ('未结应收应付查询明细2', 6, '已结算金额', '已结算金额', 90, 'referamt', 1),
  ('未结应收应付查询明细2', 7, '未结算金额', '未结算金额', 90, 'by_shouldamt', 1),
  ('未结应收应付查询明细2', 8, '提醒日期', '提醒日期', 85, 'warndate', 0),
  ('未结应收应付查询明细2', 9, '备注', '备注', 200, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('未结应收应付查询主项', '未结应收应付查询明细1', '未结应收应付查询明细2');
-- money6
-- 员工借款查询 (v_ac_loan a) and 补充应收应付查询 (v_ac_rebate a); the second column of each is
-- coloured by the kind of bill (还款 / 补充应收 green).
delete from g_default where gridname in ('员工借款查询主项', '补充应收应付查询主项');
delete from g_config where gridname in ('员工借款查询主项', '补充应收应付查询主项');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('员工借款查询主项', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('员工借款查询主项', 1, '单据类型', '单据类型', 65, 'by_billtype', 0),
  ('员工借款查询主项', 2, '制单日期', '制单日期', 85, 'billdate', 0),
  ('员工借款查询主项', 3, '员工姓名', '员工姓名', 80, 'by_salesman', 0),
  ('员工借款查询主项', 4, '借款金额', '借款金额', 80, 'lamt', 1),
  ('员工借款查询主项', 5, '还款金额', '还款金额', 80, 'ramt', 1),
  ('员工借款查询主项', 6, '结算方式', '结算方式', 80, 'by_chargetype', 0),
  ('员工借款查询主项', 7, '结算账户', '结算账户', 120, 'by_chargeaccount', 0),
  ('员工借款查询主项', 8, '业务部门', '业务部门', 80, 'by_department', 0),
  ('员工借款查询主项', 9, '凭证号码', '凭证号码', 80, 'docno', 0),
  ('员工借款查询主项', 10, '制单人', '制单人', 80, 'by_op', 0),
  ('员工借款查询主项', 11, '审核时间', '审核时间', 145, 'empdate', 0),
  ('员工借款查询主项', 12, '审核人', '审核人', 80, 'by_emp', 0),
  ('员工借款查询主项', 13, '备注', '备注', 200, 'remark', 0),
  ('补充应收应付查询主项', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('补充应收应付查询主项', 1, '单据类型', '单据类型', 75, 'by_billtype', 0),
  ('补充应收应付查询主项', 2, '账款类别', '账款类别', 75, 'by_chargekind', 0),
  ('补充应收应付查询主项', 3, '制单日期', '制单日期', 85, 'billdate', 0),
  ('补充应收应付查询主项', 4, '往来单位', '往来单位', 150, 'by_company', 0),
  ('补充应收应付查询主项', 5, '总金额', '总金额', 80, 'amt', 1),
  ('补充应收应付查询主项', 6, '业务部门', '业务部门', 80, 'by_department', 0),
  ('补充应收应付查询主项', 7, '业务员', '业务员', 80, 'by_salesman', 0),
  ('补充应收应付查询主项', 8, '制单人', '制单人', 80, 'by_op', 0),
  ('补充应收应付查询主项', 9, '审核时间', '审核时间', 145, 'empdate', 0),
  ('补充应收应付查询主项', 10, '审核人', '审核人', 80, 'by_emp', 0),
  ('补充应收应付查询主项', 11, '备注', '备注', 200, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('员工借款查询主项', '补充应收应付查询主项');
-- money5
-- 账户转账查询: the account transfers (v_ac_bankmove a).
delete from g_default where gridname in ('账户转账查询主项');
delete from g_config where gridname in ('账户转账查询主项');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('账户转账查询主项', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('账户转账查询主项', 1, '制单日期', '制单日期', 85, 'billdate', 0),
  ('账户转账查询主项', 2, '制单人', '制单人', 80, 'by_op', 0),
  ('账户转账查询主项', 3, '付款账户', '付款账户', 200, 'by_outchargeaccount', 0),
  ('账户转账查询主项', 4, '收款账户', '收款账户', 200, 'by_inchargeaccount', 0),
  ('账户转账查询主项', 5, '转账金额', '转账金额', 80, 'amt', 1),
  ('账户转账查询主项', 6, '凭证号码', '凭证号码', 80, 'docno', 0),
  ('账户转账查询主项', 7, '业务部门', '业务部门', 80, 'by_department', 0),
  ('账户转账查询主项', 8, '业务员', '业务员', 80, 'by_salesman', 0),
  ('账户转账查询主项', 9, '审核时间', '审核时间', 145, 'empdate', 0),
  ('账户转账查询主项', 10, '审核人', '审核人', 80, 'by_emp', 0),
  ('账户转账查询主项', 11, '备注', '备注', 200, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('账户转账查询主项');
-- office3
-- 短信查询: the SMS queue (v_oa_sms a), newest first.
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('短信查询', 0, '短信状态', '短信状态', 80, 'by_state', 0),
  ('短信查询', 1, '生成时间', '生成时间', 125, 'createdate', 0),
  ('短信查询', 2, '发送人', '发送人', 80, 'by_op', 0),
  ('短信查询', 3, '发送时间', '发送时间', 125, 'senddate', 0),
  ('短信查询', 4, '接收人', '接收人', 80, 'linkman', 0),
  ('短信查询', 5, '接收号码', '接收号码', 100, 'mobile', 0),
  ('短信查询', 6, '接收时间', '接收时间', 125, 'recdate', 0),
  ('短信查询', 7, '短信内容', '短信内容', 300, 'content', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('短信查询');
-- offq
-- 应收应付对冲查询: the offset bills (v_ac_income a) and their receivable (明细1) and payable
-- (明细2) lines (v_ac_incomedetail), the columns the window was designed with.
delete from g_default where gridname in ('应收应付对冲查询主项', '应收应付对冲查询明细1', '应收应付对冲查询明细2');
delete from g_config where gridname in ('应收应付对冲查询主项', '应收应付对冲查询明细1', '应收应付对冲查询明细2');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('应收应付对冲查询主项', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('应收应付对冲查询主项', 1, '制单日期', '制单日期', 85, 'billdate', 0),
  ('应收应付对冲查询主项', 2, '制单人', '制单人', 80, 'by_op', 0),
  ('应收应付对冲查询主项', 3, '往来单位', '往来单位', 120, 'by_company', 0),
  ('应收应付对冲查询主项', 4, '对冲金额', '对冲金额', 80, 'amt', 1),
  ('应收应付对冲查询主项', 5, '凭证号码', '凭证号码', 80, 'docno', 0),
  ('应收应付对冲查询主项', 6, '业务部门', '业务部门', 80, 'by_department', 0),
  ('应收应付对冲查询主项', 7, '业务员', '业务员', 80, 'by_salesman', 0),
  ('应收应付对冲查询主项', 8, '审核时间', '审核时间', 145, 'empdate', 0),
  ('应收应付对冲查询主项', 9, '审核人', '审核人', 80, 'by_emp', 0),
  ('应收应付对冲查询主项', 10, '备注', '备注', 200, 'remark', 0),
  ('应收应付对冲查询明细1', 0, '单据类别', '单据类别', 100, 'by_billtype', 0),
  ('应收应付对冲查询明细1', 1, '单据编号', '单据编号', 145, 'by_billcode', 0),
  ('应收应付对冲查询明细1', 2, '单据日期', '单据日期', 85, 'by_billdate', 0),
  ('应收应付对冲查询明细1', 3, '制单人', '制单人', 80, 'by_op', 0),
  ('应收应付对冲查询明细1', 4, '总金额', '总金额', 75, 'by_totalamt', 1),
  ('应收应付对冲查询明细1', 5, '已结算金额', '已结算金额', 75, 'by_referamt', 1),
  ('应收应付对冲查询明细1', 6, '未结算金额', '未结算金额', 75, 'by_shouldamt', 1),
  ('应收应付对冲查询明细1', 7, '本次结算', '本次结算', 75, 'amt', 1),
  ('应收应付对冲查询明细1', 8, '备注', '备注', 200, 'remark', 0),
  ('应收应付对冲查询明细2', 0, '单据类别', '单据类别', 100, 'by_billtype', 0),
  ('应收应付对冲查询明细2', 1, '单据编号', '单据编号', 145, 'by_billcode', 0),
  ('应收应付对冲查询明细2', 2, '单据日期', '单据日期', 85, 'by_billdate', 0),
  ('应收应付对冲查询明细2', 3, '制单人', '制单人', 80, 'by_op', 0),
  ('应收应付对冲查询明细2', 4, '总金额', '总金额', 75, 'by_totalamt', 1),
  ('应收应付对冲查询明细2', 5, '已结算金额', '已结算金额', 75, 'by_referamt', 1),
  ('应收应付对冲查询明细2', 6, '未结算金额', '未结算金额', 75, 'by_shouldamt', 1),
  ('应收应付对冲查询明细2', 7, '本次结算', '本次结算', 75, 'amt', 1),
  ('应收应付对冲查询明细2', 8, '备注', '备注', 200, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('应收应付对冲查询主项', '应收应付对冲查询明细1', '应收应付对冲查询明细2');
-- shared
-- 共享文档: the shared documents (v_oa_sharedoc a); the actions read the document's keys by name.
delete from g_default where gridname in ('共享文档', '员工提成奖惩');
delete from g_config where gridname in ('共享文档', '员工提成奖惩');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('共享文档', 0, '文档名称', '文档名称', 200, 'username', 0),
  ('共享文档', 1, '文件类型', '文件类型', 70, 'filetype', 0),
  ('共享文档', 2, '文件大小', '文件大小', 80, 'filesize', 0),
  ('共享文档', 3, '共享对象', '共享对象', 200, 'shareuser', 0),
  ('共享文档', 4, '上传人', '上传人', 80, 'by_op', 0),
  ('共享文档', 5, '上传时间', '上传时间', 135, 'opdate', 0),
  ('共享文档', 6, '备注', '备注', 200, 'remark', 0);
-- 员工提成奖惩 and its drill-down 提成奖惩明细 (v_oa_dispatchdetail a): 金额 summed under the list.
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('员工提成奖惩', 0, '日期', '日期', 85, 'billdate', 0),
  ('员工提成奖惩', 1, '类型', '类型', 50, 'by_billtype', 0),
  ('员工提成奖惩', 2, '工号', '工号', 70, 'by_staffcode', 0),
  ('员工提成奖惩', 3, '姓名', '姓名', 80, 'by_staff', 0),
  ('员工提成奖惩', 4, '角色', '角色', 70, 'by_roletype', 0),
  ('员工提成奖惩', 5, '金额', '金额', 80, 'amt', 1),
  ('员工提成奖惩', 6, '业务编号', '业务编号', 150, 'by_billcode', 0),
  ('员工提成奖惩', 7, '业务类型', '业务类型', 70, 'by_refertype', 0),
  ('员工提成奖惩', 8, '客户名称', '客户名称', 160, 'by_customer', 0),
  ('员工提成奖惩', 9, '联系人', '联系人', 70, 'by_linkman', 0),
  ('员工提成奖惩', 10, '联系电话', '联系电话', 100, 'by_phone', 0),
  ('员工提成奖惩', 11, '地址', '地址', 160, 'by_adr', 0),
  ('员工提成奖惩', 12, '备注', '备注', 160, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('共享文档', '员工提成奖惩');
-- cashq
-- 收入费用查询: income and expense bills (v_ac_cash a) and the settlement-item lines of the
-- selected one (v_ac_cashdetail); the second column is coloured by the kind of bill.
delete from g_default where gridname in ('收入费用查询主项', '收入费用查询明细');
delete from g_config where gridname in ('收入费用查询主项', '收入费用查询明细');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('收入费用查询主项', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('收入费用查询主项', 1, '单据类别', '单据类别', 75, 'by_billtype', 0),
  ('收入费用查询主项', 2, '制单日期', '制单日期', 85, 'billdate', 0),
  ('收入费用查询主项', 3, '制单人', '制单人', 80, 'by_op', 0),
  ('收入费用查询主项', 4, '总金额', '总金额', 80, 'amt', 1),
  ('收入费用查询主项', 5, '结算方式', '结算方式', 80, 'by_chargetype', 0),
  ('收入费用查询主项', 6, '结算账户', '结算账户', 120, 'by_chargeaccount', 0),
  ('收入费用查询主项', 7, '往来单位', '往来单位', 120, 'by_company', 0),
  ('收入费用查询主项', 8, '凭证号码', '凭证号码', 80, 'docno', 0),
  ('收入费用查询主项', 9, '业务部门', '业务部门', 80, 'by_department', 0),
  ('收入费用查询主项', 10, '员工姓名', '员工姓名', 80, 'by_salesman', 0),
  ('收入费用查询主项', 11, '审核时间', '审核时间', 145, 'empdate', 0),
  ('收入费用查询主项', 12, '审核人', '审核人', 80, 'by_emp', 0),
  ('收入费用查询主项', 13, '备注', '备注', 200, 'remark', 0),
  ('收入费用查询明细', 0, '结算项目', '结算项目', 200, 'by_chargeitem', 0),
  ('收入费用查询明细', 1, '金额', '金额', 75, 'amt', 1),
  ('收入费用查询明细', 2, '备注', '备注', 240, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('收入费用查询主项', '收入费用查询明细');
-- rframe
-- The money reports (RE_AllReport family 3): the fields of the report rows the server
-- computes; the keys (by_curdate, by_curmonth, by_id, by_billtyp) come after the columns.
delete from g_default where gridname in ('收支日报表', '收支月报表', '收支分布表0', '收支分布表1', '统计分析-收支明细表1',
  '收入费用汇总表', '收入费用明细表1', '账户流水表');
delete from g_config where gridname in ('收支日报表', '收支月报表', '收支分布表0', '收支分布表1', '统计分析-收支明细表1',
  '收入费用汇总表', '收入费用明细表1', '账户流水表');
-- 收支日报表 per day, 收支月报表 per month, 收支分布表 per settlement method (0) and account (1).
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('收支日报表', 0, '日期', '日期', 95, 'curdate', 0),
  ('收支日报表', 1, '收-应收', '收-应收', 80, 'inamt', 1),
  ('收支日报表', 2, '收-优惠', '收-优惠', 80, 'indiscamt', 1),
  ('收支日报表', 3, '收-实收', '收-实收', 80, 'infactamt', 1),
  ('收支日报表', 4, '支-应付', '支-应付', 80, 'outamt', 1),
  ('收支日报表', 5, '支-优惠', '支-优惠', 80, 'outdiscamt', 1),
  ('收支日报表', 6, '支-实付', '支-实付', 80, 'outfactamt', 1),
  ('收支日报表', 7, '净收入', '净收入', 80, 'netamt', 1),
  ('收支月报表', 0, '月份', '月份', 95, 'curmonth', 0),
  ('收支月报表', 1, '收-应收', '收-应收', 80, 'inamt', 1),
  ('收支月报表', 2, '收-优惠', '收-优惠', 80, 'indiscamt', 1),
  ('收支月报表', 3, '收-实收', '收-实收', 80, 'infactamt', 1),
  ('收支月报表', 4, '支-应付', '支-应付', 80, 'outamt', 1),
  ('收支月报表', 5, '支-优惠', '支-优惠', 80, 'outdiscamt', 1),
  ('收支月报表', 6, '支-实付', '支-实付', 80, 'outfactamt', 1),
  ('收支月报表', 7, '净收入', '净收入', 80, 'netamt', 1),
  ('收支分布表0', 0, '结算方式', '结算方式', 120, 'name', 0),
  ('收支分布表0', 1, '收-应收', '收-应收', 80, 'inamt', 1),
  ('收支分布表0', 2, '收-优惠', '收-优惠', 80, 'indiscamt', 1),
  ('收支分布表0', 3, '收-实收', '收-实收', 80, 'infactamt', 1),
  ('收支分布表0', 4, '支-应付', '支-应付', 80, 'outamt', 1),
  ('收支分布表0', 5, '支-优惠', '支-优惠', 80, 'outdiscamt', 1),
  ('收支分布表0', 6, '支-实付', '支-实付', 80, 'outfactamt', 1),
  ('收支分布表0', 7, '净收入', '净收入', 80, 'netamt', 1),
  ('收支分布表1', 0, '结算账户', '结算账户', 120, 'name', 0),
  ('收支分布表1', 1, '收-应收', '收-应收', 80, 'inamt', 1),
  ('收支分布表1', 2, '收-优惠', '收-优惠', 80, 'indiscamt', 1),
  ('收支分布表1', 3, '收-实收', '收-实收', 80, 'infactamt', 1),
  ('收支分布表1', 4, '支-应付', '支-应付', 80, 'outamt', 1),
  ('收支分布表1', 5, '支-优惠', '支-优惠', 80, 'outdiscamt', 1),
  ('收支分布表1', 6, '支-实付', '支-实付', 80, 'outfactamt', 1),
  ('收支分布表1', 7, '净收入', '净收入', 80, 'netamt', 1);
-- 收支明细表: the bills behind a row of the three above.
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('统计分析-收支明细表1', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('统计分析-收支明细表1', 1, '单据类型', '单据类型', 90, 'by_billtype', 0),
  ('统计分析-收支明细表1', 2, '制单日期', '制单日期', 95, 'billdate', 0),
  ('统计分析-收支明细表1', 3, '结算账户', '结算账户', 120, 'by_chargeaccount', 0),
  ('统计分析-收支明细表1', 4, '结算方式', '结算方式', 80, 'by_chargetype', 0),
  ('统计分析-收支明细表1', 5, '往来单位', '往来单位', 150, 'by_company', 0),
  ('统计分析-收支明细表1', 6, '收-应收', '收-应收', 80, 'inamt', 1),
  ('统计分析-收支明细表1', 7, '收-优惠', '收-优惠', 80, 'indiscamt', 1),
  ('统计分析-收支明细表1', 8, '收-实收', '收-实收', 80, 'infactamt', 1),
  ('统计分析-收支明细表1', 9, '支-应付', '支-应付', 80, 'outamt', 1),
  ('统计分析-收支明细表1', 10, '支-优惠', '支-优惠', 80, 'outdiscamt', 1),
  ('统计分析-收支明细表1', 11, '支-实付', '支-实付', 80, 'outfactamt', 1),
  ('统计分析-收支明细表1', 12, '净收入', '净收入', 80, 'netamt', 1),
  ('统计分析-收支明细表1', 13, '业务部门', '业务部门', 80, 'by_department', 0),
  ('统计分析-收支明细表1', 14, '业务员', '业务员', 80, 'by_salesman', 0),
  ('统计分析-收支明细表1', 15, '制单人', '制单人', 80, 'by_op', 0),
  ('统计分析-收支明细表1', 16, '审核人', '审核人', 80, 'by_emp', 0),
  ('统计分析-收支明细表1', 17, '审核时间', '审核时间', 135, 'empdate', 0),
  ('统计分析-收支明细表1', 18, '凭证号码', '凭证号码', 80, 'docno', 0);
-- 收入费用汇总表 per settlement item, 收入费用明细表 per bill line.
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('收入费用汇总表', 0, '结算项目', '结算项目', 95, 'name', 0),
  ('收入费用汇总表', 1, '收入', '收入', 80, 'inamt', 1),
  ('收入费用汇总表', 2, '费用', '费用', 80, 'outamt', 1),
  ('收入费用汇总表', 3, '净收', '净收', 80, 'netamt', 1),
  ('收入费用明细表1', 0, '制单日期', '制单日期', 95, 'billdate', 0),
  ('收入费用明细表1', 1, '单据类型', '单据类型', 80, 'by_billtype', 0),
  ('收入费用明细表1', 2, '单据编号', '单据编号', 145, 'billcode', 0),
  ('收入费用明细表1', 3, '结算项目', '结算项目', 80, 'by_chargeitem', 0),
  ('收入费用明细表1', 4, '金额', '金额', 80, 'amt', 1),
  ('收入费用明细表1', 5, '往来单位', '往来单位', 120, 'by_company', 0),
  ('收入费用明细表1', 6, '业务部门', '业务部门', 80, 'by_department', 0),
  ('收入费用明细表1', 7, '员工姓名', '员工姓名', 80, 'by_salesman', 0),
  ('收入费用明细表1', 8, '制单人', '制单人', 80, 'by_op', 0),
  ('收入费用明细表1', 9, '结算方式', '结算方式', 80, 'by_chargetype', 0),
  ('收入费用明细表1', 10, '结算账户', '结算账户', 120, 'by_chargeaccount', 0),
  ('收入费用明细表1', 11, '审核人', '审核人', 80, 'by_emp', 0),
  ('收入费用明细表1', 12, '审核时间', '审核时间', 135, 'empdate', 0);
-- 账户流水表: each movement with its account's balance after it (no total row).
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('账户流水表', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('账户流水表', 1, '单据类型', '单据类型', 80, 'by_billtype', 0),
  ('账户流水表', 2, '结算账户', '结算账户', 120, 'by_chargeaccount', 0),
  ('账户流水表', 3, '结算金额', '结算金额', 80, 'amt', 1),
  ('账户流水表', 4, '账户余额', '账户余额', 80, 'balance', 1),
  ('账户流水表', 5, '制单日期', '制单日期', 95, 'billdate', 0),
  ('账户流水表', 6, '业务部门', '业务部门', 80, 'by_department', 0),
  ('账户流水表', 7, '业务员', '业务员', 80, 'by_salesman', 0),
  ('账户流水表', 8, '制单人', '制单人', 80, 'by_op', 0),
  ('账户流水表', 9, '审核人', '审核人', 80, 'by_emp', 0),
  ('账户流水表', 10, '审核时间', '审核时间', 135, 'empdate', 0),
  ('账户流水表', 11, '凭证号码', '凭证号码', 80, 'docno', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('收支日报表', '收支月报表', '收支分布表0', '收支分布表1', '统计分析-收支明细表1', '收入费用汇总表', '收入费用明细表1',
                     '账户流水表');
-- salary
-- 员工工资汇总: the pay of each staff member over the period (RE_AllReport 3/14, key staffid after
-- the columns); the six amounts are summed in the total row.
delete from g_default where gridname in ('员工工资汇总');
delete from g_config where gridname in ('员工工资汇总');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('员工工资汇总', 0, '日期', '日期', 170, 'by_period', 0),
  ('员工工资汇总', 1, '工号', '工号', 70, 'tablecode', 0),
  ('员工工资汇总', 2, '姓名', '姓名', 80, 'name', 0),
  ('员工工资汇总', 3, '部门', '部门', 80, 'by_department', 0),
  ('员工工资汇总', 4, '底薪', '底薪', 80, 'absepay', 1),
  ('员工工资汇总', 5, '津贴', '津贴', 80, 'subsidy', 1),
  ('员工工资汇总', 6, '提成', '提成', 80, 'by_commission', 1),
  ('员工工资汇总', 7, '奖惩', '奖惩', 80, 'by_reward', 1),
  ('员工工资汇总', 8, '其它', '其它', 80, 'by_other', 1),
  ('员工工资汇总', 9, '合计', '合计', 90, 'by_total', 1),
  ('员工工资汇总', 10, '工资账号', '工资账号', 140, 'salaryaccount', 0),
  ('员工工资汇总', 11, '联系电话', '联系电话', 100, 'phone', 0),
  ('员工工资汇总', 12, '住址', '住址', 160, 'adr', 0),
  ('员工工资汇总', 13, '备注', '备注', 160, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('员工工资汇总');
-- The purchase reports (RE_AllReport 0/2 to 0/9) and the outsourcing reports (5/0 to 5/2): each row's
-- key by_id (and by_billtype in 0/8, 0/9) after the columns; right-aligned columns are summed in the total row.
delete from g_default where gridname in ('外协业务汇总表0', '外协业务汇总表1', '外协业务明细表1', '外协明细', '采购订单汇总表', '采购订单明细表1', '采购订单明细表2', '采购入库汇总表0', '采购入库汇总表1', '采购退货汇总表0', '采购退货汇总表1', '采购入库明细表', '采购退货明细表', '采购明细');
delete from g_config where gridname in ('外协业务汇总表0', '外协业务汇总表1', '外协业务明细表1', '外协明细', '采购订单汇总表', '采购订单明细表1', '采购订单明细表2', '采购入库汇总表0', '采购入库汇总表1', '采购退货汇总表0', '采购退货汇总表1', '采购入库明细表', '采购退货明细表', '采购明细');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('外协业务汇总表0', 0, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('外协业务汇总表0', 1, '名称', '名称', 120, 'goodsname', 0),
  ('外协业务汇总表0', 2, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('外协业务汇总表0', 3, '单位', '单位', 40, 'goodsunit', 0),
  ('外协业务汇总表0', 4, '数量', '数量', 80, 'qty', 1),
  ('外协业务汇总表0', 5, '金额', '金额', 80, 'amt', 1),
  ('外协业务汇总表1', 0, '厂商编号', '厂商编号', 90, 'providercode', 0),
  ('外协业务汇总表1', 1, '厂商名称', '厂商名称', 150, 'by_provider', 0),
  ('外协业务汇总表1', 2, '数量', '数量', 80, 'qty', 1),
  ('外协业务汇总表1', 3, '金额', '金额', 80, 'amt', 1),
  ('外协业务明细表1', 0, '制单日期', '制单日期', 95, 'billdate', 0),
  ('外协业务明细表1', 1, '单据编号', '单据编号', 145, 'billcode', 0),
  ('外协业务明细表1', 2, '外协厂商', '外协厂商', 120, 'by_provider', 0),
  ('外协业务明细表1', 3, '业务部门', '业务部门', 80, 'by_department', 0),
  ('外协业务明细表1', 4, '业务员', '业务员', 80, 'by_salesman', 0),
  ('外协业务明细表1', 5, '制单人', '制单人', 80, 'by_op', 0),
  ('外协业务明细表1', 6, '审核人', '审核人', 80, 'by_emp', 0),
  ('外协业务明细表1', 7, '审核时间', '审核时间', 125, 'empdate', 0),
  ('外协业务明细表1', 8, '预计收货', '预计收货', 95, 'rv_orderdate', 0),
  ('外协业务明细表1', 9, '收货日期', '收货日期', 125, 'rv_rvdate', 0),
  ('外协业务明细表1', 10, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('外协业务明细表1', 11, '名称', '名称', 120, 'goodsname', 0),
  ('外协业务明细表1', 12, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('外协业务明细表1', 13, '单位', '单位', 40, 'goodsunit', 0),
  ('外协业务明细表1', 14, '项目内容', '项目内容', 120, 'content', 0),
  ('外协业务明细表1', 15, '数量', '数量', 80, 'qty', 1),
  ('外协业务明细表1', 16, '金额', '金额', 80, 'amt', 1),
  ('外协明细', 0, '制单日期', '制单日期', 95, 'billdate', 0),
  ('外协明细', 1, '单据编号', '单据编号', 145, 'billcode', 0),
  ('外协明细', 2, '外协厂商', '外协厂商', 120, 'by_provider', 0),
  ('外协明细', 3, '业务部门', '业务部门', 80, 'by_department', 0),
  ('外协明细', 4, '业务员', '业务员', 80, 'by_salesman', 0),
  ('外协明细', 5, '制单人', '制单人', 80, 'by_op', 0),
  ('外协明细', 6, '审核人', '审核人', 80, 'by_emp', 0),
  ('外协明细', 7, '审核时间', '审核时间', 125, 'empdate', 0),
  ('外协明细', 8, '预计收货', '预计收货', 95, 'rv_orderdate', 0),
  ('外协明细', 9, '收货日期', '收货日期', 125, 'rv_rvdate', 0),
  ('外协明细', 10, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('外协明细', 11, '名称', '名称', 120, 'goodsname', 0),
  ('外协明细', 12, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('外协明细', 13, '单位', '单位', 40, 'goodsunit', 0),
  ('外协明细', 14, '项目内容', '项目内容', 120, 'content', 0),
  ('外协明细', 15, '数量', '数量', 80, 'qty', 1),
  ('外协明细', 16, '金额', '金额', 80, 'amt', 1),
  ('采购订单汇总表', 0, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('采购订单汇总表', 1, '名称', '名称', 120, 'goodsname', 0),
  ('采购订单汇总表', 2, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('采购订单汇总表', 3, '单位', '单位', 40, 'goodsunit', 0),
  ('采购订单汇总表', 4, '订货量', '订货量', 80, 'qty', 1),
  ('采购订单汇总表', 5, '订货金额', '订货金额', 80, 'amt', 1),
  ('采购订单汇总表', 6, '到货量', '到货量', 80, 'arriveqty', 1),
  ('采购订单汇总表', 7, '到货金额', '到货金额', 80, 'arriveamt', 1),
  ('采购订单汇总表', 8, '未到量', '未到量', 80, 'notqty', 1),
  ('采购订单汇总表', 9, '未到金额', '未到金额', 80, 'notamt', 1),
  ('采购订单汇总表', 10, '到货比率', '到货比率', 80, 'arriverate', 0),
  ('采购订单明细表1', 0, '制单日期', '制单日期', 95, 'billdate', 0),
  ('采购订单明细表1', 1, '单据编号', '单据编号', 145, 'billcode', 0),
  ('采购订单明细表1', 2, '厂商名称', '厂商名称', 120, 'by_provider', 0),
  ('采购订单明细表1', 3, '业务部门', '业务部门', 80, 'by_department', 0),
  ('采购订单明细表1', 4, '业务员', '业务员', 80, 'by_salesman', 0),
  ('采购订单明细表1', 5, '制单人', '制单人', 80, 'by_op', 0),
  ('采购订单明细表1', 6, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('采购订单明细表1', 7, '名称', '名称', 120, 'goodsname', 0),
  ('采购订单明细表1', 8, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('采购订单明细表1', 9, '单位', '单位', 40, 'goodsunit', 0),
  ('采购订单明细表1', 10, '订货量', '订货量', 80, 'qty', 1),
  ('采购订单明细表1', 11, '订货金额', '订货金额', 80, 'amt', 1),
  ('采购订单明细表1', 12, '到货量', '到货量', 80, 'arriveqty', 1),
  ('采购订单明细表1', 13, '到货金额', '到货金额', 80, 'arriveamt', 1),
  ('采购订单明细表1', 14, '未到量', '未到量', 80, 'notqty', 1),
  ('采购订单明细表1', 15, '未到金额', '未到金额', 80, 'notamt', 1),
  ('采购订单明细表1', 16, '到货比率', '到货比率', 80, 'arriverate', 0),
  ('采购订单明细表2', 0, '制单日期', '制单日期', 95, 'billdate', 0),
  ('采购订单明细表2', 1, '单据编号', '单据编号', 145, 'billcode', 0),
  ('采购订单明细表2', 2, '厂商名称', '厂商名称', 120, 'by_provider', 0),
  ('采购订单明细表2', 3, '业务部门', '业务部门', 80, 'by_department', 0),
  ('采购订单明细表2', 4, '业务员', '业务员', 80, 'by_salesman', 0),
  ('采购订单明细表2', 5, '制单人', '制单人', 80, 'by_op', 0),
  ('采购订单明细表2', 6, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('采购订单明细表2', 7, '名称', '名称', 120, 'goodsname', 0),
  ('采购订单明细表2', 8, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('采购订单明细表2', 9, '单位', '单位', 40, 'goodsunit', 0),
  ('采购订单明细表2', 10, '订货量', '订货量', 80, 'qty', 1),
  ('采购订单明细表2', 11, '订货金额', '订货金额', 80, 'amt', 1),
  ('采购订单明细表2', 12, '到货量', '到货量', 80, 'arriveqty', 1),
  ('采购订单明细表2', 13, '到货金额', '到货金额', 80, 'arriveamt', 1),
  ('采购订单明细表2', 14, '未到量', '未到量', 80, 'notqty', 1),
  ('采购订单明细表2', 15, '未到金额', '未到金额', 80, 'notamt', 1),
  ('采购订单明细表2', 16, '到货比率', '到货比率', 80, 'arriverate', 0),
  ('采购入库汇总表0', 0, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('采购入库汇总表0', 1, '名称', '名称', 120, 'goodsname', 0),
  ('采购入库汇总表0', 2, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('采购入库汇总表0', 3, '单位', '单位', 40, 'goodsunit', 0),
  ('采购入库汇总表0', 4, '数量', '数量', 80, 'qty', 1),
  ('采购入库汇总表0', 5, '金额', '金额', 80, 'amt', 1),
  ('采购入库汇总表1', 0, '厂商编号', '厂商编号', 90, 'providercode', 0),
  ('采购入库汇总表1', 1, '厂商名称', '厂商名称', 150, 'by_provider', 0),
  ('采购入库汇总表1', 2, '数量', '数量', 80, 'qty', 1),
  ('采购入库汇总表1', 3, '金额', '金额', 80, 'amt', 1),
  ('采购退货汇总表0', 0, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('采购退货汇总表0', 1, '名称', '名称', 120, 'goodsname', 0),
  ('采购退货汇总表0', 2, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('采购退货汇总表0', 3, '单位', '单位', 40, 'goodsunit', 0),
  ('采购退货汇总表0', 4, '数量', '数量', 80, 'qty', 1),
  ('采购退货汇总表0', 5, '金额', '金额', 80, 'amt', 1),
  ('采购退货汇总表1', 0, '厂商编号', '厂商编号', 90, 'providercode', 0),
  ('采购退货汇总表1', 1, '厂商名称', '厂商名称', 150, 'by_provider', 0),
  ('采购退货汇总表1', 2, '数量', '数量', 80, 'qty', 1),
  ('采购退货汇总表1', 3, '金额', '金额', 80, 'amt', 1),
  ('采购入库明细表', 0, '制单日期', '制单日期', 95, 'billdate', 0),
  ('采购入库明细表', 1, '单据编号', '单据编号', 145, 'billcode', 0),
  ('采购入库明细表', 2, '厂商名称', '厂商名称', 120, 'by_provider', 0),
  ('采购入库明细表', 3, '业务部门', '业务部门', 80, 'by_department', 0),
  ('采购入库明细表', 4, '业务员', '业务员', 80, 'by_salesman', 0),
  ('采购入库明细表', 5, '制单人', '制单人', 80, 'by_op', 0),
  ('采购入库明细表', 6, '审核人', '审核人', 80, 'by_emp', 0),
  ('采购入库明细表', 7, '审核时间', '审核时间', 125, 'empdate', 0),
  ('采购入库明细表', 8, '发票号码', '发票号码', 80, 'invoiceno', 0),
  ('采购入库明细表', 9, '仓库', '仓库', 80, 'by_store', 0),
  ('采购入库明细表', 10, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('采购入库明细表', 11, '名称', '名称', 120, 'goodsname', 0),
  ('采购入库明细表', 12, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('采购入库明细表', 13, '单位', '单位', 40, 'goodsunit', 0),
  ('采购入库明细表', 14, '开单数量', '开单数量', 80, 'qty', 1),
  ('采购入库明细表', 15, '金额', '金额', 80, 'amt', 1),
  ('采购入库明细表', 16, '已出入库数量', '已出入库数量', 90, 'outinqty', 1),
  ('采购入库明细表', 17, '已引用数量', '已引用数量', 80, 'referqty', 1),
  ('采购入库明细表', 18, '引用单号', '引用单号', 145, 'by_referbillcode', 0),
  ('采购退货明细表', 0, '制单日期', '制单日期', 95, 'billdate', 0),
  ('采购退货明细表', 1, '单据编号', '单据编号', 145, 'billcode', 0),
  ('采购退货明细表', 2, '厂商名称', '厂商名称', 120, 'by_provider', 0),
  ('采购退货明细表', 3, '业务部门', '业务部门', 80, 'by_department', 0),
  ('采购退货明细表', 4, '业务员', '业务员', 80, 'by_salesman', 0),
  ('采购退货明细表', 5, '制单人', '制单人', 80, 'by_op', 0),
  ('采购退货明细表', 6, '审核人', '审核人', 80, 'by_emp', 0),
  ('采购退货明细表', 7, '审核时间', '审核时间', 125, 'empdate', 0),
  ('采购退货明细表', 8, '发票号码', '发票号码', 80, 'invoiceno', 0),
  ('采购退货明细表', 9, '仓库', '仓库', 80, 'by_store', 0),
  ('采购退货明细表', 10, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('采购退货明细表', 11, '名称', '名称', 120, 'goodsname', 0),
  ('采购退货明细表', 12, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('采购退货明细表', 13, '单位', '单位', 40, 'goodsunit', 0),
  ('采购退货明细表', 14, '开单数量', '开单数量', 80, 'qty', 1),
  ('采购退货明细表', 15, '金额', '金额', 80, 'amt', 1),
  ('采购退货明细表', 16, '已出入库数量', '已出入库数量', 90, 'outinqty', 1),
  ('采购退货明细表', 17, '已引用数量', '已引用数量', 80, 'referqty', 1),
  ('采购退货明细表', 18, '引用单号', '引用单号', 145, 'by_referbillcode', 0),
  ('采购明细', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('采购明细', 1, '单据类型', '单据类型', 80, 'by_billtype', 0),
  ('采购明细', 2, '制单日期', '制单日期', 95, 'billdate', 0),
  ('采购明细', 3, '厂商名称', '厂商名称', 120, 'by_provider', 0),
  ('采购明细', 4, '业务部门', '业务部门', 80, 'by_department', 0),
  ('采购明细', 5, '业务员', '业务员', 80, 'by_salesman', 0),
  ('采购明细', 6, '制单人', '制单人', 80, 'by_op', 0),
  ('采购明细', 7, '审核人', '审核人', 80, 'by_emp', 0),
  ('采购明细', 8, '审核时间', '审核时间', 125, 'empdate', 0),
  ('采购明细', 9, '发票号码', '发票号码', 80, 'invoiceno', 0),
  ('采购明细', 10, '仓库', '仓库', 80, 'by_store', 0),
  ('采购明细', 11, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('采购明细', 12, '名称', '名称', 120, 'goodsname', 0),
  ('采购明细', 13, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('采购明细', 14, '单位', '单位', 40, 'goodsunit', 0),
  ('采购明细', 15, '开单数量', '开单数量', 80, 'qty', 1),
  ('采购明细', 16, '金额', '金额', 80, 'amt', 1),
  ('采购明细', 17, '已出入库数量', '已出入库数量', 90, 'outinqty', 1),
  ('采购明细', 18, '已引用数量', '已引用数量', 80, 'referqty', 1),
  ('采购明细', 19, '引用单号', '引用单号', 145, 'by_referbillcode', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('外协业务汇总表0', '外协业务汇总表1', '外协业务明细表1', '外协明细', '采购订单汇总表', '采购订单明细表1', '采购订单明细表2', '采购入库汇总表0', '采购入库汇总表1', '采购退货汇总表0', '采购退货汇总表1', '采购入库明细表', '采购退货明细表', '采购明细');
-- 系统提醒-外协明细1: the reminder of due outsourcing receipts (v_ot_out).
delete from g_default where gridname in ('系统提醒-外协明细1');
delete from g_config where gridname in ('系统提醒-外协明细1');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('系统提醒-外协明细1', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('系统提醒-外协明细1', 1, '制单日期', '制单日期', 95, 'billdate', 0),
  ('系统提醒-外协明细1', 2, '预计收货', '预计收货', 95, 'rv_orderdate', 0),
  ('系统提醒-外协明细1', 3, '外协厂商', '外协厂商', 120, 'by_provider', 0),
  ('系统提醒-外协明细1', 4, '业务部门', '业务部门', 80, 'by_department', 0),
  ('系统提醒-外协明细1', 5, '业务员', '业务员', 80, 'by_salesman', 0),
  ('系统提醒-外协明细1', 6, '项目金额', '项目金额', 80, 'totalamt', 1),
  ('系统提醒-外协明细1', 7, '实际金额', '实际金额', 80, 'factamt', 1),
  ('系统提醒-外协明细1', 8, '关联单号', '关联单号', 145, 'by_referbillcode', 0),
  ('系统提醒-外协明细1', 9, '关联客户', '关联客户', 120, 'by_refercustomer', 0),
  ('系统提醒-外协明细1', 10, '备注', '备注', 160, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('系统提醒-外协明细1');
-- 系统提醒-采购订单明细1: the reminder of due purchase order lines (RE_AllReport 0/3, key by_id).
delete from g_default where gridname in ('系统提醒-采购订单明细1');
delete from g_config where gridname in ('系统提醒-采购订单明细1');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('系统提醒-采购订单明细1', 0, '预计到货', '预计到货', 95, 'revdate', 0),
  ('系统提醒-采购订单明细1', 1, '单据编号', '单据编号', 145, 'billcode', 0),
  ('系统提醒-采购订单明细1', 2, '厂商名称', '厂商名称', 120, 'by_provider', 0),
  ('系统提醒-采购订单明细1', 3, '业务部门', '业务部门', 80, 'by_department', 0),
  ('系统提醒-采购订单明细1', 4, '业务员', '业务员', 80, 'by_salesman', 0),
  ('系统提醒-采购订单明细1', 5, '制单人', '制单人', 80, 'by_op', 0),
  ('系统提醒-采购订单明细1', 6, '产品编号', '产品编号', 120, 'goodscode', 0),
  ('系统提醒-采购订单明细1', 7, '名称', '名称', 120, 'goodsname', 0),
  ('系统提醒-采购订单明细1', 8, '规格型号', '规格型号', 120, 'goodsmodal', 0),
  ('系统提醒-采购订单明细1', 9, '单位', '单位', 40, 'goodsunit', 0),
  ('系统提醒-采购订单明细1', 10, '订货量', '订货量', 80, 'qty', 1),
  ('系统提醒-采购订单明细1', 11, '订货金额', '订货金额', 80, 'amt', 1),
  ('系统提醒-采购订单明细1', 12, '到货量', '到货量', 80, 'arriveqty', 1),
  ('系统提醒-采购订单明细1', 13, '到货金额', '到货金额', 80, 'arriveamt', 1),
  ('系统提醒-采购订单明细1', 14, '未到量', '未到量', 80, 'notqty', 1),
  ('系统提醒-采购订单明细1', 15, '未到金额', '未到金额', 80, 'notamt', 1),
  ('系统提醒-采购订单明细1', 16, '到货比率', '到货比率', 80, 'arriverate', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('系统提醒-采购订单明细1');
-- 系统提醒-账款明细1: the reminders of due receivables and payables (v_tx_counteract).
delete from g_default where gridname in ('系统提醒-账款明细1');
delete from g_config where gridname in ('系统提醒-账款明细1');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('系统提醒-账款明细1', 0, '到期日期', '到期日期', 95, 'warndate', 0),
  ('系统提醒-账款明细1', 1, '往来单位', '往来单位', 150, 'by_company', 0),
  ('系统提醒-账款明细1', 2, '联系人', '联系人', 80, 'by_linkman', 0),
  ('系统提醒-账款明细1', 3, '联系电话', '联系电话', 100, 'by_phone', 0),
  ('系统提醒-账款明细1', 4, '单据类型', '单据类型', 80, 'by_billtype', 0),
  ('系统提醒-账款明细1', 5, '单据编号', '单据编号', 145, 'billcode', 0),
  ('系统提醒-账款明细1', 6, '单据日期', '单据日期', 95, 'billdate', 0),
  ('系统提醒-账款明细1', 7, '单据金额', '单据金额', 80, 'totalamt', 1),
  ('系统提醒-账款明细1', 8, '已结金额', '已结金额', 80, 'referamt', 1),
  ('系统提醒-账款明细1', 9, '未结金额', '未结金额', 80, 'by_shouldamt', 1),
  ('系统提醒-账款明细1', 10, '业务员', '业务员', 80, 'by_salesman', 0),
  ('系统提醒-账款明细1', 11, '备注', '备注', 160, 'remark', 0);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('系统提醒-账款明细1');
-- business
-- The customer business reports (RE_AllReport 6/0, 6/1, 6/2, 6/3, 6/17), their drill-down over the order
-- view, and the turnover reports (4/0, 4/1, 4/2); keys after the columns; amounts summed in the total row
-- (the order's figures that repeat on each line of 客户业务项目明细表2 are not summed).
delete from g_default where gridname in ('客户业务日报表', '客户业务月报表', '客户业务汇总表0', '客户业务汇总表1', '统计分析-业务明细1', '客户业务项目明细表2', '日营业额汇总表', '月营业额汇总表', '营业额明细');
delete from g_config where gridname in ('客户业务日报表', '客户业务月报表', '客户业务汇总表0', '客户业务汇总表1', '统计分析-业务明细1', '客户业务项目明细表2', '日营业额汇总表', '月营业额汇总表', '营业额明细');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('客户业务日报表', 0, '日期', '日期', 100, 'curdate', 0),
  ('客户业务日报表', 1, '业务单数', '业务单数', 70, 'billcount', 1),
  ('客户业务日报表', 2, '项目金额', '项目金额', 90, 'totalamt', 1),
  ('客户业务日报表', 3, '送货费用', '送货费用', 80, 'examt', 1),
  ('客户业务日报表', 4, '安装费用', '安装费用', 80, 'otheramt', 1),
  ('客户业务日报表', 5, '优惠金额', '优惠金额', 80, 'discamt', 1),
  ('客户业务日报表', 6, '实际金额', '实际金额', 90, 'factamt', 1),
  ('客户业务日报表', 7, '已收金额', '已收金额', 90, 'payamt', 1),
  ('客户业务日报表', 8, '应收余额', '应收余额', 90, 'oweamt', 1),
  ('客户业务月报表', 0, '月份', '月份', 100, 'curmonth', 0),
  ('客户业务月报表', 1, '业务单数', '业务单数', 70, 'billcount', 1),
  ('客户业务月报表', 2, '项目金额', '项目金额', 90, 'totalamt', 1),
  ('客户业务月报表', 3, '送货费用', '送货费用', 80, 'examt', 1),
  ('客户业务月报表', 4, '安装费用', '安装费用', 80, 'otheramt', 1),
  ('客户业务月报表', 5, '优惠金额', '优惠金额', 80, 'discamt', 1),
  ('客户业务月报表', 6, '实际金额', '实际金额', 90, 'factamt', 1),
  ('客户业务月报表', 7, '已收金额', '已收金额', 90, 'payamt', 1),
  ('客户业务月报表', 8, '应收余额', '应收余额', 90, 'oweamt', 1),
  ('客户业务汇总表0', 0, '客户编号', '客户编号', 90, 'code', 0),
  ('客户业务汇总表0', 1, '客户名称', '客户名称', 160, 'name', 0),
  ('客户业务汇总表0', 2, '业务单数', '业务单数', 70, 'billcount', 1),
  ('客户业务汇总表0', 3, '项目金额', '项目金额', 90, 'totalamt', 1),
  ('客户业务汇总表0', 4, '送货费用', '送货费用', 80, 'examt', 1),
  ('客户业务汇总表0', 5, '安装费用', '安装费用', 80, 'otheramt', 1),
  ('客户业务汇总表0', 6, '优惠金额', '优惠金额', 80, 'discamt', 1),
  ('客户业务汇总表0', 7, '实际金额', '实际金额', 90, 'factamt', 1),
  ('客户业务汇总表0', 8, '已收金额', '已收金额', 90, 'payamt', 1),
  ('客户业务汇总表0', 9, '应收余额', '应收余额', 90, 'oweamt', 1),
  ('客户业务汇总表1', 0, '部门编号', '部门编号', 90, 'code', 0),
  ('客户业务汇总表1', 1, '部门名称', '部门名称', 120, 'name', 0),
  ('客户业务汇总表1', 2, '业务单数', '业务单数', 70, 'billcount', 1),
  ('客户业务汇总表1', 3, '项目金额', '项目金额', 90, 'totalamt', 1),
  ('客户业务汇总表1', 4, '送货费用', '送货费用', 80, 'examt', 1),
  ('客户业务汇总表1', 5, '安装费用', '安装费用', 80, 'otheramt', 1),
  ('客户业务汇总表1', 6, '优惠金额', '优惠金额', 80, 'discamt', 1),
  ('客户业务汇总表1', 7, '实际金额', '实际金额', 90, 'factamt', 1),
  ('客户业务汇总表1', 8, '已收金额', '已收金额', 90, 'payamt', 1),
  ('客户业务汇总表1', 9, '应收余额', '应收余额', 90, 'oweamt', 1),
  ('统计分析-业务明细1', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('统计分析-业务明细1', 1, '开单日期', '开单日期', 135, 'billdate', 0),
  ('统计分析-业务明细1', 2, '业务状态', '业务状态', 80, 'by_billstate', 0),
  ('统计分析-业务明细1', 3, '客户编号', '客户编号', 90, 'by_customercode', 0),
  ('统计分析-业务明细1', 4, '客户名称', '客户名称', 150, 'by_customer', 0),
  ('统计分析-业务明细1', 5, '业务部门', '业务部门', 90, 'by_department', 0),
  ('统计分析-业务明细1', 6, '业务员', '业务员', 80, 'by_salesman', 0),
  ('统计分析-业务明细1', 7, '项目金额', '项目金额', 90, 'totalamt', 1),
  ('统计分析-业务明细1', 8, '送货费用', '送货费用', 80, 'examt', 1),
  ('统计分析-业务明细1', 9, '安装费用', '安装费用', 80, 'otheramt', 1),
  ('统计分析-业务明细1', 10, '优惠金额', '优惠金额', 80, 'discamt', 1),
  ('统计分析-业务明细1', 11, '实际金额', '实际金额', 90, 'factamt', 1),
  ('统计分析-业务明细1', 12, '已收金额', '已收金额', 90, 'by_referpayamt', 1),
  ('统计分析-业务明细1', 13, '审核时间', '审核时间', 135, 'empdate', 0),
  ('客户业务项目明细表2', 0, '单据编号', '单据编号', 165, 'billcode', 0),
  ('客户业务项目明细表2', 1, '开单日期', '开单日期', 95, 'billdate', 0),
  ('客户业务项目明细表2', 2, '客户编号', '客户编号', 90, 'by_customercode', 0),
  ('客户业务项目明细表2', 3, '客户名称', '客户名称', 150, 'by_customer', 0),
  ('客户业务项目明细表2', 4, '业务状态', '业务状态', 80, 'by_billstate', 0),
  ('客户业务项目明细表2', 5, '产品编号', '产品编号', 90, 'by_goodscode', 0),
  ('客户业务项目明细表2', 6, '产品名称', '产品名称', 120, 'by_goodsname', 0),
  ('客户业务项目明细表2', 7, '内容', '内容', 150, 'content', 0),
  ('客户业务项目明细表2', 8, '长', '长', 60, 'width', 1),
  ('客户业务项目明细表2', 9, '宽', '宽', 60, 'height', 1),
  ('客户业务项目明细表2', 10, '份数', '份数', 60, 'number', 1),
  ('客户业务项目明细表2', 11, '数量', '数量', 60, 'qty', 1),
  ('客户业务项目明细表2', 12, '单价', '单价', 80, 'price', 1),
  ('客户业务项目明细表2', 13, '金额', '金额', 90, 'amt', 1),
  ('客户业务项目明细表2', 14, '项目金额', '项目金额', 90, 'by_itemamt', 1),
  ('客户业务项目明细表2', 15, '送货费用', '送货费用', 80, 'by_examt', 1),
  ('客户业务项目明细表2', 16, '安装费用', '安装费用', 80, 'by_otheramt', 1),
  ('客户业务项目明细表2', 17, '优惠金额', '优惠金额', 80, 'by_discamt', 1),
  ('客户业务项目明细表2', 18, '实际金额', '实际金额', 90, 'by_factamt', 1),
  ('客户业务项目明细表2', 19, '应收金额', '应收金额', 90, 'by_totalamt', 1),
  ('客户业务项目明细表2', 20, '已收金额', '已收金额', 90, 'by_referamt', 1),
  ('客户业务项目明细表2', 21, '未收金额', '未收金额', 90, 'by_shouldamt', 1),
  ('客户业务项目明细表2', 22, '应收余额', '应收余额', 90, 'by_balance', 1),
  ('日营业额汇总表', 0, '日期', '日期', 100, 'curdate', 0),
  ('日营业额汇总表', 1, '业务单数', '业务单数', 70, 'billcount', 1),
  ('日营业额汇总表', 2, '营业额', '营业额', 100, 'factamt', 1),
  ('日营业额汇总表', 3, '已收金额', '已收金额', 100, 'payamt', 1),
  ('日营业额汇总表', 4, '应收余额', '应收余额', 100, 'oweamt', 1),
  ('月营业额汇总表', 0, '月份', '月份', 100, 'curmonth', 0),
  ('月营业额汇总表', 1, '业务单数', '业务单数', 70, 'billcount', 1),
  ('月营业额汇总表', 2, '营业额', '营业额', 100, 'factamt', 1),
  ('月营业额汇总表', 3, '已收金额', '已收金额', 100, 'payamt', 1),
  ('月营业额汇总表', 4, '应收余额', '应收余额', 100, 'oweamt', 1),
  ('营业额明细', 0, '单据类型', '单据类型', 80, 'by_billtype', 0),
  ('营业额明细', 1, '单据编号', '单据编号', 165, 'billcode', 0),
  ('营业额明细', 2, '开单日期', '开单日期', 95, 'by_billdate', 0),
  ('营业额明细', 3, '审核时间', '审核时间', 135, 'by_empdate', 0),
  ('营业额明细', 4, '客户名称', '客户名称', 150, 'by_customer', 0),
  ('营业额明细', 5, '业务部门', '业务部门', 90, 'by_department', 0),
  ('营业额明细', 6, '营业额', '营业额', 90, 'factamt', 1),
  ('营业额明细', 7, '已收金额', '已收金额', 90, 'payamt', 1),
  ('营业额明细', 8, '应收余额', '应收余额', 90, 'oweamt', 1);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('客户业务日报表', '客户业务月报表', '客户业务汇总表0', '客户业务汇总表1', '统计分析-业务明细1', '客户业务项目明细表2', '日营业额汇总表', '月营业额汇总表', '营业额明细');
-- The stock reports (RE_AllReport family 2) over the movements the books posted: the keys
-- (by_id; by_referbilltype, by_referbillid and, in 出入库明细表, by_inoutflag) come after the
-- columns. 出入库明细表 lists every movement with what leaves counted negative, so its total is
-- the stock and value the movements leave.
delete from g_default where gridname in ('库存汇总表', '入库汇总表', '出库汇总表', '入库明细表', '出库明细表', '出入库明细表');
delete from g_config where gridname in ('库存汇总表', '入库汇总表', '出库汇总表', '入库明细表', '出库明细表', '出入库明细表');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('库存汇总表', 0, '产品编号', '产品编号', 120, 'by_goodsno', 0),
  ('库存汇总表', 1, '名称', '名称', 120, 'by_goodsname', 0),
  ('库存汇总表', 2, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('库存汇总表', 3, '单位', '单位', 40, 'by_goodsunit', 0),
  ('库存汇总表', 4, '期初-数量', '期初-数量', 100, 'openqty', 1),
  ('库存汇总表', 5, '期初-金额', '期初-金额', 100, 'openamt', 1),
  ('库存汇总表', 6, '本期-收入数量', '本期-收入数量', 100, 'inqty', 1),
  ('库存汇总表', 7, '本期-收入金额', '本期-收入金额', 100, 'inamt', 1),
  ('库存汇总表', 8, '本期-发出数量', '本期-发出数量', 100, 'outqty', 1),
  ('库存汇总表', 9, '本期-发出金额', '本期-发出金额', 100, 'outamt', 1),
  ('库存汇总表', 10, '期末-数量', '期末-数量', 100, 'closeqty', 1),
  ('库存汇总表', 11, '期末-金额', '期末-金额', 100, 'closeamt', 1),
  ('入库汇总表', 0, '产品编号', '产品编号', 120, 'by_goodsno', 0),
  ('入库汇总表', 1, '名称', '名称', 120, 'by_goodsname', 0),
  ('入库汇总表', 2, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('入库汇总表', 3, '单位', '单位', 40, 'by_goodsunit', 0),
  ('入库汇总表', 4, '数量', '数量', 80, 'qty', 1),
  ('入库汇总表', 5, '金额', '金额', 80, 'amt', 1),
  ('出库汇总表', 0, '产品编号', '产品编号', 120, 'by_goodsno', 0),
  ('出库汇总表', 1, '名称', '名称', 120, 'by_goodsname', 0),
  ('出库汇总表', 2, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('出库汇总表', 3, '单位', '单位', 40, 'by_goodsunit', 0),
  ('出库汇总表', 4, '数量', '数量', 80, 'qty', 1),
  ('出库汇总表', 5, '金额', '金额', 80, 'amt', 1),
  ('入库明细表', 0, '业务类型', '业务类型', 145, 'by_billtype', 0),
  ('入库明细表', 1, '引用单号', '引用单号', 145, 'by_referbillcode', 0),
  ('入库明细表', 2, '制单日期', '制单日期', 85, 'billdate', 0),
  ('入库明细表', 3, '单据编号', '单据编号', 145, 'billcode', 0),
  ('入库明细表', 4, '业务部门', '业务部门', 80, 'by_department', 0),
  ('入库明细表', 5, '业务员', '业务员', 80, 'by_salesman', 0),
  ('入库明细表', 6, '制单人', '制单人', 80, 'by_op', 0),
  ('入库明细表', 7, '审核人', '审核人', 80, 'by_emp', 0),
  ('入库明细表', 8, '审核时间', '审核时间', 125, 'empdate', 0),
  ('入库明细表', 9, '仓库', '仓库', 80, 'by_store', 0),
  ('入库明细表', 10, '产品编号', '产品编号', 120, 'by_goodsno', 0),
  ('入库明细表', 11, '名称', '名称', 120, 'by_goodsname', 0),
  ('入库明细表', 12, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('入库明细表', 13, '单位', '单位', 40, 'by_goodsunit', 0),
  ('入库明细表', 14, '数量', '数量', 80, 'qty', 1),
  ('入库明细表', 15, '金额', '金额', 80, 'amt', 1),
  ('出库明细表', 0, '业务类型', '业务类型', 145, 'by_billtype', 0),
  ('出库明细表', 1, '引用单号', '引用单号', 145, 'by_referbillcode', 0),
  ('出库明细表', 2, '制单日期', '制单日期', 85, 'billdate', 0),
  ('出库明细表', 3, '单据编号', '单据编号', 145, 'billcode', 0),
  ('出库明细表', 4, '业务部门', '业务部门', 80, 'by_department', 0),
  ('出库明细表', 5, '业务员', '业务员', 80, 'by_salesman', 0),
  ('出库明细表', 6, '制单人', '制单人', 80, 'by_op', 0),
  ('出库明细表', 7, '审核人', '审核人', 80, 'by_emp', 0),
  ('出库明细表', 8, '审核时间', '审核时间', 125, 'empdate', 0),
  ('出库明细表', 9, '仓库', '仓库', 80, 'by_store', 0),
  ('出库明细表', 10, '产品编号', '产品编号', 120, 'by_goodsno', 0),
  ('出库明细表', 11, '名称', '名称', 120, 'by_goodsname', 0),
  ('出库明细表', 12, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('出库明细表', 13, '单位', '单位', 40, 'by_goodsunit', 0),
  ('出库明细表', 14, '数量', '数量', 80, 'qty', 1),
  ('出库明细表', 15, '金额', '金额', 80, 'amt', 1),
  ('出入库明细表', 0, '业务类型', '业务类型', 145, 'by_billtype', 0),
  ('出入库明细表', 1, '引用单号', '引用单号', 145, 'by_referbillcode', 0),
  ('出入库明细表', 2, '单据属性', '单据属性', 80, 'by_inoutflag', 0),
  ('出入库明细表', 3, '制单日期', '制单日期', 85, 'billdate', 0),
  ('出入库明细表', 4, '单据编号', '单据编号', 145, 'billcode', 0),
  ('出入库明细表', 5, '业务部门', '业务部门', 80, 'by_department', 0),
  ('出入库明细表', 6, '业务员', '业务员', 80, 'by_salesman', 0),
  ('出入库明细表', 7, '制单人', '制单人', 80, 'by_op', 0),
  ('出入库明细表', 8, '审核人', '审核人', 80, 'by_emp', 0),
  ('出入库明细表', 9, '审核时间', '审核时间', 125, 'empdate', 0),
  ('出入库明细表', 10, '仓库', '仓库', 80, 'by_store', 0),
  ('出入库明细表', 11, '产品编号', '产品编号', 120, 'by_goodsno', 0),
  ('出入库明细表', 12, '名称', '名称', 120, 'by_goodsname', 0),
  ('出入库明细表', 13, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('出入库明细表', 14, '单位', '单位', 40, 'by_goodsunit', 0),
  ('出入库明细表', 15, '数量', '数量', 80, 'qty', 1),
  ('出入库明细表', 16, '金额', '金额', 80, 'amt', 1);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('库存汇总表', '入库汇总表', '出库汇总表', '入库明细表', '出库明细表', '出入库明细表');
-- The reminder lists of the navigation page: deliveries and installations due or overdue
-- (v_ss_service, key serviceid after the columns) and stock outside its limits (v_st_partstock,
-- key storeid).
delete from g_default where gridname in ('系统提醒-业务明细1', '系统提醒-业务明细2', '系统提醒-仓库明细1');
delete from g_config where gridname in ('系统提醒-业务明细1', '系统提醒-业务明细2', '系统提醒-仓库明细1');
insert into g_default (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) values
  ('系统提醒-业务明细1', 0, '业务编号', '业务编号', 165, 'billcode', 0),
  ('系统提醒-业务明细1', 1, '开单日期', '开单日期', 90, 'billdate', 0),
  ('系统提醒-业务明细1', 2, '客户名称', '客户名称', 160, 'by_customer', 0),
  ('系统提醒-业务明细1', 3, '联系人', '联系人', 80, 'linkman', 0),
  ('系统提醒-业务明细1', 4, '联系电话', '联系电话', 110, 'phone', 0),
  ('系统提醒-业务明细1', 5, '送货地址', '送货地址', 200, 'ex_adr', 0),
  ('系统提醒-业务明细1', 6, '预约送货', '预约送货', 90, 'ex_orderdate', 0),
  ('系统提醒-业务明细1', 7, '业务员', '业务员', 80, 'by_salesman', 0),
  ('系统提醒-业务明细1', 8, '业务部门', '业务部门', 80, 'by_department', 0),
  ('系统提醒-业务明细1', 9, '实际金额', '实际金额', 90, 'factamt', 1),
  ('系统提醒-业务明细2', 0, '业务编号', '业务编号', 165, 'billcode', 0),
  ('系统提醒-业务明细2', 1, '开单日期', '开单日期', 90, 'billdate', 0),
  ('系统提醒-业务明细2', 2, '客户名称', '客户名称', 160, 'by_customer', 0),
  ('系统提醒-业务明细2', 3, '联系人', '联系人', 80, 'linkman', 0),
  ('系统提醒-业务明细2', 4, '联系电话', '联系电话', 110, 'phone', 0),
  ('系统提醒-业务明细2', 5, '安装地址', '安装地址', 200, 'is_adr', 0),
  ('系统提醒-业务明细2', 6, '预约安装', '预约安装', 90, 'is_orderdate', 0),
  ('系统提醒-业务明细2', 7, '业务员', '业务员', 80, 'by_salesman', 0),
  ('系统提醒-业务明细2', 8, '业务部门', '业务部门', 80, 'by_department', 0),
  ('系统提醒-业务明细2', 9, '实际金额', '实际金额', 90, 'factamt', 1),
  ('系统提醒-仓库明细1', 0, '仓库', '仓库', 90, 'by_store', 0),
  ('系统提醒-仓库明细1', 1, '编号', '编号', 100, 'by_goodsno', 0),
  ('系统提醒-仓库明细1', 2, '名称', '名称', 140, 'by_goodsname', 0),
  ('系统提醒-仓库明细1', 3, '规格型号', '规格型号', 120, 'by_goodsmodal', 0),
  ('系统提醒-仓库明细1', 4, '单位', '单位', 50, 'by_goodsunit', 0),
  ('系统提醒-仓库明细1', 5, '品牌', '品牌', 80, 'by_goodsbrand', 0),
  ('系统提醒-仓库明细1', 6, '最小库存', '最小库存', 80, 'minstock', 1),
  ('系统提醒-仓库明细1', 7, '最大库存', '最大库存', 80, 'maxstock', 1),
  ('系统提醒-仓库明细1', 8, '库存', '库存', 80, 'stock', 1),
  ('系统提醒-仓库明细1', 9, '占用库存', '占用库存', 80, 'by_usestock', 1);
insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment)
  select gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment from g_default
  where gridname in ('系统提醒-业务明细1', '系统提醒-业务明细2', '系统提醒-仓库明细1');
