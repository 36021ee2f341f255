// 价格查询: the window (menu N92) in which a user looks up the prices at which products were
// sold on business orders, by customer, by product or both, every matching order line,
// newest line first. Nothing is listed until the first 查询; it takes nothing into a bill.
#pragma once

#include "client/frames/ListFrame.h"

class QCheckBox;

namespace xh::client {

class TForm_AA_Price_Select1 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_AA_Price_Select1(QWidget *parent = nullptr);

    QCheckBox *CheckBox1;      // 客户信息：
    QLineEdit *Edit2;          // the product text (Edit1: the customer text)
    QCheckBox *CheckBox2;      // 项目信息：
    QToolButton *SpeedButton2; // 查询

public slots:
    void SpeedButton2Click();
};

} // namespace xh::client
