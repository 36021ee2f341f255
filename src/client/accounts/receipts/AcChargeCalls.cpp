#include "client/accounts/receipts/AcChargeCalls.h"

#include "client/accounts/receipts/ChargeKinds.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/frames/bill/BillHeaderWriters.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "common/sqltext.h"

#include <QStringList>

namespace xh::client {

namespace {

// An amount as it goes into a list: the number as typed (a box holding no number sends 0).
QString chargeAmountValue(const QString &typed)
{
    return BillMoney::readMoneyText(typed, nullptr) ? typed.trimmed() : QStringLiteral("0");
}

QString chargeItemSide(int typeFlag)
{
    return Equals(QStringLiteral("typeflag"), typeFlag);
}

} // namespace

BillHeaderLists AcChargeNewLists(const AcChargeFields &form, int operatorId)
{
    NewHeaderLists l;
    const bool payment = form.chargeKind == 1;
    l.add("billtype", QString::number(form.chargeKind));
    l.add("chargetype", QString::number(form.chargeType));
    l.add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    l.add(payment ? "apamt" : "aramt", chargeAmountValue(form.amount));
    l.add("discamt", chargeAmountValue(form.discount));
    l.add(payment ? "factapamt" : "factaramt", chargeAmountValue(form.actual));
    l.add("opid", QString::number(operatorId));
    l.addId("companyid", form.companyId);
    l.addId("chargetypeid", form.chargeTypeId);
    l.addId("chargeaccountid", form.chargeAccountId);
    l.addId("invoiceid", form.invoiceId);
    l.addText("invoiceno", form.invoiceNo);
    l.addText("docno", form.docNo);
    l.addId("chargeitemid", form.chargeItemId);
    l.addId("departmentid", form.departmentId);
    l.addId("salesmanid", form.salesmanId);
    l.addText("remark", form.remark);
    return l.lists();
}

BillHeaderLists AcChargeChangedSet(const AcChargeFields &form, const QVariantHash &loaded)
{
    ChangedHeaderSet s{loaded, {}};
    const bool payment = form.chargeKind == 1;
    s.day("billdate", form.billDate);
    const auto amount = [&s](const char *column, const QString &typed) { s.amount(column, typed, chargeAmountValue(typed)); };
    amount(payment ? "apamt" : "aramt", form.amount);
    amount("discamt", form.discount);
    amount(payment ? "factapamt" : "factaramt", form.actual);
    s.id("chargetypeid", form.chargeTypeId);
    s.id("chargeaccountid", form.chargeAccountId);
    s.id("invoiceid", form.invoiceId);
    s.text("invoiceno", form.invoiceNo);
    s.text("docno", form.docNo);
    s.id("chargeitemid", form.chargeItemId);
    s.id("departmentid", form.departmentId);
    s.id("salesmanid", form.salesmanId);
    s.text("remark", form.remark);
    return s.lists();
}

AcChargeCalls::AcChargeCalls(int chargeKind, std::function<AcChargeFields()> fields, bool audit, int operatorId, qint64 billId)
    : KindSaveCalls(chargeKind == 1 ? PaymentBillKind() : ReceiptBillKind(), std::move(fields), AcChargeNewLists, AcChargeChangedSet,
                    audit, billId, operatorId)
{
}

QString ChargeItemOpenCondition(qint64 chosenId, int typeFlag)
{
    return ConditionBuilder(HeaderLookupOpenCondition(QStringLiteral("chargeitemid"), chosenId)).andClause(chargeItemSide(typeFlag)).text();
}

QString ChargeItemSearchCondition(const QString &typed, int typeFlag)
{
    return ConditionBuilder(HeaderLookupSearchCondition(typed)).andClause(chargeItemSide(typeFlag)).text();
}




namespace {

// The box's text as an amount of at least 0, or the step that waits: a text that is none (a
// sign or a comma typed on the way, a figure of more than four places, no number) stays as
// typed and moves nothing; leaving the box or the save refuses it in words.
std::optional<AmountStep> amountRefused(const QString &text, std::optional<xh::Money> &value)
{
    value = BillMoney::readMoney(text);
    if (!value || *value < xh::Money())
        return AmountStep{};
    return std::nullopt;
}

// Another box read for a recompute: empty or no number counts 0.
xh::Money amountOrZero(const QString &text)
{
    return BillMoney::readMoney(text).value_or(xh::Money());
}

} // namespace

AmountStep AmountChanged(const QString &amount, const QString &discount)
{
    std::optional<xh::Money> a;
    if (const auto refused = amountRefused(amount, a))
        return *refused;
    return {AmountStep::Action::SetOther, (*a - amountOrZero(discount)).toString()};
}

AmountStep DiscountChanged(const QString &amount, const QString &discount)
{
    if (discount.isEmpty())
        return {AmountStep::Action::SetOther, amount};
    std::optional<xh::Money> d;
    if (const auto refused = amountRefused(discount, d))
        return *refused;
    return {AmountStep::Action::SetOther, (amountOrZero(amount) - *d).toString()};
}

AmountStep ActualChanged(const QString &discount, const QString &actual)
{
    std::optional<xh::Money> f;
    if (const auto refused = amountRefused(actual, f))
        return *refused;
    return {AmountStep::Action::SetOther, (amountOrZero(discount) + *f).toString()};
}

ChargeAllocation AllocateCharge(const QList<xh::Money> &open, const QList<xh::Money> &settled, xh::Money amount)
{
    xh::Money s, a;
    for (const xh::Money &o : open)
        s += o;
    for (const xh::Money &m : settled)
        a += m;
    ChargeAllocation out;
    out.amounts = settled;
    if (a.isZero()) {
        const xh::Money target = (!amount.isZero() && amount < s) ? amount : s;
        xh::Money rest = target;
        for (int i = 0; i < open.size(); ++i) {
            if (rest <= open[i]) {
                out.amounts[i] = rest;
                break;
            }
            out.amounts[i] = open[i];
            rest -= open[i];
        }
        out.billAmount = target;
    } else if (a > s) {
        out.amounts = open;
        out.billAmount = s;
    } else {
        out.billAmount = a;
    }
    return out;
}

} // namespace xh::client
