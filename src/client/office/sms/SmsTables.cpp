/*
 * Serves two tables, templates and sending rules, with one list dialog and one editor base; what
 * differs between them sits in an SmsTableKind: table, key, rights, list layout and editor
 * factory. SmsTableDialog checks the user's right, then opens the kind's editor or deletes through
 * AA_Delete1. An editor takes its record from the list's row with takeListRecord and saves through
 * saveNamedRecord, which leads to saveNew (AA_Insert1) or saveChange (AA_Update1). After a save
 * the list refreshes that one record, so list and editor stay in step without a full reload.
 */
#include "client/office/sms/SmsTables.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/office/sms/Oa_smscase_edit1.h"
#include "client/office/sms/Oa_smsrule_edit1.h"
#include "common/pinyin.h"

#include <QAction>
#include <QJsonArray>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// The settings both lists share: ordered by name, unpaged and without check boxes. The view is
// what the list reads; writes go to the kind's table, which can be a different one.
ListFrameConfig TableList(const QString &caption, const QString &view, const QString &ownFields, const QString &key, rights::Function window)
{
    ListFrameConfig c;
    c.caption = caption;
    c.minimumSize = QSize(430, 500);
    c.view = view;
    c.ownFields = ownFields;
    c.keyField = key;
    c.codeField = QStringLiteral("name");
    c.orderBy = QStringLiteral("name asc");
    c.paged = false;
    c.checkable = false;
    c.rememberQueryField = false;
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.stoppedField = QStringLiteral("useflag"); // a disabled row in magenta
    c.exportRight = window.action("导出").text();
    return c;
}

} // namespace

SmsTableKind SmsCaseKind()
{
    SmsTableKind k;
    k.caption = QStringLiteral("短信模板");
    k.table = QStringLiteral("oa_smscase");
    k.keyField = QStringLiteral("smscaseid");
    k.window = rights::function("短信模板");
    // Caption, key and window have to be set before this line, which reads all three; the refusal
    // text further down needs the caption too.
    k.list = TableList(k.caption, QStringLiteral("oa_smscase"), QStringLiteral("useflag,smscaseid,name,content"), k.keyField, k.window);
    k.list.fixedColumns = {{0, QStringLiteral("名称"), QStringLiteral("名称"), 100, QStringLiteral("name"), 0},
                           {1, QStringLiteral("内容"), QStringLiteral("内容"), 245, QStringLiteral("content"), 0}};
    k.list.exportRefusal = SmsTableRefusal(k, QStringLiteral("导出"));
    // The factory hands over a bare pointer; openEditor takes ownership of it.
    k.editor = [](SmsTableDialog &list, int mode) -> QDialog * { return new TForm_OA_SmsCase_Edit1(list, mode); };
    return k;
}

SmsTableKind SmsRuleKind()
{
    SmsTableKind k;
    k.caption = QStringLiteral("发送策略");
    k.table = QStringLiteral("oa_smsrule");
    k.keyField = QStringLiteral("smsruleid");
    k.window = rights::function("发送策略");
    // The list reads a view that also carries by_smscase, the template column, while inserts,
    // updates and deletes go to oa_smsrule. In this table the name field holds the occasion.
    k.list = TableList(k.caption, QStringLiteral("v_oa_smsrule"), QStringLiteral("useflag,smsruleid,smscaseid,name,by_smscase"), k.keyField,
                       k.window);
    k.list.fixedColumns = {{0, QStringLiteral("发送时机"), QStringLiteral("发送时机"), 160, QStringLiteral("name"), 0},
                           {1, QStringLiteral("短信模板"), QStringLiteral("短信模板"), 160, QStringLiteral("by_smscase"), 0}};
    k.list.exportRefusal = SmsTableRefusal(k, QStringLiteral("导出"));
    k.editor = [](SmsTableDialog &list, int mode) -> QDialog * { return new TForm_OA_SmsRule_Edit1(list, mode); };
    return k;
}

QString SmsTableRefusal(const SmsTableKind &kind, const QString &action)
{
    return RightToAddText(QStringLiteral("办公管理->") + kind.caption, action);
}

QString SmsTableRight(const SmsTableKind &kind, const char *action)
{
    return kind.window.action(action).text();
}

// The parameter is moved into kind_, so the body has to read kind_; the parameter is left without
// dependable contents.
SmsTableDialog::SmsTableDialog(SmsTableKind kind, QWidget *owner) : QDialog(owner), kind_(std::move(kind))
{
    setWindowTitle(kind_.caption);
    List = new ListFrame(kind_.list, this); // its 退出 and Escape close the dialog
    List->setObjectName(QStringLiteral("List"));
    ListFrame::Named(List->ListView1, "ListView1");
    ListFrame::Named(List->RefreshAction, "N6");
    ListFrame::Named(List->ExportAction, "N8");
    List->GridConfigAction->setVisible(false);
    SpBtAdd = List->AddToolButton(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
    SpBtEdit = List->AddToolButton(QStringLiteral("SpBtEdit"), QStringLiteral("修改"));
    SpBtDelete = List->AddToolButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
    N4 = List->AddPopupEntry(QStringLiteral("N4"), QStringLiteral("全部删除"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List);
    setMinimumSize(List->minimumSize());
    resize(List->minimumSize());

    connect(SpBtAdd, &QToolButton::clicked, this, &SmsTableDialog::SpBtAddClick);
    connect(SpBtEdit, &QToolButton::clicked, this, &SmsTableDialog::SpBtEditClick);
    connect(SpBtDelete, &QToolButton::clicked, this, &SmsTableDialog::SpBtDeleteClick);
    connect(N4, &QAction::triggered, this, &SmsTableDialog::N4Click);
    connect(List->ListView1, &QTableView::doubleClicked, this, &SmsTableDialog::SpBtEditClick);
}

// Mode 0 adds and mode 1 edits, each behind its own right. Adding, editing and double-clicking all
// come through here, so this check covers every way this dialog opens an editor.
void SmsTableDialog::openEditor(int mode)
{
    const QString right = SmsTableRight(kind_, mode == 0 ? "新增" : "修改");
    if (!HasRight(right)) {
        ShowInfo(SmsTableRefusal(kind_, mode == 0 ? QStringLiteral("新增") : QStringLiteral("修改")));
        return;
    }
    // The editor is also a child of this dialog, but the pointer destroys it on return, which
    // takes it out of the parent's children, so it is not deleted twice. Because exec blocks, the
    // editor's reference to this list stays valid throughout.
    std::unique_ptr<QDialog> editor(kind_.editor(*this, mode));
    editor->exec();
}

void SmsTableDialog::SpBtAddClick()
{
    openEditor(0);
}

void SmsTableDialog::SpBtEditClick()
{
    // Without a selected row nothing happens, not even the message about a missing right.
    if (List->selectedRow() >= 0)
        openEditor(1);
}

void SmsTableDialog::SpBtDeleteClick()
{
    const int row = List->selectedRow();
    if (row < 0)
        return;
    if (!HasRight(SmsTableRight(kind_, "删除"))) {
        ShowInfo(SmsTableRefusal(kind_, QStringLiteral("删除")));
        return;
    }
    // The same words as 全部删除, though one row goes.
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    const qint64 id = List->keyAt(row);
    // The request is the table and a condition on the key, so a kind with a wrong keyField would
    // delete by the wrong column. Once the call succeeds the row is taken out by its id and the
    // list is not read again.
    const QJsonArray request{kind_.table, Equals(kind_.keyField, id)};
    if (CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) { return proxy.AA_Delete1(request); }))
        List->RemoveRows({id});
}

void SmsTableDialog::N4Click()
{
    // An empty list ends here, before the right is checked or the question asked.
    if (List->listRowCount() == 0)
        return;
    if (!HasRight(SmsTableRight(kind_, "删除"))) {
        ShowInfo(SmsTableRefusal(kind_, QStringLiteral("删除")));
        return;
    }
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    // The request carries no key condition, unlike that of SpBtDeleteClick, and afterwards the
    // list is read again with its starting condition instead of having rows removed.
    const QJsonArray request{kind_.table, QString()};
    if (CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) { return proxy.AA_Delete1(request); }))
        List->ApplyListCondition(kind_.list.showCondition);
}

// The list dialog becomes the parent and is also kept by reference, so an editor must not outlive
// it.
SmsRecordEditor::SmsRecordEditor(SmsTableDialog &list, int mode) : MasterDialogBase(&list), list_(list), walker_(list.List)
{
    EditMode = mode;
}

// openEditor has checked the right for one mode only, so the editor checks both again: a user who
// may edit but not add gets BitBtn2 enabled and BitBtn1 disabled.
void SmsRecordEditor::FormShow()
{
    BitBtn1->setEnabled(HasRight(SmsTableRight(list_.kind(), "新增")));
    BitBtn2->setEnabled(HasRight(SmsTableRight(list_.kind(), "修改")));
    MasterDialogBase::FormShow();
}

// Without a current record the result is an empty text, the same as for an empty field; callers
// that need to tell them apart have to check listRow.
QString SmsRecordEditor::listField(const char *field) const
{
    const int row = listRow();
    return row < 0 ? QString() : list_.List->fieldText(row, QLatin1String(field));
}

// Sets RecordId, on which saveChange later builds its condition. A new record gets 0; otherwise
// the key is read from the list's row, and both kinds name it in their ownFields. False means
// there is no row to edit, and RecordId then keeps its earlier value.
bool SmsRecordEditor::takeListRecord(int mode)
{
    if (mode == 0) {
        RecordId = 0;
        return true;
    }
    if (listRow() < 0)
        return false;
    RecordId = listField(list_.kind().keyField.toLatin1().constData()).toLongLong();
    return true;
}

bool SmsRecordEditor::saveNew(const QString &columns, const QString &values, const QString &name, const QString &caption, QWidget *focus)
{
    const SmsTableKind &k = list_.kind();
    // The fourth element is the duplicate check, a condition on rows that already have this name.
    const QJsonArray request{k.table, columns, values, EqualsText(QStringLiteral("name"), name), caption, k.keyField};
    const std::optional<QJsonArray> reply = CallAccepted(QStringLiteral("保存失败！"), [&](auto &proxy) { return proxy.AA_Insert1(request); });
    // Success needs two things: an accepted reply and a whole number as its second element, the
    // new record's id. A reply without such a number counts as a failed save.
    const std::optional<qint64> stored = reply ? StoredWhole(reply->at(1).toString()) : std::nullopt;
    const bool ok = stored.has_value();
    const qint64 id = stored.value_or(0);
    // Shown here just for a reply without a usable id; for a refused call the text was already
    // handed to CallAccepted.
    if (reply && !ok)
        ShowInfo(QStringLiteral("保存失败！"));
    if (!ok) {
        focus->setFocus();
        return false;
    }
    // The list gets the new record first, then the editor is loaded in mode 0 for the next one.
    // That is why saveNamedRecord returns from this path without calling changeSaved.
    list_.List->listRefreshRecord(int(id));
    LoadRecord(0);
    return true;
}

// Checks the name, then inserts a new record whole or updates an existing one with just the
// columns that differ from the saved values. True means that nothing is left to save, also when
// nothing had changed; on false the focus is back on the given widget.
bool SmsRecordEditor::saveNamedRecord(int mode, const NamedRecord &record, const QString &caption, QWidget *focus,
                                      const std::function<void()> &changeSaved)
{
    if (record.name.isEmpty()) {
        ShowInfo(caption + QStringLiteral("不能为空！"));
        focus->setFocus();
        return false;
    }
    if (mode == 0)
        return saveNew(record.newColumns, record.newValues, record.name, caption, focus);
    // recordChanged is the editor's own test and has to agree with the comparisons below: if it
    // reported a change none of them finds, an update with nothing to set would be sent.
    if (!recordChanged())
        return true;
    const bool renamed = record.name != record.savedName;
    SetList set;
    // namecode is derived from the name, so the two are written together and cannot drift apart.
    if (renamed)
        set.text(QStringLiteral("name"), record.name).text(QStringLiteral("namecode"), xh::PinyinCode(record.name));
    if (record.ownChanges)
        record.ownChanges(set);
    // Despite its name, useflag is 1 for a stopped record and 0 for one in use, as the list's
    // stoppedField expects.
    if (record.stopped != record.savedStopped)
        set.number(QStringLiteral("useflag"), record.stopped ? 1 : 0);
    if (!saveChange(set.text(), renamed ? std::optional<QString>(record.name) : std::nullopt, focus))
        return false;
    // Runs once the update has gone through; after a failure it is skipped, so what the editor
    // holds as saved is not moved on.
    changeSaved();
    return true;
}

bool SmsRecordEditor::saveChange(const QString &set, const std::optional<QString> &newName, QWidget *focus)
{
    const SmsTableKind &k = list_.kind();
    const QString key = Equals(k.keyField, RecordId);
    // Without a new name the duplicate check is a condition no row meets.
    const QString duplicate = newName ? EqualsText(QStringLiteral("name"), *newName) : k.keyField + QStringLiteral("<0");
    // The order is fixed: table, columns to set, key condition, duplicate condition, key condition
    // again. For template 7 with an unchanged name, the fourth element is "smscaseid<0".
    const QJsonArray request{k.table, set, key, duplicate, key};
    if (!CallDone(QStringLiteral("保存失败！"), [&](auto &proxy) { return proxy.AA_Update1(request); })) {
        focus->setFocus();
        return false;
    }
    list_.List->listRefreshRecord(int(RecordId));
    return true;
}

} // namespace xh::client
