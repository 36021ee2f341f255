// What the transfer, stocktaking and cost price adjustment bill forms send and compute, as
// pure texts and numbers tested against the exact values: the column and value lists of a
// new bill, the SET list of the header fields an editor changed, the 经办人 lookup of a
// stocktaking bill (any staff member), the ratio box's number and the adjustment line's
// price rule.
#pragma once

#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/bill/BillCalls.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <optional>

namespace xh::client {

// One header field of a stock bill as its form holds it.
struct StockHeaderField {
    enum class Kind { Date, Id, Number, Text };
    QString column;
    Kind kind = Kind::Id;
    QVariant value; // Date: QDate; Id: int (0 none); Number: double, invalid for none; Text: QString
    bool compared = true; // an editor may change it (the SET list compares it)
};

StockHeaderField StockField(const char *column, StockHeaderField::Kind kind, QVariant value, bool compared = true);

// A new bill's lists: each field in order, a date quoted as 'yyyy-mm-dd', an id only when
// chosen, a number only when there is one (written from the parsed value), a text only when
// typed (quoted, its quotes doubled).
BillHeaderLists StockNewHeaderLists(const QList<StockHeaderField> &fields);
// An editor's SET list of the compared fields that differ from the loaded row, in order: a date
// by its calendar day, an id cleared as "=null", a number by its value, a text by its words.
BillHeaderLists StockChangedHeaderSet(const QList<StockHeaderField> &fields, const QVariantHash &loaded);

// The header fields every stock bill has.
struct StockCommonFields {
    QDate billDate;
    int departmentId = 0;
    int salesmanId = 0;
    QString remark;
};

// 调拨单's header. New: billdate, opid, billtype (0 正常调拨), outstoreid, instoreid, then
// salesmanid, departmentid, remark when chosen or typed. SET: billdate, outstoreid,
// instoreid, departmentid, salesmanid, remark.
struct StAllotFields : StockCommonFields {
    int outStoreId = 0; // 调出仓库
    int inStoreId = 0;  // 调入仓库
};
BillHeaderLists StAllotNewLists(const StAllotFields &form, int operatorId);
BillHeaderLists StAllotChangedSet(const StAllotFields &form, const QVariantHash &loaded);

// 盘点单's header. New: billdate, opid, storeid, then salesmanid (经办人), departmentid,
// remark. SET: billdate, departmentid, salesmanid, remark; the counted warehouse stays.
struct StBalFields : StockCommonFields {
    int storeId = 0; // 盘点仓库
};
BillHeaderLists StBalNewLists(const StBalFields &form, int operatorId);
BillHeaderLists StBalChangedSet(const StBalFields &form, const QVariantHash &loaded);

// 经办人 of a stocktaking bill (v_aa_staff_select1): any staff member, of the department chosen
// beside when there is one. Opening: "staffid=N", else "1=1 and departmentid=D", else "1=1";
// typing: "(name like '%t%' or namecode like '%t%' or tablecode like '%t%') and 1=1" ("1=1"
// for no text), then " and departmentid=D".
QString StBalHandlerOpenCondition(qint64 handlerId, qint64 departmentId);
QString StBalHandlerSearchCondition(const QString &typed, qint64 departmentId);

// 调价单's header. New: billdate, opid, disc (the bill ratio, as a number) when the box holds
// one, salesmanid, departmentid, remark. SET: billdate, disc, departmentid, salesmanid,
// remark. A ratio box whose text is no ratio stops the save, refused in its caption
// ("调价比率不是有效的数字，请重新输入！", "调价比率不能小于0，请重新输入！"); an empty box sends no
// disc.
struct StAdjustFields : StockCommonFields {
    QString ratioText; // 调价比率 as typed
};
BillHeaderLists StAdjustNewLists(const StAdjustFields &form, int operatorId);
BillHeaderLists StAdjustChangedSet(const StAdjustFields &form, const QVariantHash &loaded);
// The rule of a ratio, the bill's and a line's: a figure not below 0 of at most four places, as
// the server keeps disc (stock_kinds.cpp, the books' rule of numbers).
FigureRule StAdjustRatioRule();

// The ratio a box holds, read by that rule; nothing for an empty box or a text it refuses.
std::optional<double> StockRatio(const QString &text);

// The price values of an adjustment line.
struct AdjustLinePrices {
    double oldPrice = 0; // 调前单价
    double disc = 0;     // 调价比率
    double newPrice = 0; // 调后单价
    bool operator==(const AdjustLinePrices &) const = default;
};
// The price rule of a line being posted, from its values when the edit began (remembered)
// and as they stand now (current), with the book quantity:
// - all three changed: nothing recomputed;
// - else the old price or the ratio changed: new price = old price × ratio;
// - else the new price changed: ratio = new price ÷ old price (0 when the old price is 0);
// then the difference amount = (new price − old price) × book quantity. Each is reckoned as
// the books reckon it (BillMoney::figureProduct and the like): products and the quotient to
// four places, half away from zero, so that 12 by 1.2 is 14.4, the price the server keeps,
// and 2.4 on 100 is 240, the difference it keeps.
struct AdjustLineResult {
    AdjustLinePrices prices;
    double plamt = 0;
};
AdjustLineResult AdjustLineRule(const AdjustLinePrices &remembered, const AdjustLinePrices &current, double accQty);

} // namespace xh::client
