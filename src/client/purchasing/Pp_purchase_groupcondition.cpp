/*
 * Describes the advanced search panel as data: conditions on the bill itself, conditions on its
 * lines, the pairing of the check boxes, and the SQL that wraps the line conditions. Head and
 * handler conditions come from shared builders and surround the ones listed here.
 */
#include "client/purchasing/Pp_purchase_groupcondition.h"

namespace xh::client {

ConditionPanel PpPurchaseGroupConditions()
{
    const QList<PanelCondition> own{
        CodeCondition("CheckBox6", "单据类别", "BoxBillType", "a.billtype", {QStringLiteral("采购入库"), QStringLiteral("采购退货")}),
        TextCondition("CheckBox7", "厂商名称", "Edit1", {"a.by_provider", "a.by_providercode"}),
        // The lines' conditions, any one of them on any one line.
        OnLines(RecordCondition("CheckBox5", "仓库名称", "BoxStore", "x.storeid", "aa_store", "storeid", "useflag=0")),
        OnLines(TextCondition("CheckBox12", "产品编号", "Edit7", {"y.tablecode"})),
        OnLines(TextCondition("CheckBox13", "产品名称", "Edit8", {"y.name", "y.namecode"})),
        OnLines(TextCondition("CheckBox9", "规格型号", "Edit3", {"y.goodsmodal"})),
    };
    // The pairs refer to conditions by check box name, so renaming a box above means renaming it
    // here too.
    ConditionPanel p(QStringLiteral("Form_PP_Purchase_GroupCondition"),
                     BillHeadConditions() + own + BillHandlerConditions("开单人", "业务员", "useflag=0 and salesman=1"),
                     {{"CheckBox1", "CheckBox2"}, {"CheckBox3", "CheckBox4"}, {"CheckBox6", "CheckBox7"}, {"CheckBox12", "CheckBox13"},
                      {"CheckBox16", "CheckBox23"}, {"CheckBox11", "CheckBox14"}, {"CheckBox5", "CheckBox9"}, {"CheckBox8"}},
                     QSize(640, 320));
    // The parentheses around %1 keep the or-joined conditions tied to the bill; without them, a
    // second condition could match a line of another bill.
    p.linesClause = QStringLiteral("exists(select 1 from pp_purchasedetail x left join aa_goods y on x.goodsid=y.goodsid "
                                   "where a.purchaseid=x.purchaseid and ( %1 ))");
    return p;
}

} // namespace xh::client
