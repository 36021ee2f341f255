/*
 * Shows a stored supplementary bill in the entry form's boxes and saves the changes made to it.
 * FormShow reads the row, restores side, type, partner and amounts, and decides whether the
 * buttons work. Both buttons end in saveClick, which checks that state again, asks SaveWithRight
 * to run SaveChangedBill, and closes the window on success. LoadedHeader serves as the source of
 * the boxes and later as the row the changes are measured against.
 */
#include "client/accounts/loans/Ac_rebate_edit1.h"

#include "client/accounts/loans/Ac_loan_edit1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/pickers/PartnerHeader.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace xh::client {

TForm_AC_Rebate_Edit1::TForm_AC_Rebate_Edit1(QWidget *parent) : TForm_AC_Rebate(true, parent)
{
    Partner->setQuickAdd(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AC_Rebate_Edit1::SaveClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AC_Rebate_Edit1::AuditClick);
}

void TForm_AC_Rebate_Edit1::FormShow()
{
    BillLoaded = LoadStoredBill(QStringLiteral("v_ac_rebate"), QStringLiteral("rebateid")) && !LoadedHeader.isEmpty();
    const QVariantHash &row = LoadedHeader;
    // The load result comes first, because an empty row must not pass for a bill with billstate 0.
    const bool pending = BillLoaded && LoadedInt(row, "billstate") == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    BitBtn1->setEnabled(ViewOnly == 0 && pending);
    BitBtn2->setEnabled(ViewOnly == 0 && pending);
    // A billtype other than 0 means the payable side, unlike in the loan editor, where 1 alone is
    // singled out.
    const int side = LoadedInt(row, "billtype") != 0 ? 1 : 0;
    (side == 1 ? RadioButton2 : RadioButton1)->setChecked(true);
    // The types of the side must be in the box before findData runs. With billtype 0 and
    // chargetype 20, the box holds 19 and 20 and index 1 is selected.
    FillSupplementTypes(side);
    BoxBillType->setCurrentIndex(BoxBillType->findData(int(LoadedInt(row, "chargetype"))));
    const QString day = LoadedDay(row, "billdate");
    // A row without a bill date shows today.
    DateTimePicker1->setDate(day.isEmpty() ? QDate::currentDate() : QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(LoadedText(row, "billcode"));
    setLookupValue(BoxCompany, int(LoadedInt(row, "companyid")), LoadedText(row, "by_company"));
    Edit6->setText(BillMoney::storedMoney(LoadedNumber(row, "by_balance")).toString());
    Partner->MaskBalance();
    Edit7->setText(BillMoney::storedMoney(LoadedNumber(row, "amt")).toString());
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    EditOP->setText(LoadedText(row, "by_op"));
    Edit2->setText(LoadedText(row, "remark"));
    BoxBillType->setFocus(Qt::OtherFocusReason);
}

bool TForm_AC_Rebate_Edit1::SaveChangedBill(bool audit)
{
    const HeaderOnlySaveCalls calls(RebateBillKind(), std::function<RebateFields()>([this] { return Fields(); }), RebateNewLists,
                                    RebateChangedSet, audit, BillId, signIn().CurrentOperatorId);
    return SaveChanges(calls, LoadedHeader, [this] { return RebateChecks(); });
}

void TForm_AC_Rebate_Edit1::saveClick(bool audit)
{
    // BitBtn1 stands for both actions here, since FormShow enables the two buttons under the same
    // condition.
    if (!BillLoaded || ViewOnly != 0 || !BitBtn1->isEnabled())
        return;
    if (!SaveWithRight(RebateBillKind().entry, audit, true, [this, audit] { return SaveChangedBill(audit); }, Edit7))
        return;
    // Set only once SaveWithRight reports success; a refusal returns earlier and leaves the window
    // open with its input.
    Saved = 1;
    close();
}

void TForm_AC_Rebate_Edit1::SaveClick()
{
    saveClick(false);
}

void TForm_AC_Rebate_Edit1::AuditClick()
{
    saveClick(true);
}

} // namespace xh::client
