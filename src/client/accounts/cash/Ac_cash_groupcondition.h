// 高级查询 of 收入费用查询: fifteen ticked conditions on income and expense bills (bill date and
// audit date ranges, code, state, kind, partner, amount range, settlement method, account,
// settlement item, operator, auditor, department, staff member, remark), combined by 确定 in
// this fixed order into one WHERE text over "v_ac_cash a" that begins with "1=1". Both date
// ranges compare the date's text "yyyy-mm-dd", so the last day counts whole; the settlement item
// asks for a line of the bill with that item (exists over ac_cashdetail); the amount bounds go
// in as the numbers read from their boxes, never as typed, a text that is none or a negative
// number shown and sent as 0. ConditionText is empty after 取消, Escape or the close box.
#pragma once

#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/conditions/ConditionDialog.h"

#include <QString>

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace xh::client {

class TForm_AC_Cash_GroupCondition : public ConditionDialog {
    Q_OBJECT
public:
    explicit TForm_AC_Cash_GroupCondition(QWidget *parent = nullptr);

    QCheckBox *CheckBox1;  // 开单日期 (ticked at opening)
    QCheckBox *CheckBox2;  // 审核日期
    QCheckBox *CheckBox3;  // 单据编号
    QCheckBox *CheckBox4;  // 单据状态
    QCheckBox *CheckBox15; // 单据类别
    QCheckBox *CheckBox7;  // 往来单位
    QCheckBox *CheckBox19; // 总金额
    QCheckBox *CheckBox18; // 结算方式
    QCheckBox *CheckBox5;  // 结算账户
    QCheckBox *CheckBox9;  // 结算项目
    QCheckBox *CheckBox16; // 制单人
    QCheckBox *CheckBox23; // 审核人
    QCheckBox *CheckBox11; // 业务部门
    QCheckBox *CheckBox14; // 员工姓名
    QCheckBox *CheckBox8;  // 单据备注
    QDateEdit *DateTimePicker1;
    QDateEdit *DateTimePicker2;
    QDateEdit *DateTimePicker3;
    QDateEdit *DateTimePicker4;
    QLineEdit *Edit2; // 单据编号
    QLineEdit *Edit1; // 往来单位
    QLineEdit *Edit5; // 总金额 from
    QLineEdit *Edit4; //   to
    QLineEdit *Edit6; // 单据备注
    QComboBox *BoxBillState; // 待审核 (0), 已审核 (1)
    QComboBox *BoxTypeflag;  // 其它收入 (0), 费用开支 (1)
    RecordDropDown *BoxChargetype;
    RecordDropDown *BoxChargeaccount;
    RecordDropDown *BoxChargeitem;
    RecordDropDown *BoxOP;
    RecordDropDown *BoxEMP;
    RecordDropDown *BoxDepartment;
    RecordDropDown *BoxSalesman;

public slots:
    // This month up to today in both date ranges.
    void FormShow() override;

protected:
    QString BuildCondition() override;
};

} // namespace xh::client
