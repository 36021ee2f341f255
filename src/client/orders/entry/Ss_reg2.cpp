/*
 * Runs the entry window of both kinds: the row in kind_ decides the buttons, rights, messages and
 * the save. Showing the window resets the form, and each successful save goes on to message, print
 * and another reset, so the operator always lands on an empty bill. BillId links these steps: the
 * save fills it, the print reads it, the reset sets it to 0.
 */
#include "client/orders/entry/Ss_reg2.h"

#include "client/pickers/PartnerHeader.h"

#include "client/orders/entry/BillHeaderCalls.h"
#include "client/orders/entry/OrderSaveCalls.h"
#include "client/orders/entry/SsBillSave.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "common/localclock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <exception>

namespace xh::client {

SsBillConfig TForm_SS_Reg2::Config()
{
    return OrderFormKind().entryConfig();
}

TForm_SS_Reg2::TForm_SS_Reg2(QWidget *parent) : TForm_SS_Reg2(OrderFormKind(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Reg2"));
}

// The row is held by reference and must outlive the window; the rows of OrderFormKind and
// QuoteFormKind are static and do.
TForm_SS_Reg2::TForm_SS_Reg2(const SsFormKind &kind, QWidget *parent) : SsBillForm(kind.entryConfig(), parent), kind_(kind)
{
    BitBtn4 = addButton(QStringLiteral("BitBtn4"), QStringLiteral("新单(&N)"));
    BitBtn1 = addButton(QStringLiteral("BitBtn1"), QStringLiteral("保存新增(&S)"));
    // Stays null for a kind with an empty confirmRight, as for quotes, so test it before use.
    BitBtn2 = nullptr;
    if (!kind_.confirmRight.isEmpty())
        BitBtn2 = addButton(QStringLiteral("BitBtn2"), QStringLiteral("确认(&O)"));
    BitBtn3 = addCloseButton(QStringLiteral("BitBtn3"), QStringLiteral("退出(&C)"));
    keepForViewer(BitBtn3);
    setSaveButton(BitBtn1);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_SS_Reg2::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_SS_Reg2::BitBtn1Click);
    if (BitBtn2)
        connect(BitBtn2, &QPushButton::clicked, this, &TForm_SS_Reg2::BitBtn2Click);
}

void TForm_SS_Reg2::FormShow()
{
    // The bill first, then the print styles.
    ResetBill();
    FillPrintStyles(config().printKind1, config().printKind2, BoxPrintStyle);
}

void TForm_SS_Reg2::ResetBill()
{
    const SignInState &s = signIn();
    // 1. The print tick.
    if (!HasRight(config().printRight)) {
        // Unticked as well as disabled, because PrintAfterSave looks at the tick alone and not at
        // the right.
        CheckBoxPrint->setEnabled(false);
        CheckBoxPrint->setChecked(false);
    } else {
        CheckBoxPrint->setChecked(s.DefaultPrint);
    }
    // 2, 3. The ids; the operator's settlement type, and himself as salesman when the
    // account set says so (the customer's fields and his balance: the partner header).
    Partner->reset();
    for (QComboBox *box : {BoxServicetype, BoxPriority, BoxSource, BoxChargetype})
        setLookupValue(box, 0, QString());
    BillId = 0;
    // Must follow the loop above, which clears BoxChargetype with the other lookups.
    setLookupValue(BoxChargetype, s.DefaultChargeTypeId, s.DefaultChargeTypeName);
    // 4. The lines.
    OpenEmptyLines();
    // 5, 6. Code and date.
    Edit1->setText(NewBillCode(config().billCodeKind, 0));
    BillDateTime->setEditText(BillDateTimeText(xh::localNow()));
    // 7. The header.
    for (QLineEdit *e : {Edit3, Edit4, Edit2})
        e->clear();
    MaskEdit1->setBlank(xh::localToday());
    MaskEdit2->setBlank(xh::localToday());
    EditOP->setText(s.CurrentOperatorName);
    // 8, 9. Amounts.
    for (QLineEdit *e : {Edit10, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18})
        e->setText(QStringLiteral("0"));
    // Runs after the amount boxes are set to 0 and the lines emptied, so no figure of the previous
    // bill enters the new totals.
    RecalcTotals();
    // 10.
    hideLookups();
    BoxCustomer->setFocus(Qt::OtherFocusReason);
    BoxCustomer->lineEdit()->end(false);
}

void TForm_SS_Reg2::BitBtn4Click()
{
    ResetBill();
}

void TForm_SS_Reg2::BitBtn1Click()
{
    if (!HasRight(kind_.saveRight)) {
        ShowInfo(kind_.saveRefusal());
        return;
    }
    saveAndNext(false);
}

void TForm_SS_Reg2::BitBtn2Click()
{
    // The slot is public and can be called without the button, so a kind without 确认 is turned away
    // here too.
    if (kind_.confirmRight.isEmpty())
        return;
    if (!HasRight(kind_.confirmRight)) {
        ShowInfo(kind_.saveRefusal());
        return;
    }
    saveAndNext(true);
}

// The order of steps matters: a failed save returns before the message, the print and the reset,
// and leaves the entries in place.
void TForm_SS_Reg2::saveAndNext(bool confirm)
{
    // What the bill goes through, as it was saved.
    const bool design = CheckBox1->isChecked(), work = CheckBox2->isChecked(), deliver = CheckBox3->isChecked();
    if (!SaveNewBill(*this, kind_.catalogue(), confirm))
        return; // the form keeps everything as entered
    if (confirm)
        ShowInfo(ConfirmedMessage(design, work, deliver));
    else if (!kind_.savedMessage.isEmpty())
        ShowInfo(kind_.savedMessage);
    // Must come before ResetBill, which sets BillId to 0 and may change the print tick; with
    // BillId 0 nothing would be printed.
    PrintAfterSave();
    ResetBill();
}

void TForm_SS_Reg2::PrintAfterSave()
{
    // Without a print style there is no current data to take the style number from, and BillId 0
    // means no stored bill.
    if (!CheckBoxPrint->isChecked() || BoxPrintStyle->count() == 0 || BillId == 0)
        return;
    // A print error is reported and goes no further, so saveAndNext still reaches ResetBill and
    // the stored bill does not stay in the form to be saved a second time.
    try {
        PrintBill(false, BillId, QString(), BoxPrintStyle->currentData().toInt());
    } catch (const std::exception &e) {
        // The bill is stored; only its print failed.
        reportCallFailure(QStringLiteral("打印失败！"), e);
    }
}

} // namespace xh::client
