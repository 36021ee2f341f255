#include "client/accounts/receipts/AcChargeCalls.h"

#include "client/accounts/receipts/ChargeKinds.h"
#include "client/foundation/helpers/ConditionBuilder.h"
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
    QStringList cols, vals;
    const auto add = [&](const char *c, const QString &v) {
        cols << QString::fromLatin1(c);
        vals << v;
    };
    const bool payment = form.chargeKind == 1;
    add("billtype", QString::number(form.chargeKind));
    add("chargetype", QString::number(form.chargeType));
    add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    add(payment ? "apamt" : "aramt", chargeAmountValue(form.amount));
    add("discamt", chargeAmountValue(form.discount));
    add(payment ? "factapamt" : "factaramt", chargeAmountValue(form.actual));
    add("opid", QString::number(operatorId));
    const auto addId = [&](const char *c, int id) {
        if (id != 0)
            add(c, QString::number(id));
    };
    const auto addText = [&](const char *c, const QString &text) {
        if (!text.isEmpty())
            add(c, xh::sqlLiteral(text));
    };
    addId("companyid", form.companyId);
    addId("chargetypeid", form.chargeTypeId);
    addId("chargeaccountid", form.chargeAccountId);
    addId("invoiceid", form.invoiceId);
    addText("invoiceno", form.invoiceNo);
    addText("docno", form.docNo);
    addId("chargeitemid", form.chargeItemId);
    addId("departmentid", form.departmentId);
    addId("salesmanid", form.salesmanId);
    addText("remark", form.remark);
    BillHeaderLists l;
    l.columns = cols.join(QLatin1Char(','));
    l.values = vals.join(QLatin1Char(','));
    return l;
}

BillHeaderLists AcChargeChangedSet(const AcChargeFields &form, const QVariantHash &loaded)
{
    QStringList set;
    const bool payment = form.chargeKind == 1;
    if (BillDayText(form.billDate) != LoadedDay(loaded, "billdate"))
        set << QStringLiteral("billdate=") + xh::sqlLiteral(BillDayText(form.billDate));
    const auto amount = [&](const char *column, const QString &typed) {
        if (typed != ChargeAmountText(ChargeMoney(LoadedNumber(loaded, column))))
            set << QString::fromLatin1(column) + QLatin1Char('=') + chargeAmountValue(typed);
    };
    amount(payment ? "apamt" : "aramt", form.amount);
    amount("discamt", form.discount);
    amount(payment ? "factapamt" : "factaramt", form.actual);
    const auto id = [&](const char *column, int value) {
        if (value != LoadedInt(loaded, column))
            set << QString::fromLatin1(column) + QLatin1Char('=') + IdOrNull(value);
    };
    const auto text = [&](const char *column, const QString &value) {
        if (value != LoadedText(loaded, column))
            set << QString::fromLatin1(column) + QLatin1Char('=') + xh::sqlLiteral(value);
    };
    id("chargetypeid", form.chargeTypeId);
    id("chargeaccountid", form.chargeAccountId);
    id("invoiceid", form.invoiceId);
    text("invoiceno", form.invoiceNo);
    text("docno", form.docNo);
    id("chargeitemid", form.chargeItemId);
    id("departmentid", form.departmentId);
    id("salesmanid", form.salesmanId);
    text("remark", form.remark);
    BillHeaderLists l;
    l.values = set.join(QLatin1Char(','));
    return l;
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

std::optional<xh::Money> ChargeMoney(const QString &text)
{
    double v = 0;
    if (!BillMoney::readMoneyText(text, &v))
        return std::nullopt;
    return xh::Money::fromDouble(v);
}

xh::Money ChargeMoney(double value)
{
    return xh::Money::fromDouble(value).value_or(xh::Money());
}

QString ChargeAmountText(xh::Money value)
{
    return value.toString();
}

namespace {

// The box's text as a number ≥ 0, or the step that resets it.
std::optional<AmountStep> amountRefused(const QString &text, std::optional<xh::Money> &value)
{
    if (text.isEmpty())
        return AmountStep{};
    value = ChargeMoney(text);
    if (!value || *value < xh::Money())
        return AmountStep{AmountStep::Action::ResetZero, QStringLiteral("0")};
    return std::nullopt;
}

// Another box read for a recompute: empty or no number counts 0.
xh::Money amountOrZero(const QString &text)
{
    return ChargeMoney(text).value_or(xh::Money());
}

} // namespace

AmountStep AmountChanged(const QString &amount, const QString &discount)
{
    std::optional<xh::Money> a;
    if (const auto refused = amountRefused(amount, a))
        return *refused;
    return {AmountStep::Action::SetOther, ChargeAmountText(*a - amountOrZero(discount))};
}

AmountStep DiscountChanged(const QString &amount, const QString &discount)
{
    if (discount.isEmpty())
        return {AmountStep::Action::SetOther, amount};
    std::optional<xh::Money> d;
    if (const auto refused = amountRefused(discount, d))
        return *refused;
    return {AmountStep::Action::SetOther, ChargeAmountText(amountOrZero(amount) - *d)};
}

AmountStep ActualChanged(const QString &discount, const QString &actual)
{
    std::optional<xh::Money> f;
    if (const auto refused = amountRefused(actual, f))
        return *refused;
    return {AmountStep::Action::SetOther, ChargeAmountText(amountOrZero(discount) + *f)};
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
