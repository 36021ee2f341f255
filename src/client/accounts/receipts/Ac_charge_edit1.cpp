/*
 * Turns the new-bill window of receipts and payments into the editor or viewer of a stored bill.
 * OpenChargeBill asks StoredChargeKind for the kind, makes the window for it, hands over BillId
 * and ViewOnly and runs it modally. FormShow fills the inherited boxes from LoadedHeader and
 * decides whether saving is possible. Both buttons then go through saveClick to SaveChangedBill,
 * which uses the same LoadedHeader as the baseline for finding changes, so that row must stay as
 * it was read.
 */
#include "client/accounts/receipts/Ac_charge_edit1.h"

#include "client/accounts/receipts/ChargeKinds.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/pickers/PartnerHeader.h"

#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace xh::client {

namespace {

// 1 selects the payment kind and any other value the receipt kind; saveClick takes the entry
// rights from it.
const BillKind &editedKind(int chargeKind)
{
    return chargeKind == 1 ? PaymentBillKind() : ReceiptBillKind();
}

QString storedAmount(const QVariantHash &row, const char *field)
{
    return BillMoney::storedMoney(LoadedNumber(row, field)).toString();
}

} // namespace

TForm_AC_Charge_Edit1::TForm_AC_Charge_Edit1(int chargeKind, QWidget *parent) : TForm_AC_Charge(chargeKind, parent)
{
    setObjectName(QStringLiteral("Form_AC_Charge_Edit1"));
    setWindowTitle(QStringLiteral("修改单据"));
    LB_Title1->setText(chargeKind == 1 ? QStringLiteral("付款单") : QStringLiteral("收款单"));
    BitBtn1->setText(QStringLiteral("保存(&S)"));
    BitBtn4->hide();
    setPrintControlsVisible(false);
    // The stored bill keeps its partner and its sort.
    BoxBillType->setEnabled(false);
    BoxCompany->setEnabled(false);
    SpBCustomer1->hide();
    Partner->setQuickAdd(false);
    // Drops whatever the base constructor connected from these two buttons to this window. Without
    // it one click would run the new-bill handler as well as the editor's.
    disconnect(BitBtn1, nullptr, this, nullptr);
    disconnect(BitBtn2, nullptr, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AC_Charge_Edit1::SaveClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AC_Charge_Edit1::AuditClick);
}

void TForm_AC_Charge_Edit1::FormShow()
{
    const bool read = LoadStoredBill(QStringLiteral("v_ac_charge"), QStringLiteral("chargeid"));
    const QVariantHash &row = LoadedHeader;
    // A bill of the other kind than the window was made for is shown, never saved.
    const bool ours = read && !row.isEmpty() && LoadedInt(row, "billtype") == ChargeKind;
    // Only billstate 0 leaves the bill open to change. A failed read, an empty row or the other
    // kind has already made ours false, so pending is false too.
    const bool pending = ours && LoadedInt(row, "billstate") == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    // The enabled state is more than display: saveClick tests BitBtn1 again before it sends
    // anything.
    for (QWidget *button : std::initializer_list<QWidget *>{BitBtn1, BitBtn2, BitBtn5})
        button->setEnabled(ViewOnly == 0 && pending);
    // Looked up by the stored code, not by position: in a payment window chargetype 2 is the first
    // entry, which Settling() takes as a settling bill, and 3 the second. An unknown code gives
    // -1, no selection.
    BoxBillType->setCurrentIndex(BoxBillType->findData(int(LoadedInt(row, "chargetype"))));
    const QString day = LoadedDay(row, "billdate");
    DateTimePicker1->setDate(day.isEmpty() ? QDate::currentDate() : QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(LoadedText(row, "billcode"));
    CompanyId = int(LoadedInt(row, "companyid"));
    setLookupValue(BoxCompany, CompanyId, LoadedText(row, "by_company"));
    Edit6->setText(storedAmount(row, "by_balance"));
    {
        // The stored amounts as stored: 实收 is not reckoned again from 应收 and 优惠.
        const QSignalBlocker amount(Edit3), discount(Edit5), actual(Edit4);
        // The kind picks the column pair, apamt and factapamt or aramt and factaramt. The blockers
        // last to the closing brace, so a stored 100, 10 and 85 stays 85 instead of becoming 90.
        Edit3->setText(storedAmount(row, ChargeKind == 1 ? "apamt" : "aramt"));
        Edit5->setText(storedAmount(row, "discamt"));
        Edit4->setText(storedAmount(row, ChargeKind == 1 ? "factapamt" : "factaramt"));
    }
    setLookupValue(BoxChargetype, int(LoadedInt(row, "chargetypeid")), LoadedText(row, "by_chargetype"));
    setLookupValue(BoxChargeaccount, int(LoadedInt(row, "chargeaccountid")), LoadedText(row, "by_chargeaccount"));
    setLookupValue(BoxInvoice, int(LoadedInt(row, "invoiceid")), LoadedText(row, "by_invoice"));
    Edit7->setText(LoadedText(row, "invoiceno"));
    Edit9->setText(LoadedText(row, "docno"));
    setLookupValue(BoxChargeitem, int(LoadedInt(row, "chargeitemid")), LoadedText(row, "by_chargeitem"));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    EditOP->setText(LoadedText(row, "by_op"));
    Edit2->setText(LoadedText(row, "remark"));
    // A bill without lines (an advance) still gets a line set whose amounts are numbers.
    if (ClientDataSet2->isEmpty())
        ClearChargeLines();
    UpdateSettlementTotals();
    // The button starts with the allocate caption whatever 本次结算 the stored lines already hold.
    BitBtn5->setText(QStringLiteral("自动分配"));
    Edit9->setFocus(Qt::OtherFocusReason);
    Edit9->end(false);
    // Set last, and from ours rather than pending: an audited bill counts as loaded too, and only
    // the disabled BitBtn1 keeps saveClick from sending it.
    BillLoaded = ours;
}

// The header goes in as a function, so Fields() is read from the boxes when the calls ask for it,
// and ChargeChecks is likewise handed over for SaveChanges to run. BillId names the bill to
// change.
bool TForm_AC_Charge_Edit1::SaveChangedBill(bool audit)
{
    const AcChargeCalls calls(ChargeKind, [this] { return Fields(); }, audit, signIn().CurrentOperatorId, BillId);
    return SaveChanges(calls, LoadedHeader, [this] { return ChargeChecks(); });
}

void TForm_AC_Charge_Edit1::saveClick(bool audit)
{
    // Whatever the buttons show, a viewer or a bill not shown as pending sends nothing.
    if (!BillLoaded || ViewOnly != 0 || !BitBtn1->isEnabled())
        return;
    // A false result leaves the window open with Saved untouched, so the typed values remain for
    // another try.
    if (!SaveWithRight(editedKind(ChargeKind).entry, audit, true, [this, audit] { return SaveChangedBill(audit); }, Edit3))
        return;
    // Must come before close(), because the opener reports Saved to its caller.
    Saved = 1;
    close();
}

void TForm_AC_Charge_Edit1::SaveClick()
{
    saveClick(false);
}

void TForm_AC_Charge_Edit1::AuditClick()
{
    saveClick(true);
}

// Reads one column of at most one row. A failed read and a missing bill both give nullopt, so the
// caller can't tell them apart.
std::optional<int> StoredChargeKind(qint64 chargeId)
{
    const std::optional<xh::DataSet> rows = FetchDataSet(0, QStringLiteral("v_ac_charge"), QStringLiteral("billtype"),
                                                         QStringLiteral("chargeid asc"), 1,
                                                         QStringLiteral("chargeid=") + QString::number(chargeId));
    if (!rows || rows->rowCount() == 0)
        return std::nullopt;
    return rows->value(0, QStringLiteral("billtype")).toInt();
}

// The kind has to be known first because ChargeKind is const and fixed by the constructor.
int OpenChargeBill(const OpenRequest &request)
{
    const std::optional<int> kind = StoredChargeKind(request.id);
    if (!kind) {
        ShowInfo(QStringLiteral("单据不存在！"));
        return 0;
    }
    TForm_AC_Charge_Edit1 editor(*kind, request.owner);
    // BillId and ViewOnly are set before exec(), since FormShow relies on them when the window
    // appears.
    editor.BillId = request.id;
    editor.ViewOnly = request.mode == OpenMode::ViewOnly ? 1 : 0;
    return editor.exec() != 0 ? 1 : 0;
}

} // namespace xh::client
