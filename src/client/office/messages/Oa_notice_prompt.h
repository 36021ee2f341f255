// 新消息: the pop-up of one waiting message, in the desktop's lower right corner for 15
// seconds with the notice sound. 我知道啦 marks it read; 回复 marks it read and opens the
// compose dialog prefilled as a reply. Left alone it closes and the message stays unread.
// While a modal dialog of the program is open the pop-up sits on that dialog, so that its
// buttons still work, and returns to the desktop when the dialog goes.
#pragma once

#include "NoticeCalls.h"

#include <QPointer>
#include <QWidget>

class QTextEdit;
class QTimer;
class QToolButton;

namespace xh::client {

class TForm_OA_Notice_Prompt : public QWidget {
    Q_OBJECT
public:
    explicit TForm_OA_Notice_Prompt(QWidget *parent = nullptr);
    ~TForm_OA_Notice_Prompt() override;

    QString NoticeTitle;
    QString NoticeContent;
    int SenderId = 0;
    QString SenderName;
    QString SendTime;
    qint64 NoticeId = 0;
    bool Answered = false;

    QTextEdit *RichEdit1;
    QToolButton *SpeedButton2; // 我知道啦
    QToolButton *SpeedButton1; // 回复
    QTimer *Timer1;            // 15000 ms

    // Marks the message read; with reply, opens the compose dialog as its reply. The newest
    // pop-up, when another, is closed first. False when the server did not mark it.
    bool AcknowledgeNotice(bool reply);

    // Makes, places and shows the pop-up of a polled message (the main window's poll).
    static TForm_OA_Notice_Prompt *ShowNotice(const QString &title, const QString &content, int senderId, const QString &senderName,
                                              const QString &sendTime, qint64 noticeId);
    // The interval after which a pop-up closes by itself (tests shorten it).
    static int &LifetimeMs();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void answer(bool reply);
    void fillText();
    QPointer<QWidget> hostDialog_;
};

} // namespace xh::client
