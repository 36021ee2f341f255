-- knows.mdb: the tips shown after login.
create table if not exists knows (
  recid    integer primary key,
  content  text not null
);
insert or ignore into knows (recid, content) values
  (1, '列表中的列可以在右键菜单“表格列配置”中自行选择、排序和改名，配置按操作员保存。'),
  (2, '在查询框中输入名称的拼音首字母即可快速查找客户、产品和员工，例如输入 GGGS 查找“广告公司”。'),
  (3, '单据保存时可勾选“打印单据”，保存后直接打印；打印样式可在“工具→打印配置”中调整。'),
  (4, '业务单依次经过业务确认、设计样图、加工制作、送货安装、业务结算和业务审核，每个环节都有自己的窗口。'),
  (5, '离开电脑时可使用“离开锁定”，回来后输入自己的密码即可继续工作。');
-- A folder made by an earlier version keeps its tips, but the tip that named the menu entry by
-- another name than the menu's is corrected (unless the shop wrote its own text there).
update knows set content = '单据保存时可勾选“打印单据”，保存后直接打印；打印样式可在“工具→打印配置”中调整。'
  where recid = 3 and content = '单据保存时可勾选“打印单据”，保存后直接打印；打印样式可在“打印样式设置”中调整。';
