// The conditions of the stock inquiries 总库存 (v_st_totalstock, one row per product) and
// 分仓库存 (v_st_partstock, one row per product of one warehouse): the first load, a category,
// 查询 in one of the product list's twelve search modes, 显示全部, 高级查询 (总库存 only), each
// with the hide-zero-stock fragment when the account set hides zero stock; and what every read
// appends (the product kinds 配件 and 材料; the chosen warehouse). Pure functions, tested
// against the exact texts.
#pragma once

#include "client/masterdata/products/GoodsListCalls.h"

#include <QString>
#include <optional>

namespace xh::client {

enum class StockInquiry {
    Total,        // 总库存
    PerWarehouse, // 分仓库存
};

// The columns the search modes read in the inquiry's view.
GoodsSearchColumns StockSearchColumns(StockInquiry inquiry);

// The first load: " 1=1" (总库存) or "1=1" (分仓库存); with zero stock hidden " 1=1 and a.stock<>0"
// or "a.stock<>0".
QString StockShowCondition(StockInquiry inquiry, bool hideZero);
// A click on the category tree: "1=1" for the root, " (levelcode like 'x%')" (总库存) or
// "(levelcode like 'x%')" (分仓库存) for a category, then the zero-stock fragment.
QString StockTreeCondition(StockInquiry inquiry, const QString &levelcode, bool root, bool hideZero);
// 查询 in a search mode (GoodsSearchMode) with the typed text, within the selected category;
// nothing for 显示全部 with a text or a mode out of range.
std::optional<QString> StockQueryCondition(StockInquiry inquiry, int mode, const QString &typed,
                                           const std::optional<QString> &levelcode, bool hideZero);
// 显示全部 chosen in the field chooser (分仓库存: any field chosen): every row, or the selected
// category's (总库存: "levelcode like 'x%' and useflag=0"; 分仓库存: "1=1 and a.levelcode like
// 'x%'"), then the zero-stock fragment.
QString StockShowAllCondition(StockInquiry inquiry, const std::optional<QString> &levelcode, bool hideZero);
// 高级查询 of 总库存 confirmed: the dialog's text within the selected category, then the
// zero-stock fragment.
QString StockCombinedCondition(const QString &conditionText, const std::optional<QString> &levelcode, bool hideZero);

// Appended to every read of 总库存 (never kept in its condition): the product kinds it lists.
inline const QString TotalStockKindsCondition = QStringLiteral(" and (goodsflag=0 or goodsflag=2)");
// Appended to every read of 分仓库存: the chosen warehouse (" and storeid=3").
QString PartStockStoreCondition(qint64 storeId);

} // namespace xh::client
