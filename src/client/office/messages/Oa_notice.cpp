/*
 * Shows the operator's received and sent messages in a list frame and runs the actions on them.
 * Folder nodes and the keyword become SQL conditions from NoticeCalls, which the overrides hand to
 * the frame; the rows it loads feed the text box and the actions. Marking read and deleting go to
 * the server first, and the list changes after the server has agreed. Composing is left to a modal
 * dialog that is given the selected row when it is a reply.
 */
#include "Oa_notice.h"
#include "common/rightcodes.h"

#include "NoticeCalls.h"
#include "Oa_notice_sendreply.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SignInState.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QSet>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace xh::client {

namespace {

const QString ReadCaption = QStringLiteral("已读");

QString refusal(const char *action)
{
    return RightToAddText(QStringLiteral("办公管理->内部消息"), QString::fromUtf8(action));
}

ListFrameConfig noticeListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("内部消息");
    c.minimumSize = QSize(835, 500);
    c.view = QStringLiteral("v_oa_notice a");
    // These fields have no column of their own except state, but the actions read them by name:
    // flag and state decide whether a row can be marked read, senderid and content fill a reply,
    // and content feeds the text box.
    c.ownFields = QStringLiteral("noticeid,flag,senderid,state,content");
    c.keyField = QStringLiteral("noticeid");
    c.codeField = QStringLiteral("title");
    c.orderBy = QStringLiteral("noticeid desc");
    // 全部删除 deletes by condition on the server but takes the rows out of the list by key, so the
    // two agree as long as the list holds the whole result.
    c.paged = false;
    c.checkable = false;
    c.fixedColumns = {
        {0, ReadCaption, ReadCaption, 40, QStringLiteral("state"), 0},
        {1, QStringLiteral("发件人"), QStringLiteral("发件人"), 100, QStringLiteral("by_sender"), 0},
        {2, QStringLiteral("发件时间"), QStringLiteral("发件时间"), 140, QStringLiteral("senddate"), 0},
        {3, QStringLiteral("标题"), QStringLiteral("标题"), 200, QStringLiteral("title"), 0},
        {4, QStringLiteral("收件人"), QStringLiteral("收件人"), 100, QStringLiteral("by_recer"), 0},
        {5, QStringLiteral("收件时间"), QStringLiteral("收件时间"), 140, QStringLiteral("recdate"), 0},
    };
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.searchLabel = QStringLiteral("请输入查询关键词：");
    // The one search field contributes no condition; QueryCondition() builds it from the keyword
    // and the folder.
    c.searchFields = {{QString(), [](const QString &) { return QString(); }}};
    c.rememberQueryField = false;
    return c;
}

int me()
{
    return signIn().CurrentOperatorId;
}

} // namespace

// Fits the general list frame to the mailbox. The folder tree is filled before the signals are
// connected, and the text box exists before showContent() can be called.
TForm_OA_Notice::TForm_OA_Notice(QWidget *parent) : ListFrame(noticeListConfig(), parent)
{
    setObjectName(QStringLiteral("Form_OA_Notice"));
    SpBtAdd = AddToolButton(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
    SpBtEdit = AddToolButton(QStringLiteral("SpBtEdit"), QStringLiteral("回复"));
    SpBtDelete = AddToolButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
    Named(SpeedButton3, "SpeedButton3");
    N6 = Named(RefreshAction, "N6");
    N6->setShortcut(QKeySequence(Qt::Key_F5));
    AddPopupSeparator();
    N4 = AddPopupEntry(QStringLiteral("N4"), QStringLiteral("全部删除"));
    ExportAction->setVisible(false);
    GridConfigAction->setVisible(false);

    PageControl1->setTabText(0, QStringLiteral("类别"));
    PageControl1->show();
    fillFolders();

    auto *tabs = new QTabWidget(this);
    DBMemo1 = new QPlainTextEdit(tabs);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setStyleSheet(QStringLiteral("color: grey"));
    tabs->addTab(DBMemo1, QStringLiteral("消息内容"));
    AddBelowList(tabs, true);

    connect(SpBtAdd, &QToolButton::clicked, this, &TForm_OA_Notice::SpBtAddClick);
    connect(SpBtEdit, &QToolButton::clicked, this, &TForm_OA_Notice::SpBtEditClick);
    connect(SpBtDelete, &QToolButton::clicked, this, &TForm_OA_Notice::SpBtDeleteClick);
    connect(N4, &QAction::triggered, this, &TForm_OA_Notice::N4Click);
    connect(ListView1, &QTableView::clicked, this, [this](const QModelIndex &index) { MarkRead(index.row(), index.column()); });
    // Both signals are needed: loading can change the rows without a change of current row, and
    // moving through the list loads nothing.
    connect(this, &ListFrame::rowsLoaded, this, &TForm_OA_Notice::showContent);
    // The connection is to the selection model the view has now. Giving the view another model
    // later would replace it and silently lose this connection.
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TForm_OA_Notice::showContent);
}

// Numbers the nodes in the order they are made, parent before children: 收件箱 0, its days 1 to 3,
// 发件箱 4, its days 5 to 7. NoticeFolderCondition() does its arithmetic on these numbers, so adding
// or reordering a folder here means changing it there as well.
void TForm_OA_Notice::fillFolders()
{
    auto *model = new QStandardItemModel(TreeView1);
    int index = 0;
    for (const char *box : {"收件箱", "发件箱"}) {
        auto *top = new QStandardItem(QString::fromUtf8(box));
        top->setData(QVariant::fromValue(NODEDATA{index++, 0, top->text(), {}, {}}), NodeDataRole);
        for (const char *day : {"今天", "昨天", "本月"}) {
            auto *child = new QStandardItem(QString::fromUtf8(day));
            child->setData(QVariant::fromValue(NODEDATA{index++, 0, child->text(), {}, {}}), NodeDataRole);
            top->appendRow(child);
        }
        model->appendRow(top);
    }
    TreeView1->setModel(model);
    TreeView1->expandAll();
}

QString TForm_OA_Notice::ShowCondition() const
{
    return NoticeTodayCondition(me());
}

// The id is the folder number given in fillFolders(), for top folders and days alike, so the
// second argument is not needed.
QString TForm_OA_Notice::TreeCondition(const NODEDATA &node, bool) const
{
    return NoticeFolderCondition(node.id, me());
}

std::optional<QString> TForm_OA_Notice::QueryCondition() const
{
    // Within the selected folder; without one, within all of the operator's own mail.
    const std::optional<NODEDATA> node = SelectedNode(TreeView1);
    // The outer brackets hold the "or" together once the search appends " and (…)"; without them
    // "and" would bind first and the keyword would apply to the sent mail alone. For operator 7:
    // ((a.flag=1 and a.recerid=7) or (a.flag=0 and a.senderid=7)).
    const QString folder = node ? NoticeFolderCondition(node->id, me())
                                : QStringLiteral("(%1 or %2)").arg(NoticeFolderCondition(0, me()), NoticeFolderCondition(4, me()));
    return NoticeSearchCondition(folder, Edit1->text());
}

void TForm_OA_Notice::showContent()
{
    const int row = selectedRow();
    // Without a selected row the box is emptied, so the text of a message no longer listed does
    // not linger.
    DBMemo1->setPlainText(row >= 0 ? fieldText(row, QStringLiteral("content")) : QString());
}

bool TForm_OA_Notice::MarkRead(int row, int column)
{
    // The column is recognised by its heading, not its number, so the test still holds if the
    // columns are shown in another order.
    if (row < 0 || row >= listRowCount() || shownModel()->headerData(column, Qt::Horizontal).toString() != ReadCaption)
        return false;
    // A state other than 0 is already read, and flag 0 is the operator's own sent copy; neither
    // causes a request.
    if (fieldValue(row, QStringLiteral("state")).toLongLong() != 0 || fieldValue(row, QStringLiteral("flag")).toInt() == 0)
        return false;
    // Key and operator are taken before the call, so the request and the later rewrite name the
    // same message.
    const qint64 id = keyAt(row);
    const int m = me();
    const std::optional<QJsonArray> reply = CallReply(
        QStringLiteral("标记消息已读失败！"),
        [&](auto &proxy) { return proxy.OA_OPnotice(NoticeReadHeader(m, id), NoticeOperatorIds({m})); }, CallFailureTold::Logged);
    // No reply means the call failed; text in element 6 is the server's refusal. In both cases the
    // row stays as it is.
    if (!reply || !reply->at(6).toString().isEmpty())
        return false;
    // The row as the server keeps it now (read, with its read time).
    RewriteRecord(id, false);
    return true;
}

// Mode 0 copies the selected row into the dialog, so the caller must have checked that there is
// one; -1 opens it blank. Mode and source are set before exec() because the dialog reads them when
// it is first shown.
void TForm_OA_Notice::compose(int mode)
{
    TForm_OA_Notice_SendReply dialog(this);
    dialog.SendReplyMode = mode;
    if (mode == 0) {
        const int row = selectedRow();
        dialog.Reply = {fieldText(row, QStringLiteral("title")), fieldText(row, QStringLiteral("content")),
                        fieldText(row, QStringLiteral("by_sender")), fieldText(row, QStringLiteral("senddate")),
                        fieldValue(row, QStringLiteral("senderid")).toInt()};
    }
    dialog.exec();
}

void TForm_OA_Notice::SpBtAddClick()
{
    if (!HasRight(rights::right("内部消息", "新增").text())) {
        ShowInfo(refusal("新增"));
        return;
    }
    compose(-1);
}

void TForm_OA_Notice::SpBtEditClick()
{
    // The checks run from the cheapest: no row ends quietly, a message of one's own is explained,
    // and the right comes last. A reply is a new message, so it asks for the right 新增.
    const int row = selectedRow();
    if (row < 0)
        return;
    if (fieldValue(row, QStringLiteral("flag")).toInt() == 0) {
        ShowInfo(QStringLiteral("该消息由您发出，不需回复！"));
        return;
    }
    if (!HasRight(rights::right("内部消息", "新增").text())) {
        ShowInfo(refusal("新增"));
        return;
    }
    compose(0);
}

void TForm_OA_Notice::SpBtDeleteClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (!HasRight(rights::right("内部消息", "删除").text())) {
        ShowInfo(refusal("删除"));
        return;
    }
    // The same words as 全部删除, though one row goes.
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    // The key is read before the call, and the row leaves the list after the server has reported
    // success; a failed delete leaves the list unchanged.
    const qint64 id = keyAt(row);
    if (CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) {
            return proxy.AA_Delete1(xh::transport::textArray({QStringLiteral("oa_notice"), QStringLiteral("noticeid=%1").arg(id)}));
        }))
        RemoveRows({id});
}

void TForm_OA_Notice::N4Click()
{
    if (listRowCount() == 0)
        return;
    if (!HasRight(rights::right("内部消息", "删除").text())) {
        ShowInfo(refusal("删除"));
        return;
    }
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    // The rows listed, as the list's condition names them (never another's: the server reads
    // and deletes only the operator's own).
    const QString listed = NoticeListedRows(ListCondition);
    if (!CallDone(QStringLiteral("删除失败！"),
                  [&](auto &proxy) { return proxy.AA_Delete1(xh::transport::textArray({QStringLiteral("oa_notice"), listed})); }))
        return;
    // The keys are collected first and removed together, since taking rows out inside the loop
    // would shift the row numbers it counts on.
    QSet<qint64> keys;
    for (int row = 0; row < listRowCount(); ++row)
        keys.insert(keyAt(row));
    RemoveRows(keys);
}

} // namespace xh::client
