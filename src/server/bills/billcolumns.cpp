/*
 * Checks the column and value texts of a bill's save before they are used. Each list is split,
 * each name is matched to its typed column, and each value must read as one literal of that
 * column's kind; then come the column's sign or the row its id names. The list checks return
 * nothing and drop the typed values: passing means no exception, and the first wrong item ends the
 * check. Both lead every value through typedAt, which adds the line's name to a refusal and leaves
 * the reading to typedNumber and typedLiteral.
 */
#include "billcolumns.h"

#include "core/callcontext.h"
#include "core/database.h"
#include "core/fragments.h"
#include "core/numberrule.h"

#include <QDateTime>
#include <QHash>
#include <cmath>

namespace xh::server {

namespace {

// "qty的值" of a header, or the subject a caller gives (a line's "明细第2行的数量").
QString subjectOf(const QString &column, const QString &subject)
{
    return subject.isEmpty() ? column + QStringLiteral("的值") : subject;
}

// An infinite or NaN double is no number here, so Text and Flag columns refuse it too.
bool isNumberLiteral(const QVariant &v)
{
    return v.typeId() == QMetaType::LongLong || (v.typeId() == QMetaType::Double && std::isfinite(v.toDouble()));
}

// A name in extra passes without a typed column, so a caller that allows such names must be ready
// for findColumn to return nullptr.
void requireKnownColumn(const QString &what, const TypedColumns &columns, const QString &name, const QStringList &extra)
{
    if (!findColumn(columns, name) && !extra.contains(name, Qt::CaseInsensitive))
        throw MethodError(400, QStringLiteral("%1不能写入列：%2").arg(what, name));
}

void requireOnce(const QString &what, QStringList &seen, const QString &name)
{
    // Compared without regard to case, since "Qty" and "qty" name the same column.
    if (seen.contains(name, Qt::CaseInsensitive))
        throw MethodError(400, QStringLiteral("%1的列重复：%2").arg(what, name));
    seen << name;
}

// The sign the kind asks of a number column, in its words: the line's figure named by its line,
// a header's by its caption.
void requireSign(const TypedColumn &column, Money value, const ValuesAt &at)
{
    // Money() is zero: Positive refuses 0 and anything below, NotNegative only what is below 0,
    // and Any nothing.
    const bool wrong = column.sign == Sign::Positive ? !(value > Money()) : column.sign == Sign::NotNegative && value < Money();
    if (!wrong)
        return;
    const QString subject = at.line ? QStringLiteral("%1的%2").arg(at.line(), lineCaption(column.name)) : lineCaption(column.name);
    throw ruleRefusal(column.sign == Sign::Positive ? QStringLiteral("%1必须大于0！").arg(subject) : QStringLiteral("%1不能小于0！").arg(subject));
}

// The value read by read(subject): a refusal's subject names the line where it is a line's,
// counted only for the refusal (counting a bill's lines for every value of every line would cost a
// bill of many lines their square).
template<typename Read>
auto readAt(const TypedColumn &column, const ValuesAt &at, const Read &read)
{
    try {
        // The first reading goes without a subject, so a good value never calls at.line().
        return read(QString());
    } catch (const MethodError &) {
        if (!at.line)
            throw;
        // Reads the same text again only to have it refused with the line in the subject; the
        // throw after it passes on the first refusal should this reading succeed.
        read(QStringLiteral("%1的%2").arg(at.line(), lineCaption(column.name)));
        throw;
    }
}

// One value of a list, typed; the subject of its refusal names its line where it is a line's.
QVariant typedAt(const TypedColumn &column, const QString &text, const ValuesAt &at)
{
    // A column with a sign is read as Money, so the comparison with zero is made on the exact
    // number. It returns before the reference check, which is for id columns.
    if (column.sign != Sign::Any) {
        const Money m = readAt(column, at, [&](const QString &subject) { return typedNumber(column, text, subject); });
        requireSign(column, m, at);
        return m.stored();
    }
    const QVariant v = readAt(column, at, [&](const QString &subject) { return typedLiteral(column, text, subject); });
    const ColumnReference &r = column.reference;
    // No lookup without a database, a reference or a value. A 0 is skipped only where the kind has
    // its own words for a missing row; otherwise 0 is looked up like any other id and refused if
    // no row has it.
    if (!at.db || r.table.isEmpty() || v.isNull() || (!r.missing.isEmpty() && v.toLongLong() == 0))
        return v;
    // Table and key are put into the statement's text, so they must come from the program's own
    // column lists; the id itself is bound.
    if (at.db->scalar(QStringLiteral("select count(*) from %1 where %2=?1").arg(r.table, r.key), {v}).toInt() != 0)
        return v;
    // In the kind's own words it is a refusal of the kind's rules (409), as its other save rules are.
    if (!r.missing.isEmpty())
        throw ruleRefusal(r.missing.contains(QLatin1String("%1")) ? r.missing.arg(v.toLongLong()) : r.missing);
    throw MethodError(400, QStringLiteral("%1不存在，请重新选择！").arg(r.caption));
}

} // namespace

// The pointer leads into the list passed in, so it holds only as long as that list lives
// unchanged. Spaces around the name asked for are ignored, those in the list's own names are not.
const TypedColumn *findColumn(const TypedColumns &columns, const QString &name)
{
    for (const TypedColumn &c : columns)
        if (c.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString lineCaption(const QString &column)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("qty"), QStringLiteral("数量")},          {QStringLiteral("price"), QStringLiteral("单价")},
        {QStringLiteral("amt"), QStringLiteral("金额")},          {QStringLiteral("width"), QStringLiteral("宽")},
        {QStringLiteral("height"), QStringLiteral("高")},         {QStringLiteral("number"), QStringLiteral("份数")},
        {QStringLiteral("acreage"), QStringLiteral("面积")},      {QStringLiteral("calctype"), QStringLiteral("计算方式")},
        {QStringLiteral("accqty"), QStringLiteral("帐面数量")},   {QStringLiteral("plqty"), QStringLiteral("盈亏数量")},
        {QStringLiteral("plamt"), QStringLiteral("盈亏金额")},    {QStringLiteral("accamt"), QStringLiteral("帐面金额")},
        {QStringLiteral("oldprice"), QStringLiteral("原成本价")}, {QStringLiteral("newprice"), QStringLiteral("新成本价")},
        {QStringLiteral("disc"), QStringLiteral("调价比率")},     {QStringLiteral("costprice"), QStringLiteral("成本价")},
        {QStringLiteral("outprice"), QStringLiteral("外协单价")}, {QStringLiteral("installcostprice"), QStringLiteral("安装成本价")},
        {QStringLiteral("referqty"), QStringLiteral("已引用数量")}, {QStringLiteral("notqty"), QStringLiteral("未入库数量")},
        {QStringLiteral("billdate"), QStringLiteral("日期")},     {QStringLiteral("remark"), QStringLiteral("备注")},
        {QStringLiteral("myprocess"), QStringLiteral("自加工")},   {QStringLiteral("staffid"), QStringLiteral("员工")},
        {QStringLiteral("roletypeid"), QStringLiteral("角色")},   {QStringLiteral("goodsid"), QStringLiteral("产品")},
        {QStringLiteral("storeid"), QStringLiteral("仓库")},      {QStringLiteral("counteractid"), QStringLiteral("未结单据")},
        {QStringLiteral("chargeitemid"), QStringLiteral("结算项目")}, {QStringLiteral("typeflag"), QStringLiteral("类别")},
    };
    // The keys are lower case, so the name is lowered for the lookup; a name without a caption
    // comes back trimmed but in its own case.
    return captions.value(column.trimmed().toLower(), column.trimmed());
}

Money typedNumber(const TypedColumn &column, const QString &text, const QString &subject)
{
    // A number written as a number, read exactly from its own text (never through a double):
    // a quoted number, an expression or a second value is no number literal at all.
    const QString s = subjectOf(column.name, subject);
    const Money m = decimalValue(s, text);
    // Only the kind NonNegative is refused here. A column made by columns::positive or
    // columns::notNegative has the kind Number, so its -5 passes this point and is refused by
    // requireSign in the kind's own words.
    if (column.kind == ValueKind::NonNegative && m < Money())
        throw MethodError(400, QStringLiteral("%1不正确：%2（不能为负数）").arg(s, text.trimmed()));
    return m;
}

QVariant typedLiteral(const TypedColumn &column, const QString &text, const QString &subject)
{
    // Numbers and ids return before the general parser below, each read from its text by its own
    // rule.
    if (column.kind == ValueKind::Number || column.kind == ValueKind::NonNegative)
        return typedNumber(column, text, subject).stored();
    const QString s = subjectOf(column.name, subject);
    if (column.kind == ValueKind::Id) {
        const std::optional<qint64> id = wholeValue(s, text);
        // No id becomes a null QVariant, which typedAt takes as a value that names no row.
        return id ? QVariant(*id) : QVariant();
    }
    QVariantList v;
    try {
        v = parseValueList(text);
    } catch (const FragmentError &) {
        throw badValue(s, text);
    }
    // A text that parses into several values, such as 1, 2, would shift the values after it in the
    // statement, so a count other than one is refused.
    if (v.size() != 1)
        throw badValue(s, text);
    const QVariant value = v.first();
    // Each accepted value returns from its case; every break leads to the refusal after the
    // switch.
    switch (column.kind) {
    case ValueKind::Id:
        break; // read above
    case ValueKind::Date:
        if (value.isNull())
            return value;
        if (value.typeId() == QMetaType::QString) {
            const QString d = value.toString().trimmed();
            // The text must fit one of the formats as a whole and be a real date, so a 31st of
            // February is refused. It comes back trimmed but as written, not brought to one
            // format.
            for (const char *format : {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"})
                if (QDateTime::fromString(d, QLatin1String(format)).isValid())
                    return d;
        }
        break;
    case ValueKind::Day:
        if (value.isNull())
            return value;
        if (value.typeId() == QMetaType::QString) {
            const QString d = value.toString().trimmed();
            // A time after the day makes the text longer than ten characters, so a Day column
            // refuses what a Date column would take.
            if (d.size() == 10 && QDate::fromString(d, QStringLiteral("yyyy-MM-dd")).isValid())
                return d;
        }
        break;
    case ValueKind::Text:
        if (value.isNull() || value.typeId() == QMetaType::QString)
            return value;
        // The text is kept instead of the parsed number, so that 1.50 stays "1.50" and doesn't
        // turn into 1.5.
        if (isNumberLiteral(value))
            return text.trimmed();
        break;
    case ValueKind::Number:
    case ValueKind::NonNegative:
        break; // read above
    case ValueKind::Flag:
        // Anything but 0 is set, so -1 and 0.5 both give 1.
        if (isNumberLiteral(value))
            return qint64(value.toDouble() != 0 ? 1 : 0);
        break;
    case ValueKind::Code:
        // Only a value parsed as a whole number passes; one parsed as a double is refused even if
        // it has no fraction.
        if (value.typeId() == QMetaType::LongLong && value.toLongLong() >= 0 && value.toLongLong() <= 1000)
            return value;
        break;
    }
    throw badValue(s, text);
}

void checkInsertLists(const QString &what, const TypedColumns &columns, const QString &cols, const QString &vals, const QStringList &extra,
                      const ValuesAt &at)
{
    const QStringList names = splitList(cols);
    const QStringList values = splitList(vals);
    // Names and values are paired by position below, so the counts must agree before the loop
    // indexes both.
    if (names.size() != values.size())
        throw MethodError(400, QStringLiteral("%1的列数与值的个数不符").arg(what));
    QStringList seen;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = names[i].trimmed();
        requireKnownColumn(what, columns, name, extra);
        requireOnce(what, seen, name);
        // A name known only from extra has no typed column and is read as a plain id: a whole
        // number or null, with no row looked up.
        if (const TypedColumn *c = findColumn(columns, name))
            typedAt(*c, values[i], at);
        else
            typedAt({name, ValueKind::Id}, values[i], at);
    }
    // A figure that must be above 0 and is left out would be the row's 0.
    for (const TypedColumn &c : columns)
        if (c.sign == Sign::Positive && !seen.contains(c.name, Qt::CaseInsensitive))
            requireSign(c, Money(), at);
}

void checkSetList(const QString &what, const TypedColumns &columns, const QString &set, const ValuesAt &at)
{
    QStringList seen;
    for (const QString &item : splitList(set)) {
        // The first = divides the item, so one inside the value stays with it: remark='a=b' gives
        // remark and 'a=b'. An item without =, or with nothing before it, is refused.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw MethodError(400, QStringLiteral("修改内容格式不正确：%1").arg(item.trimmed()));
        const QString name = item.left(eq).trimmed();
        requireKnownColumn(what, columns, name, {});
        requireOnce(what, seen, name);
        // Not null here: with no extra names allowed, requireKnownColumn has already thrown for a
        // name that isn't listed.
        const TypedColumn &column = *findColumn(columns, name);
        if (column.fixedOnceSaved)
            throw MethodError(400, QStringLiteral("%1保存后不能修改列：%2").arg(what, name));
        // Only the columns the list names are checked, so unlike a new row's lists, a Positive
        // column left out is no refusal.
        typedAt(column, item.mid(eq + 1), at);
    }
}

} // namespace xh::server
