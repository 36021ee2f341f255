/*
 * Writes the condition texts for choosing suppliers and outsourcers and for listing one product's
 * provider prices. The tree and search conditions of the partner picker share one in-use test per
 * kind, so a category click and a keyword search work on the same set of partners. Searches hand
 * the typed text to AnyLike and join the result to the fixed test through ConditionBuilder.
 */
#include "ProviderCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"

namespace xh::client {

namespace {

// The partners in use of the kind.
QString providersInUse(ProviderPickerKind kind)
{
    switch (kind) {
    case ProviderPickerKind::Suppliers:
        return QStringLiteral("useflag=0 and provider=1");
    case ProviderPickerKind::Outsourcers:
        return QStringLiteral("useflag=0 and outflag=1");
    case ProviderPickerKind::Any:
        // Leaves the switch for the plain in-use test, which also serves a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("useflag=0");
}

} // namespace

QString ProviderPickerTreeCondition(const std::optional<QString> &levelcode, ProviderPickerKind kind)
{
    // Only an absent levelcode means no category; an empty string still takes the branch below.
    if (!levelcode)
        return providersInUse(kind);
    return QStringLiteral(" (") + StartsWith(QStringLiteral("levelcode"), *levelcode) + QStringLiteral(") and ") + providersInUse(kind);
}

QString ProviderPickerSearchCondition(const std::optional<QString> &levelcode, const QString &typed, ProviderPickerKind kind)
{
    // Within a category its subtree, by the prefix of its level code as a tree click has it
    // (the level code "1." must not find "11." or "2.1.").
    ConditionBuilder c(levelcode ? QLatin1Char('(') + StartsWith(QStringLiteral("levelcode"), *levelcode) + QStringLiteral(" and ")
                                       + providersInUse(kind) + QLatin1Char(')')
                                 : providersInUse(kind));
    c.andClause(AnyLike({QStringLiteral("tablecode"), QStringLiteral("name"), QStringLiteral("linkman"), QStringLiteral("phone"),
                         QStringLiteral("adr"), QStringLiteral("namecode")},
                        typed));
    return c.text();
}

QString OutsourcerFirstCondition()
{
    // Tests outflag alone, so partners out of use match too, unlike the Outsourcers kind above,
    // which also asks for useflag=0.
    return QStringLiteral(" outflag=1");
}

QString OutsourcerSearchCondition(const QString &typed)
{
    return ConditionBuilder(QStringLiteral("outflag=1"))
        .andClause(AnyLike({QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("tablecode"), QStringLiteral("phone")},
                           typed))
        .text();
}

QString ProviderPriceCondition(qint64 goodsId)
{
    return Equals(QStringLiteral("goodsid"), goodsId);
}

QString ProviderPriceSearchCondition(qint64 goodsId, const QString &typed)
{
    return ConditionBuilder(ProviderPriceCondition(goodsId))
        .andClause(AnyLike({QStringLiteral("by_providerno"), QStringLiteral("by_providername"), QStringLiteral("by_providernamecode")},
                           typed))
        .text();
}

QString ProviderPriceFields(bool showPrices)
{
    // "0 as price" keeps the column's name and place, so the result has the same six columns
    // either way, while the stored price is not requested.
    return QStringLiteral("goodsproviderpriceid,goodsid,providerid,by_providerno,by_providername,")
           + (showPrices ? QStringLiteral("price") : QStringLiteral("0 as price"));
}

} // namespace xh::client
