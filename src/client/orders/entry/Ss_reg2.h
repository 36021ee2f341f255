// 业务开单: the order entry window, a child window with its tab. It starts every bill with
// ResetBill (the next code of series 7 as a preview, the operator, his settlement type,
// with DefaultSalesman himself as salesman, an empty line set) and keeps the header on the
// order family's shared form (SsBillForm). 新单 starts the next bill at once, 退出 and
// Escape close the window; nothing is asked.
#pragma once

#include "client/orders/entry/SsBillForm.h"

namespace xh::client {

class TForm_SS_Reg2 : public SsBillForm {
    Q_OBJECT
public:
    static SsBillConfig Config();

    explicit TForm_SS_Reg2(QWidget *parent = nullptr);

    QPushButton *BitBtn4; // 新单(&N)
    QPushButton *BitBtn1; // 保存新增(&S)
    QPushButton *BitBtn2; // 确认(&O)
    QPushButton *BitBtn3; // 退出(&C)

public slots:
    // Empties the form for a new bill.
    void ResetBill();
    void BitBtn4Click();
    void BitBtn3Click();

protected:
    void FormShow() override;
};

} // namespace xh::client
