/*
 * Prepares a message about one order or one open item and fills templates with its data. Load
 * chooses by SmsTarget and SmsSubKind which loaders run; they add the recipients and write their
 * values into fixed slots of PlaceholderValues. ComboBox4Change later reads a template and fills
 * it from those slots. Target, kind and bill id must therefore be set before Load runs, and a slot
 * nobody wrote stays an empty string.
 */
#include "client/office/sms/Oa_sms_send3.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/conditions/ConditionControls.h"
#include "common/smstext.h"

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

// The value in the first row, or an empty string when the lookup found no row.
QString Text(const xh::DataSet &ds, const char *column)
{
    return ds.rows.isEmpty() ? QString() : ds.value(0, QLatin1String(column)).toString();
}

} // namespace

TForm_OA_Sms_Send3::TForm_OA_Sms_Send3(QWidget *owner) : SmsListDialog(owner)
{
    setObjectName(QStringLiteral("Form_OA_Sms_Send3"));
    // Every slot exists from the start, since the loaders assign by index and do not append.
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
    // activated comes only from a choice by the user, so filling the list by code does not replace
    // the content.
    connect(ComboBox4, &QComboBox::activated, this, &TForm_OA_Sms_Send3::ComboBox4Change);
}

void TForm_OA_Sms_Send3::ComboBox4DropDown()
{
    // The cast relies on the constructor, which puts a RecordDropDown into ComboBox4.
    static_cast<RecordDropDown *>(ComboBox4)->fill();
}

void TForm_OA_Sms_Send3::ComboBox4Change(int index)
{
    const qint64 id = ComboBox4->itemData(index).toLongLong();
    // The empty entry carries no template id and leaves the content alone.
    if (index < 0 || id == 0)
        return;
    // A template that cannot be read leaves the content as it is.
    const auto ds = Lookup(QStringLiteral("oa_smscase"), QStringLiteral("content"), QStringLiteral("smscaseid"), Equals(QStringLiteral("smscaseid"), id));
    if (!ds || ds->rows.isEmpty())
        return;
    // The whole content is replaced, including anything typed before, and the signature is added
    // again because it went with the old text.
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
    // One phone field may hold several numbers; each becomes a recipient of its own, all with the
    // order's id and the same contact name.
    if (withCustomer)
        for (const QString &mobile : MobileNumbersOf(Text(*ds, "phone")))
            AddRecipient({SmsBillId, mobile, Text(*ds, "linkman")});
    const QStringList values = xh::smsBillSlots(*ds);
    // The order owns slots 0 to 15; LoadStandIns writes from 16 on, so neither overwrites the
    // other.
    for (int slot = 0; slot <= 15; ++slot)
        PlaceholderValues[slot] = values[slot];
}

// Each role owns two neighbouring slots, the name and then the phone: Delivery 16 and 17, Designer
// 18 and 19, Production 20 and 21. These people are only mentioned in the text and are not added
// as recipients, so their phone is taken as stored, without FilterMobileNumber. A role with no
// matching row gets two empty strings.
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

// Every matching staff member is added under his own staffid, whereas the customer of an order
// goes under the order's id.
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

// The item and its partner are read one after the other, as the item names the partner's
// companyid. smsOpenItemSlots is called once for each with the other left empty, so only the slots
// of the part just read are copied: 10 to 15 from the item, 0 to 3 from the partner. Copying all
// of them the second time would wipe the item's values.
void TForm_OA_Sms_Send3::LoadOpenItem()
{
    const auto item = Lookup(QStringLiteral("ac_counteract"), QStringLiteral("*"), QStringLiteral("counteractid"),
                             Equals(QStringLiteral("counteractid"), SmsBillId));
    // Stays 0 when the item cannot be read; the partner is then looked up under 0.
    qint64 company = 0;
    if (item && !item->rows.isEmpty()) {
        company = item->value(0, QStringLiteral("companyid")).toLongLong();
        const QStringList values = xh::smsOpenItemSlots(*item, {});
        for (int slot = 10; slot <= 15; ++slot)
            PlaceholderValues[slot] = values[slot];
    }
    const auto partner = Lookup(QStringLiteral("aa_company"), QStringLiteral("name,linkman,phone,adr"), QStringLiteral("companyid"),
                                Equals(QStringLiteral("companyid"), company));
    if (!partner || partner->rows.isEmpty())
        return;
    const xh::DataSet &p = *partner;
    const QStringList values = xh::smsOpenItemSlots({}, p);
    for (int slot = 0; slot <= 3; ++slot)
        PlaceholderValues[slot] = values[slot];
    // The id passed on is that of the open item, not of the partner.
    AddRecipient({SmsBillId, FilterMobileNumber(Text(p, "phone")), Text(p, "linkman")});
}

} // namespace xh::client
