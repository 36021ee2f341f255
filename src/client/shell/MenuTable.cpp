/*
 * Holds the whole menu as one constant table and answers lookups in it. Small builder functions
 * turn each entry into a MenuCommand with its level, caption, hiding rule, run test and way of
 * opening. The order of the rows is the structure: an item belongs to the nearest earlier row one
 * level up, and buildMenus, HiddenMenuItems and ParentMenuCommand depend on that. MenuCommands
 * gives out the table for walking and FindMenuCommand a row by item name. Both refer to the
 * table's own rows and not to copies, which ParentMenuCommand needs in order to walk back.
 */
#include "MenuTable.h"

#include <array>

namespace xh::client {

namespace {

// Row builders, so that each row of the table reads like the menu it describes.
constexpr MenuCommand topMenu(const char *item, const char *caption, rights::Code wholeMenuCode = {})
{
    // The values are positional: item, level, caption, hide, hideCode, test, testCode,
    // refusalNames, open, target. followUp and sameAs are left at their defaults. A top menu given
    // no code, as N66 and N104 are, gets MenuHide::None and stays visible to every operator.
    // MenuOpen::None is what makes buildMenus create a menu here instead of a command.
    return {item, 1, caption, wholeMenuCode.empty() ? MenuHide::None : MenuHide::Code, wholeMenuCode, MenuTest::None, {},
            nullptr, MenuOpen::None, nullptr};
}
// A submenu has no code of its own: MenuHide::Children makes HiddenMenuItems hide it once each of
// its items is hidden. N33, for example, goes when N31, N197 and N32 are all hidden, and stays
// while one of them is visible.
constexpr MenuCommand subMenu(int level, const char *item, const char *caption)
{
    return {item, level, caption, MenuHide::Children, {}, MenuTest::None, {}, nullptr, MenuOpen::None, nullptr};
}
// A function of the catalogue: hidden by its 隐藏, opened with its 浏览.
constexpr MenuCommand browse(int level, const char *item, const char *caption, rights::Code hideCode, rights::Code browseCode,
                             const char *names, MenuOpen open, const char *target)
{
    // The two codes act in opposite ways and are tested apart. Holding hideCode takes the item out
    // of the menu; lacking browseCode leaves it visible but refuses it. For N31, an operator
    // without 浏览 who does not hold 隐藏 sees the item, and a click shows the refusal built from the
    // names 基础数据->部门目录.
    return {item, level, caption, MenuHide::Code, hideCode, MenuTest::Browse, browseCode, names, open, target};
}
// A command that is refused to whoever holds the code, administrators excepted. With hiddenByCode
// the same code also hides the item, as for N128 and N160. Without it, as for N92, the item stays
// in the menu and the holder learns from the refusal text why it does not open.
constexpr MenuCommand restricted(int level, const char *item, const char *caption, bool hiddenByCode, rights::Code code,
                                 const char *names, MenuOpen open, const char *target)
{
    return {item, level, caption, hiddenByCode ? MenuHide::Code : MenuHide::None, hiddenByCode ? code : rights::Code{},
            MenuTest::Restriction, code, names, open, target};
}
// The run test is the administrator role itself, so no code is stored. The caller chooses what
// others see: with MenuHide::Always, as for N3, the item is gone for them; with MenuHide::None, as
// for N98, it stays and a click shows the administrator refusal. MenuHide::Code does not fit here,
// because hideCode is left empty.
constexpr MenuCommand adminOnly(int level, const char *item, const char *caption, MenuHide hide, MenuOpen open,
                                const char *target)
{
    return {item, level, caption, hide, {}, MenuTest::Administrator, {}, nullptr, open, target};
}
// Neither hidden nor refused by any right. The command can still be disabled, since
// CommandAvailable also wants a built-in command or a registered form under its item name.
constexpr MenuCommand plain(int level, const char *item, const char *caption, MenuOpen open, const char *target)
{
    return {item, level, caption, MenuHide::None, {}, MenuTest::None, {}, nullptr, open, target};
}
// Takes the row by value and returns the changed copy, so it can wrap any of the builders above
// inside the constant table. openCommand reads followUp only while it handles a Modal row, so on a
// row opened in another way it would have no effect. ReloadSettings and RebuildToolbar act only
// after the dialog was accepted; PauseTimers acts around the dialog whatever its result.
constexpr MenuCommand followedBy(MenuCommand row, MenuFollowUp followUp)
{
    row.followUp = followUp;
    return row;
}

// Short names that keep the rows readable. An Mdi row opens as a child window and is found again
// by its caption, so two Mdi rows need different captions to have separate windows: N152 and N155
// share a target but differ in caption.
constexpr MenuOpen Mdi = MenuOpen::Mdi;
// The form must be a QDialog, because openCommand runs it with exec; any other widget is deleted
// again with a warning.
constexpr MenuOpen Modal = MenuOpen::Modal;
constexpr MenuOpen Modeless = MenuOpen::Modeless;
// openCommand's switch opens nothing for this value, so such a row needs a built-in command or a
// registered entry with a run function under its item name.
constexpr MenuOpen Action = MenuOpen::Action;

// The array's element type and length are deduced from the entries, so each entry must be a
// MenuCommand and a new row needs no count to be changed. Item names must be unique, since they
// are the keys of the actions, the built-in commands and the form registry. Level 3 rows must
// directly follow their level 2 submenu, or they land in the wrong menu. The target does not
// select the form: openCommand looks it up by item name and prints target only in a warning.
// Captions and right names may differ, as in N312, so changing a caption leaves the rights alone.
constexpr std::array Table{
    topMenu("N1", "系统(&S)", rights::right("系统", "隐藏")),
    followedBy(adminOnly(2, "N3", "系统设置", MenuHide::Always, Modal, "TForm_XT_Config"), MenuFollowUp::ReloadSettings),
    adminOnly(2, "N8", "系统日志", MenuHide::Always, Mdi, "TForm_XT_SysLog"),
    followedBy(restricted(2, "N128", "数据导入", true, rights::restriction("数据导入"), "其它->数据导入", Modal, "TForm_AA_InToData_Excel3"),
               MenuFollowUp::PauseTimers),
    plain(2, "N182", "服务器配置", Action, "change server"),
    adminOnly(2, "N11", "权限组", MenuHide::Always, Modal, "TForm_XT_Authority"),
    plain(2, "N13", "更改登陆密码", Modal, "TForm_XT_UserChangePWD"),
    plain(2, "N14", "更换操作员", Action, "change operator"),
    plain(2, "N227", "更换帐套", Action, "change account set"),
    plain(2, "N15", "离开锁定", Action, "lock"),
    plain(2, "N5", "退出系统", Action, "close the main window"),

    topMenu("N6", "基础数据(&I)", rights::right("基础数据", "隐藏")),
    browse(2, "N7", "系统字典", rights::right("系统字典", "隐藏"), rights::right("系统字典", "浏览"), "基础数据->系统字典", Modal, "TForm_AA_BaseInfo"),
    subMenu(2, "N33", "部门员工"),
    browse(3, "N31", "部门目录", rights::right("部门目录", "隐藏"), rights::right("部门目录", "浏览"), "基础数据->部门目录", Modal, "TForm_AA_Department"),
    browse(3, "N197", "技术等级", rights::right("技术等级", "隐藏"), rights::right("技术等级", "浏览"), "基础数据->技术等级", Modal, "TForm_AA_DispatchGrade"),
    browse(3, "N32", "员工目录", rights::right("员工目录", "隐藏"), rights::right("员工目录", "浏览"), "基础数据->员工目录", Mdi, "TForm_AA_Staff"),
    subMenu(2, "N36", "仓库产品"),
    browse(3, "N28", "仓库目录", rights::right("仓库目录", "隐藏"), rights::right("仓库目录", "浏览"), "基础数据->仓库目录", Modal, "TForm_AA_Store"),
    browse(3, "N19", "产品分类", rights::right("产品分类", "隐藏"), rights::right("产品分类", "浏览"), "基础数据->产品分类", Modal, "TForm_AA_Tree"),
    browse(3, "N230", "产品目录", rights::right("产品目录", "隐藏"), rights::right("产品目录", "浏览"), "基础数据->产品目录", Mdi, "TForm_AA_Goods"),
    subMenu(2, "N22", "往来单位"),
    browse(3, "N312", "厂商/外协分类", rights::right("厂商分类", "隐藏"), rights::right("厂商分类", "浏览"), "基础数据->厂商分类", Modal, "TForm_AA_Tree"),
    browse(3, "N313", "厂商/外协目录", rights::right("厂商目录", "隐藏"), rights::right("厂商目录", "浏览"), "基础数据->厂商目录", Mdi, "TForm_AA_Provider"),
    browse(3, "N133", "客户分类", rights::right("客户分类", "隐藏"), rights::right("客户分类", "浏览"), "基础数据->客户分类", Modal, "TForm_AA_Tree"),
    browse(3, "N135", "客户目录", rights::right("客户目录", "隐藏"), rights::right("客户目录", "浏览"), "基础数据->客户目录", Mdi, "TForm_AA_Customer"),
    subMenu(2, "N138", "结算资料"),
    browse(3, "N139", "结算项目", rights::right("结算项目", "隐藏"), rights::right("结算项目", "浏览"), "基础数据->结算项目", Modal, "TForm_AA_Chargeitem"),
    browse(3, "N140", "结算账户", rights::right("结算账户", "隐藏"), rights::right("结算账户", "浏览"), "基础数据->结算账户", Modal, "TForm_AA_Chargeaccount"),
    browse(3, "N141", "结算方式", rights::right("结算方式", "隐藏"), rights::right("结算方式", "浏览"), "基础数据->结算方式", Modal, "TForm_AA_Chargetype"),

    topMenu("N44", "业务(&D)", rights::right("业务", "隐藏")),
    browse(2, "N213", "报价开单", rights::right("报价开单", "隐藏"), rights::right("报价开单", "浏览"), "报价开单", Mdi, "TForm_SS_Reg1"),
    browse(2, "N214", "报价查询", rights::right("报价查询", "隐藏"), rights::right("报价查询", "浏览"), "报价查询", Mdi, "TForm_SS_Quote_Query1"),
    browse(2, "N53", "业务开单", rights::right("业务开单", "隐藏"), rights::right("业务开单", "浏览"), "业务开单", Mdi, "TForm_SS_Reg2"),
    browse(2, "N143", "业务确认", rights::right("业务确认", "隐藏"), rights::right("业务确认", "浏览"), "业务确认", Mdi, "TForm_SS_Pass"),
    browse(2, "N54", "设计样图", rights::right("设计样图", "隐藏"), rights::right("设计样图", "浏览"), "设计样图", Mdi, "TForm_SS_Design"),
    browse(2, "N55", "加工制作", rights::right("加工制作", "隐藏"), rights::right("加工制作", "浏览"), "加工制作", Mdi, "TForm_SS_Work"),
    browse(2, "N57", "送货安装", rights::right("送货安装", "隐藏"), rights::right("送货安装", "浏览"), "送货安装", Mdi, "TForm_SS_Express"),
    browse(2, "N142", "业务结算", rights::right("业务结算", "隐藏"), rights::right("业务结算", "浏览"), "业务结算", Mdi, "TForm_SS_Charge"),
    browse(2, "N25", "业务审核", rights::right("业务审核", "隐藏"), rights::right("业务审核", "浏览"), "业务审核", Mdi, "TForm_SS_Finish1"),
    browse(2, "N59", "业务查询", rights::right("业务查询", "隐藏"), rights::right("业务查询", "浏览"), "业务查询", Mdi, "TForm_SS_Query1"),
    browse(2, "N61", "外协开单", rights::right("外协开单", "隐藏"), rights::right("外协开单", "浏览"), "外协开单", Mdi, "TForm_OT_Reg"),
    browse(2, "N62", "外协查询", rights::right("外协查询", "隐藏"), rights::right("外协查询", "浏览"), "外协查询", Mdi, "TForm_OT_Query1"),
    restricted(2, "N92", "价格查询", false, rights::restriction("查看价格查询"), "其它->查看价格查询", Mdi, "TForm_AA_Price_Select1"),

    topMenu("N67", "采购(&P)", rights::right("采购", "隐藏")),
    browse(2, "N68", "采购订单", rights::right("采购订单", "隐藏"), rights::right("采购订单", "浏览"), "采购管理->采购订单", Mdi, "TForm_PP_Order"),
    browse(2, "N71", "采购订单查询", rights::right("采购订单查询", "隐藏"), rights::right("采购订单查询", "浏览"), "采购管理->采购订单查询", Mdi, "TForm_PP_Order_Query1"),
    browse(2, "N73", "采购开单", rights::right("采购开单", "隐藏"), rights::right("采购开单", "浏览"), "采购管理->采购开单", Mdi, "TForm_PP_Purchase"),
    browse(2, "N74", "采购查询", rights::right("采购查询", "隐藏"), rights::right("采购查询", "浏览"), "采购管理->采购查询", Mdi, "TForm_PP_Purchase_Query1"),

    topMenu("N20", "仓库(&K)", rights::right("仓库", "隐藏")),
    browse(2, "N24", "总库存", rights::right("总库存", "隐藏"), rights::right("总库存", "浏览"), "仓库管理->总库存", Mdi, "TForm_ST_TotalStock"),
    browse(2, "N26", "分仓库存", rights::right("分仓库存", "隐藏"), rights::right("分仓库存", "浏览"), "仓库管理->分仓库存", Mdi, "TForm_ST_PartStock"),
    subMenu(2, "N45", "出入库管理"),
    browse(3, "N30", "出入库开单", rights::right("出入库开单", "隐藏"), rights::right("出入库开单", "浏览"), "仓库管理->出入库开单", Mdi, "TForm_ST_Inout"),
    browse(3, "N34", "出入库查询", rights::right("出入库查询", "隐藏"), rights::right("出入库查询", "浏览"), "仓库管理->出入库查询", Mdi, "TForm_ST_Inout_Query1"),
    subMenu(2, "N46", "调拨管理"),
    browse(3, "N41", "调拨开单", rights::right("调拨开单", "隐藏"), rights::right("调拨开单", "浏览"), "仓库管理->调拨开单", Mdi, "TForm_ST_Allot"),
    browse(3, "N42", "调拨查询", rights::right("调拨查询", "隐藏"), rights::right("调拨查询", "浏览"), "仓库管理->调拨查询", Mdi, "TForm_ST_Allot_Query1"),
    subMenu(2, "N47", "盘点管理"),
    browse(3, "N48", "盘点开单", rights::right("盘点开单", "隐藏"), rights::right("盘点开单", "浏览"), "仓库管理->盘点开单", Mdi, "TForm_ST_Bal"),
    browse(3, "N49", "盘点查询", rights::right("盘点查询", "隐藏"), rights::right("盘点查询", "浏览"), "仓库管理->盘点查询", Mdi, "TForm_ST_Bal_Query1"),
    subMenu(2, "N35", "成本调价"),
    browse(3, "N37", "调价开单", rights::right("调价开单", "隐藏"), rights::right("调价开单", "浏览"), "仓库管理->调价开单", Mdi, "TForm_ST_Adjust"),
    browse(3, "N38", "调价查询", rights::right("调价查询", "隐藏"), rights::right("调价查询", "浏览"), "仓库管理->调价查询", Mdi, "TForm_ST_Adjust_Query1"),

    topMenu("N23", "账款(&Z)", rights::right("账款", "隐藏")),
    subMenu(2, "N206", "收款付款"),
    browse(3, "N75", "收款开单", rights::right("收款开单", "隐藏"), rights::right("收款开单", "浏览"), "账款管理->收款开单", Mdi, "TForm_AC_Charge"),
    browse(3, "N76", "付款开单", rights::right("付款开单", "隐藏"), rights::right("付款开单", "浏览"), "账款管理->付款开单", Mdi, "TForm_AC_Charge"),
    browse(3, "N77", "收付款查询", rights::right("收付款查询", "隐藏"), rights::right("收付款查询", "浏览"), "账款管理->收付款查询", Mdi, "TForm_AC_Charge_Query1"),
    subMenu(2, "N207", "收入费用"),
    browse(3, "N79", "其它收入", rights::right("其它收入", "隐藏"), rights::right("其它收入", "浏览"), "账款管理->其它收入", Mdi, "TForm_AC_Cash"),
    browse(3, "N80", "费用开支", rights::right("费用开支", "隐藏"), rights::right("费用开支", "浏览"), "账款管理->费用开支", Mdi, "TForm_AC_Cash"),
    browse(3, "N81", "收入费用查询", rights::right("收入费用查询", "隐藏"), rights::right("收入费用查询", "浏览"), "账款管理->收入费用查询", Mdi, "TForm_AC_Cash_Query1"),
    subMenu(2, "N208", "账户转账"),
    browse(3, "N83", "账户转账开单", rights::right("账户转账开单", "隐藏"), rights::right("账户转账开单", "浏览"), "账款管理->账户转账开单", Modal, "TForm_AC_Bankmove"),
    browse(3, "N84", "账户转账查询", rights::right("账户转账查询", "隐藏"), rights::right("账户转账查询", "浏览"), "账款管理->账户转账查询", Mdi, "TForm_AC_Bankmove_Query1"),
    browse(3, "N85", "账户余额查询", rights::right("账户余额查询", "隐藏"), rights::right("账户余额查询", "浏览"), "账款管理->账户余额查询", Modal, "TForm_AC_Chargeaccount_Query1"),
    subMenu(2, "N209", "应收应付"),
    browse(3, "N87", "补充应收应付开单", rights::right("补充应收应付开单", "隐藏"), rights::right("补充应收应付开单", "浏览"), "账款管理->补充应收应付开单", Modal, "TForm_AC_Rebate"),
    browse(3, "N88", "补充应收应付查询", rights::right("补充应收应付查询", "隐藏"), rights::right("补充应收应付查询", "浏览"), "账款管理->补充应收应付查询", Mdi, "TForm_AC_Rebate_Query1"),
    browse(3, "N89", "应收应付对冲开单", rights::right("应收应付对冲开单", "隐藏"), rights::right("应收应付对冲开单", "浏览"), "账款管理->应收应付对冲开单", Mdi, "TForm_AC_Income"),
    browse(3, "N90", "应收应付对冲查询", rights::right("应收应付对冲查询", "隐藏"), rights::right("应收应付对冲查询", "浏览"), "账款管理->应收应付对冲查询", Mdi, "TForm_AC_Income_Query1"),
    browse(3, "N91", "未结应收应付查询", rights::right("未结应收应付", "隐藏"), rights::right("未结应收应付", "浏览"), "账款管理->未结应收应付查询", Mdi, "TForm_AC_Counteract_Query1"),
    subMenu(2, "N78", "员工借款"),
    browse(3, "N204", "员工借款开单", rights::right("员工借款开单", "隐藏"), rights::right("员工借款开单", "浏览"), "账款管理->员工借款开单", Modal, "TForm_AC_Loan"),
    browse(3, "N205", "员工借款查询", rights::right("员工借款查询", "隐藏"), rights::right("员工借款查询", "浏览"), "账款管理->员工借款查询", Mdi, "TForm_AC_Loan_Query1"),

    topMenu("N63", "办公(&A)", rights::right("办公", "隐藏")),
    subMenu(2, "N103", "手机短信"),
    browse(3, "N106", "短信模板", rights::right("短信模板", "隐藏"), rights::right("短信模板", "浏览"), "办公管理->短信模板", Modal, "TForm_OA_SmsCase"),
    browse(3, "N107", "发送策略", rights::right("发送策略", "隐藏"), rights::right("发送策略", "浏览"), "办公管理->发送策略", Modal, "TForm_OA_SmsRule"),
    browse(3, "N108", "发送短信", rights::right("发送短信", "隐藏"), rights::right("发送短信", "浏览"), "办公管理->发送短信", Modal, "TForm_OA_Sms_Send1"),
    browse(3, "N110", "短信查询", rights::right("短信查询", "隐藏"), rights::right("短信查询", "浏览"), "办公管理->短信查询", Mdi, "TForm_OA_Sms_Query1"),
    browse(2, "N115", "共享文档", rights::right("共享文档", "隐藏"), rights::right("共享文档", "浏览"), "办公管理->共享文档", Mdi, "TForm_OA_Sharedoc"),
    browse(2, "N116", "内部公告", rights::right("内部公告", "隐藏"), rights::right("内部公告", "浏览"), "办公管理->内部公告", Modal, "TForm_OA_Callboard"),
    browse(2, "N118", "内部消息", rights::right("内部消息", "隐藏"), rights::right("内部消息", "浏览"), "办公管理->内部消息", Mdi, "TForm_OA_Notice"),
    browse(2, "N119", "记事本", rights::right("记事本", "隐藏"), rights::right("记事本", "浏览"), "办公管理->记事本", Modeless, "TForm_OA_Note"),
    browse(2, "N122", "员工工资汇总", rights::right("员工工资汇总", "隐藏"), rights::right("员工工资汇总", "浏览"), "办公管理->员工工资汇总", Mdi, "TForm_OA_SalaryTotal"),
    browse(2, "N123", "员工提成奖惩", rights::right("员工提成奖惩", "隐藏"), rights::right("员工提成奖惩", "浏览"), "办公管理->员工提成奖惩", Mdi, "TForm_OA_Dispatchdetail"),

    topMenu("N65", "统计(&T)", rights::right("统计", "隐藏")),
    subMenu(2, "N43", "经营历程报表"),
    browse(3, "N51", "日营业额汇总表", rights::right("日营业额汇总表", "隐藏"), rights::right("日营业额汇总表", "浏览"), "统计报表->日营业额汇总表", Mdi, "TForm_RE_Turnover_Day"),
    browse(3, "N52", "月营业额汇总表", rights::right("月营业额汇总表", "隐藏"), rights::right("月营业额汇总表", "浏览"), "统计报表->月营业额汇总表", Mdi, "TForm_RE_Turnover_Month"),
    subMenu(2, "N157", "客户业务报表"),
    browse(3, "N190", "客户业务日报表", rights::right("客户业务日报表", "隐藏"), rights::right("客户业务日报表", "浏览"), "统计报表->客户业务日报表", Mdi, "TForm_RE_SS_Day"),
    browse(3, "N191", "客户业务月报表", rights::right("客户业务月报表", "隐藏"), rights::right("客户业务月报表", "浏览"), "统计报表->客户业务月报表", Mdi, "TForm_RE_SS_Month"),
    browse(3, "N192", "客户业务汇总表", rights::right("客户业务汇总表", "隐藏"), rights::right("客户业务汇总表", "浏览"), "统计报表->客户业务汇总表", Mdi, "TForm_RE_SS_Total1"),
    browse(3, "N202", "客户业务对账表", rights::right("客户业务对账表", "隐藏"), rights::right("客户业务对账表", "浏览"), "统计报表->客户业务对账表", Mdi, "TForm_RE_SS_ServiceDetail2"),
    subMenu(2, "N158", "外协业务报表"),
    browse(3, "N188", "外协业务汇总表", rights::right("外协业务汇总表", "隐藏"), rights::right("外协业务汇总表", "浏览"), "统计报表->外协业务汇总表", Mdi, "TForm_RE_OT_Total1"),
    browse(3, "N189", "外协业务明细表", rights::right("外协业务明细表", "隐藏"), rights::right("外协业务明细表", "浏览"), "统计报表->外协业务明细表", Mdi, "TForm_RE_OT_Detail1"),
    subMenu(2, "N131", "采购业务报表"),
    browse(3, "N147", "采购订单汇总表", rights::right("采购订单汇总表", "隐藏"), rights::right("采购订单汇总表", "浏览"), "统计报表->采购订单汇总表", Mdi, "TForm_RE_PP_Order_Total"),
    browse(3, "N148", "采购订单明细表", rights::right("采购订单明细表", "隐藏"), rights::right("采购订单明细表", "浏览"), "统计报表->采购订单明细表", Mdi, "TForm_RE_PP_Order_Detail1"),
    browse(3, "N152", "采购入库汇总表", rights::right("采购入库汇总表", "隐藏"), rights::right("采购入库汇总表", "浏览"), "统计报表->采购入库汇总表", Mdi,
                        "TForm_RE_PP_Purchase_Total1"),
    browse(3, "N153", "采购入库明细表", rights::right("采购入库明细表", "隐藏"), rights::right("采购入库明细表", "浏览"), "统计报表->采购入库明细表", Mdi,
                        "TForm_RE_PP_Purchase_Detail1"),
    browse(3, "N155", "采购退货汇总表", rights::right("采购退货汇总表", "隐藏"), rights::right("采购退货汇总表", "浏览"), "统计报表->采购退货汇总表", Mdi,
                        "TForm_RE_PP_Purchase_Total1"),
    browse(3, "N156", "采购退货明细表", rights::right("采购退货明细表", "隐藏"), rights::right("采购退货明细表", "浏览"), "统计报表->采购退货明细表", Mdi,
                        "TForm_RE_PP_Purchase_Detail1"),
    subMenu(2, "N159", "仓库业务报表"),
    browse(3, "N162", "库存汇总表", rights::right("库存汇总表", "隐藏"), rights::right("库存汇总表", "浏览"), "统计报表->库存汇总表", Mdi, "TForm_RE_ST_Stock_Total1"),
    browse(3, "N164", "入库汇总表", rights::right("入库汇总表", "隐藏"), rights::right("入库汇总表", "浏览"), "统计报表->入库汇总表", Mdi, "TForm_RE_ST_InOutTotal1"),
    browse(3, "N165", "入库明细表", rights::right("入库明细表", "隐藏"), rights::right("入库明细表", "浏览"), "统计报表->入库明细表", Mdi, "TForm_RE_ST_InOutDetail1"),
    browse(3, "N167", "出库汇总表", rights::right("出库汇总表", "隐藏"), rights::right("出库汇总表", "浏览"), "统计报表->出库汇总表", Mdi, "TForm_RE_ST_InOutTotal1"),
    browse(3, "N168", "出库明细表", rights::right("出库明细表", "隐藏"), rights::right("出库明细表", "浏览"), "统计报表->出库明细表", Mdi, "TForm_RE_ST_InOutDetail1"),
    subMenu(2, "N173", "账款业务报表"),
    browse(3, "N174", "收支日报表", rights::right("收支日报表", "隐藏"), rights::right("收支日报表", "浏览"), "统计报表->收支日报表", Mdi, "TForm_RE_AC_Day"),
    browse(3, "N175", "收支月报表", rights::right("收支月报表", "隐藏"), rights::right("收支月报表", "浏览"), "统计报表->收支月报表", Mdi, "TForm_RE_AC_Month"),
    browse(3, "N176", "收支分布表", rights::right("收支分布表", "隐藏"), rights::right("收支分布表", "浏览"), "统计报表->收支分布表", Mdi, "TForm_RE_AC_CashChar1"),
    browse(3, "N178", "账户流水表", rights::right("账户流水表", "隐藏"), rights::right("账户流水表", "浏览"), "统计报表->账户流水表", Mdi, "TForm_RE_AC_CashDetail2"),
    browse(3, "N183", "收入费用汇总表", rights::right("收入费用汇总表", "隐藏"), rights::right("收入费用汇总表", "浏览"), "统计报表->收入费用汇总表", Mdi, "TForm_RE_AC_CashTotal1"),
    browse(3, "N184", "收入费用明细表", rights::right("收入费用明细表", "隐藏"), rights::right("收入费用明细表", "浏览"), "统计报表->收入费用明细表", Mdi, "TForm_RE_AC_CashDetail1"),

    topMenu("N105", "工具(&G)", rights::right("工具", "隐藏")),
    plain(2, "N120", "我的配置", Modal, "TForm_XT_MyConfig"),
    restricted(2, "N160", "打印配置", true, rights::restriction("打印配置"), "其它->打印配置", Modal, "TForm_PR_PrintConfig"),
    followedBy(plain(2, "N50", "工具栏配置", Modal, "TForm_XT_Toolsbarconfig"), MenuFollowUp::RebuildToolbar),
    adminOnly(2, "N98", "备份数据", MenuHide::None, Action, "backup"),
    plain(2, "N64", "刷新视图", Action, "refresh kind 0"),
    plain(2, "N300", "刷新主键值", Action, "refresh kind 1"),
    plain(2, "N69", "刷新首拼码", Action, "refresh kind 2"),
    adminOnly(2, "N94", "刷新客户编号", MenuHide::None, Action, "refresh kind 5"),
    adminOnly(2, "N95", "刷新厂商编号", MenuHide::None, Action, "refresh kind 6"),
    adminOnly(2, "N96", "刷新员工编号", MenuHide::None, Action, "refresh kind 7"),
    adminOnly(2, "N97", "刷新产品编号", MenuHide::None, Action, "refresh kind 8"),
    plain(2, "N124", "同步标准时间", Action, "clock synchronisation"),
    plain(2, "N171", "安装目录", Action, "open the application folder"),
    plain(2, "N172", "计算器", Action, "start the calculator"),

    topMenu("N66", "窗口(&C)"),
    plain(2, "N27", "层叠", Action, "cascade"),
    plain(2, "N125", "平铺", Action, "tile"),
    plain(2, "N126", "排列图标", Action, "arrange icons"),
    plain(2, "N127", "全部关闭", Action, "close all children"),
    plain(2, "N129", "全部最小化", Action, "minimise all children"),

    topMenu("N104", "帮助(&H)"),
    plain(2, "N181", "在线升级", Action, "online upgrade"),
    plain(2, "N177", "帮助文件", Action, "open the help file"),
    plain(2, "N70", "每日一贴", Modeless, "TForm_XT_Knows"),
    plain(2, "N12", "常见问题", Action, "open the questions page"),
    plain(2, "N2", "自述文件", Action, "open the read-me file"),
    plain(2, "N136", "最新功能", Action, "open the home page"),
    plain(2, "N93", "升级日志", Mdi, "TForm_XT_UpdateLog"),
    plain(2, "N134", "官方网站", Action, "open the home page"),
    plain(2, "N17", "在线反馈", Action, "open the feedback page"),
    plain(2, "N151", "关于...", Modal, "TFrm_About"),

    [] {
        // No builder sets sameAs, so this row is put together in a lambda called on the spot,
        // which can still be evaluated at compile time. Level 0 sends it to PopupMenu1 and not to
        // the menu bar. It comes last and has no items of its own, so it separates no menu from
        // its items.
        MenuCommand row = followedBy(plain(0, "N40", "修改工具栏配置", Modal, "TForm_XT_Toolsbarconfig"), MenuFollowUp::RebuildToolbar);
        // The rights test, the availability and the form all come from N50, so N40 needs no
        // registration of its own. Caption and followUp are not taken over, which is why
        // RebuildToolbar is given again on this row.
        row.sameAs = "N50";
        return row;
    }(),
};

} // namespace

// The rows come in menu order, parents before their items. The table lives as long as the program,
// so the span and any pointer or reference to a row stay valid.
std::span<const MenuCommand> MenuCommands()
{
    return {Table.data(), Table.size()};
}

// Finds a row by its exact, case-sensitive item name and returns null when there is none, which
// RunCommand and CommandAvailable take as no such command. OpenChargeBillImport uses the result
// for N75 and N76 without a test, so those two rows must keep their names. The scan is linear,
// which is enough for a table of this size.
const MenuCommand *FindMenuCommand(const QString &item)
{
    for (const MenuCommand &row : Table)
        if (item == QLatin1String(row.item))
            return &row;
    return nullptr;
}

// The row must be an element of the table, as given out by MenuCommands or FindMenuCommand. The
// search walks back from the row's own address, so a copy of a row would start outside the table
// and never meet its first element.
const MenuCommand *ParentMenuCommand(const MenuCommand &row)
{
    // Top menus and the level 0 row stand under no other row.
    if (row.level <= 1)
        return nullptr;
    // The test comes before the step back, so r never moves in front of the first row.
    for (const MenuCommand *r = &row; r != Table.data();) {
        --r;
        // The first match going back is the nearest one, and so the parent. From N115, at level 2,
        // the walk passes the level 3 rows N110 to N106 and the level 2 row N103, and stops at
        // N63, at level 1. From N197, at level 3, it passes N31 and stops at N33.
        if (r->level == row.level - 1)
            return r;
    }
    // Reached only if no earlier row is exactly one level up. With the present table that does not
    // happen: it begins with a level 1 row, and the level 3 rows follow their submenus.
    return nullptr;
}

} // namespace xh::client
