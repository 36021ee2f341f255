// The header fields of a master record (a customer, a supplier, a product) as values:
// what a new record shows, what was loaded, what the controls hold now; the change test
// between two sets of values, and the texts a save writes from them: the SET list of an
// update (only the changed fields) and the column and value lists of an insert (only the
// fields that differ from a new record). Pure functions, no widgets and no server.
#pragma once

#include "client/foundation/helpers/TypedFigures.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace xh::client {

enum class FieldKind {
    Text,    // written quoted, quotes doubled
    Id,      // a picked record's id, 0 for none (written as NULL)
    Number,  // a number box: a non-negative number, compared as a number
    Integer, // a number box for whole numbers ≥ 0
    Flag,    // a check box: written -1 when ticked, 0 when clear
    Date,    // "yyyy-mm-dd", empty for none (written as NULL)
    Code,    // the code of a fixed list's item (a whole number), written unquoted
};

struct MasterFieldSpec {
    QString column;    // the column of the record's view, also the column written
    FieldKind kind = FieldKind::Text;
    QString writeAs;   // the name written, when it differs from the column read ("E_Mail")
    QString blankText; // Number, Integer, Text: the text of a new record ("0", "1", "本科"); Flag: "1" when ticked
    QString caption;   // the field's label, for messages
    QString noneCode = {}; // Code: the code that stands for no choice (an empty caption); an insert never names it
    // Number, Integer: the rule the box's figures are read by, when it is not the kind's own
    // (FigureRuleOfField: not below 0, four places, below 10^11, in a field's words).
    std::optional<FigureRule> figures = {};

    QString writeName() const { return writeAs.isEmpty() ? column : writeAs; }
};
// The rule a number box of the field reads its figures by.
FigureRule FigureRuleOfField(const MasterFieldSpec &spec);
using MasterFieldSpecs = QList<MasterFieldSpec>;

// A field of an editor: its spec, the objectName of the control that shows it, and for a
// lookup the name column of the record's view it shows.
struct EditorField {
    MasterFieldSpec spec;
    QString control;
    QString displayColumn = {};
};
using EditorFields = QList<EditorField>;
// The specs of the fields, in their order.
MasterFieldSpecs FieldSpecsOf(const EditorFields &fields);

// Shorthands for the field lists of the editors.
// A text; blank is a new record's text, writeAs the name written when it differs.
EditorField TextField(const char *column, const char *control, const QString &blank = {}, const QString &writeAs = {});
// A picked record's id, shown by the view's name column display.
EditorField LookupField(const char *column, const char *control, const char *display);
// A number box; caption names it in messages.
EditorField NumberField(const char *column, const char *control, const QString &caption,
                        const QString &blank = QStringLiteral("0"), FieldKind kind = FieldKind::Number);
// A number box whose figures follow a rule of their own (a bound, fewer places).
EditorField FigureField(const char *column, const char *control, const QString &caption, const FigureRule &rule,
                        const QString &blank = QStringLiteral("0"));
// A check box, ticked in a new record when blankTicked.
EditorField FlagField(const char *column, const char *control, bool blankTicked = false);
// A field of any kind without a blank text or caption (a date, an id shown by its box).
EditorField KindField(const char *column, FieldKind kind, const char *control);
// The code of a fixed list's item; none is the code of no choice.
EditorField CodeField(const char *column, const char *control, const QString &blank, const QString &caption,
                      const QString &none = {});

// One value per field, in the order of the specs: a QString for Text, Number, Integer,
// Date and Code (a number box as its text), a qint64 for Id, a bool for Flag.
class FieldValues {
public:
    FieldValues() = default;
    // The values a new record shows.
    explicit FieldValues(const MasterFieldSpecs &specs);

    int count() const { return int(values_.size()); }
    int indexOf(const QString &column) const; // case-insensitive, -1 when absent
    QVariant at(int i) const { return values_.value(i); }
    void setAt(int i, const QVariant &value);
    // By column; unknown columns are ignored on writing and read as null.
    QVariant value(const QString &column) const { return at(indexOf(column)); }
    void set(const QString &column, const QVariant &value) { setAt(indexOf(column), value); }

private:
    QStringList columns_;
    QList<FieldKind> kinds_;
    QVariantList values_;
};

// A value brought into the kind's form (QString, qint64 or bool).
QVariant FieldValueOf(FieldKind kind, const QVariant &value);

// Whether two values of the field are the same: texts exactly, ids, flags and codes by value,
// number boxes as numbers (texts that are not numbers only when equal as texts).
bool SameFieldValue(const MasterFieldSpec &spec, const QVariant &a, const QVariant &b);
// Whether any field differs.
bool FieldValuesDiffer(const MasterFieldSpecs &specs, const FieldValues &a, const FieldValues &b);

// The first number box whose text is no figure it takes (FigureRuleOfField, read by
// client/foundation/helpers/TypedFigures.h); nothing when all are.
std::optional<int> FirstBadNumber(const MasterFieldSpecs &specs, const FieldValues &values);
// The message for that box's text, in its caption: "<caption>必须是不小于0的数字！" (整数 for
// Integer), "<caption>最多保留4位小数，请重新输入！", "<caption>超出范围（须小于100000000000），
// 请重新输入！".
QString BadNumberText(const MasterFieldSpec &spec, const QString &text);

// The SET list of an update: "name='…'," and so on for each field that differs from the
// loaded value, in the order of the specs; then, with stamps, "updatetime='<now>',updateopid=<op>"
// (without, the last comma is cut, and no change gives an empty text).
// Number boxes must hold figures (FirstBadNumber); they are written as the figure read, exactly
// ("1,235.5" as 1235.5).
QString BuildSetList(const MasterFieldSpecs &specs, const FieldValues &loaded, const FieldValues &current,
                     const QString &now, int operatorId, bool stamps = true);

struct InsertLists {
    QString columns;
    QString values;
    bool autoCode = false; // the code was empty: the code column ends the columns without a value
};
using ColumnValues = QList<QPair<QString, QString>>;

// Which fields an insert names.
enum class InsertNaming {
    ChangedFromBlank, // those that differ from a new record's value
    Filled,           // those that hold a value: a text, date or number box not empty, an id not 0, a flag set
};

// The column and value lists of an insert: every field that differs from a new record's
// value (a text or date not empty, an id not 0, a number box whose text is not exactly its
// blank text, a flag not in its blank state, a code other than its noneCode: a code list
// always names its choice) or, with InsertNaming::Filled, every field that
// holds a value, in insertOrder (columns by name; the specs' order when empty); then the
// fixed columns with their values, then (with stamps) updatetime and updateopid. When the
// code column's text is empty it is appended last, without a value.
InsertLists BuildInsertLists(const MasterFieldSpecs &specs, const FieldValues &current, const QStringList &insertOrder,
                             const ColumnValues &fixed, const QString &codeColumn, const QString &now, int operatorId,
                             InsertNaming naming = InsertNaming::ChangedFromBlank, bool stamps = true);

} // namespace xh::client
