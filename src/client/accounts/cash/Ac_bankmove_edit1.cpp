/*
 * Turns the entry form of a transfer into an editor by subclassing it: the constructor renames the
 * window and points its two buttons at its own slots, FormShow fills the boxes from the stored
 * bill instead of starting a new one, and both slots end in saveClick. The inherited Fields and
 * BankmoveChecks serve the save unchanged. BillId and ViewOnly must be set before the form is
 * shown, since loading and enabling depend on them.
 */
#include "client/accounts/cash/Ac_bankmove_edit1.h"

#include "client/accounts/cash/CashKinds.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillMoneyEdits.h"

#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace xh::client {

TForm_AC_Bankmove_Edit1::TForm_AC_Bankmove_Edit1(QWidget *parent) : TForm_AC_Bankmove(parent)
{
    setObjectName(QStringLiteral("Form_AC_Bankmove_Edit1"));
    setWindowTitle(QStringLiteral("修改单据"));
    LB_Title1->setText(QStringLiteral("账户转账单"));
    BitBtn1->setText(QStringLiteral("保存(&S)"));
    BitBtn4->hide();
    setPrintControlsVisible(false);
    // Drops whatever the base constructor tied from these buttons to this form; otherwise one
    // click would run the old handler as well as the new one.
    disconnect(BitBtn1, nullptr, this, nullptr);
    disconnect(BitBtn2, nullptr, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AC_Bankmove_Edit1::SaveClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AC_Bankmove_Edit1::AuditClick);
}

// The entry form's FormShow is not called, as its ResetBill would start a new bill.
void TForm_AC_Bankmove_Edit1::FormShow()
{
    // The stored transfer; one that cannot be read is shown empty and never saved.
    const bool read = LoadStoredBill(QStringLiteral("v_ac_bankmove"), QStringLiteral("bankmoveid")) && !LoadedHeader.isEmpty();
    const QVariantHash &row = LoadedHeader;
    const bool pending = read && LoadedInt(row, "billstate") == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    for (QPushButton *button : {BitBtn1, BitBtn2})
        button->setEnabled(ViewOnly == 0 && pending);
    ResetPrintTick(false);
    const QString day = LoadedDay(row, "billdate");
    // The picker needs a valid date, so today stands in when no day was stored.
    DateTimePicker1->setDate(day.isEmpty() ? QDate::currentDate() : QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(LoadedText(row, "billcode"));
    setLookupValue(BoxOutChargeaccount, int(LoadedInt(row, "outchargeaccountid")), LoadedText(row, "by_outchargeaccount"));
    setLookupValue(BoxInChargeaccount, int(LoadedInt(row, "inchargeaccountid")), LoadedText(row, "by_inchargeaccount"));
    Edit9->setText(LoadedText(row, "docno"));
    Edit4->setText(BillMoney::storedMoney(LoadedNumber(row, "amt")).toString());
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    EditOP->setText(LoadedText(row, "by_op"));
    Edit2->setText(LoadedText(row, "remark"));
    BoxOutChargeaccount->setFocus(Qt::OtherFocusReason);
    if (QLineEdit *edit = BoxOutChargeaccount->lineEdit())
        edit->end(false);
    // Set last, so saveClick refuses until the boxes are filled.
    BillLoaded = read;
}

bool TForm_AC_Bankmove_Edit1::SaveChangedBill(bool audit)
{
    const AcBankmoveCalls calls([this] { return Fields(); }, audit, signIn().CurrentOperatorId, BillId);
    return SaveChanges(calls, LoadedHeader, [this] { return BankmoveChecks(); });
}

void TForm_AC_Bankmove_Edit1::saveClick(bool audit)
{
    // Whatever the buttons show, a viewer or a transfer not shown as pending sends nothing.
    if (!BillLoaded || ViewOnly != 0 || !BitBtn1->isEnabled())
        return;
    // A refused save leaves here, so Saved stays as it was and the window remains open with
    // everything typed.
    if (!SaveWithRight(BankmoveBillKind().entry, audit, true, [this, audit] { return SaveChangedBill(audit); }, BoxOutChargeaccount))
        return;
    // Set before close, so that it already holds when the window goes.
    Saved = 1;
    close();
}

void TForm_AC_Bankmove_Edit1::SaveClick()
{
    saveClick(false);
}

void TForm_AC_Bankmove_Edit1::AuditClick()
{
    saveClick(true);
}

} // namespace xh::client
