/*
 * Reworks the purchase entry window into an editor for one stored bill. The constructor relabels
 * the inherited controls and rewires both buttons, FormShow fills the fields from the row that
 * LoadStoredBill leaves in LoadedHeader, and a click goes through saveClick and SaveWithRight to
 * SaveChangedBill. LoadedHeader is shared by loading and saving, as the baseline the edited fields
 * are set against. PurchaseId and ViewOnly must be set before FormShow runs, since it reads both.
 */
#include "client/purchasing/Pp_purchase_edit1.h"

#include "client/pickers/PartnerHeader.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/purchasing/PpKinds.h"

#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace xh::client {

namespace {

// A missing column and a stored null both come back as a null variant, so either gives empty text.
QString ppPurchaseEditText(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

// Missing, null and non-numeric values all give 0, so a caller for whom 0 has a meaning must first
// check that the row exists.
int ppPurchaseEditId(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

TForm_PP_Purchase_Edit1::TForm_PP_Purchase_Edit1(QWidget *parent) : TForm_PP_Purchase(parent)
{
    setObjectName(QStringLiteral("Form_PP_Purchase_Edit1"));
    setWindowTitle(QStringLiteral("修改单据"));
    LB_Title1->setText(QStringLiteral("采购单"));
    BitBtn1->setText(QStringLiteral("保存(&S)"));
    BitBtn4->hide();
    setPrintControlsVisible(false);
    // The stored bill keeps its kind; a supplier name never taken is emptied, nothing added.
    BoxBillType->setEnabled(false);
    Partner->setQuickAdd(false);
    // Any handler the base constructor tied to this window would otherwise still run on a click,
    // beside the save connected below.
    disconnect(BitBtn1, nullptr, this, nullptr);
    disconnect(BitBtn2, nullptr, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { saveClick(false); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { saveClick(true); });
}

void TForm_PP_Purchase_Edit1::FormShow()
{
    // LoadStoredBill is passed a view and a key name but no id, so the id is put in BillId first.
    BillId = PurchaseId;
    const bool read = LoadStoredBill(PurchaseBillKind().headerView, PurchaseBillKind().headerKey);
    const QVariantHash &row = LoadedHeader;
    // The isEmpty test matters because an absent billstate reads as 0, which would make a bill
    // that was not found look editable.
    const bool pending = read && !row.isEmpty() && ppPurchaseEditId(row, "billstate") == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    BitBtn1->setEnabled(ViewOnly == 0 && pending);
    BitBtn2->setEnabled(ViewOnly == 0 && pending);
    // Ten characters keep the date and drop a time part: "2024-03-05 00:00:00" becomes
    // "2024-03-05", the form the parse below expects.
    const QString billDate = ppPurchaseEditText(row, "billdate").left(10);
    DateTimePicker1->setDate(billDate.isEmpty() ? QDate::currentDate() : QDate::fromString(billDate, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(ppPurchaseEditText(row, "billcode"));
    BoxBillType->setCurrentIndex(ppPurchaseEditId(row, "billtype") == 1 ? 1 : 0);
    setLookupValue(BoxProvider, ppPurchaseEditId(row, "providerid"), ppPurchaseEditText(row, "by_provider"));
    setLookupValue(BoxInvoice, ppPurchaseEditId(row, "invoiceid"), ppPurchaseEditText(row, "by_invoice"));
    Edit4->setText(ppPurchaseEditText(row, "invoiceno"));
    Edit3->setText(FloatToText(row.value(QStringLiteral("payamt")).toDouble()));
    setLookupValue(BoxChargetype, ppPurchaseEditId(row, "chargetypeid"), ppPurchaseEditText(row, "by_chargetype"));
    const QString chargeDate = ppPurchaseEditText(row, "chargedate");
    // An empty charge date stays blank, unlike the bill date above, which falls back to today.
    if (chargeDate.isEmpty())
        MaskEdit1->setBlank();
    else
        MaskEdit1->setDateText(chargeDate);
    Edit6->setText(FloatToText(row.value(QStringLiteral("by_balance")).toDouble()));
    setLookupValue(BoxDepartment, ppPurchaseEditId(row, "departmentid"), ppPurchaseEditText(row, "by_department"));
    setLookupValue(BoxSalesman, ppPurchaseEditId(row, "salesmanid"), ppPurchaseEditText(row, "by_salesman"));
    EditOP->setText(ppPurchaseEditText(row, "by_op"));
    Edit2->setText(ppPurchaseEditText(row, "remark"));
    // The stored totals until a line changes.
    TotalQty = row.value(QStringLiteral("totalqty")).toDouble();
    TotalAmt = row.value(QStringLiteral("totalamt")).toDouble();
    ShowTotals();
    EnableTakeEntries();
    BoxProvider->setFocus(Qt::OtherFocusReason);
}

bool TForm_PP_Purchase_Edit1::SaveChangedBill(bool audit)
{
    const PpPurchaseCalls calls([this] { return Fields(); }, audit, PurchaseId, signIn().CurrentOperatorId);
    return SaveChanges(calls, LoadedHeader, [this] { return PurchaseChecks(); });
}

void TForm_PP_Purchase_Edit1::saveClick(bool audit)
{
    // The save runs as a callback inside SaveWithRight. On false the window stays open with the
    // entries as typed and Saved unchanged; on success Saved is set before close.
    if (!SaveWithRight(PurchaseBillKind().entry, audit, true, [this, audit] { return SaveChangedBill(audit); }, BoxProvider))
        return;
    Saved = 1;
    close();
}

} // namespace xh::client
