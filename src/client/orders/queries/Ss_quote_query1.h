// 报价查询: the quotes (v_ss_quote) as a configuration of the order list window, with the
// selected quote's lines below (项目). A condition panel on the left takes the place of the
// quick search and 高级查询; 转确认 turns the ticked pending quotes (else the selected one)
// into business orders on the server and reads their rows again, 删除 deletes them; a double
// click opens the quote editor. A pending quote is written in red with the pending image.
#pragma once

#include "client/orders/common/OrderListWindow.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace xh::client {

class RecordDropDown;

class TForm_SS_Quote_Query1 : public OrderListWindow {
    Q_OBJECT
public:
    static OrderListDescriptor Descriptor();
    explicit TForm_SS_Quote_Query1(QWidget *parent = nullptr);

    // The button bar.
    QToolButton *SpeedButton3; // 转确认
    QToolButton *SpBtDelete;   // 删除

    // The condition panel, its boxes in the order of their fragments.
    QFrame *Panel6;
    QCheckBox *CheckBox1;  // 开单日期：
    QDateEdit *DateTimePicker1;
    QDateEdit *DateTimePicker2;
    QCheckBox *CheckBox2;  // 确认日期：
    QDateEdit *DateTimePicker5;
    QDateEdit *DateTimePicker6;
    QCheckBox *CheckBox3;  // 报价状态：
    QComboBox *BoxBillState;
    QCheckBox *CheckBox4;  // 报价单号：
    QLineEdit *Edit2;
    QCheckBox *CheckBox5;  // 开单人：
    RecordDropDown *BoxOp;
    QCheckBox *CheckBox6;  // 确认人：
    RecordDropDown *BoxEmp;
    QCheckBox *CheckBox7;  // 客户名称：
    QLineEdit *Edit3;
    QCheckBox *CheckBox8;  // 联系人：
    QLineEdit *Edit4;
    QCheckBox *CheckBox9;  // 联系电话：
    QLineEdit *Edit5;
    QCheckBox *CheckBox10; // 地址：
    QLineEdit *AdrEdit;    // objectName Edit1
    QCheckBox *CheckBox11; // 业务部门：
    RecordDropDown *BoxDepartment;
    QCheckBox *CheckBox12; // 业务员：
    RecordDropDown *BoxSalesman;
    QToolButton *QueryButton;    // 查询 (SpeedButton1)
    QToolButton *TickConditions; // 全选 (SpeedButton4)
    QToolButton *ClearConditions; // 全清 (SpeedButton5)

    // The condition of the panel as 查询 applies it: "1=1" and each ticked condition's
    // fragment.
    QString PanelCondition() const;

    // 转确认 and 删除 as the buttons run them.
    static OrderListAction QuoteMove(int action);

public slots:
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpBtDeleteClick();
    void ListView1DblClick() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildPanel();
};

} // namespace xh::client
