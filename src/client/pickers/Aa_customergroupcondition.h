// 高级查询 over customers: up to twenty ticked conditions (date ranges, texts, salesman,
// area, updating operator, number ranges, three flags) combined into one WHERE text over
// the customer view (alias a), which the customer list and the customer picker use as
// their condition. ConditionText stays empty when the dialog is cancelled.
#pragma once

#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/conditions/ConditionDialog.h"

#include <QString>

namespace xh::client {

class TForm_AA_CustomerGroupCondition : public ConditionDialog {
    Q_OBJECT
public:
    explicit TForm_AA_CustomerGroupCondition(QWidget *parent = nullptr);

    QCheckBox *CheckBox1;  // 新增日期
    QCheckBox *CheckBox2;  // 更新日期
    QCheckBox *CheckBox3;  // 客户编号
    QCheckBox *CheckBox7;  // 客户名称
    QCheckBox *CheckBox4;  // 联系人
    QCheckBox *CheckBox5;  // 联系电话
    QCheckBox *CheckBox6;  // 地址
    QCheckBox *CheckBox8;  // 业务员
    QCheckBox *CheckBox10; // 区域
    QCheckBox *CheckBox9;  // E_Mail
    QCheckBox *CheckBox11; // QQ
    QCheckBox *CheckBox12; // 信用天数
    QCheckBox *CheckBox13; // 应收款
    QCheckBox *CheckBox14; // 应付款
    QCheckBox *CheckBox15; // 往来余款
    QCheckBox *CheckBox23; // 更新人
    QCheckBox *CheckBox22; // 备注
    QCheckBox *CheckBox17; // 同为厂商标志
    QCheckBox *CheckBox18; // 同为外协标志
    QCheckBox *CheckBox21; // 停用标志
    QDateEdit *DateTimePicker1;
    QDateEdit *DateTimePicker2;
    QDateEdit *DateTimePicker3;
    QDateEdit *DateTimePicker4;
    QLineEdit *Edit1;  // 客户名称
    QLineEdit *Edit2;  // 客户编号
    QLineEdit *Edit3;  // 联系人
    QLineEdit *Edit4;  // 联系电话
    QLineEdit *Edit5;  // 地址
    QLineEdit *Edit7;  // E_Mail
    QLineEdit *Edit9;  // QQ
    QLineEdit *Edit10; // 应收款 from
    QLineEdit *Edit11; // 信用天数 from
    QLineEdit *Edit12; // 信用天数 to
    QLineEdit *Edit13; // 应收款 to
    QLineEdit *Edit14; // 应付款 from
    QLineEdit *Edit15; // 应付款 to
    QLineEdit *Edit16; // 往来余款 from
    QLineEdit *Edit17; // 往来余款 to
    QLineEdit *Edit20; // 备注
    RecordDropDown *BoxSalesman;
    RecordDropDown *BoxArea;
    RecordDropDown *BoxOP;

public slots:
    void FormShow() override;
    void BoxSalesmanDropDown() { BoxSalesman->fill(); }
    void BoxAreaDropDown() { BoxArea->fill(); }
    void BoxOPDropDown() { BoxOP->fill(); }

protected:
    QString BuildCondition() override;
};

} // namespace xh::client
