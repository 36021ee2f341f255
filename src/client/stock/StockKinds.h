// The codes that tell the stock bills apart (module 2 of AA_EditBill): the kind, its views
// and keys, the series of its bill codes, its print kinds, its operator-log kind and the
// rights modules of its entry form (and editor) and of its list. The in/out bill is the first
// row; the transfer, stocktaking and adjustment bills add theirs here, and their forms and
// lists read everything kind-bound from their row.
#pragma once

#include "client/frames/bill/BillCalls.h"

#include <QList>
#include <QString>
#include <functional>

namespace xh::client {

struct StockBillKind {
    int editKind = 0;       // AA_EditBill kind, NoPassDel kind: 0 出入库
    QString headerView;     // "v_st_inout"
    QString lineView;       // "v_st_inoutdetail"
    QString headerKey;      // "inoutid"
    QString lineKey;        // "inoutdetailid"
    QString lineTable;      // "st_inoutdetail": the lines a list's search looks into
    int codeSeries = 0;     // 19
    int printKind = 2;      // PrintConfig flag1
    QList<int> printStyles; // PrintConfig flag2 of its styles: {0, 1} (入库单, 出库单)
    int logKind = 0;        // ShowOperatorLog: 8
    QString entryModule;    // "003": the entry form and the editor
    QString entryName;      // "出入库开单"
    QString listModule;     // "004"
    QString listName;       // "出入库查询"
};

// The in/out bill (出入库单).
const StockBillKind &InOutBillKind();
// The transfer bill (调拨单: kind 1, series 20, print kind 2/2, log kind 9, modules 005/006).
const StockBillKind &TransferBillKind();
// The stocktaking bill (盘点单: kind 2, series 23, print kind 2/3, log kind 4, modules 007/008).
const StockBillKind &StocktakingBillKind();
// The cost price adjustment bill (调价单: kind 5, series 26, print kind 2/4, log kind 16, modules 009/010).
const StockBillKind &AdjustmentBillKind();

// The module of the stock rights.
constexpr int StockBillModule = 2;

// A right of group 15: "15" + the module + the action ("1500304": 出入库开单, 新增).
QString StockRight(const QString &module, const char *action);
// The refusal of a missing right, naming the module and the action:
// "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->仓库管理->出入库开单中添加【新增】权限！".
QString StockNoRightText(const QString &moduleName, const QString &actionName);
// Tests the right; without it shows the refusal and gives false.
bool StockRightHeld(const QString &module, const char *action, const QString &moduleName, const QString &actionName);

// The save of a stock bill through AA_EditBill: the kind's header and the line changes. A new
// bill sends its lists with mode "1"; an editor the SET list with mode "2" ("0" when only
// lines change or the bill is audited as it is). The lists come from the kind's form.
class StockBillCalls : public BillSaveCalls {
public:
    StockBillCalls(const StockBillKind &kind, std::function<BillHeaderLists()> newLists,
                   std::function<BillHeaderLists(const QVariantHash &)> changedSet, bool audit, qint64 billId, int operatorId);

    QString lineKey() const override { return kind_.lineKey; }
    BillHeaderLists newBillLists() const override { return newLists_(); }
    BillHeaderLists changedSetList(const QVariantHash &loaded) const override { return changedSet_(loaded); }
    // 审核 in an editor goes out even when nothing changed (mode "0" with the audit).
    bool sendsWhenUnchanged() const override { return audit_; }
    BillSaveReply send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const override;

    // The header this save sends.
    QJsonArray header(bool newBill, const BillHeaderLists &lists) const;

private:
    StockBillKind kind_;
    std::function<BillHeaderLists()> newLists_;
    std::function<BillHeaderLists(const QVariantHash &)> changedSet_;
    bool audit_;
    qint64 billId_;
    int operatorId_;
};

} // namespace xh::client
