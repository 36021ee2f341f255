/*
 * Turns stage codes and print kinds into captions, row colours, counter field names and the SQL
 * that lists print styles. The captions sit in a table indexed by stage code, and the list and
 * legend functions loop over the codes through the single-code functions, so a caption or colour
 * is changed in one place. Nothing here keeps changing state, and an unknown code gives an empty
 * or invalid value instead of an error.
 */
#include "client/orders/stages/OrderStages.h"

namespace xh::client {

namespace {

// Indexed by the stage code, so the order must follow the values of OrderStage.
const char *const kOrderStageCaptions[OrderStageCount] = {"业务确认", "设计样图", "加工制作", "送货安装",
                                                          "业务结算", "业务审核", "业务结束"};

} // namespace

QString OrderStageCaption(int stage)
{
    // The range test guards the array index: -1 or 7 gives an empty string.
    return stage >= 0 && stage < OrderStageCount ? QString::fromUtf8(kOrderStageCaptions[stage]) : QString();
}

QStringList OrderStageCaptions()
{
    QStringList out;
    for (int s = 0; s < OrderStageCount; ++s)
        out << OrderStageCaption(s);
    return out;
}

QColor OrderStageColour(int stage)
{
    switch (stage) {
    case 0:
        return QColor(234, 30, 13);
    case 1:
        return QColor(128, 0, 255);
    case 2:
        return QColor(244, 157, 11);
    case 3:
        return QColor(0, 128, 255);
    case 4:
        return QColor(31, 190, 90);
    case 5:
        return QColor(211, 37, 207);
    default:
        return {};
    }
}

QList<OrderStageLegendEntry> OrderStageLegend()
{
    QList<OrderStageLegendEntry> out;
    for (int s = 0; s < OrderStageCount; ++s)
        out << OrderStageLegendEntry{OrderStageColour(s), OrderStageCaption(s)};
    return out;
}

QString OrderPrintCounter(int printKind)
{
    // The counter number is not simply the kind plus one: Production (2) gives printqty3, but
    // Delivery (3) gives printqty5.
    switch (printKind) {
    case OrderPrintKind::Order:
    case OrderPrintKind::Quote:
        return QStringLiteral("printqty1");
    case OrderPrintKind::Design:
        return QStringLiteral("printqty2");
    case OrderPrintKind::Production:
        return QStringLiteral("printqty3");
    case OrderPrintKind::Delivery:
        return QStringLiteral("printqty5");
    case OrderPrintKind::Install:
        return QStringLiteral("printqty6");
    case OrderPrintKind::Settlement:
        return QStringLiteral("printqty7");
    default:
        return {};
    }
}

QString OrderPrintStylesQuery(const QString &kindFilter, const QString &orderBy)
{
    // The filter is spliced in as it stands, so one with "or" must bring its own parentheses;
    // otherwise "flag1=5 and flag2=3 or flag2=4" would also take flag2=4 of other modules.
    return QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=5 and ") + kindFilter
        + QStringLiteral(" order by ") + orderBy;
}

} // namespace xh::client
