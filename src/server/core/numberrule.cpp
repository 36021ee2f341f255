/*
 * Turns the text of a number into a checked value, or into a 400 refusal that names the field.
 * checkWrittenNumbers has the client's SQL split into written values, finds the declared kind of
 * each target column and sends the text to decimalValue or wholeValue. Decimal figures then go
 * through requireWithinColumnBound as well. The checks work by throwing, so a normal return means
 * nothing was refused, and they have to run before the statement is executed.
 */
#include "numberrule.h"

#include "database.h"
#include "fragments.h"
#include "sql/dialect.h"

#include <QHash>

namespace xh::server {

MethodError badValue(const QString &subject, const QString &text)
{
    return MethodError(400, QStringLiteral("%1不正确：%2").arg(subject, text.trimmed()));
}

QString numberRuleReason(Money::ParseError why)
{
    // The two empty cases add nothing to the refusal, which then just quotes the text.
    switch (why) {
    case Money::ParseError::OutOfRange:
        return QStringLiteral("（绝对值须小于%1）").arg(Money::kBound);
    case Money::ParseError::TooManyDecimals:
        return QStringLiteral("（最多保留%1位小数）").arg(Money::kScale);
    case Money::ParseError::None:
    case Money::ParseError::NotANumber:
        break;
    }
    return {};
}

Money decimalValue(const QString &subject, const QString &text)
{
    Money::ParseError why = Money::ParseError::None;
    const std::optional<Money> m = Money::parse(QStringView(text).trimmed(), &why);
    if (!m)
        throw MethodError(400, QStringLiteral("%1不正确：%2%3").arg(subject, text.trimmed(), numberRuleReason(why)));
    return *m;
}

std::optional<qint64> wholeValue(const QString &subject, const QString &text)
{
    QVariantList v;
    try {
        v = parseValueList(text);
    } catch (const FragmentError &) {
        throw badValue(subject, text);
    }
    // The text must give exactly one value, so "1,2" is refused here although it parses as a list.
    // A value of another type, such as a quoted text, is refused too.
    if (v.size() != 1 || !(v.first().isNull() || v.first().typeId() == QMetaType::LongLong))
        throw badValue(subject, text);
    if (v.first().isNull())
        return std::nullopt;
    return v.first().toLongLong();
}

NumberKind numberKindOf(const QString &declaredType)
{
    switch (columnTypeFromDecl(declaredType)) {
    case ColumnType::Int:
        return NumberKind::Whole;
    case ColumnType::Float:
        return NumberKind::Decimal;
    default:
        return NumberKind::None;
    }
}

namespace {
// The columns held to a bound of their own: the table, the column, the field's caption and the
// bound its figures stay below.
struct ColumnBound {
    const char *table;
    const char *column;
    const char *caption;
    Money bound;
};
constexpr ColumnBound columnBounds[] = {
    {"aa_goods", "pprice", "参考进价", kPriceBound},
};
} // namespace

void requireWithinColumnBound(const QString &table, const QString &column, Money value)
{
    // The bound itself is refused: with a bound of 50000, 49999.9999 passes and 50000 does not.
    for (const ColumnBound &b : columnBounds)
        if (table.compare(QLatin1String(b.table), Qt::CaseInsensitive) == 0 && column.compare(QLatin1String(b.column), Qt::CaseInsensitive) == 0
            && !(value < b.bound))
            throw MethodError(400, QStringLiteral("%1超出范围（须小于%2）！").arg(QString::fromUtf8(b.caption), b.bound.toString()));
}

namespace {
// A whole number written as a text, as the staff editor writes a code ("sex='0'"): the
// database reads it as that number.
bool isQuotedWhole(const QString &text)
{
    // Two quotes and at least one character between them; the size test also keeps a lone quote
    // from counting as both ends.
    if (text.size() < 3 || text.front() != u'\'' || text.back() != u'\'')
        return false;
    bool ok = false;
    text.mid(1, text.size() - 2).toLongLong(&ok);
    return ok;
}
} // namespace

void checkWrittenNumbers(Database &db, const QString &table, const QString &clientSql)
{
    QList<sql::WrittenValue> values;
    // Rethrown as FragmentError, so that callers meet unreadable SQL as the same error type as a
    // bad fragment.
    try {
        values = sql::writtenValues(clientSql);
    } catch (const sql::DialectError &e) {
        throw FragmentError(e.text());
    }
    if (values.isEmpty())
        return;
    // The table's columns in their order (an insert without a column list names them by place).
    QStringList order;
    // Keyed by lower-case name, and the lookup is case-sensitive; a name not found counts as
    // NumberKind::None.
    QHash<QString, NumberKind> kinds;
    for (const QVariantList &c : db.queryKept(QStringLiteral("select name, type from pragma_table_info(?1) order by cid"), {table}).rows) {
        const QString name = c.value(0).toString().toLower();
        order << name;
        kinds.insert(name, numberKindOf(c.value(1).toString()));
    }
    for (const sql::WrittenValue &v : values) {
        // The refusal names the first number column in table order; a table without one passes.
        if (v.position < 0) {
            // An insert from a select without a column list writes every column.
            for (const QString &column : std::as_const(order))
                if (kinds.value(column) != NumberKind::None)
                    throw badValue(column + QStringLiteral("的值"), v.written);
            continue;
        }
        // Positions count from 0 in cid order, so position 2 is the table's third column.
        const QString column = v.column.isEmpty() ? order.value(v.position) : v.column;
        const NumberKind kind = kinds.value(column, NumberKind::None);
        const QString text = v.written.trimmed();
        if (kind == NumberKind::None || text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            continue;
        const QString subject = column + QStringLiteral("的值");
        // decimalValue runs first, so a malformed figure is refused before its bound is compared.
        // The result of wholeValue is dropped: it is called for its exception.
        if (kind == NumberKind::Decimal)
            requireWithinColumnBound(table, column, decimalValue(subject, text));
        else if (!isQuotedWhole(text))
            wholeValue(subject, text);
    }
}

} // namespace xh::server
