/*
 * Builds the filter texts of the two stock inquiries from plain values. The conditions for
 * loading, category, search and advanced query are complete in themselves and end with the stock
 * test where zero stock is hidden. The warehouse clause is different: it begins with "and" and is
 * meant to be appended to a finished condition.
 */
#include "client/stock/St_totalstockCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"

namespace xh::client {

namespace {

// What hides zero stock: in parentheses in 总库存's filters, bare in 分仓库存's.
QString stockZeroFragment(StockInquiry inquiry)
{
    // Both forms start with "and", so they can follow a condition but never stand alone.
    return inquiry == StockInquiry::Total ? QStringLiteral(" and (a.stock<>0)") : QStringLiteral(" and a.stock<>0");
}

QString withStockZeroFragment(StockInquiry inquiry, const QString &condition, bool hideZero)
{
    return hideZero ? condition + stockZeroFragment(inquiry) : condition;
}

} // namespace

GoodsSearchColumns StockSearchColumns(StockInquiry inquiry)
{
    if (inquiry == StockInquiry::Total)
        return {};
    return {QStringLiteral("a.by_goodsno"), QStringLiteral("a.by_goodsname"), QStringLiteral("a.by_namecode"),
            QStringLiteral("a.by_goodsmodal")};
}

QString StockShowCondition(StockInquiry inquiry, bool hideZero)
{
    // Written out here and not through withStockZeroFragment, because the texts differ: no
    // parentheses in 总库存, no leading 1=1 in 分仓库存 when zero stock is hidden.
    if (inquiry == StockInquiry::PerWarehouse)
        return hideZero ? QStringLiteral("a.stock<>0") : QStringLiteral("1=1");
    return hideZero ? QStringLiteral(" 1=1 and a.stock<>0") : QStringLiteral(" 1=1");
}

QString StockTreeCondition(StockInquiry inquiry, const QString &levelcode, bool root, bool hideZero)
{
    QString condition = QStringLiteral("1=1");
    if (!root) {
        // With level code 01 and zero stock hidden, 总库存 gets " (levelcode like '01%') and
        // (a.stock<>0)" and 分仓库存 "(levelcode like '01%') and a.stock<>0".
        condition = QLatin1Char('(') + StartsWith(QStringLiteral("levelcode"), levelcode) + QLatin1Char(')');
        if (inquiry == StockInquiry::Total)
            condition.prepend(QLatin1Char(' '));
    }
    return withStockZeroFragment(inquiry, condition, hideZero);
}

std::optional<QString> StockQueryCondition(StockInquiry inquiry, int mode, const QString &typed,
                                           const std::optional<QString> &levelcode, bool hideZero)
{
    const std::optional<QString> condition = GoodsQueryCondition(mode, typed, levelcode, StockSearchColumns(inquiry));
    if (!condition)
        return std::nullopt;
    return withStockZeroFragment(inquiry, *condition, hideZero);
}

QString StockShowAllCondition(StockInquiry inquiry, const std::optional<QString> &levelcode, bool hideZero)
{
    ConditionBuilder condition(QStringLiteral("1=1"));
    if (levelcode) {
        if (inquiry == StockInquiry::Total)
            condition = ConditionBuilder(StartsWith(QStringLiteral("levelcode"), *levelcode) + QStringLiteral(" and useflag=0"));
        else
            condition.andClause(StartsWith(QStringLiteral("a.levelcode"), *levelcode));
    }
    return withStockZeroFragment(inquiry, condition.text(), hideZero);
}

QString StockCombinedCondition(const QString &conditionText, const std::optional<QString> &levelcode, bool hideZero)
{
    // The dialog's text comes first and is kept whole: "1=1" with category 01 and zero stock
    // hidden becomes "1=1 and a.levelcode like '01%' and (a.stock<>0)".
    ConditionBuilder condition(conditionText);
    if (levelcode)
        condition.andClause(StartsWith(QStringLiteral("a.levelcode"), *levelcode));
    return withStockZeroFragment(StockInquiry::Total, condition.text(), hideZero);
}

QString PartStockStoreCondition(qint64 storeId)
{
    // An id of 0 still tests the column; it does not mean all warehouses.
    return QStringLiteral(" and ") + Equals(QStringLiteral("storeid"), storeId);
}

} // namespace xh::client
