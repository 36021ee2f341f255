/*
 * Builds the common staff picker on the list frame and finishes it twice, as a single choice and
 * as a tick list. The caller sets SelectMode after construction and before showing; from then on
 * the caption, the opening list, tree clicks and searches each ask Mode() anew. The single picker
 * leaves its result in SelectedId and SelectedName before it accepts, while the ticking one is
 * asked for its checked rows after it closes.
 */
#include "client/pickers/StaffPickers.h"

#include "client/pickers/StaffDepartmentTree.h"

#include "client/foundation/helpers/SignInState.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace xh::client {

namespace {

// Settings of both pickers; ticks decides whether the rows carry check boxes. The key field is
// staffid, so keyAt on a row yields the staff id that both pickers return.
ListFrameConfig staffPickerConfig(bool ticks, const QString &caption)
{
    ListFrameConfig c;
    c.caption = caption;
    c.minimumSize = QSize(480, 500);
    c.dialog = true;
    c.paged = false;
    c.checkable = ticks;
    c.sortStyle = ListSortStyle::TextDescendingFirst;
    c.view = QStringLiteral("v_aa_staff_select1");
    c.ownFields = QStringLiteral("staffid");
    c.keyField = QStringLiteral("staffid");
    c.codeField = QStringLiteral("tablecode");
    c.orderBy = QStringLiteral("tablecode asc");
    c.fixedColumns = {FixedListColumn("tablecode", "工号", 80), FixedListColumn("name", "姓名", 80),
                      FixedListColumn("by_department", "部门", 80), FixedListColumn("namecode", "助记码", 80)};
    c.searchLabel = QStringLiteral("关键词：");
    c.searchFields = {{QString(), {}}}; // one keyword box; the condition is the picker's own
    c.rememberQueryField = false;
    return c;
}

} // namespace

// Mode() is pure virtual and SelectMode is not yet set here, so the constructor uses the design
// caption and leaves whatever depends on the mode to the show event and the condition overrides.
StaffPicker::StaffPicker(bool ticks, const QString &designCaption, QWidget *parent)
    : ListFrame(staffPickerConfig(ticks, designCaption), parent)
{
    resize(QSize(472, 500).expandedTo(config().minimumSize));
    // The rows are read with every column of the view.
    ListFieldList = QStringLiteral("*");
    // The frame's own search box and close button are taken over under this window's names rather
    // than created again, so Edit3 and Edit1 are handled as one control.
    Edit3 = Named(Edit1, "Edit3");
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    ExportAction->setVisible(false);
    GridConfigAction->setVisible(false);
    PageControl1->setTabText(0, QStringLiteral("部门"));
    PageControl1->show();
    // The departments are read once, at construction; a failed read leaves the tree unfilled but
    // does not stop the picker from opening.
    LoadDepartmentTree(TreeView1);
    connect(ToolButton1, &QToolButton::clicked, this, &StaffPicker::ToolButton1Click);
}

void StaffPicker::showEvent(QShowEvent *event)
{
    // The mode's caption before the first load.
    if (!event->spontaneous()) {
        // A spontaneous show comes from the window system, for instance on restoring a minimised
        // window, and needs no new caption. An empty caption, as for an unknown mode, keeps the
        // design caption.
        const QString caption = Mode().caption;
        if (!caption.isEmpty())
            setWindowTitle(caption);
    }
    ListFrame::showEvent(event);
}

QString StaffPicker::ShowCondition() const
{
    return Mode().atShow;
}

// The root is recognised by its id -1 and the flag is ignored; node 5 gives "departmentid=5" and
// the root "staffid>0", each followed by the mode's text.
QString StaffPicker::TreeCondition(const NODEDATA &node, bool) const
{
    return StaffPickerTreeCondition(node.id == -1 ? std::nullopt : std::optional<qint64>(node.id), Mode());
}

// A search stays within the selected department. Without a selected node it covers the whole mode,
// just as with the root.
std::optional<QString> StaffPicker::QueryCondition() const
{
    return StaffPickerSearchCondition(Edit3->text(), SelectedDepartment(TreeView1), Mode());
}

// ------------------------------------------------------------------------ Select1

TForm_AA_Staff_Select1::TForm_AA_Staff_Select1(QWidget *parent) : StaffPicker(false, QStringLiteral("选择设计员"), parent)
{
    setObjectName(QStringLiteral("Form_AA_Staff_Select1"));
    ListView1->setToolTip(QStringLiteral("双击选择"));
}

StaffPickMode TForm_AA_Staff_Select1::Mode() const
{
    return StaffPick1Mode(SelectMode);
}

void TForm_AA_Staff_Select1::ToolButton1Click()
{
    // When TakeChoice answers false nothing is closed, so the operator can correct the keyword or
    // pick from the rows listed.
    if (TakeChoice(QStringLiteral("name"), Mode().missingText))
        takeSelected();
}

void TForm_AA_Staff_Select1::takeSelected()
{
    const int row = selectedRow();
    // Without a selected row the dialog ends as rejected and SelectedId and SelectedName keep
    // their former values, so a caller must test the modal result before reading them.
    if (row < 0) {
        reject();
        return;
    }
    SelectedId = keyAt(row);
    SelectedName = fieldText(row, QStringLiteral("name"));
    accept();
}

void TForm_AA_Staff_Select1::ListView1DblClick()
{
    takeSelected();
}

// ------------------------------------------------------------------------ Select2

TForm_AA_Staff_Select2::TForm_AA_Staff_Select2(QWidget *parent) : StaffPicker(true, QStringLiteral("选择员工"), parent)
{
    setObjectName(QStringLiteral("Form_AA_Staff_Select2"));
    ListView1->setToolTip(QStringLiteral("请勾选您要选择的员工"));
}

StaffPickMode TForm_AA_Staff_Select2::Mode() const
{
    // The signed-in operator is read at each call; it matters for mode 3, which leaves that
    // operator out.
    return StaffPick2Mode(SelectMode, signIn().CurrentOperatorId);
}

void TForm_AA_Staff_Select2::ToolButton1Click()
{
    if (!TakeTicks(QStringLiteral("name"), Mode().missingText))
        return;
    // Acceptance depends on the list holding rows, not on ticks, so a confirmed picker may return
    // an empty selection.
    if (listRowCount() > 0)
        accept();
    else
        reject();
}

QList<PickedStaff> TForm_AA_Staff_Select2::CheckedStaff() const
{
    QList<PickedStaff> out;
    // The 64-bit key is narrowed to int, the type PickedStaff is built with.
    for (int r : tickedRows())
        out << PickedStaff{int(keyAt(r)), fieldText(r, QStringLiteral("tablecode")), fieldText(r, QStringLiteral("name"))};
    return out;
}

std::optional<QList<PickedStaff>> PickStaff(QWidget *owner, int mode)
{
    TForm_AA_Staff_Select2 picker(owner);
    // The mode must be set before ExecModal, since showing the window already reads the caption
    // and the opening condition from it. Callers must tell nothing (cancelled) from an empty list
    // (confirmed without ticks).
    picker.SelectMode = mode;
    if (!picker.ExecModal())
        return std::nullopt;
    return picker.CheckedStaff();
}

} // namespace xh::client
