/*
 * Shows one waiting message in a small window that closes itself when its timer runs out.
 * ShowNotice() creates it, fills in the message and shows it; showing writes the text. A button
 * goes through answer(), which has AcknowledgeNotice() tell the server and then closes the window.
 * Closing, by whatever route, stops timer and sound and gives up the handle in the sign-in state.
 * Over a modal dialog the window is that dialog's child and watches its events, so that it can
 * leave before the dialog takes it along.
 */
#include "Oa_notice_prompt.h"

#include "NoticeSound.h"
#include "Oa_notice_sendreply.h"

#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QScreen>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {
constexpr Qt::WindowFlags PromptFlags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                        | Qt::WindowCloseButtonHint;
}

// Returned by reference so that it can be changed; the constructor copies it into the timer, so a
// change affects pop-ups made afterwards.
int &TForm_OA_Notice_Prompt::LifetimeMs()
{
    static int ms = 15000;
    return ms;
}

TForm_OA_Notice_Prompt::TForm_OA_Notice_Prompt(QWidget *parent) : QWidget(parent, PromptFlags)
{
    setObjectName(QStringLiteral("Form_OA_Notice_Prompt"));
    setWindowTitle(QStringLiteral("新消息"));
    // Closing destroys the pop-up, so a pointer from ShowNotice() must not be used once the window
    // has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // The pop-up must not take the keyboard from the window the operator is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(294, 175);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("我知道啦"));
    SpeedButton2->setToolTip(QStringLiteral("确认收到消息"));
    SpeedButton2->setAutoRaise(true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("回复"));
    SpeedButton1->setToolTip(QStringLiteral("回复信息"));
    SpeedButton1->setAutoRaise(true);
    auto *bar = new QHBoxLayout;
    bar->addWidget(SpeedButton2);
    bar->addStretch(1);
    bar->addWidget(SpeedButton1);
    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addWidget(RichEdit1, 1);
    all->addLayout(bar);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(LifetimeMs());
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { answer(false); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { answer(true); });
    // The stored position is used first; ShowNotice() moves the window again when both coordinates
    // are 0.
    move(signIn().NoticePopupLeft, signIn().NoticePopupTop);
    Timer1->start();
    PlayNoticeSound();
}

TForm_OA_Notice_Prompt::~TForm_OA_Notice_Prompt()
{
    // The QPointer is null if the dialog has already been destroyed.
    if (hostDialog_)
        hostDialog_->removeEventFilter(this);
}

TForm_OA_Notice_Prompt *TForm_OA_Notice_Prompt::ShowNotice(const QString &title, const QString &content, int senderId,
                                                            const QString &senderName, const QString &sendTime, qint64 noticeId)
{
    // On the open modal dialog, if any: a window of its own would be blocked by it.
    QWidget *modal = QApplication::activeModalWidget();
    auto *p = new TForm_OA_Notice_Prompt(modal);
    // The message must be complete before show(), because showEvent() writes these fields into the
    // text box.
    p->NoticeTitle = title;
    p->NoticeContent = content;
    p->SenderId = senderId;
    p->SenderName = senderName;
    p->SendTime = sendTime;
    p->NoticeId = noticeId;
    if (modal) {
        p->hostDialog_ = modal;
        modal->installEventFilter(p);
    }
    if (signIn().NoticePopupLeft == 0 && signIn().NoticePopupTop == 0)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            p->move(NoticePopupPlace(screen->availableGeometry()));
    p->show();
    return p;
}

bool TForm_OA_Notice_Prompt::AcknowledgeNotice(bool reply)
{
    SignInState &s = signIn();
    // Closes the pop-up the handle names unless it is this one, which answer() closes after the
    // call.
    if (s.NoticePopupHandle && s.NoticePopupHandle != this)
        s.NoticePopupHandle->close();
    const int me = s.CurrentOperatorId;
    const std::optional<QJsonArray> r = CallReply(
        QStringLiteral("标记消息已读失败！"),
        [&](auto &proxy) { return proxy.OA_OPnotice(NoticeReadHeader(me, NoticeId), NoticeOperatorIds({me})); }, CallFailureTold::Logged);
    // A failed call or a status text in element 6 also keeps the reply dialog from opening.
    if (!r || !r->at(6).toString().isEmpty())
        return false;
    if (reply) {
        // The dialog has no parent, so it outlives this pop-up, which closes right after. Nobody
        // holds it, hence WA_DeleteOnClose, which its constructor turns off.
        auto *compose = new TForm_OA_Notice_SendReply(nullptr);
        compose->setAttribute(Qt::WA_DeleteOnClose);
        compose->SendReplyMode = 1;
        // Mode 1 prefills just as 0 does, since the dialog tests for >= 0. The order of the values
        // follows NoticeReplySource.
        compose->Reply = {NoticeTitle, NoticeContent, SenderName, SendTime, SenderId};
        compose->show();
    }
    return true;
}

void TForm_OA_Notice_Prompt::answer(bool reply)
{
    if (Answered)
        return;
    // Set before the request so that a further click is ignored. The pop-up closes even when the
    // server did not mark the message, which then stays unread.
    Answered = true;
    AcknowledgeNotice(reply);
    close();
}

void TForm_OA_Notice_Prompt::fillText()
{
    RichEdit1->clear();
    const auto line = [this](const QString &text, const char *colour) {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        f.setForeground(QColor(QLatin1String(colour)));
        QTextCursor c(RichEdit1->document());
        c.movePosition(QTextCursor::End);
        // The first line goes into the block an empty document already has; a new block there
        // would leave a blank line on top.
        if (!RichEdit1->document()->isEmpty())
            c.insertBlock();
        // Inserted as plain text, so markup in a message appears as typed.
        c.insertText(text, f);
    };
    line(QStringLiteral("【%1】在【%2】给您发来了新消息... ...").arg(SenderName, SendTime), "red");
    line(NoticeTitle, "blue");
    line(NoticeContent, "green");
    RichEdit1->moveCursor(QTextCursor::Start);
}

void TForm_OA_Notice_Prompt::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fillText();
}

void TForm_OA_Notice_Prompt::closeEvent(QCloseEvent *event)
{
    // Also set when the timer or the title bar closes the window, so that eventFilter() does not
    // show it again.
    Answered = true;
    Timer1->stop();
    StopNoticeSound();
    // The handle is cleared only if it is this window's; another pop-up keeps its entry.
    if (signIn().NoticePopupHandle == this)
        signIn().NoticePopupHandle = nullptr;
    QWidget::closeEvent(event);
}

bool TForm_OA_Notice_Prompt::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog it sits on goes: back to the desktop, where it stays as it was.
    if (watched == hostDialog_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close)) {
        // The filter and pointer go first, so the dialog's Close followed by Hide is handled once.
        hostDialog_->removeEventFilter(this);
        hostDialog_ = nullptr;
        // setParent() hides the widget, so place and visibility are noted beforehand and restored
        // after.
        const QPoint at = pos();
        const bool visible = isVisible();
        setParent(nullptr, PromptFlags);
        move(at);
        if (visible && !Answered)
            show();
    }
    // The event is passed on, so the dialog closes as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace xh::client
