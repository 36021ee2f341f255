#include "client/orders/entry/OrderSaveCalls.h"

#include "client/orders/entry/BillHeaderCalls.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SqlValues.h"

#include "platform/transport/ServerProxy.h"
#include "common/sqltext.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace xh::client {

namespace {

// The name=value pairs of one list, joined by commas at the end.
struct SaveColumns {
    QStringList names;
    QStringList values;
    void add(const QString &name, const QString &value)
    {
        names << name;
        values << value;
    }
};

QString saveDate(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

// The money boxes in the order the lists write them, with their captions.
struct SaveAmount {
    const char *column;
    const char *caption;
    QString SoBillFields::*text;
};

const SaveAmount SaveNewAmounts[] = {
    {"totalamt", "项目金额", &SoBillFields::totalAmt},  {"examt", "送货费用", &SoBillFields::exAmt},
    {"otheramt", "安装费用", &SoBillFields::otherAmt},  {"discamt", "优惠金额", &SoBillFields::discAmt},
    {"factamt", "实际金额", &SoBillFields::factAmt},    {"payamt2", "预收金额", &SoBillFields::payAmt2},
    {"taxamt", "应交税额", &SoBillFields::taxAmt},      {"othercostamt", "额外成本", &SoBillFields::otherCostAmt},
};
const SaveAmount SaveEditedAmounts[] = {
    {"totalamt", "项目金额", &SoBillFields::totalAmt},  {"examt", "送货费用", &SoBillFields::exAmt},
    {"otheramt", "安装费用", &SoBillFields::otherAmt},  {"discamt", "优惠金额", &SoBillFields::discAmt},
    {"factamt", "实际金额", &SoBillFields::factAmt},    {"taxamt", "应交税额", &SoBillFields::taxAmt},
    {"othercostamt", "额外成本", &SoBillFields::otherCostAmt}, {"payamt2", "预收金额", &SoBillFields::payAmt2},
};

// A loaded field: null or absent reads as empty, 0 or false.
QVariant saveLoaded(const QVariantHash &row, const char *field)
{
    return row.value(QString::fromLatin1(field));
}
bool saveIsNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}
QString saveLoadedText(const QVariantHash &row, const char *field)
{
    const QVariant v = saveLoaded(row, field);
    return saveIsNull(v) ? QString() : v.toString();
}
qint64 saveLoadedInt(const QVariantHash &row, const char *field)
{
    const QVariant v = saveLoaded(row, field);
    return saveIsNull(v) ? 0 : v.toLongLong();
}
double saveLoadedNumber(const QVariantHash &row, const char *field)
{
    const QVariant v = saveLoaded(row, field);
    if (saveIsNull(v))
        return 0;
    if (v.typeId() == QMetaType::QString)
        return ParseNumber(v.toString()).value_or(0);
    return v.toDouble();
}
bool saveLoadedFlag(const QVariantHash &row, const char *field)
{
    const QVariant v = saveLoaded(row, field);
    if (saveIsNull(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return !(t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("false"));
    }
    return v.toDouble() != 0;
}
std::optional<QDateTime> saveLoadedDateTime(const QVariantHash &row, const char *field)
{
    const QVariant v = saveLoaded(row, field);
    if (saveIsNull(v))
        return std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    QString t = v.toString().trimmed();
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    if (t.size() > 19)
        t.truncate(19);
    return ReadBillDateTime(t);
}

} // namespace

std::optional<double> ReadAmount(const QString &text)
{
    return ParseNumber(text);
}

QString AmountNotNumberText(const QString &caption)
{
    return caption + QStringLiteral("不是有效的金额，请重新输入！");
}

SoHeaderText NewBillLists(const SoBillFields &form, int operatorId)
{
    SoHeaderText out;
    const std::optional<QDateTime> billDate = ReadBillDateTime(form.billDateText);
    if (!billDate) {
        out.error = BillDateNotDateText;
        return out;
    }
    SaveColumns c;
    if (form.serviceTypeId != 0)
        c.add(QStringLiteral("servicetypeid"), QString::number(form.serviceTypeId));
    c.add(QStringLiteral("billdate"), xh::sqlLiteral(billDate->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    c.add(QStringLiteral("customerid"), QString::number(form.customerId));
    c.add(QStringLiteral("opid"), QString::number(operatorId));
    if (!form.linkman.isEmpty())
        c.add(QStringLiteral("linkman"), xh::sqlLiteral(form.linkman));
    if (!form.phone.isEmpty())
        c.add(QStringLiteral("phone"), xh::sqlLiteral(form.phone));
    if (!form.adr.isEmpty())
        c.add(QStringLiteral("adr"), xh::sqlLiteral(form.adr));
    if (form.chargeTypeId != 0)
        c.add(QStringLiteral("chargetypeid"), QString::number(form.chargeTypeId));
    if (!form.exAdr.isEmpty())
        c.add(QStringLiteral("ex_adr"), xh::sqlLiteral(form.exAdr));
    if (form.exOrderDateShown && form.exOrderDate.isValid())
        c.add(QStringLiteral("ex_orderdate"), saveDate(form.exOrderDate));
    if (!form.isAdr.isEmpty())
        c.add(QStringLiteral("is_adr"), xh::sqlLiteral(form.isAdr));
    if (form.isOrderDateShown && form.isOrderDate.isValid())
        c.add(QStringLiteral("is_orderdate"), saveDate(form.isOrderDate));
    if (form.sourceId != 0)
        c.add(QStringLiteral("sourceid"), QString::number(form.sourceId));
    if (form.priorityId != 0)
        c.add(QStringLiteral("priorityid"), QString::number(form.priorityId));
    if (form.departmentId != 0)
        c.add(QStringLiteral("departmentid"), QString::number(form.departmentId));
    if (form.salesmanId != 0)
        c.add(QStringLiteral("salesmanid"), QString::number(form.salesmanId));
    if (!form.remark.isEmpty())
        c.add(QStringLiteral("remark"), xh::sqlLiteral(form.remark));
    if (form.totalQty != 0)
        c.add(QStringLiteral("totalqty"), GeneralDecimal(form.totalQty));
    for (const SaveAmount &a : SaveNewAmounts) {
        const std::optional<double> v = ReadAmount(form.*(a.text));
        if (!v) {
            out.error = AmountNotNumberText(QString::fromUtf8(a.caption));
            return out;
        }
        if (*v != 0)
            c.add(QString::fromLatin1(a.column), GeneralDecimal(*v));
    }
    if (!form.bDesign)
        c.add(QStringLiteral("b_design"), QStringLiteral("0"));
    if (!form.bWork)
        c.add(QStringLiteral("b_work"), QStringLiteral("0"));
    if (!form.bExIs)
        c.add(QStringLiteral("b_ex_is"), QStringLiteral("0"));
    out.columns = c.names.join(QLatin1Char(','));
    out.values = c.values.join(QLatin1Char(','));
    return out;
}

SoHeaderText ChangedBillSetList(const SoBillFields &form, const QVariantHash &loaded)
{
    SoHeaderText out;
    QStringList set;
    const auto text = [&](const char *field, const QString &value) {
        if (saveLoadedText(loaded, field) != value)
            set << QString::fromLatin1(field) + QLatin1Char('=') + xh::sqlLiteral(value);
    };
    const auto id = [&](const char *field, int value) {
        if (saveLoadedInt(loaded, field) != value)
            set << QString::fromLatin1(field) + QLatin1Char('=') + (value != 0 ? QString::number(value) : QStringLiteral("null"));
    };
    const auto date = [&](const char *field, const QDate &held, bool shown) {
        const std::optional<QDateTime> stored = saveLoadedDateTime(loaded, field);
        const QString name = QString::fromLatin1(field);
        if (stored) {
            if (stored->date() == held)
                return;
            set << name + (shown ? QLatin1Char('=') + saveDate(held) : QStringLiteral("=null"));
        } else if (shown && held.isValid()) {
            set << name + QLatin1Char('=') + saveDate(held);
        }
    };
    const auto tick = [&](const char *field, bool on) {
        if (saveLoadedFlag(loaded, field) != on)
            set << QString::fromLatin1(field) + (on ? QStringLiteral("=-1") : QStringLiteral("=0"));
    };

    const std::optional<QDateTime> billDate = ReadBillDateTime(form.billDateText);
    if (!billDate) {
        out.error = BillDateNotDateText;
        return out;
    }
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    const std::optional<QDateTime> storedDate = saveLoadedDateTime(loaded, "billdate");
    if (!storedDate || storedDate->toString(format) != billDate->toString(format))
        set << QStringLiteral("billdate=") + xh::sqlLiteral(billDate->toString(format));
    text("billcode", form.billCode);
    if (saveLoadedInt(loaded, "opid") != form.opId)
        set << QStringLiteral("opid=") + QString::number(form.opId);
    id("servicetypeid", form.serviceTypeId);
    id("customerid", form.customerId);
    text("linkman", form.linkman);
    text("phone", form.phone);
    text("adr", form.adr);
    id("chargetypeid", form.chargeTypeId);
    text("ex_adr", form.exAdr);
    date("ex_orderdate", form.exOrderDate, form.exOrderDateShown);
    text("is_adr", form.isAdr);
    date("is_orderdate", form.isOrderDate, form.isOrderDateShown);
    id("sourceid", form.sourceId);
    id("priorityid", form.priorityId);
    id("departmentid", form.departmentId);
    id("salesmanid", form.salesmanId);
    text("remark", form.remark);
    if (saveLoadedNumber(loaded, "totalqty") != form.totalQty)
        set << QStringLiteral("totalqty=") + GeneralDecimal(form.totalQty);
    for (const SaveAmount &a : SaveEditedAmounts) {
        const std::optional<double> v = ReadAmount(form.*(a.text));
        if (!v) {
            out.error = AmountNotNumberText(QString::fromUtf8(a.caption));
            return out;
        }
        const QString now = GeneralDecimal(*v);
        if (GeneralDecimal(saveLoadedNumber(loaded, a.column)) != now)
            set << QString::fromLatin1(a.column) + QLatin1Char('=') + now;
    }
    tick("b_design", form.bDesign);
    tick("b_work", form.bWork);
    tick("b_ex_is", form.bExIs);
    out.values = set.join(QLatin1Char(','));
    return out;
}

SoEditArrays NewBillArrays(const QJsonArray &header, const DetailChanges &lines)
{
    SoEditArrays a;
    a.header = header;
    a.insertCounts = lines.insertCountArray();
    a.inserts = lines.insertSqlArray();
    a.updateCounts = lines.updateCountArray();
    a.deleteCounts = lines.deleteCountArray();
    return a;
}

SoEditArrays EditedBillArrays(const QJsonArray &header, const DetailChanges &lines)
{
    SoEditArrays a = NewBillArrays(header, lines);
    a.updates = lines.updateSqlArray();
    a.deletes = lines.deleteSqlArray();
    return a;
}

QJsonArray SoEditParams(const SoEditArrays &a)
{
    const auto orNull = [](const std::optional<QJsonArray> &x) { return x ? QJsonValue(*x) : QJsonValue(QJsonValue::Null); };
    return QJsonArray{a.header, a.insertCounts, a.inserts, a.updateCounts, orNull(a.updates), a.deleteCounts, orNull(a.deletes)};
}

SoSaveReply ReadSoSaveReply(const QJsonArray &reply)
{
    return ReadBillSaveReply(reply);
}

QString LineKeyOf(int soKind)
{
    return soKind == SoBillKind::Quote ? QStringLiteral("quotedetailid") : QStringLiteral("servicedetailid");
}

OrderBillCalls::OrderBillCalls(std::function<SoBillFields()> fields, int soKind, int action, qint64 billId, int operatorId)
    : fields_(std::move(fields)), soKind_(soKind), action_(action), billId_(billId), operatorId_(operatorId)
{
}

QString OrderBillCalls::lineKey() const
{
    return LineKeyOf(soKind_);
}

BillHeaderLists OrderBillCalls::newBillLists() const
{
    return NewBillLists(fields_(), operatorId_);
}

BillHeaderLists OrderBillCalls::changedSetList(const QVariantHash &loaded) const
{
    return ChangedBillSetList(fields_(), loaded);
}

BillSaveReply OrderBillCalls::send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const
{
    if (!ShareDM1)
        throw std::runtime_error("no data module");
    // A bill is inserted once: the id of a stored bill is never sent with a new header.
    const QJsonArray head = newBill ? SoBillHeader(soKind_, 1, header.columns, header.values, action_, 0, operatorId_)
                                    : SoBillHeader(soKind_, header.values.isEmpty() ? 0 : 2, QString(), header.values, 0,
                                                   billId_, operatorId_);
    const SoEditArrays a = newBill ? NewBillArrays(head, lines) : EditedBillArrays(head, lines);
    return ReadSoSaveReply(ShareDM1->ServerProxy().SO_EditBill(a.header, a.insertCounts, a.inserts, a.updateCounts, a.updates,
                                                               a.deleteCounts, a.deletes));
}

QString ConfirmedMessage(bool design, bool work, bool deliver)
{
    if (design)
        return QStringLiteral("确认成功！业务单已转入设计样图中！");
    if (work)
        return QStringLiteral("确认成功！业务单已转入加工制作中！");
    if (deliver)
        return QStringLiteral("确认成功！业务单已转入送货安装中！");
    return QStringLiteral("确认成功！业务单已转入业务结算中！");
}

} // namespace xh::client
