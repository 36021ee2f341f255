// What the stage actions of 送货安装 and 业务结算 do beyond their move: the dispatch (派工,
// action 11: where and when an order is delivered and installed, and by whom), the settlement
// (结算收款, action 14: the fees, the discount, the money received now, the method and the
// invoice, posted through the books) and its reversal when an order goes back from 业务审核
// to 业务结算 (返回结算, action 24). Each runs inside the call's transaction after the action's
// right, the order's visibility and its stage were checked (order_stages.cpp).
#pragma once

#include <QStringList>

namespace xh::server {

struct BillContext;
struct ChangeArrays;

namespace orderstages {

// 派工: the header's SET list over the six delivery and installation fields (header
// operation "2"; "0" with an empty list), and the changes of detail slot 2 (delivery staff,
// typeflag 0) and 3 (installers, typeflag 1) of ss_staffdetail. Slots 0 and 1 carry nothing.
void saveDispatch(BillContext &bc, const QStringList &header, const ChangeArrays &changes);

// 结算收款: applies the SET list (invoiceid, invoiceno, chargetypeid, chargedate, otheramt,
// payamt, examt, discamt; every value typed), works factamt out again, and posts: the order's
// receivable (factamt − payamt2) as its open item, and the money received now (payamt) as an
// audited receipt bill of the order that settles that much of it into the settlement account
// of the method.
void settleOrder(BillContext &bc, const QStringList &header, const ChangeArrays &changes);

// 返回结算: the settlement's receipt and the order's receivable reversed through the books and
// the receipt removed; refused (nothing changes) while a later receipt settles the receivable.
void reverseSettlement(BillContext &bc, const QStringList &header, const ChangeArrays &changes);

} // namespace orderstages
} // namespace xh::server
