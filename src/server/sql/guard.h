// The guard over client fragments: an SQLite authorizer installed while a statement
// composed from client text is prepared. Reading methods may only read; writing
// methods may only change the table they name, and only an administrator changes the
// administrator-only tables (rights.h); nothing from a fragment may attach, use pragmas,
// change the schema or control transactions; secret columns read as null, and so do the
// hidden values of the restrictions the caller holds (rights.h, hiddenValues()).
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
};

// Installs the authorizer for its lifetime; one opened inside another on the same connection
// (a guarded read inside a print data set) hands the connection back to the outer one when it
// ends.
class GuardScope {
public:
    GuardScope(sqlite3 *db, GuardPolicy policy);
    ~GuardScope();
    GuardScope(const GuardScope &) = delete;
    GuardScope &operator=(const GuardScope &) = delete;

    // Why the last prepare was refused, in the system's words; empty when nothing was refused.
    QString denial() const { return denial_; }

    // Called from the SQLite callback.
    int authorize(int action, const char *a, const char *b, const char *db, const char *trigger);

private:
    sqlite3 *db_;
    GuardPolicy policy_;
    QString denial_;
    const HiddenColumns *hidden_ = nullptr; // what the caller may not see (rights.h), for the length of the call
    GuardScope *outer_ = nullptr;           // the scope this one was opened in, on this thread
};

// Columns that no fragment can read (they come back as null).
bool isSecretColumn(const QString &table, const QString &column);

} // namespace xh::server::sql
