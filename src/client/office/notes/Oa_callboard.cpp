/*
 * Shows the announcements in a ListFrame inside a dialog, with a memo that follows the selected
 * row. The list's configuration fetches the text along with each row, so moving the selection
 * fills the memo from the list alone. The button handlers check the selection where one is needed,
 * then the right, and only then open the editor or delete. The memo is refilled by hand after an
 * edit or a delete, because the selected row number may stay the same.
 */
#include "client/office/notes/Oa_callboard.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/office/notes/CallboardCalls.h"
#include "client/office/notes/Oa_callboard_edit1.h"

#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

ListFrameConfig callboardListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("内部公告");
    c.minimumSize = QSize(835, 500);
    c.view = QLatin1String(CallboardView);
    // content is no visible column, yet showContent reads it from the row, so it has to stay in
    // this list.
    c.ownFields = QStringLiteral("callboardid,content,opid");
    c.keyField = QStringLiteral("callboardid");
    c.codeField = QStringLiteral("title");
    c.orderBy = QStringLiteral("callboardid desc");
    c.paged = false;
    c.checkable = false;
    c.rememberQueryField = false;
    const struct {
        const char *caption;
        const char *field;
        int width;
        int alignment;
    } columns[] = {{"标题", "title", 150, 0},          {"发布时间", "opdate", 125, 0}, {"发布人", "by_op", 80, 0},
                   {"起始时间", "startdate", 125, 0},  {"截止时间", "enddate", 125, 0}, {"浏览次数", "viewcnt", 55, 1},
                   {"更新时间", "updatetime", 125, 0}, {"更新人", "by_updateop", 80, 0}};
    // Numbers the columns in table order, from 0 for 标题 to 7 for 更新人, so moving a line in the
    // table moves the column.
    int n = 0;
    for (const auto &col : columns) {
        // Captions are Chinese and need UTF-8 decoding; the field names are plain ASCII, for which
        // Latin-1 is enough.
        const QString caption = QString::fromUtf8(col.caption);
        c.fixedColumns.append({n++, caption, caption, col.width, QLatin1String(col.field), col.alignment});
    }
    c.sortStyle = ListSortStyle::AscendingFirst;
    return c;
}

const QString CallboardPlace = QStringLiteral("办公管理->内部公告");

// The right of the action of 内部公告; without it the refusal is shown.
bool callboardRight(const char *action)
{
    // The action word is both part of the right's name and part of the refusal, so callers must
    // pass it exactly as the right spells it.
    if (HasRight(rights::function("内部公告").action(action).text()))
        return true;
    ShowInfo(RightToAddText(CallboardPlace, QString::fromUtf8(action)));
    return false;
}

} // namespace

TForm_OA_Callboard::TForm_OA_Callboard(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_OA_Callboard"));
    setWindowTitle(QStringLiteral("内部公告"));
    List = new ListFrame(callboardListConfig(), this); // its 退出 and Escape close the dialog
    List->setObjectName(QStringLiteral("List"));
    ListFrame::Named(List->ListView1, "DBGridEh1");
    ListFrame::Named(List->SpBtClose, "ToolButton9");
    ListFrame::Named(List->RefreshAction, "N6");
    List->ExportAction->setVisible(false);
    List->GridConfigAction->setVisible(false);
    ToolButton1 = List->AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("新增"));
    ToolButton2 = List->AddToolButton(QStringLiteral("ToolButton2"), QStringLiteral("修改"));
    ToolButton3 = List->AddToolButton(QStringLiteral("ToolButton3"), QStringLiteral("删除"));
    DBMemo1 = new QPlainTextEdit(List);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setStyleSheet(QStringLiteral("color: grey"));
    // Caps the table's width, so that widening the window does not stretch it at the memo's
    // expense.
    List->ListView1->setMaximumWidth(456);
    List->AddBesideList(DBMemo1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List);
    setMinimumSize(List->minimumSize());
    resize(List->minimumSize());

    connect(ToolButton1, &QToolButton::clicked, this, &TForm_OA_Callboard::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TForm_OA_Callboard::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TForm_OA_Callboard::ToolButton3Click);
    // A reload may leave the same row number current, or no row at all, without a row change being
    // signalled; this connection covers that.
    connect(List, &ListFrame::rowsLoaded, this, &TForm_OA_Callboard::showContent);
    // This binds to the selection model the view has now. Setting another model on the view would
    // replace it, and the memo would stop following the selection.
    connect(List->ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TForm_OA_Callboard::showContent);
}

void TForm_OA_Callboard::showContent()
{
    // A negative row means nothing is selected, and the memo is then cleared rather than left with
    // the text of an earlier announcement.
    const int row = List->selectedRow();
    DBMemo1->setPlainText(row >= 0 ? List->fieldText(row, QStringLiteral("content")) : QString());
}

void TForm_OA_Callboard::openEditor(int mode)
{
    TForm_OA_Callboard_Edit1 editor(*this, mode);
    // Blocks until the editor closes. The editor works on this window's list by reference, so the
    // list's rows may have changed by the time it returns.
    editor.exec();
    showContent();
}

void TForm_OA_Callboard::ToolButton1Click()
{
    if (callboardRight("新增"))
        openEditor(0);
}

void TForm_OA_Callboard::ToolButton2Click()
{
    // The selection is tested first, so a click with no row selected does nothing and shows no
    // refusal.
    if (List->selectedRow() >= 0 && callboardRight("修改"))
        openEditor(1);
}

void TForm_OA_Callboard::ToolButton3Click()
{
    const int row = List->selectedRow();
    if (row < 0 || !callboardRight("删除"))
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    const qint64 id = List->keyAt(row);
    // The request is the table's name followed by a condition on this one key.
    const QJsonArray request{QLatin1String(CallboardTable), CallboardKeyCondition(id)};
    // The row leaves the list only once the call has succeeded; after a failure the list stays as
    // it was.
    if (CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) { return proxy.AA_Delete1(request); })) {
        List->RemoveRows({id});
        showContent();
    }
}

} // namespace xh::client
