// What the production stage (加工制作) does besides moving orders: the materials an order used
// (ss_goodsdetail, action 7, detail slot 1), its production staff (ss_staffdetail typeflag 2,
// action 25, detail slot 4) and its stock-out bill (action 107): one unaudited 出库单 of the
// stock bills (st_inout billtype 1, referbilltype 22, referbillid the order) made from the
// materials, which posts its stock when it is audited like any stock-out.
//
// Each is the effect of a row of the stage action table (order_stages.cpp), run inside the
// call's transaction after the right, the order's visibility and its stage were checked.
#pragma once

#include <QStringList>

namespace xh::server {

struct BillContext;
struct ChangeArrays;

namespace orderproduction {

// referbilltype of a stock-out bill made from a business order's materials.
inline constexpr int OrderMaterialsReferType = 22;

// Applies slot 1 of the change arrays to the order's materials of use type 0: the server ties
// new rows to the order and the use type; every row needs a product and a warehouse that exist
// and a quantity and price not below zero; a row saved new or with its figures changed keeps the
// price its writer typed, or, when the material's price is hidden from him (查看库存总价值,
// 查看入库价), is costed at the product's cost price of the moment, whatever the request said;
// its amount is reckoned from its quantity and price.
void saveMaterials(BillContext &bc, const QStringList &header, const ChangeArrays &changes);

// Applies slot 4 to the order's production staff (typeflag 2): rows of other kinds are out of
// reach, new rows get the kind from the server, a staff member is on the order once.
void saveProductionStaff(BillContext &bc, const QStringList &header, const ChangeArrays &changes);

// Makes the order's stock-out bill from its materials of a quantity above zero; refused while
// one made from the order exists, and for an order without such materials.
void makeStockOut(BillContext &bc, const QStringList &header, const ChangeArrays &changes);

} // namespace orderproduction
} // namespace xh::server
