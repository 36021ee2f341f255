// What a client's fragments may write, by who writes them. Which tables a generic write may
// touch at all, under which rights and in which rows, is the one table of writerights.h; the
// guard and the row rules here enforce what it says at the level of each statement, whatever
// server method carried it:
//
// - administrator-only tables (a row of writerights.h whose every right is the
//   administrators'), refused to others by the guard when the statement is prepared: every
//   xt_ table (settings, numbering, permission groups and their rights, the system log, ...)
//   except the per-operator ones below, aa_staffauthority (who is in which permission group)
//   and aa_staffdepartment (the departments an operator is restricted to);
// - per-operator tables (a row with an owner: aa_stafflvcfg, xt_rememberquery): an operator
//   writes only rows whose staffid is his own;
// - aa_staff: an operator who is not an administrator never sets or clears loginflag or
//   loginflag_mobile, never changes useflag of a staff member who may sign in, never
//   deletes a staff member who may sign in or staff member 1, and never changes a
//   staffid; the other columns are his to change where the staff window's rights let him
//   (his own lock minutes with no right at all: writerights.h).
//
// - hidden values (the columns that carry a figure, as the declarations of access.h say:
//   salaries, costs, profit, balances, outsourcing and purchase prices): an operator from whom
//   the figure is hidden (the windows that show it are not his, or he holds the restriction
//   that hides it, and he is no administrator) reads it as null through every table and view,
//   also in conditions; some he never writes either (the outsourcer prices of the product
//   master, aa_goodsproviderprice and aa_goods.outprice, under 查看外协价格);
// - columns the server keeps (keptColumnRefusal: the stock of aa_partstore, the cost price of
//   aa_goods, a partner's ar and ap, what an open item holds, an announcement's view count,
//   which the server raises when it shows the announcement): no fragment sets them, whoever
//   writes it (an update naming one is refused by the guard when it is prepared, an insert
//   giving one a value by a row rule); a stock row that still holds stock is never deleted by
//   a fragment.
//
// The row rules are temporary triggers of each connection (installWriteRules); they act
// only while a WriterScope says that a fragment is running (the rights rules only for a
// non-administrator's), so the server's own statements are never held up by them.
#pragma once

#include "common/rightcodes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

namespace xh::server::sql {

// The operator on whose behalf a client fragment writes.
struct Writer {
    qint64 operatorId = 0;
    bool admin = false;
};

// The refusal of a write an operator has no right to.
QString rightsRefusal();
// The refusal of a fragment that sets an announcement's view count (the server counts the
// showings).
QString viewCountRefusal();

// True for a table only an administrator writes (lower or mixed case).
bool isAdminOnlyTable(const QString &table);

// The column holding the operator a row belongs to, for per-operator tables; empty otherwise.
QString ownerColumn(const QString &table);

// The refusal of a fragment's update of a column the server keeps; empty for other columns.
QString keptColumnRefusal(const QString &table, const QString &column);

// Registers xh_writer() and creates the row rules' temporary triggers. Call once on every
// connection to an account set, after its schema is in place.
void installWriteRules(sqlite3 *db);

// A value that some operators may not see, one per column a declaration of access.h says carries
// a figure, and per figure: an operator under the restriction that hides the figure, or one who
// holds none of the rights of the windows that show it, reads it as null. The guard reads them
// for every statement composed from client fragments. The list is made of the declarations
// (a column listed for every table, table "*", holds in every table and view).
struct HiddenValue {
    enum class Writes {
        Allowed,       // read as null, written as any other column
        ColumnRefused, // not written either (an update naming it is refused)
        TableRefused,  // no row of the table is written at all (its rows are such values)
    };
    const char *restriction; // the restriction code that hides it; null: see shownTo
    const char *table;       // lower case; "*": the column in every table
    const char *column;      // lower case
    // Hidden only while this setting of the account set (xt_accountset) is not 0; null: always.
    const char *setting = nullptr;
    Writes writes = Writes::Allowed;
    // With no restriction: the right codes of the windows that show it; an operator who holds
    // none of them reads it as null.
    QStringList shownTo = {};
    // The refusal of a write that Writes refuses.
    const char *refusal = nullptr;
};
const std::vector<HiddenValue> &hiddenValues();

// The rights of the operator whose call the thread serves, as the guard needs them: the codes
// he holds (rights and restrictions), and from them the hidden values in force for him, the
// columns only some readers see that no grant of his opens, and the tables he reads.
class HiddenColumns {
public:
    bool empty() const { return reads_.isEmpty() && only_.isEmpty(); }
    // True when the column of the table (both lower case) reads as null.
    bool hides(const QString &table, const QString &column) const;
    // The refusal of a write of the column (column empty: of any row of the table); empty when
    // the write is his to make.
    QString writeRefusal(const QString &table, const QString &column) const;
    // True when a column of that name (lower case) reads as null in some table or view. Every
    // hidden value is an amount, so such a column keeps the type of a number in replies.
    bool hidesAnywhere(const QString &column) const;
    // The codes he holds (rights and restrictions), through his permission groups.
    bool holds(const QString &code) const { return codes_.contains(code); }
    bool holdsAny(const QStringList &codes) const;
    void addCode(const QString &code) { codes_.insert(code); }
    // True when the figure is hidden from him (the windows that show it are not his, or a
    // restriction of his hides it): what carries it reads as null.
    bool hidesFigure(rights::Figure figure) const { return figures_.contains(int(figure)); }
    // Works out what is hidden from him, once his codes are in.
    void decide(const std::function<bool(const QString &setting)> &settingOn);
    // True for an operator whom the declarations hold (signed in, no administrator); an
    // administrator, or a call of no operator, reads every table and every value.
    bool restricted() const { return restricted_; }
    void setRestricted() { restricted_ = true; }
    // True when he may read the table or view (bare name, lower case): some grant of its
    // declaration (access.h) is his.
    bool mayRead(const QString &table) const;
    // Everything the guard's decisions over his reads depend on: two callers of equal keys
    // read every statement alike.
    const QString &key() const { return key_; }

private:
    void hide(const QString &table, const QString &column);
    QSet<QString> reads_, codes_;             // "table.column", "*.column"
    QHash<QString, QString> writes_, tables_; // the refusal of each
    QHash<QString, QSet<QString>> only_;      // a table whose grants of his open these columns alone
    QSet<int> figures_;                       // the figures hidden from him
    mutable QHash<QString, bool> readable_;   // mayRead, as worked out
    QString key_;
    bool restricted_ = false;
};

// What this thread's caller may see: every right and nothing hidden for an administrator or
// when no caller is set; otherwise the codes he holds and what they hide. Looked up on db once
// per call.
const HiddenColumns &callerHiddenColumns(sqlite3 *db);
// The refusal of a write of an outsourcing price.
QString priceRefusal();

class RowScopes;

// The operator whose call this thread serves, set by the server around each call, so that
// what the guard lets a fragment read can depend on who asked; with the row scopes of the
// server whose call it is (rowscope.h; none: no table has a scope).
class CallerScope {
public:
    CallerScope(qint64 operatorId, bool admin, const RowScopes *rowScopes = nullptr);
    ~CallerScope();
    CallerScope(const CallerScope &) = delete;
    CallerScope &operator=(const CallerScope &) = delete;

    qint64 operatorId;
    bool admin;
    const RowScopes *rowScopes;
    std::optional<HiddenColumns> hidden; // looked up on first use

private:
    CallerScope *previous_;
};

// The caller this thread serves, nullptr when none.
const CallerScope *threadCaller();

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
