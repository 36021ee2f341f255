// The server requests and conditions of the product list (产品目录): its twelve search
// modes, the tree and 显示全部 conditions, deleting and updating one product, adding or
// removing one storage warehouse, and the label styles of print.mdb. Pure functions,
// tested against the exact texts.
#pragma once

#include "client/foundation/helpers/SetList.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace xh::client {

inline const QString GoodsTable = QStringLiteral("aa_goods");

// The list's first condition and that of the tree root 全部.
inline const QString GoodsShowCondition = QStringLiteral("goodsid>0");

// The search modes of the field chooser, in its order; the index is the mode.
enum class GoodsSearchMode {
    Code = 0,           // 按编号查询
    ProviderNo = 1,     // 按原厂编号查询
    Name = 2,           // 按名称查询
    ProducingArea = 3,  // 按产地查询
    Model = 4,          // 按规格查询
    Unit = 5,           // 按单位查询
    Brand = 6,          // 按品牌查询
    Barcode = 7,        // 按条码查询
    Remark = 8,         // 按备注查询
    NameAndModel = 9,   // 按名称规格查询
    Fuzzy = 10,         // 模糊查询
    ShowAll = 11,       // 显示全部
};
QStringList GoodsSearchCaptions();

// The condition of 查询 in a mode for the typed text (as typed: quotes are doubled here).
// An empty text gives " 1=1" in every mode; 显示全部 with a text gives nothing (no query).
// levelcode, when a category other than the root is selected, limits the query to it:
// " and a.levelcode like '<levelcode>%'".
// columns names the product's code, name, initials and model as the list's view has them
// (the stock of one warehouse reads them as by_goodsno, by_goodsname, ...).
struct GoodsSearchColumns {
    QString code = QStringLiteral("a.tablecode");
    QString name = QStringLiteral("a.name");
    QString namecode = QStringLiteral("a.namecode");
    QString model = QStringLiteral("a.goodsmodal");
};
std::optional<QString> GoodsQueryCondition(int mode, const QString &typed, const std::optional<QString> &levelcode,
                                           const GoodsSearchColumns &columns = {});

// 显示全部 chosen: every product, or those of the selected category ("levelcode like 'x%'").
QString GoodsShowAllCondition(const std::optional<QString> &levelcode);
// A click on a tree node: "goodsid>0" for the root, " (levelcode like 'x%')" for a category.
QString GoodsTreeCondition(const QString &levelcode, bool root);

// AA_Delete1 of one product: ["aa_goods", "goodsid=<id>"].
QJsonArray GoodsDeleteRequest(qint64 goodsId);
// AA_Update1 of one product: ["aa_goods", SET, "goodsid=<id>", "goodsid=0", "goodsid=<id>"],
// the SET followed by ",updatetime='yyyy-mm-dd hh:mm:ss',updateopid=<operator>".
QJsonArray GoodsUpdateRequest(qint64 goodsId, const SetList &set, const QDateTime &now, int operatorId);
// AA_InsertStore: [op (0 add, 1 remove), goodsid, storeid, operator].
QJsonArray GoodsStoreRequest(int op, qint64 goodsId, qint64 storeId, int operatorId);

// The SET lists of the batch updates (before the stamp): 更新产品类别 (the root 全部 and
// no category give null), 更新产品属性, 更新产品品牌 and 更新默认仓库 (0: none, null).
SetList GoodsCategorySet(qint64 goodsTypeId);
SetList GoodsKindSet(int goodsFlag);
SetList GoodsBrandSet(qint64 brandId);
SetList GoodsDefaultStoreSet(qint64 storeId);

// The label styles of print.mdb (module 7, kind 0 产品标签), default styles first.
inline const QString GoodsLabelStylesQuery = QStringLiteral(
    "select RecID,stylename,flag2 from PrintConfig where flag1=7 and flag2=0 order by defaultstyle asc,flag2 asc");

} // namespace xh::client
