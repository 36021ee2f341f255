// Binds the header fields of a master-record editor to its controls: each field a column
// of the record's view with its kind (MasterFields.h) and the control that shows it. The
// binder fills the controls from a fetched record or blanks them for a new one, keeps the
// values as loaded (the change test's reference) and reads what the controls hold now.
//
//     Fields.addText(QStringLiteral("name"), Edit1);
//     Fields.addText(QStringLiteral("e_mail"), Edit11, QStringLiteral("E_Mail"));
//     Fields.addLookup(QStringLiteral("areaid"), BoxArea, lookups, QStringLiteral("by_area"));
//     Fields.addNumber(QStringLiteral("disc"), Edit15, QStringLiteral("1"), QStringLiteral("优惠折扣"));
//     Fields.addShown(QStringLiteral("ar"), Edit23, QStringLiteral("0"));
//
// Number boxes are figure boxes (client/foundation/helpers/FigureBoxes.h): read by the one
// reader, refused in their caption when left, what was typed never replaced.
#pragma once

#include "MasterFields.h"

#include <QList>
#include <QObject>
#include <functional>

class QCheckBox;
class QComboBox;
class QEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace xh::client {

class BlankableDateEdit;
class LookupBoxes;
class RecordRow;

class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(QObject *parent = nullptr);

    void addText(const QString &column, QLineEdit *edit, const QString &writeAs = {});
    // A text field in a memo of several lines.
    void addMemo(const QString &column, QPlainTextEdit *memo, const QString &writeAs = {});
    void addNumber(const QString &column, QLineEdit *edit, const QString &blankText, const QString &caption);
    void addInteger(const QString &column, QLineEdit *edit, const QString &blankText, const QString &caption);
    void addFlag(const QString &column, QCheckBox *box, bool blankTicked = false);
    // The id column of a lookup combo; displayColumn is the view column with the name shown.
    void addLookup(const QString &column, QComboBox *combo, LookupBoxes *lookups, const QString &displayColumn);
    void addDate(const QString &column, BlankableDateEdit *edit);
    // A fixed drop-down list whose items carry their value as item data: a code written as
    // text (kind Text, "0" for 男; blankText is a new record's code) or a record id (kind Id,
    // 0 for an empty first item). A code no item carries shows no item and reads back
    // unchanged; an id no item carries (a stopped record) shows the empty first item, and
    // what the box shows is taken as loaded, so that the stored id stays unless the box is changed.
    void addChoice(const QString &column, QComboBox *combo, FieldKind kind, const QString &blankText = {});
    // A fixed drop-down list of codes (FieldKind::Code): each item carries its code as item
    // data; blankText is a new record's code, noneCode the code that stands for no choice.
    void addCode(const QString &column, QComboBox *combo, const QString &blankText, const QString &noneCode = {});
    // An editable drop-down whose text is the value; blankText is a new record's text.
    void addComboText(const QString &column, QComboBox *combo, const QString &blankText = {});
    // A box that only shows a column (written by other parts of the system); blankText for a new record.
    void addShown(const QString &column, QLineEdit *edit, const QString &blankText = {});
    // Binds the field to its control by the control's kind (a line edit for texts and
    // numbers, a memo for texts, a check box, a lookup combo of lookups, a date box); false when the control
    // does not suit the field.
    bool bind(const MasterFieldSpec &spec, QWidget *control, LookupBoxes *lookups = nullptr,
              const QString &displayColumn = {});

    const MasterFieldSpecs &specs() const { return specs_; }
    QWidget *widget(const QString &column) const;

    // What the controls hold.
    FieldValues current() const;
    // The values as last loaded or blanked.
    const FieldValues &loaded() const { return loaded_; }
    bool changed() const { return FieldValuesDiffer(specs_, loaded_, current()); }

    // Fills the controls and the loaded values from the record.
    void show(const RecordRow &row);
    // Blanks the controls and the loaded values as for a new record.
    void clear();
    // Shows a value in the field's control and takes it as loaded (a preset of a new
    // record, which then counts as no change); display is the name of a lookup.
    void preset(const QString &column, const QVariant &value, const QString &display = {});
    // Takes what the controls hold as loaded.
    void adoptCurrentAsLoaded() { loaded_ = current(); }

private:
    struct Binding {
        std::function<QVariant()> read;
        std::function<void(const QVariant &value, const QString &display)> write;
        QString displayColumn;
        QWidget *widget = nullptr;
        bool loadAsShown = false; // the value shown after loading is the value as loaded
    };
    struct Shown {
        QString column;
        QLineEdit *edit;
        QString blankText;
    };
    void add(const MasterFieldSpec &spec, Binding binding);
    void addNumberBox(const MasterFieldSpec &spec, QLineEdit *edit);

    MasterFieldSpecs specs_;
    QList<Binding> bindings_;
    QList<Shown> shown_;
    FieldValues loaded_;
};

} // namespace xh::client
