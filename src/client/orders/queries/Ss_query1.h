// 业务查询: the business orders of every stage as a configuration of the order list window.
// A range box (今日业务 .. 全部业务) chooses the orders, the quick search and 高级查询 narrow
// them; each row's font shows its stage (the legend under the list). The status bar adds
// the totals of every matching order, over all pages: 总面积 (area × quantity of the lines),
// 总数量, 实际金额, 已收款金额 and 未收款金额. 反审核 sends ended orders back to 业务审核 and
// reads their rows again in place (they stay); 收款明细 lists the selected order's receipts;
// 业务明细 and a double click open the order viewer; 打印 offers every business-order style.
#pragma once

#include "client/orders/common/OrderListWindow.h"

class QComboBox;
class QLabel;

namespace xh::client {

class TForm_SS_Query1 : public OrderListWindow {
    Q_OBJECT
public:
    static OrderListDescriptor Descriptor();
    explicit TForm_SS_Query1(QWidget *parent = nullptr);

    QComboBox *ComboBox2; // 查询范围
    QLabel *TotalsPanel;  // the sixth status panel: TotalsText
    QAction *N18;         // 收款明细
    QAction *N13;         // 发送短信
    QAction *N10;         // 业务明细
    QString TotalsText;

    // The ranges in the box's order, each (caption, condition); the suffix 查询 appends is
    // " and " + the condition. Any other text counts as 全部业务.
    static QList<std::pair<QString, QString>> Ranges();
    // The condition of the range chosen.
    QString RangeCondition() const;
    // Reads the totals of every order the list's condition matches and shows them.
    void LoadTotals();

public slots:
    void ComboBox2Change(int index);
    void N18Click();
    void ListView1DblClick() override;

protected:
    QString ShowAllCondition() const override;
    QString SearchSuffix() const override;
};

} // namespace xh::client
