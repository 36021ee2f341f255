#include "jsonwriter.h"

#include "database.h"
#include "sql/rights.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <charconv>
#include <mutex>
#include <sqlite3.h>
#include <vector>

namespace xh::server {

namespace {

// The writer over a JsonBuffer: numbers and strings are written straight into its room.
class JsonText {
public:
    explicit JsonText(JsonBuffer &out) : out_(out) {}

    size_t length() const { return out_.size(); }
    // Back to an earlier length (a failed statement leaves nothing behind).
    void truncate(size_t len) { out_.truncate(len); }

    void put(char c)
    {
        *out_.room(1) = c;
        out_.commit(1);
    }
    void raw(const char *p, size_t n) { out_.append(p, n); }
    void null() { raw("null", 4); }
    void boolean(bool b) { b ? raw("true", 4) : raw("false", 5); }
    void integer(qint64 v)
    {
        char *p = out_.room(24);
        out_.commit(size_t(std::to_chars(p, p + 24, v).ptr - p));
    }
    // The shortest text that reads back as the same double; not-a-number and infinities,
    // which JSON lacks, as null.
    void number(double d)
    {
        if (!std::isfinite(d)) {
            null();
            return;
        }
        char *p = out_.room(32);
        out_.commit(size_t(std::to_chars(p, p + 32, d).ptr - p));
    }
    // A JSON string of UTF-8 text; false (nothing written) when the bytes are not UTF-8.
    // The text goes in runs: the bytes up to the next one that needs an escape (a quote, a
    // backslash, a control) are checked as UTF-8 and copied at once, so that Chinese text
    // is as cheap as plain ASCII.
    bool string(const char *text, size_t n)
    {
        char *const begin = out_.room(6 * n + 2);
        char *o = begin;
        *o++ = '"';
        const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
        size_t i = 0;
        while (i < n) {
            const size_t j = plainRunEnd(p, i, n);
            if (j > i) {
                if (!validUtf8(p + i, j - i))
                    return false;
                std::memcpy(o, p + i, j - i);
                o += j - i;
                i = j;
                if (i == n)
                    break;
            }
            const unsigned char c = p[i];
            *o++ = '\\';
            switch (c) {
            case '"': *o++ = '"'; break;
            case '\\': *o++ = '\\'; break;
            case '\b': *o++ = 'b'; break;
            case '\f': *o++ = 'f'; break;
            case '\n': *o++ = 'n'; break;
            case '\r': *o++ = 'r'; break;
            case '\t': *o++ = 't'; break;
            default: {
                static const char hex[] = "0123456789abcdef";
                *o++ = 'u';
                *o++ = '0';
                *o++ = '0';
                *o++ = hex[c >> 4];
                *o++ = hex[c & 15];
            }
            }
            ++i;
        }
        *o++ = '"';
        out_.commit(size_t(o - begin));
        return true;
    }

private:
    static bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

    // Where the run of bytes from i that need no escape ends (n, or the first that does),
    // eight bytes at a time while none of them may.
    static size_t plainRunEnd(const unsigned char *p, size_t i, size_t n)
    {
        constexpr quint64 ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        while (i + 8 <= n) {
            quint64 b;
            std::memcpy(&b, p + i, 8);
            const quint64 quote = b ^ (ones * '"'), slash = b ^ (ones * '\\');
            // A byte below 0x20, a quote or a backslash (bytes from 0x80 never count).
            const quint64 maybe = (((b - ones * 0x20) & ~b) | ((quote - ones) & ~quote) | ((slash - ones) & ~slash)) & highs;
            if (maybe)
                break;
            i += 8;
        }
        while (i < n && !needsEscape(p[i]))
            ++i;
        return i;
    }

    // Whether the bytes are UTF-8: ASCII eight bytes at a time, a run of multibyte
    // characters one after the other, three-byte ones (Chinese) on a short path.
    static bool validUtf8(const unsigned char *p, size_t n)
    {
        constexpr quint64 highs = 0x8080808080808080ULL;
        size_t i = 0;
        while (i < n) {
            if (i + 8 <= n) {
                quint64 b;
                std::memcpy(&b, p + i, 8);
                if (!(b & highs)) {
                    i += 8;
                    continue;
                }
            }
            if (p[i] < 0x80) {
                ++i;
                continue;
            }
            do {
                const unsigned char c = p[i];
                if ((c & 0xF0) == 0xE0 && i + 2 < n) {
                    const unsigned char c1 = p[i + 1], c2 = p[i + 2];
                    const quint32 cp = (quint32(c & 0x0F) << 12) | (quint32(c1 & 0x3F) << 6) | (c2 & 0x3F);
                    if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80 || cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                        return false;
                    i += 3;
                } else {
                    const size_t k = utf8Sequence(p + i, n - i);
                    if (k == 0)
                        return false;
                    i += k;
                }
            } while (i < n && p[i] >= 0x80);
        }
        return true;
    }

    // The length of the UTF-8 sequence at p (at most n bytes), 0 when it is not one:
    // overlong forms, surrogates and values beyond Unicode are not UTF-8.
    static size_t utf8Sequence(const unsigned char *p, size_t n)
    {
        const unsigned char c = p[0];
        size_t k;
        quint32 cp;
        if ((c & 0xE0) == 0xC0) {
            k = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            k = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            k = 4;
            cp = c & 0x07;
        } else {
            return 0;
        }
        if (k > n)
            return 0;
        for (size_t j = 1; j < k; ++j) {
            if ((p[j] & 0xC0) != 0x80)
                return 0;
            cp = (cp << 6) | (p[j] & 0x3F);
        }
        if ((k == 2 && cp < 0x80) || (k == 3 && cp < 0x800) || (k == 4 && cp < 0x10000) || cp > 0x10FFFF
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return 0;
        return k;
    }

    JsonBuffer &out_;
};

// Text as a JSON string; bytes that are not UTF-8 are replaced as QString::fromUtf8 does.
void writeText(JsonText &w, const char *p, size_t n)
{
    if (w.string(p, n))
        return;
    const QByteArray fixed = QString::fromUtf8(p, qsizetype(n)).toUtf8();
    w.string(fixed.constData(), size_t(fixed.size()));
}

void writeText(JsonText &w, const QString &s)
{
    const QByteArray u = s.toUtf8();
    writeText(w, u.constData(), size_t(u.size()));
}

void writeKey(JsonText &w, const char *key)
{
    w.string(key, std::strlen(key));
    w.put(':');
}

// A value already in the form of its column (as Statement::readAll keeps it), written
// as dataSetToJson writes it.
void writeVariant(JsonText &w, const QVariant &v, ColumnType type)
{
    if (!v.isValid() || v.isNull()) {
        w.null();
        return;
    }
    switch (type) {
    case ColumnType::Int:
        w.integer(v.toLongLong());
        return;
    case ColumnType::Float:
        w.number(v.toDouble());
        return;
    case ColumnType::Bool:
        w.boolean(v.toBool());
        return;
    case ColumnType::Blob: {
        const QByteArray b64 = v.toByteArray().toBase64();
        w.raw("\"", 1);
        w.raw(b64.constData(), size_t(b64.size()));
        w.raw("\"", 1);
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
void writeCell(JsonText &w, sqlite3_stmt *st, int i, ColumnType type)
{
    const int stored = sqlite3_column_type(st, i);
    if (stored == SQLITE_NULL) {
        w.null();
        return;
    }
    switch (type) {
    case ColumnType::Int:
        if (stored == SQLITE_INTEGER) {
            w.integer(sqlite3_column_int64(st, i));
            return;
        }
        break;
    case ColumnType::Float:
        if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER) {
            w.number(sqlite3_column_double(st, i));
            return;
        }
        break;
    case ColumnType::Bool:
        if (stored == SQLITE_INTEGER) {
            w.boolean(sqlite3_column_int64(st, i) != 0);
            return;
        }
        if (stored == SQLITE_FLOAT) {
            w.boolean(sqlite3_column_double(st, i) != 0);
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
            w.put('"');
            w.integer(sqlite3_column_int64(st, i));
            w.put('"');
            return;
        }
        break;
    case ColumnType::Blob:
        if (stored == SQLITE_BLOB) {
            const QByteArray raw = QByteArray::fromRawData(static_cast<const char *>(sqlite3_column_blob(st, i)),
                                                           sqlite3_column_bytes(st, i));
            const QByteArray b64 = raw.toBase64();
            w.put('"');
            w.raw(b64.constData(), size_t(b64.size()));
            w.put('"');
            return;
        }
        break;
    }
    writeVariant(w, coerceToColumn(columnValue(st, i), type), type);
}

void writeColumns(JsonText &w, const QList<DataColumn> &columns)
{
    w.put('[');
    for (int i = 0; i < columns.size(); ++i) {
        if (i > 0)
            w.put(',');
        w.put('{');
        writeKey(w, "name");
        writeText(w, columns[i].name);
        w.put(',');
        writeKey(w, "type");
        writeText(w, columnTypeName(columns[i].type));
        if (columns[i].hidden) {
            w.put(',');
            writeKey(w, "hidden");
            w.boolean(true);
        }
        w.put('}');
    }
    w.put(']');
}

} // namespace

qint64 appendStatementJson(JsonBuffer &out, Statement &stmt, qint64 maxRows, const QSet<QString> &nulled)
{
    sqlite3_stmt *const st = stmt.handle();
    const int n = sqlite3_column_count(st);
    QList<DataColumn> columns;
    // 0: type not known yet; 1: declared by the table; 2: taken from the first value.
    constexpr char fromValue = 2;
    std::vector<char> settled(size_t(n), 0);
    const sql::HiddenColumns &hidden = sql::callerHiddenColumns(sqlite3_db_handle(st));
    // Where each column is read from, when it is a column of a table (through any view): whether
    // that column is hidden from the caller. 0: read from no one column (an expression).
    constexpr char hiddenThere = 1, shownThere = 2;
    std::vector<char> origin(size_t(n), 0);
    for (int i = 0; i < n && !hidden.empty(); ++i) {
        const char *table = sqlite3_column_table_name(st, i);
        const char *column = sqlite3_column_origin_name(st, i);
        if (table && column)
            origin[size_t(i)] = hidden.hides(QString::fromUtf8(table).toLower(), QString::fromUtf8(column).toLower()) ? hiddenThere : shownThere;
    }
    for (int i = 0; i < n; ++i) {
        const char *decl = sqlite3_column_decltype(st, i);
        const QString name = QString::fromUtf8(sqlite3_column_name(st, i));
        columns.append({name, columnTypeFromDecl(decl ? QString::fromUtf8(decl) : QString())});
        settled[size_t(i)] = decl != nullptr;
        // A column the caller may not see reads as a null without its declared type: it stays
        // the amount it is, so that his client keeps the column a number (and sends numbers).
        if ((!decl && !hidden.empty() && hidden.hidesAnywhere(name.toLower())) || nulled.contains(name.toLower())) {
            columns[i].type = ColumnType::Float;
            settled[size_t(i)] = 1;
        }
    }
    std::vector<bool> written(size_t(n), true);
    std::vector<bool> valued(size_t(n), false); // some row held a value in the column
    for (int i = 0; i < n && !nulled.isEmpty(); ++i)
        written[size_t(i)] = !nulled.contains(columns[i].name.toLower());
    JsonText w(out);
    const size_t start = w.length();
    w.put('{');
    writeKey(w, "rows");
    w.put('[');
    qint64 count = 0;
    while (maxRows < 0 || count < maxRows) {
        bool row = false;
        try {
            row = stmt.step();
        } catch (...) {
            w.truncate(start);
            throw;
        }
        if (!row)
            break;
        if (count > 0)
            w.put(',');
        w.put('[');
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                w.put(',');
            // An expression column takes the type of its first value; the rows before it
            // held only nulls.
            if (!settled[size_t(i)] && sqlite3_column_type(st, i) != SQLITE_NULL) {
                columns[i].type = columnTypeOfValue(columnValue(st, i));
                settled[size_t(i)] = fromValue;
            } else if (settled[size_t(i)] == fromValue && columns[i].type == ColumnType::Int
                       && sqlite3_column_type(st, i) == SQLITE_FLOAT) {
                // Whole numbers first, a fraction now (3, then 3.6): the column is a real
                // number. The rows already written hold whole numbers, valid as such.
                columns[i].type = ColumnType::Float;
            }
            if (!valued[size_t(i)] && sqlite3_column_type(st, i) != SQLITE_NULL)
                valued[size_t(i)] = true;
            if (written[size_t(i)])
                writeCell(w, st, i, columns[i].type);
            else
                w.null();
        }
        w.put(']');
        ++count;
    }
    w.put(']');
    // A column the caller may not see is told as such, so that no total of it is shown as a
    // figure and no cell of it shows a figure, its rows or none: one the statement nulled, one
    // read from a column of a table that is hidden from him (through any view), and one of no
    // one column (an expression, which has lost where it was read from) that held no value in
    // any row under the name of a column that carries a figure hidden from him. A column read
    // from one that is his is his under any name.
    for (int i = 0; i < n; ++i) {
        const QString name = columns[i].name.toLower();
        const char from = origin[size_t(i)];
        columns[i].hidden = nulled.contains(name) || from == hiddenThere
                            || (from == 0 && !hidden.empty() && !valued[size_t(i)] && hidden.hidesAnywhere(name));
    }
    w.put(',');
    writeKey(w, "columns");
    writeColumns(w, columns);
    w.put('}');
    return count;
}

void appendDataSetJson(JsonBuffer &out, const DataSet &ds)
{
    JsonText w(out);
    w.put('{');
    writeKey(w, "rows");
    w.put('[');
    for (int r = 0; r < ds.rows.size(); ++r) {
        if (r > 0)
            w.put(',');
        w.put('[');
        for (int i = 0; i < ds.columns.size(); ++i) {
            if (i > 0)
                w.put(',');
            writeVariant(w, ds.rows[r].value(i), ds.columns[i].type);
        }
        w.put(']');
    }
    w.put(']');
    w.put(',');
    writeKey(w, "columns");
    writeColumns(w, ds.columns);
    w.put('}');
}

void appendJsonValue(JsonBuffer &out, const QJsonValue &value)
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

void JsonBuffer::append(const char *p, size_t n)
{
    while (n > 0) {
        if (pieces_.empty() || pieces_.back().used == pieces_.back().capacity)
            room(1);
        Piece &last = pieces_.back();
        const size_t k = std::min(n, last.capacity - last.used);
        std::memcpy(last.data.get() + last.used, p, k);
        last.used += k;
        size_ += k;
        p += k;
        n -= k;
    }
}

namespace {
// The large pieces of finished buffers, by capacity, for the next buffers to write into.
class KeptPieces {
public:
    std::unique_ptr<char[]> take(size_t capacity)
    {
        std::lock_guard lock(mutex_);
        for (auto it = pieces_.begin(); it != pieces_.end(); ++it)
            if (it->second == capacity) {
                std::unique_ptr<char[]> data = std::move(it->first);
                pieces_.erase(it);
                bytes_ -= capacity;
                return data;
            }
        return nullptr;
    }
    // Keeps the piece when there is room for it; otherwise it goes.
    void give(std::unique_ptr<char[]> data, size_t capacity)
    {
        std::lock_guard lock(mutex_);
        if (bytes_ + capacity > JsonBuffer::kKeptPiecesMax)
            return;
        bytes_ += capacity;
        pieces_.emplace_back(std::move(data), capacity);
    }
    size_t bytes()
    {
        std::lock_guard lock(mutex_);
        return bytes_;
    }
    void release()
    {
        std::vector<std::pair<std::unique_ptr<char[]>, size_t>> going;
        {
            std::lock_guard lock(mutex_);
            going.swap(pieces_);
            bytes_ = 0;
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::unique_ptr<char[]>, size_t>> pieces_;
    size_t bytes_ = 0;
};

KeptPieces &keptPieces()
{
    static KeptPieces kept;
    return kept;
}

bool keptSize(size_t capacity)
{
    // The sizes the pieces double through (a piece made larger for one long value is not kept).
    return capacity >= JsonBuffer::kKeptPieceMin && capacity <= (size_t(1) << 20) && (capacity & (capacity - 1)) == 0;
}
} // namespace

JsonBuffer::~JsonBuffer()
{
    letGo(0);
}

JsonBuffer &JsonBuffer::operator=(JsonBuffer &&other) noexcept
{
    if (this != &other) {
        letGo(0);
        pieces_ = std::move(other.pieces_);
        size_ = other.size_;
        other.pieces_.clear();
        other.size_ = 0;
    }
    return *this;
}

// Drops the pieces from index keep on, keeping the large ones for later buffers.
void JsonBuffer::letGo(size_t keep)
{
    while (pieces_.size() > keep) {
        Piece &p = pieces_.back();
        size_ -= p.used;
        if (p.data && keptSize(p.capacity))
            keptPieces().give(std::move(p.data), p.capacity);
        pieces_.pop_back();
    }
}

size_t JsonBuffer::keptPieceBytes()
{
    return keptPieces().bytes();
}

void JsonBuffer::releaseKeptPieces()
{
    keptPieces().release();
}

char *JsonBuffer::room(size_t n)
{
    if (pieces_.empty() || pieces_.back().capacity - pieces_.back().used < n) {
        // Pieces double from 4 KB up to 1 MB: small replies stay small, large ones are
        // never copied to grow.
        const size_t last = pieces_.empty() ? 2048 : pieces_.back().capacity;
        const size_t capacity = std::max(n, std::min<size_t>(last * 2, size_t(1) << 20));
        std::unique_ptr<char[]> data = keptSize(capacity) ? keptPieces().take(capacity) : nullptr;
        if (!data)
            data.reset(new char[capacity]);
        pieces_.push_back({std::move(data), 0, capacity});
    }
    Piece &p = pieces_.back();
    return p.data.get() + p.used;
}

void JsonBuffer::commit(size_t n)
{
    pieces_.back().used += n;
    size_ += n;
}

void JsonBuffer::truncate(size_t size)
{
    // The pieces from index whole on lie wholly beyond size: they go (letGo takes them off size_).
    size_t whole = pieces_.size(), before = size_;
    while (whole > 0 && before - pieces_[whole - 1].used >= size) {
        before -= pieces_[whole - 1].used;
        --whole;
    }
    letGo(whole);
    if (!pieces_.empty() && size_ > size) {
        pieces_.back().used -= size_ - size;
        size_ = size;
    }
}

void JsonBuffer::copyTo(std::string &out) const
{
    out.reserve(out.size() + size_);
    forEachPiece([&out](const char *p, size_t n) {
        out.append(p, n);
        return true;
    });
}

} // namespace xh::server
