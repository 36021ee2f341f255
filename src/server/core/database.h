// Thin RAII layer over the SQLite C API: a connection, prepared statements with
// binding by position, transactions that roll back unless committed, and reading
// a statement's rows into a typed DataSet.
#pragma once

#include "common/dataset.h"

#include <QString>
#include <QVariant>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace xh::server {

// A database failure. text() is in the user's words; detail() is what SQLite said, which
// goes to the server's log and never to a client (empty when the text says it all).
struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
    DbError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
    DbError(const QString &msg, const QString &detail) : std::runtime_error(msg.toStdString()), detail_(detail) {}
    QString text() const { return QString::fromUtf8(what()); }
    QString detail() const { return detail_; }

private:
    QString detail_;
};

// The words a shop's user reads for what SQLite reported (result code, extended, and its
// message): "no such column: x" becomes "查询中有不存在的字段：x", a busy database a request to
// try again, and so on; anything unforeseen a general text. Our own triggers' refusals (RAISE)
// keep their text.
QString sqliteUserText(int extendedCode, const QString &message);

// A write that one of the server's own rules refused in the system's words: a rule ends its
// statement with xh_refuse('text'), an SQL function every connection has (the rights rules of
// the guard, sql/rights.cpp), and the statement's step raises this with the text as it stands,
// for the client to read.
struct RuleRefusal : DbError {
    using DbError::DbError;
};

// A statement that ran longer than its connection's time limit and was ended.
struct StatementTimeout : DbError {
    using DbError::DbError;
};

// A call that waited its bound for the database (its turn to write, a free connection) and
// did not get it; the text says so in the user's words.
struct BusyError : DbError {
    using DbError::DbError;
};

// The writers of one database take their turns in the order they came, each waiting at most
// the bound: a turn runs from BEGIN IMMEDIATE to COMMIT or ROLLBACK (Transaction).
class WriteTurns {
public:
    explicit WriteTurns(std::chrono::milliseconds bound) : bound_(bound) {}
    // False when the turn did not come within the bound.
    bool enter();
    void leave();
    std::chrono::milliseconds bound() const { return bound_; }
    // Tickets drawn so far (one per enter()), for a test to line its writers up.
    quint64 ticketsDrawn();

private:
    const std::chrono::milliseconds bound_;
    std::mutex mutex_;
    std::condition_variable turn_;
    quint64 next_ = 0;    // the ticket the next writer draws
    quint64 serving_ = 0; // the ticket whose turn it is
    std::set<quint64> abandoned_; // tickets whose writers stopped waiting
};

// Ends every statement of the connection that runs longer than limit (from its first step
// until it is done or reset) with StatementTimeout; a limit of 0 or less removes the limit.
// Call on every connection that runs statements composed from client fragments.
void installStatementTimeLimit(sqlite3 *db, std::chrono::milliseconds limit);

class Statement;
class KeptStatement;

class Database {
public:
    Database() = default;
    // Opens (creating when missing) the SQLite file; ":memory:" for a private in-memory database.
    explicit Database(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;

    sqlite3 *handle() const { return db_; }
    QString path() const { return path_; }
    // Writers of the same file share one WriteTurns; a Transaction takes its turn there first.
    // The busy timeout follows its bound (SQLite's wait for a lock another process holds).
    void setWriteTurns(std::shared_ptr<WriteTurns> turns);
    WriteTurns *writeTurns() const { return turns_.get(); }

    // Runs a script of trusted statements (schema, seeds).
    void execScript(const QString &sql);
    // Prepares exactly one statement; trailing text other than blanks and one ';' is refused.
    Statement prepare(const QString &sql) const;
    // Runs one statement with positional parameters; returns the number of changed rows.
    int exec(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    DataSet query(const QString &sql, const QVariantList &params = {}) const;
    // exec, scalar and query of a kept statement (kept() below), for the server's own statements
    // that run at every call of their kind (an audit's state, header, posting and log).
    int execKept(const QString &sql, const QVariantList &params = {});
    QVariant scalarKept(const QString &sql, const QVariantList &params = {});
    DataSet queryKept(const QString &sql, const QVariantList &params = {});
    qint64 lastInsertId() const;
    int changes() const;
    QString lastError() const;
    bool tableExists(const QString &name) const;
    // The columns of a table, kept until the schema (main or temp) changes.
    QStringList columnsOf(const QString &table) const;
    // A statement of the server's own text kept prepared on this connection, for SQL that runs
    // again and again with other values (the books' postings): prepared once instead of every
    // time. The handle resets it when it goes, however its scope is left, so that a kept
    // statement never holds the connection's snapshot (nor a lock) between uses. Never for text
    // composed from client fragments, which are prepared under the guard (keptRead below).
    KeptStatement kept(const QString &sql);
    // Finalizes the kept statements (a quiet server hands their memory back).
    void releaseKept();

    // Reads composed from client fragments, prepared under the guard and kept on this
    // connection for the next read of the same key: the guard's decision key and the statement's
    // translated text (fragments.cpp), so that a kept read serves only calls whose guard would
    // prepare it alike. The most recently used kKeptReads stay. keptRead() gives none for a
    // statement SQLite has marked for preparing again (the schema changed, or the authorizer
    // was put in place): that one goes, and the caller prepares it anew under its guard.
    static constexpr int kKeptReads = 48;
    std::optional<KeptStatement> keptRead(const QString &key);
    KeptStatement keepRead(const QString &key, Statement st);
    void dropKeptRead(const QString &key);
    int keptReadCount() const { return int(keptReads_.size()); }

private:
    struct KeptRead {
        QString key;
        std::unique_ptr<Statement> statement;
    };
    sqlite3 *db_ = nullptr;
    QString path_;
    std::shared_ptr<WriteTurns> turns_;
    std::map<QString, std::unique_ptr<Statement>> kept_;
    std::list<KeptRead> keptReads_; // the most recently used first
    struct KeptColumns {
        QString schema; // the schema versions of main and temp they were read at
        std::map<QString, QStringList> tables;
    };
    mutable KeptColumns columns_;
};

class Statement {
public:
    Statement(sqlite3 *db, sqlite3_stmt *stmt) : db_(db), stmt_(stmt) {}
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement(Statement &&o) noexcept : db_(o.db_), stmt_(o.stmt_), started_(o.started_) { o.stmt_ = nullptr; }

    void bind(int index1, const QVariant &value);
    void bindAll(const QVariantList &values);
    bool step(); // true while a row is available
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    bool readOnly() const;
    // Reads every remaining row. Column types come from the declared types of the
    // schema, also when there are no rows; expressions take the type of their first value.
    DataSet readAll(int maxRows = -1);
    sqlite3_stmt *handle() const { return stmt_; }

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_;
    std::optional<std::chrono::steady_clock::time_point> started_; // the first step since the last reset
};

// A kept statement of a connection (Database::kept) for the length of one use: reset when the
// handle goes.
class KeptStatement {
public:
    explicit KeptStatement(Statement &st) : st_(&st) {}
    ~KeptStatement();
    KeptStatement(KeptStatement &&o) noexcept : st_(o.st_) { o.st_ = nullptr; }
    KeptStatement(const KeptStatement &) = delete;
    KeptStatement &operator=(const KeptStatement &) = delete;
    KeptStatement &operator=(KeptStatement &&) = delete;

    Statement &operator*() const { return *st_; }
    Statement *operator->() const { return st_; }

private:
    Statement *st_;
};

// BEGIN IMMEDIATE, after waiting for the database's write turn (throws BusyError when it does
// not come within its bound); rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    void leaveTurn();
    Database &db_;
    WriteTurns *turns_ = nullptr; // held until commit or rollback
    bool done_ = false;
};

// The refusal of a write whose turn did not come within the bound.
QString writeWaitText(std::chrono::milliseconds bound);

// Maps a declared SQL type to the column type of a dataset.
ColumnType columnTypeFromDecl(const QString &decl);
// A value read from SQLite in the form its dataset column holds (null when it does not convert).
QVariant coerceToColumn(const QVariant &value, ColumnType type);
// The column type of an undeclared column (an expression): that of its first value.
ColumnType columnTypeOfValue(const QVariant &value);

} // namespace xh::server
