// 高级查询 of 采购查询: ticked conditions on purchase receipts and returns (bill date and audit
// date ranges, code, state, kind, supplier, operator, auditor, department, salesman, remark) and
// on their lines (warehouse, product code, product name, model), combined by 确定 into one WHERE
// text over "v_pp_purchase a". The line conditions are joined with or inside one exists over
// the bill's lines: a bill qualifies when any of its lines meets any of them. Both date ranges
// compare the date's text "yyyy-mm-dd", so the last day counts whole. ConditionText is empty
// after 取消, Escape or the close box, else it begins with "1=1".
#pragma once

#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/conditions/ConditionDialog.h"

#include <QString>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace xh::client {

class TForm_PP_Purchase_GroupCondition : public ConditionDialog {
    Q_OBJECT
public:
    explicit TForm_PP_Purchase_GroupCondition(QWidget *parent = nullptr);

    QCheckBox *CheckBox1;  // 开单日期 (ticked at opening)
    QCheckBox *CheckBox2;  // 审核日期
    QCheckBox *CheckBox3;  // 单据编号
    QCheckBox *CheckBox4;  // 单据状态
    QCheckBox *CheckBox6;  // 单据类别
    QCheckBox *CheckBox7;  // 厂商名称
    QCheckBox *CheckBox12; // 产品编号
    QCheckBox *CheckBox13; // 产品名称
    QCheckBox *CheckBox16; // 开单人
    QCheckBox *CheckBox23; // 审核人
    QCheckBox *CheckBox8;  // 单据备注
    QCheckBox *CheckBox11; // 业务部门
    QCheckBox *CheckBox14; // 业务员
    QCheckBox *CheckBox5;  // 仓库名称
    QCheckBox *CheckBox9;  // 规格型号
    QDateEdit *DateTimePicker1;
    QDateEdit *DateTimePicker2;
    QDateEdit *DateTimePicker3;
    QDateEdit *DateTimePicker4;
    QLineEdit *Edit2; // 单据编号
    QLineEdit *Edit1; // 厂商名称
    QLineEdit *Edit7; // 产品编号
    QLineEdit *Edit8; // 产品名称
    QLineEdit *Edit6; // 单据备注
    QLineEdit *Edit3; // 规格型号
    QComboBox *BoxBillState; // 待审核 (0), 已审核 (1); nothing chosen at opening
    QComboBox *BoxBillType;  // 采购入库 (0), 采购退货 (1); nothing chosen at opening
    RecordDropDown *BoxOP;
    RecordDropDown *BoxEMP;
    RecordDropDown *BoxDepartment;
    RecordDropDown *BoxSalesman;
    RecordDropDown *BoxStore;

public slots:
    // This month up to today in both date ranges.
    void FormShow() override;

protected:
    QString BuildCondition() override;
};

} // namespace xh::client
