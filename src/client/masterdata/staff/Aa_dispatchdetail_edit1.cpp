/*
 * Edits the commission lines and the reward/penalty lines of one source on two grid pages and
 * sends the changes of both in one server call. The first show event loads the lines, so
 * SourceKind and SourceId must be set before the dialog is shown. Adding, deleting and typing
 * change the two client datasets, and the server learns of it when 保存 builds a request from them.
 * A failed load switches off adding, deleting and saving.
 */
#include "client/masterdata/staff/Aa_dispatchdetail_edit1.h"

#include "client/masterdata/staff/DispatchDetailCalls.h"
#include "client/pickers/StaffPickers.h"

#include "client/foundation/forms/Xt_datetime_select1.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lookups/Aa_roletype_select1.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "common/localclock.h"
#include "platform/dataset/ClientDataSet.h"

#include <QDate>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

using xh::data::ClientDataSet;

QToolButton *dispatchTool(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Both pages use these columns. GridEditButtonClick recognises the two button columns by their
// field names billdate and by_roletype, so a field renamed here must be renamed there too.
QList<LineColumn> dispatchColumns()
{
    return {
        LineColumn(QStringLiteral("by_staffno"), QStringLiteral("工号"), 100, ColumnEditMode::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_staff"), QStringLiteral("姓名"), 100, ColumnEditMode::ReadOnlyGrey),
        LineColumn(QStringLiteral("billdate"), QStringLiteral("日期"), 85, ColumnEditMode::ReadOnlyButton),
        LineColumn(QStringLiteral("by_roletype"), QStringLiteral("角色"), 80, ColumnEditMode::ReadOnlyButton).textColour(QColor(0, 0x80, 0)),
        LineColumn(QStringLiteral("amt"), QStringLiteral("金额"), 80),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 150),
    };
}

} // namespace

// Builds the widgets and connections but reads nothing, because the caller sets SourceKind and
// SourceId after construction.
TForm_AA_Dispatchdetail_Edit1::TForm_AA_Dispatchdetail_Edit1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Dispatchdetail_Edit1"));
    setWindowTitle(QStringLiteral("修改提成、奖惩明细"));
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(835, 500);
    setWindowState(Qt::WindowMaximized);

    auto *bar = new QToolBar(this);
    ToolButton1 = dispatchTool(bar, "ToolButton1", QStringLiteral("新增"));
    ToolButton2 = dispatchTool(bar, "ToolButton2", QStringLiteral("删除"));
    ToolButton3 = dispatchTool(bar, "ToolButton3", QStringLiteral("保存"));
    ToolButton4 = dispatchTool(bar, "ToolButton4", QStringLiteral("    退出    "));
    for (QToolButton *b : {ToolButton1, ToolButton2, ToolButton3, ToolButton4})
        bar->addWidget(b);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("提成明细"));
    PageControl1->addTab(TabSheet2, QStringLiteral("奖惩明细"));

    ClientDataSet2 = new ClientDataSet(this);
    ClientDataSet2->setObjectName(QStringLiteral("ClientDataSet2"));
    ClientDataSet3 = new ClientDataSet(this);
    ClientDataSet3->setObjectName(QStringLiteral("ClientDataSet3"));
    DBGridEh2 = new BillLineGrid(TabSheet1);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh3 = new BillLineGrid(TabSheet2);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    // Each tuple ties a page to its grid and dataset. CurrentLines and CurrentGrid rely on the
    // same pairing with the tab order: page 0 is ClientDataSet2 with DBGridEh2, page 1 is
    // ClientDataSet3 with DBGridEh3.
    for (auto [page, grid, ds] : {std::tuple{TabSheet1, DBGridEh2, ClientDataSet2}, std::tuple{TabSheet2, DBGridEh3, ClientDataSet3}}) {
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(grid);
        setUpLines(ds);
        grid->setDataSet(ds);
        grid->setLineColumns(dispatchColumns());
        connect(grid, &BillLineGrid::ellipsisClicked, this, &TForm_AA_Dispatchdetail_Edit1::GridEditButtonClick);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(PageControl1, 1);

    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Dispatchdetail_Edit1::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TForm_AA_Dispatchdetail_Edit1::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TForm_AA_Dispatchdetail_Edit1::ToolButton3Click);
    // 退出 closes without posting or asking, so unsaved changes are dropped and Saved keeps its 0.
    connect(ToolButton4, &QToolButton::clicked, this, &QDialog::reject);
}

// Before every post: an empty date is today's, a line without its operator gets the signed-in one.
void TForm_AA_Dispatchdetail_Edit1::setUpLines(ClientDataSet *ds)
{
    ds->events.beforePost = [](ClientDataSet &d) {
        if (d.value(QStringLiteral("billdate")).toString().trimmed().isEmpty())
            d.setValue(QStringLiteral("billdate"), xh::localToday().toString(QStringLiteral("yyyy-MM-dd")));
        // toLongLong gives 0 for a null or non-numeric value as well, so such a line also gets the
        // signed-in operator, while an operator already set is kept.
        if (d.value(QStringLiteral("opid")).toLongLong() == 0)
            d.setValue(QStringLiteral("opid"), signIn().CurrentOperatorId);
    };
}

void TForm_AA_Dispatchdetail_Edit1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Together with shown_ the test limits loading to the first real show; loading again
    // would read the server's lines over unsaved edits.
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_AA_Dispatchdetail_Edit1::FormShow()
{
    // The staff commission list has no use for the commission page, so its tab is hidden and page
    // 1 selected, which makes CurrentLines and CurrentGrid answer with the reward/penalty side.
    // The tab is hidden, not removed, so the page indexes stay 0 and 1.
    if (SourceKind == CommissionFromList) {
        PageControl1->setTabVisible(0, false);
        PageControl1->setCurrentIndex(1);
    }
    LoadDispatchLines();
}

// Reads both datasets, also when the commission page is hidden. The kind starts at CommissionLine
// and is raised once, so the second dataset is asked for with the next number; the loop relies on
// RewardPenaltyLine being that number.
void TForm_AA_Dispatchdetail_Edit1::LoadDispatchLines()
{
    int kind = CommissionLine;
    for (ClientDataSet *ds : {ClientDataSet2, ClientDataSet3}) {
        // The first failure ends the loop: if the commission lines cannot be read, the
        // reward/penalty lines are not requested at all.
        if (!ReadPacked(*ds, ReadFailedText,
                        [&](auto &proxy) { proxy.AA_GetPackData(DispatchLoadRequest(SourceKind, SourceId, kind)); })) {
            // Lines that could not be read must not be saved over as if there were none.
            ToolButton3->setEnabled(false);
            ToolButton1->setEnabled(false);
            ToolButton2->setEnabled(false);
            return;
        }
        ++kind;
    }
}

ClientDataSet *TForm_AA_Dispatchdetail_Edit1::CurrentLines() const
{
    return PageControl1->currentIndex() == 0 ? ClientDataSet2 : ClientDataSet3;
}

// Must choose by the same page index as CurrentLines, since adding and deleting test the dataset
// of one and then change lines through the other.
BillLineGrid *TForm_AA_Dispatchdetail_Edit1::CurrentGrid() const
{
    return PageControl1->currentIndex() == 0 ? DBGridEh2 : DBGridEh3;
}

// 新增: one line per ticked staff member, in the picker's order.
void TForm_AA_Dispatchdetail_Edit1::ToolButton1Click()
{
    ClientDataSet *ds = CurrentLines();
    if (!ds->isActive())
        return;
    // The line kind follows from the dataset of the page shown, so a line added on page 0 is a
    // commission line and one added on page 1 a reward/penalty line.
    const int lineKind = ds == ClientDataSet2 ? CommissionLine : RewardPenaltyLine;
    const std::optional<QList<PickedStaff>> picked = PickStaff(this, 2);
    if (!picked)
        return;
    // The date is taken once before the loop, so lines added together carry the same day even if
    // midnight passes meanwhile. Three ticked staff members give three appendLine calls with this
    // date.
    const QDate today = xh::localToday();
    BillLineGrid *grid = CurrentGrid();
    for (const PickedStaff &staff : *picked)
        grid->appendLine([&](ClientDataSet &line) { FillNewDispatchLine(line, SourceKind, lineKind, staff, today); }, true);
}

// 删除: the current line of the page, after one question.
void TForm_AA_Dispatchdetail_Edit1::ToolButton2Click()
{
    // An inactive or empty dataset is left alone before the question is asked. The deletion stays
    // local until 保存 sends it.
    ClientDataSet *ds = CurrentLines();
    if (!ds->isActive() || ds->isEmpty())
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除数据？")))
        return;
    CurrentGrid()->deleteLine();
}

void TForm_AA_Dispatchdetail_Edit1::GridEditButtonClick(const QString &field, int row)
{
    // The grid that raised the signal decides the dataset. When the slot is called directly there
    // is no sending grid, and the lines of the page shown are used instead.
    auto *grid = qobject_cast<BillLineGrid *>(sender());
    ClientDataSet *ds = grid ? grid->dataSet() : CurrentLines();
    if (!ds || row < 0 || row >= ds->recordCount())
        return;
    ds->moveTo(row);
    // A line without a staff member takes neither a date nor a role from the pickers.
    if (ds->value(QStringLiteral("staffid")).toLongLong() <= 0)
        return;
    if (field == QLatin1String("billdate")) {
        TForm_XT_DateTime_Select1 picker(this);
        picker.exec();
        // The picker's result is judged by its text, not by what exec returns; an empty text
        // leaves the line as it was.
        if (picker.SelectedDateTime.isEmpty())
            return;
        ds->edit();
        // Keeps the first ten characters, so "2024-03-05 14:30:00" is stored as "2024-03-05", the
        // same form the beforePost handler uses for today's date.
        ds->setValue(QStringLiteral("billdate"), picker.SelectedDateTime.left(10));
        ds->post();
    } else if (field == QLatin1String("by_roletype")) {
        TForm_AA_Roletype_Select1 picker(this);
        picker.exec();
        if (!picker.Accepted)
            return;
        ds->edit();
        // The id and the name are written in the same edit, so the role shown stays in step with
        // the role id.
        ds->setValue(QStringLiteral("roletypeid"), picker.SelectedId);
        ds->setValue(QStringLiteral("by_roletype"), picker.SelectedName);
        ds->post();
    }
}

// 保存: both pages' changes in one call; nothing changed closes without a call.
void TForm_AA_Dispatchdetail_Edit1::ToolButton3Click()
{
    // Both grids must post their open line first, because the request is built from the datasets
    // and would miss text still being typed. If either refuses, the save stops and the dialog
    // stays open.
    if (!DBGridEh2->postLine() || !DBGridEh3->postLine())
        return;
    std::optional<DispatchSaveRequest> request;
    // DispatchSave reports lines it cannot turn into a request by throwing. The text is shown and
    // the dialog stays open, so the lines can be corrected.
    try {
        request = DispatchSave(SourceKind, SourceId, signIn().CurrentOperatorId, *ClientDataSet2, *ClientDataSet3);
    } catch (const DetailChangesError &e) {
        ShowInfo(QStringLiteral("保存失败！"), e.text());
        return;
    }
    // Saved stays 0 here, so a caller testing it does not reload for nothing.
    if (!request) {
        reject();
        return;
    }
    // A failed call leaves the dialog open with the edits still in the datasets, ready for another
    // try.
    if (!CallDone(QStringLiteral("保存失败！"), [&](auto &proxy) {
            return proxy.CO_EditBill(request->header, request->insertCounts, request->inserts, request->updateCounts,
                                     request->updates, request->deleteCounts, request->deletes);
        }))
        return;
    // Set only after the call succeeded and before accept ends exec, so the caller finds it when
    // exec returns.
    Saved = 1;
    accept();
}

} // namespace xh::client
