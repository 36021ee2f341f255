// The SQL functions that translated statements call. They read SQLite values the way the
// original database reads its typed values: a text that holds a date is a datetime, a text
// that holds a number is a number when it meets a number.
#include "dialect.h"

#include "dialect_datetime.h"
#include "rowscope.h"
#include "server_functions.h"

#include <charconv>
#include <cmath>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace xh::server::sql {

namespace {

using dialect::DateForms;
using dialect::Moment;

std::string_view textOf(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    return p ? std::string_view(p, size_t(n)) : std::string_view();
}

// A piece of a value for a message, cut at a character boundary.
std::string shown(std::string_view s)
{
    size_t cut = 0, chars = 0;
    while (cut < s.size() && chars < 30) {
        ++cut;
        while (cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            ++cut;
        ++chars;
    }
    std::string out(s.substr(0, cut));
    if (cut < s.size())
        out += "…";
    return out;
}

void fail(sqlite3_context *ctx, const std::string &message)
{
    sqlite3_result_error(ctx, message.c_str(), int(message.size()));
}

void resultText(sqlite3_context *ctx, const std::string &text)
{
    sqlite3_result_text64(ctx, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

struct Number {
    bool integral = true;
    sqlite3_int64 i = 0;
    double d = 0;
    double real() const { return integral ? double(i) : d; }
};

// A text as a number the way the original database converts it: blanks around it are
// ignored and the empty text is 0.
bool parseNumber(std::string_view s, Number &out)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    if (s.empty()) {
        out = Number{};
        return true;
    }
    bool negative = false;
    std::string_view body = s;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.empty() || body.front() == '+' || body.front() == '-')
        return false;
    for (char c : body)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return false;
    sqlite3_int64 i = 0;
    auto [pi, ei] = std::from_chars(body.data(), body.data() + body.size(), i);
    if (ei == std::errc() && pi == body.data() + body.size()) {
        out = Number{true, negative ? -i : i, 0};
        return true;
    }
    double d = 0;
    auto [pd, ed] = std::from_chars(body.data(), body.data() + body.size(), d);
    if (ed != std::errc() || pd != body.data() + body.size() || !std::isfinite(d))
        return false;
    out = Number{false, 0, negative ? -d : d};
    return true;
}

Number numberOf(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return Number{true, sqlite3_value_int64(v), 0};
    return Number{false, 0, sqlite3_value_double(v)};
}

void resultNumber(sqlite3_context *ctx, const Number &n)
{
    if (n.integral)
        sqlite3_result_int64(ctx, n.i);
    else
        sqlite3_result_double(ctx, n.d);
}

Number arithmetic(const Number &a, const Number &b, int sign)
{
    if (a.integral && b.integral) {
        sqlite3_int64 r = 0;
        const bool overflow = sign > 0 ? __builtin_add_overflow(a.i, b.i, &r) : __builtin_sub_overflow(a.i, b.i, &r);
        if (!overflow)
            return Number{true, r, 0};
    }
    return Number{false, 0, sign > 0 ? a.real() + b.real() : a.real() - b.real()};
}

std::string notANumber(std::string_view s) { return "无法将文本“" + shown(s) + "”转换为数字"; }
std::string notADate(std::string_view s) { return "无法将“" + shown(s) + "”转换为日期时间"; }
const char *const kOutOfRange = "日期超出范围（0001-01-01 至 9999-12-31）";

enum class Read { Ok, Null, Bad };

// A value as a datetime, as a conversion to datetime reads it: a date text, or a number of
// days since 1900-01-01.
Read momentOf(sqlite3_context *ctx, sqlite3_value *v, Moment &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Read::Null;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        if (auto m = dialect::momentFromSerial(sqlite3_value_double(v))) {
            out = *m;
            return Read::Ok;
        }
        fail(ctx, kOutOfRange);
        return Read::Bad;
    case SQLITE_TEXT: {
        const std::string_view s = textOf(v);
        if (auto m = dialect::parseMoment(s, DateForms::Conversion)) {
            out = *m;
            return Read::Ok;
        }
        fail(ctx, notADate(s));
        return Read::Bad;
    }
    default:
        fail(ctx, "无法将二进制数据转换为日期时间");
        return Read::Bad;
    }
}

// xh_add(a, b) and xh_sub(a, b): the operand types decide, as in the original database.
void addOrSubtract(sqlite3_context *ctx, sqlite3_value *a, sqlite3_value *b, int sign)
{
    const int ta = sqlite3_value_type(a);
    const int tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (ta == SQLITE_BLOB || tb == SQLITE_BLOB) {
        fail(ctx, "不支持对二进制数据做加减运算");
        return;
    }
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) {
        const std::string sa(textOf(a));
        const std::string sb(textOf(b));
        if (sign > 0) {
            resultText(ctx, sa + sb);
            return;
        }
        if (dialect::parseMoment(sa, DateForms::Stored) && dialect::parseMoment(sb, DateForms::Stored)) {
            fail(ctx, "不支持的SQL语法：两个日期相减（datetime - datetime）");
            return;
        }
        Number na, nb;
        if (!parseNumber(sa, na)) {
            fail(ctx, notANumber(sa));
            return;
        }
        if (!parseNumber(sb, nb)) {
            fail(ctx, notANumber(sb));
            return;
        }
        resultNumber(ctx, arithmetic(na, nb, sign));
        return;
    }
    if (ta == SQLITE_TEXT || tb == SQLITE_TEXT) {
        const bool textFirst = ta == SQLITE_TEXT;
        const std::string s(textOf(textFirst ? a : b));
        const Number n = numberOf(textFirst ? b : a);
        if (const auto m = dialect::parseMoment(s, DateForms::Stored)) {
            if (!textFirst && sign < 0) {
                fail(ctx, "不支持的SQL语法：数字减去日期");
                return;
            }
            // A datetime and a number: the number counts days, its fraction a part of a day.
            const double days = n.real() * sign;
            if (std::fabs(days) > 4.0e6) {
                fail(ctx, kOutOfRange);
                return;
            }
            const auto r = dialect::normalizedMoment(m->day, m->msec + std::llround(days * double(dialect::kMsecPerDay)));
            if (!r) {
                fail(ctx, kOutOfRange);
                return;
            }
            resultText(ctx, dialect::formatDateTime(*r));
            return;
        }
        Number t;
        if (!parseNumber(s, t)) {
            fail(ctx, notANumber(s));
            return;
        }
        resultNumber(ctx, textFirst ? arithmetic(t, n, sign) : arithmetic(n, t, sign));
        return;
    }
    resultNumber(ctx, arithmetic(numberOf(a), numberOf(b), sign));
}

void xhAdd(sqlite3_context *ctx, int, sqlite3_value **argv) { addOrSubtract(ctx, argv[0], argv[1], +1); }
void xhSub(sqlite3_context *ctx, int, sqlite3_value **argv) { addOrSubtract(ctx, argv[0], argv[1], -1); }

// Cuts a UTF-8 text to at most `chars` characters.
std::string_view cutChars(std::string_view s, sqlite3_int64 chars)
{
    size_t pos = 0;
    sqlite3_int64 count = 0;
    while (pos < s.size() && count < chars) {
        ++pos;
        while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80)
            ++pos;
        ++count;
    }
    return s.substr(0, pos);
}

// A date as the books and the bills store it, "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss", a valid
// day and time: its day (style 23) is its first ten characters, as the full reading gives it.
bool storedDay(std::string_view s)
{
    if (s.size() != 10 && s.size() != 19)
        return false;
    const auto digits = [&s](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (s[4] != '-' || s[7] != '-' || y < 1 || m < 1 || m > 12 || d < 1 || d > dialect::daysInMonth(y, m))
        return false;
    if (s.size() == 10)
        return true;
    const int h = digits(11, 2), mi = digits(14, 2), sec = digits(17, 2);
    return s[10] == ' ' && s[13] == ':' && s[16] == ':' && h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && sec >= 0 && sec <= 59;
}

// xh_totext(x, style, length): convert(varchar(length), x, style). A date text takes the
// style's form; other values their plain text. A negative length keeps the whole text.
void xhToText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Called for every row a day condition reads: the value is read where it lies and the
    // day written on the stack.
    const std::string_view text = textOf(v);
    const sqlite3_int64 length = sqlite3_value_int64(argv[2]);
    if (sqlite3_value_type(argv[1]) != SQLITE_NULL && type == SQLITE_TEXT) {
        const int style = sqlite3_value_int(argv[1]);
        if (!dialect::isTextStyle(style)) {
            fail(ctx, "不支持的SQL语法：CONVERT 样式 " + std::to_string(style));
            return;
        }
        if (style == 23 && storedDay(text)) {
            sqlite3_result_text(ctx, text.data(), int(length >= 0 && length < 10 ? length : 10), SQLITE_TRANSIENT);
            return;
        }
        if (const auto m = dialect::parseMoment(text, DateForms::Stored)) {
            char formatted[dialect::kStyleTextSize];
            size_t n = dialect::formatStyleTo(*m, style, formatted);
            // The styles' texts are ASCII: a character is a byte.
            if (length >= 0 && sqlite3_uint64(length) < n)
                n = size_t(length);
            sqlite3_result_text(ctx, formatted, int(n), SQLITE_TRANSIENT);
            return;
        }
    }
    const std::string_view kept = length >= 0 ? cutChars(text, length) : text;
    sqlite3_result_text64(ctx, kept.data(), kept.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// xh_datetime(x): cast(x as datetime), "yyyy-mm-dd hh:mm:ss".
void xhDatetime(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Moment m;
    switch (momentOf(ctx, argv[0], m)) {
    case Read::Ok: resultText(ctx, dialect::formatDateTime(m)); break;
    case Read::Null: sqlite3_result_null(ctx); break;
    case Read::Bad: break;
    }
}

// xh_date(x): cast(x as date), "yyyy-mm-dd".
void xhDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Moment m;
    switch (momentOf(ctx, argv[0], m)) {
    case Read::Ok: resultText(ctx, dialect::formatDate(m)); break;
    case Read::Null: sqlite3_result_null(ctx); break;
    case Read::Bad: break;
    }
}

bool partOf(sqlite3_context *ctx, sqlite3_value *v, dialect::DatePart &part)
{
    const auto p = dialect::datePartFromName(textOf(v));
    if (!p) {
        fail(ctx, "不支持的SQL语法：日期部分 " + shown(textOf(v)));
        return false;
    }
    part = *p;
    return true;
}

// xh_datediff(part, a, b): boundaries of the part crossed from a to b.
void xhDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    dialect::DatePart part;
    if (!partOf(ctx, argv[0], part))
        return;
    Moment a, b;
    const Read ra = momentOf(ctx, argv[1], a);
    if (ra == Read::Bad)
        return;
    const Read rb = momentOf(ctx, argv[2], b);
    if (rb == Read::Bad)
        return;
    if (ra == Read::Null || rb == Read::Null) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, dialect::dateDiff(part, a, b));
}

// xh_dateadd(part, n, x): x moved by n parts; months and years keep the day, or the month's last day.
void xhDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    dialect::DatePart part;
    if (!partOf(ctx, argv[0], part))
        return;
    sqlite3_value *nv = argv[1];
    sqlite3_int64 n = 0;
    switch (sqlite3_value_type(nv)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        n = sqlite3_value_int64(nv);
        break;
    case SQLITE_FLOAT: {
        const double d = std::trunc(sqlite3_value_double(nv));
        if (std::fabs(d) > 4.0e9) {
            fail(ctx, kOutOfRange);
            return;
        }
        n = sqlite3_int64(d);
        break;
    }
    case SQLITE_TEXT: {
        Number parsed;
        if (!parseNumber(textOf(nv), parsed)) {
            fail(ctx, notANumber(textOf(nv)));
            return;
        }
        if (!parsed.integral && std::fabs(parsed.d) > 4.0e9) {
            fail(ctx, kOutOfRange);
            return;
        }
        n = parsed.integral ? parsed.i : sqlite3_int64(std::trunc(parsed.d));
        break;
    }
    default:
        fail(ctx, "无法将二进制数据转换为数字");
        return;
    }
    Moment m;
    switch (momentOf(ctx, argv[2], m)) {
    case Read::Null: sqlite3_result_null(ctx); return;
    case Read::Bad: return;
    case Read::Ok: break;
    }
    const auto r = dialect::dateAdd(part, n, m);
    if (!r) {
        fail(ctx, kOutOfRange);
        return;
    }
    resultText(ctx, dialect::formatDateTime(*r));
}

// xh_datepart(part, x): Year(), Month(), Day() and datepart().
void xhDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    dialect::DatePart part;
    if (!partOf(ctx, argv[0], part))
        return;
    Moment m;
    switch (momentOf(ctx, argv[1], m)) {
    case Read::Ok: sqlite3_result_int64(ctx, dialect::datePart(part, m)); break;
    case Read::Null: sqlite3_result_null(ctx); break;
    case Read::Bad: break;
    }
}

struct Clock {
    std::function<QDateTime()> now;
};

// xh_getdate(0): the server's local date and time. With its constant argument the reading is
// kept for the rest of one execution, so every row of a statement sees the same moment.
void xhGetDate(sqlite3_context *ctx, int argc, sqlite3_value **)
{
    if (argc == 1) {
        if (const auto *kept = static_cast<const std::string *>(sqlite3_get_auxdata(ctx, 0))) {
            resultText(ctx, *kept);
            return;
        }
    }
    const auto *clock = static_cast<const Clock *>(sqlite3_user_data(ctx));
    const QDateTime now = clock->now ? clock->now().toLocalTime() : QDateTime::currentDateTime();
    const std::string text = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    resultText(ctx, text);
    if (argc == 1)
        sqlite3_set_auxdata(ctx, 0, new std::string(text), [](void *p) { delete static_cast<std::string *>(p); });
}

struct NameCode {
    std::function<QString(const QString &)> code;
};

// aa_getnamecode(x): the pinyin initials of x.
void aaGetNameCode(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const auto *nameCode = static_cast<const NameCode *>(sqlite3_user_data(ctx));
    if (sqlite3_value_type(v) == SQLITE_NULL || !nameCode->code) {
        sqlite3_result_value(ctx, v);
        return;
    }
    const std::string_view s = textOf(v);
    const QByteArray code = nameCode->code(QString::fromUtf8(s.data(), qsizetype(s.size()))).toUtf8();
    sqlite3_result_text64(ctx, code.constData(), sqlite3_uint64(code.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

using Callback = void (*)(sqlite3_context *, int, sqlite3_value **);

void create(sqlite3 *db, const char *name, int argc, int flags, Callback fn, void *data = nullptr,
            void (*destroy)(void *) = nullptr)
{
    const int rc = sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | SQLITE_INNOCUOUS | flags, data, fn, nullptr,
                                              nullptr, destroy);
    if (rc != SQLITE_OK)
        throw DialectError(QStringLiteral("无法注册SQL函数 %1：%2")
                               .arg(QString::fromLatin1(name), QString::fromUtf8(sqlite3_errstr(rc))));
}

} // namespace

void registerDialectFunctions(sqlite3 *db, const DialectFunctions &functions)
{
    constexpr int pure = SQLITE_DETERMINISTIC;
    create(db, "xh_add", 2, pure, xhAdd);
    create(db, "xh_sub", 2, pure, xhSub);
    create(db, "xh_totext", 3, pure, xhToText);
    create(db, "xh_datetime", 1, pure, xhDatetime);
    create(db, "xh_date", 1, pure, xhDate);
    create(db, "xh_datediff", 3, pure, xhDateDiff);
    create(db, "xh_dateadd", 3, pure, xhDateAdd);
    create(db, "xh_datepart", 2, pure, xhDatePart);
    const auto deleteClock = [](void *p) { delete static_cast<Clock *>(p); };
    create(db, "xh_getdate", 0, 0, xhGetDate, new Clock{functions.now}, deleteClock);
    create(db, "xh_getdate", 1, 0, xhGetDate, new Clock{functions.now}, deleteClock);
    create(db, "aa_getnamecode", 1, pure, aaGetNameCode, new NameCode{functions.nameCode},
           [](void *p) { delete static_cast<NameCode *>(p); });
    registerServerFunctions(db);
    registerRowScopeFunctions(db);
}

} // namespace xh::server::sql
