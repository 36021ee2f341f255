/*
 * Builds the form for a supplementary receivable or payable, used both to enter a new bill and to
 * change a stored one. The constructor lays out the header and, by OpenMode, either offers the
 * choice of side or hides it. Both save paths collect the boxes through Fields, run RebateChecks
 * and let HeaderOnlySaveCalls build the lists. SaveBill starts from nothing, while SaveChangedBill
 * compares with LoadedHeader, which ShowStoredBill filled. The side decides which account types
 * are offered, so it has to be set before a type is selected.
 */
#include "client/accounts/loans/Ac_rebate.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/records/EnterChain.h"
#include "client/pickers/PartnerHeader.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace xh::client {

namespace {

BillFormConfig rebateConfig()
{
    BillFormConfig c;
    c.title = QStringLiteral("补充应收应付开单");
    c.designedSize = true;
    return c;
}

} // namespace

TForm_AC_Rebate::TForm_AC_Rebate(QWidget *parent) : TForm_AC_Rebate(OpenMode::New, parent) {}

// Both modes share one layout; the object name, the side buttons and the quick add of partners are
// what this constructor itself varies by mode.
TForm_AC_Rebate::TForm_AC_Rebate(OpenMode mode, QWidget *parent) : EntryBillForm(rebateConfig(), parent)
{
    const bool editor = mode != OpenMode::New;
    setObjectName(editor ? QStringLiteral("Form_AC_Rebate_Edit1") : QStringLiteral("Form_AC_Rebate"));
    LB_Title1->setText(QStringLiteral("补充开单"));
    addTitleStrip();
    auto *side = new QWidget;
    side->setObjectName(QStringLiteral("SidePanel"));
    auto *sideLayout = new QHBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    RadioButton1 = new QRadioButton(QStringLiteral("计应收"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("计应付"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton1->setChecked(true);
    sideLayout->addWidget(RadioButton1);
    sideLayout->addWidget(RadioButton2);
    addField(QString(), side, FieldAt(Area::Header, 1, 1));
    BoxBillType = new QComboBox;
    BoxBillType->setObjectName(QStringLiteral("BoxBillType"));
    addField(QStringLiteral("账款类别："), BoxBillType, FieldAt(Area::Header, 1, 2));

    PartnerHeaderConfig company(PartnerKind::Company);
    company.place(FieldAt(Area::Header, 1, 3), FieldAt(Area::Header, 1, 4), FieldAt(Area::Header, 2, 2), FieldAt(Area::Header, 2, 3));
    company.operatorAsSalesman = false;
    company.quickAddFlagLocked = false;
    // Partner gets the addresses of the three ids, so the members that Fields() and RebateChecks()
    // read are the ones it works on. They must live as long as Partner does.
    Partner = new PartnerHeader(this, company, &CompanyId, &DepartmentId, &SalesmanId);
    Partner->fields(BoxCompany, SpBCustomer1, Edit6, BoxDepartment, BoxSalesman);
    // The partner's label is not handed out, so it is found by its caption among the labels made
    // so far; the loop has to come after the partner's fields are placed.
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text() == company.caption)
            MarkMandatory(label);
    Edit7 = NewTextBox("Edit7");
    Edit7->setText(QStringLiteral("0"));
    Edit2 = NewTextBox("Edit2");
    Edit2->setMaxLength(100);
    addMandatoryField(QStringLiteral("总金额："), Edit7, FieldAt(Area::Header, 2, 1));
    addField(QStringLiteral("备注："), Edit2, FieldAt(Area::Header, 3, 1, 2));
    setHeaderHeight(110);
    showHeaderOnly();

    addNewBillButtons(Edit7);
    becomeEditor(mode, QStringLiteral("补充单"), entryRights(), Edit7);
    if (editor) {
        // A stored bill keeps its side: the two buttons are not offered; a name never taken is
        // emptied.
        side->hide();
        Partner->setQuickAdd(false);
    } else {
        // clicked, unlike toggled, is not emitted by setChecked(), so code that sets a side must
        // fill the types itself, as ShowStoredBill does.
        connect(RadioButton1, &QRadioButton::clicked, this, [this] { FillSupplementTypes(0); });
        connect(RadioButton2, &QRadioButton::clicked, this, [this] { FillSupplementTypes(1); });
    }
    addMoneyBox(Edit7);
    // Matches RadioButton1, checked above, so the type box is never empty when the form opens.
    FillSupplementTypes(0);

    Partner->addLookups(Edit7, Edit2, Edit7);
    Chain->follow({DateTimePicker1, Edit1, EditOP, BoxBillType, BoxCompany});
    Chain->follow({Edit6, Edit7, BoxDepartment});
    Chain->link(Edit2, BitBtn1);
}

void TForm_AC_Rebate::ShowStoredBill()
{
    // A query that succeeds but returns no row counts as not read, just like a failed one.
    const bool read = LoadStoredBill(QStringLiteral("v_ac_rebate"), QStringLiteral("rebateid")) && !LoadedHeader.isEmpty();
    const QVariantHash &row = LoadedHeader;
    setStoredBillState(read, LoadedInt(row, "billstate") == 0);
    const int side = LoadedInt(row, "billtype") != 0 ? 1 : 0;
    (side == 1 ? RadioButton2 : RadioButton1)->setChecked(true);
    // Filling clears the box and selects the first entry, so it must come before the stored type
    // is looked up. For billtype 1 and chargetype 120 the box first gets 119 and 120, then
    // findData(120) gives index 1.
    FillSupplementTypes(side);
    BoxBillType->setCurrentIndex(BoxBillType->findData(int(LoadedInt(row, "chargetype"))));
    showStoredStrip(row);
    setLookupValue(BoxCompany, int(LoadedInt(row, "companyid")), LoadedText(row, "by_company"));
    Edit6->setText(BillMoney::storedMoney(LoadedNumber(row, "by_balance")).toString());
    // Called after the stored balance is written, so that it acts on the text now in the box.
    Partner->MaskBalance();
    Edit7->setText(BillMoney::storedMoney(LoadedNumber(row, "amt")).toString());
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    Edit2->setText(LoadedText(row, "remark"));
    BoxBillType->setFocus(Qt::OtherFocusReason);
}

bool TForm_AC_Rebate::SaveChangedBill(bool audit)
{
    // BillId names the stored bill to change; SaveBill passes 0 in its place. Fields() is wrapped
    // in a lambda, so the boxes can be read when the calls need them and not when they are set up.
    const HeaderOnlySaveCalls calls(RebateBillKind(), std::function<RebateFields()>([this] { return Fields(); }), RebateNewLists,
                                    RebateChangedSet, audit, BillId, signIn().CurrentOperatorId);
    return SaveChanges(calls, LoadedHeader, [this] { return RebateChecks(); });
}

int TForm_AC_Rebate::Side() const
{
    return RadioButton2->isChecked() ? 1 : 0;
}

// The number stored with each entry is what Fields() sends as chargeType. The payable codes are
// the receivable ones plus 100: 19 and 119, 20 and 120.
void TForm_AC_Rebate::FillSupplementTypes(int payable)
{
    BoxBillType->clear();
    if (payable != 0) {
        BoxBillType->addItem(QStringLiteral("期初应付"), 119);
        BoxBillType->addItem(QStringLiteral("其它应付"), 120);
    } else {
        BoxBillType->addItem(QStringLiteral("期初应收"), 19);
        BoxBillType->addItem(QStringLiteral("其它应收"), 20);
    }
    BoxBillType->setCurrentIndex(0);
}

void TForm_AC_Rebate::FormShow()
{
    FillPrintStyles(RebateBillKind().printKind, RebateBillKind().printStyles, BoxPrintStyle);
    ResetBill();
}

RebateFields TForm_AC_Rebate::Fields() const
{
    // The amount is passed on as typed; turning it into a number or refusing it is left to the
    // list builders. The other values come from the boxes' data and the partner's ids.
    RebateFields f;
    f.side = Side();
    f.chargeType = BoxBillType->currentData().toInt();
    f.billDate = DateTimePicker1->date();
    f.amount = Edit7->text();
    f.companyId = CompanyId;
    f.departmentId = DepartmentId;
    f.salesmanId = SalesmanId;
    f.remark = Edit2->text();
    return f;
}

void TForm_AC_Rebate::ResetBill()
{
    const BillKind &kind = RebateBillKind();
    // Read before Partner->reset(), so that the text can be put back afterwards whatever the reset
    // does to the box.
    const QString balance = Edit6->text();
    Partner->reset();
    // 往来余款 stays as it was until a partner is chosen.
    Edit6->setText(balance.isEmpty() ? QStringLiteral("0") : balance);
    startNewBill(kind);
    // Zero is a placeholder that RebateChecks refuses, so a bill whose amount was never entered
    // cannot be saved.
    Edit7->setText(QStringLiteral("0"));
    Edit2->clear();
    focusAtEnd(BoxCompany);
}

// Runs for new and changed bills alike. The partner is checked before the amount, so when both are
// wrong the user is told about the partner first.
bool TForm_AC_Rebate::RebateChecks()
{
    // 总金额 holds an amount by then: the save refused a text that is none in the box.
    if (CompanyId == 0) {
        RefuseSave(QStringLiteral("往来单位不能为空，请重新选择！"), BoxCompany);
        return false;
    }
    const std::optional<xh::Money> amount = FigureValue(Edit7);
    // An amount that cannot be read is refused with the same message as zero or less.
    if (!amount || *amount <= xh::Money()) {
        RefuseSave(QStringLiteral("总金额必须大于零，请重新输入"), Edit7);
        return false;
    }
    return true;
}

bool TForm_AC_Rebate::SaveBill(bool audit)
{
    // The 0 stands where SaveChangedBill passes BillId, as a new bill has no id yet.
    const HeaderOnlySaveCalls calls(RebateBillKind(), std::function<RebateFields()>([this] { return Fields(); }), RebateNewLists,
                                    RebateChangedSet, audit, 0, signIn().CurrentOperatorId);
    return SaveNew(calls, [this] { return RebateChecks(); });
}

BillRights TForm_AC_Rebate::entryRights() const
{
    return RebateBillKind().entry;
}

// The form lives on the stack, so it is destroyed as soon as ExecModally returns; nothing may keep
// a pointer to it.
void RunRebateEntry(QWidget *owner)
{
    TForm_AC_Rebate form(owner);
    form.ExecModally();
}

} // namespace xh::client
