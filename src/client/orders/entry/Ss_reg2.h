// 业务开单: the order entry window, a child window with its tab. It starts every bill with
// ResetBill (the next code of series 7 as a preview, the operator, his settlement type,
// with DefaultSalesman himself as salesman, an empty line set) and keeps the header on the
// order family's shared form (SsBillForm). 新单 starts the next bill at once, 退出 and
// Escape close the window; nothing is asked. 保存新增 saves the bill (确认 saves and
// confirms it), prints it when 打印单据 is ticked and starts the next one.
// 报价开单 (TForm_SS_Reg1) is the same window saving quotes, without 确认.
#pragma once

#include "client/orders/entry/SsBillForm.h"
#include "client/orders/entry/SsFormKinds.h"

namespace xh::client {

class TForm_SS_Reg2 : public SsBillForm {
    Q_OBJECT
public:
    // The bill form's configuration of 业务开单.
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
    void BitBtn1Click(); // 保存新增
    void BitBtn2Click(); // 确认

protected:
    // The entry form of the kind (业务单 or 报价单).
    TForm_SS_Reg2(const SsFormKind &kind, QWidget *parent);
    void FormShow() override;

private:
    // Saves (and confirms: 确认), tells the operator, prints, starts anew.
    void saveAndNext(bool confirm);
    void PrintAfterSave();

    const SsFormKind &kind_;
};

} // namespace xh::client
