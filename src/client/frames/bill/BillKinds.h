// The catalogue of bill kinds: everything that tells one kind of bill from another on the
// client, one row per kind, and the one way to open a bill of any kind by its id.
//
// A kind is what the server saves under one key: the save method with its module and kind
// (AA_EditBill 3/1 付款单, SO_EditBill 1 外协单), BillKindKey. Its row holds, beside the key, its
// header and line views and keys, its code series, the rights of its entry form and of its
// query window with the place of the permission groups that grants them (which makes the
// refusal texts), its print and operator-log kinds, its query window's descriptor and the menu
// item of its entry form. Kinds may share a header table (收款单 and 付款单: ac_charge; 其它收入单
// and 费用开支单: ac_cash); the table's window opens a bill of either, in the editor of its
// stored kind. The rows are the families' own (StockKinds.h, PpKinds.h, ...), so that a form
// reads everything kind-bound from its row; each family puts its rows into the catalogue in
// its registration function, with the window that opens a bill of the kind:
//
//     void RegisterPurchasingForms(FormRegistry &r)
//     {
//         RegisterBillKind(r, PurchaseOrderKind(), {OpenMode::Edit, OpenMode::ViewOnly},
//                          [](const OpenRequest &q) { return OpenPurchaseOrder(q.owner, q.id, q.mode); });
//         ...
//     }
//
// A kind then opens a bill of its own, to change or to look at, or its entry form on a new one:
//
//     PaymentBillKind().open(this, chargeId, OpenMode::ViewOnly);
//
// and any window opens a bill of another family without linking it; a report row names the
// bill it stands for the way the books do, by the header table and the id:
//
//     OpenBill(BillTables::Purchase, this, purchaseId, OpenMode::ViewOnly);
//
// A kind whose window is still to come is registered without one and says why
// (noWindowYet); nothing opens it, and what would open it stays disabled.
#pragma once

#include "client/foundation/forms/FormRegistry.h"
#include "common/rightcodes.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <initializer_list>

namespace xh::client {

// The query window's settings (client/frames/BillListDescriptor.h).
struct BillListDescriptor;

// The header tables of the kinds: the name under which a bill of the kinds stored in it is
// opened (FormRegistry::open) and the books' name of it (billtable, docs/BOOKS.md).
namespace BillTables {
inline const QString Order = QStringLiteral("ss_service");        // 业务单
inline const QString Quote = QStringLiteral("ss_quote");          // 报价单
inline const QString Outsourcing = QStringLiteral("ot_out");      // 外协单
inline const QString PurchaseOrder = QStringLiteral("pp_order");  // 采购订单
inline const QString Purchase = QStringLiteral("pp_purchase");    // 采购入库单 and 采购退货单
inline const QString InOut = QStringLiteral("st_inout");          // 出入库单
inline const QString Transfer = QStringLiteral("st_allot");       // 调拨单
inline const QString Stocktaking = QStringLiteral("st_bal");      // 盘点单
inline const QString Adjustment = QStringLiteral("st_adjust");    // 调价单
inline const QString Receipt = QStringLiteral("ac_charge");       // 收款单 and 付款单
inline const QString IncomeExpense = QStringLiteral("ac_cash");   // 其它收入单 and 费用开支单
inline const QString AccountTransfer = QStringLiteral("ac_bankmove"); // 账户转账单
inline const QString Supplementary = QStringLiteral("ac_rebate"); // 补充应收单 and 补充应付单
inline const QString Offset = QStringLiteral("ac_income");        // 应收应付对冲单
inline const QString Loan = QStringLiteral("ac_loan");            // 借款单 and 还款单
} // namespace BillTables

// The method that saves a kind: AA_EditBill (with AA_NoPassDelBill: module and kind) or
// SO_EditBill (kind).
enum class BillMethod { EditBill, SoEditBill };

// What the server saves a kind under, the catalogue's key: the method with its module and kind
// ({EditBill, 3, 1} 付款单; {SoEditBill, 0, 1} 外协单, whose module is always 0).
struct BillKindKey {
    BillMethod method = BillMethod::EditBill;
    int module = 0;
    int kind = 0;
    bool operator==(const BillKindKey &) const = default;
};

// The rights of one window of a kind: its function in the catalogue of rights (出入库开单) and
// the place of the permission groups that grants them ("仓库管理->出入库开单").
struct BillRights {
    rights::Function function;
    QString place;

    // The right of an action by its caption: 出入库开单's 新增 for "新增".
    QString right(const char *action) const;
    // The refusal naming the place and the action: "操作被阻止！\r\n原因：您没有此项权限！\r\n
    // 建议：请联系管理员在权限组->仓库管理->出入库开单中添加【新增】权限！".
    QString refusal(const QString &actionCaption) const;
    // Tests the right of the action (its caption); without it shows the refusal and gives false.
    bool held(const char *action) const;
    // The right of a save: 审核 when it audits, else 修改 in an editor, 新增 in an entry form.
    bool heldToSave(bool audit, bool editing) const;
};
// The rights of a window as the permission groups grant them.
BillRights WindowRights(rights::Function window);

struct BillKind {
    QString table;          // the header table ("st_inout"), the name its bills are opened by
    QString caption;        // "出入库单"
    BillMethod method = BillMethod::EditBill;
    int module = 0;         // AA_EditBill and AA_NoPassDelBill: 0 purchasing, 2 stock, 3 money
    int kind = 0;           // the kind within the module, or of SO_EditBill
    QString headerView;     // "v_st_inout"
    QString headerKey;      // "inoutid"
    QString lineView;       // "v_st_inoutdetail"
    QString lineKey;        // "inoutdetailid"
    QString lineTable;      // "st_inoutdetail": the lines a query's search looks into
    int codeSeries = 0;     // the series of its bill codes (NewBillCode): 19
    BillRights entry;       // the entry form and its editor: 出入库开单, "仓库管理->出入库开单"
    BillRights list;        // the query window: 出入库查询, "仓库管理->出入库查询"
    int printKind = 0;      // PrintConfig flag1 of its styles
    QList<int> printStyles; // flag2 of its styles: {0, 1} (入库单, 出库单)
    int logKind = 0;        // its kind in the operation log (ShowOperatorLog): 8
    QString entryItem;      // the menu item of its entry form ("N30"): what OpenMode::New runs
    // The query window, where the kind has one (opening the selected bill through
    // listDescriptor().billTable, which is the kind's table).
    std::function<BillListDescriptor()> listDescriptor;
    // A kind whose window is still to come: why nothing opens a bill of it yet.
    QString noWindowYet;

    BillKindKey key() const { return {method, module, kind}; }
    // A window opens a bill of the kind in the mode: its table's window (the registry of the
    // process), or for OpenMode::New its entry form.
    bool opens(OpenMode mode) const;
    // Opens the bill id in the mode, modally over owner; 1 when the window stored something.
    // OpenMode::New runs the entry form's menu command beside the window that asked (nothing is
    // stored yet, 0).
    int open(QWidget *owner, qint64 id, OpenMode mode) const;
};

// A kind's row as data, for kinds whose tables follow the one naming rule: the header table
// <prefix>_<name> keyed <name>id and read through v_<prefix>_<name>, its lines
// <prefix>_<name>detail keyed <name>detailid through v_<prefix>_<name>detail ("st", "allot":
// st_allot, allotid, v_st_allot, st_allotdetail, allotdetailid, v_st_allotdetail); the rights
// by the functions of the entry form and the query window in the catalogue of rights (出入库开单,
// 出入库查询), each refused in the words of its place ("仓库管理->出入库开单").
struct BillKindRow {
    const char *prefix;
    const char *name;
    const char *caption;
    BillMethod method;
    int module;
    int kind;
    int codeSeries;
    rights::Function entry; // the entry form's function in the catalogue of rights
    rights::Function list;  // the query window's
    int printKind;
    QList<int> printStyles;
    int logKind;
    const char *entryItem; // "" for none
};
BillKind MakeBillKind(const BillKindRow &row);

class BillCatalogue {
public:
    // Puts the kind in; a kind of the same key is replaced.
    void add(const BillKind &kind);
    // nullptr for a key that is no kind's.
    const BillKind *find(const BillKindKey &key) const;
    // The kinds stored in the header table, in the order they came (none for a table that is
    // no kind's).
    QList<const BillKind *> ofTable(const QString &table) const;
    // Every kind, in the order they came.
    QList<const BillKind *> kinds() const;

private:
    std::deque<BillKind> kinds_;
};

// The catalogue of the process.
BillCatalogue &BillKinds();

// Registers a kind: its row into the catalogue and, under its table, the window that opens
// a bill of it in these modes into r (none for a kind whose window is still to come); with
// an entryItem, OpenMode::New of the table runs that menu command of the main window (of the
// first kind of a shared table that has one).
void RegisterBillKind(FormRegistry &r, const BillKind &kind, std::initializer_list<OpenMode> modes = {}, Opener open = {});

// The window of a kind whose editor is a modal window on the bill layer with the bill's id in
// a member, ViewOnly (1: the viewer, caption 单据明细) and exec() giving Saved: the editor for
// OpenMode::Edit, the viewer for ViewOnly, owned by the request's owner; 1 after a stored save.
//     RegisterBillKind(r, QuoteBillKind(), {OpenMode::Edit, OpenMode::ViewOnly},
//                      EditorOpener<TForm_SS_Edit1>(&TForm_SS_Edit1::BillId));
template <class Editor>
Opener EditorOpener(qint64 Editor::*id)
{
    return [id](const OpenRequest &request) {
        Editor editor(request.owner);
        editor.*id = request.id;
        editor.ViewOnly = request.mode == OpenMode::ViewOnly ? 1 : 0;
        return editor.exec() != 0 ? 1 : 0;
    };
}

// The window of a kind whose entry form is also its editor and viewer (BillForm::becomeEditor):
// the form made in the request's mode, owned by the request's owner, shown modally on the bill;
// 1 after a stored save.
//     RegisterBillKind(r, LoanBillKind(), {OpenMode::Edit, OpenMode::ViewOnly}, BillFormOpener<TForm_AC_Loan>());
template <class Form>
Opener BillFormOpener()
{
    return [](const OpenRequest &request) {
        Form form(request.mode, request.owner);
        form.BillId = request.id;
        return form.exec() != 0 ? 1 : 0;
    };
}

// Opens the bill of the kind named by its table in the registry of the process; 0 when
// nothing opens it (an unknown kind, a kind whose window is still to come, a mode its window
// has not).
int OpenBill(const QString &table, QWidget *owner, qint64 id, OpenMode mode);
// Shows the bill read-only (a drill-down's 单据, the source of an open item): a kind whose window
// is still to come, or that no window views (an empty table too), opens nothing and says
// "业务明细不存在！"; false then.
bool ViewBillOrTell(const QString &table, QWidget *owner, qint64 id);

} // namespace xh::client
