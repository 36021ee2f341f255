/*
 * Turns the header of a purchase receipt or return into column and value lists for a new bill, or
 * into a SET list of the changes for a stored one. The amount paid now arrives as typed text, so
 * either builder can end in a refusal instead of lists. PpPaidNowRefusal separately compares that
 * amount with the total, and PpPurchaseCalls passes the builders to the common save calls.
 */
#include "client/purchasing/PpPurchaseCalls.h"

#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/bill/BillHeaderWriters.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/purchasing/PpKinds.h"
#include "common/sqltext.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace xh::client {

namespace {

// Both builders give this caption to the amount reader and to the refusal, so new and edited bills
// name the field alike.
const QString PpPaidNowCaption = QStringLiteral("本次现结");

} // namespace

BillHeaderLists PpPurchaseNewLists(const PpPurchaseFields &form, int operatorId)
{
    QStringList cols, vals;
    const auto add = [&](const char *c, const QString &v) {
        cols << QString::fromLatin1(c);
        vals << v;
    };
    add("billtype", QString::number(form.billType));
    add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    add("opid", QString::number(operatorId));
    // Unlike the order's list, a supplier of 0 is left out rather than written.
    if (form.providerId != 0)
        add("providerid", QString::number(form.providerId));
    if (form.invoiceId != 0)
        add("invoiceid", QString::number(form.invoiceId));
    if (!form.invoiceNo.isEmpty())
        add("invoiceno", xh::sqlLiteral(form.invoiceNo));
    // The amount is checked before its text can enter the SQL. A refusal returns at once and
    // discards the columns gathered so far.
    const ListAmount paid = ListAmountOf(form.payAmt, PpPaidNowCaption);
    if (!paid.ok())
        return BillHeaderLists::refused(paid.refusal, PpPaidNowCaption);
    // The comparison is with the text "0", not the number: "0" leaves the column out, while "0.00"
    // is still written if the reader takes it.
    if (form.payAmt != QLatin1String("0"))
        add("payamt", paid.value);
    add("totalamt", FloatToText(form.totalAmt));
    add("totalqty", FloatToText(form.totalQty));
    // The remaining fields are optional, each added only when set. The charge date goes by its
    // flag, not by the date itself.
    if (form.chargeTypeId != 0)
        add("chargetypeid", QString::number(form.chargeTypeId));
    if (form.chargeDateSet)
        add("chargedate", xh::sqlLiteral(BillDayText(form.chargeDate)));
    if (form.departmentId != 0)
        add("departmentid", QString::number(form.departmentId));
    if (form.salesmanId != 0)
        add("salesmanid", QString::number(form.salesmanId));
    if (!form.remark.isEmpty())
        add("remark", xh::sqlLiteral(form.remark));
    BillHeaderLists l;
    l.columns = cols.join(QLatin1Char(','));
    l.values = vals.join(QLatin1Char(','));
    return l;
}

// Collects one assignment for each field that differs from the loaded row. Totals are compared as
// exact doubles; unchanged fields stay out of the text.
BillHeaderLists PpPurchaseChangedSet(const PpPurchaseFields &form, const QVariantHash &loaded)
{
    QStringList set;
    if (BillDayText(form.billDate) != LoadedDay(loaded, "billdate"))
        set << QStringLiteral("billdate=") + xh::sqlLiteral(BillDayText(form.billDate));
    if (form.providerId != LoadedInt(loaded, "providerid"))
        set << QStringLiteral("providerid=") + QString::number(form.providerId);
    // A cleared invoice type must be stored as null, so the id goes through IdOrNull; the charge
    // type below does the same.
    if (form.invoiceId != LoadedInt(loaded, "invoiceid"))
        set << QStringLiteral("invoiceid=") + IdOrNull(form.invoiceId);
    if (form.invoiceNo != LoadedText(loaded, "invoiceno"))
        set << QStringLiteral("invoiceno=") + xh::sqlLiteral(form.invoiceNo);
    // The amount is checked even when it was not changed, so an unreadable text refuses the whole
    // list.
    const ListAmount paid = ListAmountOf(form.payAmt, PpPaidNowCaption);
    if (!paid.ok())
        return BillHeaderLists::refused(paid.refusal, PpPaidNowCaption);
    // Compared as text with the stored number as FloatToText writes it. A figure typed in another
    // spelling therefore counts as changed even when its value is equal.
    if (form.payAmt != FloatToText(LoadedNumber(loaded, "payamt")))
        set << QStringLiteral("payamt=") + paid.value;
    if (form.totalQty != LoadedNumber(loaded, "totalqty"))
        set << QStringLiteral("totalqty=") + FloatToText(form.totalQty);
    if (form.totalAmt != LoadedNumber(loaded, "totalamt"))
        set << QStringLiteral("totalamt=") + FloatToText(form.totalAmt);
    if (form.chargeTypeId != LoadedInt(loaded, "chargetypeid"))
        set << QStringLiteral("chargetypeid=") + IdOrNull(form.chargeTypeId);
    // An empty text means the charge date needs no assignment, whether it was set or blank.
    if (const QString day = ChangedOptionalDay(loaded, "chargedate", form.chargeDateSet, form.chargeDate); !day.isEmpty())
        set << day;
    AddChangedDepartmentSalesmanRemark(set, loaded, form.departmentId, form.salesmanId, form.remark);
    BillHeaderLists l;
    l.values = set.join(QLatin1Char(','));
    return l;
}

// Gives the refusal text when more is paid now than the bill's total, and an empty text otherwise.
// With "100" typed against a total of 99.5 it reads "本次现结金额(100)大于总金额(99.5)！"; with equal amounts
// it is empty.
QString PpPaidNowRefusal(const QString &payAmt, double totalAmt)
{
    // Compared exactly: the total is the lines' exact sum, a figure of the books.
    const TypedFigure paid = ReadTypedFigure(payAmt, FigureRule::amount());
    const std::optional<xh::Money> total = xh::Money::fromDouble(totalAmt);
    // An amount that cannot be read, or a total that does not convert to Money, also gives no
    // refusal here. The list builders refuse an unreadable amount on their own.
    if (!paid.taken() || !total || paid.value <= *total)
        return QString();
    return QStringLiteral("本次现结金额(") + payAmt + QStringLiteral(")大于总金额(") + FloatToText(totalAmt) + QStringLiteral(")！");
}

// Binds the purchase kind to its two builders. One class serves receipts and returns, since
// billType travels in the fields; it is written for a new bill and is not among the changes.
PpPurchaseCalls::PpPurchaseCalls(std::function<PpPurchaseFields()> fields, bool audit, qint64 purchaseId, int operatorId)
    : KindSaveCalls(PurchaseBillKind(), std::move(fields), PpPurchaseNewLists, PpPurchaseChangedSet, audit, purchaseId, operatorId)
{
}

} // namespace xh::client
