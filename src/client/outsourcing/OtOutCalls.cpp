/*
 * Turns the header of an outsourcing bill into SQL text: column and value lists for a new bill, a
 * SET list for an edited one. OtOutCheckField has to pass first, because the list builders do not
 * repeat its tests. Both builders take the footer amounts from one table and bring the bill
 * date-time into one format, so stored and typed values compare as equal texts. The constructor at
 * the end hands the two builders to KindSaveCalls, which receives the form as a function rather
 * than as a finished copy.
 */
#include "client/outsourcing/OtOutCalls.h"

#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillDateTime.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/outsourcing/OtKinds.h"

#include "common/sqltext.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace xh::client {

namespace {

// The bill date-time as sent ("yyyy-mm-dd hh:mm:ss"); empty when the text is none.
QString outDateTime(const QString &text)
{
    const std::optional<QDateTime> at = ReadBillDateTime(text);
    return at ? at->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// The stored bill date-time as sent: a date-time value read back, or its text.
QString outLoadedDateTime(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    // The column may arrive as a date-time or as text. Both end in the format the form's value
    // gets, otherwise an untouched date would look changed.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return outDateTime(LoadedText(row, field));
}

// The footer amounts in the order they are sent: column, the form's figure.
struct OutAmount {
    const char *column;
    xh::Money OtOutFields::*value;
};
// Both list builders walk this table, so an amount added here enters the new bill and the SET list
// alike, at the same place in the order.
constexpr OutAmount outAmounts[] = {
    {"totalqty", &OtOutFields::totalQty}, {"totalamt", &OtOutFields::totalAmt}, {"examt", &OtOutFields::exAmt},
    {"discamt", &OtOutFields::discAmt},   {"factamt", &OtOutFields::factAmt},   {"payamt", &OtOutFields::payAmt},
};

} // namespace

OtOutRefusal OtOutCheckField(const OtOutFields &form)
{
    const auto refuse = [](const QString &text, const char *field) { return OtOutRefusal{text, QString::fromLatin1(field)}; };
    if (form.lineCount <= 0)
        return refuse(QStringLiteral("明细不能为空，请新增！"), "lines");
    if (form.providerId == 0)
        return refuse(QStringLiteral("外协厂商不能为空，请重新选择！"), "providerid");
    if (outDateTime(form.billDateTime).isEmpty())
        return refuse(QStringLiteral("开单时间(%1)不是有效的日期时间！").arg(form.billDateTime), "billdate");
    // Method and date are required only with a payment above zero. With 100 due, paying 120 is
    // refused by the next test, paying 40 needs both, and paying 0 needs neither.
    const bool paid = form.payAmt > xh::Money();
    if (form.payAmt > form.factAmt)
        return refuse(QStringLiteral("本次现结金额(%1)大于实际金额(%2)！").arg(form.payAmt.toString(), form.factAmt.toString()), "payamt");
    if (paid && form.chargeTypeId == 0)
        return refuse(QStringLiteral("结算方式不能为空！"), "chargetypeid");
    if (paid && !form.chargeDateSet)
        return refuse(QStringLiteral("结算日期不能为空！"), "chargedate");
    return {};
}

BillHeaderLists OtOutNewLists(const OtOutFields &form, int operatorId)
{
    BillHeaderLists l;
    QStringList cols, vals;
    // Column and value are appended in one step, so the two lists keep the same length and order;
    // a value left out takes its column with it.
    const auto add = [&](const char *c, const QString &v) {
        cols << QString::fromLatin1(c);
        vals << v;
    };
    if (form.serviceTypeId != 0)
        add("servicetypeid", QString::number(form.serviceTypeId));
    // An unreadable date-time would go out here as an empty text, which is why the check must have
    // run before.
    add("billdate", xh::sqlLiteral(outDateTime(form.billDateTime)));
    add("providerid", QString::number(form.providerId));
    add("opid", QString::number(operatorId));
    if (form.chargeTypeId != 0)
        add("chargetypeid", QString::number(form.chargeTypeId));
    if (form.chargeDateSet)
        add("chargedate", xh::sqlLiteral(BillDayText(form.chargeDate)));
    if (form.departmentId != 0)
        add("departmentid", QString::number(form.departmentId));
    if (form.salesmanId != 0)
        add("salesmanid", QString::number(form.salesmanId));
    if (form.rvOrderDateSet)
        add("rv_orderdate", xh::sqlLiteral(BillDayText(form.rvOrderDate)));
    if (!form.remark.isEmpty())
        add("remark", xh::sqlLiteral(form.remark));
    for (const OutAmount &a : outAmounts)
        if (const xh::Money &value = form.*a.value; !value.isZero())
            add(a.column, value.toString());
    if (form.invoiceId != 0)
        add("invoiceid", QString::number(form.invoiceId));
    if (!form.invoiceNo.isEmpty())
        add("invoiceno", xh::sqlLiteral(form.invoiceNo));
    // The relation is sent whole or not at all: type 1 with order 0 adds neither column.
    if (form.referBillType != 0 && form.referBillId != 0) {
        add("referbilltype", QString::number(form.referBillType));
        add("referbillid", QString::number(form.referBillId));
    }
    // Provider 7 entered by operator 3 puts "providerid,opid" into the columns and "7,3" at the
    // same places in the values.
    l.columns = cols.join(QLatin1Char(','));
    l.values = vals.join(QLatin1Char(','));
    return l;
}

BillHeaderLists OtOutChangedSet(const OtOutFields &form, const QVariantHash &loaded)
{
    BillHeaderLists l;
    QStringList set;
    // For ids that may be cleared: a stored department 5 set to 0 gives "departmentid=null", and
    // an unchanged one adds nothing.
    const auto id = [&](const char *column, qint64 value) {
        if (value != LoadedInt(loaded, column))
            set << QString::fromLatin1(column) + QLatin1Char('=') + IdOrNull(value);
    };
    const auto day = [&](const char *column, bool shown, const QDate &date) {
        // An empty item means the date did not change; adding it would leave a stray comma in the
        // SET list.
        if (const QString item = ChangedOptionalDay(loaded, column, shown, date); !item.isEmpty())
            set << item;
    };
    const QString billDate = outDateTime(form.billDateTime);
    if (billDate != outLoadedDateTime(loaded, "billdate"))
        set << QStringLiteral("billdate=") + xh::sqlLiteral(billDate);
    id("servicetypeid", form.serviceTypeId);
    // Not sent through the id helper, because the outsourcer is mandatory: OtOutCheckField refuses
    // 0, so no null is needed here.
    if (form.providerId != LoadedInt(loaded, "providerid"))
        set << QStringLiteral("providerid=") + QString::number(form.providerId);
    id("departmentid", form.departmentId);
    id("salesmanid", form.salesmanId);
    day("rv_orderdate", form.rvOrderDateSet, form.rvOrderDate);
    if (form.remark != LoadedText(loaded, "remark"))
        set << QStringLiteral("remark=") + xh::sqlLiteral(form.remark);
    // Unlike in a new bill, a zero is not skipped as such: a stored discount of 50 set back to
    // zero differs and has to be written.
    for (const OutAmount &a : outAmounts)
        if (const xh::Money &value = form.*a.value; value != LoadedMoney(loaded, a.column))
            set << QString::fromLatin1(a.column) + QLatin1Char('=') + value.toString();
    id("chargetypeid", form.chargeTypeId);
    day("chargedate", form.chargeDateSet, form.chargeDate);
    id("invoiceid", form.invoiceId);
    if (form.invoiceNo != LoadedText(loaded, "invoiceno"))
        set << QStringLiteral("invoiceno=") + xh::sqlLiteral(form.invoiceNo);
    // The related order: both columns together; a cleared relation is type 0 and no order.
    const qint64 type = form.referBillId != 0 ? form.referBillType : 0;
    // Either half being 0 clears both. The columns are then compared separately: moving from order
    // 88 to 90 under type 1 sends just "referbillid=90".
    const qint64 order = type != 0 ? form.referBillId : 0;
    if (type != LoadedInt(loaded, "referbilltype"))
        set << QStringLiteral("referbilltype=") + QString::number(type);
    if (order != LoadedInt(loaded, "referbillid"))
        set << QStringLiteral("referbillid=") + IdOrNull(order);
    // The SET list travels in values and columns stays empty; with no header change both are
    // empty.
    l.values = set.join(QLatin1Char(','));
    return l;
}

OtOutCalls::OtOutCalls(std::function<OtOutFields()> fields, bool audit, qint64 outId, int operatorId)
    : KindSaveCalls(OutsourcingBillKind(), std::move(fields), OtOutNewLists, OtOutChangedSet, audit, outId, operatorId)
{
}

} // namespace xh::client
