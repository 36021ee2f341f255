/*
 * Reads one call's positional JSON parameters as texts, integers, lists and file bytes, and
 * supplies its connection, reply buffer and time. The readers go through param(), which draws on
 * params, byteParams and base64Params together; isNull() and bytes() look in the side tables
 * first. A value of the wrong shape ends the call with MethodError(400). Connection, reply head
 * and system time are made on first use and kept in the context without a lock, so one context
 * serves one call on one thread.
 */
#include "callcontext.h"

#include "common/filebytes.h"

#include <algorithm>

#include <cmath>
#include <optional>

namespace xh::server {

namespace {
// The whole part of a JSON number as a 64-bit integer, or nothing when it does not fit.
std::optional<qint64> wholePart(double d)
{
    // -2^63 <= d < 2^63: only then is the conversion defined.
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(d);
}

// Null, undefined, arrays and objects all become an empty text: text() passes that on, while
// integer() refuses it.
QString valueText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        const std::optional<qint64> n = wholePart(d);
        // A number without a fraction prints as plain digits: 5.0 gives "5". Others take 17
        // significant digits, enough to read the same double back; 1e20 does not fit 64 bits and
        // gives "1e+20".
        if (n && double(*n) == d)
            return QString::number(*n);
        return QString::number(d, 'g', 17);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}
} // namespace

QJsonValue CallContext::param(int i) const
{
    return callInputValue(params, byteParams, base64Params, i);
}

// Elements that are null or nested become empty texts instead of being dropped, so later elements
// keep their positions.
QStringList CallContext::array(int i) const
{
    const QJsonValue v = param(i);
    if (v.isNull() || v.isUndefined())
        return {};
    if (!v.isArray())
        throw MethodError(400, QStringLiteral("第%1个参数应为数组").arg(i + 1));
    QStringList out;
    for (const QJsonValue &e : v.toArray())
        out << valueText(e);
    return out;
}

bool CallContext::isNull(int i) const
{
    // A file held as its bytes (or a long text) is no null, and its text is not made to say so.
    if (byteParams.contains(i) || base64Params.contains(i))
        return false;
    const QJsonValue v = param(i);
    return v.isNull() || v.isUndefined();
}

QString CallContext::text(int i) const
{
    return valueText(param(i));
}

// A JSON number loses its fraction (1.9 gives 1), but the text "1.9" is refused. The message
// counts parameters from 1, hence i + 1.
qint64 CallContext::integer(int i) const
{
    const QJsonValue v = param(i);
    bool ok = false;
    qint64 n = 0;
    if (v.isDouble()) {
        const std::optional<qint64> whole = wholePart(v.toDouble());
        ok = whole.has_value();
        n = whole.value_or(0);
    } else {
        n = valueText(v).toLongLong(&ok);
    }
    if (!ok)
        throw MethodError(400, QStringLiteral("第%1个参数应为整数").arg(i + 1));
    return n;
}

std::optional<QByteArray> CallContext::bytes(int i) const
{
    if (const auto kept = byteParams.constFind(i); kept != byteParams.cend())
        return *kept;
    const QJsonValue v = param(i);
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (v.isString()) {
        // The file as Base64; a text that is not Base64 is refused, never read as bytes.
        const QString text = v.toString();
        std::optional<QByteArray> bytes;
        // Checked before toLatin1(), which would replace characters it cannot hold and so hand the
        // decoder another text than the one sent.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            bytes = filebytes::fromBase64(text.toLatin1());
        if (!bytes)
            throw MethodError(400, QStringLiteral("文件内容不是有效的Base64编码"));
        return bytes;
    }
    // The earlier form: an array of byte values.
    if (!v.isArray())
        throw MethodError(400, QStringLiteral("文件内容应为Base64文本或字节数组"));
    const QJsonArray a = v.toArray();
    QByteArray out;
    out.reserve(a.size());
    for (const QJsonValue &b : a) {
        // A value that is not a number reads as -1. The range is tested before int(d), so the
        // conversion is defined: 255 passes, 256 and 1.5 are refused.
        const double d = b.toDouble(-1);
        if (!b.isDouble() || d < 0 || d > 255 || d != double(int(d)))
            throw MethodError(400, QStringLiteral("文件内容中有不是字节的值"));
        out.append(char(int(d)));
    }
    return out;
}

Database &CallContext::db()
{
    if (session.accountSetId <= 0)
        throw MethodError(400, QStringLiteral("请先选择帐套！"));
    // After releaseDb() the lease is empty and the next db() takes a connection again, perhaps
    // another one. A Database reference from before the release must not be used any more.
    if (!lease_)
        lease_ = catalog.connection(session.accountSetId);
    return *lease_;
}

JsonBuffer &CallContext::replyBuffer()
{
    // The head goes in once, however often a method asks for the buffer; 10 is its length in
    // characters.
    if (reply_.empty())
        reply_.append("{\"result\":", 10);
    return reply_;
}

QDateTime CallContext::now() const
{
    // A configured clock is asked anew each time; only the system time is kept in now_.
    if (config.clock)
        return config.clock();
    if (!now_.isValid())
        now_ = QDateTime::currentDateTime();
    return now_;
}

// Compared as numbers, so " 7 " and "07" both name operator 7; a text that is no integer is
// refused like another operator's id.
void CallContext::requireSelf(const QString &claimed) const
{
    bool ok = false;
    const qint64 id = claimed.trimmed().toLongLong(&ok);
    if (!ok || id != session.operatorId)
        throw otherOperatorRefusal();
}

void CallContext::requireAdmin() const
{
    if (!session.admin)
        throw MethodError(403, QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请使用系统管理员登录！"));
}

// An index beyond the list reads as an empty text, so a missing element is refused too.
qint64 intAt(const QStringList &a, int i, const QString &what)
{
    bool ok = false;
    const qint64 n = a.value(i).trimmed().toLongLong(&ok);
    if (!ok)
        throw MethodError(400, QStringLiteral("%1不是整数：%2").arg(what, a.value(i)));
    return n;
}

// The id travels as text: 42 with no error gives ["", "42"].
QJsonArray writeReply(const QString &error, qint64 id)
{
    return QJsonArray{error, QString::number(id)};
}

QJsonArray textReply(const QStringList &items)
{
    QJsonArray a;
    for (const QString &s : items)
        a.append(s);
    return a;
}

} // namespace xh::server
