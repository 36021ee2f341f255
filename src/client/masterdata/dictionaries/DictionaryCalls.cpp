/*
 * Turns the description of a dictionary, a DictionaryMember, into its checks, its server requests
 * and the row shown after a save. Values travel as a map from column name to value, and the kind
 * of each field decides how that value is tested, compared and written. CheckDictionaryValues
 * belongs before the insert and update builders: they write 1 for a rate that cannot be read and
 * refuse nothing. DictionarySavedRow then builds the list row from the same values.
 */
#include "client/masterdata/dictionaries/DictionaryCalls.h"

#include "client/foundation/helpers/TypedFigures.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"

namespace xh::client {

namespace {

// An account counts as set only with a positive id. A category falls under the default, where even
// 0 is set, because its text "0" is not empty.
bool dictionaryFieldIsSet(const DictionaryField &f, const QVariant &v)
{
    switch (f.kind) {
    case DictionaryFieldKind::Account:
        return v.toLongLong() > 0;
    case DictionaryFieldKind::Flag:
        return v.toBool();
    default:
        return !v.toString().isEmpty();
    }
}


// The columns in the given order, else in the dialog's order.
QStringList dictionaryOrder(const DictionaryMember &m, const QStringList &order)
{
    if (!order.isEmpty())
        return order;
    QStringList out;
    for (const DictionaryField &f : m.fields)
        out << f.column;
    return out;
}

QString dictionaryText(const QVariant &v)
{
    return QLatin1Char('\'') + QuoteSql(v.toString()) + QLatin1Char('\'');
}

QJsonArray dictionaryArray(const QStringList &items)
{
    QJsonArray a;
    for (const QString &s : items)
        a.append(s);
    return a;
}

} // namespace

QString DictionaryFieldCaption(const DictionaryField &f)
{
    return CaptionOfLabel(f.caption);
}

DictionaryValues BlankDictionaryValues(const DictionaryMember &member)
{
    DictionaryValues v;
    for (const DictionaryField &f : member.fields) {
        switch (f.kind) {
        case DictionaryFieldKind::Category:
            v.insert(f.column, 0);
            break;
        case DictionaryFieldKind::Account:
            v.insert(f.column, qint64(0));
            break;
        case DictionaryFieldKind::Rate:
            // A rate is held as text, as typed, because ReadTypedFigure reads it from text each
            // time.
            v.insert(f.column, QStringLiteral("1"));
            break;
        case DictionaryFieldKind::Flag:
            v.insert(f.column, false);
            break;
        default:
            v.insert(f.column, QString());
            break;
        }
    }
    return v;
}

// The one rule shared by reading, refusing and comparing rates, so that a figure the check takes
// is also one the requests can read.
FigureRule DictionaryRateRule()
{
    return FigureRule::field();
}

std::optional<double> DictionaryRate(const QVariant &typed)
{
    const TypedFigure rate = ReadTypedFigure(typed.toString(), DictionaryRateRule());
    // Leaves the fallback to the caller: the requests use 1, the saved row 0.
    if (!rate.taken())
        return std::nullopt;
    return rate.value.toDouble();
}

// Returns an empty text for an acceptable rate, which CheckDictionaryValues relies on. A missing
// figure gets its own refusal before the general one is asked.
QString DictionaryRateRefusal(const QString &caption, const QVariant &typed)
{
    const TypedFigure rate = ReadTypedFigure(typed.toString(), DictionaryRateRule());
    if (rate.verdict == TypedFigure::Verdict::Empty) // a rate is never left out
        return NoFigureRefusal(caption, DictionaryRateRule());
    return TypedFigureRefusal(caption, rate, DictionaryRateRule());
}

// Reports only the first failure, in a fixed order: the name, then the rates, then what ticked
// flags need. With a blank name and a bad rate, only the name is reported.
std::optional<DictionaryCheckFailure> CheckDictionaryValues(const DictionaryMember &member, const DictionaryValues &values)
{
    const QString name = member.nameColumn();
    if (values.value(name).toString().trimmed().isEmpty())
        return DictionaryCheckFailure{member.blankNameText, name};
    for (const DictionaryField &f : member.fields)
        if (f.kind == DictionaryFieldKind::Rate)
            if (const QString refusal = DictionaryRateRefusal(DictionaryFieldCaption(f), values.value(f.column)); !refusal.isEmpty())
                return DictionaryCheckFailure{refusal, f.column};
    for (const DictionaryField &f : member.fields) {
        if (f.kind != DictionaryFieldKind::Flag || f.needs.isEmpty() || !values.value(f.column).toBool())
            continue;
        const DictionaryField *needed = member.field(f.needs);
        // The failure names the needed field and not the flag, since that is the one to fill in. A
        // need that matches no field of the member is passed over.
        if (needed && !dictionaryFieldIsSet(*needed, values.value(f.needs)))
            return DictionaryCheckFailure{f.needsText, f.needs};
    }
    return std::nullopt;
}

// Compares by meaning rather than by stored form: an account loaded as null equals a shown 0, and
// a flag loaded as -1 equals a shown true. Otherwise an untouched field could count as changed.
bool DictionaryFieldChanged(const DictionaryField &field, const QVariant &loaded, const QVariant &shown)
{
    switch (field.kind) {
    case DictionaryFieldKind::Category:
        return loaded.toInt() != shown.toInt();
    case DictionaryFieldKind::Account:
        return loaded.toLongLong() != shown.toLongLong();
    case DictionaryFieldKind::Flag:
        return loaded.toBool() != shown.toBool();
    case DictionaryFieldKind::Rate: {
        const TypedFigure a = ReadTypedFigure(loaded.toString(), DictionaryRateRule());
        const TypedFigure b = ReadTypedFigure(shown.toString(), DictionaryRateRule());
        // Two readable rates compare by value; if either cannot be read, the raw texts decide.
        if (a.taken() && b.taken())
            return a.value != b.value;
        return loaded.toString() != shown.toString();
    }
    default:
        return loaded.toString() != shown.toString();
    }
}

bool DictionaryValuesChanged(const DictionaryMember &member, const DictionaryValues &loaded, const DictionaryValues &shown)
{
    for (const DictionaryField &f : member.fields)
        if (DictionaryFieldChanged(f, loaded.value(f.column), shown.value(f.column)))
            return true;
    return false;
}

QString DictionaryDuplicateCondition(const DictionaryMember &member, const QString &name)
{
    ConditionBuilder c(EqualsText(member.nameColumn(), name));
    // The fixed columns narrow the search, so the same name under other fixed values in the table
    // is no duplicate.
    for (const auto &[column, value] : member.fixedColumns)
        c.andClause(Equals(column, value));
    return c.text();
}

QJsonArray DictionaryInsertRequest(const DictionaryMember &member, const DictionaryValues &values)
{
    QStringList columns, texts;
    QStringList order = dictionaryOrder(member, member.insertOrder);
    // Fixed columns that the order does not mention go to the end, so an insert always carries
    // them.
    for (const auto &fixed : member.fixedColumns)
        if (!order.contains(fixed.first))
            order << fixed.first;
    for (const QString &column : order) {
        bool fixedColumn = false;
        // A fixed value wins over a field of the same column, which is then skipped, as is a
        // column that is neither fixed nor a field.
        for (const auto &[c, value] : member.fixedColumns)
            if (c == column) {
                columns << c;
                texts << SqlNumber(value);
                fixedColumn = true;
            }
        const DictionaryField *f = member.field(column);
        if (fixedColumn || !f)
            continue;
        const QVariant v = values.value(column);
        QString text;
        switch (f->kind) {
        case DictionaryFieldKind::Category:
            text = SqlNumber(qint64(v.toInt()));
            break;
        case DictionaryFieldKind::Account:
            if (v.toLongLong() <= 0)
                continue; // none: the server's default (no account)
            text = SqlNumber(v.toLongLong());
            break;
        case DictionaryFieldKind::Rate: {
            const double rate = DictionaryRate(v).value_or(1);
            // With WhenNotOne a rate of 1 is left out of the insert; an unreadable rate has become
            // 1 by now and is left out too.
            if (f->insert == DictionaryInsert::WhenNotOne && rate == 1)
                continue;
            text = SqlNumber(rate);
            break;
        }
        case DictionaryFieldKind::Flag:
            // A WhenSet flag is written as 1 or left out; the others are always written, as -1 or
            // 0.
            if (f->insert == DictionaryInsert::WhenSet) {
                if (!v.toBool())
                    continue;
                text = QStringLiteral("1");
            } else {
                text = v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
            }
            break;
        default:
            text = dictionaryText(v);
            break;
        }
        // Both lists grow together, and the cases above that leave a column out skip this step, so
        // each column keeps its value at the same position.
        columns << column;
        texts << text;
    }
    const QString name = values.value(member.nameColumn()).toString();
    // The entries are told apart by position only: table, columns, values, duplicate condition,
    // caption, key.
    return dictionaryArray({member.table, columns.join(QLatin1Char(',')), texts.join(QLatin1Char(',')),
                            DictionaryDuplicateCondition(member, name), member.duplicateCaption, member.key});
}

std::optional<QJsonArray> DictionaryUpdateRequest(const DictionaryMember &member, qint64 id, const DictionaryValues &loaded,
                                                  const DictionaryValues &shown)
{
    SetList set;
    for (const QString &column : dictionaryOrder(member, member.setOrder)) {
        const DictionaryField *f = member.field(column);
        // Only changed columns reach the SET list, and if there are none the function returns
        // nothing to send.
        if (!f || !DictionaryFieldChanged(*f, loaded.value(column), shown.value(column)))
            continue;
        const QVariant v = shown.value(column);
        switch (f->kind) {
        case DictionaryFieldKind::Category:
            set.number(column, v.toInt());
            break;
        case DictionaryFieldKind::Account:
            // Choosing no account writes null, not 0.
            if (v.toLongLong() > 0)
                set.number(column, v.toLongLong());
            else
                set.nullUpper(column);
            break;
        case DictionaryFieldKind::Rate:
            set.number(column, DictionaryRate(v).value_or(1));
            break;
        case DictionaryFieldKind::Flag:
            set.number(column, v.toBool() ? -1 : 0);
            break;
        default:
            set.text(column, v.toString());
            break;
        }
    }
    if (set.isEmpty())
        return std::nullopt;
    const QString name = member.nameColumn();
    const QString keyCondition = Equals(member.key, id);
    // With an unchanged name the condition becomes key<0, which no row with a positive key meets,
    // so the record does not clash with itself. The name column must be one of the member's
    // fields, because the result of the lookup is dereferenced.
    const QString duplicate = DictionaryFieldChanged(*member.field(name), loaded.value(name), shown.value(name))
                                  ? DictionaryDuplicateCondition(member, shown.value(name).toString())
                                  : member.key + QStringLiteral("<0");
    // The key condition is sent twice, as the third and the fifth entry; both positions must be
    // filled.
    return dictionaryArray({member.table, set.text(), keyCondition, duplicate, keyCondition});
}

QJsonArray DictionaryDeleteRequest(const DictionaryMember &member, qint64 id)
{
    return dictionaryArray({member.table, Equals(member.key, id)});
}

xh::DataSet DictionarySavedRow(const DictionaryMember &member, qint64 key, const DictionaryValues &values,
                               const QString &accountText)
{
    xh::DataSet row;
    QVariantList cells;
    // Adds a column and its cell in one step, so the single row always matches its header.
    const auto add = [&](const QString &column, xh::ColumnType type, const QVariant &value) {
        row.columns << xh::DataColumn{column, type};
        cells << value;
    };
    add(member.key, xh::ColumnType::Int, key);
    for (const auto &[column, value] : member.fixedColumns)
        add(column, xh::ColumnType::Int, value);
    // Flags and categories get a second column with this prefix for their display text: a flag
    // useflag also yields by_useflag, holding a tick mark or nothing.
    const QString shown = QStringLiteral("by_");
    for (const DictionaryField &f : member.fields) {
        const QVariant v = values.value(f.column);
        switch (f.kind) {
        case DictionaryFieldKind::Flag:
            // A set flag is 1 in this row, whereas an update writes -1.
            add(f.column, xh::ColumnType::Int, v.toBool() ? 1 : 0);
            add(shown + f.column, xh::ColumnType::Text, v.toBool() ? QStringLiteral("√") : QString());
            break;
        case DictionaryFieldKind::Category:
            add(f.column, xh::ColumnType::Int, v.toInt());
            add(shown + f.column, xh::ColumnType::Text, f.choices.value(v.toInt()));
            break;
        case DictionaryFieldKind::Account:
            // An account of 0 becomes a null cell, matching the null that an update writes, and
            // its display text stays empty.
            add(f.column, xh::ColumnType::Int, v.toLongLong() > 0 ? QVariant(v.toLongLong()) : QVariant());
            if (!f.shownField.isEmpty())
                add(f.shownField, xh::ColumnType::Text, v.toLongLong() > 0 ? accountText : QString());
            break;
        case DictionaryFieldKind::Rate:
            add(f.column, xh::ColumnType::Float, DictionaryRate(v).value_or(0));
            break;
        default:
            add(f.column, xh::ColumnType::Text, v.toString());
            break;
        }
    }
    row.rows << cells;
    return row;
}

QJsonArray DictionaryDeleteAllRequest(const DictionaryMember &member)
{
    // Has the same two entries as a single deletion, but the member's own condition takes the
    // place of the key and decides which rows go.
    return dictionaryArray({member.table, member.deleteAllCondition});
}

QString PickerSearchCondition(const QString &typed, const QStringList &columns)
{
    // A row must be active and also match the typed text in at least one of the columns.
    return ConditionBuilder(ActiveRowsCondition).andClause(AnyLike(columns, typed)).text();
}

QString ChargeItemPickerCondition(int itemType)
{
    return ConditionBuilder(ActiveRowsCondition).andClause(Equals(QStringLiteral("typeflag"), itemType)).text();
}

} // namespace xh::client
