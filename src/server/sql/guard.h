// The guard over client fragments: an SQLite authorizer that holds a statement composed from
// client text while it is prepared and while it runs. Reading methods may only read; writing
// methods may only change the table they name, and only an administrator changes the
// administrator-only tables (rights.h); nothing from a fragment may attach, use pragmas,
// change the schema or control transactions; every table and view read is one the caller
// reads, and secret columns read as null, and so do the columns carrying a figure hidden from
// him (the access declarations, access.h).
#pragma once

#include "rights.h"

#include <QSet>
#include <QString>

struct sqlite3;

namespace xh::server::sql {

enum class Access {
    Read,            // select only
    Write,           // insert/update/delete on writeTable only (triggers of our schema may do more)
    PreLoginStaff,   // before login: only the operator list columns of aa_staff
    // The server's own statements while it builds what it hands a client (print and report
    // data sets): anything goes, but the caller's hidden values and the secret columns read
    // as null as they do in his fragments. Statements prepared under it are his alone: the
    // builders prepare theirs afresh (Database::query), never as kept statements of the
    // connection, whose next caller may see more.
    ServerOwn,
};

// The columns an update may set, and the refusal of any other; no columns: any column.
struct ColumnLimit {
    QSet<QString> columns; // lower case
    QString refusal;       // empty: "不允许修改此列：<column>"
};

struct GuardPolicy {
    Access access = Access::Read;
    QString writeTable;          // lower case; required for Access::Write
    QSet<QString> cascadeTables; // lower case; tables whose rows foreign keys change along with writeTable's
    Writer writer;               // Access::Write: who writes; administrator-only tables are refused to others
    ColumnLimit changeable;      // the columns of writeTable an update may set
    // The tables and views the statement names (bare, lower case): what their row scopes read is
    // the server's and open to it.
    QStringList named = {};
    // Tables the statement reads under another right than the caller's read rights (the table
    // of a write, which the write's rights judge).
    QStringList besides = {};
    // The server's own statement, under the right of a report, a print or a count tested before
    // it: every table is open to it (its hidden values stay hidden).
    bool tablesOpen = false;
};

// The guard over the statements this thread prepares on the connection for its lifetime: a
// statement composed from a client's fragments is prepared and run (every step) under it, so
// that what a server SQL function prepares while the statement runs is judged by the caller's
// guard too (ServerFunctionScope). The connection's authorizer (put in place with the first
// guard and left there) asks it; outside a guard, statements are prepared as without an
// authorizer. A statement the connection prepares again by itself (after the schema changed)
// is judged by the guard in place then, or by none: a statement prepared under a guard and kept
// for later use must be prepared again under its guard when it was (see GuardScope::decisionKey).
//
// A read (SQLITE_READ) is decided on the table or view it reads (access.h): a table or view the
// statement reads itself must be one the caller reads, and what a view reads inside it is the
// view's (the view must be his, or one of the views that read it inside them); a column whose
// figure is hidden from him reads as null. What a statement names is besides held to his read
// rights before it is prepared (fragments.h), with the tables it reads for their rows alone
// (count(*), which SQLite reads naming no column).
class GuardScope {
public:
    GuardScope(sqlite3 *db, GuardPolicy policy);
    ~GuardScope();
    GuardScope(const GuardScope &) = delete;
    GuardScope &operator=(const GuardScope &) = delete;

    sqlite3 *connection() const { return db_; }

    // Everything the guard's decisions over a read statement depend on besides its text: two
    // reads of the same text under equal keys are prepared alike, and a read prepared under
    // one key may serve another call under the same key only.
    static QString decisionKey(const GuardPolicy &policy, const HiddenColumns &hidden);

    // Why the last prepare was refused, in the system's words; empty when nothing was refused.
    QString denial() const { return denial_; }
    // True when the refusal is of a table or view the caller may not read.
    bool readRefused() const { return readRefused_; }

    // Called from the SQLite callback.
    int authorize(int action, const char *a, const char *b, const char *db, const char *trigger);

private:
    sqlite3 *db_;
    GuardPolicy policy_;
    // The refusal of a read of the table or view (column empty: of its rows alone), in the
    // context SQLite names (the view or trigger the read is part of); empty when it may be read.
    QString readRefusal(const QString &table, const QString &column, const char *context) const;

    QString denial_;
    bool readRefused_ = false;
    const HiddenColumns *hidden_ = nullptr; // what the caller may not see (rights.h), for the length of the call
    QSet<QString> open_;                     // tables the statement reads besides his read rights
    GuardScope *previous_ = nullptr;
};

// Marks what the thread prepares and runs as the own statements of a server SQL function
// (server_functions.h) called by a statement running under a guard: every table and view they
// read, for their rows alone too, must be the caller's to read, and none of those read in part
// (row scopes: the function's statements are not rewritten to the rows in scope).
class ServerFunctionScope {
public:
    ServerFunctionScope();
    ~ServerFunctionScope();
    ServerFunctionScope(const ServerFunctionScope &) = delete;
    ServerFunctionScope &operator=(const ServerFunctionScope &) = delete;
    // The refusal of the guard in place when the function's statement was refused; empty otherwise.
    static QString refusal(sqlite3 *db);
};

// Puts the thread's guard aside for the server's own lookups on behalf of a call (the caller's
// permission groups) that may run while a guarded statement steps.
class GuardSuspended {
public:
    GuardSuspended();
    ~GuardSuspended();
    GuardSuspended(const GuardSuspended &) = delete;
    GuardSuspended &operator=(const GuardSuspended &) = delete;

private:
    GuardScope *previous_;
};

// The refusal of a read of a table or view the caller may not read.
QString readRefusalText(const QString &table);

// True once a guard has been in place on the connection (its authorizer stays).
bool guardInPlace(sqlite3 *db);

// Columns that no fragment can read (they come back as null).
bool isSecretColumn(const QString &table, const QString &column);

} // namespace xh::server::sql
