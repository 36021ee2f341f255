#include "jsonwriter.h"

#include "database.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstring>
#include <rapidjson/writer.h>
#include <sqlite3.h>
#include <vector>

namespace xh::server {

namespace {

// The output stream of the writer: appends to a std::string, growing it by doubling and
// cutting it to the written length at the end.
class StringOut {
public:
    using Ch = char;
    explicit StringOut(std::string &s) : s_(s), len_(s.size()) {}
    ~StringOut() { s_.resize(len_); }
    StringOut(const StringOut &) = delete;
    StringOut &operator=(const StringOut &) = delete;

    void Put(char c)
    {
        reserve(1);
        s_[len_++] = c;
    }
    void Flush() {}
    void reserve(size_t n)
    {
        if (len_ + n > s_.size())
            s_.resize(std::max({s_.size() * 2, len_ + n, size_t(4096)}));
    }
    void putUnsafe(char c) { s_[len_++] = c; }
    void append(const char *p, size_t n)
    {
        reserve(n);
        std::memcpy(s_.data() + len_, p, n);
        len_ += n;
    }
    // Back to an earlier length (a failed statement leaves nothing behind).
    void truncate(size_t len) { len_ = len; }
    size_t length() const { return len_; }

private:
    std::string &s_;
    size_t len_;
};

// Found by argument-dependent lookup from inside the writer: reserve once, then write.
inline void PutReserve(StringOut &s, size_t n) { s.reserve(n); }
inline void PutUnsafe(StringOut &s, char c) { s.putUnsafe(c); }

using Writer = rapidjson::Writer<StringOut>;

bool validUtf8(const unsigned char *p, size_t n)
{
    size_t i = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time.
        if (i + 8 <= n) {
            quint64 block;
            std::memcpy(&block, p + i, 8);
            if ((block & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        quint32 cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + size_t(extra) >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + size_t(k)];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

// Text as a JSON string; bytes that are not UTF-8 are replaced as QString::fromUtf8 does.
void writeText(Writer &w, const char *p, size_t n)
{
    if (validUtf8(reinterpret_cast<const unsigned char *>(p), n)) {
        w.String(p, rapidjson::SizeType(n));
        return;
    }
    const QByteArray fixed = QString::fromUtf8(p, qsizetype(n)).toUtf8();
    w.String(fixed.constData(), rapidjson::SizeType(fixed.size()));
}

void writeText(Writer &w, const QString &s)
{
    const QByteArray u = s.toUtf8();
    w.String(u.constData(), rapidjson::SizeType(u.size()));
}

void writeDouble(Writer &w, double d)
{
    if (std::isfinite(d))
        w.Double(d);
    else
        w.Null();
}

// A value already in the form of its column (as Statement::readAll keeps it), written
// as dataSetToJson writes it.
void writeVariant(Writer &w, const QVariant &v, ColumnType type)
{
    if (!v.isValid() || v.isNull()) {
        w.Null();
        return;
    }
    switch (type) {
    case ColumnType::Int:
        w.Int64(v.toLongLong());
        return;
    case ColumnType::Float:
        writeDouble(w, v.toDouble());
        return;
    case ColumnType::Bool:
        w.Bool(v.toBool());
        return;
    case ColumnType::Blob: {
        const QByteArray b64 = v.toByteArray().toBase64();
        w.String(b64.constData(), rapidjson::SizeType(b64.size()));
        return;
    }
    case ColumnType::DateTime:
        if (v.metaType().id() == QMetaType::QDateTime) {
            writeText(w, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            return;
        }
        if (v.metaType().id() == QMetaType::QDate) {
            writeText(w, v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
            return;
        }
        break;
    case ColumnType::Text:
        break;
    }
    writeText(w, v.toString());
}

QVariant columnValue(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

// One cell of a statement in its column's type. The common pairs of stored and column
// type are written straight from SQLite's value; the rest go through the same conversion
// as Statement::readAll.
void writeCell(Writer &w, sqlite3_stmt *st, int i, ColumnType type)
{
    const int stored = sqlite3_column_type(st, i);
    if (stored == SQLITE_NULL) {
        w.Null();
        return;
    }
    switch (type) {
    case ColumnType::Int:
        if (stored == SQLITE_INTEGER) {
            w.Int64(sqlite3_column_int64(st, i));
            return;
        }
        break;
    case ColumnType::Float:
        if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER) {
            writeDouble(w, sqlite3_column_double(st, i));
            return;
        }
        break;
    case ColumnType::Bool:
        if (stored == SQLITE_INTEGER) {
            w.Bool(sqlite3_column_int64(st, i) != 0);
            return;
        }
        if (stored == SQLITE_FLOAT) {
            w.Bool(sqlite3_column_double(st, i) != 0);
            return;
        }
        break;
    case ColumnType::Text:
    case ColumnType::DateTime:
        if (stored == SQLITE_TEXT) {
            writeText(w, reinterpret_cast<const char *>(sqlite3_column_text(st, i)), size_t(sqlite3_column_bytes(st, i)));
            return;
        }
        if (stored == SQLITE_INTEGER) {
            const std::string digits = std::to_string(sqlite3_column_int64(st, i));
            w.String(digits.data(), rapidjson::SizeType(digits.size()));
            return;
        }
        break;
    case ColumnType::Blob:
        if (stored == SQLITE_BLOB) {
            const QByteArray raw = QByteArray::fromRawData(static_cast<const char *>(sqlite3_column_blob(st, i)),
                                                           sqlite3_column_bytes(st, i));
            const QByteArray b64 = raw.toBase64();
            w.String(b64.constData(), rapidjson::SizeType(b64.size()));
            return;
        }
        break;
    }
    writeVariant(w, coerceToColumn(columnValue(st, i), type), type);
}

void writeColumns(Writer &w, const QList<DataColumn> &columns)
{
    w.StartArray();
    for (const DataColumn &c : columns) {
        w.StartObject();
        w.Key("name", 4);
        writeText(w, c.name);
        w.Key("type", 4);
        writeText(w, columnTypeName(c.type));
        w.EndObject();
    }
    w.EndArray();
}

} // namespace

qint64 appendStatementJson(std::string &out, sqlite3_stmt *st, qint64 maxRows)
{
    const int n = sqlite3_column_count(st);
    QList<DataColumn> columns;
    std::vector<char> settled(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const char *decl = sqlite3_column_decltype(st, i);
        columns.append({QString::fromUtf8(sqlite3_column_name(st, i)),
                        columnTypeFromDecl(decl ? QString::fromUtf8(decl) : QString())});
        settled[size_t(i)] = decl != nullptr;
    }
    StringOut os(out);
    const size_t start = os.length();
    Writer w(os);
    w.StartObject();
    w.Key("rows", 4);
    w.StartArray();
    qint64 count = 0;
    while (maxRows < 0 || count < maxRows) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            os.truncate(start);
            throw DbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))));
        }
        w.StartArray();
        for (int i = 0; i < n; ++i) {
            // An expression column takes the type of its first value; the rows before it
            // held only nulls.
            if (!settled[size_t(i)] && sqlite3_column_type(st, i) != SQLITE_NULL) {
                columns[i].type = columnTypeOfValue(columnValue(st, i));
                settled[size_t(i)] = 1;
            }
            writeCell(w, st, i, columns[i].type);
        }
        w.EndArray();
        ++count;
    }
    w.EndArray();
    w.Key("columns", 7);
    writeColumns(w, columns);
    w.EndObject();
    return count;
}

void appendDataSetJson(std::string &out, const DataSet &ds)
{
    StringOut os(out);
    Writer w(os);
    w.StartObject();
    w.Key("rows", 4);
    w.StartArray();
    for (const QVariantList &row : ds.rows) {
        w.StartArray();
        for (int i = 0; i < ds.columns.size(); ++i)
            writeVariant(w, row.value(i), ds.columns[i].type);
        w.EndArray();
    }
    w.EndArray();
    w.Key("columns", 7);
    writeColumns(w, ds.columns);
    w.EndObject();
}

void appendJsonValue(std::string &out, const QJsonValue &value)
{
    QByteArray text;
    if (value.isArray())
        text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else if (value.isObject())
        text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else {
        // A lone value: written as the one element of an array, which is then taken off.
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        text = text.mid(1, text.size() - 2);
    }
    out.append(text.constData(), size_t(text.size()));
}

} // namespace xh::server
