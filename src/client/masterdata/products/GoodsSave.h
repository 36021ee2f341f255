// What a product is to its editor (产品资料) and its save: the header fields with the
// controls that show them, in the order an update writes them, the order an insert writes
// them, the AA_MutliTB save (aa_goods, code series 6, the warehouse rows, the commission
// ranges and the outsourcer prices as its three detail tables), the lookups of the header,
// the commission methods and which of 提成金额 and 提成比例 each uses, and the rules of
// the detail rows. Pure: no widgets, no server.
#pragma once

#include "client/frames/lookups/LookupFrame.h"
#include "client/frames/records/MasterSave.h"

#include <QStringList>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

// The fields in the order of the change test and of an update's SET list. With the
// outsourcer prices hidden from the operator the default outsourcer price is no field: it
// is neither shown nor written.
EditorFields GoodsFields(bool outsourcerPricesHidden = false);
MasterFieldSpecs GoodsFieldSpecs(bool outsourcerPricesHidden = false);
// The detail tables in the order of the request: 0 warehouses, 1 commission ranges, 2 outsourcer prices.
enum GoodsDetail { GoodsStores = 0, GoodsRanges = 1, GoodsProviderPrices = 2 };
MasterSaveSpec GoodsSaveSpec();

// The eleven arrays of a product save (mode 0 insert, otherwise update of id); nothing for
// an update that changes nothing.
std::optional<MutliTBRequest> BuildGoodsSaveRequest(int mode, qint64 id, const FieldValues &loaded, const FieldValues &current,
                                                    const QString &now, int operatorId, const DetailChanges &details,
                                                    bool outsourcerPricesHidden = false);

// --- Lookups of the header -------------------------------------------------------------

// 产品类别 (the category tree).
LookupSpec GoodsTypeLookup();
LookupSpec GoodsUnitLookup();
LookupSpec GoodsBrandLookup();
LookupSpec GoodsColorLookup();
LookupSpec GoodsStoreLookup();
// The outsourcers (v_aa_company, outflag=1), ten at most, found by name, pinyin, code,
// address, phone, or name or pinyin followed by the phone.
LookupSpec GoodsProviderLookup();
// The word lists of 材料类型, 工艺要求, 装订要求: the tables their names are read from.
QStringList GoodsWordTables();

// --- Commission -------------------------------------------------------------------------

// The captions of the commission methods 0..20 (0: no method, an empty caption).
QStringList CommissionMethodCaptions();
// Which of 提成金额 and 提成比例 a method uses; the other one is "0" and read-only.
struct CommissionFieldUse {
    bool amount = false;
    bool rate = false;
};
// Nothing for a code outside 0..20.
std::optional<CommissionFieldUse> CommissionFieldsOf(int method);
// Methods 17 to 20 take one range only.
bool IsSingleRangeMethod(int method);
inline const QString SingleRangeRefusal = QStringLiteral("该提成方式只能设一个区间！");

// The range lines' display: 方式, 角色 (empty for an unknown role), 使用数量.
QStringList CommissionRangeTypes();  // 0 按固定金额, 1 按比例金额
QStringList CommissionRangeRoles();  // 0 不限 .. 6 制作员
QString CommissionRangeTypeText(int typeFlag);
QString CommissionRangeRoleText(int roleType);
QString CommissionRangeUseQtyText(bool useQty);
inline const QString RangeBoundsRefusal = QStringLiteral("起始值不能大于截止值！");

// --- Detail rows ------------------------------------------------------------------------

// The row of the dataset whose field holds the id, -1 when none.
int GoodsDetailRowOf(const xh::data::ClientDataSet &rows, const QString &field, qint64 id);
inline const QString StockDeleteRefusal = QStringLiteral("只有当库存为零时才能删除！");
inline const QString DeleteRowQuestion = QStringLiteral("是否确定删除数据？");

} // namespace xh::client
