// What a client's fragments may write, by who writes them: the one list of the tables
// that only an administrator changes, the tables whose rows belong to one operator, and
// the rules on the staff rows that decide who may sign in. Every write composed from
// client fragments runs under these rules, whatever server method carried it:
//
// - administrator-only tables, refused to others by the guard when the statement is
//   prepared: every xt_ table (settings, numbering, permission groups and their rights,
//   the system log, ...) except the per-operator ones below, aa_staffauthority (who is in
//   which permission group) and aa_staffdepartment (the departments an operator is
//   restricted to);
// - per-operator tables (aa_stafflvcfg, xt_rememberquery): an operator writes only rows
//   whose staffid is his own;
// - aa_staff: an operator who is not an administrator never sets or clears loginflag or
//   loginflag_mobile, never changes useflag of a staff member who may sign in, never
//   deletes a staff member who may sign in or staff member 1, and never changes a
//   staffid. The other columns (names, phones, role flags, idlemin, ...) stay his to
//   change where the client lets him.
//
// - outsourcer prices (aa_goodsproviderprice.price, aa_goods.outprice): an operator who
//   holds the restriction "2001702" (查看外协价格) and is no administrator reads them as null
//   and never writes them (nor any row of aa_goodsproviderprice);
// - columns the server keeps (the stock of aa_partstore, the cost price of aa_goods): no
//   fragment sets them, whoever writes it; a stock row that still holds stock is never
//   deleted by a fragment.
//
// The row rules are temporary triggers of each connection (installWriteRules); they act
// only while a WriterScope says that a fragment is running (the rights rules only for a
// non-administrator's), so the server's own statements are never held up by them.
#pragma once

#include <QString>

struct sqlite3;

namespace xh::server::sql {

// The operator on whose behalf a client fragment writes.
struct Writer {
    qint64 operatorId = 0;
    bool admin = false;
};

// The refusal of a write an operator has no right to.
QString rightsRefusal();

// True for a table only an administrator writes (lower or mixed case).
bool isAdminOnlyTable(const QString &table);

// The column holding the operator a row belongs to, for per-operator tables; empty otherwise.
QString ownerColumn(const QString &table);

// Registers xh_writer() and creates the row rules' temporary triggers. Call once on every
// connection to an account set, after its schema is in place.
void installWriteRules(sqlite3 *db);

// The operator whose call this thread serves, set by the server around each call, so that
// what the guard lets a fragment read can depend on who asked.
class CallerScope {
public:
    CallerScope(qint64 operatorId, bool admin);
    ~CallerScope();
    CallerScope(const CallerScope &) = delete;
    CallerScope &operator=(const CallerScope &) = delete;

    qint64 operatorId;
    bool admin;
    int hidesPrices = -1; // -1 not looked up yet

private:
    CallerScope *previous_;
};

// The caller this thread serves, nullptr when none.
const CallerScope *threadCaller();

// True when this thread's caller may not see outsourcer prices: no administrator, and one of
// his permission groups holds the restriction "2001702". Looked up on db once per call;
// false when no caller is set.
bool callerHidesPrices(sqlite3 *db);
// The columns such a caller reads as null and never writes.
bool isHiddenPriceColumn(const QString &table, const QString &column);
// The table such a caller never writes at all (its rows are prices).
bool isHiddenPriceTable(const QString &table);
// The refusal of such a write.
QString priceRefusal();

// Marks the statements run on this thread during its lifetime as written by writer.
class WriterScope {
public:
    explicit WriterScope(const Writer &writer);
    ~WriterScope();
    WriterScope(const WriterScope &) = delete;
    WriterScope &operator=(const WriterScope &) = delete;

private:
    qint64 previous_;
    int previousDepth_;
};

} // namespace xh::server::sql
