#include "client/purchasing/PpPurchaseCalls.h"

#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillMoney.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace xh::client {

namespace {

QString ppPurchaseQuoted(const QString &text)
{
    return QLatin1Char('\'') + QuoteSql(text) + QLatin1Char('\'');
}

QString ppPurchaseDay(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

bool ppPurchaseLoadedNull(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

qint64 ppPurchaseLoadedInt(const QVariantHash &row, const char *field)
{
    return ppPurchaseLoadedNull(row, field) ? 0 : row.value(QString::fromLatin1(field)).toLongLong();
}

double ppPurchaseLoadedNumber(const QVariantHash &row, const char *field)
{
    return ppPurchaseLoadedNull(row, field) ? 0.0 : row.value(QString::fromLatin1(field)).toDouble();
}

QString ppPurchaseLoadedText(const QVariantHash &row, const char *field)
{
    return ppPurchaseLoadedNull(row, field) ? QString() : row.value(QString::fromLatin1(field)).toString();
}

// The day of a stored date or date-time ("2026-05-02", "2026-05-02 10:11:12", a QDate...).
QString ppPurchaseLoadedDay(const QVariantHash &row, const char *field)
{
    if (ppPurchaseLoadedNull(row, field))
        return QString();
    const QVariant v = row.value(QString::fromLatin1(field));
    if (v.typeId() == QMetaType::QDateTime)
        return ppPurchaseDay(v.toDateTime().date());
    if (v.typeId() == QMetaType::QDate)
        return ppPurchaseDay(v.toDate());
    return v.toString().left(10);
}

QString ppPurchaseIdOrNull(int id)
{
    return id == 0 ? QStringLiteral("null") : QString::number(id);
}

// 本次现结 as it goes into a list: the number as typed (a box holding no number sends 0).
QString ppPurchasePayText(const QString &typed)
{
    double v = 0;
    return BillMoney::readMoneyText(typed, &v) ? typed.trimmed() : QStringLiteral("0");
}

} // namespace

BillHeaderLists PpPurchaseNewLists(const PpPurchaseFields &form, int operatorId)
{
    QStringList cols, vals;
    const auto add = [&](const char *c, const QString &v) {
        cols << QString::fromLatin1(c);
        vals << v;
    };
    add("billtype", QString::number(form.billType));
    add("billdate", ppPurchaseQuoted(ppPurchaseDay(form.billDate)));
    add("opid", QString::number(operatorId));
    if (form.providerId != 0)
        add("providerid", QString::number(form.providerId));
    if (form.invoiceId != 0)
        add("invoiceid", QString::number(form.invoiceId));
    if (!form.invoiceNo.isEmpty())
        add("invoiceno", ppPurchaseQuoted(form.invoiceNo));
    if (form.payAmt != QLatin1String("0"))
        add("payamt", ppPurchasePayText(form.payAmt));
    add("totalamt", FloatToText(form.totalAmt));
    add("totalqty", FloatToText(form.totalQty));
    if (form.chargeTypeId != 0)
        add("chargetypeid", QString::number(form.chargeTypeId));
    if (form.chargeDateSet)
        add("chargedate", ppPurchaseQuoted(ppPurchaseDay(form.chargeDate)));
    if (form.departmentId != 0)
        add("departmentid", QString::number(form.departmentId));
    if (form.salesmanId != 0)
        add("salesmanid", QString::number(form.salesmanId));
    if (!form.remark.isEmpty())
        add("remark", ppPurchaseQuoted(form.remark));
    BillHeaderLists l;
    l.columns = cols.join(QLatin1Char(','));
    l.values = vals.join(QLatin1Char(','));
    return l;
}

BillHeaderLists PpPurchaseChangedSet(const PpPurchaseFields &form, const QVariantHash &loaded)
{
    QStringList set;
    if (ppPurchaseDay(form.billDate) != ppPurchaseLoadedDay(loaded, "billdate"))
        set << QStringLiteral("billdate=") + ppPurchaseQuoted(ppPurchaseDay(form.billDate));
    if (form.providerId != ppPurchaseLoadedInt(loaded, "providerid"))
        set << QStringLiteral("providerid=") + QString::number(form.providerId);
    if (form.invoiceId != ppPurchaseLoadedInt(loaded, "invoiceid"))
        set << QStringLiteral("invoiceid=") + ppPurchaseIdOrNull(form.invoiceId);
    if (form.invoiceNo != ppPurchaseLoadedText(loaded, "invoiceno"))
        set << QStringLiteral("invoiceno=") + ppPurchaseQuoted(form.invoiceNo);
    if (form.payAmt != FloatToText(ppPurchaseLoadedNumber(loaded, "payamt")))
        set << QStringLiteral("payamt=") + ppPurchasePayText(form.payAmt);
    if (form.totalQty != ppPurchaseLoadedNumber(loaded, "totalqty"))
        set << QStringLiteral("totalqty=") + FloatToText(form.totalQty);
    if (form.totalAmt != ppPurchaseLoadedNumber(loaded, "totalamt"))
        set << QStringLiteral("totalamt=") + FloatToText(form.totalAmt);
    if (form.chargeTypeId != ppPurchaseLoadedInt(loaded, "chargetypeid"))
        set << QStringLiteral("chargetypeid=") + ppPurchaseIdOrNull(form.chargeTypeId);
    const QString storedCharge = ppPurchaseLoadedDay(loaded, "chargedate");
    if (!storedCharge.isEmpty()) {
        // A blanked picker clears the stored date, whatever day it still holds.
        if (!form.chargeDateSet)
            set << QStringLiteral("chargedate=null");
        else if (ppPurchaseDay(form.chargeDate) != storedCharge)
            set << QStringLiteral("chargedate=") + ppPurchaseQuoted(ppPurchaseDay(form.chargeDate));
    } else if (form.chargeDateSet) {
        set << QStringLiteral("chargedate=") + ppPurchaseQuoted(ppPurchaseDay(form.chargeDate));
    }
    if (form.departmentId != ppPurchaseLoadedInt(loaded, "departmentid"))
        set << QStringLiteral("departmentid=") + ppPurchaseIdOrNull(form.departmentId);
    if (form.salesmanId != ppPurchaseLoadedInt(loaded, "salesmanid"))
        set << QStringLiteral("salesmanid=") + ppPurchaseIdOrNull(form.salesmanId);
    if (form.remark != ppPurchaseLoadedText(loaded, "remark"))
        set << QStringLiteral("remark=") + ppPurchaseQuoted(form.remark);
    BillHeaderLists l;
    l.values = set.join(QLatin1Char(','));
    return l;
}

QString PpPaidNowRefusal(const QString &payAmt, double totalAmt)
{
    if (BillMoney::moneyValue(payAmt) <= totalAmt)
        return QString();
    return QStringLiteral("本次现结金额(") + payAmt + QStringLiteral(")大于总金额(") + FloatToText(totalAmt) + QStringLiteral(")！");
}

PpPurchaseCalls::PpPurchaseCalls(std::function<PpPurchaseFields()> fields, bool audit, qint64 purchaseId, int operatorId)
    : fields_(std::move(fields)), audit_(audit), purchaseId_(purchaseId), operatorId_(operatorId)
{
}

BillHeaderLists PpPurchaseCalls::newBillLists() const
{
    return PpPurchaseNewLists(fields_(), operatorId_);
}

BillHeaderLists PpPurchaseCalls::changedSetList(const QVariantHash &loaded) const
{
    return PpPurchaseChangedSet(fields_(), loaded);
}

BillSaveReply PpPurchaseCalls::send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const
{
    const QJsonArray head =
        newBill ? EditBillHeader(0, 1, 1, 0, QStringLiteral("purchaseid"), header.columns, header.values, operatorId_, audit_)
                : EditBillHeader(0, 1, header.values.isEmpty() ? 0 : 2, purchaseId_, QStringLiteral("purchaseid"), QString(),
                                 header.values, operatorId_, audit_);
    return SendEditBill(EditBillParams(newBill, head, lines));
}

} // namespace xh::client
