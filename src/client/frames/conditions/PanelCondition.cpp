/*
 * Builds the conditions a panel describes and turns a ticked one into a piece of WHERE text. The
 * helpers for the separate kinds start from one private builder and add what their kind needs,
 * while Ticked, OnLines, Patterned and Wrapped take a condition by value, change it and hand it
 * back, so they can be nested around a helper. Later, ConditionTermOf joins a description with the
 * value read from its controls into a clause, and ConditionTerm::text puts " and " before it.
 */
#include "client/frames/conditions/PanelCondition.h"

#include "client/foundation/helpers/TypedFigures.h"
#include "client/foundation/helpers/ConditionBuilder.h"

namespace xh::client {

namespace {

// Captions are decoded as UTF-8 because they hold Chinese text; control names are read as Latin-1,
// so they must stay plain ASCII.
PanelCondition panelCondition(ConditionKind kind, const char *box, const char *caption, QStringList values, QStringList fields,
                              const char *rangeLabel = "")
{
    PanelCondition c;
    c.kind = kind;
    c.box = QString::fromLatin1(box);
    c.caption = QString::fromUtf8(caption);
    c.values = std::move(values);
    c.fields = std::move(fields);
    c.rangeLabel = QString::fromLatin1(rangeLabel);
    return c;
}

} // namespace

PanelCondition DaysCondition(const char *box, const char *caption, const char *column, const char *from, const char *to,
                             const char *rangeLabel)
{
    // The alias is added here: "billdate" becomes "a.billdate". The other helpers take their field
    // already qualified, so a column passed here must come without a prefix.
    return panelCondition(ConditionKind::Dates, box, caption, {QLatin1String(from), QLatin1String(to)},
                          {QStringLiteral("a.") + QLatin1String(column)}, rangeLabel);
}

PanelCondition TextCondition(const char *box, const char *caption, const char *edit, const QStringList &fields)
{
    return panelCondition(ConditionKind::Text, box, caption, {QLatin1String(edit)}, fields);
}

PanelCondition CodeCondition(const char *box, const char *caption, const char *list, const char *field, const QStringList &entries)
{
    PanelCondition c = panelCondition(ConditionKind::Codes, box, caption, {QLatin1String(list)}, {QLatin1String(field)});
    // An entry's code is its position: 待审核, 已审核 get 0 and 1. Reordering the entries or inserting
    // one changes what the later ones test.
    for (int i = 0; i < entries.size(); ++i)
        c.codes.append({entries[i], i});
    return c;
}

PanelCondition RecordCondition(const char *box, const char *caption, const char *list, const char *field, const char *table,
                               const char *idField, const char *rows)
{
    PanelCondition c = panelCondition(ConditionKind::Records, box, caption, {QLatin1String(list)}, {QLatin1String(field)});
    c.table = QLatin1String(table);
    c.idField = QLatin1String(idField);
    c.rows = QString::fromUtf8(rows);
    return c;
}

PanelCondition NumberCondition(const char *box, const char *caption, const char *field, const FigureRule &rule, const char *from,
                               const char *to, const char *rangeLabel)
{
    PanelCondition c = panelCondition(ConditionKind::Numbers, box, caption, {QLatin1String(from), QLatin1String(to)},
                                      {QLatin1String(field)}, rangeLabel);
    c.figures = rule;
    return c;
}

QString ConditionCaption(const PanelCondition &condition)
{
    return CaptionOfLabel(condition.caption);
}

PanelCondition FlagCondition(const char *box, const char *caption, const char *field)
{
    return panelCondition(ConditionKind::Flag, box, caption, {}, {QLatin1String(field)});
}

PanelCondition ListCondition(ConditionKind kind, const char *box, const char *caption, const char *list, const char *field)
{
    return panelCondition(kind, box, caption, {QLatin1String(list)}, {QLatin1String(field)});
}

PanelCondition Ticked(PanelCondition condition)
{
    condition.ticked = true;
    return condition;
}

PanelCondition OnLines(PanelCondition condition)
{
    condition.onLines = true;
    return condition;
}

PanelCondition Patterned(PanelCondition condition, const char *pattern)
{
    condition.pattern = QString::fromUtf8(pattern);
    return condition;
}

PanelCondition Wrapped(PanelCondition condition, const char *wrap)
{
    condition.wrap = QString::fromUtf8(wrap);
    return condition;
}

QString ConditionTerm::text() const
{
    // An empty clause must give no text, since a bare " and " or " and ()" would break the
    // statement it is appended to.
    if (clause.isEmpty())
        return {};
    return grouped ? QStringLiteral(" and (") + clause + QLatin1Char(')') : QStringLiteral(" and ") + clause;
}

ConditionTerm ConditionTermOf(const PanelCondition &c, const ConditionValue &v)
{
    // value(0) yields an empty string for a condition without fields, where an index would be out
    // of range.
    const QString field = c.fields.value(0);
    switch (c.kind) {
    case ConditionKind::Dates:
        return {DaysBetween(field, v.from, v.to)};
    case ConditionKind::Text: {
        if (v.text.isEmpty())
            return {};
        // A single field's clause is put in parentheses by text(); the clause over several fields
        // goes in as AnyLike returns it.
        const bool one = c.fields.size() == 1;
        const QString like = one ? Like(field, v.text) : AnyLike(c.fields, v.text);
        // The wrap takes in the finished clause, for one field or several, and is then left
        // without parentheses: "exists(... and %1)" is joined as " and exists(...)".
        if (!c.wrap.isEmpty())
            return {c.wrap.arg(like), false};
        return {like, one};
    }
    case ConditionKind::Codes:
        // The test is whether a code was chosen, not whether it is non-zero: code 0, the first
        // entry, is a real choice.
        return v.id ? ConditionTerm{Equals(field, *v.id)} : ConditionTerm{};
    case ConditionKind::Records:
        if (!v.id)
            return {};
        // A pattern replaces the field test altogether: "x in (%1)" with id 7 gives " and x in
        // (7)", and the field is not used.
        return c.pattern.isEmpty() ? ConditionTerm{Equals(field, *v.id)} : ConditionTerm{c.pattern.arg(*v.id), false};
    case ConditionKind::Numbers:
        return {Between(field, v.low, v.high)};
    case ConditionKind::Flag:
        return c.pattern.isEmpty() ? ConditionTerm{Equals(field, 1)} : ConditionTerm{c.pattern, false};
    // These kinds give an empty term, which adds nothing to a dialog's text.
    case ConditionKind::Choices:
    case ConditionKind::Texts:
    case ConditionKind::Ticks:
        break; // the report frame's
    }
    return {};
}

} // namespace xh::client
