/*
 * Reshapes the entry form into the editor of one stored bill. The constructor rewires the buttons,
 * FormShow loads the bill and spreads it over the boxes and both grids, and the two click slots
 * meet in saveClick. The load fills one line set, ClientDataSet2; its payable rows are moved to
 * ClientDataSet3, and a save joins the changes of both again. LoadedHeader stays as read, because
 * a save compares the boxes with it. ViewOnly must be set before the window is shown, since
 * FormShow reads it to enable the buttons.
 */
#include "client/accounts/offsets/Ac_income_edit1.h"

#include "client/accounts/offsets/OffsetKinds.h"
#include "client/accounts/receipts/AcChargeCalls.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/records/EnterChain.h"
#include "client/pickers/PartnerHeader.h"

#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace xh::client {

namespace {

// OffsetChangedSet compares 对冲金额 as text, so the box has to be filled in exactly this form;
// another rendering of the same number would make an untouched bill count as changed.
QString storedOffsetAmount(const QVariantHash &row, const char *field)
{
    return BillMoney::storedMoney(LoadedNumber(row, field)).toString();
}

} // namespace

TForm_AC_Income_Edit1::TForm_AC_Income_Edit1(QWidget *parent) : TForm_AC_Income(parent)
{
    setObjectName(QStringLiteral("Form_AC_Income_Edit1"));
    setWindowTitle(QStringLiteral("修改单据"));
    LB_Title1->setText(QStringLiteral("应收应付对冲单"));
    BitBtn1->setText(QStringLiteral("保存(&S)"));
    BitBtn4->hide();
    setPrintControlsVisible(false);
    // The stored bill keeps its partner.
    BoxCompany->setEnabled(false);
    SpBCustomer1->hide();
    Partner->setQuickAdd(false);
    Partner->setPicking(false);
    // Drops whatever connections from the button to this form exist so far; otherwise a click
    // would run an inherited handler as well as the one connected below.
    disconnect(BitBtn1, nullptr, this, nullptr);
    disconnect(BitBtn2, nullptr, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AC_Income_Edit1::SaveClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AC_Income_Edit1::AuditClick);
    Chain->link(EditOP, Edit3);
    Chain->link(Edit2, EnterChain::firstEnabled({BitBtn1}, BitBtn3));
}

// Sorts a copy of the loaded rows by typeflag and reopens both data sets, keeping the loaded order
// within each. Only 1 goes to the payables; any other value, or a missing column, falls to the
// receivables. Flags 1, 0, 1 give one upper and two lower lines.
void TForm_AC_Income_Edit1::splitStoredLines()
{
    xh::DataSet all = ClientDataSet2->isActive() ? ClientDataSet2->toDataSet() : xh::DataSet();
    xh::DataSet receivables, payables;
    receivables.columns = payables.columns = all.columns;
    const int flag = all.columnIndex(QStringLiteral("typeflag"));
    for (QVariantList &row : all.rows)
        (flag >= 0 && row.value(flag).toInt() == 1 ? payables : receivables).rows << std::move(row);
    OpenLines(std::move(receivables));
    ClientDataSet3->close();
    ClientDataSet3->open(std::move(payables));
}

void TForm_AC_Income_Edit1::FormShow()
{
    // A read can succeed and still find no row, so the header is checked as well.
    BillLoaded = LoadStoredBill(QStringLiteral("v_ac_income"), QStringLiteral("incomeid")) && !LoadedHeader.isEmpty();
    splitStoredLines();
    const QVariantHash &row = LoadedHeader;
    // BillLoaded is asked first, so that an empty header row cannot pass for a bill in state 0.
    const bool pending = BillLoaded && LoadedInt(row, "billstate") == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    for (QWidget *button : std::initializer_list<QWidget *>{BitBtn1, BitBtn2, BitBtn5})
        button->setEnabled(ViewOnly == 0 && pending);
    const QString day = LoadedDay(row, "billdate");
    DateTimePicker1->setDate(day.isEmpty() ? QDate::currentDate() : QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(LoadedText(row, "billcode"));
    CompanyId = int(LoadedInt(row, "companyid"));
    setLookupValue(BoxCompany, CompanyId, LoadedText(row, "by_company"));
    Edit6->setText(storedOffsetAmount(row, "by_balance"));
    Partner->MaskBalance();
    Edit3->setText(storedOffsetAmount(row, "amt"));
    Edit9->setText(LoadedText(row, "docno"));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    EditOP->setText(LoadedText(row, "by_op"));
    Edit2->setText(LoadedText(row, "remark"));
    // Has to follow splitStoredLines, because the sums are taken per grid.
    UpdateOffsetTotals();
    BitBtn5->setText(QStringLiteral("自动分配"));
    Edit3->setFocus(Qt::OtherFocusReason);
    Edit3->end(false);
}

// The fields go in as a function, so the boxes are read when the lists are built. ClientDataSet3
// is passed separately because the layer collects only the receivable lines; OffsetChecks also
// posts the payable lines, on which their collected changes depend.
bool TForm_AC_Income_Edit1::SaveChangedBill(bool audit)
{
    const OffsetSaveCalls calls([this] { return Fields(); }, ClientDataSet3, audit, signIn().CurrentOperatorId, BillId);
    return SaveChanges(calls, LoadedHeader, [this] { return OffsetChecks(); });
}

// BitBtn1 stands for both buttons here, as FormShow enables them alike. When SaveWithRight gives
// false, the window stays open and Saved is untouched.
void TForm_AC_Income_Edit1::saveClick(bool audit)
{
    // Whatever the buttons show, a viewer or a bill not shown as pending sends nothing.
    if (!BillLoaded || ViewOnly != 0 || !BitBtn1->isEnabled())
        return;
    if (!SaveWithRight(OffsetBillKind().entry, audit, true, [this, audit] { return SaveChangedBill(audit); }, Edit3))
        return;
    Saved = 1;
    close();
}

void TForm_AC_Income_Edit1::SaveClick()
{
    saveClick(false);
}

void TForm_AC_Income_Edit1::AuditClick()
{
    saveClick(true);
}

} // namespace xh::client
