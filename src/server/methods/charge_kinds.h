// Receipts and payments of the money windows: AA_EditBill module 3, kinds 0 (收款单) and 1 (付款单).
#pragma once

#include <QString>

namespace xh::server {

struct Registries;

void registerChargeKinds(Registries &r);

// The select list of a bill's printed settlement lines read from their view under the alias d
// (v_ac_chargedetail, v_ac_incomedetail): the line's own columns, the item's, and 已结算
// (by_referamt) and 未结算 (by_shouldamt) as they stood before this bill: what its audit and
// every later bill settled of the item is not counted as settled before it.
QString SettledBeforeBillColumns(const QString &ownColumns, const QString &billTable, const QString &billKey);

} // namespace xh::server
