/*
 * Turns the entry window of an income or expense bill into the editor or viewer of a stored one.
 * OpenCashBill reads the bill's kind, builds the window for it, sets BillId and ViewOnly and runs
 * it; both must be set before exec, since FormShow decides by ViewOnly which buttons work and the
 * save sends BillId. FormShow fills the header from LoadedHeader, the same row SaveChangedBill
 * later hands over for comparison. Both buttons go through saveClick, which closes the window only
 * after a successful save.
 */
#include "client/accounts/cash/Ac_cash_edit1.h"

#include "client/accounts/cash/CashKinds.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLoadedRow.h"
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

// Any kind but 1 counts as income, the same rule StoredCashKind applies to the stored billtype.
const BillKind &editedKind(int cashKind)
{
    return cashKind == 1 ? ExpenseBillKind() : IncomeBillKind();
}

} // namespace

TForm_AC_Cash_Edit1::TForm_AC_Cash_Edit1(int cashKind, QWidget *parent) : TForm_AC_Cash(cashKind, parent)
{
    setObjectName(QStringLiteral("Form_AC_Cash_Edit1"));
    // An expense keeps its own caption, also to view; an income is 修改单据 (单据明细).
    setWindowTitle(CashKind == 1 ? Caption(1) : QStringLiteral("修改单据"));
    BitBtn1->setText(QStringLiteral("保存(&S)"));
    BitBtn4->hide();
    setPrintControlsVisible(false);
    // The partner is looked up by his name; no "..." and no quick add of a new one here.
    SpBCustomer1->hide();
    Partner->setQuickAdd(false);
    // Drops whatever the base constructor connected from the two buttons to this window; otherwise
    // a click could run the new-bill save as well as the editor's.
    disconnect(BitBtn1, nullptr, this, nullptr);
    disconnect(BitBtn2, nullptr, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AC_Cash_Edit1::SaveClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AC_Cash_Edit1::AuditClick);
}

// Replaces the base's FormShow without calling it, so nothing done there for a new bill happens
// here unless it is repeated.
void TForm_AC_Cash_Edit1::FormShow()
{
    const bool read = LoadStoredBill(QStringLiteral("v_ac_cash"), QStringLiteral("cashid"));
    const QVariantHash &row = LoadedHeader;
    // A bill of the other kind than the window was made for is shown, never saved.
    const bool ours = read && !row.isEmpty() && LoadedInt(row, "billtype") == CashKind;
    // The kind is tested first, so a failed or empty read never counts as pending, whatever
    // LoadedInt gives for a missing billstate.
    const bool pending = ours && LoadedInt(row, "billstate") == 0;
    if (ViewOnly != 0 && CashKind == 0)
        setWindowTitle(QStringLiteral("单据明细"));
    for (QPushButton *button : {BitBtn1, BitBtn2})
        button->setEnabled(ViewOnly == 0 && pending);
    ResetPrintTick(false);
    const QString day = LoadedDay(row, "billdate");
    // A row without a date, as after a failed read, shows today instead of an invalid date.
    DateTimePicker1->setDate(day.isEmpty() ? QDate::currentDate() : QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(LoadedText(row, "billcode"));
    EditOP->setText(LoadedText(row, "by_op"));
    setLookupValue(BoxChargetype, int(LoadedInt(row, "chargetypeid")), LoadedText(row, "by_chargetype"));
    setLookupValue(BoxChargeaccount, int(LoadedInt(row, "chargeaccountid")), LoadedText(row, "by_chargeaccount"));
    setLookupValue(BoxCompany, int(LoadedInt(row, "companyid")), LoadedText(row, "by_company"));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    Edit9->setText(LoadedText(row, "docno"));
    Edit2->setText(LoadedText(row, "remark"));
    // 总金额: the stored lines' sum, which the server keeps equal to the stored amt.
    RecalcTotals();
    BoxChargetype->setFocus(Qt::OtherFocusReason);
    if (QLineEdit *edit = BoxChargetype->lineEdit())
        edit->end(false);
    // Also true for an audited bill of this kind; that one is held back in saveClick by the
    // disabled button.
    BillLoaded = ours;
}

// The header and the checks are passed as functions reading this window, so they can be evaluated
// during the save; the window has to outlive the call.
bool TForm_AC_Cash_Edit1::SaveChangedBill(bool audit)
{
    const AcCashCalls calls(CashKind, [this] { return Fields(); }, audit, signIn().CurrentOperatorId, BillId);
    return SaveChanges(calls, LoadedHeader, [this] { return CashChecks(); });
}

void TForm_AC_Cash_Edit1::saveClick(bool audit)
{
    // Whatever the buttons show, a viewer or a bill not shown as pending sends nothing.
    if (!BillLoaded || ViewOnly != 0 || !BitBtn1->isEnabled())
        return;
    // A false result leaves Saved unset and the window open with what was typed.
    if (!SaveWithRight(editedKind(CashKind).entry, audit, true, [this, audit] { return SaveChangedBill(audit); }, BoxChargetype))
        return;
    Saved = 1;
    close();
}

void TForm_AC_Cash_Edit1::SaveClick()
{
    saveClick(false);
}

void TForm_AC_Cash_Edit1::AuditClick()
{
    saveClick(true);
}

std::optional<int> StoredCashKind(qint64 cashId)
{
    const std::optional<xh::DataSet> rows = FetchDataSet(0, QStringLiteral("v_ac_cash"), QStringLiteral("billtype"), QStringLiteral("cashid asc"), 1,
                                                         QStringLiteral("cashid=") + QString::number(cashId));
    if (!rows || rows->rowCount() == 0)
        return std::nullopt;
    // A stored 1 gives 1 and any other value gives 0, so a caller gets one of the two kinds or
    // nothing.
    return rows->value(0, QStringLiteral("billtype")).toInt() == 1 ? 1 : 0;
}

int OpenCashBill(const OpenRequest &request)
{
    // The kind is needed before the window exists because CashKind is const. An expense opened
    // with OpenMode::ViewOnly gives kind 1 and ViewOnly 1: the caption stays 费用开支 and both save
    // buttons are disabled.
    const std::optional<int> kind = StoredCashKind(request.id);
    if (!kind) {
        ShowInfo(QStringLiteral("单据不存在！"));
        return 0;
    }
    TForm_AC_Cash_Edit1 editor(*kind, request.owner);
    editor.BillId = request.id;
    editor.ViewOnly = request.mode == OpenMode::ViewOnly ? 1 : 0;
    return editor.exec() != 0 ? 1 : 0;
}

} // namespace xh::client
