/*
 * Runs the list window of one dictionary member: it turns the member's description into the list
 * frame's configuration and carries out add, edit, delete and delete-all on the rows. The handlers
 * read the current member through a pointer and test the user's right before a dialog opens or the
 * server is called. Deleted rows leave the list only after the server call succeeded. In the
 * system dictionary's window a click on an entry swaps the pointer, the row source and the filter,
 * while buttons and rights stay as first configured.
 */
#include "client/masterdata/dictionaries/DictionaryList.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/masterdata/dictionaries/DictionaryCalls.h"
#include "client/masterdata/dictionaries/DictionaryRecord.h"
#include "client/foundation/helpers/ServerCalls.h"

#include <QAction>
#include <QSet>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <memory>

namespace xh::client {

namespace {

ListFrameConfig dictionaryListConfig(const DictionaryMember &m)
{
    ListFrameConfig c;
    c.caption = m.listCaption;
    c.minimumSize = m.listMinimum;
    c.dialog = true;
    c.view = m.view;
    c.ownFields = QStringLiteral("useflag,") + m.key;
    c.keyField = m.key;
    c.codeField = m.nameColumn();
    c.orderBy = m.orderBy;
    c.showCondition = m.listFilter;
    c.paged = false;
    c.checkable = false;
    c.fixedColumns = m.columns;
    c.sortStyle = ListSortStyle::TextDescendingFirst;
    c.stoppedField = QStringLiteral("useflag");
    c.rememberQueryField = false;
    c.exportRight = m.exportList.code;
    c.exportRefusal = m.exportList.refusal;
    return c;
}

} // namespace

// The configuration is built from the parameter because member_ is not yet set while the base
// class is constructed. Only a pointer is kept, so the member must outlive the dialog; those from
// Dictionary() live in a static list.
DictionaryListDialog::DictionaryListDialog(const DictionaryMember &member, QWidget *parent)
    : ListFrame(dictionaryListConfig(member), parent), member_(&member)
{
    setObjectName(member.listName);
    ListFieldList = member.listFields;
    resize(member.listSize.expandedTo(member.listMinimum));

    SpBtAdd = AddToolButton(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
    SpBtEdit = AddToolButton(QStringLiteral("SpBtEdit"), QStringLiteral("修改"));
    SpBtDelete = AddToolButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
    // N6 and N8 name actions the frame already has; only N4 is a new entry and needs its own
    // connection below.
    N6 = Named(RefreshAction, "N6");
    N4 = AddPopupEntry(QStringLiteral("N4"), QStringLiteral("全部删除"));
    N8 = Named(ExportAction, "N8");

    connect(SpBtAdd, &QToolButton::clicked, this, &DictionaryListDialog::SpBtAddClick);
    connect(SpBtEdit, &QToolButton::clicked, this, &DictionaryListDialog::SpBtEditClick);
    connect(SpBtDelete, &QToolButton::clicked, this, &DictionaryListDialog::SpBtDeleteClick);
    connect(N4, &QAction::triggered, this, &DictionaryListDialog::N4Click);
}

bool DictionaryListDialog::isSystemRow(int row) const
{
    // The tests run left to right: a member without a system flag or a row of -1 gives false
    // before any field is read.
    return !member_->systemFlag.isEmpty() && row >= 0 && fieldValue(row, member_->systemFlag).toBool();
}

void DictionaryListDialog::showSavedRecord(qint64 key, const xh::DataSet &saved)
{
    std::optional<FetchFailure> failure;
    const std::optional<xh::DataSet> read =
        FetchDataSet(0, config().view, ListFieldList, config().orderBy, 1, Equals(config().keyField, key), &failure);
    // An answer without rows counts as not read back, just like a failed fetch; in both cases the
    // saved values go into the list.
    const bool readBack = read && read->rowCount() > 0;
    PutRecord(key, readBack ? *read : saved, true);
    // The row is found by its key, not by a remembered position, since the record may be new to
    // the list.
    for (int r = 0; r < listRowCount(); ++r)
        if (keyAt(r) == key) {
            selectRow(r);
            break;
        }
    if (readBack)
        return;
    // A failed fetch carries its own reason and reports it with the text; an empty answer has
    // none, so the text is shown alone.
    if (failure)
        failure->report(SavedButNotReadText);
    else
        ShowInfo(SavedButNotReadText);
}

QString DictionaryListDialog::ShowCondition() const
{
    return member_->listFilter;
}

void DictionaryListDialog::showMember(const DictionaryMember &member)
{
    // Set first, so that ShowCondition and the handlers already answer for the new member during
    // the calls below.
    member_ = &member;
    // Only the settings that differ between entries change; the export right and name column stay
    // from the first entry. 入库类型 and 出库类型 even share their view and differ only in the filter
    // applied last, "typeflag=0" against "typeflag=1".
    ChangeRowSource([&member](ListFrameConfig &c) {
        c.view = member.view;
        c.ownFields = QStringLiteral("useflag,") + member.key;
        c.keyField = member.key;
        c.orderBy = member.orderBy;
        c.fixedColumns = member.columns;
    });
    ListFieldList = member.listFields;
    ApplyListCondition(member.listFilter);
}

void DictionaryListDialog::SpBtAddClick()
{
    if (!HasRight(member_->add.code)) {
        ShowInfo(member_->add.refusal);
        return;
    }
    openRecord(0);
}

void DictionaryListDialog::SpBtEditClick()
{
    if (selectedRow() < 0)
        return;
    if (!HasRight(member_->edit.code)) {
        ShowInfo(member_->edit.refusal);
        return;
    }
    openRecord(1);
}

void DictionaryListDialog::ListView1DblClick()
{
    // Going through the button's handler keeps the selection and right checks the same for a
    // double click.
    SpBtEditClick();
}

void DictionaryListDialog::openRecord(int editMode)
{
    DictionaryRecordDialog dialog(*member_, this);
    // 0 is a new record, 1 edits the selected row; the mode must be set before exec starts the
    // dialog.
    dialog.EditMode = editMode;
    dialog.exec();
}

void DictionaryListDialog::SpBtDeleteClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (!HasRight(member_->remove.code)) {
        ShowInfo(member_->remove.refusal);
        return;
    }
    if (isSystemRow(row)) {
        ShowInfo(QStringLiteral("系统默认数据，不能删除！"));
        return;
    }
    if (!AskQuestion(QStringLiteral("是否确定删除数据？")))
        return;
    // The key is read once, so the record deleted on the server and the row taken from the list
    // are the same.
    const qint64 key = keyAt(row);
    if (!CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) {
            return proxy.AA_Delete1(DictionaryDeleteRequest(*member_, key));
        })) {
        return;
    }
    RemoveRows({key});
}

void DictionaryListDialog::N4Click()
{
    if (listRowCount() == 0)
        return;
    if (!HasRight(member_->removeAll.code)) {
        ShowInfo(member_->removeAll.refusal);
        return;
    }
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    if (!CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) {
            return proxy.AA_Delete1(DictionaryDeleteAllRequest(*member_));
        })) {
        return;
    }
    // Every row went but the system's own, which stay in their order.
    QSet<qint64> gone;
    // The keys are collected before anything is removed, because removing rows inside the loop
    // would shift the indexes. Without a system flag every shown row is collected.
    for (int r = 0; r < listRowCount(); ++r)
        if (!isSystemRow(r))
            gone.insert(keyAt(r));
    RemoveRows(gone);
}

// ------------------------------------------------------------------------ 系统字典

TForm_AA_BaseInfo::TForm_AA_BaseInfo(QWidget *parent) : DictionaryListDialog(Dictionary(DictionaryKind::BaseInfo), parent)
{
    // The frame's tree shows the entries; a click shows an entry's rows.
    disconnect(TreeView1, &QTreeView::clicked, this, &ListFrame::TreeView1Click);
    entries_ = new QStandardItemModel(this);
    for (const DictionaryMember *m : SystemDictionaryEntries()) {
        // The caption is also the key by which TreeView1Click finds the entry, so it must be
        // unique and is not editable.
        auto *item = new QStandardItem(m->nodeText);
        item->setEditable(false);
        entries_->appendRow(item);
    }
    TreeView1->setModel(entries_);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row 0 is the member the base class was built with, so tree and list agree without loading
    // again.
    TreeView1->setCurrentIndex(entries_->index(0, 0));
    PageControl1->tabBar()->hide();
    PageControl1->setMinimumWidth(145);
    PageControl1->show();
    // The tree gets 145 pixels and the list the rest: 455 in a window 600 wide.
    Splitter1->setSizes({145, width() - 145});
    connect(TreeView1, &QTreeView::clicked, this, &TForm_AA_BaseInfo::TreeView1Click);
}

void TForm_AA_BaseInfo::TreeView1Click()
{
    const QModelIndex current = TreeView1->currentIndex();
    if (!current.isValid())
        return;
    const QString text = current.data().toString();
    for (const DictionaryMember *m : SystemDictionaryEntries())
        if (m->nodeText == text) {
            showMember(*m);
            return;
        }
}

bool TForm_AA_BaseInfo::ShowEntry(const QString &nodeText)
{
    const QList<QStandardItem *> found = entries_->findItems(nodeText);
    if (found.isEmpty())
        return false;
    TreeView1->setCurrentIndex(found.first()->index());
    // Setting the current index emits no clicked signal, so the handler is called directly to load
    // the rows.
    TreeView1Click();
    return true;
}

void ShowDictionaryList(DictionaryKind kind, QWidget *owner)
{
    std::unique_ptr<DictionaryListDialog> list;
    if (kind == DictionaryKind::BaseInfo)
        list = std::make_unique<TForm_AA_BaseInfo>(owner);
    else
        list = std::make_unique<DictionaryListDialog>(Dictionary(kind), owner);
    // The call returns when the window closes; the unique_ptr then deletes the dialog, which also
    // takes it off its owner's children.
    list->ExecModal();
}

} // namespace xh::client
