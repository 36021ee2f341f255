// 高级查询 of the order lists: thirty tickable conditions on business orders (seven date
// ranges, texts, chosen records, the stage, unpaid orders) combined into the order fragment
// OrderCondition and the line fragment LineCondition (GroupConditionCalls.h gives each
// condition's texts).
//
// The opener creates it owned by itself (the order windows through the form registry, as
// OrderConditionsForm: OpenOrderConditions), may fix 单据状态 to its stage (CheckBox4 ticked
// and disabled, BoxBillState set and disabled) and show 未收款业务 (CheckBox13, hidden until
// then), shows it modally and reads OrderCondition (also ConditionText): empty means
// cancelled (取消, Escape, the close box), else it starts "1=1". Nothing is remembered
// between two openings.
#pragma once

#include "client/frames/conditions/ConditionDialog.h"

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QToolButton;

namespace xh::client {

class RecordDropDown;

class TForm_SS_GroupCondition : public ConditionDialog {
    Q_OBJECT
public:
    explicit TForm_SS_GroupCondition(QWidget *parent = nullptr);

    QString OrderCondition;
    QString LineCondition;
    QString lineConditionText() const override { return LineCondition; }

    QFrame *Panel1;
    // Date ranges.
    QCheckBox *CheckBox1;  // 开单日期
    QCheckBox *CheckBox31; // 预计送货
    QCheckBox *CheckBox32; // 预计安装
    QCheckBox *CheckBox21; // 结算日期
    QCheckBox *CheckBox29; // 送货日期
    QCheckBox *CheckBox30; // 安装日期
    QCheckBox *CheckBox2;  // 审核日期
    QDateEdit *DateTimePicker1, *DateTimePicker2;   // 开单日期
    QDateEdit *DateTimePicker17, *DateTimePicker18; // 预计送货
    QDateEdit *DateTimePicker19, *DateTimePicker20; // 预计安装
    QDateEdit *DateTimePicker7, *DateTimePicker8;   // 结算日期
    QDateEdit *DateTimePicker13, *DateTimePicker14; // 送货日期
    QDateEdit *DateTimePicker15, *DateTimePicker16; // 安装日期
    QDateEdit *DateTimePicker3, *DateTimePicker4;   // 审核日期
    // The other conditions, in the order they are visited.
    QCheckBox *CheckBox3;  // 单据编号
    QCheckBox *CheckBox4;  // 单据状态
    QCheckBox *CheckBox5;  // 业务类别
    QCheckBox *CheckBox7;  // 客户名称
    QCheckBox *CheckBox18; // 联系人
    QCheckBox *CheckBox19; // 联系电话
    QCheckBox *CheckBox16; // 开单人
    QCheckBox *CheckBox23; // 审核人
    QCheckBox *CheckBox11; // 业务部门
    QCheckBox *CheckBox14; // 业务员
    QCheckBox *CheckBox22; // 设计员
    QCheckBox *CheckBox6;  // 制作员
    QCheckBox *CheckBox24; // 送货员
    QCheckBox *CheckBox25; // 安装员
    QCheckBox *CheckBox10; // 单据来源
    QCheckBox *CheckBox9;  // 优先级
    QCheckBox *CheckBox8;  // 单据备注
    QCheckBox *CheckBox15; // 项目编号
    QCheckBox *CheckBox17; // 项目名称
    QCheckBox *CheckBox12; // 制作内容
    QCheckBox *CheckBox20; // 材料类型
    QCheckBox *CheckBox26; // 项目备注
    QCheckBox *CheckBox13; // 未收款业务 (hidden unless the opener shows it)
    QLineEdit *Edit2;  // 单据编号
    QLineEdit *Edit1;  // 客户名称
    QLineEdit *Edit4;  // 联系人
    QLineEdit *Edit5;  // 联系电话
    QLineEdit *Edit6;  // 单据备注
    QLineEdit *Edit9;  // 项目编号
    QLineEdit *Edit10; // 项目名称
    QLineEdit *Edit3;  // 制作内容
    QLineEdit *Edit7;  // 材料类型
    QLineEdit *Edit8;  // 项目备注
    QComboBox *BoxBillState;
    RecordDropDown *BoxServicetype;
    RecordDropDown *BoxOP;
    RecordDropDown *BoxEMP;
    RecordDropDown *BoxDepartment;
    RecordDropDown *BoxSalesman;
    RecordDropDown *BoxTechnician;
    RecordDropDown *BoxWork;
    RecordDropDown *BoxExpress;
    RecordDropDown *BoxInstall;
    RecordDropDown *BoxSource;
    RecordDropDown *BoxPriority;
    QToolButton *SpeedButton4; // 全选
    QToolButton *SpeedButton5; // 全清

    // Fixes 单据状态 to the stage (0 .. 6): ticked, chosen, both disabled.
    void FixStage(int stage);

public slots:
    void FormShow() override;
    void BitBtn3Click() override;
    void SpeedButton4Click();
    void SpeedButton5Click();

protected:
    // Sets OrderCondition and LineCondition; the order fragment is the dialog's condition.
    QString BuildCondition() override;

private:
    // One condition: its number (GroupConditionCalls.h), its box and its input.
    struct Condition {
        int number = 0;
        QCheckBox *box = nullptr;
        QDateEdit *from = nullptr;
        QDateEdit *to = nullptr;
        QLineEdit *edit = nullptr;
        QComboBox *list = nullptr;
    };
    QList<Condition> conditions_;
    void setPanelTicks(bool ticked);
};

} // namespace xh::client
