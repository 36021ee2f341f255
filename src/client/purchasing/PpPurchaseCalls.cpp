#include "client/purchasing/PpPurchaseCalls.h"

#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/purchasing/PpKinds.h"
#include "common/sqltext.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace xh::client {

namespace {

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
    add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    add("opid", QString::number(operatorId));
    if (form.providerId != 0)
        add("providerid", QString::number(form.providerId));
    if (form.invoiceId != 0)
        add("invoiceid", QString::number(form.invoiceId));
    if (!form.invoiceNo.isEmpty())
        add("invoiceno", xh::sqlLiteral(form.invoiceNo));
    if (form.payAmt != QLatin1String("0"))
        add("payamt", ppPurchasePayText(form.payAmt));
    add("totalamt", FloatToText(form.totalAmt));
    add("totalqty", FloatToText(form.totalQty));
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

BillHeaderLists PpPurchaseChangedSet(const PpPurchaseFields &form, const QVariantHash &loaded)
{
    QStringList set;
    if (BillDayText(form.billDate) != LoadedDay(loaded, "billdate"))
        set << QStringLiteral("billdate=") + xh::sqlLiteral(BillDayText(form.billDate));
    if (form.providerId != LoadedInt(loaded, "providerid"))
        set << QStringLiteral("providerid=") + QString::number(form.providerId);
    if (form.invoiceId != LoadedInt(loaded, "invoiceid"))
        set << QStringLiteral("invoiceid=") + IdOrNull(form.invoiceId);
    if (form.invoiceNo != LoadedText(loaded, "invoiceno"))
        set << QStringLiteral("invoiceno=") + xh::sqlLiteral(form.invoiceNo);
    if (form.payAmt != FloatToText(LoadedNumber(loaded, "payamt")))
        set << QStringLiteral("payamt=") + ppPurchasePayText(form.payAmt);
    if (form.totalQty != LoadedNumber(loaded, "totalqty"))
        set << QStringLiteral("totalqty=") + FloatToText(form.totalQty);
    if (form.totalAmt != LoadedNumber(loaded, "totalamt"))
        set << QStringLiteral("totalamt=") + FloatToText(form.totalAmt);
    if (form.chargeTypeId != LoadedInt(loaded, "chargetypeid"))
        set << QStringLiteral("chargetypeid=") + IdOrNull(form.chargeTypeId);
    if (const QString day = ChangedOptionalDay(loaded, "chargedate", form.chargeDateSet, form.chargeDate); !day.isEmpty())
        set << day;
    AddChangedDepartmentSalesmanRemark(set, loaded, form.departmentId, form.salesmanId, form.remark);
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
    : KindSaveCalls(PurchaseBillKind(), std::move(fields), PpPurchaseNewLists, PpPurchaseChangedSet, audit, purchaseId, operatorId)
{
}

} // namespace xh::client
