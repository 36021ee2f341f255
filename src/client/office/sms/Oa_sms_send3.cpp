#include "client/office/sms/Oa_sms_send3.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/conditions/ConditionControls.h"
#include "common/money.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// Each lookup reads every row and is passed over without a message when it fails.
std::optional<xh::DataSet> Lookup(const QString &table, const QString &fields, const QString &key, const QString &where)
{
    std::optional<FetchFailure> failure;
    return FetchDataSet(0, table, fields, key + QStringLiteral(" asc"), 1, where, &failure);
}

QString Text(const xh::DataSet &ds, const char *column)
{
    return ds.rows.isEmpty() ? QString() : ds.value(0, QLatin1String(column)).toString();
}

// "yyyy-mm-dd"; empty for no date.
QString Day(const xh::DataSet &ds, const char *column)
{
    const QDateTime t = ds.rows.isEmpty() ? QDateTime() : ds.value(0, QLatin1String(column)).toDateTime();
    return t.isValid() ? t.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// A planned date as the lists show it: the day, with the time when it has one.
QString DayAndTime(const xh::DataSet &ds, const char *column)
{
    const QDateTime t = ds.rows.isEmpty() ? QDateTime() : ds.value(0, QLatin1String(column)).toDateTime();
    if (!t.isValid())
        return {};
    return t.time() == QTime(0, 0) ? t.date().toString(QStringLiteral("yyyy-MM-dd")) : t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

Money Amount(const xh::DataSet &ds, const char *column)
{
    return ds.rows.isEmpty() ? Money() : Money::fromStored(ds.value(0, QLatin1String(column))).value_or(Money());
}

} // namespace

TForm_OA_Sms_Send3::TForm_OA_Sms_Send3(QWidget *owner) : SmsListDialog(owner)
{
    setObjectName(QStringLiteral("Form_OA_Sms_Send3"));
    for (int i = 0; i < SmsSlotCount; ++i)
        PlaceholderValues << QString();
    auto *templates = new RecordDropDown(this);
    templates->setObjectName(QStringLiteral("ComboBox4"));
    templates->setSource(QStringLiteral("oa_smscase"), QStringLiteral("smscaseid"), QStringLiteral("useflag=0"));
    ComboBox4 = templates;
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("模板名称："), this));
    bar->addWidget(ComboBox4, 1);
    ContentColumn->insertLayout(0, bar);
    connect(ComboBox4, &QComboBox::activated, this, &TForm_OA_Sms_Send3::ComboBox4Change);
}

void TForm_OA_Sms_Send3::ComboBox4DropDown()
{
    static_cast<RecordDropDown *>(ComboBox4)->fill();
}

void TForm_OA_Sms_Send3::ComboBox4Change(int index)
{
    const qint64 id = ComboBox4->itemData(index).toLongLong();
    if (index < 0 || id == 0)
        return;
    // A template that cannot be read leaves the content as it is.
    const auto ds = Lookup(QStringLiteral("oa_smscase"), QStringLiteral("content"), QStringLiteral("smscaseid"), Equals(QStringLiteral("smscaseid"), id));
    if (!ds || ds->rows.isEmpty())
        return;
    Memo1->setPlainText(FillSmsTemplate(Text(*ds, "content"), PlaceholderValues) + signIn().Signature);
}

void TForm_OA_Sms_Send3::Load()
{
    if (SmsTarget == 0 && SmsSubKind == 0) {
        LoadOrder(true);
        LoadStandIns();
    } else if (SmsTarget == 1 && SmsSubKind == 3) {
        LoadOpenItem();
    } else if (Kind() != 0) {
        LoadStaff();
        LoadOrder(false);
    }
    Memo1->setPlainText(signIn().Signature);
}

void TForm_OA_Sms_Send3::LoadOrder(bool withCustomer)
{
    const auto ds = Lookup(QStringLiteral("v_ss_service"), QStringLiteral("*"), QStringLiteral("serviceid"), Equals(QStringLiteral("serviceid"), SmsBillId));
    if (!ds || ds->rows.isEmpty())
        return;
    const xh::DataSet &o = *ds;
    if (withCustomer)
        for (const QString &mobile : MobileNumbersOf(Text(o, "phone")))
            AddRecipient({SmsBillId, mobile, Text(o, "linkman")});
    const Money paid = o.value(0, QStringLiteral("billstate")).toInt() == 0 ? Amount(o, "payamt2") : Amount(o, "by_referpayamt");
    const QStringList values{Text(o, "by_customer"), Text(o, "linkman"),   Text(o, "phone"),      Text(o, "adr"),
                             Text(o, "ex_adr"),      DayAndTime(o, "ex_orderdate"), Text(o, "ex_condition"), Text(o, "is_adr"),
                             DayAndTime(o, "is_orderdate"), Text(o, "is_condition"), Text(o, "billcode"),
                             Amount(o, "factamt").toString(), Day(o, "billdate"), (Amount(o, "factamt") - paid).toString(),
                             QString(), Text(o, "remark")};
    for (int slot = 0; slot < values.size(); ++slot)
        PlaceholderValues[slot] = values[slot];
}

void TForm_OA_Sms_Send3::LoadStandIns()
{
    const struct {
        SmsStandIn role;
        int nameSlot;
    } standIns[] = {{SmsStandIn::Designer, 18}, {SmsStandIn::Production, 20}, {SmsStandIn::Delivery, 16}};
    for (const auto &s : standIns) {
        const auto ds = Lookup(QStringLiteral("aa_staff a"), QStringLiteral("phone,name"), QStringLiteral("staffid"),
                               SmsStandInCondition(s.role, SmsBillId));
        if (!ds)
            continue;
        PlaceholderValues[s.nameSlot] = Text(*ds, "name");
        PlaceholderValues[s.nameSlot + 1] = Text(*ds, "phone");
    }
}

void TForm_OA_Sms_Send3::LoadStaff()
{
    const auto ds = Lookup(QStringLiteral("aa_staff a"), QStringLiteral("phone,name,staffid"), QStringLiteral("staffid"),
                           SmsStaffCondition(SmsSubKind, SmsBillId));
    if (!ds)
        return;
    for (int r = 0; r < ds->rowCount(); ++r)
        AddRecipient({ds->value(r, QStringLiteral("staffid")).toLongLong(), FilterMobileNumber(ds->value(r, QStringLiteral("phone")).toString()),
                      ds->value(r, QStringLiteral("name")).toString()});
}

void TForm_OA_Sms_Send3::LoadOpenItem()
{
    const auto item = Lookup(QStringLiteral("ac_counteract"), QStringLiteral("*"), QStringLiteral("counteractid"),
                             Equals(QStringLiteral("counteractid"), SmsBillId));
    qint64 company = 0;
    if (item && !item->rows.isEmpty()) {
        const xh::DataSet &i = *item;
        company = i.value(0, QStringLiteral("companyid")).toLongLong();
        PlaceholderValues[10] = Text(i, "billcode");
        PlaceholderValues[11] = Amount(i, "totalamt").toString();
        PlaceholderValues[12] = Day(i, "billdate");
        PlaceholderValues[13] = (Amount(i, "totalamt") - Amount(i, "referamt")).toString();
        PlaceholderValues[14] = Day(i, "warndate");
        PlaceholderValues[15] = Text(i, "remark");
    }
    const auto partner = Lookup(QStringLiteral("aa_company"), QStringLiteral("name,linkman,phone,adr"), QStringLiteral("companyid"),
                                Equals(QStringLiteral("companyid"), company));
    if (!partner || partner->rows.isEmpty())
        return;
    const xh::DataSet &p = *partner;
    PlaceholderValues[0] = Text(p, "name");
    PlaceholderValues[1] = Text(p, "linkman");
    PlaceholderValues[2] = Text(p, "phone");
    PlaceholderValues[3] = Text(p, "adr");
    AddRecipient({SmsBillId, FilterMobileNumber(Text(p, "phone")), Text(p, "linkman")});
}

} // namespace xh::client
