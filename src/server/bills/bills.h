// The machinery behind every bill save: the registry of bill kinds (header table,
// detail tables, numbering, audit columns, operation log) and of their actions, and
// the application of the six change arrays the client collects from its datasets.
// Each subsystem adds its kinds declaratively with the register* calls below.
#pragma once

#include "billcolumns.h"
#include "core/callcontext.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace xh::server {

// How a line's amount follows from its own figures (a kind's line rule). The machinery checks
// every line a save inserts, and every line whose figures it changes, exactly (common/
// reckoning.h, at the account set's places): a new line that names no amount gets the rule's; a
// line whose amount is not the rule's is refused, naming the line ("明细第2行的金额不正确：数量x单价
// 应为100！"), also when a change names its price and not its amount.
//
// A saved line whose price or amount its writer reads as null (a cost price or what goods came in
// at, under 查看库存总价值 or 查看入库价) is no figure of his to check against: a change of its
// quantity or price gets the amount the line now makes, reckoned from the stored price where he
// names none; an amount he names without a price is refused whatever it is ("明细第1行的金额由数量
// x单价算出，不能单独修改！"), and the quantity is held to the slot's bound first (quantityBound, as
// every writer's quantity is), a figure he sees, so that no stored price decides whether his change
// is taken.
enum class LineAmounts {
    None,
    QtyTimesPrice, // amt: qty × price (stock, purchase and purchase order lines)
    Sized,         // acreage and amt by the line's calctype (orders, quotes, outsourcing)
};

// One detail dataset of a bill: its table, its key, and the column that ties a
// line to its header (empty for rows that belong to no header, such as settings).
struct DetailSlot {
    QString table;
    QString key;
    QString parentKey;
    bool insertable = true;
    bool deletable = true;
    // Lines that belong to another record by more than one column (commission lines of one
    // order): the condition every changed or deleted line must also meet, made from the
    // header id; and the server's own columns written after a line was inserted or changed.
    std::function<QString(qint64 headerId)> scope = {};
    std::function<void(CallContext &, Database &, qint64 rowId, qint64 headerId, bool inserted)> stamp = {};
    // The columns a line statement may write, typed (billcolumns.h); empty: any column the
    // guard lets the writer change.
    TypedColumns columns = {};
    // The line rule of its amounts.
    LineAmounts amounts = LineAmounts::None;
    // The size a line's quantity stays below, whoever writes it (the bound of stock,
    // books::kStockBound, for the lines that move stock: "明细第1行的数量超出范围（绝对值须小于
    // 1000000）！"), checked before the amount: with a stored price within the bound of prices its
    // amount stays within every stored value, also for a writer from whom the price is hidden.
    // Zero: none.
    Money quantityBound = {};
    // The size the quantities of a bill's lines stay below together, whoever writes them: the
    // line at which they reach it is refused, "明细第3行的数量超出范围（明细数量的绝对值合计须小于
    // 1000000）！", checked before the header totals (LineSum). With every price below a bound, no
    // total of the lines then comes near the bound of a stored value, so that a total is never
    // refused on a price hidden from its writer (the purchase bills: books::kStockBound, with
    // prices below books::kPriceBound). Zero: none.
    Money quantitySumBound = {};
    // What the refusals of a column no line may write call the lines ("业务单明细"); "明细" when empty.
    QString caption = {};
};

// A header total the server reckons from the lines: the sum of a column of the first detail
// slot's lines of the bill, exactly, and a stored value as every other: below 10^11 in size
// (Money::kBound). A save that would make it more is refused, naming it by its caption
// ("项目金额超出范围（绝对值须小于100000000000）！"), and nothing is stored. That refusal turns
// on every figure of every line, so a kind whose prices may be hidden from a writer keeps its
// totals out of its reach by figures he sees (DetailSlot::quantitySumBound).
struct LineSum {
    QString header;
    QString line;
    QString caption;
};

struct BillContext;
struct ChangeArrays;
using BillHook = std::function<void(BillContext &)>;

// How a kind moves the books, a slot the books fill (books::postingOf, books/postingkind.h):
// the machinery posts the bill at its audit, after afterAudit (the kind's checks again), and
// reverses exactly that at its unaudit, after beforeUnaudit (what keeps it from being undone)
// and before afterUnaudit (what the kind's afterAudit did beside the posting, taken back).
struct BillPosting {
    BillHook post;
    BillHook reverse;
};

struct BillKind {
    QString name;                 // used in messages: "业务单"
    QString headerTable;          // empty: the save has detail rows only
    QString headerKey;
    QList<DetailSlot> details;
    int codeSeries = 0;           // numbering series of the header's billcode, 0 none
    QString codeColumn = QStringLiteral("billcode");
    QString stateColumn = QStringLiteral("billstate"); // 0 not audited, 1 audited; empty: no audit
    QString auditorColumn = QStringLiteral("empid");
    QString auditDateColumn = QStringLiteral("empdate");
    int logFlag = 0;              // kind of record in the operation log, 0 none
    bool adminOnly = false;
    // 审核 of a saved bill that also changes it (a SET list or line changes, as an editor's 审核
    // sends what the form holds) needs the right of a change (修改) besides the audit's.
    bool auditedChangesNeedModify = false;
    // A refused SO_EditBill of this kind answers id 0 rather than the id it was sent, so that
    // a client never takes an id from a reply that saved nothing.
    bool refusalAnswersZero = false;
    // The header and detail tables are written by the kind's own saves only: the generic row
    // writes (AA_Insert1, AA_Update1, AA_Delete1, AA_Insert2) refuse them.
    bool tablesKeptBySaves = false;
    // The bill's department is in the row scope of an operator limited to departments: one that
    // names no department, saved by such an operator, takes his (takeWritersDepartment()).
    bool departmentOfWriter = false;
    // The columns a new header (column and value lists) and an editor's SET list may write,
    // typed (billcolumns.h); empty: any column the guard lets the writer change.
    TypedColumns headerColumns;
    // The header totals made from the lines, exactly, after every save and again at the audit:
    // what a request says of them is never kept. afterTotals works out what follows from them
    // (实际金额 of an order) and refuses what may not exceed them.
    QList<LineSum> lineSums;
    // Run inside the call's transaction; a hook refuses by throwing MethodError. afterSave
    // runs after the header and the line changes of every save that changed something (the
    // place of a kind's save rules); afterAudit checks them again before the posting and does
    // what the audit changes beside the books (a bill the server makes from it, the open
    // quantities of the lines it takes, the figures the posting stands on); beforeUnaudit
    // refuses what may not be undone, before the posting is reversed; afterUnaudit, after the
    // reversal, takes back what afterAudit did beside the books. beforeExisting runs first on
    // every call about a saved bill (a change, an audit, an unaudit, a delete), before its state
    // is looked at: a kind refuses there the bills it keeps from these calls, in its own words.
    // No hook posts or reverses the bill itself: that is the posting slot's.
    BillHook afterSave, afterAudit, beforeUnaudit, afterUnaudit, beforeDelete, beforeExisting;
    // The posting the machinery runs at audit and reverses at unaudit; empty: none.
    BillPosting posting;
    BillHook afterTotals;
    // Whether a saved bill may still be changed, refusing in the kind's words; unset: only while
    // it is not audited ("…已审核，不能修改！"). It sees the change asked for (BillContext's
    // setList and lineChanges).
    BillHook beforeChange;
};

struct BillContext {
    CallContext &call;
    Database &db;
    const BillKind &kind;
    qint64 billId = 0;
    bool created = false;
    // Stored files that belonged to what the call deleted: removed once its transaction is
    // committed (never when it rolls back).
    QStringList filesToRemove = {};
    // The bill was found in the operator's row scope (billState()).
    bool inScope = false;
    // The change a save of a saved bill asks for, while beforeChange runs: the header's SET list
    // and the line changes.
    QString setList = {};
    const ChangeArrays *lineChanges = nullptr;
};

// The six change arrays: counts and statements of inserted, updated and deleted rows.
struct ChangeArrays {
    QStringList insertCounts, inserts, updateCounts, updates, deleteCounts, deletes;
    bool empty() const;
};
// Reads the six arrays starting at parameter `first`; null arrays are empty.
ChangeArrays readChanges(CallContext &ctx, int first);

// Applies the changes to the detail detailSlots, tying inserted lines to headerId.
// Throws MethodError (nothing is applied when the caller's transaction rolls back).
void applyDetailChanges(CallContext &ctx, Database &db, const QList<DetailSlot> &detailSlots, const ChangeArrays &changes,
                        qint64 headerId);

// A stage or other action on a bill of SO_EditBill; gets the header elements.
using SoActionFn = std::function<void(BillContext &, const QStringList &header, const ChangeArrays &changes)>;

// What follows every SO_EditBill call that succeeded, inside its transaction after the kind's
// save or action (bc.created: a new bill): the sending rules queue their messages here, so that
// a bill saved is an occasion exactly once and a save that fails queues nothing.
using SoFollowerFn = std::function<void(BillContext &, int soKind, int action)>;

// A state action of AA_NoPassDelBill beyond 反审核 and 删除 of a bill (a module's further kinds,
// such as terminating a purchase order): gets the id sent and runs inside the call's
// transaction after the right of the rights table was checked; refuses by throwing MethodError.
using NoPassActionFn = std::function<void(CallContext &, Database &, qint64 id)>;

// A master record of AA_MutliTB: its detail tables allowed, by name.
struct MasterKind {
    QString table;
    QString key;
    QString codeColumn = QStringLiteral("tablecode");
    std::map<QString, DetailSlot> details; // by table name, lower case
    // Checks the detail changes before they are applied; refuses by throwing MethodError.
    std::function<void(CallContext &, const QList<DetailSlot> &, const ChangeArrays &)> beforeDetails;
};

// Lines of CO_EditBill that belong to a source record (a business order, the staff
// commission list): its detail slots and the check of the source and the rights, run
// before the changes inside the call's transaction (refuses by throwing MethodError).
struct CoBillKind {
    QList<DetailSlot> details;
    std::function<void(CallContext &, Database &, qint64 sourceId, const ChangeArrays &)> check;
    // The source record's table and key, when the source is a row of one: one the operator does
    // not read (its row scope) is refused as missingSource before anything else.
    QString sourceTable = {}, sourceKey = {}, missingSource = {};
};

class BillRegistry {
public:
    void addEditBill(int module, int kind, BillKind bill) { edit_[{module, kind}] = std::move(bill); }
    void addSoBill(int soKind, BillKind bill) { so_[soKind] = std::move(bill); }
    void addSoAction(int soKind, int action, SoActionFn fn) { soActions_[{soKind, action}] = std::move(fn); }
    void addCoBill(int sourceKind, CoBillKind bill) { co_[sourceKind] = std::move(bill); }
    void addMaster(MasterKind master) { masters_[master.table.toLower()] = std::move(master); }
    void addNoPassAction(int module, int kind, int op, NoPassActionFn fn) { noPass_[{module, kind, op}] = std::move(fn); }
    void addSoFollower(SoFollowerFn fn) { soFollowers_.push_back(std::move(fn)); }
    const std::vector<SoFollowerFn> &soFollowers() const { return soFollowers_; }

    const BillKind *editBill(int module, int kind) const;
    const BillKind *soBill(int soKind) const;
    const SoActionFn *soAction(int soKind, int action) const;
    const CoBillKind *coBill(int sourceKind) const;
    const MasterKind *master(const QString &table) const;
    const NoPassActionFn *noPassAction(int module, int kind, int op) const
    {
        auto it = noPass_.find({module, kind, op});
        return it == noPass_.end() ? nullptr : &it->second;
    }
    // A table only the server writes (what the books post): no generic row write reaches it.
    void addServerTable(const QString &table, const QString &refusal) { serverTables_[table.toLower()] = refusal; }
    // True when a bill kind keeps the table (header or detail) to its own saves, or the server
    // keeps it to itself.
    bool keptBySaves(const QString &table) const;
    // The refusal of a generic row write to such a table; empty for any other table.
    QString keptRefusal(const QString &table) const;
    // The header and line tables of every bill kind (AA_EditBill and SO_EditBill kinds with a
    // header, CO_EditBill lines), lower case, each once.
    QStringList billTables() const;

private:
    std::map<std::pair<int, int>, BillKind> edit_;
    std::map<int, BillKind> so_;
    std::map<std::pair<int, int>, SoActionFn> soActions_;
    std::map<int, CoBillKind> co_;
    std::map<QString, MasterKind> masters_;
    std::map<std::tuple<int, int, int>, NoPassActionFn> noPass_;
    std::map<QString, QString> serverTables_;
    std::vector<SoFollowerFn> soFollowers_;
};

// The refusal of a generic row write to a table a bill kind keeps to its saves.
inline QString keptBySavesRefusal(const QString &table)
{
    return QStringLiteral("%1只能通过单据保存修改！").arg(table.trimmed().toLower());
}

// The header totals of the kind reckoned from the bill's lines (BillKind::lineSums), each held
// to the bound of a stored value after the lines' quantities to theirs together
// (DetailSlot::quantitySumBound), then its afterTotals.
void reckonTotals(BillContext &bc);

// Bill state helpers shared by the save, audit, unaudit and delete paths. billState() names a
// bill that is not there, or that the operator does not read (the header table's row scope,
// sql/rowscope.h), "<kind>不存在或已被删除！": every change, audit, unaudit and delete of a saved
// bill passes through it first.
int billState(BillContext &bc);
void requireUnaudited(BillContext &bc, const QString &refusal);
// A department-limited operator's bill that names no department (its partner had none) takes
// his: his own department when it is one of those he is limited to, else the first of them. So
// the bill he saves stays in his windows, and no bill outside his departments comes into them:
// a department he names is kept as named, and the bills of others are not touched. An
// administrator's and an unlimited operator's bills are left as they are.
void takeWritersDepartment(BillContext &bc);
// The save rules of a bill's lines (table, its column naming the bill, its own key): at least
// one line ("明细不能为空，请新增！"), and each with a product that is there ("明细中产品不能为空，
// 请添加！", "明细中的产品不存在或已被删除（产品ID：n）！", the first such line named); refused as
// a rule (409).
void requireLinesWithProducts(Database &db, const QString &lines, const QString &billKey, const QString &lineKey, qint64 billId);
void auditBill(BillContext &bc);
void unauditBill(BillContext &bc);
void deleteBill(BillContext &bc);
// Inserts or updates the header from the client's column and value lists or SET list.
qint64 insertHeader(BillContext &bc, const QString &columns, const QString &values);
void updateHeader(BillContext &bc, const QString &setList);
// The header's bill code, made unique within its table when another bill took it meanwhile
// (two entry forms shown the same next code: the later save gets the next number).
void settleBillCode(BillContext &bc);
// True when another bill of the kind's table holds the code.
bool billCodeTaken(BillContext &bc, const QString &code);
QString billCodeOf(BillContext &bc);

// Writes a line of the operation log (v_aa_oplog).
void writeOpLog(Database &db, int logFlag, qint64 recordId, qint64 operatorId, const QDateTime &when, const QString &content);

// The next automatic code (tablecode) of a master table: the prefix and one above the highest
// number among the codes with that prefix (as wide as that code, at least four digits with a prefix).
QString nextMasterCode(Database &db, const QString &table, const QString &codeColumn = QStringLiteral("tablecode"),
                       const QString &prefix = QString());
// The code prefix of a numbering series: 1 customers "KH", 2 suppliers and outsourcers "GY",
// 6 products "CP", staff and others none.
QString seriesPrefix(int series);

} // namespace xh::server
