/*
 * Adapts the in/out entry form into an editor or viewer of the stored bill named by InoutId. The
 * base constructor builds the entry form, then this one adds the source fields and rewires the
 * save buttons. FormShow loads the row into LoadedHeader and fills the boxes, and SaveChangedBill
 * later compares the boxes with that row. InoutId and ViewOnly must be set before the window is
 * shown, since FormShow reads both.
 */
#include "client/stock/St_inout_edit1.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillKinds.h"

#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace xh::client {

namespace {

// A missing key yields an invalid QVariant, which counts as null, so an empty row gives empty
// texts.
QString inoutEditText(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

// Null or missing gives 0, the same as a pending billstate. FormShow therefore tests row.isEmpty()
// separately, or a bill that is gone would look editable.
int inoutEditId(const QVariantHash &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field));
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

TForm_ST_Inout_Edit1::TForm_ST_Inout_Edit1(QWidget *parent) : TForm_ST_Inout(parent)
{
    setObjectName(QStringLiteral("Form_ST_Inout_Edit1"));
    setWindowTitle(QStringLiteral("修改单据"));
    LB_Title1->setText(QStringLiteral("出入库单"));
    BitBtn1->setText(QStringLiteral("保存(&S)"));
    BitBtn4->hide();
    setPrintControlsVisible(false);
    Edit5 = new QLineEdit;
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setReadOnly(true);
    SpeedButton2 = new QToolButton;
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("查看引用的原始单据>>"));
    SpeedButton2->setAutoRaise(true);
    addField(QStringLiteral("引用类型："), Edit5, FieldAt(Area::Header, 3, 1));
    attachButton(Edit5, SpeedButton2);
    // The source bill is only shown: a viewer may follow it.
    keepForViewer(SpeedButton2);
    setHeaderHeight(110);
    // The stored bill keeps its direction.
    BoxBillType->setEnabled(false);
    // The entry handlers must go first: left connected, a click would also run saveAndReset and
    // save the bill as a new one.
    disconnect(BitBtn1, nullptr, this, nullptr);
    disconnect(BitBtn2, nullptr, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { saveClick(false); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { saveClick(true); });
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm_ST_Inout_Edit1::SpeedButton2Click);
}

// Replaces the entry form's version, so ResetBill does not run on showing. BillId is set before
// the load that reads it.
void TForm_ST_Inout_Edit1::FormShow()
{
    BillId = InoutId;
    const bool read = LoadStoredBill(Kind().headerView, Kind().headerKey);
    const QVariantHash &row = LoadedHeader;
    // A bill that is gone, audited or made by the server from another bill is only shown.
    const bool editable = read && !row.isEmpty() && inoutEditId(row, "billstate") == 0 && inoutEditId(row, "referbilltype") == 0;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    BitBtn1->setEnabled(ViewOnly == 0 && editable);
    BitBtn2->setEnabled(ViewOnly == 0 && editable);
    // Keeps the date part only: "2024-03-05 14:20:00" becomes "2024-03-05". An empty date shows
    // today.
    const QString billDate = inoutEditText(row, "billdate").left(10);
    DateTimePicker1->setDate(billDate.isEmpty() ? QDate::currentDate() : QDate::fromString(billDate, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(inoutEditText(row, "billcode"));
    BoxBillType->setCurrentIndex(inoutEditId(row, "billtype") == 1 ? 1 : 0);
    setLookupValue(BoxInouttype, inoutEditId(row, "inouttypeid"), inoutEditText(row, "by_inouttype"));
    setLookupValue(BoxDepartment, inoutEditId(row, "departmentid"), inoutEditText(row, "by_department"));
    setLookupValue(BoxSalesman, inoutEditId(row, "salesmanid"), inoutEditText(row, "by_salesman"));
    EditOP->setText(inoutEditText(row, "by_op"));
    Edit2->setText(inoutEditText(row, "remark"));
    Edit5->setText(inoutEditText(row, "by_referbilltype"));
    SpeedButton2->setEnabled(inoutEditId(row, "referbilltype") != 0);
    BoxInouttype->setFocus(Qt::OtherFocusReason);
    RecalcTotals();
}

void TForm_ST_Inout_Edit1::SpeedButton2Click()
{
    // A bill made from a purchase receipt (1) or return (21) shows that bill.
    const int kind = inoutEditId(LoadedHeader, "referbilltype");
    if (kind == 1 || kind == 21)
        OpenBill(BillTables::Purchase, this, LoadedHeader.value(QStringLiteral("referbillid")).toLongLong(), OpenMode::ViewOnly);
}

// Uses InoutId, which FormShow also copied into BillId.
bool TForm_ST_Inout_Edit1::SaveChangedBill(bool audit)
{
    const KindSaveCalls calls(
        Kind(), [this] { return StInoutNewLists(Fields(), signIn().CurrentOperatorId); },
        [this](const QVariantHash &loaded) { return StInoutChangedSet(Fields(), loaded); }, audit, InoutId,
        signIn().CurrentOperatorId);
    return SaveChanges(calls, LoadedHeader, [this] { return StockChecks(); });
}

// A refused or failed save leaves the window open with the edits in place. Saved is set before
// close() so that it already holds 1 when the window closes.
void TForm_ST_Inout_Edit1::saveClick(bool audit)
{
    if (!SaveWithRight(Kind().entry, audit, true, [this, audit] { return SaveChangedBill(audit); }, BoxInouttype))
        return;
    Saved = 1;
    close();
}

} // namespace xh::client
