#include "client/orders/entry/Ss_reg2.h"

#include "client/orders/entry/BillHeaderCalls.h"

#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Printing.h"
#include "client/masterdata/common/BlankableDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace xh::client {

SsBillConfig TForm_SS_Reg2::Config()
{
    SsBillConfig c = OrderLinesConfig({});
    c.title = QStringLiteral("业务开单");
    c.billCodeKind = 7;
    c.printRight = QStringLiteral("0400106");
    c.printKind1 = 5;
    c.printKind2 = 0;
    return c;
}

TForm_SS_Reg2::TForm_SS_Reg2(QWidget *parent) : SsBillForm(Config(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Reg2"));
    BitBtn4 = addButton(QStringLiteral("BitBtn4"), QStringLiteral("新单(&N)"));
    BitBtn1 = addButton(QStringLiteral("BitBtn1"), QStringLiteral("保存新增(&S)"));
    BitBtn2 = addButton(QStringLiteral("BitBtn2"), QStringLiteral("确认(&O)"));
    BitBtn3 = addButton(QStringLiteral("BitBtn3"), QStringLiteral("退出(&C)"));
    setSaveButton(BitBtn1);
    // The save comes with its own window's work: until then it does nothing.
    for (QWidget *w : {static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(BitBtn2)})
        w->setEnabled(false);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_SS_Reg2::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_SS_Reg2::BitBtn3Click);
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
        CheckBoxPrint->setEnabled(false);
        CheckBoxPrint->setChecked(false);
    } else {
        CheckBoxPrint->setChecked(s.DefaultPrint);
    }
    // 2, 3. The ids; the operator's settlement type, and himself as salesman when the
    // account set says so.
    for (QComboBox *box : {BoxCustomer, BoxSalesman, BoxDepartment, BoxServicetype, BoxPriority, BoxSource, BoxChargetype})
        setLookupValue(box, 0, QString());
    BillId = 0;
    setLookupValue(BoxChargetype, s.DefaultChargeTypeId, s.DefaultChargeTypeName);
    if (s.DefaultSalesman) {
        setLookupValue(BoxSalesman, s.CurrentOperatorId, s.CurrentOperatorName);
        setLookupValue(BoxDepartment, s.CurrentDepartmentId, s.CurrentDepartmentName);
    }
    // 4. The lines.
    OpenEmptyLines();
    // 5, 6. Code and date.
    Edit1->setText(NewBillCode(config().billCodeKind, 0));
    BillDateTime->setEditText(BillDateTimeText(QDateTime::currentDateTime()));
    // 7. The header.
    for (QLineEdit *e : {Edit7, Edit8, Edit11, Edit3, Edit4, Edit2})
        e->clear();
    Edit6->setText(QStringLiteral("0"));
    MaskEdit1->setBlank(QDate::currentDate());
    MaskEdit2->setBlank(QDate::currentDate());
    EditOP->setText(s.CurrentOperatorName);
    // 8, 9. Amounts.
    for (QLineEdit *e : {Edit10, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18})
        e->setText(QStringLiteral("0"));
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

void TForm_SS_Reg2::BitBtn3Click()
{
    CloseWindow();
}

} // namespace xh::client
