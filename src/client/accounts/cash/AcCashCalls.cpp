#include "client/accounts/cash/AcCashCalls.h"

#include "client/accounts/cash/CashKinds.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "common/sqltext.h"

#include <QJsonArray>
#include <QStringList>

namespace xh::client {

namespace {

// Column and value lists built in order.
struct NewLists {
    QStringList cols, vals;
    void add(const char *c, const QString &v)
    {
        cols << QString::fromLatin1(c);
        vals << v;
    }
    void addId(const char *c, int id)
    {
        if (id != 0)
            add(c, QString::number(id));
    }
    void addText(const char *c, const QString &text)
    {
        if (!text.isEmpty())
            add(c, xh::sqlLiteral(text));
    }
    BillHeaderLists lists() const
    {
        BillHeaderLists l;
        l.columns = cols.join(QLatin1Char(','));
        l.values = vals.join(QLatin1Char(','));
        return l;
    }
};

// A SET list of the fields that differ from the loaded row.
struct ChangedSet {
    const QVariantHash &loaded;
    QStringList set;
    void day(const char *c, const QDate &d)
    {
        if (BillDayText(d) != LoadedDay(loaded, c))
            set << QString::fromLatin1(c) + QLatin1Char('=') + xh::sqlLiteral(BillDayText(d));
    }
    void id(const char *c, int value)
    {
        if (value != LoadedInt(loaded, c))
            set << QString::fromLatin1(c) + QLatin1Char('=') + IdOrNull(value);
    }
    void text(const char *c, const QString &value)
    {
        if (value != LoadedText(loaded, c))
            set << QString::fromLatin1(c) + QLatin1Char('=') + xh::sqlLiteral(value);
    }
    void amount(const char *c, const QString &typed, const QString &value)
    {
        if (typed != CashAmountText(xh::Money::fromDouble(LoadedNumber(loaded, c)).value_or(xh::Money())))
            set << QString::fromLatin1(c) + QLatin1Char('=') + value;
    }
    BillHeaderLists lists() const
    {
        BillHeaderLists l;
        l.values = set.join(QLatin1Char(','));
        return l;
    }
};

// The transfer's amount as it is sent: the number the box reads as, else 0.
QString transferAmount(const QString &typed)
{
    double v = 0;
    if (!BillMoney::readMoneyText(typed, &v))
        return QStringLiteral("0");
    const std::optional<xh::Money> m = xh::Money::fromDouble(v);
    return m ? m->toString() : QStringLiteral("0");
}

} // namespace

BillHeaderLists AcBankmoveNewLists(const AcBankmoveFields &form, int operatorId)
{
    NewLists l;
    l.add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    l.add("opid", QString::number(operatorId));
    l.addId("outchargeaccountid", form.outAccountId);
    l.addId("inchargeaccountid", form.inAccountId);
    l.add("amt", transferAmount(form.amount));
    l.addText("docno", form.docNo);
    l.addId("departmentid", form.departmentId);
    l.addId("salesmanid", form.salesmanId);
    l.addText("remark", form.remark);
    return l.lists();
}

BillHeaderLists AcBankmoveChangedSet(const AcBankmoveFields &form, const QVariantHash &loaded)
{
    ChangedSet s{loaded, {}};
    s.day("billdate", form.billDate);
    s.id("outchargeaccountid", form.outAccountId);
    s.id("inchargeaccountid", form.inAccountId);
    s.text("docno", form.docNo);
    s.amount("amt", form.amount, transferAmount(form.amount));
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
    if (form.outAccountId == form.inAccountId)
        return {QStringLiteral("付款账户与收款账户不能相同，请重新选择！"), 0};
    double v = 0;
    const std::optional<xh::Money> amount = BillMoney::readMoneyText(form.amount, &v) ? xh::Money::fromDouble(v) : std::nullopt;
    if (!amount || *amount <= xh::Money())
        return {QStringLiteral("转账金额必须大于0！"), 2};
    return {};
}

AcBankmoveCalls::AcBankmoveCalls(std::function<AcBankmoveFields()> fields, bool audit, int operatorId, qint64 billId)
    : KindSaveCalls(BankmoveBillKind(), std::move(fields), AcBankmoveNewLists, AcBankmoveChangedSet, audit, billId, operatorId)
{
}

BillSaveReply AcBankmoveCalls::send(bool newBill, const BillHeaderLists &lists, const DetailChanges &) const
{
    QJsonArray head = header(newBill, lists);
    head[10] = QStringLiteral("0");
    const QJsonValue none(QJsonValue::Null);
    return SendEditBill(QJsonArray{head, none, none, none, none, none, none});
}

BillHeaderLists AcCashNewLists(const AcCashFields &form, int operatorId)
{
    NewLists l;
    l.add("billtype", QString::number(form.cashKind));
    l.add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    l.add("amt", CashAmountText(form.total));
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
    ChangedSet s{loaded, {}};
    s.day("billdate", form.billDate);
    s.amount("amt", CashAmountText(form.total), CashAmountText(form.total));
    s.id("companyid", form.companyId);
    s.id("chargetypeid", form.chargeTypeId);
    s.id("chargeaccountid", form.chargeAccountId);
    s.id("departmentid", form.departmentId);
    s.id("salesmanid", form.salesmanId);
    s.text("docno", form.docNo);
    s.text("remark", form.remark);
    return s.lists();
}

AcCashCalls::AcCashCalls(int cashKind, std::function<AcCashFields()> fields, bool audit, int operatorId, qint64 billId)
    : KindSaveCalls(cashKind == 1 ? ExpenseBillKind() : IncomeBillKind(), std::move(fields), AcCashNewLists, AcCashChangedSet, audit, billId,
                    operatorId)
{
}

QString CashAmountText(xh::Money value)
{
    return value.toString();
}

xh::Money CashLineAmount(double value)
{
    const xh::Money m = xh::Money::fromDouble(value).value_or(xh::Money());
    return m < xh::Money() ? xh::Money() : m;
}

} // namespace xh::client
