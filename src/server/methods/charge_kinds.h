// Receipts and payments of the money windows: AA_EditBill module 3, kinds 0 (收款单) and 1 (付款单).
#pragma once

#include "common/money.h"

#include <QSet>
#include <QString>

namespace xh::server {

struct Registries;

namespace books {
class PostedHeader;
}

void registerChargeKinds(Registries &r);

// The select list of a bill's printed settlement lines read from their view under the alias d
// (v_ac_chargedetail, v_ac_incomedetail): the line's own columns, the item's, and 已结算
// (by_referamt) and 未结算 (by_shouldamt) as they stood before this bill: what its audit and
// every later bill settled of the item is not counted as settled before it.
QString SettledBeforeBillColumns(const QString &ownColumns, const QString &billTable, const QString &billKey);

// The rules of a bill's line that settles part of an open item (a receipt's, a payment's, an
// offset's), read by name: the item the line asks for (asked) and the item's own row (item,
// null when it is not there), its companyid, billtype, billcode, totalamt and referamt, and the
// line's amt. The item is there, of the partner company and of the side, not settled twice in
// the bill (items: those of the lines before), and the amount has the item's sign (a return's
// negative item is settled by a negative amount) and is no larger than what is open of it.
// line names the line in the refusals ("明细第3行"), itemWord the items of the side ("应收款").
// Gives the line's amount.
Money checkSettlingLine(const books::PostedHeader &l, const QString &line, const QString &itemWord, qint64 company, qint64 side,
                        QSet<qint64> &items);

} // namespace xh::server
