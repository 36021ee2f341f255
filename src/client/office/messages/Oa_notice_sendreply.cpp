/*
 * Lets the operator pick recipients, write a message and send it. The caller sets SendReplyMode
 * and, for a reply, Reply before showing the dialog; the first show loads the recipients and
 * prefills the fields. The ticks in the list are the only record of who receives the message:
 * loading, 全选 and 全清 set them, and Send() reads them back through CheckedIds(). The dialog closes
 * itself after a successful send and otherwise stays open with its text.
 */
#include "Oa_notice_sendreply.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace xh::client {

namespace {
constexpr int IdColumn = 2;
}

TForm_OA_Notice_SendReply::TForm_OA_Notice_SendReply(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_OA_Notice_SendReply"));
    setWindowTitle(QStringLiteral("发送消息"));
    // The mailbox keeps this dialog on the stack, where deleting itself would be fatal; the
    // pop-up, which makes it with new, turns the attribute on.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(680, 450);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("收件人"), QStringLiteral("状态"), QStringLiteral("ID")});
    ListView1->setColumnWidth(0, 120);
    ListView1->setColumnHidden(IdColumn, true);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    N4 = new QAction(QStringLiteral("刷新"), ListView1);
    N4->setObjectName(QStringLiteral("N4"));
    N4->setShortcut(QKeySequence(Qt::Key_F5));
    // Added to the list for its context menu and to the dialog as well, so that F5 works while the
    // cursor is in the title or the text.
    N4->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ListView1->addAction(N4);
    addAction(N4);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("消息标题"));
    // Typing stops at the same limits the reply prefill keeps to, 50 for the title and 500 for the
    // text.
    Edit1->setMaxLength(NoticeTitleMax);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    LimitTypedText(Memo1, NoticeContentMax);
    auto *note = new QLabel(QStringLiteral("＊发送内容不能超过%1字符").arg(NoticeContentMax), this);
    note->setStyleSheet(QStringLiteral("color: grey"));

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("全选"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("全清"));
    SpeedButton2->setStyleSheet(QStringLiteral("color: green"));
    BitBtn1 = new QPushButton(QStringLiteral("发送(&S)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("退出(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Otherwise Enter in the title field would press 发送 and send an unfinished message.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("标题："), this));
    titleRow->addWidget(Edit1, 1);
    titleRow->addWidget(note);
    auto *right = new QVBoxLayout;
    right->addLayout(titleRow);
    right->addWidget(Memo1, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(ListView1, 2);
    middle->addLayout(right, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(SpeedButton2);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    auto *all = new QVBoxLayout(this);
    all->addLayout(middle, 1);
    all->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { checkAll(true); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { checkAll(false); });
    connect(N4, &QAction::triggered, this, &TForm_OA_Notice_SendReply::LoadRecipients);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_OA_Notice_SendReply::Send);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Rebuilds the list from the staff who have loginflag 1, without the operator. Ticks made by hand
// are lost on a refresh; in a reply the sender is ticked anew. When the fetch fails the list stays
// empty and the result is false.
bool TForm_OA_Notice_SendReply::LoadRecipients()
{
    // Painting is held back during the rebuild and must be switched on again on both paths, so
    // there is no early return in between.
    ListView1->setUpdatesEnabled(false);
    ListView1->clear();
    const int me = signIn().CurrentOperatorId;
    const std::optional<DataSet> staff = FetchDataSet(0, QStringLiteral("aa_staff"), QStringLiteral("staffid,name,loginstate"),
                                                      QStringLiteral("tablecode asc"), 1,
                                                      QStringLiteral("loginflag=1 and staffid<>%1").arg(me));
    if (staff) {
        const int idAt = staff->columnIndex(QStringLiteral("staffid"));
        const int nameAt = staff->columnIndex(QStringLiteral("name"));
        const int stateAt = staff->columnIndex(QStringLiteral("loginstate"));
        for (const QVariantList &row : staff->rows) {
            const int id = row.value(idAt).toInt();
            const bool online = row.value(stateAt).toLongLong() != 0;
            auto *item = new QTreeWidgetItem(ListView1, {row.value(nameAt).toString(), online ? QStringLiteral("在线") : QStringLiteral("离线"),
                                                         QString::number(id)});
            // The id is kept as a number in the hidden column, which is where CheckedIds() reads
            // it.
            item->setData(IdColumn, Qt::UserRole, id);
            item->setIcon(0, style()->standardIcon(online ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
            // In mode -1 nobody is ticked, whatever Reply holds. In a reply to sender 12 the row
            // with id 12 starts ticked; if 12 is not among the rows fetched, the list starts
            // without a tick and Send() asks for a recipient.
            const bool sender = SendReplyMode >= 0 && id == Reply.senderId;
            item->setCheckState(0, sender ? Qt::Checked : Qt::Unchecked);
        }
    }
    ListView1->setUpdatesEnabled(true);
    return staff.has_value();
}

// Returns the ids in list order; an empty result is what Send() reports as no recipient chosen.
QList<int> TForm_OA_Notice_SendReply::CheckedIds() const
{
    QList<int> ids;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListView1->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            ids << item->data(IdColumn, Qt::UserRole).toInt();
    }
    return ids;
}

bool TForm_OA_Notice_SendReply::Send()
{
    // Read once, so the count in the header and the ids sent beside it come from the same list.
    const QList<int> ids = CheckedIds();
    if (ids.isEmpty()) {
        ShowInfo(QStringLiteral("请选择收件人！"));
        return false;
    }
    // The checks stop at the first thing missing and put the cursor in that field, without a call
    // to the server.
    if (Edit1->text().isEmpty()) {
        ShowInfo(QStringLiteral("标题不能为空！"));
        Edit1->setFocus();
        return false;
    }
    if (Memo1->toPlainText().isEmpty()) {
        ShowInfo(QStringLiteral("发送内容不能为空！"));
        Memo1->setFocus();
        return false;
    }
    const int me = signIn().CurrentOperatorId;
    const std::optional<QJsonArray> reply = CallReply(QStringLiteral("发送失败！"), [&](auto &proxy) {
        return proxy.OA_OPnotice(NoticeSendHeader(me, Edit1->text(), Memo1->toPlainText(), int(ids.size())), NoticeOperatorIds(ids));
    });
    // No reply means the call itself failed. The dialog stays open with ticks and text, so the
    // operator can try again.
    if (!reply) {
        Edit1->setFocus();
        return false;
    }
    // Element 6 holds the server's own words when it refuses; an empty text means the message was
    // sent.
    const QString status = reply->at(6).toString();
    if (!status.isEmpty()) {
        ShowInfo(status);
        Edit1->setFocus();
        return false;
    }
    ShowInfo(QStringLiteral("消息发送成功！"));
    // accept() comes after the notice, so the dialog stays behind it until the operator has
    // confirmed.
    accept();
    return true;
}

void TForm_OA_Notice_SendReply::checkAll(bool on)
{
    // Works on the rows present now; a later refresh sets the ticks afresh.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void TForm_OA_Notice_SendReply::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, for example after being minimised. Loading again would
    // undo the ticks and overwrite what has been typed.
    if (shown_)
        return;
    shown_ = true;
    LoadRecipients();
    // Both reply modes, 0 from the mailbox and 1 from the pop-up, are prefilled; -1 leaves the
    // fields empty.
    if (SendReplyMode >= 0) {
        const NoticeReplyDraft draft = NoticeReplyPrefill(Reply);
        Edit1->setText(draft.title);
        Memo1->setPlainText(draft.content);
    }
    Edit1->setFocus();
}

void TForm_OA_Notice_SendReply::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Enforces the smallest size by resizing back: 600 by 500 becomes 680 by 500. The event this
    // causes passes both tests, so it does not repeat.
    if (event->size().width() < 680 || event->size().height() < 450)
        resize(qMax(680, event->size().width()), qMax(450, event->size().height()));
}

} // namespace xh::client
