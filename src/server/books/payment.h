// Money that changes hands at a bill: 本次现结 of a purchase bill or an outsourcing bill, the
// receipt an order's 结算收款 makes, and every line of the receipts, payments, cash and loans
// of the money bills. One rule for all of them:
//
// - an amount of 0 moves nothing and needs no settlement method;
// - any other amount needs an account: the bill's own (a receipt names its 结算账户) or its
//   settlement method's (aa_chargetype.chargeaccountid); without a method "结算方式不能为空，
//   请重新选择！", a method that has no account "结算账户不能为空，请先为结算方式设置结算账户！";
// - it settles that much of the open item it names, an item of the partner on the side given
//   (the bill's own new item for 本次现结: made by the caller from the bill's total just before),
//   within what is still open of it;
// - the account moves: a receivable's money comes in (the amount), a payable's goes out
//   (minus the amount). A negative amount, which settles an item of a negative amount, moves
//   the money the other way.
#pragma once

#include "books.h"

namespace xh::server::books {

struct MoneyAtBill {
    qint64 companyId = 0;       // the partner
    int side = 0;               // 0 a receivable's (money comes in), 1 a payable's (it goes out)
    qint64 counteractId = 0;    // the open item settled (of that partner and side); 0: none, money only
    qint64 chargeTypeId = 0;    // the settlement method; 0: none
    qint64 chargeAccountId = 0; // the bill's own account; 0: the method's
    Money amount;               // in the item's sense
    qint64 lineId = 0;          // the bill line it stands on, if any
};

// The account money of that amount moves through: 0 for an amount of 0 (nothing moves);
// refused (MethodError 409) as above when there is none. For a save's check as well as the
// posting's.
qint64 settlementAccount(Database &db, qint64 chargeTypeId, qint64 chargeAccountId, Money amount);

// Settles the item and moves the account, within the posting of the bill.
void changeHands(Posting &p, const MoneyAtBill &money);

} // namespace xh::server::books
