/*
 * Builds the condition texts and the JSON argument arrays of the product list, without sending
 * anything itself. GoodsQueryCondition turns a search mode and the typed text into a condition
 * through goodsModeCondition, then narrows it to a category. A batch update takes two steps: one
 * of the functions ending in Set makes the assignment, and GoodsUpdateRequest adds the time and
 * operator stamp and the key of one product. Nothing is kept between calls.
 */
#include "client/masterdata/products/GoodsListCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "platform/transport/ServerProxy.h"

namespace xh::client {

using xh::transport::textArray;

namespace {

// 模糊查询: code, name and initials, origin, model, unit name, brand code, brand name,
// barcode and remark (not the supplier's number, the unit's code or the name-and-model
// initials), joined as the list has always sent them.
QString goodsFuzzyCondition(const QString &t, const GoodsSearchColumns &n)
{
    const auto like = [&t](const char *column) { return Like(QLatin1String(column), t); };
    // The outer brackets keep the alternatives together. SQL binds "and" tighter than "or", so
    // without them the category clause that GoodsQueryCondition appends would limit only the
    // remark test, and the other columns would find products of other categories too.
    return QStringLiteral(" (") + Like(n.code, t) + QStringLiteral(" or ")                           //
        + QLatin1Char(' ') + AnyLike({n.name, n.namecode}, t) + QStringLiteral(" or")              //
        + QLatin1Char(' ') + like("a.producingarea") + QStringLiteral(" or")                        //
        + QLatin1Char(' ') + Like(n.model, t) + QStringLiteral("  or")                               //
        + QLatin1Char(' ') + like("a.by_goodsunit") + QStringLiteral(" or ") + like("a.by_brandcode") + QStringLiteral(" or") //
        + QLatin1Char(' ') + like("a.by_goodsbrand") + QStringLiteral(" or")                        //
        + QLatin1Char(' ') + like("a.barcode") + QStringLiteral(" or")                              //
        + QLatin1Char(' ') + like("a.remark") + QLatin1Char(')');
}

QString goodsModeCondition(GoodsSearchMode mode, const QString &t, const GoodsSearchColumns &n)
{
    const QString blank = QStringLiteral(" ");
    const auto like = [&t](const char *column) { return Like(QLatin1String(column), t); };
    const auto any = [&t](const char *a, const char *b) { return AnyLike({QLatin1String(a), QLatin1String(b)}, t); };
    switch (mode) {
    case GoodsSearchMode::Code:
        return blank + Like(n.code, t);
    case GoodsSearchMode::ProviderNo:
        return blank + like("a.providerno");
    case GoodsSearchMode::Name:
        return blank + AnyLike({n.name, n.namecode}, t);
    case GoodsSearchMode::ProducingArea:
        return blank + like("a.producingarea");
    case GoodsSearchMode::Model:
        return blank + Like(n.model, t);
    case GoodsSearchMode::Unit:
        return blank + any("a.by_goodsunit", "a.by_unitcode");
    case GoodsSearchMode::Brand:
        return blank + any("a.by_goodsbrand", "a.by_brandcode");
    case GoodsSearchMode::Barcode:
        return blank + like("a.barcode") + blank;
    case GoodsSearchMode::Remark:
        return blank + like("a.remark") + blank;
    case GoodsSearchMode::NameAndModel:
        // Searches the initials of name and model as one joined text. The condition holds the
        // function call and not a value, so the server works out the model's initials for the rows
        // it tests.
        return blank + Like(n.namecode + QStringLiteral("+dbo.aa_getnamecode(") + n.model + QLatin1Char(')'), t) + blank;
    case GoodsSearchMode::Fuzzy:
        return goodsFuzzyCondition(t, n);
    case GoodsSearchMode::ShowAll:
        break;
    }
    return QString();
}

} // namespace

QStringList GoodsSearchCaptions()
{
    return {QStringLiteral("按编号查询"), QStringLiteral("按原厂编号查询"), QStringLiteral("按名称查询"),
            QStringLiteral("按产地查询"), QStringLiteral("按规格查询"),     QStringLiteral("按单位查询"),
            QStringLiteral("按品牌查询"), QStringLiteral("按条码查询"),     QStringLiteral("按备注查询"),
            QStringLiteral("按名称规格查询"), QStringLiteral("模糊查询"),   QStringLiteral("显示全部")};
}

std::optional<QString> GoodsQueryCondition(int mode, const QString &typed, const std::optional<QString> &levelcode,
                                           const GoodsSearchColumns &columns)
{
    // The range is checked before the cast, so -1 or 12 gives no query instead of a mode that does
    // not exist.
    if (mode < int(GoodsSearchMode::Code) || mode > int(GoodsSearchMode::ShowAll))
        return std::nullopt;
    QString condition;
    // The empty text is tested before the mode, so 显示全部 with nothing typed still gives a query.
    // With category 0102 the result is " 1=1 and a.levelcode like '0102%'", where 1=1 gives the
    // "and" something to follow. The text is not trimmed: a single blank is searched for.
    if (typed.isEmpty())
        condition = QStringLiteral(" 1=1");
    else if (mode == int(GoodsSearchMode::ShowAll))
        return std::nullopt;
    else
        condition = goodsModeCondition(GoodsSearchMode(mode), typed, columns);
    ConditionBuilder c(condition);
    if (levelcode)
        c.andClause(StartsWith(QStringLiteral("a.levelcode"), *levelcode));
    return c.text();
}

QString GoodsShowAllCondition(const std::optional<QString> &levelcode)
{
    // Without a category the text is empty, which sets no condition at all. The column is written
    // without the alias "a" that the search conditions carry.
    return levelcode ? StartsWith(QStringLiteral("levelcode"), *levelcode) : QString();
}

QString GoodsTreeCondition(const QString &levelcode, bool root)
{
    if (root)
        return GoodsShowCondition;
    return QStringLiteral(" (") + StartsWith(QStringLiteral("levelcode"), levelcode) + QLatin1Char(')');
}

QJsonArray GoodsDeleteRequest(qint64 goodsId)
{
    return textArray({GoodsTable, Equals(QStringLiteral("goodsid"), goodsId)});
}

QJsonArray GoodsUpdateRequest(qint64 goodsId, const SetList &set, const QDateTime &now, int operatorId)
{
    // Stamps a copy, so the caller can use one SET list for many products without stamps piling up
    // in it.
    SetList stamped = set;
    stamped.dateTime(QStringLiteral("updatetime"), now).number(QStringLiteral("updateopid"), qint64(operatorId));
    const QString key = Equals(QStringLiteral("goodsid"), goodsId);
    return textArray({GoodsTable, stamped.text(), key, Equals(QStringLiteral("goodsid"), 0), key});
}

QJsonArray GoodsStoreRequest(int op, qint64 goodsId, qint64 storeId, int operatorId)
{
    return textArray({QString::number(op), QString::number(goodsId), QString::number(storeId), QString::number(operatorId)});
}

SetList GoodsCategorySet(qint64 goodsTypeId)
{
    return SetList().idOrNull(QStringLiteral("goodstypeid"), goodsTypeId);
}

// The kind is a plain code and is written as the number it is, while the three id columns go
// through idOrNull, where 0 stands for no reference.
SetList GoodsKindSet(int goodsFlag)
{
    return SetList().number(QStringLiteral("goodsflag"), goodsFlag);
}

SetList GoodsBrandSet(qint64 brandId)
{
    return SetList().idOrNull(QStringLiteral("brandid"), brandId);
}

SetList GoodsDefaultStoreSet(qint64 storeId)
{
    return SetList().idOrNull(QStringLiteral("storeid"), storeId);
}

} // namespace xh::client
