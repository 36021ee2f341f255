// What tells the stock bill lists apart (出入库查询, and the transfer, stocktaking and
// adjustment lists after it): one row of data per kind. The list window itself is the paged
// bill list of the frames, configured from this row and the kind's row of the catalogue
// (KindListDescriptor); nothing of a kind is written in code.
#pragma once

#include "client/frames/BillListWindow.h"
#include "client/frames/bill/BillKinds.h"

#include <QList>
#include <QString>

namespace xh::client {

struct StockListKind {
    const BillKind *bill = nullptr;
    QString caption;             // "出入库查询": the window, its navigation tab, its remembered query field
    QString linesCaption;        // "出入库明细": the tab of the lines
    QString view;                // "v_st_inout a"
    QString ownFields;           // "billstate,inoutid,printqty,billcode,billtype": read before the layout's columns
    QString gridName;            // "出入库查询主项"
    QString linesGridName;       // "出入库查询明细"
    QString linesOwnFields;      // "inoutid,inoutdetailid"
    QString typeField;           // "billtype": the second column coloured by it (入库单 green, 出库单 purple); empty: none
    QList<BillQueryField> queryFields; // %1 standing for the typed text, its quotes doubled
    QString printStyles;         // the print-style query of print.mdb
};

// 出入库查询.
const StockListKind &InOutListKind();
// 调拨查询, 盘点查询, 调价查询.
const StockListKind &TransferListKind();
const StockListKind &StocktakingListKind();
const StockListKind &AdjustmentListKind();


// The paged bill list of a kind: its rows from the view (the bills of today first), the five
// scopes, the query fields, the lines of the selected bill, 审核 / 反审核 / 删除 with the rights
// of the kind's list module (审核 a save with the audit alone, 反审核 and 删除 AA_NoPassDelBill),
// 打印 with its styles, 操作日志, 修改单据 opening the kind's editor; the type column coloured.
BillListDescriptor StockListDescriptor(const StockListKind &kind);

// The colours of the type column: 入库单 (type 0) green, any other purple.
QColor StockTypeColour(int billType);
// The text on it: black on the green, white on the purple (never a pending bill's red).
QColor StockTypeTextColour(int billType);

// A query field of a stock list's own over a name of the header and its code: 按出入库类型查询
// over by_inouttype.
struct StockOwnField {
    QString caption;
    const char *field;
};
// The query fields every stock list shares, in order, for a kind, with the header's own fields
// (按出入库类型查询, 按调出仓库查询, ...) placed after 按开单人查询; 按仓库查询 of the lines' warehouses
// in the in/out list only.
QList<BillQueryField> StockQueryFields(const BillKind &kind, const QList<StockOwnField> &own);

} // namespace xh::client
