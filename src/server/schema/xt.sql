-- System tables of an account set: settings, numbering rules, permission groups,
-- remembered query fields.

create table if not exists xt_accountset (
  accountsetid  integer primary key,
  cfgkey        text not null,
  cfgvalues     text,
  name          text,
  remark        text,
  typeflag      integer not null default 0
);

create table if not exists xt_billconfig (
  billconfigid     integer primary key,
  billtype         text not null,
  billmark         text(8),
  codetype         text(6),
  separator        text(1),
  startno          text(8),
  departmentlimit  boolean not null default 0,
  dateseparator    boolean not null default 0,
  example          text(50),
  tablename        text(50),
  supplycode       boolean not null default 0
);

-- Running numbers handed out by saves, per rule, department and code prefix.
create table if not exists xt_billno (
  billconfigid  integer not null,
  departmentid  integer not null default 0,
  prefix        text not null,
  lastno        integer not null,
  primary key (billconfigid, departmentid, prefix)
);

create table if not exists xt_authority (
  authorityid  integer primary key,
  name         text(50) not null,
  namecode     text,
  sysflag      boolean not null default 0
);

create table if not exists xt_authoritydetail (
  authoritydetailid  integer primary key,
  authorityid        integer not null references xt_authority(authorityid) on delete cascade,
  tablecode          text(7) not null
);
create index if not exists ix_xt_authoritydetail on xt_authoritydetail(authorityid);

-- The folders under 图片存放目录 (the setting picpath) the account set's stored files were written
-- to: a file stored before the setting changed is looked for there (methods/storedfiles.h).
-- Written by the server alone.
create table if not exists xt_filefolder (
  filefolderid  integer primary key autoincrement,
  folder        text not null unique
);

create table if not exists xt_rememberquery (
  staffid   integer not null,
  caption   text not null,
  queryidx  integer not null default 0,
  primary key (staffid, caption)
);

-- Settings every account set starts with. The remark texts choose the editor's checks,
-- row 1 is the page size.
insert or ignore into xt_accountset (accountsetid, cfgkey, cfgvalues, name, remark, typeflag) values
  (1,  'pagesize',                '30', '列表每页显示的记录数', '每页记录数（1-1000）', 0),
  (2,  'printpreview',            '1',  '打印单据时先预览', '1---是   0---否', 0),
  (3,  'defaultprint',            '0',  '新单据默认勾选保存后打印', '1---是   0---否', 0),
  (4,  'hidezerostock',           '0',  '不显示零库存的产品', '1---是   0---否', 0),
  (5,  'defaultchargedate',       '1',  '结算日期默认为当天', '1---是   0---否', 0),
  (6,  'defaultsalesman',         '1',  '新单据默认业务员为操作员本人', '1---是   0---否', 0),
  (7,  'softname',                '',   '主窗口标题', '为空时显示默认标题', 0),
  (8,  'naviname',                '翔衡软件', '导航页标题', '导航页上显示的标题', 0),
  (9,  'exisdispatch',            '0',  '送货安装需派工', '1---是   0---否', 0),
  (10, 'defaultdesign',           '0',  '新明细默认设计员为操作员本人', '1---是   0---否', 0),
  (11, 'signature',               '',   '短信签名', '短信末尾附加的签名', 0),
  (12, 'usenewprice',             '0',  '客户开单取最近一次单价', '1---是   0---否', 0),
  (13, 'useaccountname',          '0',  '打印单据标题使用帐套名称', '1---是   0---否', 0),
  (14, 'amtpoint',                '2',  '金额保留小数位数', '-1---自动   0---不保留小数   1---1位小数   2---2位小数   3---3位小数   4---4位小数', 0),
  (15, 'acreagepoint',            '3',  '面积保留小数位数', '-1---自动   0---不保留小数   1---1位小数   2---2位小数   3---3位小数   4---4位小数', 0),
  (16, 'outpricetoitemcostprice', '0',  '外协价格作为明细成本价', '1---是   0---否', 0),
  (17, 'birthdayahead',           '3',  '生日提前提醒天数', '生日提醒', 0),
  (18, 'chargeahead',             '3',  '账款提前提醒天数', '账款提醒', 0),
  (19, 'otahead',                 '3',  '外协收货提前提醒天数', '外协收货提醒', 0),
  (20, 'ppahead',                 '3',  '采购订单提前提醒天数', '采购订单提醒', 0),
  (21, 'expressorderahead',       '3',  '预约送货提前提醒天数', '预约送货提醒', 0),
  (22, 'installorderahead',       '3',  '预约安装提前提醒天数', '预约安装提醒', 0),
  (23, 'picpath',                 '',   '图片存放目录', '服务器电脑上路径', 0),
  (24, 'smssend',                 '1',  '通过短信猫发送短信', '1---是   0---否', 0);

-- Numbering rules; the key is the bill code series the editors ask for.
insert or ignore into xt_billconfig
  (billconfigid, billtype, billmark, codetype, separator, startno, departmentlimit, dateseparator, example, tablename, supplycode) values
  (4,  '采购订单',     'CD', '年月日', '', '0001', 0, 0, '', 'pp_order', 0),
  (5,  '采购入库退货', 'CG', '年月日', '', '0001', 0, 0, '', 'pp_purchase', 0),
  (7,  '业务单',       'YW', '年月日', '', '0001', 0, 0, '', 'ss_service', 0),
  (8,  '外协单',       'WX', '年月日', '', '0001', 0, 0, '', 'ot_out', 0),
  (9,  '报价单',       'BJ', '年月日', '', '0001', 0, 0, '', 'ss_quote', 0),
  (11, '收款单',       'SK', '年月日', '', '0001', 0, 0, '', 'ac_charge', 0),
  (12, '付款单',       'FK', '年月日', '', '0001', 0, 0, '', 'ac_charge', 0),
  (19, '出入库单',     'CR', '年月日', '', '0001', 0, 0, '', 'st_inout', 0),
  (20, '调拨单',       'DB', '年月日', '', '0001', 0, 0, '', 'st_allot', 0),
  (23, '盘点单',       'PD', '年月日', '', '0001', 0, 0, '', 'st_bal', 0),
  (26, '调价单',       'TJ', '年月日', '', '0001', 0, 0, '', 'st_adjust', 0),
  (31, '补充应收应付', 'BC', '年月日', '', '0001', 0, 0, '', 'ac_rebate', 0),
  (32, '账户转账',     'ZZ', '年月日', '', '0001', 0, 0, '', 'ac_bankmove', 0),
  (33, '应收应付对冲', 'DC', '年月日', '', '0001', 0, 0, '', 'ac_counteract', 0),
  (34, '其他收入',     'SR', '年月日', '', '0001', 0, 0, '', 'ac_income', 0),
  (35, '费用支出',     'FY', '年月日', '', '0001', 0, 0, '', 'ac_cash', 0),
  (39, '员工借款',     'JK', '年月日', '', '0001', 0, 0, '', 'ac_loan', 0);

insert or ignore into xt_authority (authorityid, name, namecode, sysflag) values (1, '系统管理员', 'XTGLY', 1);

-- The client takes an operator whose permission group names contain "系统管理员" for an
-- administrator, so that word belongs to the built-in group 1 alone: no other group may
-- carry it, and group 1 keeps it.
create trigger if not exists xt_authority_admin_name_insert before insert on xt_authority
  when instr(new.name, '系统管理员') > 0 and coalesce(new.authorityid, 0) <> 1
  begin select raise(abort, '只有系统管理员权限组的名称可以包含“系统管理员”，请重新输入！'); end;
create trigger if not exists xt_authority_admin_name_update before update of name, authorityid on xt_authority
  when (instr(new.name, '系统管理员') > 0) <> (new.authorityid = 1)
  begin select raise(abort, '只有系统管理员权限组的名称可以包含“系统管理员”，请重新输入！'); end;

-- The system log written by the server; the client reads v_xt_log and deletes rows.
create table if not exists xt_log (
  logid      integer primary key,
  opid       integer,
  opdate     datetime,
  billcode   text,
  opcontent  text
);

-- The operator's toolbar buttons ("N0" is a separator).
create table if not exists aa_stafftoolsbarbtn (
  stafftoolsbarbtnid  integer primary key,
  opid                integer not null,
  menuitem            text not null,
  btnno               integer not null,
  imageno             integer not null default -1,
  btnflag             integer not null default 0
);
create index if not exists ix_aa_stafftoolsbarbtn on aa_stafftoolsbarbtn(opid);
