/*
 * Describes the search panel as data: which conditions it offers, which column each tests and how
 * they are arranged. ConditionPanelDialog is built from the result, and the opener can switch
 * single conditions off by box name before showing it. Columns are mostly written with the alias
 * a, so the opener's row source has to use that alias.
 */
#include "client/stock/St_stockgroupcondition.h"

namespace xh::client {

ConditionPanel StockGroupConditions()
{
    ConditionPanel p;
    p.objectName = QStringLiteral("Form_ST_StockGroupCondition");
    // The first argument names a condition; the rows below and callers of disableFields refer to
    // it by that name. The codes of 产品属性 follow the list order from 0, so 材料, third, is 2, the
    // same value TotalStockKindsCondition tests; inserting a kind before it would shift the codes.
    p.conditions = {
        DaysCondition("CheckBox10", "更新日期", "updatetime", "DateTimePicker1", "DateTimePicker2", "Label5"),
        TextCondition("CheckBox3", "产品编号", "Edit2", {"a.tablecode"}),
        TextCondition("CheckBox7", "产品名称", "Edit1", {"a.name"}),
        // The kinds are fixed; 配件 has the code 0.
        CodeCondition("CheckBox4", "产品属性", "BoxGoodsFlag", "a.goodsflag",
                      {QStringLiteral("配件"), QStringLiteral("项目"), QStringLiteral("材料"), QStringLiteral("工具")}),
        TextCondition("CheckBox11", "产地", "Edit14", {"a.producingarea"}),
        TextCondition("CheckBox1", "规格型号", "Edit3", {"a.goodsmodal"}),
        RecordCondition("CheckBox13", "单位", "BoxUnit", "a.unitid", "aa_unit", "unitid", "useflag=0"),
        RecordCondition("CheckBox15", "品牌", "BoxBand", "a.brandid", "aa_brand", "brandid", "useflag=0"),
        RecordCondition("CheckBox12", "颜色", "BoxColor", "a.colorid", "aa_color", "colorid", "useflag=0"),
        // Quantities of stock below the books' bound of stock (1,000,000 in size); stock may lie
        // below zero (a product that allows it), what purchase orders still bring never does.
        NumberCondition("CheckBox19", "库存", "a.stock", FigureRule::number().signedFigures().below(xh::kStockBound), "Edit5", "Edit4",
                        "Label3"),
        NumberCondition("CheckBox6", "在途量", "a.by_orderstock", FigureRule::number().below(xh::kStockBound), "Edit11", "Edit12",
                        "Label4"),
        RecordCondition("CheckBox16", "更新人", "BoxOP", "a.updateopid", "aa_staff", "staffid", "useflag=0 and loginflag=1"),
        TextCondition("CheckBox14", "条码", "Edit15", {"a.barcode"}),
        TextCondition("CheckBox9", "备注", "Edit13", {"a.remark"}),
        FlagCondition("CheckBox22", "允许负库存标志", "a.losestock"),
        FlagCondition("CheckBox24", "停用标志", "a.useflag"),
    };
    // Each condition stands in exactly one row, so one added above needs its place here as well.
    p.rows = {{"CheckBox10"}, {"CheckBox3", "CheckBox7"}, {"CheckBox4", "CheckBox11"}, {"CheckBox1", "CheckBox13"},
              {"CheckBox15", "CheckBox12"}, {"CheckBox19", "CheckBox6"}, {"CheckBox16", "CheckBox14"}, {"CheckBox9"},
              {"CheckBox22", "CheckBox24"}};
    p.size = QSize(556, 356);
    return p;
}

} // namespace xh::client
