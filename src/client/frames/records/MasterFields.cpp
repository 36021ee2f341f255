/*
 * Turns an editor's field specs and two sets of values into a change test and the SQL text
 * fragments of a save. Specs and FieldValues are matched by position, so a FieldValues must be
 * built from the same spec list it is later used with. FieldValues starts from the blank values,
 * and setAt brings later ones into the kind's form. Before BuildSetList or BuildInsertLists runs,
 * the caller has to pass the values through FirstBadNumber, since the builders do not refuse a bad
 * number text themselves. SameFieldValue decides what an update writes, insertNames what an insert
 * names.
 */
#include "MasterFields.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "common/sqltext.h"

namespace xh::client {

namespace {

// Both spellings of a ticked flag count, 1 and the -1 that sqlValue writes; another text, the
// empty one included, means clear.
bool blankFlag(const MasterFieldSpec &spec)
{
    return spec.blankText == QLatin1String("1") || spec.blankText == QLatin1String("-1");
}

// A date ignores blankText and starts as an empty string, not as a null QVariant, so later text
// comparisons and isEmpty tests work on it directly.
QVariant blankValue(const MasterFieldSpec &spec)
{
    switch (spec.kind) {
    case FieldKind::Id:
        return QVariant(qint64(0));
    case FieldKind::Flag:
        return QVariant(blankFlag(spec));
    case FieldKind::Number:
    case FieldKind::Integer:
    case FieldKind::Text:
    case FieldKind::Code:
        return QVariant(spec.blankText);
    case FieldKind::Date:
        break;
    }
    return QVariant(QString());
}

// A fixed list's code as its item carries it.
std::optional<qint64> parseWhole(const QString &text)
{
    return StoredWhole(text);
}

// The figure in a number box of the field, when it holds one it takes (TypedFigures.h).
std::optional<xh::Money> boxNumber(const MasterFieldSpec &spec, const QString &text)
{
    const TypedFigure figure = ReadTypedFigure(text, FigureRuleOfField(spec));
    if (!figure.taken())
        return std::nullopt;
    return figure.value;
}

QString numberText(const MasterFieldSpec &spec, const QString &text)
{
    const auto v = boxNumber(spec, text);
    if (!v)
        return text; // callers check FirstBadNumber first
    return v->toString();
}

// The value as written in a SET item or a value list.
QString sqlValue(const MasterFieldSpec &spec, const QVariant &value)
{
    // The kinds treat emptiness differently: an empty date, an id of 0 and a code that is not a
    // whole number become NULL, while an empty text still goes through sqlLiteral as a text.
    switch (spec.kind) {
    case FieldKind::Text:
        return xh::sqlLiteral(value.toString());
    case FieldKind::Date: {
        const QString d = value.toString();
        return d.isEmpty() ? QStringLiteral("NULL") : xh::sqlLiteral(d);
    }
    case FieldKind::Id: {
        const qint64 id = value.toLongLong();
        return id == 0 ? QStringLiteral("NULL") : SqlNumber(id);
    }
    case FieldKind::Number:
    case FieldKind::Integer:
        return numberText(spec, value.toString());
    case FieldKind::Flag:
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case FieldKind::Code: {
        const auto code = parseWhole(value.toString());
        return code ? SqlNumber(*code) : QStringLiteral("NULL");
    }
    }
    return {};
}

// Whether the code field holds a choice an insert names.
bool namesCode(const MasterFieldSpec &spec, const QVariant &value)
{
    // The comparison is by text, not by number, so noneCode must be spelled as the list item
    // carries it. Without a noneCode, a code that is not empty counts as a choice.
    const QString code = value.toString();
    return !code.isEmpty() && (spec.noneCode.isEmpty() || code != spec.noneCode);
}

// Whether an insert names the field: its value is not the new record's, or (Filled) it
// holds a value.
bool insertNames(const MasterFieldSpec &spec, const QVariant &value, InsertNaming naming)
{
    if (naming == InsertNaming::Filled) {
        switch (spec.kind) {
        case FieldKind::Text:
        case FieldKind::Date:
        case FieldKind::Number:
        case FieldKind::Integer:
            return !value.toString().isEmpty();
        case FieldKind::Id:
            return value.toLongLong() != 0;
        case FieldKind::Flag:
            return value.toBool();
        case FieldKind::Code:
            return namesCode(spec, value);
        }
        return false;
    }
    // Text is tested against empty, not against blankText, so an untouched default such as "本科" is
    // still written. Number boxes compare as text with blankText: with blank "0", an untouched "0"
    // is left out but "0.0" is named. A flag that starts ticked and is then cleared is named with
    // 0 here, whereas Filled leaves a clear flag out.
    switch (spec.kind) {
    case FieldKind::Text:
    case FieldKind::Date:
        return !value.toString().isEmpty();
    case FieldKind::Id:
        return value.toLongLong() != 0;
    case FieldKind::Number:
    case FieldKind::Integer:
        return value.toString() != spec.blankText;
    case FieldKind::Flag:
        return value.toBool() != blankFlag(spec);
    case FieldKind::Code:
        return namesCode(spec, value);
    }
    return false;
}

} // namespace

// Fills three parallel lists in spec order; index i must mean the same field in columns_, kinds_,
// values_ and the specs.
FieldValues::FieldValues(const MasterFieldSpecs &specs)
{
    for (const MasterFieldSpec &s : specs) {
        columns_ << s.column;
        kinds_ << s.kind;
        values_ << blankValue(s);
    }
}

int FieldValues::indexOf(const QString &column) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void FieldValues::setAt(int i, const QVariant &value)
{
    // indexOf gives -1 for an unknown column, and this test is what turns set() on such a column
    // into no action.
    if (i < 0 || i >= values_.size())
        return;
    values_[i] = FieldValueOf(kinds_[i], value);
}

// Nulls lose their nullness here: a null id becomes 0, a null flag false and the other kinds an
// empty string. A NULL read from the database therefore equals an untouched empty control in the
// change test.
QVariant FieldValueOf(FieldKind kind, const QVariant &value)
{
    switch (kind) {
    case FieldKind::Id:
        return QVariant(value.isNull() ? qint64(0) : value.toLongLong());
    case FieldKind::Flag:
        return QVariant(value.toBool());
    case FieldKind::Text:
    case FieldKind::Date:
    case FieldKind::Number:
    case FieldKind::Integer:
    case FieldKind::Code:
        break;
    }
    return QVariant(value.isNull() ? QString() : value.toString());
}

bool SameFieldValue(const MasterFieldSpec &spec, const QVariant &a, const QVariant &b)
{
    switch (spec.kind) {
    case FieldKind::Text:
    case FieldKind::Date:
        return a.toString() == b.toString();
    case FieldKind::Id:
        return a.toLongLong() == b.toLongLong();
    case FieldKind::Flag:
        return a.toBool() == b.toBool();
    case FieldKind::Code: {
        // Codes compare as whole numbers when both parse. If just one parses, the texts differ
        // anyway, so the text comparison below gives the right answer.
        const auto x = parseWhole(a.toString());
        const auto y = parseWhole(b.toString());
        if (x && y)
            return *x == *y;
        return a.toString() == b.toString();
    }
    case FieldKind::Number:
    case FieldKind::Integer: {
        // Comparing the figures read keeps mere formatting from counting as a change: "1,235.5"
        // and "1235.5" are the same value. Text that is no figure is compared literally, so a bad
        // entry still shows up as a change.
        const auto x = boxNumber(spec, a.toString());
        const auto y = boxNumber(spec, b.toString());
        if (x && y)
            return *x == *y;
        return a.toString() == b.toString();
    }
    }
    return false;
}

bool FieldValuesDiffer(const MasterFieldSpecs &specs, const FieldValues &a, const FieldValues &b)
{
    for (int i = 0; i < specs.size(); ++i)
        if (!SameFieldValue(specs[i], a.at(i), b.at(i)))
            return true;
    return false;
}

// A field's own rule replaces the default entirely; the kind is then not consulted, so an Integer
// field with its own rule is whole only if that rule says so.
FigureRule FigureRuleOfField(const MasterFieldSpec &spec)
{
    if (spec.figures)
        return *spec.figures;
    const FigureRule rule = FigureRule::field();
    return spec.kind == FieldKind::Integer ? rule.whole() : rule;
}

// Returns the index in the specs, where 0 is a valid result; test whether the optional holds a
// value, not whether the number is nonzero.
std::optional<int> FirstBadNumber(const MasterFieldSpecs &specs, const FieldValues &values)
{
    for (int i = 0; i < specs.size(); ++i) {
        const FieldKind k = specs[i].kind;
        if ((k == FieldKind::Number || k == FieldKind::Integer) && !boxNumber(specs[i], values.at(i).toString()))
            return i;
    }
    return std::nullopt;
}

// Meant for a box FirstBadNumber has reported. It rebuilds the same rule that refused the text, so
// the message matches the reason.
QString BadNumberText(const MasterFieldSpec &spec, const QString &text)
{
    const QString name = spec.caption.isEmpty() ? spec.column : spec.caption;
    const FigureRule rule = FigureRuleOfField(spec);
    const QString refusal = TypedFigureRefusal(name, text, rule);
    if (!refusal.isEmpty())
        return refusal;
    // An emptied box without a blank text holds no figure either.
    return NoFigureRefusal(name, rule);
}

// Each changed field adds "name=value,", and the stamps follow the last comma. Ticking a flag
// column f gives "f=-1,updatetime='…',updateopid=…" with stamps and "f=-1" without. With stamps
// the result is not empty even if nothing changed, so it cannot serve as a change test.
QString BuildSetList(const MasterFieldSpecs &specs, const FieldValues &loaded, const FieldValues &current,
                     const QString &now, int operatorId, bool stamps)
{
    QString set;
    for (int i = 0; i < specs.size(); ++i) {
        if (SameFieldValue(specs[i], loaded.at(i), current.at(i)))
            continue;
        set += specs[i].writeName() + QLatin1Char('=') + sqlValue(specs[i], current.at(i)) + QLatin1Char(',');
    }
    if (!stamps) {
        // On an empty list chop does nothing, so no change gives an empty text.
        set.chop(1);
        return set;
    }
    set += QStringLiteral("updatetime='") + now + QStringLiteral("',updateopid=") + SqlNumber(qint64(operatorId));
    return set;
}

InsertLists BuildInsertLists(const MasterFieldSpecs &specs, const FieldValues &current, const QStringList &insertOrder,
                             const ColumnValues &fixed, const QString &codeColumn, const QString &now, int operatorId,
                             InsertNaming naming, bool stamps)
{
    QList<int> order;
    if (insertOrder.isEmpty()) {
        for (int i = 0; i < specs.size(); ++i)
            order << i;
    } else {
        // A given order also selects: a field it leaves out is not inserted, even when filled, and
        // a name that matches no field is skipped.
        for (const QString &c : insertOrder) {
            const int i = current.indexOf(c);
            if (i >= 0)
                order << i;
        }
    }
    InsertLists out;
    for (int i : order) {
        if (!insertNames(specs[i], current.at(i), naming))
            continue;
        out.columns += specs[i].writeName() + QLatin1Char(',');
        out.values += sqlValue(specs[i], current.at(i)) + QLatin1Char(',');
    }
    // Fixed values go in as they are, so the caller must pass finished SQL, with texts already
    // quoted.
    for (const auto &[column, value] : fixed) {
        out.columns += column + QLatin1Char(',');
        out.values += value + QLatin1Char(',');
    }
    if (stamps) {
        // The columns keep their trailing comma while the values end without one; the columns are
        // cut once at the end, after the code column may have been added.
        out.columns += QStringLiteral("updatetime,updateopid,");
        out.values += QLatin1Char('\'') + now + QStringLiteral("',") + SqlNumber(qint64(operatorId));
    } else {
        out.values.chop(1);
    }
    // insertNames has passed over an empty text code, so it is not named twice. It must come last:
    // the columns end up one longer than the values, for example "name,code" against one value,
    // and the caller has to append a comma and the code's value when autoCode is set.
    const int code = current.indexOf(codeColumn);
    if (code >= 0 && current.at(code).toString().isEmpty()) {
        out.autoCode = true;
        out.columns += specs[code].writeName() + QLatin1Char(',');
    }
    out.columns.chop(1);
    return out;
}

// Keeps the order, so an index from FirstBadNumber or FieldValues also finds the EditorField and
// its control.
MasterFieldSpecs FieldSpecsOf(const EditorFields &fields)
{
    MasterFieldSpecs specs;
    specs.reserve(fields.size());
    for (const EditorField &f : fields)
        specs << f.spec;
    return specs;
}

// The parameters run blank, writeAs, but the spec holds writeAs before blankText; the initializer
// swaps them, and both are strings, so a mix-up would still compile.
EditorField TextField(const char *column, const char *control, const QString &blank, const QString &writeAs)
{
    return {{QString::fromLatin1(column), FieldKind::Text, writeAs, blank, {}}, QString::fromLatin1(control)};
}

// The display column stays outside the spec, so the shown name takes no part in the change test or
// the save; the id alone does.
EditorField LookupField(const char *column, const char *control, const char *display)
{
    return {{QString::fromLatin1(column), FieldKind::Id, {}, {}, {}}, QString::fromLatin1(control), QString::fromLatin1(display)};
}

EditorField NumberField(const char *column, const char *control, const QString &caption, const QString &blank, FieldKind kind)
{
    return {{QString::fromLatin1(column), kind, {}, blank, caption}, QString::fromLatin1(control)};
}

EditorField FigureField(const char *column, const char *control, const QString &caption, const FigureRule &rule,
                        const QString &blank)
{
    // The kind is taken from the rule, so the two agree on whether the figure is whole.
    EditorField f = NumberField(column, control, caption, blank, rule.kind == FigureKind::Whole ? FieldKind::Integer : FieldKind::Number);
    f.spec.figures = rule;
    return f;
}

// Clear is stored as an empty blankText, which blankFlag reads as not ticked.
EditorField FlagField(const char *column, const char *control, bool blankTicked)
{
    return {{QString::fromLatin1(column), FieldKind::Flag, {}, blankTicked ? QStringLiteral("1") : QString(), {}},
            QString::fromLatin1(control)};
}

EditorField KindField(const char *column, FieldKind kind, const char *control)
{
    return {{QString::fromLatin1(column), kind, {}, {}, {}}, QString::fromLatin1(control)};
}

// With none left empty, an insert writes the blank choice too: blank "1" is named as 1 even if the
// user touched nothing. Passing the blank code as none as well leaves an untouched list out.
EditorField CodeField(const char *column, const char *control, const QString &blank, const QString &caption, const QString &none)
{
    return {{QString::fromLatin1(column), FieldKind::Code, {}, blank, caption, none}, QString::fromLatin1(control)};
}

} // namespace xh::client
