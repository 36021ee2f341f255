/*
 * Builds what is sent when a receipt or payment is saved, and reckons how an amount spreads over
 * the bill's lines. The form's fields become column and value lists for a new bill, or are
 * compared with the loaded row for a stored one; AcChargeCalls hands both functions to the shared
 * save calls. The charge kind switches the amount columns and their captions.
 */
#include "client/accounts/receipts/AcChargeCalls.h"

#include "client/accounts/receipts/ChargeKinds.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/frames/bill/BillHeaderWriters.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "common/sqltext.h"

#include <QStringList>

namespace xh::client {

namespace {

// The captions of the three amount boxes, which a refusal of a list names.
QString chargeAmountCaption(bool payment)
{
    return payment ? QStringLiteral("应付款") : QStringLiteral("应收款");
}
QString chargeActualCaption(bool payment)
{
    return payment ? QStringLiteral("实付款") : QStringLiteral("实收款");
}

QString chargeItemSide(int typeFlag)
{
    return Equals(QStringLiteral("typeflag"), typeFlag);
}

} // namespace

BillHeaderLists AcChargeNewLists(const AcChargeFields &form, int operatorId)
{
    NewHeaderLists l;
    // A payment puts the same three boxes into apamt and factapamt instead of aramt and factaramt;
    // discamt is common to both.
    const bool payment = form.chargeKind == 1;
    l.add("billtype", QString::number(form.chargeKind));
    l.add("chargetype", QString::number(form.chargeType));
    l.add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    l.addTypedAmount(payment ? "apamt" : "aramt", form.amount, chargeAmountCaption(payment));
    l.addTypedAmount("discamt", form.discount, QStringLiteral("优惠金额"));
    l.addTypedAmount(payment ? "factapamt" : "factaramt", form.actual, chargeActualCaption(payment));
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
    // Starts with an empty list; the order of the calls below is the order of the SET list.
    ChangedHeaderSet s{loaded, {}};
    const bool payment = form.chargeKind == 1;
    s.day("billdate", form.billDate);
    s.typedAmount(payment ? "apamt" : "aramt", form.amount, chargeAmountCaption(payment));
    s.typedAmount("discamt", form.discount, QStringLiteral("优惠金额"));
    s.typedAmount(payment ? "factapamt" : "factaramt", form.actual, chargeActualCaption(payment));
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

// The base constructor takes the bill id before the operator id, the other way round from this
// one. Both are integers, so a swap would compile.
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




ChargeAllocation AllocateCharge(const QList<xh::Money> &open, const QList<xh::Money> &settled, xh::Money amount)
{
    // s is all that is open, a all that the lines settle now. Both lists must run over the same
    // lines, as one index serves both.
    xh::Money s, a;
    for (const xh::Money &o : open)
        s += o;
    for (const xh::Money &m : settled)
        a += m;
    ChargeAllocation out;
    out.amounts = settled;
    if (a.isZero()) {
        // Open 60 and 50 with an amount of 80: the first line takes 60, the second the remaining
        // 20. An amount of 0, or of 200, makes the target 110 and fills both lines.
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
        // Sums are compared, not single lines: open 60 and 50 with 70 and 50 settled is 120 over
        // 110, so the lines become 60 and 50 and the bill 110.
        out.amounts = open;
        out.billAmount = s;
    } else {
        out.billAmount = a;
    }
    return out;
}

} // namespace xh::client
