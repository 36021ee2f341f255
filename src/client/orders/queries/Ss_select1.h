// 引用历史业务: a modal picker of one earlier business order by keyword (单据编号, 客户名称,
// 助记码, 联系人, 联系电话, 地址, 备注), as a configuration of the order list window: it opens
// empty, each search lists the matching orders page by page, each row in its stage's colour.
// AllStages 0 (the outsourcing bills) lists only orders past 业务确认; the operator's
// restrictions narrow it as they narrow 业务确认. 确定 or a double click picks the selected
// order (PickHistoricalOrder gives its serviceid and billcode); 确定 searches a keyword typed
// and not searched first (ListFrame::TakeChoice).
#pragma once

#include "client/orders/common/OrderListWindow.h"

namespace xh::client {

class TForm_SS_Select1 : public OrderListWindow {
    Q_OBJECT
    Q_PROPERTY(int AllStages MEMBER AllStages)
public:
    static OrderListDescriptor Descriptor();
    explicit TForm_SS_Select1(QWidget *parent = nullptr);

    // 0: only orders past 业务确认; else every stage. Set before showing.
    int AllStages = 0;

    QToolButton *ToolButton1; // 确定
    QToolButton *ToolButton4; // 退出

    // The keyword search's condition over the typed text (single quotes doubled).
    static QString KeywordCondition(const QString &typed);

public slots:
    void ToolButton1Click();
    void ListView1DblClick() override;

protected:
    QString ScopeCondition() const override;
    void showEvent(QShowEvent *event) override;

private:
    void takeSelected();
};

} // namespace xh::client
