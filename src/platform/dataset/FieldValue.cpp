/*
 * Converts loosely typed variants into the storage form of a column type and reads them back as
 * text, numbers, yes/no or dates. normalizeValue() is the centre: it returns values already in
 * form, turns missing and blank ones into null, and hands texts to the strict text parsers. The
 * valueTo functions deal with null themselves and otherwise go through normalizeValue(), so
 * reading and assigning follow the same rules. Values that cannot be converted end in
 * conversionError(), which throws DataSetError. Dates have a fast fixed-position parser, tried
 * before the slower format list.
 */
#include "FieldValue.h"

#include "common/sqltext.h"

#include <cmath>
#include <optional>

namespace xh::data {

namespace {

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Byte arrays and single characters count as text, so they go through the same parsing and blank
// test as strings.
bool isTextVariant(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// Bool is left out on purpose: normalizeValue() handles it separately, and sameValue() does not
// equate true with 1.
bool isNumberVariant(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Being noreturn, it lets the parsers and the switch cases in normalizeValue() end here without a
// return or break. The two-argument arg() fills both places at once, so a "%2" inside the value is
// left alone.
[[noreturn]] void conversionError(const QVariant &v, const char *what)
{
    throw DataSetError(QStringLiteral("'%1' 不是有效的%2").arg(v.toString(), QString::fromUtf8(what)));
}

qint64 textToInteger(const QVariant &v)
{
    bool ok = false;
    const QString t = v.toString().trimmed();
    // The integer parse comes first because a double cannot hold every integer above 2^53 exactly.
    const qint64 n = t.toLongLong(&ok);
    if (ok)
        return n;
    const double d = t.toDouble(&ok);
    // Accepts whole numbers written otherwise, so "12.0" gives 12 and "1e3" gives 1000, while
    // "12.5" is refused. The bound stays below 2^63 (about 9.22e18), which keeps the cast in
    // range.
    if (ok && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18)
        return qint64(d);
    conversionError(v, "整数");
}

double textToFloat(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        conversionError(v, "数值");
    return d;
}

// Takes a fixed set of words after trimming and lowering case. A text "2" raises an error,
// although the number 2 normalizes to true.
bool textToBool(const QVariant &v)
{
    const QString t = v.toString().trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("false") || t == QStringLiteral("否"))
        return false;
    if (t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("true") || t == QStringLiteral("是"))
        return true;
    conversionError(v, "是/否值");
}

} // namespace

namespace {
// Digits at [from, from + n) of a text of plain characters; -1 when any is not a digit.
int digitsAt(const QChar *p, int from, int n)
{
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        // Only ASCII digits pass. For "2024-03-05" with from 5 and n 2, v goes 0, then 3, giving
        // month 3.
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The form datasets travel in, "yyyy-mm-dd hh:mm:ss", and a plain "yyyy-mm-dd", read
// directly: a list of many rows reads a date in every row.
std::optional<QDateTime> parseWireDateTime(const QString &t)
{
    const int n = int(t.size());
    // The length has to be checked before the fixed positions are indexed: 19 characters for date
    // and time, 10 for a date alone.
    if (n != 19 && n != 10)
        return std::nullopt;
    const QChar *p = t.constData();
    if (p[4] != u'-' || p[7] != u'-')
        return std::nullopt;
    const int y = digitsAt(p, 0, 4), mo = digitsAt(p, 5, 2), d = digitsAt(p, 8, 2);
    if (y < 0 || mo < 0 || d < 0)
        return std::nullopt;
    const QDate date(y, mo, d);
    // Rejects well-formed but impossible dates such as 2024-02-30. An empty result only means this
    // parser declined; parseDateTime() then tries its formats.
    if (!date.isValid())
        return std::nullopt;
    if (n == 10)
        return QDateTime(date, QTime(0, 0));
    if (p[10] != u' ' || p[13] != u':' || p[16] != u':')
        return std::nullopt;
    const int h = digitsAt(p, 11, 2), mi = digitsAt(p, 14, 2), sec = digitsAt(p, 17, 2);
    if (h < 0 || mi < 0 || sec < 0)
        return std::nullopt;
    const QTime time(h, mi, sec);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}
} // namespace

// Applies the same tests as parseWireDateTime() without building a date-time. The two must stay in
// step, or a text accepted here could fail the fast path when it is read later. Nothing is
// trimmed, so surrounding spaces make it false.
bool isWireDateTimeText(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return false;
    const QString t = value.toString();
    const int n = int(t.size());
    if (n != 19 && n != 10)
        return false;
    const QChar *p = t.constData();
    if (p[4] != u'-' || p[7] != u'-')
        return false;
    const int y = digitsAt(p, 0, 4), mo = digitsAt(p, 5, 2), d = digitsAt(p, 8, 2);
    if (y < 0 || mo < 0 || d < 0 || !QDate::isValid(y, mo, d))
        return false;
    if (n == 10)
        return true;
    if (p[10] != u' ' || p[13] != u':' || p[16] != u':')
        return false;
    const int h = digitsAt(p, 11, 2), mi = digitsAt(p, 14, 2), sec = digitsAt(p, 17, 2);
    return h >= 0 && mi >= 0 && sec >= 0 && QTime::isValid(h, mi, sec);
}

QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // Covers the usual forms without the format parser; fractions, missing seconds and a 'T'
    // separator fall through to the list.
    if (const std::optional<QDateTime> wire = parseWireDateTime(t))
        return *wire;
    static const char *const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm",
                                          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"};
    for (const char *f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    return {};
}

// A QDateTime or QByteArray gives false even in its own column type, so such values still go
// through normalizeValue(), which turns an invalid date-time into null.
bool hasFieldForm(const QVariant &v, ColumnType type)
{
    switch (v.metaType().id()) {
    case QMetaType::UnknownType: return true;
    case QMetaType::LongLong: return type == ColumnType::Int;
    case QMetaType::Double: return type == ColumnType::Float;
    case QMetaType::Bool: return type == ColumnType::Bool;
    case QMetaType::QString: return type == ColumnType::Text;
    default: return false;
    }
}

QVariant normalizeValue(const QVariant &v, ColumnType type)
{
    // Values read from the server mostly have their column's form already.
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
        if (type == ColumnType::Int)
            return v;
        break;
    case QMetaType::Double:
        if (type == ColumnType::Float)
            return v;
        break;
    case QMetaType::Bool:
        if (type == ColumnType::Bool)
            return v;
        break;
    case QMetaType::QString:
        if (type == ColumnType::Text)
            return v;
        break;
    default:
        break;
    }
    if (isNullValue(v))
        return {};
    const bool text = isTextVariant(v);
    // Text and Blob columns keep blank text as a value; for the other types "  " becomes null
    // instead of a conversion error.
    if (text && type != ColumnType::Text && type != ColumnType::Blob && v.toString().trimmed().isEmpty())
        return {};
    switch (type) {
    case ColumnType::Int:
        if (text)
            return QVariant(textToInteger(v));
        if (v.metaType().id() == QMetaType::Bool)
            return QVariant(qint64(v.toBool() ? 1 : 0));
        if (isNumberVariant(v)) {
            const double d = v.toDouble();
            // A floating value is rounded, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
            // The text "2.5" is refused instead. Integer variants skip the double so that large
            // values stay exact.
            if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
                return QVariant(qint64(std::llround(d)));
            return QVariant(v.toLongLong());
        }
        conversionError(v, "整数");
    case ColumnType::Float:
        if (text)
            return QVariant(textToFloat(v));
        if (isNumberVariant(v) || v.metaType().id() == QMetaType::Bool)
            return QVariant(v.toDouble());
        conversionError(v, "数值");
    case ColumnType::Text:
        // Date-times and doubles take the formatting of valueToText(), so text made from them
        // matches what a date or number column shows. The nested call asks for DateTime, not Text,
        // so it does not come back to this case.
        if (v.metaType().id() == QMetaType::QDateTime)
            return QVariant(valueToText(v, ColumnType::DateTime));
        if (v.metaType().id() == QMetaType::Double)
            return QVariant(xh::sqlNumber(v.toDouble()));
        return QVariant(v.toString());
    case ColumnType::Bool:
        if (text)
            return QVariant(textToBool(v));
        if (v.metaType().id() == QMetaType::Bool)
            return v;
        if (isNumberVariant(v))
            return QVariant(v.toDouble() != 0);
        conversionError(v, "是/否值");
    case ColumnType::DateTime: {
        if (v.metaType().id() == QMetaType::QDateTime) {
            // An invalid date-time object becomes null, whereas a non-blank text that is no date
            // raises an error below.
            if (!v.toDateTime().isValid())
                return {};
            return v;
        }
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().isValid() ? QVariant(v.toDate().startOfDay()) : QVariant();
        if (text) {
            const QDateTime dt = parseDateTime(v.toString());
            if (!dt.isValid())
                conversionError(v, "日期");
            return QVariant(dt);
        }
        conversionError(v, "日期");
    }
    case ColumnType::Blob:
        return QVariant(v.toByteArray());
    }
    return v;
}

// Converts to the column's type before formatting, so a value held in another form prints alike:
// the text "12.0" in an Int column gives "12".
QString valueToText(const QVariant &v, ColumnType type)
{
    if (isNullValue(v))
        return {};
    switch (type) {
    case ColumnType::Int:
        return QString::number(valueToInteger(v, type));
    case ColumnType::Float:
        return xh::sqlNumber(valueToFloat(v, type));
    case ColumnType::Bool:
        return valueToBool(v, type) ? QStringLiteral("1") : QStringLiteral("0");
    case ColumnType::DateTime: {
        const QDateTime dt = valueToDateTime(v, type);
        // No date came out, as with blank text in a date column, so the variant's own text is
        // returned.
        if (!dt.isValid())
            return v.toString();
        // Midnight stands for a date without a time: 2024-03-05 00:00:00 gives "2024-03-05", and
        // 08:30:00 on that day is written in full.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case ColumnType::Text:
    case ColumnType::Blob:
        break;
    }
    return v.toString();
}

qint64 valueToInteger(const QVariant &v, ColumnType type)
{
    if (isNullValue(v))
        return 0;
    // The column type decides here, not the variant, so a date kept as text is refused too. Null
    // was handled before, so an empty date still reads as 0.
    if (type == ColumnType::DateTime)
        conversionError(v, "整数");
    return normalizeValue(v, ColumnType::Int).toLongLong();
}

double valueToFloat(const QVariant &v, ColumnType type)
{
    if (isNullValue(v))
        return 0;
    if (type == ColumnType::DateTime)
        conversionError(v, "数值");
    return normalizeValue(v, ColumnType::Float).toDouble();
}

bool valueToBool(const QVariant &v, ColumnType type)
{
    if (isNullValue(v))
        return false;
    if (type == ColumnType::DateTime)
        conversionError(v, "是/否值");
    return normalizeValue(v, ColumnType::Bool).toBool();
}

// The column type is ignored, so a date held in a text column is parsed as well.
QDateTime valueToDateTime(const QVariant &v, ColumnType)
{
    if (isNullValue(v))
        return {};
    return normalizeValue(v, ColumnType::DateTime).toDateTime();
}

// Null equals only null, not an empty text or 0. Different numeric types compare by value, so
// integer 3 equals double 3.0, but the text "3" does not equal the number 3.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn)
        return an && bn;
    if (a.metaType() != b.metaType()) {
        if (isNumberVariant(a) && isNumberVariant(b))
            return a.toDouble() == b.toDouble();
        return false;
    }
    return a == b;
}

} // namespace xh::data
