/*
 * Shows the staff list on the shared ListFrame and runs the actions on its selected staff member.
 * StaffListConfig tells the frame what to query and how to search, and the three condition
 * overrides turn the department tree and the search box into query conditions. The handlers first
 * settle which staff member is meant and whether the operator may act, and leave quietly when a
 * needed row is not selected. Changes to the server come after that, and the list's rows are
 * updated last.
 */
#include "client/masterdata/staff/Aa_staff.h"
#include "common/rightcodes.h"

#include "client/masterdata/staff/Aa_staff_edit1.h"
#include "client/pickers/StaffDepartmentTree.h"
#include "client/masterdata/staff/StaffListCalls.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/masterdata/pictures/Aa_picconfig.h"
#include "client/foundation/helpers/ChangeNotice.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/ServerCalls.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace xh::client {

namespace {

using xh::transport::replyText;

// A field's position in the list is its search number: QueryCondition passes the combo box index
// straight to StaffSearchCondition. The show-all entry is therefore put in at its own position,
// not appended, so the fields after it keep their numbers.
QList<ListSearchField> staffSearchFields()
{
    QList<ListSearchField> fields;
    const QStringList &captions = StaffSearchCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        if (i == int(StaffSearchField::ShowAll))
            fields << ShowAllSearchField();
        else
            fields << ListSearchField{captions[i], [i](const QString &typed) {
                                          // The index is captured by value because the function
                                          // outlives the loop. No department is given here, and a
                                          // search that yields no condition becomes an empty
                                          // string.
                                          return StaffSearchCondition(i, typed, std::nullopt).value_or(QString());
                                      }};
    }
    return fields;
}

} // namespace

ListFrameConfig StaffListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("员工目录");
    c.gridName = QStringLiteral("员工目录");
    c.view = QStringLiteral("v_aa_stafflist a");
    // Holds the fields the frame is told to use as key and as stopped mark below, staffid and
    // useflag; leaving one out would part those settings from the query.
    c.ownFields = QStringLiteral("useflag,staffid");
    c.keyField = QStringLiteral("staffid");
    c.codeField = QStringLiteral("tablecode");
    c.stoppedField = QStringLiteral("useflag");
    c.orderBy = QStringLiteral("tablecode asc");
    c.showCondition = QString(); // every staff member
    c.paged = false;
    c.checkable = false;
    c.searchFields = staffSearchFields();
    c.exportRight = rights::right("员工目录", "导出").text();
    c.exportRefusal = StaffRightRefusal(QStringLiteral("导出"));
    // The same kind that SpBtDeleteClick announces through NotifyRecordChanged.
    c.changeKind = StaffTable;
    return c;
}

// Adds this list's buttons and menu entries to those of the frame, fills the department tree and
// connects the handlers. The tree is loaded once here; the handlers read its selection when they
// run.
TForm_AA_Staff::TForm_AA_Staff(QWidget *parent) : ListFrame(StaffListConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Staff"));
    SpBtAdd = AddToolButton(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
    SpBtEdit = AddToolButton(QStringLiteral("SpBtEdit"), QStringLiteral("修改"));
    SpBtDelete = AddToolButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));

    Named(RefreshAction, "N6");
    Named(ExportAction, "N8");
    Named(GridConfigAction, "N1");
    N13 = AddPopupEntry(QStringLiteral("N13"), QStringLiteral("发送短信"));
    N15 = AddPopupEntry(QStringLiteral("N15"), QStringLiteral("图片管理"));
    N11 = AddPopupEntry(QStringLiteral("N11"), QStringLiteral("重置登陆密码为空"));
    // The SMS window comes with the office subsystem.
    N13->setEnabled(Forms().opens(Openable::StaffMessages, OpenMode::New));

    // The department tree on the tab 部门.
    PageControl1->setTabText(0, QStringLiteral("部门"));
    PageControl1->show();
    LoadDepartmentTree(TreeView1);

    connect(SpBtAdd, &QToolButton::clicked, this, &TForm_AA_Staff::SpBtAddClick);
    connect(SpBtEdit, &QToolButton::clicked, this, &TForm_AA_Staff::SpBtEditClick);
    connect(SpBtDelete, &QToolButton::clicked, this, &TForm_AA_Staff::SpBtDeleteClick);
    connect(N13, &QAction::triggered, this, &TForm_AA_Staff::N13Click);
    connect(N15, &QAction::triggered, this, &TForm_AA_Staff::N15Click);
    connect(N11, &QAction::triggered, this, &TForm_AA_Staff::N11Click);
}

// Turns the selected row into its staffid through the frame's key. Row -1, no selection, gives
// nothing, and the handlers that need a staff member then return without a message.
std::optional<qint64> TForm_AA_Staff::SelectedStaffId() const
{
    const int row = selectedRow();
    if (row < 0)
        return std::nullopt;
    return keyAt(row);
}

// A node with id -1 is passed on as no department, while a node with id 12 is passed on as
// department 12. The id alone decides, so the second argument is ignored.
QString TForm_AA_Staff::TreeCondition(const NODEDATA &node, bool) const
{
    return StaffTreeCondition(node.id == -1 ? std::nullopt : std::optional<qint64>(node.id));
}

// Combines the search field, the typed text and the department selected in the tree, so a search
// made while a department is selected takes that department into account.
std::optional<QString> TForm_AA_Staff::QueryCondition() const
{
    return StaffSearchCondition(ComboBox1->currentIndex(), Edit1->text(), SelectedDepartment(TreeView1));
}

// Showing all still passes on the department selected in the tree; it drops the typed text, not
// the department.
QString TForm_AA_Staff::ShowAllCondition() const
{
    return StaffShowAllCondition(SelectedDepartment(TreeView1));
}

// Needs no selected row. When no department is selected in the tree the editor gets 0, which
// stands for none.
void TForm_AA_Staff::SpBtAddClick()
{
    if (!HasRight(rights::right("员工目录", "新增").text())) {
        ShowInfo(StaffRightRefusal(QStringLiteral("新增")));
        return;
    }
    // A new staff member of the department selected in the tree.
    openStaffEditor(0, 0, SelectedDepartment(TreeView1).value_or(0));
}

// The selection is tested before the right, so a click without a row stays silent instead of
// showing a refusal. A double click on a row comes through here too and meets the same checks.
void TForm_AA_Staff::SpBtEditClick()
{
    const std::optional<qint64> id = SelectedStaffId();
    if (!id)
        return;
    if (!HasRight(rights::right("员工目录", "修改").text())) {
        ShowInfo(StaffRightRefusal(QStringLiteral("修改")));
        return;
    }
    openStaffEditor(1, *id, 0);
}

// Runs the editor modally and hands it this list, so it can work on the list's rows. Both the
// editor and the list live through exec, which keeps that pointer valid. The department id is
// narrowed to int on the way.
void TForm_AA_Staff::openStaffEditor(int editMode, qint64 staffId, qint64 departmentId)
{
    TForm_AA_Staff_Edit1 editor(this);
    editor.setOpening({editMode, staffId, this, int(departmentId), {}});
    editor.exec();
}

void TForm_AA_Staff::ListView1DblClick()
{
    SpBtEditClick();
}

// Runs its checks in order: selected row, right, protected staff member, question, server call.
// The row goes only after the server has deleted the record; a failed call leaves the list as it
// was.
void TForm_AA_Staff::SpBtDeleteClick()
{
    const std::optional<qint64> id = SelectedStaffId();
    if (!id)
        return;
    if (!HasRight(rights::right("员工目录", "删除").text())) {
        ShowInfo(StaffRightRefusal(QStringLiteral("删除")));
        return;
    }
    // Staff member 1 and the operator himself are never deleted here; nothing is asked.
    if (!StaffMayBeDeleted(*id, signIn().CurrentOperatorId))
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除数据？")))
        return;
    if (!CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) { return proxy.AA_Delete1(StaffDeleteRequest(*id)); })) {
        return;
    }
    RemoveRows({*id});
    // Sent after the row has left this list, with this window named as the source of the change.
    NotifyRecordChanged(StaffTable, *id, RecordChange::Deleted, this);
}

void TForm_AA_Staff::N13Click()
{
    const std::optional<qint64> id = SelectedStaffId();
    // The menu entry is already disabled when no SMS window is registered; the test is repeated
    // because the slot is public and can be called without the menu.
    if (!id || !Forms().opens(Openable::StaffMessages, OpenMode::New))
        return;
    // Sending an SMS is tied to the right 导出, the same one the birthday list asks for.
    if (!HasRight(rights::right("员工目录", "导出").text())) {
        ShowInfo(StaffRightRefusal(QStringLiteral("导出")));
        return;
    }
    OpenForRecords(Openable::StaffMessages, this, {*id});
}

void TForm_AA_Staff::N15Click()
{
    const std::optional<qint64> id = SelectedStaffId();
    if (!id)
        return;
    // Managing pictures is tied to the right 新增, not 修改, although it works on an existing staff
    // member.
    if (!HasRight(rights::right("员工目录", "新增").text())) {
        ShowInfo(StaffRightRefusal(QStringLiteral("新增")));
        return;
    }
    ShowPictureManager(0, *id);
    // The picture count of the row follows.
    RewriteRecord(*id, false);
}

void TForm_AA_Staff::N11Click()
{
    const std::optional<qint64> id = SelectedStaffId();
    if (!id)
        return;
    // Resetting a password depends on being an administrator, not on a right of 员工目录 that could be
    // granted singly.
    if (!IsAdministrator()) {
        ShowInfo(PasswordResetRefusal);
        return;
    }
    if (!AskQuestion(QStringLiteral("是否确定重置登陆密码为空？")))
        return;
    const SignInState &s = signIn();
    // The request names the operator by id and name besides the staff member whose password is
    // reset. The success message appears only when the call went through, and the list is not
    // reread.
    if (CallDone(QStringLiteral("重置密码失败！"), [&](auto &proxy) {
            return proxy.XT_LoginPWD(PasswordResetRequest(s.CurrentOperatorId, *id, s.CurrentOperatorName));
        }))
        ShowInfo(QStringLiteral("重置密码成功！"));
}

} // namespace xh::client
