#include "client/pickers/PartnerHeader.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillLookups.h"
#include "client/pickers/Aa_company_edit1.h"
#include "client/pickers/Aa_company_select1.h"
#include "client/pickers/Aa_customer_select1.h"
#include "client/pickers/Aa_provider_select1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <optional>

namespace xh::client {

namespace {

// What tells the kinds of partners apart: their flag in v_aa_company, the words of their
// fields, their picker and what the bill reads of a partner chosen there, their flag in
// 新增资料, and the column of his balance: what the books say a customer owes (ar) or a
// supplier or outsourcer is owed (ap); the money bills show any partner's 往来余款 (balance:
// his advances less what he was advanced, kept by the books); the refusal of a name no partner
// of the kind has. One row a kind, in the order of PartnerKind; a kind without a flag column
// offers every partner.
struct PartnerKindRow {
    const char *flagColumn, *caption, *boxName, *balanceCaption, *balanceName, *quickAddQuestion, *missingText, *pickerHint;
    const char *balanceColumn;
    std::optional<int> (*pick)(QWidget *owner);
    const char *pickedView, *pickedFields, *pickedDepartment;
    QCheckBox *TForm_AA_Company_Edit1::*quickAddFlag;
};

std::optional<int> pickCustomer(QWidget *owner)
{
    TForm_AA_Customer_Select1 picker(owner);
    if (!picker.ExecModal())
        return std::nullopt;
    return picker.SelectedKey();
}

// The suppliers of a purchase bill, the outsourcers of an outsourcing bill: the kind its save takes.
std::optional<int> pickSupplier(QWidget *owner)
{
    return PickProvider(owner, ProviderPickerKind::Suppliers);
}

std::optional<int> pickOutsourcer(QWidget *owner)
{
    return PickProvider(owner, ProviderPickerKind::Outsourcers);
}

std::optional<int> pickCompany(QWidget *owner)
{
    TForm_AA_Company_Select1 picker(owner);
    if (!picker.ExecModal())
        return std::nullopt;
    return picker.SelectedKey();
}

const char *const pickedCustomer = "name,linkman,phone,adr,salesmanid,by_salesman,by_departmentid,by_department";
const char *const pickedProvider = "name,salesmanid,by_salesman,departmentid,by_department";

const PartnerKindRow &partnerKind(PartnerKind kind)
{
    static const PartnerKindRow rows[] = {
        {"customer", "客户名称：", "BoxCustomer", "客户总欠款：", "Edit6", "该客户资料不存在，是否新增？",
         "该客户不存在，请重新选择！", "选择客户", "ar", pickCustomer,
         "v_aa_customerlist", pickedCustomer, "by_departmentid", &TForm_AA_Company_Edit1::CheckBox1},
        {"provider", "厂商名称：", "BoxProvider", "厂商欠款：", "Edit6", "该厂商资料不存在，是否新增？",
         "该厂商不存在，请重新选择！", "选择厂商", "ap", pickSupplier,
         "v_aa_company", pickedProvider, "departmentid", &TForm_AA_Company_Edit1::CheckBox2},
        {"outflag", "外协厂商：", "BoxProvider", "厂商总欠款：", "Edit8", "该外协厂商不存在，是否新增？",
         "该外协厂商不存在，请重新选择！", "选择厂商", "ap", pickOutsourcer,
         "v_aa_company", pickedProvider, "departmentid", &TForm_AA_Company_Edit1::CheckBox3},
        {"", "往来单位：", "BoxCompany", "往来余款：", "Edit6", "往来单位资料不存在，是否新增？",
         "该往来单位不存在，请重新选择！", "选择往来单位", "balance", pickCompany,
         "v_aa_company", pickedProvider, "departmentid", &TForm_AA_Company_Edit1::CheckBox1},
    };
    return rows[static_cast<int>(kind)];
}

QString partnerWord(const char *text)
{
    return QString::fromUtf8(text);
}

QString partnerBalanceText(const QVariant &v)
{
    return FloatToText(v.isNull() ? 0.0 : v.toDouble());
}

int partnerRowId(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

PartnerHeaderConfig::PartnerHeaderConfig(PartnerKind kind_) : kind(kind_)
{
    const PartnerKindRow &row = partnerKind(kind);
    caption = partnerWord(row.caption);
    boxName = partnerWord(row.boxName);
    balanceCaption = partnerWord(row.balanceCaption);
    balanceName = partnerWord(row.balanceName);
    quickAddQuestion = partnerWord(row.quickAddQuestion);
}

void PartnerHeaderConfig::place(const BillFormFrame::Placement &partner, const BillFormFrame::Placement &balance,
                                const BillFormFrame::Placement &department, const BillFormFrame::Placement &salesman)
{
    at = partner;
    balanceAt = balance;
    departmentAt = department;
    salesmanAt = salesman;
}

PartnerHeader::PartnerHeader(BillForm *form, const PartnerHeaderConfig &config, int *partnerId, int *departmentId,
                             int *salesmanId)
    : QObject(form), form_(form), config_(config), partnerId_(partnerId), departmentId_(departmentId), salesmanId_(salesmanId)
{
    Box = BillForm::NewLookupBox(config_.boxName);
    form->addField(config_.caption, Box, config_.at);
    PickerButton = nullptr;
    if (config_.picker) {
        PickerButton = new QToolButton;
        PickerButton->setObjectName(QStringLiteral("SpBCustomer1"));
        PickerButton->setText(QStringLiteral("..."));
        PickerButton->setToolTip(partnerWord(partnerKind(config_.kind).pickerHint));
        PickerButton->setFocusPolicy(Qt::NoFocus);
        form->attachButton(Box, PickerButton);
        connect(PickerButton, &QToolButton::clicked, this, &PartnerHeader::PickPartner);
    }
    Balance = nullptr;
    if (!config_.balanceName.isEmpty()) {
        Balance = BillForm::NewTextBox(config_.balanceName.toLatin1().constData(), true);
        Balance->setText(QStringLiteral("0"));
        form->addField(config_.balanceCaption, Balance, config_.balanceAt);
        // Masked from the start, so that a "0" written later is a change of its text, masked too.
        connect(Balance, &QLineEdit::textChanged, this, &PartnerHeader::MaskBalance);
        MaskBalance();
    }
    // Leaving the box with no partner taken (nothing in it, or a name not taken): no balance.
    connect(Box->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (Balance && *partnerId_ == 0)
            Balance->setText(QStringLiteral("0"));
    });
    BoxDepartment = BillForm::NewLookupBox(QStringLiteral("BoxDepartment"));
    BoxSalesman = BillForm::NewLookupBox(QStringLiteral("BoxSalesman"));
    form->addField(QStringLiteral("业务部门："), BoxDepartment, config_.departmentAt);
    form->addField(QStringLiteral("业务员："), BoxSalesman, config_.salesmanAt);
}

void PartnerHeader::fields(QComboBox *&box, QToolButton *&picker, QLineEdit *&balance, QComboBox *&department,
                           QComboBox *&salesman) const
{
    fields(box, department, salesman);
    picker = PickerButton;
    balance = Balance;
}

void PartnerHeader::fields(QComboBox *&box, QComboBox *&department, QComboBox *&salesman) const
{
    box = Box;
    department = BoxDepartment;
    salesman = BoxSalesman;
}

void PartnerHeader::addLookups(QWidget *partnerNext, QWidget *salesmanNext, QWidget *emptyListNext)
{
    LookupBox partner =
        PartnerLookup(Box, partnerId_, partnerWord(partnerKind(config_.kind).flagColumn), BoxDepartment, BoxSalesman, partnerNext);
    partner.spec.emptyFocus = emptyListNext;
    if (!config_.missingText.isEmpty()) {
        partner.spec.missingText = config_.missingText;
        partner.spec.emptyMovesOn = false;
    } else {
        // Enter on an empty list moves on without a word; a save that finds a name no partner
        // has (no quick add, or the editor's none) refuses it in these.
        partner.spec.missingText = partnerWord(partnerKind(config_.kind).missingText);
    }
    // A customer with no department or salesman (an imported one) leaves the bill's, as "..."
    // does: a new order or quote keeps the operator's own. The other partners bring theirs, none
    // included.
    if (config_.kind == PartnerKind::Customer)
        for (LookupCopy &copy : partner.copies)
            copy.keptWhenNone = copy.box != nullptr;
    if (config_.address)
        partner.copies << LookupCopy::text(QStringLiteral("adr"), config_.address);
    if (config_.linkman)
        partner.copies << LookupCopy::text(QStringLiteral("linkman"), config_.linkman);
    if (config_.phone)
        partner.copies << LookupCopy::text(QStringLiteral("phone"), config_.phone);
    if (Balance)
        partner.copies << LookupCopy::text(partnerWord(partnerKind(config_.kind).balanceColumn), Balance, partnerBalanceText);
    if (!config_.quickAddQuestion.isEmpty())
        partner.leftUnchosen = [this](const QString &typed) { return partnerLeftUnchosen(typed); };
    partner.taken = [this] {
        declined_.clear();
        emit partnerChosen();
    };
    form_->addLookup(partner);
    form_->addLookup(DepartmentLookup(BoxDepartment, departmentId_, BoxSalesman));
    form_->addLookup(SalesmanLookup(BoxSalesman, salesmanId_, departmentId_, BoxDepartment, salesmanNext));
}

void PartnerHeader::reset()
{
    declined_.clear();
    const SignInState &s = signIn();
    form_->setLookupValue(Box, 0, QString());
    if (config_.operatorAsSalesman && s.DefaultSalesman) {
        form_->setLookupValue(BoxDepartment, s.CurrentDepartmentId, s.CurrentDepartmentName);
        form_->setLookupValue(BoxSalesman, s.CurrentOperatorId, s.CurrentOperatorName);
    } else {
        form_->setLookupValue(BoxDepartment, 0, QString());
        form_->setLookupValue(BoxSalesman, 0, QString());
    }
    for (QLineEdit *contact : {config_.linkman, config_.phone, config_.address})
        if (contact)
            contact->clear();
    if (Balance)
        Balance->setText(QStringLiteral("0"));
}

void PartnerHeader::MaskBalance()
{
    // What a partner owes and is owed is hidden from whom 查看往来余款 holds (an administrator
    // aside): blank, never a figure, 0 included.
    if (Balance && !Balance->text().isEmpty() && FigureHidden(rights::Figure::Balance))
        Balance->setText(QString());
}

void PartnerHeader::PickPartner()
{
    if (!picking_)
        return;
    const std::optional<int> chosen = partnerKind(config_.kind).pick(form_);
    if (!chosen || *chosen == 0)
        return;
    takePartner(*chosen);
}

bool PartnerHeader::takePartner(qint64 id)
{
    const PartnerKindRow &kind = partnerKind(config_.kind);
    // The partner is taken only once his row is read: a failed read (reported) or a partner
    // gone meanwhile keeps the one shown with his fields.
    // His balance is read only where the form shows it.
    QString fields = partnerWord(kind.pickedFields);
    if (Balance)
        fields += QLatin1Char(',') + partnerWord(kind.balanceColumn);
    const std::optional<xh::DataSet> rows =
        FetchDataSet(0, partnerWord(kind.pickedView), fields, QStringLiteral("companyid asc"), 1,
                     QStringLiteral("companyid=") + QString::number(id));
    if (!rows || rows->rowCount() == 0)
        return false;
    QVariantHash row;
    for (const auto &column : rows->columns)
        row.insert(column.name, rows->value(0, column.name));
    takePartnerRow(id, row);
    return true;
}

void PartnerHeader::takePartnerRow(qint64 id, const QVariantHash &row)
{
    const PartnerKindRow &kind = partnerKind(config_.kind);
    form_->setLookupValue(Box, int(id), row.value(QStringLiteral("name")).toString());
    if (Balance)
        Balance->setText(partnerBalanceText(row.value(partnerWord(kind.balanceColumn))));
    const std::pair<QLineEdit *, const char *> contacts[] = {
        {config_.linkman, "linkman"}, {config_.phone, "phone"}, {config_.address, "adr"}};
    for (const auto &[edit, column] : contacts)
        if (edit)
            edit->setText(row.value(QString::fromLatin1(column)).toString());
    // Unlike a row taken from the list, the picker keeps the bill's department and salesman
    // when the partner has none (and always, where the form's picker takes the partner alone).
    if (!config_.pickerTakesStaff) {
        emit partnerChosen();
        return;
    }
    if (const int department = partnerRowId(row.value(partnerWord(kind.pickedDepartment))); department != 0)
        form_->setLookupValue(BoxDepartment, department, row.value(QStringLiteral("by_department")).toString());
    if (const int salesman = partnerRowId(row.value(QStringLiteral("salesmanid"))); salesman != 0)
        form_->setLookupValue(BoxSalesman, salesman, row.value(QStringLiteral("by_salesman")).toString());
    emit partnerChosen();
}

bool PartnerHeader::partnerLeftUnchosen(const QString &typed)
{
    // An editor without the quick add, the question already being asked, or a name the
    // operator declined to add a moment ago (left on the way to 保存): the name stays, for the
    // save to refuse in the kind's words.
    if (asking_ || !quickAdd_ || typed.trimmed().isEmpty() || typed == declined_)
        return false;
    asking_ = true;
    bool added = false;
    if (AskQuestion(config_.quickAddQuestion)) {
        TForm_AA_Company_Edit1 dialog(form_);
        dialog.setWindowTitle(QStringLiteral("新增资料"));
        QCheckBox *flag = dialog.*partnerKind(config_.kind).quickAddFlag;
        flag->setChecked(true);
        flag->setEnabled(!config_.quickAddFlagLocked);
        dialog.Edit1->setText(typed);
        dialog.Edit2->setText(typed);
        if (config_.phone)
            dialog.Edit4->setText(config_.phone->text());
        if (config_.address)
            dialog.Edit3->setText(config_.address->text());
        dialog.exec();
        if (dialog.Saved) {
            form_->setLookupValue(Box, dialog.NewCompanyId, dialog.Edit1->text());
            if (config_.linkman)
                config_.linkman->setText(dialog.Edit2->text());
            if (config_.phone)
                config_.phone->setText(dialog.Edit4->text());
            if (config_.address)
                config_.address->setText(dialog.Edit3->text());
            added = true;
        }
    }
    // Not added: the name stays as typed, no partner taken; asked no more.
    declined_ = added ? QString() : typed;
    // A partner just added owes nothing.
    if (Balance)
        Balance->setText(QStringLiteral("0"));
    asking_ = false;
    return true;
}

} // namespace xh::client
