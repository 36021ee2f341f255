// The code tables of a business order's life that the stage windows, the order query and the
// combined conditions dialog share: the stages (billstate of ss_service) with their captions
// and row colours, and the print kinds with the print counters the server keeps.
//
// An order moves 业务确认 → (设计样图) → (加工制作) → (送货安装) → 业务结算 → 业务审核 →
// 业务结束; the three middle stages are optional per order (b_design, b_work, b_ex_is).
// Only the server changes billstate: the client sends an action (OrderActions.h) and takes
// the order's row out of the window it left.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace xh::client {

// billstate of ss_service.
enum class OrderStage {
    Confirmation = 0, // 业务确认
    Design = 1,       // 设计样图
    Production = 2,   // 加工制作
    Delivery = 3,     // 送货安装
    Settlement = 4,   // 业务结算
    Audit = 5,        // 业务审核
    Ended = 6,        // 业务结束: listed by the order query only
};
inline constexpr int OrderStageCount = 7;

// "业务确认" .. "业务结束"; empty for a code outside 0..6.
QString OrderStageCaption(int stage);
// The seven captions in stage order.
QStringList OrderStageCaptions();

// The font colour of a row of an order in the stage (the lists of several stages: the
// order query and the historical picker); invalid (the list's own colour) for 业务结束 and
// any other code.
QColor OrderStageColour(int stage);

// One entry of the colour legend under a list of several stages.
struct OrderStageLegendEntry {
    QColor colour; // invalid: the list's text colour
    QString caption;
};
// The seven entries, 业务确认 to 业务结束.
QList<OrderStageLegendEntry> OrderStageLegend();

// The print kinds of business orders and quotes (PrintConfig flag1 5, flag2 below): which
// styles a window offers and which counters the server keeps for it.
namespace OrderPrintKind {
inline constexpr int Module = 5;
inline constexpr int Order = 0;      // 业务单, printqty1
inline constexpr int Design = 1;     // 设计单, printqty2
inline constexpr int Production = 2; // 制作单, printqty3
inline constexpr int Delivery = 3;   // 送货单, printqty5
inline constexpr int Install = 4;    // 安装单, printqty6
inline constexpr int Settlement = 5; // 结算单, printqty7
inline constexpr int Quote = 6;      // 报价单, the quote's printqty1
} // namespace OrderPrintKind

// The print counter of a kind ("printqty1", ...); the quote's is its own printqty1.
QString OrderPrintCounter(int printKind);

// The print styles of print.mdb a window offers: RecID, stylename and flag2 of the kinds
// given by the filter over flag2 ("flag2=0", "(flag2=3 or flag2=4)", "flag2<6"), in the
// order given ("defaultstyle asc,curno asc"; the order query "flag2 asc,curno asc").
QString OrderPrintStylesQuery(const QString &kindFilter, const QString &orderBy = QStringLiteral("defaultstyle asc,curno asc"));

} // namespace xh::client
