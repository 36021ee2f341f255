/*
 * Shows a stored purchase order in the entry form's window and saves the changes made to it.
 * FormShow copies OrderId to BillId, loads the row and fills the boxes from it, so the caller has
 * to set OrderId and ViewOnly before the form is shown. The row stays in LoadedHeader, which
 * SaveChangedOrder later hands to SaveChanges together with the boxes' present values. A click
 * runs the rights test, then the save, and closes the window after a save that succeeded.
 */
#include "client/purchasing/Pp_order_edit1.h"

#include "client/pickers/PartnerHeader.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/purchasing/PpKinds.h"

#include "platform/dataset/ClientDataSet.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace xh::client {

namespace {

// A column the row lacks gives an invalid QVariant, which counts as null too, so an empty row
// simply empties the text boxes.
QString ppEditText(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

TForm_PP_Order_Edit1::TForm_PP_Order_Edit1(QWidget *parent) : TForm_PP_Order(parent)
{
    setObjectName(QStringLiteral("Form_PP_Order_Edit1"));
    setWindowTitle(QStringLiteral("修改单据"));
    BitBtn1->setText(QStringLiteral("保存(&S)"));
    BitBtn4->hide();
    setPrintControlsVisible(false);
    // No "..." and no quick add here: a name never taken is emptied.
    SpBCustomer1->hide();
    Partner->setQuickAdd(false);
    // Connections the buttons already have to this window are dropped first; otherwise one click
    // would run the earlier handler as well as saveClick.
    disconnect(BitBtn1, nullptr, this, nullptr);
    disconnect(BitBtn2, nullptr, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { saveClick(false); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { saveClick(true); });
}

void TForm_PP_Order_Edit1::FormShow()
{
    BillId = OrderId;
    const bool read = LoadStoredBill(PurchaseOrderKind().headerView, PurchaseOrderKind().headerKey);
    const QVariantHash &row = LoadedHeader;
    // billstate reads as 0 when the row is empty, so without the isEmpty test an order that was
    // not found would count as pending.
    const bool pending = read && !row.isEmpty() && row.value(QStringLiteral("billstate")).toInt() == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    BitBtn1->setEnabled(ViewOnly == 0 && pending);
    BitBtn2->setEnabled(ViewOnly == 0 && pending);
    // The first ten characters keep the date and drop a time: "2024-03-05T08:30:00" becomes
    // "2024-03-05". An empty date shows today.
    const QString billDate = ppEditText(row, "billdate").left(10);
    DateTimePicker1->setDate(billDate.isEmpty() ? QDate::currentDate() : QDate::fromString(billDate, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(ppEditText(row, "billcode"));
    setLookupValue(BoxProvider, row.value(QStringLiteral("providerid")).toInt(), ppEditText(row, "by_provider"));
    const QString rev = ppEditText(row, "revdate");
    if (rev.isEmpty())
        MaskEdit1->setBlank();
    else
        MaskEdit1->setDateText(rev);
    setLookupValue(BoxDepartment, row.value(QStringLiteral("departmentid")).toInt(), ppEditText(row, "by_department"));
    setLookupValue(BoxSalesman, row.value(QStringLiteral("salesmanid")).toInt(), ppEditText(row, "by_salesman"));
    EditOP->setText(ppEditText(row, "by_op"));
    Edit2->setText(ppEditText(row, "remark"));
    // The stored totals until a line changes.
    TotalQty = row.value(QStringLiteral("totalqty")).toDouble();
    TotalAmt = row.value(QStringLiteral("totalamt")).toDouble();
    ShowTotals();
    BoxProvider->setFocus(Qt::OtherFocusReason);
}

bool TForm_PP_Order_Edit1::SaveChangedOrder(bool audit)
{
    const PpOrderCalls calls([this] { return Fields(); }, audit, OrderId, signIn().CurrentOperatorId);
    return SaveChanges(calls, LoadedHeader, [this] { return OrderChecks(); });
}

void TForm_PP_Order_Edit1::saveClick(bool audit)
{
    // 保存 needs 修改 of 采购订单查询, refused in the words of the order's entry form.
    const BillKind &kind = PurchaseOrderKind();
    // One right is tested per click, 08 for 审核 and 05 for 保存, before anything is sent.
    if (!HasRight(kind.list.right(audit ? "08" : "05"))) {
        ShowInfo(kind.entry.refusal(audit ? QStringLiteral("审核") : QStringLiteral("修改")));
        return;
    }
    if (!SaveChangedOrder(audit)) {
        // After a failed save the window stays open with Saved untouched, so the entries can be
        // corrected and saved again.
        BoxProvider->setFocus(Qt::OtherFocusReason);
        return;
    }
    Saved = 1;
    close();
}

} // namespace xh::client
