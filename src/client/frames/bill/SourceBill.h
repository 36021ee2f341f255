// The one way from an open item (or a settlement line pointing at one) to the bill that made
// it: the item's source kind (chargetype, by_referchargetype) and the bill's id (referbillid,
// by_referbillid) open that bill, only to look at it, through the catalogue of bill kinds.
//
//     OpenSourceBill(row.chargetype, row.referbillid, this);
//
// Receivable kinds are below 100; the payable kind of the same source is that number + 100:
//     0, 100             a receipt or payment (an advance)       ac_charge
//     1, 101             a purchase receipt or return bill        pp_purchase
//     2                  a business order                         ss_service
//     103                an outsourcing bill                      ot_out
//     19, 20, 119, 120   期初应收, 其它应收, 期初应付, 其它应付    ac_rebate
// Every bill opens view-only, the outsourcing bill too: the money windows are no place to
// change it (nor do they need its rights). Any other kind, and a kind whose window is not
// there (not registered, or registered without one), shows "业务明细不存在！".
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace xh::client {

// Opens the source bill modally over owner (the main window when none is given); nothing is
// read back from it.
void OpenSourceBill(int kind, qint64 id, QWidget *owner = nullptr);

// The header table of the bill behind a source kind; empty for a kind that names none.
QString SourceBillTable(int kind);

} // namespace xh::client
