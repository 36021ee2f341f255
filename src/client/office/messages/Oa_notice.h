// 内部消息: the operator's mailbox. The folders 收件箱 and 发件箱 (each with 今天, 昨天, 本月),
// a keyword search within the selected folder, the message's text under the list; a click on
// 已读 marks a received message read; 新增 and 回复 open the compose dialog; 删除 and
// 全部删除 (the rows listed) and 刷新 in the list's pop-up menu. The server reads and deletes
// only the operator's own copies, whatever a condition says.
#pragma once

#include "client/frames/ListFrame.h"

class QPlainTextEdit;

namespace xh::client {

class TForm_OA_Notice : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_OA_Notice(QWidget *parent = nullptr);

    QToolButton *SpBtAdd;    // 新增
    QToolButton *SpBtEdit;   // 回复
    QToolButton *SpBtDelete; // 删除
    QAction *N6;             // 刷新 (F5)
    QAction *N4;             // 全部删除
    QPlainTextEdit *DBMemo1; // the selected message's text

    // A click on the cell of a row and column (as shown): on 已读 of an unread received
    // message, marks it read. True when a request was sent and the server marked it.
    bool MarkRead(int row, int column);
    // The compose dialog as the buttons open it, before it is shown (tests show it).
    void SpBtAddClick();
    void SpBtEditClick();
    void SpBtDeleteClick();
    void N4Click();

protected:
    QString ShowCondition() const override;
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;

private:
    void fillFolders();
    void showContent();
    void compose(int mode);
};

} // namespace xh::client
