// 发送短信 to the recipients of a list: what the list dialog (customers or staff ticked in a
// list) and the order and open-item dialog share. The recipients are made when the dialog is
// shown (Load) and only shrink afterwards (删除); 发送 queues the content for every row with the
// dialog's kind and, when queued, empties the content for a further message to the same rows.
#pragma once

#include "client/office/sms/SmsCalls.h"

#include <QDialog>

class QTableWidget;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace xh::client {

class PanelStatusBar;

class SmsListDialog : public QDialog {
    Q_OBJECT
public:
    explicit SmsListDialog(QWidget *owner);

    QList<SmsRecipient> Recipients() const;

    QToolButton *ToolButton1; // 发送
    QToolButton *ToolButton3; // 删除
    QToolButton *ToolButton4; // 退出
    QTableWidget *ListView1;  // 接收号码, 接收人, the recipient's id hidden
    QTextEdit *Memo1;         // the content
    PanelStatusBar *StatusBar1; // 发送数量, 字符数, the charge hint

public slots:
    void ToolButton1Click();
    void ToolButton3Click();

protected:
    // The kind the dialog sends; 0 sends nothing.
    virtual int Kind() const = 0;
    // Makes the recipients (AddRecipient) and whatever else the dialog shows.
    virtual void Load() = 0;
    void AddRecipient(const SmsRecipient &r);
    void ShowCount();
    // The column of the content, above the content box (the order dialog's template choice).
    QVBoxLayout *ContentColumn;

    void showEvent(QShowEvent *event) override;

private:
    bool loaded_ = false;
};

} // namespace xh::client
