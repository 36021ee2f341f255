// The WHERE texts and field lists of the supplier pickers (选择厂商, 选择外协厂商) and the
// outsourcer price picker. Pure functions, tested against the exact texts.
#pragma once

#include <QString>
#include <optional>

namespace xh::client {

// Whom 选择厂商 offers: every supplier and outsourcer of its list (an order line's outsourcer,
// which may be either), or the partners a bill's save takes, its suppliers ("provider=1": the
// purchase bills) or its outsourcers ("outflag=1": the outsourcing bills).
enum class ProviderPickerKind { Any, Suppliers, Outsourcers };

// 选择厂商: partners in use ("useflag=0", then " and provider=1" or " and outflag=1" for a kind);
// within a category its subtree by the prefix of its level code. A tree click: " (levelcode like
// '<code>%') and useflag=0", the root "useflag=0".
QString ProviderPickerTreeCondition(const std::optional<QString> &levelcode, ProviderPickerKind kind = ProviderPickerKind::Any);
// The keyword search: "useflag=0", or "(levelcode like '<code>%' and useflag=0)" within a
// category, then " and (tablecode like '%t%' or name like '%t%' or linkman like '%t%' or
// phone like '%t%' or adr like '%t%' or namecode like '%t%')", also for an empty text.
QString ProviderPickerSearchCondition(const std::optional<QString> &levelcode, const QString &typed,
                                      ProviderPickerKind kind = ProviderPickerKind::Any);

// 选择外协厂商: every outsourcer, stopped ones too. First " outflag=1"; a search "outflag=1
// and (name like '%t%' or namecode like '%t%' or tablecode like '%t%' or phone like '%t%')".
QString OutsourcerFirstCondition();
QString OutsourcerSearchCondition(const QString &typed);

// The outsourcer prices of one product: "goodsid=<id>"; a search adds " and (by_providerno
// like '%t%' or by_providername like '%t%' or by_providernamecode like '%t%')".
QString ProviderPriceCondition(qint64 goodsId);
QString ProviderPriceSearchCondition(qint64 goodsId, const QString &typed);
// The fields read for the price list: the price itself only when the operator may see it,
// otherwise a 0 in its place, so that no price reaches the client.
QString ProviderPriceFields(bool showPrices);

} // namespace xh::client
