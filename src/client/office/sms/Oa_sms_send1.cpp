/*
 * Queues one hand-typed message for one number. The constructor builds the form, starts the
 * content with the operator's signature and keeps the character count in step with it.
 * BitBtn2Click tests the right, checks number and content, and passes a header and a single
 * recipient to the server. The event filter makes Enter move from number to name to content. After
 * a success the dialog stays open for the next message.
 */
#include "client/office/sms/Oa_sms_send1.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/office/sms/SmsCalls.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace xh::client {

TForm_OA_Sms_Send1::TForm_OA_Sms_Send1(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_OA_Sms_Send1"));
    setWindowTitle(QStringLiteral("发送短信"));
    setFixedSize(604, 335);
    Edit5 = NamedLineEdit("Edit5", 50);
    Edit2 = NamedLineEdit("Edit2", 50);
    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Pasted text loses its formatting, as only plain text is sent.
    Memo1->setAcceptRichText(false);
    Label3 = new QLabel(QStringLiteral("0"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    PaintTextRed(Label3);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    auto *hint = new QLabel(SmsChargeHint, this);
    hint->setStyleSheet(QStringLiteral("color: gray"));
    BitBtn2 = DialogButton(QStringLiteral("BitBtn2"), QStringLiteral("发送(&S)"), this);
    BitBtn1 = DialogButton(QStringLiteral("BitBtn1"), QStringLiteral("退出(&C)"), this);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("手机号码："), this), 0, 0);
    fields->addWidget(Edit5, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("接收人："), this), 0, 2);
    fields->addWidget(Edit2, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("发送内容："), this), 1, 0, Qt::AlignTop);
    fields->addWidget(Memo1, 1, 1, 1, 3);
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("字符数："), this));
    count->addWidget(Label3);
    count->addWidget(hint);
    count->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(count);
    layout->addLayout(RightAlignedButtons({BitBtn2, BitBtn1}));

    Memo1->setPlainText(signIn().Signature);
    // The signature was set before textChanged is connected below, so the first count has to be
    // written here. The count is of UTF-16 units in the text as typed: a Chinese character counts
    // one, most emoji two or more.
    Label3->setText(QString::number(Memo1->toPlainText().size()));
    Edit5->installEventFilter(this);
    Edit2->installEventFilter(this);
    connect(Memo1, &QTextEdit::textChanged, this, [this] { Label3->setText(QString::number(Memo1->toPlainText().size())); });
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_OA_Sms_Send1::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

// The right tested here is 新增 of 发送短信, a different one from the 新增 of 短信查询 that the query window
// tests before it opens this dialog; whoever comes from there needs both.
void TForm_OA_Sms_Send1::BitBtn2Click()
{
    if (!HasRight(rights::right("发送短信", "新增").text())) {
        ShowInfo(RightToAddText(QStringLiteral("办公管理->发送短信"), QStringLiteral("新增")));
        return;
    }
    const QString number = Edit5->text().trimmed();
    // The content is tested and sent in its cleaned form, so the check for emptiness below applies
    // to what would really go out.
    const QString content = CleanSmsContent(Memo1->toPlainText());
    if (number.isEmpty()) {
        ShowInfo(QStringLiteral("目标号码不能为空，请重新输入！"));
        Edit5->setFocus();
        return;
    }
    if (content.isEmpty()) {
        ShowInfo(QStringLiteral("发送内容不能为空，请重新输入！"));
        Memo1->setFocus();
        return;
    }
    const QJsonArray header = SmsQueueHeader(1, content, signIn().CurrentOperatorId, SmsKind::HandTyped);
    // The 0 stands where the list dialogs put the id of a record, since a typed number has none.
    // The name goes along as typed and may be empty.
    const QJsonArray recipient = SmsRecipientArray({{0, number, Edit2->text()}});
    // On failure nothing is cleared, so the operator can correct the number or press 发送 again with
    // the same text.
    if (!CallDone(QStringLiteral("发送失败！"), [&](auto &proxy) { return proxy.OA_Mysms(header, recipient); })) {
        Edit5->setFocus();
        return;
    }
    // Only the content starts afresh; number and name stay for a further message to the same
    // person. The change also updates Label3 through textChanged.
    Memo1->setPlainText(signIn().Signature);
    ShowInfo(QStringLiteral("加入发送队列成功！"));
}

bool TForm_OA_Sms_Send1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Enter key and the one on the number pad count. Memo1 is not watched, so
        // Enter there still starts a new line.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (watched == Edit5 || watched == Edit2)) {
            (watched == Edit5 ? static_cast<QWidget *>(Edit2) : Memo1)->setFocus();
            // The key press ends here; passed on, it could reach QDialog, where Enter presses the
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace xh::client
