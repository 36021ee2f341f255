/*
 * Turns the forms of a transfer and of an income or expense bill into what a save sends: column
 * and value lists for a new bill, a SET list for a changed one. Both call classes hand their pair
 * of list builders to KindSaveCalls; the transfer also has its own send. The builders keep no
 * state, and the order of their calls is the order of the columns. Neither they nor send run
 * CheckBankmove, so that belongs before the save.
 */
#include "client/accounts/cash/AcCashCalls.h"

#include "client/accounts/cash/CashKinds.h"
#include "client/frames/bill/BillHeaderWriters.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "common/sqltext.h"

#include <QJsonArray>
#include <QStringList>

namespace xh::client {

namespace {

const QString TransferAmountCaption = QStringLiteral("转账金额");

} // namespace

BillHeaderLists AcBankmoveNewLists(const AcBankmoveFields &form, int operatorId)
{
    NewHeaderLists l;
    l.add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    l.add("opid", QString::number(operatorId));
    l.addId("outchargeaccountid", form.outAccountId);
    l.addId("inchargeaccountid", form.inAccountId);
    l.addTypedAmount("amt", form.amount, TransferAmountCaption);
    l.addText("docno", form.docNo);
    l.addId("departmentid", form.departmentId);
    l.addId("salesmanid", form.salesmanId);
    l.addText("remark", form.remark);
    return l.lists();
}

BillHeaderLists AcBankmoveChangedSet(const AcBankmoveFields &form, const QVariantHash &loaded)
{
    ChangedHeaderSet s{loaded, {}};
    s.day("billdate", form.billDate);
    s.id("outchargeaccountid", form.outAccountId);
    s.id("inchargeaccountid", form.inAccountId);
    s.text("docno", form.docNo);
    s.typedAmount("amt", form.amount, TransferAmountCaption);
    s.id("departmentid", form.departmentId);
    s.id("salesmanid", form.salesmanId);
    s.text("remark", form.remark);
    return s.lists();
}

AcBankmoveCheck CheckBankmove(const AcBankmoveFields &form)
{
    if (form.outAccountId == 0)
        return {QStringLiteral("付款账户不能为空，请重新选择！"), 0};
    if (form.inAccountId == 0)
        return {QStringLiteral("收款账户不能为空，请重新选择！"), 1};
    // Compared only once both accounts are known to be set: two empty ones (0 and 0) are reported
    // as a missing payer, not as equal accounts.
    if (form.outAccountId == form.inAccountId)
        return {QStringLiteral("付款账户与收款账户不能相同，请重新选择！"), 0};
    const FigureRule rule = FigureRule::amount();
    const TypedFigure amount = ReadTypedFigure(form.amount, rule);
    // Text that gives no acceptable figure stops here with its own message, so the comparison
    // below sees only a value that was read.
    if (!amount.fine())
        return {TypedFigureRefusal(TransferAmountCaption, amount, rule), 2};
    if (amount.value <= xh::Money())
        return {QStringLiteral("转账金额必须大于0！"), 2};
    return {};
}

// The base takes billId before operatorId, the reverse of this constructor; both are integers, so
// a swap may well compile unnoticed.
AcBankmoveCalls::AcBankmoveCalls(std::function<AcBankmoveFields()> fields, bool audit, int operatorId, qint64 billId)
    : KindSaveCalls(BankmoveBillKind(), std::move(fields), AcBankmoveNewLists, AcBankmoveChangedSet, audit, billId, operatorId)
{
}

BillSaveReply AcBankmoveCalls::send(bool newBill, const BillHeaderLists &lists, const DetailChanges &) const
{
    QJsonArray head = header(newBill, lists);
    // Overwrites an element the shared header has already built, so that header must hold at least
    // eleven.
    head[10] = QStringLiteral("0");
    const QJsonValue none(QJsonValue::Null);
    return SendEditBill(QJsonArray{head, none, none, none, none, none, none});
}

BillHeaderLists AcCashNewLists(const AcCashFields &form, int operatorId)
{
    NewHeaderLists l;
    l.add("billtype", QString::number(form.cashKind));
    l.add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    // The total is a computed Money, not box text, so it needs no typed-figure check and goes in
    // even when it is 0.
    l.add("amt", form.total.toString());
    l.add("opid", QString::number(operatorId));
    l.addId("companyid", form.companyId);
    l.addId("chargetypeid", form.chargeTypeId);
    l.addId("chargeaccountid", form.chargeAccountId);
    l.addId("departmentid", form.departmentId);
    l.addId("salesmanid", form.salesmanId);
    l.addText("docno", form.docNo);
    l.addText("remark", form.remark);
    return l.lists();
}

BillHeaderLists AcCashChangedSet(const AcCashFields &form, const QVariantHash &loaded)
{
    ChangedHeaderSet s{loaded, {}};
    s.day("billdate", form.billDate);
    s.id("companyid", form.companyId);
    s.id("chargeaccountid", form.chargeAccountId);
    // With no box behind the total, one text serves for both arguments. billtype and opid are not
    // in this set, so an edit leaves them as stored.
    s.amount("amt", form.total.toString(), form.total.toString());
    s.id("chargetypeid", form.chargeTypeId);
    s.id("departmentid", form.departmentId);
    s.id("salesmanid", form.salesmanId);
    s.text("docno", form.docNo);
    s.text("remark", form.remark);
    return s.lists();
}

// Any cashKind but 1 gives the income kind. The billtype of a new bill comes from the form's own
// cashKind instead, so the two must agree.
AcCashCalls::AcCashCalls(int cashKind, std::function<AcCashFields()> fields, bool audit, int operatorId, qint64 billId)
    : KindSaveCalls(cashKind == 1 ? ExpenseBillKind() : IncomeBillKind(), std::move(fields), AcCashNewLists, AcCashChangedSet, audit, billId,
                    operatorId)
{
}

} // namespace xh::client
