// 高级查询 over products and their stock: ticked conditions (update date range, code, name,
// kind, origin, model, unit, brand, colour, stock and quantity-on-order ranges, updating
// operator, barcode, remark, two flags) combined into one WHERE text over the opener's row
// source under the alias a. The total stock inquiry and the product list open it; the
// opener disables what its rows do not have (a disabled condition is never added).
// ConditionText is empty after 取消, Escape or the close box, else it begins with "1=1".
#pragma once

#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/conditions/ConditionDialog.h"

#include <QString>

namespace xh::client {

class TForm_ST_StockGroupCondition : public ConditionDialog {
    Q_OBJECT
public:
    explicit TForm_ST_StockGroupCondition(QWidget *parent = nullptr);


    QCheckBox *CheckBox10; // 更新日期
    QCheckBox *CheckBox3;  // 产品编号
    QCheckBox *CheckBox7;  // 产品名称
    QCheckBox *CheckBox4;  // 产品属性
    QCheckBox *CheckBox11; // 产地
    QCheckBox *CheckBox1;  // 规格型号
    QCheckBox *CheckBox13; // 单位
    QCheckBox *CheckBox15; // 品牌
    QCheckBox *CheckBox12; // 颜色
    QCheckBox *CheckBox19; // 库存
    QCheckBox *CheckBox6;  // 在途量
    QCheckBox *CheckBox16; // 更新人
    QCheckBox *CheckBox14; // 条码
    QCheckBox *CheckBox9;  // 备注
    QCheckBox *CheckBox22; // 允许负库存标志
    QCheckBox *CheckBox24; // 停用标志
    QDateEdit *DateTimePicker1;
    QDateEdit *DateTimePicker2;
    QLineEdit *Edit2;  // 产品编号
    QLineEdit *Edit1;  // 产品名称
    QLineEdit *Edit14; // 产地
    QLineEdit *Edit3;  // 规格型号
    QLineEdit *Edit5;  // 库存 from
    QLineEdit *Edit4;  // 库存 to
    QLineEdit *Edit11; // 在途量 from
    QLineEdit *Edit12; // 在途量 to
    QLineEdit *Edit15; // 条码
    QLineEdit *Edit13; // 备注
    QComboBox *BoxGoodsFlag;
    RecordDropDown *BoxUnit;
    RecordDropDown *BoxBand;
    RecordDropDown *BoxColor;
    RecordDropDown *BoxOP;

public slots:
    void FormShow() override { showThisMonth(DateTimePicker1, DateTimePicker2); }
    void BoxOPDropDown() { BoxOP->fill(); }
    void BoxUnitDropDown() { BoxUnit->fill(); }
    void BoxBandDropDown() { BoxBand->fill(); }
    void BoxColorDropDown() { BoxColor->fill(); }

protected:
    QString BuildCondition() override;
};

} // namespace xh::client
