/*
 * Runs the window the stock bill kinds share, for entering a new bill and for editing a stored
 * one. Entry starts in FormShow with ResetBill; a successful save prints the bill and resets the
 * form for the next one. An editor is filled by ShowStoredBill from LoadedHeader, and its buttons
 * go through SaveStoredBill instead. Both modes use the same boxes and meet in SaveBill, which
 * chooses the call by IsEditor(). The kind's form takes part through the virtual hooks for lists,
 * checks, own fields and focus.
 */
#include "client/stock/StockBillForm.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/records/EnterChain.h"

#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <utility>

namespace xh::client {

// The kind is kept by reference, so it must outlive the form.
StockBillForm::StockBillForm(const BillFormConfig &config, const BillKind &kind, QWidget *parent)
    : BillForm(config, parent), kind_(kind)
{
    makeTitleStrip(*this);
    BoxDepartment = NewLookupBox(QStringLiteral("BoxDepartment"));
    BoxSalesman = NewLookupBox(QStringLiteral("BoxSalesman"));
    Edit2 = NewTextBox("Edit2");
    Edit2->setMaxLength(100);

    SpeedButton1 = addLineButton(QStringLiteral("SpeedButton1"), QStringLiteral("新增"));
    SpeedButton3 = addLineButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"));
    connect(SpeedButton1, &QToolButton::clicked, this, &StockBillForm::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &BillForm::DeleteLineClick);

    // The tuple comes in the order 新单, 保存, 审核, 退出, which is why BitBtn4 is tied first; another
    // order here would bind the members to the wrong buttons.
    std::tie(BitBtn4, BitBtn1, BitBtn2, BitBtn3) =
        addEntryButtons([this] { ResetBill(); }, [this] { BitBtn1Click(); }, [this] { BitBtn2Click(); });
    // 备注 ends in 保存 while it can be pressed, else in 退出.
    Chain->link(Edit2, EnterChain::firstEnabled({BitBtn1}, BitBtn3));
}

StockBillForm::~StockBillForm() = default;

// Fills a header of four columns from left to right. From column 3 on, 业务部门 takes column 3, 业务员
// column 4 and 备注 goes to row 2, column 1, which makes the header 80 high; from column 2 on all
// three fit row 1 and it stays at 50.
void StockBillForm::placeCommonFields(int firstColumn, const QString &salesmanCaption)
{
    int row = 1, column = firstColumn;
    const auto next = [&](const QString &caption, QWidget *field) {
        if (column > 4) {
            row += 1;
            column = 1;
        }
        addField(caption, field, FieldAt(Area::Header, row, column));
        column += 1;
    };
    next(QStringLiteral("业务部门："), BoxDepartment);
    next(salesmanCaption, BoxSalesman);
    next(QStringLiteral("备注："), Edit2);
    setHeaderHeight(row == 1 ? 50 : 80);
    setMoneyHeight(0);
}

// Scans from the top and returns the first match as a row index, which holds only until lines are
// added or removed.
int StockBillForm::lineOfProduct(qint64 goodsId) const
{
    const xh::data::ClientDataSet &lines = *ClientDataSet2;
    const int goodsField = lines.fieldIndex(QStringLiteral("goodsid"));
    for (int r = 0; r < lines.recordCount(); ++r)
        if (lines.valueAt(r, goodsField).toLongLong() == goodsId)
            return r;
    return -1;
}

// Only sets values: the caller brings the line into editing and posts it. A row without goodsid
// gives 0.
void StockBillForm::CopyBasketProduct(xh::data::ClientDataSet &line, const QVariantMap &row)
{
    line.setValue(QStringLiteral("goodsid"), row.value(QStringLiteral("goodsid")).toLongLong());
    for (const auto &[field, from] : ProductBasketCopies())
        line.setValue(QString::fromLatin1(field), row.value(QString::fromLatin1(from)));
}

void StockBillForm::FillCommonFields(StockCommonFields &fields) const
{
    fields.billDate = DateTimePicker1->date();
    fields.departmentId = DepartmentId;
    fields.salesmanId = SalesmanId;
    fields.remark = Edit2->text();
}

void StockBillForm::FormShow()
{
    ResetBill();
    FillPrintStyles(kind_.printKind, kind_.printStyles, BoxPrintStyle);
}

// LoadedHeader is shown here and is also the row SaveBill compares with later, so the boxes must
// be filled from it alone.
void StockBillForm::ShowStoredBill()
{
    const bool read = LoadStoredBill(kind_.headerView, kind_.headerKey);
    const QVariantHash &row = LoadedHeader;
    // A bill that is gone or audited is only shown.
    setStoredBillState(read && !row.isEmpty(), LoadedInt(row, "billstate") == 0);
    showStoredTitle(row);
    setLookupValue(BoxDepartment, LoadedInt(row, "departmentid"), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, LoadedInt(row, "salesmanid"), LoadedText(row, "by_salesman"));
    Edit2->setText(LoadedText(row, "remark"));
    ShowStoredKindFields(row);
    StartFocus()->setFocus(Qt::OtherFocusReason);
}

// The kind's own fields are reset after the common ones, and the focus is set last, when the boxes
// and lines are empty.
void StockBillForm::ResetBill()
{
    ResetPrintTick(HasRight(kind_.entry.right("打印")));
    setLookupValue(BoxDepartment, 0, QString());
    setLookupValue(BoxSalesman, 0, QString());
    BillId = 0;
    startTitle(kind_.codeSeries);
    Edit2->clear();
    ResetKindFields();
    OpenEmptyLines();
    StartFocus()->setFocus(Qt::OtherFocusReason);
}

// A line set that was never opened counts as empty, like one without records.
bool StockBillForm::checks()
{
    if (!HeaderChecks())
        return false;
    if (!ClientDataSet2->isActive() || ClientDataSet2->isEmpty()) {
        RefuseSave(QStringLiteral("明细不能为空，请新增！"), DBGridEh2);
        return false;
    }
    return true;
}

bool StockBillForm::SaveBill(bool audit)
{
    const KindSaveCalls calls(
        kind_, [this] { return NewLists(); }, [this](const QVariantHash &loaded) { return ChangedSet(loaded); }, audit,
        IsEditor() ? BillId : 0, signIn().CurrentOperatorId);
    if (IsEditor())
        return SaveChanges(calls, LoadedHeader, [this] { return checks(); });
    return SaveNew(calls, [this] { return checks(); });
}

// The entry form's save. On a refusal or failure the form keeps what was typed; printing comes
// before the reset, because ResetBill zeroes BillId and empties the lines.
void StockBillForm::saveClick(bool audit)
{
    if (!SaveWithRight(kind_.entry, audit, false, [this, audit] { return SaveBill(audit); }, FailureFocus()))
        return;
    PrintSavedBill();
    ResetBill();
}

void StockBillForm::BitBtn1Click()
{
    if (IsEditor())
        SaveStoredBill(false);
    else
        saveClick(false);
}

void StockBillForm::BitBtn2Click()
{
    if (IsEditor())
        SaveStoredBill(true);
    else
        saveClick(true);
}

// The line being edited in the grid must be posted first; if that is refused, the picker stays
// closed and the user remains on the line.
void StockBillForm::SpeedButton1Click()
{
    if (!DBGridEh2->postLine())
        return;
    AddLines();
}

} // namespace xh::client
