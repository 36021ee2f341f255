/*
 * Shows the commission and reward/penalty lines in a list frame with a staff tree, a period and an
 * audit state. Tree clicks and queries turn those controls into a condition through
 * CommissionCondition, while the first load uses a fixed one for audited lines. The source kind of
 * the selected row decides what may be done: lines entered in this list can be changed or deleted,
 * and lines from an order can open their bill. updateActions enables the menu entries accordingly,
 * and the handlers test the row again before they act.
 */
#include "client/office/commissions/Oa_dispatchdetail.h"
#include "common/rightcodes.h"

#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/masterdata/staff/Aa_dispatchdetail_edit1.h"
#include "client/office/commissions/CommissionCalls.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

namespace {

QString refusal(const char *action)
{
    return RightToAddText(QStringLiteral("办公管理->员工提成奖惩"), QString::fromUtf8(action));
}

// A missing or null state converts to 0 and therefore counts as awaiting audit.
int stateOf(const ListRowsModel &rows, int row)
{
    return rows.value(row, QStringLiteral("billstate")).toInt();
}

} // namespace

// Asks the server for the staff while it builds the configuration, so constructing the window
// already makes a call.
ListFrameConfig CommissionListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("员工提成奖惩");
    c.gridName = QStringLiteral("员工提成奖惩");
    c.view = QStringLiteral("v_oa_dispatchdetail a");
    // The handlers and the row colouring below read referbilltype, referbillid and billstate from
    // the rows by name, so these must stay in this list.
    c.ownFields = QStringLiteral("referbilltype,referbillid,dispatchdetailid,billtype,billstate");
    c.keyField = QStringLiteral("dispatchdetailid");
    c.orderBy = QStringLiteral("dispatchdetailid asc");
    c.checkable = false;
    c.treeCaption = QStringLiteral("员工");
    // One tree node for each staff member with useflag 0, captioned as name[number] and carrying
    // "a.staffid=N" as its condition. If the fetch fails, no staff nodes are added and the rest of
    // the configuration is still completed.
    if (const std::optional<xh::DataSet> staff =
            FetchDataSet(0, QStringLiteral("aa_staff"), QStringLiteral("name,staffid,tablecode"), QStringLiteral("name asc"), 1, QStringLiteral("useflag=0")))
        for (int r = 0; r < staff->rowCount(); ++r)
            c.fixedTree << ListTreeNode{staff->value(r, QStringLiteral("name")).toString() + QLatin1Char('[') +
                                            staff->value(r, QStringLiteral("tablecode")).toString() + QLatin1Char(']'),
                                        CommissionStaffCondition(staff->value(r, QStringLiteral("staffid")).toLongLong())};
    c.totalsRow = true;
    // Lines awaiting audit are red; an invalid QColor stands for no colour of their own.
    c.rowTextColour = [](const ListRowsModel &rows, int row) { return stateOf(rows, row) == 0 ? QColor(Qt::red) : QColor(); };
    // The shared form holds the images and may not exist, hence the pointer test; an empty icon is
    // returned then.
    c.rowIcon = [](const ListRowsModel &rows, int row) {
        return stateOf(rows, row) == 0 && Form_XT_ShareControl ? Form_XT_ShareControl->ImgBillState1.images.value(0) : QIcon();
    };
    c.exportRight = rights::right("员工提成奖惩", "导出").text();
    c.exportRefusal = refusal("导出");
    return c;
}

// The controls and menu entries have to exist before the signals are connected and before the
// closing updateActions call, which uses N3, N4 and N9.
TForm_OA_Dispatchdetail::TForm_OA_Dispatchdetail(QWidget *parent) : ListFrame(CommissionListConfig(), parent)
{
    setObjectName(QStringLiteral("Form_OA_Dispatchdetail"));
    Named(SpBtClose, "SpeedButton2");
    Named(PopupMenu1, "AutoResfreshPop1");
    Named(RefreshAction, "Refresh1");
    Named(ExportAction, "Excel1");
    Named(GridConfigAction, "N7");
    N2 = AddPopupEntry(QStringLiteral("N2"), QStringLiteral("新增"));
    N3 = AddPopupEntry(QStringLiteral("N3"), QStringLiteral("修改"));
    N4 = AddPopupEntry(QStringLiteral("N4"), QStringLiteral("删除"));
    AddPopupSeparator();
    N9 = AddPopupEntry(QStringLiteral("N9"), QStringLiteral("业务明细"));
    SpdOperator = AddToolButton(QStringLiteral("SpdOperator"), QStringLiteral("其它操作"));

    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(CommissionStates());
    // Index 1 is 已审核, which agrees with the billstate=1 of the first load; change one and the box
    // no longer describes the rows first shown.
    ComboBox2->setCurrentIndex(1);
    const PeriodBar period = AddPeriodBar(QStringLiteral("业务日期："), {new QLabel(QStringLiteral("提成状态："), Panel1), ComboBox2});
    DateTimePicker1 = period.from;
    DateTimePicker2 = period.to;
    SpeedButton5 = period.query;

    connect(SpeedButton5, &QToolButton::clicked, this, &TForm_OA_Dispatchdetail::SpeedButton5Click);
    // activated fires only on a choice by the user, even of the item already shown, so setting the
    // index in code starts no query.
    connect(ComboBox2, &QComboBox::activated, this, &TForm_OA_Dispatchdetail::SpeedButton5Click);
    // Opens the context menu at the lower left corner of the button.
    connect(SpdOperator, &QToolButton::clicked, this,
            [this] { PopupMenu1->popup(SpdOperator->mapToGlobal(QPoint(0, SpdOperator->height()))); });
    connect(N2, &QAction::triggered, this, &TForm_OA_Dispatchdetail::N2Click);
    connect(N3, &QAction::triggered, this, &TForm_OA_Dispatchdetail::N3Click);
    connect(N4, &QAction::triggered, this, &TForm_OA_Dispatchdetail::N4Click);
    connect(N9, &QAction::triggered, this, &TForm_OA_Dispatchdetail::N9Click);
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm_OA_Dispatchdetail::updateActions);
    // A model reset clears the selection without emitting selectionChanged, so the entries are
    // refreshed after loading as well.
    connect(this, &ListFrame::rowsLoaded, this, &TForm_OA_Dispatchdetail::updateActions);
    updateActions();
}

// Takes the period from the pickers but ignores the state box, as the first load is always for
// audited lines.
QString TForm_OA_Dispatchdetail::ShowCondition() const
{
    return CommissionFirstCondition(DateTimePicker1->date(), DateTimePicker2->date());
}

// The root passes an empty staff condition, which CommissionCondition leaves out, so the lines of
// all staff in the period are listed.
QString TForm_OA_Dispatchdetail::TreeCondition(const NODEDATA &node, bool root) const
{
    return CommissionCondition(DateTimePicker1->date(), DateTimePicker2->date(), root ? QString() : ListFrame::TreeCondition(node, root),
                               ComboBox2->currentText());
}

// Keeps the staff member chosen in the tree while applying the new period and state.
void TForm_OA_Dispatchdetail::SpeedButton5Click()
{
    ApplyListCondition(CommissionCondition(DateTimePicker1->date(), DateTimePicker2->date(), FixedTreeCondition(), ComboBox2->currentText()));
}

qint64 TForm_OA_Dispatchdetail::SelectedLineId() const
{
    const int row = selectedRow();
    return row < 0 ? 0 : keyAt(row);
}

// Returns the selected row only if its line was entered in this list (source 20), else -1. A line
// from an order (source 0) gives -1, which keeps editing and deleting away from it.
int TForm_OA_Dispatchdetail::ownLineRow() const
{
    const int row = selectedRow();
    return row >= 0 && fieldValue(row, QStringLiteral("referbilltype")).toInt() == CommissionListSource ? row : -1;
}

void TForm_OA_Dispatchdetail::updateActions()
{
    const int row = selectedRow();
    const bool own = ownLineRow() >= 0;
    N3->setEnabled(own);
    N4->setEnabled(own);
    // A line opens its source only where the source is a bill a window shows.
    N9->setEnabled(row >= 0 && CommissionSourceBillKind(fieldValue(row, QStringLiteral("referbilltype")).toInt()).has_value());
}

// The right is tested on the click, so the entry stays enabled and an operator without the right
// is told why nothing opens.
void TForm_OA_Dispatchdetail::N2Click()
{
    if (!HasRight(rights::right("员工提成奖惩", "新增").text())) {
        ShowInfo(refusal("新增"));
        return;
    }
    openEditor(0);
}

// Looks up the row again, since the entry's enabled state alone does not guarantee a line that may
// be edited.
void TForm_OA_Dispatchdetail::N3Click()
{
    const int row = ownLineRow();
    if (row < 0)
        return;
    if (!HasRight(rights::right("员工提成奖惩", "修改").text())) {
        ShowInfo(refusal("修改"));
        return;
    }
    openEditor(keyAt(row));
}

// The source must be set before exec, which blocks until the editor closes. lineId 0 stands for a
// new line. The page is reloaded only if the editor reports a save.
void TForm_OA_Dispatchdetail::openEditor(qint64 lineId)
{
    TForm_AA_Dispatchdetail_Edit1 editor(this);
    editor.SourceKind = CommissionListSource;
    editor.SourceId = lineId;
    editor.exec();
    if (editor.Saved == 1)
        LoadListPage();
}

void TForm_OA_Dispatchdetail::N4Click()
{
    const int row = ownLineRow();
    if (row < 0)
        return;
    if (!HasRight(rights::right("员工提成奖惩", "删除").text())) {
        ShowInfo(refusal("删除"));
        return;
    }
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    // The key is taken before the server call, and the row leaves the list only once the call has
    // succeeded, without reloading the page.
    const qint64 id = keyAt(row);
    if (CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) { return proxy.AA_Delete1(CommissionDeleteRequest(id)); }))
        RemoveRows({id});
}

// A double click also ends here and does not depend on the menu entry being enabled, so both the
// row and the kind are checked. A line with referbilltype 0 and referbillid 512 opens bill 512 as
// kind 2; one with referbilltype 20 does nothing.
void TForm_OA_Dispatchdetail::N9Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const std::optional<int> kind = CommissionSourceBillKind(fieldValue(row, QStringLiteral("referbilltype")).toInt());
    if (!kind)
        return;
    OpenSourceBill(*kind, fieldValue(row, QStringLiteral("referbillid")).toLongLong(), this);
}

void TForm_OA_Dispatchdetail::ListView1DblClick()
{
    N9Click();
}

} // namespace xh::client
