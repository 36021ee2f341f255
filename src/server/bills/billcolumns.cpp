#include "billcolumns.h"

#include "core/callcontext.h"
#include "core/fragments.h"

#include <QDateTime>
#include <cmath>

namespace xh::server {

namespace {

MethodError badColumnValue(const QString &column, const QString &text)
{
    return MethodError(400, QStringLiteral("%1的值不正确：%2").arg(column, text.trimmed()));
}

// A number literal beyond the books' rule, with why.
MethodError badNumber(const QString &column, const QString &text, Money::ParseError why)
{
    const QString reason = why == Money::ParseError::OutOfRange ? QStringLiteral("（绝对值须小于%1）").arg(Money::kBound)
                           : why == Money::ParseError::TooManyDecimals ? QStringLiteral("（最多保留%1位小数）").arg(Money::kScale)
                                                                       : QString();
    return MethodError(400, QStringLiteral("%1的值不正确：%2%3").arg(column, text.trimmed(), reason));
}

bool isNumberLiteral(const QVariant &v)
{
    return v.typeId() == QMetaType::LongLong || (v.typeId() == QMetaType::Double && std::isfinite(v.toDouble()));
}

void requireKnownColumn(const QString &what, const TypedColumns &columns, const QString &name, const QStringList &extra)
{
    if (!findColumn(columns, name) && !extra.contains(name, Qt::CaseInsensitive))
        throw MethodError(400, QStringLiteral("%1不能写入列：%2").arg(what, name));
}

void requireOnce(const QString &what, QStringList &seen, const QString &name)
{
    if (seen.contains(name, Qt::CaseInsensitive))
        throw MethodError(400, QStringLiteral("%1的列重复：%2").arg(what, name));
    seen << name;
}

} // namespace

const TypedColumn *findColumn(const TypedColumns &columns, const QString &name)
{
    for (const TypedColumn &c : columns)
        if (c.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

Money typedNumber(const TypedColumn &column, const QString &text)
{
    // A number written as a number, read exactly from its own text (never through a double):
    // a quoted number, an expression or a second value is no number literal at all.
    Money::ParseError why = Money::ParseError::None;
    const std::optional<Money> m = Money::parse(QStringView(text).trimmed(), &why);
    if (!m)
        throw why == Money::ParseError::NotANumber ? badColumnValue(column.name, text) : badNumber(column.name, text, why);
    if (column.kind == ValueKind::NonNegative && *m < Money())
        throw MethodError(400, QStringLiteral("%1的值不正确：%2（不能为负数）").arg(column.name, text.trimmed()));
    return *m;
}

QVariant typedLiteral(const TypedColumn &column, const QString &text)
{
    if (column.kind == ValueKind::Number || column.kind == ValueKind::NonNegative)
        return typedNumber(column, text).stored();
    QVariantList v;
    try {
        v = parseValueList(text);
    } catch (const FragmentError &) {
        throw badColumnValue(column.name, text);
    }
    if (v.size() != 1)
        throw badColumnValue(column.name, text);
    const QVariant value = v.first();
    switch (column.kind) {
    case ValueKind::Id:
        if (value.isNull() || value.typeId() == QMetaType::LongLong)
            return value;
        break;
    case ValueKind::Date:
        if (value.isNull())
            return value;
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            for (const char *format : {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"})
                if (QDateTime::fromString(s, QLatin1String(format)).isValid())
                    return s;
        }
        break;
    case ValueKind::Day:
        if (value.isNull())
            return value;
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.size() == 10 && QDate::fromString(s, QStringLiteral("yyyy-MM-dd")).isValid())
                return s;
        }
        break;
    case ValueKind::Text:
        if (value.isNull() || value.typeId() == QMetaType::QString)
            return value;
        if (isNumberLiteral(value))
            return text.trimmed();
        break;
    case ValueKind::Number:
    case ValueKind::NonNegative:
        break; // read above
    case ValueKind::Flag:
        if (isNumberLiteral(value))
            return qint64(value.toDouble() != 0 ? 1 : 0);
        break;
    }
    throw badColumnValue(column.name, text);
}

void checkInsertLists(const QString &what, const TypedColumns &columns, const QString &cols, const QString &vals, const QStringList &extra)
{
    const QStringList names = splitList(cols);
    const QStringList values = splitList(vals);
    if (names.size() != values.size())
        throw MethodError(400, QStringLiteral("%1的列数与值的个数不符").arg(what));
    QStringList seen;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = names[i].trimmed();
        requireKnownColumn(what, columns, name, extra);
        requireOnce(what, seen, name);
        if (const TypedColumn *c = findColumn(columns, name))
            typedLiteral(*c, values[i]);
        else
            typedLiteral({name, ValueKind::Id}, values[i]);
    }
}

void checkSetList(const QString &what, const TypedColumns &columns, const QString &set)
{
    QStringList seen;
    for (const QString &item : splitList(set)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw MethodError(400, QStringLiteral("修改内容格式不正确：%1").arg(item.trimmed()));
        const QString name = item.left(eq).trimmed();
        requireKnownColumn(what, columns, name, {});
        requireOnce(what, seen, name);
        const TypedColumn &column = *findColumn(columns, name);
        if (column.fixedOnceSaved)
            throw MethodError(400, QStringLiteral("%1保存后不能修改列：%2").arg(what, name));
        typedLiteral(column, item.mid(eq + 1));
    }
}

} // namespace xh::server
