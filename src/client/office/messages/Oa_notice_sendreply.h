// 发送消息: writes one internal message to one or more colleagues (OA_OPnotice NoticeOp 0).
// SendReplyMode -1 is a new message; 0 and 1 a reply (from the mailbox and from the pop-up),
// prefilled from the message answered and with its sender ticked.
#pragma once

#include "NoticeCalls.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QAction;

namespace xh::client {

class TForm_OA_Notice_SendReply : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OA_Notice_SendReply(QWidget *parent = nullptr);

    // Set before the dialog is shown.
    int SendReplyMode = -1;
    NoticeReplySource Reply;

    QTreeWidget *ListView1;  // 收件人, 状态, ID (hidden), with check boxes
    QLineEdit *Edit1;        // 标题
    QPlainTextEdit *Memo1;   // 内容
    QToolButton *SpeedButton1; // 全选
    QToolButton *SpeedButton2; // 全清
    QPushButton *BitBtn1;    // 发送(&S)
    QPushButton *BitBtn2;    // 退出(&C)
    QAction *N4;             // 刷新 (F5)

    // The staff who may sign in, but the operator, each with 在线 or 离线; a reply's sender
    // ticked. False when they could not be read (the list stays empty).
    bool LoadRecipients();
    // The ticked rows' staff ids, in list order.
    QList<int> CheckedIds() const;
    // 发送: true when the server took the message (the dialog then closes).
    bool Send();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void checkAll(bool on);
    bool shown_ = false;
};

} // namespace xh::client
