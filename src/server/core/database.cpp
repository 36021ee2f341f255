/*
 * Runs SQL on one SQLite connection and turns SQLite's failures into exceptions with texts for the
 * user. Text passes through prepare() into a Statement, which is bound, stepped and read row by
 * row or into a DataSet; the kept variants reuse compiled statements and reset them when their
 * KeptStatement ends. step() and the progress handler share a thread-local record, through which a
 * statement over its time limit is recognised. A Transaction first draws a ticket from WriteTurns,
 * if the connection has one, and only then begins, so writers queue in order instead of competing
 * for SQLite's lock.
 */
#include "database.h"

#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace xh::server {

namespace {
Q_LOGGING_CATEGORY(lcDatabase, "xh.server.db")

QString errText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
}

// The failure of the last call on the connection, in the user's words, with SQLite's own
// message logged (a refusal by the guard, which the caller words itself, and our triggers'
// own texts are not worth a line).
DbError failureOf(sqlite3 *db, int rc, const QString &message)
{
    // With a connection at hand its extended code is preferred to rc, because sqliteUserText tells
    // the kinds of constraint failure apart only by the extended code.
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString text = sqliteUserText(code, message);
    // An unchanged text means the message was already fit for the user, so there is no second,
    // technical text to log or to carry in the error.
    if (text == message)
        return DbError(text);
    if ((code & 0xff) != SQLITE_AUTH)
        qCWarning(lcDatabase, "%s: %s", qUtf8Printable(db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString()),
                  qUtf8Printable(message));
    return DbError(text, message);
}

DbError failureOf(sqlite3 *db, int rc)
{
    return failureOf(db, rc, errText(db));
}

// "prefix: name" -> name, else empty.
QString after(const QString &message, const QString &prefix)
{
    return message.startsWith(prefix) ? message.mid(prefix.size()).trimmed() : QString();
}

// The statement this thread is stepping: when it started, and whether the time limit ended
// it. The progress handler runs on the stepping thread, inside sqlite3_step().
struct SteppingStatement {
    std::chrono::steady_clock::time_point started;
    // Stays 0 unless the handler stops the statement, which is how step() tells a timeout from
    // another interruption.
    qint64 limitMs = 0; // set by the handler when it ends the statement
};
// One pointer per thread, since connections step side by side on different threads. It points to a
// local of Statement::step() and is null outside of it.
thread_local SteppingStatement *stepping = nullptr;

// xh_refuse(text): ends the statement that runs it with the refusal text, as an error of the
// code SQLite leaves to the functions of an application (SQLITE_CONSTRAINT_FUNCTION, which
// SQLite itself never gives): a step that fails with it is a RuleRefusal.
void refuseFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A NULL argument gives a null pointer here, which the next line turns into an empty text.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    sqlite3_result_error(ctx, text ? text : "", -1);
    // Must come after sqlite3_result_error(), which sets the code to SQLITE_ERROR; in the other
    // order step() would no longer recognise the refusal.
    sqlite3_result_error_code(ctx, SQLITE_CONSTRAINT_FUNCTION);
}

// How many virtual machine steps pass between two looks at the clock.
constexpr int kProgressSteps = 10000;

// Called by SQLite every kProgressSteps machine steps; a nonzero return makes the running
// sqlite3_step() fail with SQLITE_INTERRUPT. The limit is therefore checked at intervals and a
// statement can run a little past it.
int progressHandler(void *limit)
{
    if (!stepping)
        return 0; // the server's own scripts: BEGIN, COMMIT, schema
    const auto ms = qint64(reinterpret_cast<quintptr>(limit));
    if (std::chrono::steady_clock::now() - stepping->started < std::chrono::milliseconds(ms))
        return 0;
    stepping->limitMs = ms;
    return 1;
}
} // namespace

// Chooses the text in two stages: first by result code, then, for codes without a case of their
// own, by the wording of SQLite's English message. The second stage depends on that wording, so
// its patterns must match the SQLite library in use.
QString sqliteUserText(int extendedCode, const QString &message)
{
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    const int primary = extendedCode & 0xff;
    if (extendedCode == SQLITE_CONSTRAINT_TRIGGER || extendedCode == SQLITE_CONSTRAINT_FUNCTION)
        return message; // RAISE(ABORT, '...') or xh_refuse('...') of our own triggers: the system's own words
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库正忙，请稍后再试！");
    case SQLITE_FULL:
        return QStringLiteral("服务器磁盘已满，数据未能保存，请联系系统管理员！");
    case SQLITE_READONLY:
        return QStringLiteral("数据库为只读，数据未能保存，请联系系统管理员！");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("数据库文件已损坏，请联系系统管理员！");
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return QStringLiteral("无法读写数据库文件，请联系系统管理员！");
    case SQLITE_NOMEM:
        return QStringLiteral("服务器内存不足，请稍后再试！");
    case SQLITE_INTERRUPT:
        return QStringLiteral("操作已被中止！");
    case SQLITE_TOOBIG:
        return QStringLiteral("数据过大，无法保存！");
    case SQLITE_MISMATCH:
        return QStringLiteral("数据类型不符，请检查输入的内容！");
    case SQLITE_CONSTRAINT:
        switch (extendedCode) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return QStringLiteral("数据重复，不能保存！");
        case SQLITE_CONSTRAINT_NOTNULL: {
            const QString column = after(message, QStringLiteral("NOT NULL constraint failed:"));
            // Only the column is shown: "orders.name" becomes "name". Without a dot indexOf()
            // gives -1, so mid(0) keeps the whole text.
            return QStringLiteral("必填内容为空：%1").arg(column.mid(column.indexOf(QLatin1Char('.')) + 1));
        }
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return QStringLiteral("数据仍被引用，或引用的数据不存在，不能保存！");
        default:
            return QStringLiteral("数据不符合要求，不能保存！");
        }
    default:
        break;
    }
    // SQLITE_ERROR: what the statement asked for does not fit the schema or the language.
    if (const QString column = after(message, QStringLiteral("no such column:")); !column.isEmpty())
        return QStringLiteral("查询中有不存在的字段：%1").arg(column);
    // The last part after a dot is kept, so "main.orders" is reported as "orders".
    if (const QString table = after(message, QStringLiteral("no such table:")); !table.isEmpty())
        return QStringLiteral("查询中有不存在的数据表：%1").arg(table.section(QLatin1Char('.'), -1));
    if (const QString function = after(message, QStringLiteral("no such function:")); !function.isEmpty())
        return QStringLiteral("不支持的函数：%1").arg(function);
    if (const QString column = after(message, QStringLiteral("ambiguous column name:")); !column.isEmpty())
        return QStringLiteral("字段名不明确（多个数据表都有此字段），请在字段名前加上表名：%1").arg(column);
    // Counting from 0, the third word is the view's name: "cannot modify v_stock because it is a
    // view" gives "v_stock".
    if (message.startsWith(QLatin1String("cannot modify ")) && message.endsWith(QLatin1String("because it is a view")))
        return QStringLiteral("%1是查询视图，不能直接修改！").arg(message.section(QLatin1Char(' '), 2, 2));
    if (message.contains(QLatin1String("syntax error")) || message.contains(QLatin1String("unrecognized token"))
        || message.startsWith(QLatin1String("incomplete input")))
        return QStringLiteral("SQL语句有语法错误，请检查查询条件！");
    if (message.contains(QLatin1String("parser stack overflow")) || message.contains(QLatin1String("Expression tree is too large"))
        || message.contains(QLatin1String("too many terms")))
        return QStringLiteral("SQL语句过于复杂，请简化查询条件！");
    if (message.contains(QLatin1String("values for")) && message.contains(QLatin1String("columns")))
        return QStringLiteral("字段个数与值的个数不符！");
    if (message.startsWith(QLatin1String("wrong number of arguments")))
        return QStringLiteral("函数的参数个数不正确！");
    if (primary == SQLITE_AUTH)
        return QStringLiteral("操作被阻止！");
    // Texts of our own (a registered function's refusal, "只能执行一条语句") are kept; SQLite's
    // own English never reaches a client.
    for (const QChar c : message)
        if (c.unicode() >= 0x3000)
            return message;
    return QStringLiteral("数据库操作失败，详情请系统管理员查看服务器日志！");
}

void installStatementTimeLimit(sqlite3 *db, std::chrono::milliseconds limit)
{
    // A limit of zero or less removes a handler installed earlier, so the function can also lift a
    // limit.
    if (limit.count() <= 0) {
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        return;
    }
    // The limit travels as the handler's argument, so that nothing needs freeing with the connection.
    sqlite3_progress_handler(db, kProgressSteps, progressHandler, reinterpret_cast<void *>(quintptr(limit.count())));
}

// Looks for fragments of the declared type, and the first match wins: "DECIMAL(18,2)" is Float
// through "dec", "smalldatetime" is DateTime, "varchar(20)" falls through to Text. Moving a test
// changes the result for declarations that contain several fragments.
ColumnType columnTypeFromDecl(const QString &declIn)
{
    const QString decl = declIn.toLower();
    if (decl.isEmpty())
        return ColumnType::Text;
    if (decl.contains(QLatin1String("bool")) || decl == QLatin1String("bit"))
        return ColumnType::Bool;
    if (decl.contains(QLatin1String("date")) || decl.contains(QLatin1String("time")))
        return ColumnType::DateTime;
    if (decl.contains(QLatin1String("int")))
        return ColumnType::Int;
    if (decl.contains(QLatin1String("real")) || decl.contains(QLatin1String("floa")) || decl.contains(QLatin1String("doub"))
        || decl.contains(QLatin1String("num")) || decl.contains(QLatin1String("dec")) || decl.contains(QLatin1String("money")))
        return ColumnType::Float;
    if (decl.contains(QLatin1String("blob")) || decl.contains(QLatin1String("image")) || decl.contains(QLatin1String("binary")))
        return ColumnType::Blob;
    return ColumnType::Text;
}

Database::Database(const QString &path) : path_(path)
{
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so a Database and its
    // statements may be used by only one thread at a time.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db_, "xh_refuse", 1, SQLITE_UTF8, nullptr, refuseFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails; the message has to be read
        // from it before it is closed.
        const QString msg = errText(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        qCWarning(lcDatabase, "无法打开数据库%s：%s", qUtf8Printable(path), qUtf8Printable(msg));
        throw DbError(QStringLiteral("无法打开数据库文件，请联系系统管理员！"), QStringLiteral("%1: %2").arg(path, msg));
    }
    sqlite3_extended_result_codes(db_, 1);
    // Applies until setWriteTurns() replaces it with the bound of the write queue.
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // The WAL mode is stored in the file, while foreign_keys and synchronous hold for this
    // connection only and so must be set on every opening.
    execScript(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"));
}

// Kept statements are finalised before the connection closes; sqlite3_close_v2() would otherwise
// leave it open until its last statement is gone.
Database::~Database()
{
    keptReads_.clear();
    kept_.clear();
    if (db_)
        sqlite3_close_v2(db_);
}

// The handle and the statements compiled on it move together, and the source's handle is cleared
// so that its destructor does not close the connection. A Transaction holds a reference to its
// Database, so a Database must not be moved while one is running.
Database::Database(Database &&other) noexcept
    : db_(other.db_), path_(std::move(other.path_)), turns_(std::move(other.turns_)), kept_(std::move(other.kept_)),
      keptReads_(std::move(other.keptReads_)), columns_(std::move(other.columns_))
{
    other.db_ = nullptr;
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        keptReads_.clear();
        kept_.clear();
        if (db_)
            sqlite3_close_v2(db_);
        db_ = other.db_;
        path_ = std::move(other.path_);
        turns_ = std::move(other.turns_);
        kept_ = std::move(other.kept_);
        keptReads_ = std::move(other.keptReads_);
        columns_ = std::move(other.columns_);
        other.db_ = nullptr;
    }
    return *this;
}

// Looks up the exact SQL text and compiles it on first use; if prepare() throws, nothing is
// stored. The entries stay until releaseKept(), so values belong in parameters, not in the text.
// Two live KeptStatements of the same text drive the same Statement, so the first must be finished
// before the text is asked for again.
KeptStatement Database::kept(const QString &sql)
{
    auto it = kept_.find(sql);
    if (it == kept_.end())
        it = kept_.emplace(sql, std::make_unique<Statement>(prepare(sql))).first;
    return KeptStatement(*it->second);
}

// The reset ends the statement's read; a statement left in the middle of its rows would hold its
// read snapshot open and keep a checkpoint from completing.
KeptStatement::~KeptStatement()
{
    if (st_)
        st_->reset();
}

// No KeptStatement of this connection may be alive here, because its destructor would reset a
// Statement already destroyed.
void Database::releaseKept()
{
    kept_.clear();
    keptReads_.clear();
    columns_ = {};
}

// Finds a read by the caller's key and moves it to the front, so the list runs from most to least
// recently used. Nothing is returned for an unknown key or an expired statement, which is dropped;
// the caller then prepares again and hands the result to keepRead().
std::optional<KeptStatement> Database::keptRead(const QString &key)
{
    for (auto it = keptReads_.begin(); it != keptReads_.end(); ++it) {
        if (it->key != key)
            continue;
        if (sqlite3_expired(it->statement->handle())) {
            keptReads_.erase(it);
            return std::nullopt;
        }
        keptReads_.splice(keptReads_.begin(), keptReads_, it);
        return KeptStatement(*keptReads_.front().statement);
    }
    return std::nullopt;
}

// An older entry with the same key goes first, so a key occurs once. Beyond kKeptReads the entries
// at the back, the least recently used, are destroyed; none of them may still be in use through a
// KeptStatement.
KeptStatement Database::keepRead(const QString &key, Statement st)
{
    dropKeptRead(key);
    keptReads_.push_front({key, std::make_unique<Statement>(std::move(st))});
    while (int(keptReads_.size()) > kKeptReads)
        keptReads_.pop_back();
    return KeptStatement(*keptReads_.front().statement);
}

void Database::dropKeptRead(const QString &key)
{
    keptReads_.remove_if([&key](const KeptRead &r) { return r.key == key; });
}

void Database::setWriteTurns(std::shared_ptr<WriteTurns> turns)
{
    turns_ = std::move(turns);
    // SQLite takes the timeout as an int of milliseconds, hence the cap. A bound of 20000 ms
    // replaces the constructor's 5000; null turns leave the timeout as it was.
    if (turns_ && db_)
        sqlite3_busy_timeout(db_, int(std::min<qint64>(turns_->bound().count(), std::numeric_limits<int>::max())));
}

// Serves writers in the order of their tickets. True must be followed by exactly one leave();
// after false the caller has no turn and must not call it. The ticket is abandoned under the same
// lock as the last check, so leave() cannot pass the turn to a writer that has just given up.
bool WriteTurns::enter()
{
    std::unique_lock lock(mutex_);
    const quint64 ticket = next_++;
    if (turn_.wait_for(lock, bound_, [&] { return serving_ == ticket; }))
        return true;
    // Given up: the writers after this one need not wait for it.
    abandoned_.insert(ticket);
    return false;
}

void WriteTurns::leave()
{
    {
        // Skips tickets given up meanwhile: with 5 being served, 6 abandoned and 7 waiting,
        // serving_ goes to 6, finds it in abandoned_ and moves on to 7. Without the loop the queue
        // would stand still at 6.
        std::lock_guard lock(mutex_);
        ++serving_;
        while (abandoned_.erase(serving_) > 0)
            ++serving_;
    }
    // All waiters are woken because each waits for its own number; notify_one() could wake one
    // whose turn it is not.
    turn_.notify_all();
}

quint64 WriteTurns::ticketsDrawn()
{
    std::lock_guard lock(mutex_);
    return next_;
}

// Rounds up to whole seconds and shows at least 1: 1500 ms gives (1500 + 999) / 1000 = 2.
QString writeWaitText(std::chrono::milliseconds bound)
{
    return QStringLiteral("其他操作员正在保存数据，等待超过%1秒，请稍后再试！").arg(std::max<qint64>(1, (bound.count() + 999) / 1000));
}

// Runs one or more statements and stops at the first that fails. They do not pass through
// Statement::step(), so no time limit is started for them and a refusal arrives as a plain
// DbError.
void Database::execScript(const QString &sql)
{
    char *err = nullptr;
    if (const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err); rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : errText(db_);
        // SQLite allocated the message, so it is freed with sqlite3_free(), after being copied and
        // before the throw.
        sqlite3_free(err);
        throw failureOf(db_, rc, msg);
    }
}

Statement Database::prepare(const QString &sql) const
{
    // Must live until the tail has been read, since tail points into this buffer.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, &tail); rc != SQLITE_OK)
        throw failureOf(db_, rc);
    // Blanks or a lone comment compile without an error but yield no statement.
    if (!stmt)
        throw DbError(QStringLiteral("SQL语句为空！"));
    // Takes ownership before the check of the rest, so that a throw there still finalises the
    // statement.
    Statement st(db_, stmt);
    // Only one statement: whatever follows must be blanks, one ';' and blanks.
    QByteArray rest = QByteArray(tail).trimmed();
    // SQLite's tail starts after the statement's own semicolon, so this accepts one more: "select
    // 1;;" passes, while "select 1; select 2" leaves "select 2" and is refused.
    if (rest.startsWith(';'))
        rest = rest.mid(1).trimmed();
    if (!rest.isEmpty())
        throw DbError(QStringLiteral("只能执行一条语句"));
    return st;
}

int Database::exec(const QString &sql, const QVariantList &params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    // Rows, as from a RETURNING clause, are stepped over and dropped; the statement has to run to
    // its end to take full effect.
    while (st.step()) {
    }
    // SQLite keeps the count of the last INSERT, UPDATE or DELETE, so after another kind of
    // statement this is an older number.
    return sqlite3_changes(db_);
}

QVariant Database::scalar(const QString &sql, const QVariantList &params) const
{
    Statement st = prepare(sql);
    st.bindAll(params);
    if (st.step())
        return st.value(0);
    // No row and a NULL in the first column both give an invalid QVariant; callers cannot tell
    // them apart.
    return QVariant();
}

DataSet Database::query(const QString &sql, const QVariantList &params) const
{
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.readAll();
}

int Database::execKept(const QString &sql, const QVariantList &params)
{
    const KeptStatement st = kept(sql);
    st->bindAll(params);
    while (st->step()) {
    }
    return sqlite3_changes(db_);
}

QVariant Database::scalarKept(const QString &sql, const QVariantList &params)
{
    const KeptStatement st = kept(sql);
    st->bindAll(params);
    return st->step() ? st->value(0) : QVariant();
}

DataSet Database::queryKept(const QString &sql, const QVariantList &params)
{
    const KeptStatement st = kept(sql);
    st->bindAll(params);
    return st->readAll();
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }
QString Database::lastError() const { return errText(db_); }

bool Database::tableExists(const QString &name) const
{
    // Searches the main schema only, so temporary tables are not found; nocase ignores case for
    // ASCII letters only.
    return scalar(QStringLiteral("select count(*) from sqlite_master where type in ('table','view') and name=?1 collate nocase"),
                  {name}).toInt() > 0;
}

// Caches column lists under the schema versions of main and temp. Versions 12 and 0 give "12.0.";
// once a change of schema makes it "13.0.", all lists are dropped and read again. An unknown table
// gives an empty list, which is cached as well, until creating the table changes the version.
QStringList Database::columnsOf(const QString &table) const
{
    // The kept statements are the connection's cache, as the kept columns are.
    auto &self = const_cast<Database &>(*this);
    QString schema;
    for (const QString &pragma : {QStringLiteral("PRAGMA main.schema_version"), QStringLiteral("PRAGMA temp.schema_version")}) {
        const KeptStatement version = self.kept(pragma);
        schema += (version->step() ? version->value(0).toString() : QString()) + QLatin1Char('.');
    }
    if (schema != columns_.schema)
        columns_ = {schema, {}};
    const auto known = columns_.tables.find(table);
    if (known != columns_.tables.end())
        return known->second;
    QStringList cols;
    {
        const KeptStatement st = self.kept(QStringLiteral("select name from pragma_table_info(?1)"));
        st->bind(1, table);
        while (st->step())
            cols << st->value(0).toString();
    }
    columns_.tables.emplace(table, cols);
    return cols;
}

Statement::~Statement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

// Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy blobs and texts, which is needed
// because the local buffers end before the statement is stepped. Types without a case of their
// own, such as dates, are bound as the text QVariant gives.
void Statement::bind(int i, const QVariant &v)
{
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt_, i);
    } else {
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(stmt_, i, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt_, i, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt_, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(stmt_, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt_, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        throw failureOf(db_, rc);
}

// The first value goes to ?1. Parameters beyond the list keep what they had: NULL in a fresh
// statement, the values of the previous use in a kept one. More values than parameters make bind()
// throw.
void Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Statement::step()
{
    // The clock starts at the first step and runs on until reset(), so the limit covers the
    // reading of all rows, with the time the caller spends between them.
    if (!started_)
        started_ = std::chrono::steady_clock::now();
    SteppingStatement current{*started_};
    SteppingStatement *const outer = stepping; // a function of the statement may run statements of its own
    stepping = &current;
    const int rc = sqlite3_step(stmt_);
    // Restored before any return or throw, so that the thread's pointer never outlives current and
    // an outer statement gets its own clock back.
    stepping = outer;
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Tested first because a timeout arrives as SQLITE_INTERRUPT, for which failureOf() would give
    // only the general text about an interrupted operation. A limit of 2500 ms is shown as 2.5
    // seconds.
    if (current.limitMs > 0)
        throw StatementTimeout(QStringLiteral("查询超时：语句执行超过%1秒，已被终止。请缩小查询范围后重试！")
                                   .arg(QString::number(double(current.limitMs) / 1000.0)));
    if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_FUNCTION)
        throw RuleRefusal(errText(db_));
    throw failureOf(db_, rc);
}

// Makes the statement ready to run again with a full time limit. Bound values survive the reset.
// The result is ignored because it repeats the failure of the last step, which step() has already
// thrown.
void Statement::reset()
{
    sqlite3_reset(stmt_);
    started_.reset();
}
int Statement::columnCount() const { return sqlite3_column_count(stmt_); }
QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }
bool Statement::readOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

// Goes by the type of the value in the current row, not by the column's declaration, and is valid
// only after step() returned true. Text and blobs are copied, since SQLite's buffers last only
// until the next step or reset.
QVariant Statement::value(int i) const
{
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i)),
                                          sqlite3_column_bytes(stmt_, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt_, i)), sqlite3_column_bytes(stmt_, i)));
    default:
        return QVariant();
    }
}

// Nulls stay null, and text that does not parse as a number becomes null: " 12 " gives 12 for an
// Int column, "12a" gives null. A fraction is cut off towards zero, so 3.9 becomes 3.
QVariant coerceToColumn(const QVariant &v, ColumnType t)
{
    if (v.isNull())
        return v;
    switch (t) {
    case ColumnType::Int: {
        if (v.metaType().id() == QMetaType::LongLong)
            return v;
        if (v.metaType().id() == QMetaType::Double)
            return QVariant(qint64(v.toDouble()));
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case ColumnType::Float: {
        if (v.metaType().id() == QMetaType::Double)
            return v;
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case ColumnType::Bool:
        if (v.metaType().id() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            bool ok = false;
            const double d = s.toDouble(&ok);
            // Numeric text counts by its value, so "0" and "0.0" are false; other text is true
            // unless it is empty or "false" in any case.
            return QVariant(ok ? d != 0 : (!s.isEmpty() && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0));
        }
        return QVariant(v.toDouble() != 0);
    case ColumnType::Blob:
        return QVariant(v.toByteArray());
    case ColumnType::DateTime:
    case ColumnType::Text:
        if (v.metaType().id() == QMetaType::Double)
            return QVariant(QString::number(v.toDouble(), 'g', 15));
        return QVariant(v.toString());
    }
    return v;
}

ColumnType columnTypeOfValue(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::LongLong: return ColumnType::Int;
    case QMetaType::Double: return ColumnType::Float;
    case QMetaType::QByteArray: return ColumnType::Blob;
    default: return ColumnType::Text;
    }
}

// Reads up to maxRows rows, or all that remain if it is negative; with 0 only the columns are
// filled. Columns of a table take their declared type, expressions the type of their first value
// that is not null.
DataSet Statement::readAll(int maxRows)
{
    DataSet ds;
    const int n = columnCount();
    QList<bool> declared;
    for (int i = 0; i < n; ++i) {
        const char *decl = sqlite3_column_decltype(stmt_, i);
        ds.columns.append({columnName(i), columnTypeFromDecl(decl ? QString::fromUtf8(decl) : QString())});
        declared.append(decl != nullptr);
    }
    // Marks the columns whose type is final enough to convert values; an expression's column joins
    // them at its first value that is not null.
    QList<bool> settled = declared;
    while ((maxRows < 0 || ds.rows.size() < maxRows) && step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            QVariant v = value(i);
            if (!settled[i] && !v.isNull()) {
                ds.columns[i].type = columnTypeOfValue(v);
                settled[i] = true;
                // Rows read before the type was known were nulls only; nothing to convert.
            } else if (!declared[i] && ds.columns[i].type == ColumnType::Int
                       && v.metaType().id() == QMetaType::Double) {
                // An expression gave whole numbers first and a fraction now (3, then 3.6):
                // the column is a real number, and so are the rows already read.
                ds.columns[i].type = ColumnType::Float;
                // Without this pass the values 3, null, 3.6, 4 would mix types in one column; they
                // end as 3.0, null, 3.6, 4.0, the last through coerceToColumn().
                for (QVariantList &earlier : ds.rows)
                    if (!earlier[i].isNull())
                        earlier[i] = QVariant(earlier[i].toDouble());
            }
            row.append(settled[i] ? coerceToColumn(v, ds.columns[i].type) : v);
        }
        ds.rows.append(std::move(row));
    }
    return ds;
}

// Waits for the turn before asking SQLite for the write lock. A second Transaction on the same
// connection must not be opened inside the first: with turns set it would wait for the turn its
// own thread holds, until the bound runs out.
Transaction::Transaction(Database &db) : db_(db)
{
    if (WriteTurns *turns = db_.writeTurns()) {
        if (!turns->enter())
            throw BusyError(writeWaitText(turns->bound()));
        turns_ = turns;
    }
    try {
        db_.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (...) {
        // The destructor does not run when the constructor throws, so the turn has to be given
        // back here or later writers would wait in vain.
        leaveTurn();
        throw;
    }
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            // Fails if SQLite has already rolled back by itself, as it may on a full disk; the
            // error is swallowed because a destructor must not throw.
            db_.execScript(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
    // After the rollback, so that the next writer finds SQLite's lock released.
    leaveTurn();
}

void Transaction::commit()
{
    db_.execScript(QStringLiteral("COMMIT"));
    // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back and gives
    // up the turn.
    done_ = true;
    leaveTurn();
}

void Transaction::leaveTurn()
{
    if (turns_) {
        turns_->leave();
        // Clearing the pointer makes a second call do nothing: commit() and the destructor both
        // come here, but leave() may run only once per turn.
        turns_ = nullptr;
    }
}

} // namespace xh::server
