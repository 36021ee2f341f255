/*
 * Runs a bill window from its first show to its save, for a new bill and for a stored one opened
 * in an editor or a viewer. The lines live in ClientDataSet2, whose post and delete events
 * recalculate the totals, so program changes and typed ones reach the labels the same way.
 * becomeEditor turns an entry form into an editor and has to follow the making of the buttons.
 * Each save passes SaveWithRight and then save(), which checks, collects the line changes, sends
 * and keeps the new BillId. ExecModally waits in a local event loop that closeEvent ends.
 */
#include "client/frames/bill/BillForm.h"

#include "client/foundation/forms/FormRegistry.h"

#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/bill/BillCalls.h"
#include "client/frames/bill/BillDateTime.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/records/EnterChain.h"
#include "common/money.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/lists/ListColumnLayout.h"
#include "client/frames/lists/Xt_gridconfig.h"
#include "client/frames/lookups/Aa_one_select1.h"
#include "client/frames/lookups/Aa_two_select1.h"
#include "client/foundation/helpers/ServerCalls.h"

#include "platform/dataset/ClientDataSet.h"

#include <QLayout>
#include <QAction>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>

namespace xh::client {

namespace {

// Told when collecting the line changes or sending them throws, and when a reply without an error
// text carries no usable bill id.
const QString BillSaveFailedText = QStringLiteral("保存失败！");

// Stops a grid's repainting while alive.
class BillQuietGrid {
public:
    // The state found is kept and put back, so a grid that was already quiet stays quiet after the
    // inner scope ends.
    explicit BillQuietGrid(QWidget *grid) : grid_(grid), was_(grid->updatesEnabled()) { grid_->setUpdatesEnabled(false); }
    ~BillQuietGrid() { grid_->setUpdatesEnabled(was_); }
    // A copy would restore the grid a second time, at a moment nobody chose.
    BillQuietGrid(const BillQuietGrid &) = delete;
    BillQuietGrid &operator=(const BillQuietGrid &) = delete;

private:
    QWidget *grid_;
    bool was_;
};

} // namespace

// The two field names travel with the item to ClearLineField: the name field is emptied and the id
// field set to 0 in the current line.
BillLineMenuItem BillLineMenuItem::clearField(QString objectName, QString text, QString question, QString nameField,
                                              QString idField)
{
    BillLineMenuItem i;
    i.kind = Kind::ClearField;
    i.objectName = std::move(objectName);
    i.text = std::move(text);
    i.question = std::move(question);
    i.nameField = std::move(nameField);
    i.idField = std::move(idField);
    return i;
}

BillLineMenuItem BillLineMenuItem::deleteAll(QString objectName)
{
    BillLineMenuItem i;
    i.kind = Kind::DeleteAll;
    i.objectName = std::move(objectName);
    i.text = QStringLiteral("全部删除");
    return i;
}

BillLineMenuItem BillLineMenuItem::gridConfig(QString objectName)
{
    BillLineMenuItem i;
    i.kind = Kind::GridConfig;
    i.objectName = std::move(objectName);
    i.text = QStringLiteral("表格列配置");
    return i;
}

// The item keeps its defaults, so this relies on Separator being the default kind: buildLineMenu
// skips an item of another kind when its object name is empty.
BillLineMenuItem BillLineMenuItem::separator()
{
    return {};
}

// The order matters: the lookup frames exist before LookupBoxes takes them, and the boxes before
// the Enter chain does. The line set gets its calculated fields before the grid is attached and
// before rows are opened.
BillForm::BillForm(const BillFormConfig &config, QWidget *parent) : BillFormFrame(config.title, parent), billConfig_(config)
{
    Form_AA_One_Select11 = oneColumnLookup();
    Form_AA_Two_Select11 = twoColumnLookup();
    Lookups = new LookupBoxes(this);
    Lookups->setFrame(LookupKind::OneColumn, Form_AA_One_Select11);
    Lookups->setFrame(LookupKind::TwoColumn, Form_AA_Two_Select11);
    Chain = new EnterChain(this);
    Chain->setLookups(Lookups);

    DBGridEh2 = LineGrid;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setToolTip(QStringLiteral("单击右键操作"));
    ClientDataSet1 = new xh::data::ClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    ClientDataSet2 = new xh::data::ClientDataSet(this);
    ClientDataSet2->setObjectName(QStringLiteral("ClientDataSet2"));
    // These have to be declared before OpenLines runs, which recognises them by name and drops the
    // view's columns of the same name.
    for (const QString &f : std::as_const(billConfig_.calculatedTextFields))
        ClientDataSet2->addCalculatedField(f, xh::ColumnType::Text);
    for (const QString &f : std::as_const(billConfig_.calculatedNumberFields))
        ClientDataSet2->addCalculatedField(f, xh::ColumnType::Float);
    DBGridEh2->setDataSet(ClientDataSet2);
    buildLineMenu();
    bindLineSet();

    const auto &s = signIn();
    // Without a designed size the form takes the main window's client area; while that is still 0
    // in either direction, the size is left as it is.
    if (billConfig_.designedSize) {
        // No line grid: the rule's width, the height its panels take (set when it opens).
        resize(MinimumWidth, MinimumHeight);
    } else if (s.MainClientWidth > 0 && s.MainClientHeight > 0)
        resize(s.MainClientWidth, s.MainClientHeight);
}

BillForm::~BillForm() = default;

// --- Header fields --------------------------------------------------------------------

QLineEdit *BillForm::NewTextBox(const char *objectName, bool readOnly)
{
    return NamedLineEdit(objectName, 0, readOnly);
}

// The three pointers are the caller's own members, filled here by reference. The code and the
// operator are read-only, since the operator does not type them.
void BillForm::AddTitleStrip(QDateEdit *&billDate, QLineEdit *&billCode, QLineEdit *&billOperator)
{
    billDate = new QDateEdit;
    billDate->setObjectName(QStringLiteral("DateTimePicker1"));
    billDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    billDate->setCalendarPopup(true);
    billCode = NewTextBox("Edit1", true);
    billOperator = NewTextBox("EditOP", true);
    addField(QStringLiteral("开单日期："), billDate, FieldAt(Area::TitleStrip, 0, 2));
    addField(QStringLiteral("单据编号："), billCode, FieldAt(Area::TitleStrip, 0, 3));
    addField(QStringLiteral("开单人："), billOperator, FieldAt(Area::TitleStrip, 0, 4));
}

namespace {

// Leaving 开单时间: a text that is no date and time becomes now.
class BillDateTimeLeaving : public QObject {
public:
    using QObject::QObject;

protected:
    // The event is passed on after the text is corrected, so the box still handles its own loss of
    // focus.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (BillForm::LeavesField(event))
            if (auto *box = qobject_cast<QComboBox *>(watched))
                BillDateTimeLeft(box);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void BillForm::AddTimedTitleStrip(BillDateTimeBox *&billDateTime, QLineEdit *&billCode, QLineEdit *&billOperator)
{
    billDateTime = new BillDateTimeBox;
    billDateTime->setObjectName(QStringLiteral("BillDateTime"));
    billCode = NewTextBox("Edit1", true);
    billOperator = NewTextBox("EditOP", true);
    addField(QStringLiteral("开单时间："), billDateTime, FieldAt(Area::TitleStrip, 0, 2));
    addField(QStringLiteral("单据编号："), billCode, FieldAt(Area::TitleStrip, 0, 3));
    addField(QStringLiteral("开单人："), billOperator, FieldAt(Area::TitleStrip, 0, 4));
    BillDateTimeBox *box = billDateTime;
    connect(box, &BillDateTimeBox::dropDownRequested, this, [this, box] { PickBillDateTime(this, box); });
    // The filter is a child of the box, so it lives exactly as long as the box it watches.
    box->installEventFilter(new BillDateTimeLeaving(box));
}

// Both callbacks are copied into the connections, so the caller may pass temporaries. They run
// through RunReported, while deleting goes to the form's own DeleteLineClick.
BillForm::ProductLineTools BillForm::AddProductLineTools(const std::function<void()> &add,
                                                         const std::function<void(const QString &)> &columnButton,
                                                         const QString &hint)
{
    QToolButton *addButton = addLineButton(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
    QToolButton *deleteButton = addLineButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
    LineHint->setObjectName(QStringLiteral("Label16"));
    LineHint->setText(hint);
    connect(addButton, &QToolButton::clicked, this, [add] { Application::RunReported(add); });
    connect(deleteButton, &QToolButton::clicked, this, &BillForm::DeleteLineClick);
    // The inner function holds the callback and the field name by reference, which is right as
    // long as RunReported calls it before it returns.
    connect(DBGridEh2, &BillLineGrid::ellipsisClicked, this,
            [columnButton](const QString &field, int) { Application::RunReported([&columnButton, &field] { columnButton(field); }); });
    return {addButton, deleteButton};
}

// Tells a real leaving from a passing loss of focus. Switching to another window or opening a
// popup does not count, so a half-typed 开单时间 is not replaced by now while the operator looks
// elsewhere.
bool BillForm::LeavesField(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // The cast holds because the type was checked just above: a FocusOut event is a QFocusEvent.
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// The labels are filled at once, because otherwise they would stay empty until the first line is
// posted or deleted.
void BillForm::AddPlainTotals(const Placement &qty, const Placement &amt)
{
    const auto total = [](const char *name) {
        QLabel *l = BoldLabel(name);
        l->setStyleSheet(QStringLiteral("color: grey"));
        return l;
    };
    LB_Qty = total("LB_Qty");
    LB_Amt = total("LB_Amt");
    addField(QString(), LB_Qty, qty);
    addField(QString(), LB_Amt, amt);
    ShowTotals();
}

void BillForm::ShowTotals()
{
    // Both labels are optional: a form that made none still has its totals calculated, and just
    // nothing is shown.
    if (LB_Qty)
        LB_Qty->setText(QStringLiteral("总数量：") + FloatToText(TotalQty));
    // A total of amounts hidden from the operator is none of his either: blank.
    if (LB_Amt)
        LB_Amt->setText(QStringLiteral("总金额：") + (LineFieldHidden(billConfig_.amtField) || totalAmtUnknown_ ? QString() : FloatToText(TotalAmt)));
}

bool BillForm::LineFieldHidden(const QString &field) const
{
    return ClientDataSet2->fieldHidden(field);
}

// The tick needs both the right to print and the operator's default. Without the right the box is
// cleared as well as disabled, and PrintSavedBill, which reads the tick, prints nothing.
void BillForm::ResetPrintTick(bool mayPrint)
{
    CheckBoxPrint->setEnabled(mayPrint);
    CheckBoxPrint->setChecked(mayPrint && signIn().DefaultPrint);
}

// Reads BillId, so it belongs after a successful save. The item data of the chosen style is the
// number handed to PrintBill; with an empty style list there is none, and nothing is printed.
void BillForm::PrintSavedBill()
{
    if (CheckBoxPrint->isChecked() && BoxPrintStyle->count() > 0)
        PrintBill(false, BillId, QString(), BoxPrintStyle->currentData().toInt());
}

// --- Lines ----------------------------------------------------------------------------

void BillForm::buildLineMenu()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    for (const BillLineMenuItem &item : std::as_const(billConfig_.lineMenu)) {
        if (item.kind == BillLineMenuItem::Kind::Separator) {
            PopupMenu2->addSeparator();
            continue;
        }
        // An item without an object name is left out of the menu, and lineMenuItem cannot find it
        // either.
        if (item.objectName.isEmpty())
            continue;
        QAction *a = PopupMenu2->addAction(item.text);
        a->setObjectName(item.objectName);
        // Keyed by object name, so the names in one menu have to differ: a second item of the same
        // name would take the first one's place here.
        menuItems_.insert(item.objectName, a);
        switch (item.kind) {
        case BillLineMenuItem::Kind::ClearField:
            // The item is captured by value, since the click comes long after this loop has ended.
            connect(a, &QAction::triggered, this, [this, item] { ClearLineField(item.question, item.nameField, item.idField); });
            break;
        case BillLineMenuItem::Kind::DeleteAll:
            connect(a, &QAction::triggered, this, &BillForm::DeleteAllLinesClick);
            break;
        case BillLineMenuItem::Kind::GridConfig:
            connect(a, &QAction::triggered, this, &BillForm::GridConfigClick);
            break;
        // Separators were dealt with before the switch; the case keeps the list of kinds complete.
        case BillLineMenuItem::Kind::Separator:
            break;
        }
    }
    // The grid reports the position in its viewport's coordinates, hence the mapping through the
    // viewport and not through the grid.
    DBGridEh2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(DBGridEh2->viewport()->mapToGlobal(at)); });
}

// Gives null for a name the menu does not have, so a caller that is not sure of its item has to
// test the result.
QAction *BillForm::lineMenuItem(const QString &objectName) const
{
    return menuItems_.value(objectName, nullptr);
}

void BillForm::bindLineSet()
{
    // LinePosting runs before a line is stored. The totals follow after each post and each delete,
    // so code that changes lines through the set need not call RecalcTotals itself.
    auto &ev = ClientDataSet2->events;
    ev.beforePost = [this](xh::data::ClientDataSet &ds) { LinePosting(ds); };
    ev.afterPost = [this](xh::data::ClientDataSet &) { RecalcTotals(); };
    ev.afterDelete = [this](xh::data::ClientDataSet &) { RecalcTotals(); };
    ev.onCalcFields = [this](xh::data::ClientDataSet &ds) { LineCalcFields(ds); };
}

void BillForm::OpenLines(xh::DataSet &&rows)
{
    // The view brings some display columns that the set calculates itself.
    for (int c = int(rows.columns.size()) - 1; c >= 0; --c) {
        // Going from the last column down keeps c right while columns are removed. With id, name,
        // qty, total, where name and total are calculated, index 3 goes first and then 1, and
        // neither removal shifts a column still to be looked at.
        const int f = ClientDataSet2->fieldIndex(rows.columns[c].name);
        // A column the set does not know yet (index below 0) is kept: it comes in with the new
        // rows.
        if (f < 0 || !ClientDataSet2->fieldDef(f).calculated)
            continue;
        // The cell has to leave every row together with its column, or the values behind it would
        // slide under the wrong names. A row shorter than c has no such cell.
        rows.columns.removeAt(c);
        for (QVariantList &r : rows.rows)
            if (c < r.size())
                r.removeAt(c);
    }
    // Opening replaces the fields and rows at once (one reset of the grid's model, not a
    // close and an open).
    ClientDataSet2->open(std::move(rows));
}

void BillForm::OpenEmptyLines()
{
    // Without a connection the set stays as it is, not even closed.
    if (!ShareDM1 || !ShareDM1->hasProxy())
        return;
    // The columns of the set as it was, should the read fail.
    xh::DataSet empty;
    if (ClientDataSet2->isActive())
        empty.columns = ClientDataSet2->toDataSet().columns;
    ClientDataSet2->close();
    if (!RunCall(ReadFailedText, [&](auto &proxy) {
            // The request selects the lines whose parent key is 0, so the server's answer brings
            // the view's columns for an empty bill.
            proxy.AA_GetPackData(EmptyLinesRequest(billConfig_.linesView, billConfig_.linesKey, billConfig_.linesParentKey));
            OpenLines(ShareDM1->ShareConn().fetchProvider());
        })) {
        // The failure can come after the rows began to open, so the set is closed again before the
        // remembered columns go in. If it was not open before, there are none to remember.
        ClientDataSet2->close();
        ClientDataSet2->open(std::move(empty));
    }
}

void BillForm::LoadLineColumns()
{
    if (billConfig_.gridName.isEmpty())
        return;
    // The columns are cleared first, so when the operator's layout cannot be read, the grid is not
    // left with those of an earlier one.
    DBGridEh2->setLineColumns({});
    const std::optional<ListColumnLayouts> own = ReadOperatorColumnLayout(billConfig_.gridName);
    if (!own)
        return;
    const ListColumnLayouts offered = OfferedColumnsOf(billConfig_.gridName, *own);
    // The operator's layout counts as far as its columns are still offered; when nothing of it is
    // left, the default layout is read instead.
    const ListColumnLayouts layout = offered.isEmpty() ? ReadDefaultColumnLayout(billConfig_.gridName) : offered;
    QList<LineColumn> columns = LineColumnsOfLayout(layout);
    // The form's own changes come last, on the finished list, so they hold for the operator's
    // layout and the default alike.
    AdjustLineColumns(columns);
    DBGridEh2->setLineColumns(columns);
}

void BillForm::GridConfigClick()
{
    // A result other than 0 from the configuration window is the sign to read the layout again;
    // with 0 the columns stay untouched.
    if (!billConfig_.gridName.isEmpty() && OpenGridConfig(billConfig_.gridName) != 0)
        LoadLineColumns();
}

void BillForm::DeleteLineClick()
{
    if (!ClientDataSet2->isActive() || ClientDataSet2->isEmpty())
        return;
    if (!AskQuestion(billConfig_.deleteLineQuestion))
        return;
    DBGridEh2->deleteLine();
}

void BillForm::DeleteAllLinesClick()
{
    xh::data::ClientDataSet *ds = ClientDataSet2;
    if (!ds->isActive() || ds->isEmpty())
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    // A line still being typed is posted first, so the set is no longer in an edit or insert when
    // the deleting starts.
    if (ds->state() == xh::data::DataSetState::Edit || ds->state() == xh::data::DataSetState::Insert)
        DBGridEh2->postLine();
    // The grid does not repaint while the lines go; it comes back whatever happens.
    BillQuietGrid quiet(DBGridEh2);
    ds->first();
    while (!ds->isEmpty()) {
        // Each delete makes the set one shorter until it is empty. A delete that is refused has to
        // end the loop, which would otherwise run forever; the lines already gone stay gone.
        if (!ds->deleteRecord())
            break;
    }
}

void BillForm::ClearLineField(const QString &question, const QString &nameField, const QString &idField)
{
    xh::data::ClientDataSet *ds = ClientDataSet2;
    if (!ds->isActive() || ds->isEmpty())
        return;
    if (!AskQuestion(question))
        return;
    // What was typed in the line is posted before it is opened again. The cancel below then undoes
    // the clearing alone, not the operator's earlier entries.
    if (!DBGridEh2->postLine() || !ds->edit())
        return;
    // A form whose set lacks one of the two fields still gets the other one cleared.
    if (ds->fieldIndex(nameField) >= 0)
        ds->setValue(nameField, QString());
    if (ds->fieldIndex(idField) >= 0)
        ds->setValue(idField, qint64(0));
    // When the post is refused, for instance by LinePosting, the line goes back to its values and
    // does not stay half changed.
    if (!ds->post())
        ds->cancel();
}

// Remembers both states instead of assuming them, so scopes can nest. A form may hold one around a
// loop of AppendPostedLine calls, and the inner ones then leave the flag set and the grid quiet
// until the outer one ends.
BillForm::LineAppendScope::LineAppendScope(BillForm *form)
    : form_(form), flag_(signIn().ProgrammaticInsert), updates_(form->DBGridEh2->updatesEnabled())
{
    signIn().ProgrammaticInsert = true;
    form_->DBGridEh2->setUpdatesEnabled(false);
}

BillForm::LineAppendScope::~LineAppendScope()
{
    signIn().ProgrammaticInsert = flag_;
    form_->DBGridEh2->setUpdatesEnabled(updates_);
}

// Adds one line and posts it as a whole or not at all. False means the set is closed, the line
// being edited was refused, or the append or the post failed; an exception from fill reaches the
// caller.
bool BillForm::AppendPostedLine(const std::function<void(xh::data::ClientDataSet &)> &fill)
{
    xh::data::ClientDataSet *ds = ClientDataSet2;
    if (!ds->isActive() || !DBGridEh2->postLine())
        return false;
    // Both scopes open before the append, so the append, the filling and the post run under them,
    // and they end on every way out, including a throw.
    LineAppendScope adding(this);
    xh::data::ProgrammaticInsertScope programmatic;
    if (!ds->append())
        return false;
    try {
        if (fill)
            fill(*ds);
        if (ds->post())
            return true;
    } catch (...) {
        // The new line is dropped before the exception goes on, so no half-filled line is left in
        // the set.
        ds->cancel();
        throw;
    }
    ds->cancel();
    return false;
}

// Moves the cursor to the row and leaves it there. A quantity that is null counts as 0, so adding
// 3 to an empty one gives 3. The field is the one named qty, whatever the form's configured
// quantity field is.
bool BillForm::AddToLineQuantity(int row, const QVariant &more)
{
    xh::data::ClientDataSet &lines = *ClientDataSet2;
    lines.moveTo(row);
    lines.edit();
    lines.setValue(QStringLiteral("qty"), BillMoney::figureSum(lines.value(QStringLiteral("qty")).toDouble(), more.toDouble()));
    return lines.post();
}

void BillForm::RecalcTotals()
{
    // The rows are read where they stand: the cursor, and so the current line, stays.
    // Added as the books add them (exactly), so that 0.1 and 0.7 total 0.8, not 0.7999….
    QList<double> qtys, amts;
    totalAmtUnknown_ = false;
    xh::data::ClientDataSet *ds = ClientDataSet2;
    if (ds->isActive()) {
        const int qty = ds->fieldIndex(billConfig_.qtyField);
        const int amt = ds->fieldIndex(billConfig_.amtField);
        // A form that names no price field gets -1, which switches off the test for an unknown
        // amount below.
        const int price = billConfig_.priceField.isEmpty() ? -1 : ds->fieldIndex(billConfig_.priceField);
        for (int r = 0; r < ds->recordCount(); ++r) {
            if (qty >= 0)
                qtys << ds->valueAt(r, qty).toDouble();
            if (amt >= 0)
                amts << ds->valueAt(r, amt).toDouble();
            // An amount of a price the line has not got is none: neither is the total of it.
            if (amt >= 0 && price >= 0 && ds->valueAt(r, amt).isNull() && ds->valueAt(r, price).isNull())
                totalAmtUnknown_ = true;
        }
    }
    // A figure beyond the books' rule (the save refuses its line) is added as a double.
    const auto total = [](const QList<double> &values) {
        // The sum is exact when exactSum can give one; otherwise the same values are added as
        // doubles, so a total is shown in either case.
        if (const std::optional<xh::Money> exact = xh::exactSum(values))
            return exact->toDouble();
        double sum = 0;
        for (const double v : values)
            sum += v;
        return sum;
    };
    // A missing amount counts as 0 in TotalAmt. With amounts 10 and null, the second line's price
    // also null, TotalAmt is 10 while totalAmtUnknown_ makes ShowTotals leave the label blank.
    TotalQty = total(qtys);
    TotalAmt = total(amts);
    ShowTotals();
}

BillFormFrame::Placement BillForm::FieldAt(Area area, int row, int column, int span)
{
    Placement p;
    p.area = area;
    p.row = row;
    p.column = column;
    p.span = span;
    return p;
}

// --- Editors of stored bills ----------------------------------------------------------

std::optional<xh::DataSet> BillForm::readStoredRows(const QString &view, const QString &orderKey, const QString &billKey,
                                                    bool &failed)
{
    std::optional<xh::DataSet> rows;
    // One failure is told; the other read then fails the same way and is only logged.
    const bool read = RunCall(
        ReadFailedText,
        [&](auto &proxy) {
            // The call leaves its rows on the connection, and fetchProvider picks them up right
            // after it; no other call may come between the two.
            proxy.AA_GetPackData(
                TableQuery(0, view, QStringLiteral("*"), orderKey + QStringLiteral(" asc"), 1, Equals(billKey, BillId)));
            rows = ShareDM1->ShareConn().fetchProvider();
        },
        failed ? CallFailureTold::Logged : CallFailureTold::Shown);
    // The flag is set and not cleared here, so after two reads it tells whether either of them
    // failed.
    if (!read)
        failed = true;
    return rows;
}

// Reads the header, then the lines, and tries the lines even if the header failed. False means a
// failed read. A bill that is not found is no failure: the result is true with an empty
// LoadedHeader.
bool BillForm::LoadStoredBill(const QString &headerView, const QString &headerKey)
{
    bool failed = false;
    LoadedHeader.clear();
    ClientDataSet1->close();
    if (std::optional<xh::DataSet> header = readStoredRows(headerView, headerKey, headerKey, failed)) {
        ClientDataSet1->open(std::move(*header));
        if (!ClientDataSet1->isEmpty()) {
            ClientDataSet1->first();
            // The keys are in lower case whatever the view's spelling, so a lookup in LoadedHeader
            // has to use lower case too.
            for (const auto &f : ClientDataSet1->fields())
                LoadedHeader.insert(f.name.toLower(), ClientDataSet1->value(f.name));
        }
    }
    if (billConfig_.linesView.isEmpty()) {
        // A bill of a header only.
    } else if (std::optional<xh::DataSet> lines = readStoredRows(billConfig_.linesView, billConfig_.linesKey, headerKey, failed)) {
        OpenLines(std::move(*lines));
    } else {
        // The totals and the grid still need the set: the columns it had, no rows.
        xh::DataSet empty;
        if (ClientDataSet2->isActive())
            empty.columns = ClientDataSet2->toDataSet().columns;
        ClientDataSet2->close();
        ClientDataSet2->open(std::move(empty));
    }
    return !failed;
}

void BillForm::ExecModally()
{
    QEventLoop loop;
    modalLoop_ = &loop;
    // A widget with a parent becomes a window of its own through this flag. The flag and the
    // modality are set before the form is shown, as Qt applies them then.
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    // The form may be deleted while the loop runs; the guarded pointer is then null and modalLoop_
    // is not touched. Otherwise it is cleared, because the loop it points to ends with this
    // method.
    QPointer<BillForm> alive(this);
    if (billConfig_.designedSize) {
        const QSize designed(widthForFields(), layout()->minimumSize().height());
        setMinimumSize(designed);
        resize(designed);
        CenterOnScreen(this);
        show();
    } else {
        showMaximized();
    }
    loop.exec(QEventLoop::DialogExec);
    if (alive)
        modalLoop_ = nullptr;
}

int BillForm::exec()
{
    ExecModally();
    return Saved;
}

// Turns a form built for new bills into the editor or viewer of a stored one. Buttons that do not
// exist yet are passed over, so call it after addEntryButtons. A form opened for a new bill is
// left unchanged.
void BillForm::becomeEditor(OpenMode mode, const QString &title, const BillRights &rights, QWidget *failFocus)
{
    if (mode == OpenMode::New)
        return;
    editor_ = true;
    ViewOnly = mode == OpenMode::ViewOnly ? 1 : 0;
    // Kept until the operator saves: SaveStoredBill builds the rights again from these two.
    editorRightsFunction_ = rights.function;
    editorRightsPlace_ = rights.place;
    editorFocus_ = failFocus;
    setWindowTitle(QStringLiteral("修改单据"));
    LB_Title1->setText(title);
    setPrintControlsVisible(false);
    if (newBillButton_)
        newBillButton_->hide();
    if (auto *save = qobject_cast<QPushButton *>(saveButton_)) {
        save->setText(QStringLiteral("保存(&S)"));
        // The entry form's own save is still connected to this button. Without the disconnect, one
        // click would save a new bill and change the stored one as well.
        disconnect(save, nullptr, this, nullptr);
        connect(save, &QPushButton::clicked, this, [this] { SaveStoredBill(false); });
    }
    if (auditButton_) {
        disconnect(auditButton_, nullptr, this, nullptr);
        connect(auditButton_, &QPushButton::clicked, this, [this] { SaveStoredBill(true); });
    }
}

// The base answer is that nothing was saved, so SaveStoredBill leaves the window open unless a
// form brings its own save.
bool BillForm::SaveChangedBill(bool audit)
{
    (void)audit;
    return false;
}

// Saving and auditing need all three: no viewer, a bill that was loaded, and one that may be
// changed. SaveStoredBill asks the save button's state again, so this is also what lets a save
// through.
void BillForm::setStoredBillState(bool loaded, bool changeable)
{
    storedLoaded_ = loaded;
    if (ViewOnly != 0)
        setWindowTitle(QStringLiteral("单据明细"));
    for (QWidget *button : {saveButton_, static_cast<QWidget *>(auditButton_)})
        if (button)
            button->setEnabled(ViewOnly == 0 && loaded && changeable);
}

void BillForm::SaveStoredBill(bool audit)
{
    // Whatever the buttons show, a viewer or a bill not shown as changeable sends nothing.
    if (!storedLoaded_ || ViewOnly != 0 || !saveButton_ || !saveButton_->isEnabled())
        return;
    if (!SaveWithRight(BillRights{editorRightsFunction_, editorRightsPlace_}, audit, true, [this, audit] { return SaveChangedBill(audit); }, EditorFailFocus()))
        return;
    // Set before the close, since closing ends the modal loop and exec() then returns this value.
    Saved = 1;
    close();
}

void BillForm::FirstShow()
{
    if (editor_)
        ShowStoredBill();
    else
        FormShow();
}

void BillForm::showEvent(QShowEvent *event)
{
    BillFormFrame::showEvent(event);
    // Done once, on the first show, when the form's fields and buttons have been built; widgets
    // added later are not reached.
    if (ViewOnly != 0 && !madeViewOnly_) {
        madeViewOnly_ = true;
        MakeViewOnly();
    }
}

void BillForm::MakeViewOnly()
{
    // The search goes through all levels of children. What was given to keepForViewer, such as the
    // close button, is left working.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (keptForViewer_.contains(w))
            continue;
        const QWidget *parent = w->parentWidget();
        // A box's own text line goes with its box.
        if (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // Read-only and not disabled, so the viewer can still select and copy the text.
            edit->setReadOnly(true);
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            spin->setReadOnly(true);
        } else if (qobject_cast<QComboBox *>(w)) {
            // A combo box has no read-only state in Qt, so it is disabled as a whole; for the bill
            // time box this shuts its drop-down as well.
            w->setEnabled(false);
        } else if (qobject_cast<QAbstractButton *>(w)) {
            w->setEnabled(false);
        } else if (auto *grid = qobject_cast<BillLineGrid *>(w)) {
            // Editing is switched off while the grid stays enabled, so the lines can still be
            // scrolled and selected.
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        }
    }
    // Menu actions are told apart by their text: 全部删除 is disabled, 表格列配置 stays available to the
    // viewer.
    for (QMenu *menu : findChildren<QMenu *>())
        for (QAction *action : menu->actions())
            if (action->text().contains(QStringLiteral("删除")))
                action->setEnabled(false);
}

void BillForm::closeEvent(QCloseEvent *event)
{
    BillFormFrame::closeEvent(event);
    // A close that was refused keeps the window open, so the loop has to go on; quitting it would
    // hand control back to the caller of exec() too early.
    if (event->isAccepted() && modalLoop_)
        modalLoop_->quit();
}

// --- Enter and save -------------------------------------------------------------------

void BillForm::setSaveButton(QWidget *button)
{
    saveButton_ = button;
}

// The three callbacks are connected with the form as context, which is what lets becomeEditor take
// them off again. The buttons are also remembered, because becomeEditor hides one and rewires two.
BillForm::EntryButtons BillForm::addEntryButtons(const std::function<void()> &reset, const std::function<void()> &save,
                                                 const std::function<void()> &audit)
{
    QPushButton *newBill = addButton(QStringLiteral("BitBtn4"), QStringLiteral("新单(&N)"));
    QPushButton *saveButton = addButton(QStringLiteral("BitBtn1"), QStringLiteral("保存新增(&S)"));
    QPushButton *auditButton = addButton(QStringLiteral("BitBtn2"), QStringLiteral("审核(&O)"));
    QPushButton *close = addCloseButton(QStringLiteral("BitBtn3"), QStringLiteral("退出(&C)"));
    keepForViewer(close);
    setSaveButton(saveButton);
    newBillButton_ = newBill;
    auditButton_ = auditButton;
    connect(newBill, &QPushButton::clicked, this, reset);
    connect(saveButton, &QPushButton::clicked, this, save);
    connect(auditButton, &QPushButton::clicked, this, audit);
    return {newBill, saveButton, auditButton, close};
}

// Save and audit come back without a click handler, so the form has to connect them itself.
BillForm::EditorButtons BillForm::addEditorButtons()
{
    QPushButton *saveButton = addButton(QStringLiteral("BitBtn1"), QStringLiteral("保存(&S)"));
    QPushButton *auditButton = addButton(QStringLiteral("BitBtn2"), QStringLiteral("审核(&O)"));
    QPushButton *close = addCloseButton(QStringLiteral("BitBtn3"), QStringLiteral("退出(&C)"));
    keepForViewer(close);
    setSaveButton(saveButton);
    auditButton_ = auditButton;
    setPrintControlsVisible(false);
    return {saveButton, auditButton, close};
}

void BillForm::showHeaderOnly()
{
    LinePanel->hide();
    MoneyPanel->hide();
    // The grid lets go of the set, but ClientDataSet2 itself stays, and save() still collects line
    // changes from it.
    DBGridEh2->setDataSet(nullptr);
}

bool BillForm::RequireChosen(QComboBox *box, const QString &refusal)
{
    // A typed name is turned into a choice first; read before that, the id could still be 0 for a
    // name the operator has just entered.
    if (!Lookups->takeTypedName(box))
        return false;
    if (lookupId(box) != 0)
        return true;
    RefuseSave(refusal, box);
    return false;
}

void BillForm::addMoneyBox(QLineEdit *box)
{
    // The caption is looked up when a message needs it, not now, so the box may be placed beside
    // its label later.
    MakeFigureBox(box, [this, box] { return captionOf(box); }, FigureRule::amount(), QStringLiteral("0"));
}

bool BillForm::MoneyBoxesHoldAmounts()
{
    return FigureBoxesHoldFigures(this);
}

void BillForm::RefuseSave(const QString &text, QWidget *focus)
{
    RefuseAt(text, focus);
}

bool BillForm::SaveNew(const BillSaveCalls &calls, const std::function<bool()> &checks)
{
    // The null in place of a loaded row is what tells save() that the bill is new.
    return save(calls, nullptr, checks);
}

bool BillForm::SaveChanges(const BillSaveCalls &calls, const QVariantHash &loaded, const std::function<bool()> &checks)
{
    return save(calls, &loaded, checks);
}

// Checks the right, runs the save and decides where the focus goes after a failure. The given
// field gets it unless save() stopped at a place of its own, which it reports through
// saveStoppedHere_.
bool BillForm::SaveWithRight(const BillRights &rights, bool audit, bool editing, const std::function<bool()> &save,
                             QWidget *failFocus)
{
    if (!rights.heldToSave(audit, editing))
        return false;
    // Cleared before the call, so a save that gives up without ever reaching save() sends the
    // focus to failFocus.
    saveStoppedHere_ = false;
    if (save())
        return true;
    if (!saveStoppedHere_ && failFocus)
        FocusField(failFocus);
    return false;
}

bool BillForm::save(const BillSaveCalls &calls, const QVariantHash *loaded, const std::function<bool()> &checks)
{
    // Holds for all the checks up to the header lists: each of them is expected to have put the
    // focus where the correction is needed, and SaveWithRight then leaves it alone.
    saveStoppedHere_ = true;
    // A line whose values are refused stays being edited: the focus goes back to it (a text its
    // cell refuses has been refused in the open cell, which has the focus already: taking it to
    // the grid would leave the cell and refuse it once more).
    if (!DBGridEh2->postLine()) {
        if (!DBGridEh2->isEditing())
            DBGridEh2->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A name still in a header box (typed or pasted, the box never left: a programmatic click)
    // is what it says, or the save stops in the box's own words; never sent as nothing.
    if (!Lookups->takeTypedNames())
        return false;
    // An amount typed that is none refused in its box's words before anything is read from it.
    if (!MoneyBoxesHoldAmounts())
        return false;
    // A figure of a line its column does not take (one the program made: a quantity added up,
    // a price by a ratio) is refused in its column's title before the form's own checks read it.
    if (!DBGridEh2->linesHoldFigures())
        return false;
    if (checks && !checks())
        return false;
    const bool newBill = loaded == nullptr;
    // Read after all the checks, because those may still turn typed names into choices and post
    // the open line.
    const BillHeaderLists header = newBill ? calls.newBillLists() : calls.changedSetList(*loaded);
    if (!header.ok()) {
        // A refusal of a header figure takes the operator to its box; any other, where the
        // form sends him after a refusal.
        QWidget *named = fieldCaptioned(header.field);
        // A refusal naming 金额 goes to the box with that caption. If no field has the caption, the
        // flag is false and SaveWithRight uses its fallback field.
        saveStoppedHere_ = named != nullptr;
        RefuseAt(header.error, named);
        return false;
    }
    // From here on a failure belongs to no single field, so the focus goes to the fallback of
    // SaveWithRight.
    saveStoppedHere_ = false;
    DetailChanges lines;
    try {
        CollectDetailChanges(*ClientDataSet2, calls.lineKey(), lines);
    } catch (const std::exception &e) {
        reportCallFailure(BillSaveFailedText, e);
        return false;
    }
    // An editor without changes counts as saved: nothing is sent, BillId stays, and SaveStoredBill
    // closes the window as after a real save. An audit goes on, since its calls ask to be sent
    // even when unchanged.
    if (!newBill && !calls.sendsWhenUnchanged() && NothingToSave(header, lines))
        return true;
    BillSaveReply reply;
    try {
        reply = calls.send(newBill, header, lines);
    } catch (const std::exception &e) {
        reportCallFailure(BillSaveFailedText, e);
        return false;
    }
    // The error text is asked first, because a refused save brings no id; the server's own words
    // are shown.
    if (!reply.error.isEmpty()) {
        ShowInfo(reply.error);
        return false;
    }
    if (reply.malformed) {
        ShowInfo(BillSaveFailedText);
        return false;
    }
    // Replaced after a good reply and at no other point of this method, so a failed save leaves
    // the earlier id in place for printing and reading.
    BillId = reply.billId;
    return true;
}

} // namespace xh::client
