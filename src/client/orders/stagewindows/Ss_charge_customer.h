// 结算收款: settles one order of 业务结算. Shows its amounts and the balance still receivable
// (项目金额 − 预收金额 − 优惠金额 + 送货费用 + 安装费用), takes what is received now, the fees, the
// discount, the settlement method and date and the invoice, and asks the server in one
// SO_EditBill call (action 14) to store them and settle the order; the server posts the
// receipt and the receivable and moves the order on to 业务审核. The 结算单 is printed after
// the save when 打印单据 is ticked.
//
// 送货费用, 安装费用, 优惠金额 and 本次现结 are figure boxes of amounts not below 0: what is typed
// is taken as typed or refused in the box's caption with the text kept (when the box is left,
// and at 确定 before anything is sent); 应收余额 follows the fees and the discount only from the
// figures they hold. The amounts go as the figures read, never as the typed text. Saved is set as soon as the server has settled the order: a print
// that fails afterwards is told as a failed print, never as a failed settlement.
#pragma once

#include "common/money.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace xh::client {

class LookupBoxes;
class TForm_AA_One_Select1;

class TForm_SS_Charge_Customer : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SS_Charge_Customer(QWidget *parent = nullptr);
    ~TForm_SS_Charge_Customer() override;

    qint64 ServiceId = 0; // set by the caller before showing
    bool Saved = false;   // the server settled the order
    int ChosenChargeTypeId = 0;
    int ChosenInvoiceId = 0;
    bool FieldsFilled = false;

    QLineEdit *Edit1;  // 单据编号
    QLineEdit *Edit2;  // 客户名称
    QLineEdit *Edit3;  // 联系人
    QLineEdit *Edit4;  // 项目金额
    QLineEdit *Edit5;  // 预收金额
    QLineEdit *Edit6;  // 应收余额
    QLineEdit *Edit7;  // 送货费用
    QLineEdit *Edit8;  // 安装费用
    QLineEdit *Edit9;  // 优惠金额
    QLineEdit *Edit10; // 本次现结
    QComboBox *BoxChargetype;
    QDateEdit *DateTimePicker1; // 结算日期
    QComboBox *BoxInvoice;
    QLineEdit *Edit11; // 发票号码
    QComboBox *BoxPrintStyle;
    QCheckBox *CheckBox6; // 打印单据
    QPushButton *BitBtn1; // 确定(&O)
    QPushButton *BitBtn3; // 退出(&C)
    LookupBoxes *Lookups;                       // 结算方式 and 发票类别
    TForm_AA_One_Select1 *Form_AA_One_Select11; // their list

    // The balance of the amounts shown: 项目金额 − 预收金额 − 优惠金额 + 送货费用 + 安装费用, the
    // figures the boxes hold (an emptied box counts 0); nothing while one holds a text it refuses.
    std::optional<xh::Money> ShownBalance() const;
    // The SET list the save sends.
    QString SettlementSet() const;

public slots:
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // 应收余额 of the figures the boxes hold.
    void showBalance();
    bool shown_ = false;
    // 项目金额 and 预收金额 as the order holds them.
    xh::Money itemsAmount_, advance_;
};

} // namespace xh::client
