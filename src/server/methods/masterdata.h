// The master-data tables under the server's own rules, declared once: what a row's name
// caption is in messages, which rows of other tables refer to a row (so that it may not go),
// which rows are the system's own, which rows go along with it, and what a written row must
// satisfy. The generic writes (AA_Insert1, AA_Insert2, AA_Update1, AA_Delete1) and the
// master-record save (AA_MutliTB) consult it for every table it names; other tables pass
// untouched. Who may write a table at all is the rights table's (sql/writerights.h).
#pragma once

#include "bills/bills.h"
#include "bills/operatorrights.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace xh::server::masterdata {

// Rows of another table that name a row of this one; while one exists the row stays.
struct Reference {
    QString table;
    QString column;
    QString refusal;   // empty: the table's inUseRefusal
    QString condition; // optional, on the referring rows ("stock<>0")
};

// A condition on the table's own columns (the table's name qualifies them, no alias) that a
// written row must not meet.
struct RowRule {
    QString failsWhen;
    QString refusal;
};

// Rows of another table that go along with a deleted row (their stored files too, for
// documentKind >= 0), or whose column is cleared (clear).
struct Owned {
    QString table;
    QString column;
    int documentKind = -1;
    bool clear = false;
};

// A check in code of the written rows (those of the table meeting rowsCondition); refuses by
// throwing MethodError.
using RowCheck = std::function<void(Database &db, const QString &rowsCondition)>;

struct MasterTable {
    QString table;
    QString key;
    QString caption;        // the name's caption in messages: "账户名称" -> "账户名称已存在，请重新输入！"
    QString nameColumn = QStringLiteral("name");
    QStringList nameScope;  // the name is unique among the rows that agree on these columns
    bool uniqueName = false;
    QString blankName;      // refusal of a name that is empty or blanks only; empty: allowed
    QString systemRows;     // condition of the rows that are the system's own
    QString inUseRefusal;   // the refusal of a delete while a reference holds
    QList<Reference> references;
    QList<RowRule> rules;
    QList<RowCheck> checks;
    QList<Owned> owned;
    QString parentKey;      // a detail table: the column that ties its rows to the master row
    // Refuses deleting some of the rows (by throwing MethodError), before anything else.
    std::function<void(CallContext &, const QList<qint64> &ids)> beforeDelete;
};

// The registered table, or nullptr.
const MasterTable *find(const QString &table);
// Every registered table, in the order of registration.
const QList<MasterTable> &tables();

// The refusal of a right the operator does not hold: "...请联系管理员在权限组->基础数据->
// <place>中添加【<action>】权限！".
QString rightRefusal(const QString &place, const QString &action);

// The keys of the rows of a table that a client's condition selects (read under the guard;
// an empty condition selects every row).
QList<qint64> rowsOf(Database &db, const QString &table, const QString &key, const QString &condition);

// Before a generic update or a master save's update: no system row among the rows the
// condition selects, which it returns (empty for an unregistered table).
QList<qint64> beforeUpdate(Database &db, const QString &table, const QString &condition);
// After rows were written: the name (not blank, unique), the rules and checks.
void checkWritten(Database &db, const QString &table, const QList<qint64> &ids);
// After a master save: the master row, and the rows of its registered detail tables.
void checkSaved(Database &db, const QString &masterTable, qint64 id, const QList<DetailSlot> &details);
// Before the detail changes of a master save are applied (the master row is written, id is
// its key): the rules that need the master's id.
void beforeDetails(CallContext &ctx, Database &db, const QString &masterTable, qint64 id, const QList<DetailSlot> &details,
                   const ChangeArrays &changes);

// The change arrays of a master save cut per detail table: the insert texts (5 per row),
// update texts (4 per row) and delete texts (1 per row) of each.
struct SlotChanges {
    QStringList inserts, updates, deletes;
};
QList<SlotChanges> changesBySlot(int slotCount, const ChangeArrays &changes);

// What a delete of a registered table takes: checked when made (system rows, the table's own
// refusals, references), then the owned rows go before the rows themselves, and the stored
// files after the commit.
class DeletePlan {
public:
    // Refuses by throwing MethodError; an unregistered table gives an empty plan.
    DeletePlan(CallContext &ctx, Database &db, const QString &table, const QString &condition);
    void dropOwned(Database &db);
    // Call after the transaction committed.
    void removeFiles();

private:
    const MasterTable *table_ = nullptr;
    QList<qint64> ids_;
    QStringList files_;
};

// The ids as a list for "in (...)" (integers only).
QString idList(const QList<qint64> &ids);

} // namespace xh::server::masterdata
