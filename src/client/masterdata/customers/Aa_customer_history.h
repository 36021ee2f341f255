// 客户历史业务: every business-order line of one customer (v_aa_customerhistory), the
// newest order first, each line in the colour of its order's stage, with a keyword
// search: an unpaged configuration of the list frame. The customer list opens it to look;
// the order entry forms open it to pick: they read Accepted and the ticked lines
// (TickedDetailIds) after ExecModal() returns. 单据 (and a double click) shows the row's order
// read-only through the catalogue of bill kinds (业务明细, which the stage windows register);
// while none is registered, 单据 stays disabled and a double click does nothing.
#pragma once

#include "client/frames/ListFrame.h"

#include <QColor>

namespace xh::client {

class TForm_AA_Customer_History : public ListFrame {
    Q_OBJECT
public:
    static inline const QString GridName = QStringLiteral("客户历史业务");

    explicit TForm_AA_Customer_History(QWidget *parent = nullptr);

    // Set by the opener before showing.
    int CustomerId = 0;

    QLabel *Label1;            // "请输入查询关键词："
    QToolButton *SpeedButton4; // 确定
    QToolButton *SpeedButton1; // 单据
    QToolButton *SpeedButton2; // 导出
    QAction *N1; // 全选
    QAction *N2; // 全清
    QAction *N3; // 反选
    QAction *N7; // 表格列配置

    // The order line ids (servicedetailid) of the ticked rows, in the order shown.
    QList<int> TickedDetailIds() const;
    // The order (serviceid) of a row as shown, 0 when it has none.
    qint64 serviceIdAt(int row) const;

    // The text colour of an order stage (billstate); invalid for the default colour.
    static QColor StageColor(int billstate);
    // The condition of a search for the typed text (quotes doubled here).
    static QString KeywordCondition(int customerId, const QString &typed);

public slots:
    void SpeedButton1Click();
    void SpeedButton4Click();
    void ListView1DblClick() override;

protected:
    QString ShowCondition() const override;
    std::optional<QString> QueryCondition() const override;
};

// Opens the history of the customer modally (maximized) and frees it.
void ShowCustomerHistory(QWidget *owner, int customerId);

} // namespace xh::client
