// What tells the stock bill lists apart (出入库查询, and the transfer, stocktaking and
// adjustment lists after it): one row of data per kind. The list window itself is the paged
// bill list of the frames, configured from this row; nothing of a kind is written in code.
#pragma once

#include "client/frames/BillListWindow.h"
#include "client/stock/StockKinds.h"

#include <QList>
#include <QString>

namespace xh::client {

// A field of the query-field box: its caption and its condition, %1 standing for the typed
// text with its quotes doubled (the condition of 显示全部 is empty).
struct StockQueryField {
    QString caption;
    QString condition;
};

struct StockListKind {
    const StockBillKind *bill = nullptr;
    QString caption;             // "出入库查询": the window, its navigation tab, its remembered query field
    QString linesCaption;        // "出入库明细": the tab of the lines
    QString view;                // "v_st_inout a"
    QString ownFields;           // "billstate,inoutid,printqty,billcode,billtype": read before the layout's columns
    QString gridName;            // "出入库查询主项"
    QString linesGridName;       // "出入库查询明细"
    QString linesOwnFields;      // "inoutid,inoutdetailid"
    QString typeField;           // "billtype": the second column coloured by it (入库单 green, 出库单 purple); empty: none
    QList<StockQueryField> queryFields;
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
// 打印 with its styles, 操作日志; the type column coloured. The caller adds the editor.
BillListDescriptor StockListDescriptor(const StockListKind &kind);

// The colours of the type column: 入库单 (type 0) green, any other purple.
QColor StockTypeColour(int billType);

// The query fields every stock list shares, in order, for a kind's line table and key and
// the header's own fields (按出入库类型查询, 按调出仓库查询, ...) placed after 按开单人查询.
QList<StockQueryField> StockQueryFields(const StockBillKind &kind, const QList<StockQueryField> &own);

// A kind's list with its editor behind 修改单据 (the bill's id in BillId, editable); the editor
// gives 1 from exec() when it stored a save.
template <class Editor>
BillListDescriptor StockListWithEditor(const StockListKind &kind)
{
    BillListDescriptor d = StockListDescriptor(kind);
    d.openEditor = [](QWidget *owner, qint64 billId) {
        Editor editor(owner);
        editor.BillId = int(billId);
        editor.ViewOnly = 0;
        return editor.exec() != 0;
    };
    return d;
}

} // namespace xh::client
