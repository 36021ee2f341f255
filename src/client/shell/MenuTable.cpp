#include "MenuTable.h"

#include <array>

namespace xh::client {

namespace {

// Row builders, so that each row of the table reads like the menu it describes.
constexpr MenuCommand topMenu(const char *item, const char *caption, const char *wholeMenuCode)
{
    return {item, 1, caption, wholeMenuCode ? MenuHide::Code : MenuHide::None, wholeMenuCode, MenuTest::None, nullptr,
            nullptr, MenuOpen::None, nullptr};
}
constexpr MenuCommand subMenu(int level, const char *item, const char *caption)
{
    return {item, level, caption, MenuHide::Children, nullptr, MenuTest::None, nullptr, nullptr, MenuOpen::None, nullptr};
}
// A function of the catalogue: hidden by its action 02, opened with its action 03.
constexpr MenuCommand browse(int level, const char *item, const char *caption, const char *hideCode, const char *browseCode,
                             const char *names, MenuOpen open, const char *target)
{
    return {item, level, caption, MenuHide::Code, hideCode, MenuTest::Browse, browseCode, names, open, target};
}
constexpr MenuCommand restricted(int level, const char *item, const char *caption, bool hiddenByCode, const char *code,
                                 const char *names, MenuOpen open, const char *target)
{
    return {item, level, caption, hiddenByCode ? MenuHide::Code : MenuHide::None, hiddenByCode ? code : nullptr,
            MenuTest::Restriction, code, names, open, target};
}
constexpr MenuCommand adminOnly(int level, const char *item, const char *caption, MenuHide hide, MenuOpen open,
                                const char *target)
{
    return {item, level, caption, hide, nullptr, MenuTest::Administrator, nullptr, nullptr, open, target};
}
constexpr MenuCommand plain(int level, const char *item, const char *caption, MenuOpen open, const char *target)
{
    return {item, level, caption, MenuHide::None, nullptr, MenuTest::None, nullptr, nullptr, open, target};
}
constexpr MenuCommand followedBy(MenuCommand row, MenuFollowUp followUp)
{
    row.followUp = followUp;
    return row;
}

constexpr MenuOpen Mdi = MenuOpen::Mdi;
constexpr MenuOpen Modal = MenuOpen::Modal;
constexpr MenuOpen Modeless = MenuOpen::Modeless;
constexpr MenuOpen Action = MenuOpen::Action;

constexpr std::array Table{
    topMenu("N1", "系统(&S)", "1900102"),
    followedBy(adminOnly(2, "N3", "系统设置", MenuHide::Always, Modal, "TForm_XT_Config"), MenuFollowUp::ReloadSettings),
    adminOnly(2, "N8", "系统日志", MenuHide::Always, Mdi, "TForm_XT_SysLog"),
    followedBy(restricted(2, "N128", "数据导入", true, "2001802", "其它->数据导入", Modal, "TForm_AA_InToData_Excel3"),
               MenuFollowUp::PauseTimers),
    plain(2, "N182", "服务器配置", Action, "change server"),
    adminOnly(2, "N11", "权限组", MenuHide::Always, Modal, "TForm_XT_Authority"),
    plain(2, "N13", "更改登陆密码", Modal, "TForm_XT_UserChangePWD"),
    plain(2, "N14", "更换操作员", Action, "change operator"),
    plain(2, "N227", "更换帐套", Action, "change account set"),
    plain(2, "N15", "离开锁定", Action, "lock"),
    plain(2, "N5", "退出系统", Action, "close the main window"),

    topMenu("N6", "基础数据(&I)", "1900202"),
    browse(2, "N7", "系统字典", "0100102", "0100103", "基础数据->系统字典", Modal, "TForm_AA_BaseInfo"),
    subMenu(2, "N33", "部门员工"),
    browse(3, "N31", "部门目录", "0100202", "0100203", "基础数据->部门目录", Modal, "TForm_AA_Department"),
    browse(3, "N197", "技术等级", "0100302", "0100303", "基础数据->技术等级", Modal, "TForm_AA_DispatchGrade"),
    browse(3, "N32", "员工目录", "0100402", "0100403", "基础数据->员工目录", Mdi, "TForm_AA_Staff"),
    subMenu(2, "N36", "仓库产品"),
    browse(3, "N28", "仓库目录", "0100502", "0100503", "基础数据->仓库目录", Modal, "TForm_AA_Store"),
    browse(3, "N19", "产品分类", "0100602", "0100603", "基础数据->产品分类", Modal, "TForm_AA_Tree"),
    browse(3, "N230", "产品目录", "0100702", "0100703", "基础数据->产品目录", Mdi, "TForm_AA_Goods"),
    subMenu(2, "N22", "往来单位"),
    browse(3, "N312", "厂商/外协分类", "0100802", "0100803", "基础数据->厂商分类", Modal, "TForm_AA_Tree"),
    browse(3, "N313", "厂商/外协目录", "0100902", "0100903", "基础数据->厂商目录", Mdi, "TForm_AA_Provider"),
    browse(3, "N133", "客户分类", "0101002", "0101003", "基础数据->客户分类", Modal, "TForm_AA_Tree"),
    browse(3, "N135", "客户目录", "0101102", "0101103", "基础数据->客户目录", Mdi, "TForm_AA_Customer"),
    subMenu(2, "N138", "结算资料"),
    browse(3, "N139", "结算项目", "0101202", "0101203", "基础数据->结算项目", Modal, "TForm_AA_Chargeitem"),
    browse(3, "N140", "结算账户", "0101302", "0101303", "基础数据->结算账户", Modal, "TForm_AA_Chargeaccount"),
    browse(3, "N141", "结算方式", "0101402", "0101403", "基础数据->结算方式", Modal, "TForm_AA_Chargetype"),

    topMenu("N44", "业务(&D)", "1900302"),
    browse(2, "N213", "报价开单", "0200102", "0200103", "报价开单", Mdi, "TForm_SS_Reg1"),
    browse(2, "N214", "报价查询", "0300102", "0300103", "报价查询", Mdi, "TForm_SS_Quote_Query1"),
    browse(2, "N53", "业务开单", "0400102", "0400103", "业务开单", Mdi, "TForm_SS_Reg2"),
    browse(2, "N143", "业务确认", "0500102", "0500103", "业务确认", Mdi, "TForm_SS_Pass"),
    browse(2, "N54", "设计样图", "0600102", "0600103", "设计样图", Mdi, "TForm_SS_Design"),
    browse(2, "N55", "加工制作", "0700102", "0700103", "加工制作", Mdi, "TForm_SS_Work"),
    browse(2, "N57", "送货安装", "0800102", "0800103", "送货安装", Mdi, "TForm_SS_Express"),
    browse(2, "N142", "业务结算", "0900102", "0900103", "业务结算", Mdi, "TForm_SS_Charge"),
    browse(2, "N25", "业务审核", "1000102", "1000103", "业务审核", Mdi, "TForm_SS_Finish1"),
    browse(2, "N59", "业务查询", "1100102", "1100103", "业务查询", Mdi, "TForm_SS_Query1"),
    browse(2, "N61", "外协开单", "1200102", "1200103", "外协开单", Mdi, "TForm_OT_Reg"),
    browse(2, "N62", "外协查询", "1300102", "1300103", "外协查询", Mdi, "TForm_OT_Query1"),
    restricted(2, "N92", "价格查询", false, "2002202", "其它->查看价格查询", Mdi, "TForm_AA_Price_Select1"),

    topMenu("N67", "采购(&P)", "1900402"),
    browse(2, "N68", "采购订单", "1400102", "1400103", "采购管理->采购订单", Mdi, "TForm_PP_Order"),
    browse(2, "N71", "采购订单查询", "1400202", "1400203", "采购管理->采购订单查询", Mdi, "TForm_PP_Order_Query1"),
    browse(2, "N73", "采购开单", "1400302", "1400303", "采购管理->采购开单", Mdi, "TForm_PP_Purchase"),
    browse(2, "N74", "采购查询", "1400402", "1400403", "采购管理->采购查询", Mdi, "TForm_PP_Purchase_Query1"),

    topMenu("N20", "仓库(&K)", "1900502"),
    browse(2, "N24", "总库存", "1500102", "1500103", "仓库管理->总库存", Mdi, "TForm_ST_TotalStock"),
    browse(2, "N26", "分仓库存", "1500202", "1500203", "仓库管理->分仓库存", Mdi, "TForm_ST_PartStock"),
    subMenu(2, "N45", "出入库管理"),
    browse(3, "N30", "出入库开单", "1500302", "1500303", "仓库管理->出入库开单", Mdi, "TForm_ST_Inout"),
    browse(3, "N34", "出入库查询", "1500402", "1500403", "仓库管理->出入库查询", Mdi, "TForm_ST_Inout_Query1"),
    subMenu(2, "N46", "调拨管理"),
    browse(3, "N41", "调拨开单", "1500502", "1500503", "仓库管理->调拨开单", Mdi, "TForm_ST_Allot"),
    browse(3, "N42", "调拨查询", "1500602", "1500603", "仓库管理->调拨查询", Mdi, "TForm_ST_Allot_Query1"),
    subMenu(2, "N47", "盘点管理"),
    browse(3, "N48", "盘点开单", "1500702", "1500703", "仓库管理->盘点开单", Mdi, "TForm_ST_Bal"),
    browse(3, "N49", "盘点查询", "1500802", "1500803", "仓库管理->盘点查询", Mdi, "TForm_ST_Bal_Query1"),
    subMenu(2, "N35", "成本调价"),
    browse(3, "N37", "调价开单", "1500902", "1500903", "仓库管理->调价开单", Mdi, "TForm_ST_Adjust"),
    browse(3, "N38", "调价查询", "1501002", "1501003", "仓库管理->调价查询", Mdi, "TForm_ST_Adjust_Query1"),

    topMenu("N23", "账款(&Z)", "1900602"),
    subMenu(2, "N206", "收款付款"),
    browse(3, "N75", "收款开单", "1600102", "1600103", "账款管理->收款开单", Mdi, "TForm_AC_Charge"),
    browse(3, "N76", "付款开单", "1600202", "1600203", "账款管理->付款开单", Mdi, "TForm_AC_Charge"),
    browse(3, "N77", "收付款查询", "1600302", "1600303", "账款管理->收付款查询", Mdi, "TForm_AC_Charge_Query1"),
    subMenu(2, "N207", "收入费用"),
    browse(3, "N79", "其它收入", "1600402", "1600403", "账款管理->其它收入", Mdi, "TForm_AC_Cash"),
    browse(3, "N80", "费用开支", "1600502", "1600503", "账款管理->费用开支", Mdi, "TForm_AC_Cash"),
    browse(3, "N81", "收入费用查询", "1600602", "1600603", "账款管理->收入费用查询", Mdi, "TForm_AC_Cash_Query1"),
    subMenu(2, "N208", "账户转账"),
    browse(3, "N83", "账户转账开单", "1600702", "1600703", "账款管理->账户转账开单", Modal, "TForm_AC_Bankmove"),
    browse(3, "N84", "账户转账查询", "1600802", "1600803", "账款管理->账户转账查询", Mdi, "TForm_AC_Bankmove_Query1"),
    browse(3, "N85", "账户余额查询", "1600902", "1600903", "账款管理->账户余额查询", Modal, "TForm_AC_Chargeaccount_Query1"),
    subMenu(2, "N209", "应收应付"),
    browse(3, "N87", "补充应收应付开单", "1601002", "1601003", "账款管理->补充应收应付开单", Modal, "TForm_AC_Rebate"),
    browse(3, "N88", "补充应收应付查询", "1601102", "1601103", "账款管理->补充应收应付查询", Mdi, "TForm_AC_Rebate_Query1"),
    browse(3, "N89", "应收应付对冲开单", "1601202", "1601203", "账款管理->应收应付对冲开单", Mdi, "TForm_AC_Income"),
    browse(3, "N90", "应收应付对冲查询", "1601302", "1601303", "账款管理->应收应付对冲查询", Mdi, "TForm_AC_Income_Query1"),
    browse(3, "N91", "未结应收应付查询", "1601402", "1601403", "账款管理->未结应收应付查询", Mdi, "TForm_AC_Counteract_Query1"),
    subMenu(2, "N78", "员工借款"),
    browse(3, "N204", "员工借款开单", "1601502", "1601503", "账款管理->员工借款开单", Modal, "TForm_AC_Loan"),
    browse(3, "N205", "员工借款查询", "1601602", "1601603", "账款管理->员工借款查询", Mdi, "TForm_AC_Loan_Query1"),

    topMenu("N63", "办公(&A)", "1900702"),
    subMenu(2, "N103", "手机短信"),
    browse(3, "N106", "短信模板", "1700102", "1700103", "办公管理->短信模板", Modal, "TForm_OA_SmsCase"),
    browse(3, "N107", "发送策略", "1700202", "1700203", "办公管理->发送策略", Modal, "TForm_OA_SmsRule"),
    browse(3, "N108", "发送短信", "1700302", "1700303", "办公管理->发送短信", Modal, "TForm_OA_Sms_Send1"),
    browse(3, "N110", "短信查询", "1700402", "1700403", "办公管理->短信查询", Mdi, "TForm_OA_Sms_Query1"),
    browse(2, "N115", "共享文档", "1700502", "1700503", "办公管理->共享文档", Mdi, "TForm_OA_Sharedoc"),
    browse(2, "N116", "内部公告", "1700602", "1700603", "办公管理->内部公告", Modal, "TForm_OA_Callboard"),
    browse(2, "N118", "内部消息", "1700702", "1700703", "办公管理->内部消息", Mdi, "TForm_OA_Notice"),
    browse(2, "N119", "记事本", "1700802", "1700803", "办公管理->记事本", Modeless, "TForm_OA_Note"),
    browse(2, "N122", "员工工资汇总", "1701002", "1701003", "办公管理->员工工资汇总", Mdi, "TForm_OA_SalaryTotal"),
    browse(2, "N123", "员工提成奖惩", "1700902", "1700903", "办公管理->员工提成奖惩", Mdi, "TForm_OA_Dispatchdetail"),

    topMenu("N65", "统计(&T)", "1900802"),
    subMenu(2, "N43", "经营历程报表"),
    browse(3, "N51", "日营业额汇总表", "1800102", "1800103", "统计报表->日营业额汇总表", Mdi, "TForm_RE_Turnover_Day"),
    browse(3, "N52", "月营业额汇总表", "1800202", "1800203", "统计报表->月营业额汇总表", Mdi, "TForm_RE_Turnover_Month"),
    subMenu(2, "N157", "客户业务报表"),
    browse(3, "N190", "客户业务日报表", "1800302", "1800303", "统计报表->客户业务日报表", Mdi, "TForm_RE_SS_Day"),
    browse(3, "N191", "客户业务月报表", "1800402", "1800403", "统计报表->客户业务月报表", Mdi, "TForm_RE_SS_Month"),
    browse(3, "N192", "客户业务汇总表", "1800502", "1800503", "统计报表->客户业务汇总表", Mdi, "TForm_RE_SS_Total1"),
    browse(3, "N202", "客户业务对账表", "1800602", "1800603", "统计报表->客户业务对账表", Mdi, "TForm_RE_SS_ServiceDetail2"),
    subMenu(2, "N158", "外协业务报表"),
    browse(3, "N188", "外协业务汇总表", "1800702", "1800703", "统计报表->外协业务汇总表", Mdi, "TForm_RE_OT_Total1"),
    browse(3, "N189", "外协业务明细表", "1800802", "1800803", "统计报表->外协业务明细表", Mdi, "TForm_RE_OT_Detail1"),
    subMenu(2, "N131", "采购业务报表"),
    browse(3, "N147", "采购订单汇总表", "1800902", "1800903", "统计报表->采购订单汇总表", Mdi, "TForm_RE_PP_Order_Total"),
    browse(3, "N148", "采购订单明细表", "1801002", "1801003", "统计报表->采购订单明细表", Mdi, "TForm_RE_PP_Order_Detail1"),
    browse(3, "N152", "采购入库汇总表", "1801102", "1801103", "统计报表->采购入库汇总表", Mdi,
                        "TForm_RE_PP_Purchase_Total1"),
    browse(3, "N153", "采购入库明细表", "1801202", "1801203", "统计报表->采购入库明细表", Mdi,
                        "TForm_RE_PP_Purchase_Detail1"),
    browse(3, "N155", "采购退货汇总表", "1801302", "1801303", "统计报表->采购退货汇总表", Mdi,
                        "TForm_RE_PP_Purchase_Total1"),
    browse(3, "N156", "采购退货明细表", "1801402", "1801403", "统计报表->采购退货明细表", Mdi,
                        "TForm_RE_PP_Purchase_Detail1"),
    subMenu(2, "N159", "仓库业务报表"),
    browse(3, "N162", "库存汇总表", "1801502", "1801503", "统计报表->库存汇总表", Mdi, "TForm_RE_ST_Stock_Total1"),
    browse(3, "N164", "入库汇总表", "1801602", "1801603", "统计报表->入库汇总表", Mdi, "TForm_RE_ST_InOutTotal1"),
    browse(3, "N165", "入库明细表", "1801702", "1801703", "统计报表->入库明细表", Mdi, "TForm_RE_ST_InOutDetail1"),
    browse(3, "N167", "出库汇总表", "1801802", "1801803", "统计报表->出库汇总表", Mdi, "TForm_RE_ST_InOutTotal1"),
    browse(3, "N168", "出库明细表", "1801902", "1801903", "统计报表->出库明细表", Mdi, "TForm_RE_ST_InOutDetail1"),
    subMenu(2, "N173", "账款业务报表"),
    browse(3, "N174", "收支日报表", "1802002", "1802003", "统计报表->收支日报表", Mdi, "TForm_RE_AC_Day"),
    browse(3, "N175", "收支月报表", "1802102", "1802103", "统计报表->收支月报表", Mdi, "TForm_RE_AC_Month"),
    browse(3, "N176", "收支分布表", "1802202", "1802203", "统计报表->收支分布表", Mdi, "TForm_RE_AC_CashChar1"),
    browse(3, "N178", "账户流水表", "1802302", "1802303", "统计报表->账户流水表", Mdi, "TForm_RE_AC_CashDetail2"),
    browse(3, "N183", "收入费用汇总表", "1802402", "1802403", "统计报表->收入费用汇总表", Mdi, "TForm_RE_AC_CashTotal1"),
    browse(3, "N184", "收入费用明细表", "1802502", "1802503", "统计报表->收入费用明细表", Mdi, "TForm_RE_AC_CashDetail1"),

    topMenu("N105", "工具(&G)", "1900902"),
    plain(2, "N120", "我的配置", Modal, "TForm_XT_MyConfig"),
    restricted(2, "N160", "打印配置", true, "2001902", "其它->打印配置", Modal, "TForm_PR_PrintConfig"),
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

    topMenu("N66", "窗口(&C)", nullptr),
    plain(2, "N27", "层叠", Action, "cascade"),
    plain(2, "N125", "平铺", Action, "tile"),
    plain(2, "N126", "排列图标", Action, "arrange icons"),
    plain(2, "N127", "全部关闭", Action, "close all children"),
    plain(2, "N129", "全部最小化", Action, "minimise all children"),

    topMenu("N104", "帮助(&H)", nullptr),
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
        MenuCommand row = followedBy(plain(0, "N40", "修改工具栏配置", Modal, "TForm_XT_Toolsbarconfig"), MenuFollowUp::RebuildToolbar);
        row.sameAs = "N50";
        return row;
    }(),
};

} // namespace

std::span<const MenuCommand> MenuCommands()
{
    return {Table.data(), Table.size()};
}

const MenuCommand *FindMenuCommand(const QString &item)
{
    for (const MenuCommand &row : Table)
        if (item == QLatin1String(row.item))
            return &row;
    return nullptr;
}

const MenuCommand *ParentMenuCommand(const MenuCommand &row)
{
    if (row.level <= 1)
        return nullptr;
    for (const MenuCommand *r = &row; r != Table.data();) {
        --r;
        if (r->level == row.level - 1)
            return r;
    }
    return nullptr;
}

} // namespace xh::client
