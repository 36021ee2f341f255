// 短信查询 (TForm_OA_Sms_Query1): the SMS queue (v_oa_sms a), newest first, page by page, by a
// date node of the tree 发件箱 (今天, 昨天, 本月) and a keyword in a chosen field; 新增 and 回复
// open the manual dialog (回复 with the row's number), 删除 takes the ticked rows (else the
// selected one) out of the queue. An operator who is no administrator is given only the
// messages he queued himself: the server narrows every read and delete to them.
#pragma once

#include "client/frames/ListFrame.h"

class QTextEdit;

namespace xh::client {

// The condition of a node of the date tree (0 发件箱, 1 今天, 2 昨天, 3 本月).
QString SmsDateCondition(int node);
// The condition of 查询: the keyword (as typed) in the chosen field (0 手机号码, 1 短信内容,
// 2 接收人, 3 any of them), " 1=1" for no keyword, followed by the node's date condition;
// nothing for 显示全部 (4).
std::optional<QString> SmsQueryCondition(int field, const QString &keyword, int node);

class TForm_OA_Sms_Query1 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_OA_Sms_Query1(QWidget *parent = nullptr);

    QToolButton *SpBtAdd;    // 新增
    QToolButton *SpBtEdit;   // 回复
    QToolButton *SpBtDelete; // 删除
    QTextEdit *Memo1;        // 短信内容 of the selected row

public slots:
    void SpBtAddClick();
    void SpBtEditClick();
    void SpBtDeleteClick();

protected:
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;
    QString ShowAllCondition() const override;

private:
    int selectedNode() const;
    void openManual(const QString &mobile);
};

} // namespace xh::client
