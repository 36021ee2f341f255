// 选择厂商: a bill form's choice of one supplier or outsourcer in use, a paged picker on the
// list frame with the category tree and a keyword over six columns; 新增 and 修改 open the
// supplier editor without leaving the picker, and a partner added there can be chosen at
// once. The caller shows it with ExecModal() and, when Accepted, reads SelectedId().
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

// The frame's settings of 选择厂商.
ListFrameConfig ProviderSelect1Config();

class TForm_AA_Provider_Select1 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_AA_Provider_Select1(QWidget *parent = nullptr);

    QLabel *Label1;            // "请输入查询关键词："
    QLineEdit *Edit3;          // the keyword
    QToolButton *SpeedButton4; // 高级查询 (none: hidden)
    QToolButton *ToolButton7;  // 新增
    QToolButton *ToolButton8;  // 修改
    QToolButton *ToolButton1;  // 确定
    QToolButton *ToolButton4;  // 退出

    // The chosen partner's companyid (the selected row's), 0 for none.
    int SelectedId() const;

public slots:
    void ToolButton1Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void ListView1DblClick() override;

protected:
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;
};

// Shows the picker modally (maximized) and frees it: the chosen companyid, nothing when
// the operator chose none.
std::optional<int> PickProvider(QWidget *owner);

} // namespace xh::client
