/*
 * Reworks the entry form of the outsourcing bill into an editor for one stored bill. The
 * constructor changes what the base form has built and puts its own handler on the save button;
 * FormShow then loads the bill named by OutId and fills the boxes from LoadedHeader. That same row
 * is later the baseline SaveChangedBill compares the form with, so it has to stay as it was
 * loaded. ShowDone and MoneyFollows are off while the boxes are filled and go on once the stored
 * figures stand.
 */
#include "client/outsourcing/Ot_edit1.h"

#include "client/pickers/PartnerHeader.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillDateTime.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/frames/records/EnterChain.h"

#include "platform/dataset/ClientDataSet.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace xh::client {

namespace {

// A column absent from the row and a stored null both give an empty text, so an empty row simply
// fills the form with blanks.
QString otEditText(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

int otEditId(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? 0 : v.toInt();
}

QString otEditAmount(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return FloatToText(v.isNull() ? 0 : v.toDouble());
}

// A stored date that may be empty: shown when stored, else blank on today.
void otEditDate(BlankableDateEdit *box, const QString &stored)
{
    if (stored.isEmpty())
        box->setBlank();
    else
        box->setDateText(stored);
}

} // namespace

TForm_OT_Edit1::TForm_OT_Edit1(QWidget *parent) : TForm_OT_Reg(parent)
{
    setObjectName(QStringLiteral("Form_OT_Edit1"));
    setWindowTitle(QStringLiteral("修改单据"));
    LB_Title1->setText(QStringLiteral("外协单"));
    // A name never taken is emptied; the editor has no supplier picker of its own.
    Partner->setQuickAdd(false);
    Partner->setPicking(false);
    AddPriceCaption.clear();
    MoneyFollows = false;
    BitBtn1->setText(QStringLiteral("保存(&S)"));
    BitBtn4->hide();
    BitBtn2->hide();
    setPrintControlsVisible(false);
    // Drops every connection the base form made from this button to the window. Without it, or if
    // it came after the connect below, a click would run the entry form's handler or none of the
    // editor's.
    disconnect(BitBtn1, nullptr, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_OT_Edit1::SaveClick);

    Edit5 = new QLineEdit;
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setReadOnly(true);
    Edit5->setMaxLength(50);
    Edit5->setToolTip(QStringLiteral("双击显示关联业务明细"));
    // QLineEdit has no double-click signal, so the event is caught in eventFilter.
    Edit5->installEventFilter(this);
    addField(QStringLiteral("关联客户："), Edit5, FieldAt(Area::Money, 3, 3, 2));
    Chain->link(Edit4, Edit5);
    // Enter goes on to BitBtn3 when the save button is disabled, as it is for a bill that is not
    // pending.
    Chain->link(Edit5, EnterChain::firstEnabled({BitBtn1}, BitBtn3));
}

void TForm_OT_Edit1::FormShow()
{
    ShowDone = false;
    MoneyFollows = false;
    // The caller sets OutId after construction, so it is taken over here, ahead of the load.
    BillId = OutId;
    const bool read = LoadStoredBill(QStringLiteral("v_ot_out"), QStringLiteral("outid"));
    const QVariantHash &row = LoadedHeader;
    // The test for an empty row matters: a billstate that is not there reads as 0, which would
    // pass for pending.
    const bool pending = read && !row.isEmpty() && otEditId(row, "billstate") == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    BitBtn1->setEnabled(ViewOnly == 0 && pending);
    SpeedButton2->setEnabled(ViewOnly == 0 && pending);

    // A real date-time is formatted for the box; any other type is shown as its text.
    const QVariant billDate = row.value(QStringLiteral("billdate"));
    BillDateTime->setEditText(billDate.typeId() == QMetaType::QDateTime ? BillDateTimeText(billDate.toDateTime())
                                                                          : otEditText(row, "billdate"));
    Edit1->setText(otEditText(row, "billcode"));
    EditOP->setText(otEditText(row, "by_op"));
    setLookupValue(BoxOuttype, otEditId(row, "servicetypeid"), otEditText(row, "by_servicetype"));
    setLookupValue(BoxProvider, otEditId(row, "providerid"), otEditText(row, "by_provider"));
    Edit8->setText(otEditAmount(row, "by_providerbalance"));
    setLookupValue(BoxDepartment, otEditId(row, "departmentid"), otEditText(row, "by_department"));
    setLookupValue(BoxSalesman, otEditId(row, "salesmanid"), otEditText(row, "by_salesman"));
    otEditDate(MaskEdit2, otEditText(row, "rv_orderdate"));
    Edit2->setText(otEditText(row, "remark"));
    setLookupValue(BoxChargetype, otEditId(row, "chargetypeid"), otEditText(row, "by_chargetype"));
    otEditDate(MaskEdit1, otEditText(row, "chargedate"));
    setLookupValue(BoxInvoice, otEditId(row, "invoiceid"), otEditText(row, "by_invoice"));
    Edit4->setText(otEditText(row, "invoiceno"));
    Edit10->setText(otEditAmount(row, "totalqty"));
    Edit12->setText(otEditAmount(row, "totalamt"));
    Edit13->setText(otEditAmount(row, "examt"));
    Edit14->setText(otEditAmount(row, "discamt"));
    Edit15->setText(otEditAmount(row, "factamt"));
    Edit3->setText(otEditAmount(row, "payamt"));
    Edit5->setText(otEditText(row, "by_refercustomer"));
    ReferBillType = otEditId(row, "referbilltype");
    // Read as a 64-bit number because otEditId returns an int; a null gives 0, meaning no related
    // order.
    ReferBillId = row.value(QStringLiteral("referbillid")).toLongLong();
    Edit7->setText(otEditText(row, "by_referbillcode"));
    BoxOuttype->setFocus(Qt::OtherFocusReason);
    ShowDone = true;
    MoneyFollows = true;
}

bool TForm_OT_Edit1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit5 && event->type() == QEvent::MouseButtonDblClick) {
        Edit5DblClick();
        // The event is consumed, so the line edit does not also select the word under the mouse.
        return true;
    }
    return TForm_OT_Reg::eventFilter(watched, event);
}

void TForm_OT_Edit1::Edit5DblClick()
{
    // Only a business order (kind 1) has a viewer; a cleared relation shows nothing.
    if (ReferBillType == 1 && ReferBillId > 0)
        OpenBill(BillTables::Order, this, ReferBillId, OpenMode::ViewOnly);
}

bool TForm_OT_Edit1::SaveChangedBill()
{
    // The audit flag is false, so this saves without auditing. The fields are read through the
    // lambda, and OutChecks is passed along for the tests before sending.
    const OtOutCalls calls([this] { return Fields(); }, false, OutId, signIn().CurrentOperatorId);
    return SaveChanges(calls, LoadedHeader, [this] { return OutChecks(); });
}

void TForm_OT_Edit1::SaveClick()
{
    // The right is tested on the click, so a user without it can still open the bill and read it.
    // SaveChangedBill does not test it; another caller has to.
    if (!HasRight(QStringLiteral("1300105"))) {
        ShowInfo(RightToAddText(QStringLiteral("外协查询"), QStringLiteral("修改")));
        return;
    }
    // After a failed or refused save the window stays open with the input intact, and Saved is
    // left alone.
    if (!SaveChangedBill())
        return;
    Saved = 1;
    close();
}

} // namespace xh::client
