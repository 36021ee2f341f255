/*
 * Keeps column specs and the read and write functions of their controls in two lists matched by
 * index, with the loaded values in the same order. The add functions, or bind for a given spec and
 * control, fill the lists; show, clear and preset then set loaded values and write them to the
 * controls, and current reads the controls back for comparison. Register the fields before
 * loading, since adding one starts the loaded values afresh. Display-only boxes sit in a separate
 * list and take no part in the comparison.
 */
#include "FieldBinder.h"

#include "BlankableDateEdit.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "MasterRecord.h"

#include "client/foundation/helpers/FigureBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace xh::client {

FieldBinder::FieldBinder(QObject *parent) : QObject(parent) {}

// Both lists grow here together, so index i means the same field in each. The functions capture
// bare pointers: the controls and the LookupBoxes must still exist whenever the binder reads or
// writes.
void FieldBinder::add(const MasterFieldSpec &spec, Binding binding)
{
    specs_ << spec;
    bindings_ << std::move(binding);
    loaded_ = FieldValues(specs_);
}

void FieldBinder::addText(const QString &column, QLineEdit *edit, const QString &writeAs)
{
    MasterFieldSpec s{column, FieldKind::Text, writeAs, {}, {}};
    add(s, {[edit] { return QVariant(edit->text()); }, [edit](const QVariant &v, const QString &) { edit->setText(v.toString()); },
            {}, edit});
}

void FieldBinder::addMemo(const QString &column, QPlainTextEdit *memo, const QString &writeAs)
{
    MasterFieldSpec s{column, FieldKind::Text, writeAs, {}, {}};
    add(s, {[memo] { return QVariant(memo->toPlainText()); },
            [memo](const QVariant &v, const QString &) { memo->setPlainText(v.toString()); }, {}, memo});
}

// The box's caption falls back to the column name, while the stored spec keeps the caption as
// given. Reading hands over the typed text without converting it here.
void FieldBinder::addNumberBox(const MasterFieldSpec &s, QLineEdit *edit)
{
    MakeFigureBox(edit, s.caption.isEmpty() ? s.column : s.caption, FigureRuleOfField(s), s.blankText);
    add(s, {[edit] { return QVariant(edit->text()); }, [edit](const QVariant &v, const QString &) { edit->setText(v.toString()); },
            {}, edit});
}

void FieldBinder::addNumber(const QString &column, QLineEdit *edit, const QString &blankText, const QString &caption)
{
    addNumberBox(MasterFieldSpec{column, FieldKind::Number, {}, blankText, caption}, edit);
}

void FieldBinder::addInteger(const QString &column, QLineEdit *edit, const QString &blankText, const QString &caption)
{
    addNumberBox(MasterFieldSpec{column, FieldKind::Integer, {}, blankText, caption}, edit);
}

// A new record's tick travels in the spec as blank text "1" or empty, and the box's own label
// becomes the caption.
void FieldBinder::addFlag(const QString &column, QCheckBox *box, bool blankTicked)
{
    MasterFieldSpec s{column, FieldKind::Flag, {}, blankTicked ? QStringLiteral("1") : QString(), box->text()};
    add(s, {[box] { return QVariant(box->isChecked()); }, [box](const QVariant &v, const QString &) { box->setChecked(v.toBool()); },
            {}, box});
}

// The id is the field's value; the name from displayColumn is passed along on writing for the
// combo to show.
void FieldBinder::addLookup(const QString &column, QComboBox *combo, LookupBoxes *lookups, const QString &displayColumn)
{
    MasterFieldSpec s{column, FieldKind::Id, {}, {}, {}};
    add(s, {[combo, lookups] { return QVariant(lookups->id(combo)); },
            [combo, lookups](const QVariant &v, const QString &display) { lookups->setChosen(combo, v.toLongLong(), display); },
            displayColumn, combo});
}

void FieldBinder::addDate(const QString &column, BlankableDateEdit *edit)
{
    MasterFieldSpec s{column, FieldKind::Date, {}, {}, {}};
    add(s, {[edit] { return QVariant(edit->dateText()); }, [edit](const QVariant &v, const QString &) { edit->setDateText(v.toString()); },
            {}, edit});
}

// Values are matched by item data, not item text. With items "0" and "1" and a stored code "7",
// write finds no match, keeps "7" in the xh_unlisted property and selects index -1, and read
// returns "7" from there. With kind Id, items 0 and 5 and a stored 9, write selects index 0 and
// read gives 0.
void FieldBinder::addChoice(const QString &column, QComboBox *combo, FieldKind kind, const QString &blankText)
{
    MasterFieldSpec s{column, kind, {}, blankText, {}};
    const bool id = kind == FieldKind::Id;
    Binding b;
    b.read = [combo, id]() -> QVariant {
        if (combo->currentIndex() < 0)
            return combo->property("xh_unlisted");
        const QVariant data = combo->currentData();
        return id ? QVariant(data.toLongLong()) : QVariant(data.toString());
    };
    b.write = [combo, id](const QVariant &v, const QString &) {
        int index = -1;
        for (int i = 0; i < combo->count(); ++i) {
            const QVariant data = combo->itemData(i);
            if (id ? data.toLongLong() == v.toLongLong() : data.toString() == v.toString()) {
                index = i;
                break;
            }
        }
        if (index < 0 && id && combo->count() > 0)
            index = 0; // the empty first item
        // Set before the index changes, so a slot run by setCurrentIndex can already read the
        // right value; a match clears what an earlier record left.
        combo->setProperty("xh_unlisted", index < 0 ? v : QVariant());
        combo->setCurrentIndex(index);
    };
    b.widget = combo;
    b.loadAsShown = id;
    add(s, std::move(b));
}

void FieldBinder::addCode(const QString &column, QComboBox *combo, const QString &blankText, const QString &noneCode)
{
    addChoice(column, combo, FieldKind::Code, blankText);
    specs_.last().noneCode = noneCode;
}

void FieldBinder::addComboText(const QString &column, QComboBox *combo, const QString &blankText)
{
    MasterFieldSpec s{column, FieldKind::Text, {}, blankText, {}};
    add(s, {[combo] { return QVariant(combo->currentText()); },
            [combo](const QVariant &v, const QString &) {
                // An exact, case-sensitive match selects the item; other text goes into the edit
                // line, so a value missing from the list still shows.
                const int i = combo->findText(v.toString());
                if (i >= 0)
                    combo->setCurrentIndex(i);
                else
                    combo->setEditText(v.toString());
            },
            {}, combo});
}

void FieldBinder::addShown(const QString &column, QLineEdit *edit, const QString &blankText)
{
    shown_ << Shown{column, edit, blankText};
}

// A mismatch returns before an add function runs, so false leaves the binder as it was. An Id
// field needs a combo that lookups already has; a plain list of ids goes through addChoice.
bool FieldBinder::bind(const MasterFieldSpec &spec, QWidget *control, LookupBoxes *lookups, const QString &displayColumn)
{
    auto *edit = qobject_cast<QLineEdit *>(control);
    switch (spec.kind) {
    case FieldKind::Text:
        if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            addMemo(spec.column, memo, spec.writeAs);
            break;
        }
        if (!edit)
            return false;
        addText(spec.column, edit, spec.writeAs);
        break;
    case FieldKind::Number:
    case FieldKind::Integer:
        if (!edit)
            return false;
        addNumberBox(spec, edit);
        break;
    case FieldKind::Flag: {
        auto *box = qobject_cast<QCheckBox *>(control);
        if (!box)
            return false;
        addFlag(spec.column, box, spec.blankText == QLatin1String("1"));
        break;
    }
    case FieldKind::Id: {
        auto *combo = qobject_cast<QComboBox *>(control);
        if (!combo || !lookups || !lookups->has(combo))
            return false;
        addLookup(spec.column, combo, lookups, displayColumn);
        break;
    }
    case FieldKind::Date: {
        auto *date = qobject_cast<BlankableDateEdit *>(control);
        if (!date)
            return false;
        addDate(spec.column, date);
        break;
    }
    case FieldKind::Code: {
        auto *combo = qobject_cast<QComboBox *>(control);
        if (!combo)
            return false;
        addCode(spec.column, combo, spec.blankText, spec.noneCode);
        break;
    }
    }
    // Several add functions take no write name or caption, so both are put into the new spec here.
    // An empty caption leaves the one already there, such as a check box's label.
    specs_.last().writeAs = spec.writeAs;
    specs_.last().caption = spec.caption.isEmpty() ? specs_.last().caption : spec.caption;
    return true;
}

QWidget *FieldBinder::widget(const QString &column) const
{
    const int i = loaded_.indexOf(column);
    return i < 0 ? nullptr : bindings_[i].widget;
}

FieldValues FieldBinder::current() const
{
    FieldValues v(specs_);
    for (int i = 0; i < bindings_.size(); ++i)
        v.setAt(i, bindings_[i].read());
    return v;
}

void FieldBinder::show(const RecordRow &row)
{
    for (int i = 0; i < specs_.size(); ++i) {
        const MasterFieldSpec &s = specs_[i];
        QVariant v;
        switch (s.kind) {
        case FieldKind::Id:
            v = row.integer(s.column);
            break;
        case FieldKind::Flag:
            v = row.flag(s.column);
            break;
        case FieldKind::Date:
            // Cuts off a time, "2024-03-05 00:00:00" to "2024-03-05", the form dateText() reads
            // back, so an untouched date compares as equal.
            v = row.text(s.column).left(10);
            break;
        case FieldKind::Text:
        case FieldKind::Number:
        case FieldKind::Integer:
        case FieldKind::Code:
            v = row.text(s.column);
            break;
        }
        loaded_.setAt(i, v);
        bindings_[i].write(loaded_.at(i), bindings_[i].displayColumn.isEmpty() ? QString() : row.text(bindings_[i].displayColumn));
        // A stored id 9 that fell back to the empty item becomes 0 in loaded_ too; otherwise
        // changed() would report an edit nobody made.
        if (bindings_[i].loadAsShown)
            loaded_.setAt(i, bindings_[i].read());
    }
    for (const Shown &s : shown_)
        s.edit->setText(row.text(s.column));
}

void FieldBinder::clear()
{
    // Rebuilt from the specs, which carry a new record's blank texts; the controls are then
    // written from it without display names.
    loaded_ = FieldValues(specs_);
    for (int i = 0; i < bindings_.size(); ++i)
        bindings_[i].write(loaded_.at(i), QString());
    for (const Shown &s : shown_)
        s.edit->setText(s.blankText);
}

// A column that is not bound is ignored silently, and so is one added with addShown.
void FieldBinder::preset(const QString &column, const QVariant &value, const QString &display)
{
    const int i = loaded_.indexOf(column);
    if (i < 0)
        return;
    loaded_.setAt(i, value);
    bindings_[i].write(loaded_.at(i), display);
}

} // namespace xh::client
