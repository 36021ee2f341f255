#include "database.h"

#include <QStringList>
#include <sqlite3.h>

namespace xh::server {

namespace {
QString errText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
}

// The statement this thread is stepping: when it started, and whether the time limit ended
// it. The progress handler runs on the stepping thread, inside sqlite3_step().
struct SteppingStatement {
    std::chrono::steady_clock::time_point started;
    qint64 limitMs = 0; // set by the handler when it ends the statement
};
thread_local SteppingStatement *stepping = nullptr;

// How many virtual machine steps pass between two looks at the clock.
constexpr int kProgressSteps = 10000;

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

void installStatementTimeLimit(sqlite3 *db, std::chrono::milliseconds limit)
{
    if (limit.count() <= 0) {
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        return;
    }
    // The limit travels as the handler's argument, so that nothing needs freeing with the connection.
    sqlite3_progress_handler(db, kProgressSteps, progressHandler, reinterpret_cast<void *>(quintptr(limit.count())));
}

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
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = errText(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError(QStringLiteral("cannot open database %1: %2").arg(path, msg));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    execScript(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"));
}

Database::~Database()
{
    if (db_)
        sqlite3_close_v2(db_);
}

Database::Database(Database &&other) noexcept : db_(other.db_), path_(std::move(other.path_))
{
    other.db_ = nullptr;
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        if (db_)
            sqlite3_close_v2(db_);
        db_ = other.db_;
        path_ = std::move(other.path_);
        other.db_ = nullptr;
    }
    return *this;
}

void Database::execScript(const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : errText(db_);
        sqlite3_free(err);
        throw DbError(msg);
    }
}

Statement Database::prepare(const QString &sql) const
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, &tail) != SQLITE_OK)
        throw DbError(errText(db_));
    if (!stmt)
        throw DbError(QStringLiteral("empty statement"));
    Statement st(db_, stmt);
    // Only one statement: whatever follows must be blanks, one ';' and blanks.
    QByteArray rest = QByteArray(tail).trimmed();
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
    while (st.step()) {
    }
    return sqlite3_changes(db_);
}

QVariant Database::scalar(const QString &sql, const QVariantList &params) const
{
    Statement st = prepare(sql);
    st.bindAll(params);
    if (st.step())
        return st.value(0);
    return QVariant();
}

DataSet Database::query(const QString &sql, const QVariantList &params) const
{
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.readAll();
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }
QString Database::lastError() const { return errText(db_); }

bool Database::tableExists(const QString &name) const
{
    return scalar(QStringLiteral("select count(*) from sqlite_master where type in ('table','view') and name=?1 collate nocase"),
                  {name}).toInt() > 0;
}

QStringList Database::columnsOf(const QString &table) const
{
    QStringList cols;
    Statement st = prepare(QStringLiteral("select name from pragma_table_info(?1)"));
    st.bind(1, table);
    while (st.step())
        cols << st.value(0).toString();
    return cols;
}

Statement::~Statement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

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
        throw DbError(errText(db_));
}

void Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool Statement::step()
{
    if (!started_)
        started_ = std::chrono::steady_clock::now();
    SteppingStatement current{*started_};
    SteppingStatement *const outer = stepping; // a function of the statement may run statements of its own
    stepping = &current;
    const int rc = sqlite3_step(stmt_);
    stepping = outer;
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    if (current.limitMs > 0)
        throw StatementTimeout(QStringLiteral("查询超时：语句执行超过%1秒，已被终止。请缩小查询范围后重试！")
                                   .arg(QString::number(double(current.limitMs) / 1000.0)));
    throw DbError(errText(db_));
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    started_.reset();
}
int Statement::columnCount() const { return sqlite3_column_count(stmt_); }
QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }
bool Statement::readOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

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

Transaction::Transaction(Database &db) : db_(db)
{
    db_.execScript(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            db_.execScript(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    db_.execScript(QStringLiteral("COMMIT"));
    done_ = true;
}

} // namespace xh::server
