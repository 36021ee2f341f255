/*
 * Lays out a send dialog, recipients on the left and content on the right, whose derived class
 * supplies the recipients (Load) and the message kind (Kind). The first show runs Load, which
 * fills the table through AddRecipient. The table is the one store of recipients: sending reads
 * them back from its rows, so removing a row is all that deleting takes. Sending then cleans the
 * content, builds the header and the recipient array and passes both to OA_Mysms.
 */
#include "client/office/sms/SmsListDialog.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

constexpr int IdColumn = 2;

} // namespace

SmsListDialog::SmsListDialog(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("发送短信"));
    setMinimumSize(835, 507);
    resize(835, 507);

    ToolButton1 = TextToolButton(QStringLiteral("ToolButton1"), QStringLiteral("发送"), this);
    ToolButton3 = TextToolButton(QStringLiteral("ToolButton3"), QStringLiteral("删除"), this);
    ToolButton4 = TextToolButton(QStringLiteral("ToolButton4"), QStringLiteral("    退出    "), this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(ToolButton1);
    bar->addWidget(ToolButton3);
    bar->addWidget(ToolButton4);
    bar->addStretch();

    ListView1 = new QTableWidget(0, 3, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalHeaderLabels({QStringLiteral("接收号码"), QStringLiteral("接收人"), QString()});
    ListView1->setColumnWidth(0, 135);
    ListView1->setColumnWidth(1, 120);
    ListView1->setColumnHidden(IdColumn, true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setAlternatingRowColors(true);
    ListView1->verticalHeader()->hide();
    ListView1->setFixedWidth(280);

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAcceptRichText(false);
    ContentColumn = new QVBoxLayout;
    ContentColumn->addWidget(new QLabel(QStringLiteral("短信内容："), this));
    ContentColumn->addWidget(Memo1, 1);

    StatusBar1 = new PanelStatusBar(3, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setPanelText(0, QStringLiteral("发送数量：0"));
    StatusBar1->setPanelText(1, QStringLiteral("字符数：0"));
    StatusBar1->setPanelText(2, SmsChargeHint);

    auto *body = new QHBoxLayout;
    body->addWidget(ListView1);
    body->addLayout(ContentColumn, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);

    connect(ToolButton1, &QToolButton::clicked, this, &SmsListDialog::ToolButton1Click);
    connect(ToolButton3, &QToolButton::clicked, this, &SmsListDialog::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &QDialog::reject);
    // Counts UTF-16 units as typed, line breaks included, while the queued content has none: "ab",
    // a line break and "cd" show 5 and queue 4.
    connect(Memo1, &QTextEdit::textChanged, this,
            [this] { StatusBar1->setPanelText(1, QStringLiteral("字符数：%1").arg(Memo1->toPlainText().size())); });
}

// Loading waits for the first show because Load is pure virtual and cannot run from this
// constructor, and because openers set the dialog's fields between construction and exec.
void SmsListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    // Set before Load, so that a further show event, even one arriving while Load runs, does not
    // add the recipients a second time.
    loaded_ = true;
    Load();
    ShowCount();
}

void SmsListDialog::AddRecipient(const SmsRecipient &r)
{
    // A recipient without a number is left out silently, so the count shown covers the rows that
    // can be sent to. Duplicates are not looked for: the same person added twice gets two rows.
    if (r.mobile.isEmpty())
        return;
    const int row = ListView1->rowCount();
    ListView1->insertRow(row);
    ListView1->setItem(row, 0, new QTableWidgetItem(r.mobile));
    ListView1->setItem(row, 1, new QTableWidgetItem(r.name));
    auto *id = new QTableWidgetItem(QString::number(r.id));
    // The id is kept as a number beside its text; Recipients reads this one.
    id->setData(Qt::UserRole, r.id);
    ListView1->setItem(row, IdColumn, id);
}

QList<SmsRecipient> SmsListDialog::Recipients() const
{
    QList<SmsRecipient> list;
    // The items are used without a null check, which holds because AddRecipient fills all three
    // columns of each row. Code that inserts rows another way has to do the same.
    for (int row = 0; row < ListView1->rowCount(); ++row)
        list << SmsRecipient{ListView1->item(row, IdColumn)->data(Qt::UserRole).toLongLong(), ListView1->item(row, 0)->text(),
                             ListView1->item(row, 1)->text()};
    return list;
}

void SmsListDialog::ShowCount()
{
    StatusBar1->setPanelText(0, QStringLiteral("发送数量：%1").arg(ListView1->rowCount()));
}

void SmsListDialog::ToolButton3Click()
{
    const int row = ListView1->currentRow();
    // A table can keep a current row while nothing is selected, so both are checked before a row
    // is taken.
    if (row < 0 || !ListView1->selectionModel()->hasSelection())
        return;
    // Only the selected row goes, whatever the question's words.
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    ListView1->removeRow(row);
    ShowCount();
}

void SmsListDialog::ToolButton1Click()
{
    const QList<SmsRecipient> recipients = Recipients();
    // Nothing to send to, or no valid kind, ends the click without a message.
    if (recipients.isEmpty() || Kind() == 0)
        return;
    // Cleaned before the test, so content made of line breaks alone counts as empty, while spaces
    // do not. SmsQueueHeader cleans once more, which changes nothing.
    const QString content = CleanSmsContent(Memo1->toPlainText());
    if (content.isEmpty()) {
        ShowInfo(QStringLiteral("发送内容不能为空，请重新输入！"));
        Memo1->setFocus();
        return;
    }
    // The count comes from the same copy of the rows that fills the recipient array, so the two
    // agree.
    const QJsonArray header = SmsQueueHeader(int(recipients.size()), content, signIn().CurrentOperatorId, Kind());
    // After a failure the content stays in the box, ready for another try.
    if (!CallDone(QStringLiteral("发送失败！"), [&](auto &proxy) { return proxy.OA_Mysms(header, SmsRecipientArray(recipients)); })) {
        Memo1->setFocus();
        return;
    }
    Memo1->clear();
    ShowInfo(QStringLiteral("加入发送队列成功！"));
}

} // namespace xh::client
