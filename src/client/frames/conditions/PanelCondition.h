// A condition of a panel of conditions, described once for every panel that shows one: the
// report frame's condition panel (ReportDescriptor::conditions) and the combined-condition
// dialogs (ConditionPanel). A condition is a tick box, the controls of its value and what a
// ticked condition tests; each panel makes its controls from the description and writes the
// text in its own form (the report's " and D>='d1' and D<='d2'", the dialog's
// "1=1 and (D>='d1' and D<='d2')", D the day of the date column, ConditionTerm).
//
//     Ticked(DaysCondition("CheckBox1", "开单日期", "billdate", "DateTimePicker1", "DateTimePicker2", "Label1"))
//     TextCondition("CheckBox3", "单据编号", "Edit2", {"a.billcode"})
//     RecordCondition("CheckBox16", "制单人", "BoxOP", "a.opid", "aa_staff", "staffid", "useflag=0 and loginflag=1")
//     NumberCondition("CheckBox13", "应收款", "a.ar", FigureRule::amount(), "Edit10", "Edit13")
#pragma once

#include "client/foundation/helpers/TypedFigures.h"
#include "common/money.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace xh::client {

// The kinds of conditions. A combined-condition dialog shows Dates to Flag; the report
// frame's panel Dates, Text, Codes, Records and Choices to Ticks.
enum class ConditionKind {
    Dates,   // two date pickers: the day of the field from the first to the last ("yyyy-mm-dd", DaysBetween)
    Text,    // a text box: the text contained in the field, or in any of the fields (within wrap); an empty
             // box asks for nothing
    Codes,   // a fixed list of entries with their codes (codes): the field equal to the chosen one's code
    Records, // the records of a table (a blank entry first): the field equal to the chosen id, or the
             // pattern with %1 for it, as it is
    Numbers, // two figure boxes ("0" at first and when emptied), read by the condition's rule (figures): the
             // field between the figures read; a text that is no figure the rule takes is refused in the
             // condition's caption, never read as another figure
    Flag,    // no value: the field equal to 1, or the pattern as it is
    Choices, // a fixed list of entries with the fragments they add (choices; the first one at opening)
    Texts,   // a fixed list of texts (the entries of codes): the field equal to the text chosen
    Ticks,   // a list of texts (the entries of codes) with a tick each, all ticked at opening: the field
             // equal to any ticked one
};

struct PanelCondition {
    ConditionKind kind = ConditionKind::Flag;
    QString box;         // the tick box ("CheckBox1")
    QString caption;     // its caption ("开单日期", a report's "开单日期：")
    QStringList values;  // the value controls' names ("DateTimePicker1", "DateTimePicker2"; "Edit2"; "BoxOP")
    QStringList fields;  // what is tested: "a.billdate" (its day); "a.by_company", "a.by_companycode"
    QString rangeLabel;  // the "至" between the two values of a range ("Label1")
    QList<QPair<QString, int>> codes;       // Codes: the entries with their codes; Texts, Ticks: the texts
    QList<QPair<QString, QString>> choices; // Choices: the entries with the fragment each adds ("" adds nothing)
    QString table;       // Records: the table, its key and the rows offered
    QString idField;
    QString rows;
    FigureRule figures;  // Numbers: what the boxes take (an amount not below 0, a balance of either sign,
                         // a quantity of stock, a whole number of days)
    QString pattern;     // Records: the clause with %1 for the chosen id; Flag: the clause; empty: the field's
    QString wrap;        // Text: the expression the text's clause goes into at %1 ("exists(... and %1)")
    // The report frame's: the field of the same value in its condition 2 (the ledger's balance
    // under the alias aa), which gets only the upper bound of a range (its day); the condition's own
    // fragment going to condition 2 instead of condition 1.
    QString secondField;
    bool second = false;
    bool ticked = false;  // ticked at opening
    bool fixed = false;   // ticked and not to be unticked: the condition always applies
    bool onLines = false; // a condition of the bill's lines: joins ConditionPanel::linesClause
};

// The conditions, one helper per kind. A date range: the day of the column a.<column> from
// the first day to the last, both whole whatever the time a row holds (DaysBetween).
PanelCondition DaysCondition(const char *box, const char *caption, const char *column, const char *from, const char *to,
                             const char *rangeLabel = "");
PanelCondition TextCondition(const char *box, const char *caption, const char *edit, const QStringList &fields);
// The entries carry the codes 0, 1, ... in order.
PanelCondition CodeCondition(const char *box, const char *caption, const char *list, const char *field, const QStringList &entries);
PanelCondition RecordCondition(const char *box, const char *caption, const char *list, const char *field, const char *table,
                               const char *idField, const char *rows);
// A range of figures read by the rule, refused in the caption (without a trailing "：").
PanelCondition NumberCondition(const char *box, const char *caption, const char *field, const FigureRule &rule, const char *from,
                               const char *to, const char *rangeLabel = "");
PanelCondition FlagCondition(const char *box, const char *caption, const char *field);
// A fixed list of its own kind (Choices, Texts, Ticks) over the field; the caller gives its
// entries (choices or codes).
PanelCondition ListCondition(ConditionKind kind, const char *box, const char *caption, const char *list, const char *field);
// The condition ticked at opening; the condition one of the bill's lines must meet; the
// condition that asks for the pattern (Records, Flag) or the text's clause within wrap (Text).
PanelCondition Ticked(PanelCondition condition);
PanelCondition OnLines(PanelCondition condition);
PanelCondition Patterned(PanelCondition condition, const char *pattern);
PanelCondition Wrapped(PanelCondition condition, const char *wrap);

// The condition's caption as a refusal names it: without the "：" a report's caption ends in.
QString ConditionCaption(const PanelCondition &condition);

// The value of a condition as its controls hold it: the days of a range, a text typed, the
// id or code chosen (none for the blank entry or nothing chosen), the figures of a range.
struct ConditionValue {
    QDate from;
    QDate to;
    QString text;
    std::optional<qint64> id;
    xh::Money low;
    xh::Money high;
};

// What a ticked condition of a dialog asks for with its value: the clause, in parentheses
// ("field" forms) or as it is (several fields, a pattern, a wrap); empty when it asks for
// nothing (an empty text, nothing chosen). Dialogs join them with " and " after "1=1".
struct ConditionTerm {
    QString clause;
    bool grouped = true;
    // " and (clause)" or " and clause"; empty for no clause.
    QString text() const;
};
ConditionTerm ConditionTermOf(const PanelCondition &condition, const ConditionValue &value);

} // namespace xh::client
