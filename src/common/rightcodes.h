// The catalogue of rights: every right code the system knows, the one place both programs
// take them from. A code is seven digits: group (2), function (3), action (2). The catalogue
// holds the 20 groups of the permission groups' editor, each with its functions (a window, a
// top menu, a restriction) and the actions granted on each of them; group 20 "其它" holds the
// restrictions, each with the figure it hides where it hides one.
//
// Code names a right by its captions, checked when the program is compiled:
//   right("产品目录", "浏览")         the browse right of 产品目录
//   restriction("查看入库价")          the restriction 查看入库价 (its one action, 限制)
// A caption the catalogue does not hold, or an action its group does not grant, does not
// compile.
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <span>
#include <string_view>

namespace xh::rights {

// One right code.
class Code {
public:
    constexpr Code() = default;
    constexpr Code(int group, int function, int action)
    {
        const int parts[3][2] = {{group, 2}, {function, 3}, {action, 2}};
        int at = 0;
        for (const auto &[value, width] : parts) {
            int v = value;
            for (int i = width - 1; i >= 0; --i) {
                text_[at + i] = char('0' + v % 10);
                v /= 10;
            }
            at += width;
        }
    }
    constexpr bool empty() const { return text_[0] == 0; }
    constexpr int group() const { return number(0, 2); }
    constexpr int function() const { return number(2, 3); }
    constexpr int action() const { return number(5, 2); }
    const char *c_str() const { return text_; }
    QLatin1StringView view() const { return QLatin1StringView(text_); }
    QString text() const { return QString::fromLatin1(text_); }
    operator QString() const { return text(); }
    friend constexpr bool operator==(const Code &, const Code &) = default;

private:
    constexpr int number(int from, int width) const
    {
        int v = 0;
        for (int i = from; i < from + width && text_[i]; ++i)
            v = v * 10 + (text_[i] - '0');
        return v;
    }
    char text_[8] = {};
};

// The figures some operators may not see, wherever a table, a view, a report or a print
// carries them or a copy of them: which windows show each is the server's (its access
// declarations); which restriction hides each from those who hold it is below.
enum class Figure {
    Salary,           // the staff's salaries
    Commission,       // what an order pays its staff
    OrderCost,        // what an order and its lines cost
    Profit,           // what an order earns (查看业务明细毛利)
    StockValue,       // cost prices and what the stock is worth (查看库存总价值)
    IncomingPrice,    // what goods came in at: purchase prices and amounts (查看入库价)
    Balance,          // what a partner owes and is owed (查看往来余款)
    OutsourcingPrice, // what an outsourcer is paid (查看外协价格)
};
inline constexpr Figure everyFigure[] = {Figure::Salary,     Figure::Commission,    Figure::OrderCost, Figure::Profit,
                                         Figure::StockValue, Figure::IncomingPrice, Figure::Balance,   Figure::OutsourcingPrice};

struct Group {
    std::string_view caption;
    std::span<const std::string_view> functions; // function f is functions[f - 1]
    std::span<const std::string_view> actions;   // action a is actions[a - 2]
};

// A restriction of group 20 that hides a figure from whom it holds.
struct HidingRestriction {
    std::string_view restriction;
    Figure figure;
};

namespace catalogue {
using namespace std::string_view_literals;

inline constexpr std::string_view basicFunctions[] = {"系统字典", "部门目录", "技术等级", "员工目录", "仓库目录", "产品分类", "产品目录",
                                                      "厂商分类", "厂商目录", "客户分类", "客户目录", "结算项目", "结算账户", "结算方式"};
inline constexpr std::string_view basicActions[] = {"隐藏", "浏览", "新增", "修改", "删除", "导出"};
inline constexpr std::string_view quoteEntry[] = {"报价开单"};
inline constexpr std::string_view quoteEntryActions[] = {"隐藏", "浏览", "新增", "打印"};
inline constexpr std::string_view quoteQuery[] = {"报价查询"};
inline constexpr std::string_view quoteQueryActions[] = {"隐藏", "浏览", "修改", "转确认", "删除", "导出", "打印"};
inline constexpr std::string_view orderEntry[] = {"业务开单"};
inline constexpr std::string_view orderEntryActions[] = {"隐藏", "浏览", "新增", "确认", "打印"};
inline constexpr std::string_view confirmation[] = {"业务确认"};
inline constexpr std::string_view confirmationActions[] = {"隐藏", "浏览", "修改单据", "确认通过", "删除", "发送短信", "打印"};
inline constexpr std::string_view design[] = {"设计样图"};
inline constexpr std::string_view designActions[] = {"隐藏", "浏览", "设计完工", "返回确认", "发送短信", "编辑图文", "下载图文", "修改单据", "打印"};
inline constexpr std::string_view production[] = {"加工制作"};
inline constexpr std::string_view productionActions[] = {"隐藏",     "浏览",     "制作员",   "使用材料", "加工完工", "返回确认",
                                                         "返回设计", "发送短信", "下载图文", "修改单据", "打印"};
inline constexpr std::string_view delivery[] = {"送货安装"};
inline constexpr std::string_view deliveryActions[] = {"隐藏",     "浏览",     "送货安装派工", "送货安装完工", "返回确认",
                                                       "返回设计", "返回加工", "发送短信",     "修改单据",     "打印"};
inline constexpr std::string_view settlement[] = {"业务结算"};
inline constexpr std::string_view settlementActions[] = {"隐藏",     "浏览",         "结算收款", "返回确认", "返回设计", "返回加工",
                                                         "返回送货安装", "发送短信", "修改单据", "打印",     "导出"};
inline constexpr std::string_view audit[] = {"业务审核"};
inline constexpr std::string_view auditActions[] = {"隐藏", "浏览", "审核通过", "修改提成奖惩", "返回结算", "发送短信", "导出"};
inline constexpr std::string_view orderQuery[] = {"业务查询"};
inline constexpr std::string_view orderQueryActions[] = {"隐藏", "浏览", "反审核", "发送短信", "打印", "导出"};
inline constexpr std::string_view outsourcingEntry[] = {"外协开单"};
inline constexpr std::string_view outsourcingEntryActions[] = {"隐藏", "浏览", "新增", "审核", "打印"};
inline constexpr std::string_view outsourcingQuery[] = {"外协查询"};
inline constexpr std::string_view outsourcingQueryActions[] = {"隐藏", "浏览", "新增", "修改", "删除", "打印", "审核", "反审核", "收货"};
inline constexpr std::string_view purchasing[] = {"采购订单", "采购订单查询", "采购开单", "采购查询"};
inline constexpr std::string_view purchasingActions[] = {"隐藏", "浏览", "新增", "修改", "删除", "打印", "审核", "反审核"};
inline constexpr std::string_view stock[] = {"总库存",   "分仓库存", "出入库开单", "出入库查询", "调拨开单",
                                             "调拨查询", "盘点开单", "盘点查询",   "调价开单",   "调价查询"};
inline constexpr std::string_view stockActions[] = {"隐藏", "浏览", "新增", "修改", "删除", "打印", "审核", "反审核", "导出"};
inline constexpr std::string_view money[] = {"收款开单",         "付款开单",         "收付款查询",       "其它收入",
                                             "费用开支",         "收入费用查询",     "账户转账开单",     "账户转账查询",
                                             "账户余额查询",     "补充应收应付开单", "补充应收应付查询", "应收应付对冲开单",
                                             "应收应付对冲查询", "未结应收应付",     "员工借款开单",     "员工借款查询"};
inline constexpr std::string_view moneyActions[] = {"隐藏", "浏览", "新增", "修改", "删除", "打印", "审核", "反审核", "导出"};
inline constexpr std::string_view office[] = {"短信模板", "发送策略", "发送短信", "短信查询",     "共享文档",
                                              "内部公告", "内部消息", "记事本",   "员工提成奖惩", "员工工资汇总"};
inline constexpr std::string_view officeActions[] = {"隐藏", "浏览", "新增", "修改", "删除", "导出"};
inline constexpr std::string_view reports[] = {
    "日营业额汇总表", "月营业额汇总表", "客户业务日报表", "客户业务月报表", "客户业务汇总表", "客户业务对账表", "外协业务汇总表",
    "外协业务明细表", "采购订单汇总表", "采购订单明细表", "采购入库汇总表", "采购入库明细表", "采购退货汇总表", "采购退货明细表",
    "库存汇总表",     "入库汇总表",     "入库明细表",     "出库汇总表",     "出库明细表",     "收支日报表",     "收支月报表",
    "收支分布表",     "账户流水表",     "收入费用汇总表", "收入费用明细表"};
inline constexpr std::string_view reportActions[] = {"隐藏", "浏览", "导出"};
inline constexpr std::string_view menus[] = {"系统", "基础数据", "业务", "采购", "仓库", "账款", "办公", "统计", "工具"};
inline constexpr std::string_view menuActions[] = {"隐藏"};
inline constexpr std::string_view restrictions[] = {"查看其他业务员业务",
                                                    "查看其他设计员业务",
                                                    "查看其他制作员业务",
                                                    "查看其他送货员/安装业务",
                                                    "查看业务单提醒",
                                                    "查看采购订单提醒",
                                                    "查看库存提醒",
                                                    "查看应收款提醒",
                                                    "查看应付款提醒",
                                                    "查看业务明细毛利",
                                                    "查看库存总价值",
                                                    "查看入库价",
                                                    "查看收款单",
                                                    "查看付款单",
                                                    "查看外协单提醒",
                                                    "查看往来余款",
                                                    "查看外协价格",
                                                    "数据导入",
                                                    "打印配置",
                                                    "表格列配置",
                                                    "查看未结应收应付中外协明细",
                                                    "查看价格查询"};
inline constexpr std::string_view restrictionActions[] = {"限制"};

// The 20 groups in order: group g is groups[g - 1].
inline constexpr Group groups[] = {
    {"基础数据", basicFunctions, basicActions},
    {"报价开单", quoteEntry, quoteEntryActions},
    {"报价查询", quoteQuery, quoteQueryActions},
    {"业务开单", orderEntry, orderEntryActions},
    {"业务确认", confirmation, confirmationActions},
    {"设计样图", design, designActions},
    {"加工制作", production, productionActions},
    {"送货安装", delivery, deliveryActions},
    {"业务结算", settlement, settlementActions},
    {"业务审核", audit, auditActions},
    {"业务查询", orderQuery, orderQueryActions},
    {"外协开单", outsourcingEntry, outsourcingEntryActions},
    {"外协查询", outsourcingQuery, outsourcingQueryActions},
    {"采购管理", purchasing, purchasingActions},
    {"仓库管理", stock, stockActions},
    {"账款管理", money, moneyActions},
    {"办公管理", office, officeActions},
    {"统计报表", reports, reportActions},
    {"菜单管理", menus, menuActions},
    {"其它", restrictions, restrictionActions},
};

// The restrictions that hide a figure, and the figure each hides.
inline constexpr HidingRestriction hiding[] = {
    {"查看业务明细毛利", Figure::Profit},     {"查看库存总价值", Figure::StockValue}, {"查看入库价", Figure::IncomingPrice},
    {"查看往来余款", Figure::Balance},       {"查看外协价格", Figure::OutsourcingPrice},
};

// The function of that caption, as group and function numbers; a caption that is no
// function, or the function of more than one group, does not compile.
consteval std::pair<int, int> function(std::string_view caption)
{
    std::pair<int, int> found{0, 0};
    int count = 0;
    for (size_t g = 0; g < std::size(groups); ++g)
        for (size_t f = 0; f < groups[g].functions.size(); ++f)
            if (groups[g].functions[f] == caption) {
                found = {int(g) + 1, int(f) + 1};
                ++count;
            }
    if (count != 1)
        throw "the catalogue of rights holds no function of that caption";
    return found;
}

consteval int action(int group, std::string_view caption)
{
    const auto &actions = groups[size_t(group) - 1].actions;
    for (size_t a = 0; a < actions.size(); ++a)
        if (actions[a] == caption)
            return int(a) + 2;
    throw "the group of that function grants no action of that caption";
}
} // namespace catalogue

// A function of the catalogue (a window, a top menu, a restriction): its group and number.
struct Function {
    int group = 0;
    int number = 0;
    constexpr bool empty() const { return group == 0; }
    // The right of the action of that caption on it. A caption its group grants no action of is
    // a mistake of the program's own tables: it ends the program.
    Code action(std::string_view caption) const;
    // Where the permission groups' editor grants its rights, as a refusal names it: the group
    // alone when it has one function ("业务开单"), else group and function ("仓库管理->出入库开单").
    QString place() const;
    friend constexpr bool operator==(const Function &, const Function &) = default;
};

// The function of a code, and its place and action as a refusal names them ("采购管理->采购订单",
// "新增").
Function functionOf(Code code);
QString placeOf(Code code);
QString actionOf(Code code);

// The function of that caption.
consteval Function function(std::string_view caption)
{
    const auto [group, f] = catalogue::function(caption);
    return {group, f};
}

// The right of the action on the function (a window, a top menu), by their captions.
consteval Code right(std::string_view function, std::string_view action)
{
    const auto [group, f] = catalogue::function(function);
    return Code(group, f, catalogue::action(group, action));
}

// A restriction of group 20, by its caption.
consteval Code restriction(std::string_view caption)
{
    return right(caption, "限制");
}

// The code of the refresh the main window runs at start-up (XT_Refresh kind 4): no permission
// group grants it (its action is none of its function's), so that administrators alone hold it.
inline constexpr Code startUpRefresh{20, 13, 9};

// The 20 groups in catalogue order.
inline constexpr std::span<const Group> groups()
{
    return catalogue::groups;
}

// The restriction that hides the figure from whom it holds; empty when none does.
Code restrictionHiding(Figure figure);
// The figure the restriction hides; false when it hides none.
bool figureHiddenBy(const QString &restriction, Figure *figure = nullptr);

// Every restriction of group 20, in catalogue order.
QStringList allRestrictions();

// The right of that action on every function of the group (its caption), in catalogue order:
// everyFunction("统计报表", "浏览") opens every report.
QStringList everyFunction(std::string_view group, std::string_view action);

} // namespace xh::rights
