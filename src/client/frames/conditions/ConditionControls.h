// The controls of the combined-condition dialogs (高级查询 over customers, orders, bills):
// a drop-down of records that fills itself when first opened and the record it shows; a range's
// boxes are figure boxes (FigureBoxes.h), read by FigureValue. The dialog composes its WHERE
// text from them with ConditionBuilder (client/foundation/helpers/ConditionBuilder.h):
//
//     auto *salesman = new RecordDropDown(this);
//     salesman->setSource(QStringLiteral("aa_staff"), QStringLiteral("staffid"), QStringLiteral("useflag=0 and salesman=1"));
//     ...
//     ConditionBuilder c(QStringLiteral("1=1"));
//     if (CheckBox8->isChecked())
//         if (const auto id = ChosenRecordId(salesman))
//             c.andGrouped(Equals(QStringLiteral("a.salesmanid"), *id));
//     if (CheckBox13->isChecked())
//         c.andGrouped(Between(QStringLiteral("a.ar"), *FigureValue(Edit10), *FigureValue(Edit13)));
#pragma once

#include <QComboBox>
#include <QList>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace xh::client {

// A fixed list of records (name and id) read when it is first opened: a blank entry (no
// record), then one entry per row of the table in name order. A failed read is reported
// and leaves the list empty, to be read again at the next opening.
class RecordDropDown : public QComboBox {
    Q_OBJECT
public:
    explicit RecordDropDown(QWidget *parent = nullptr);

    // The table, its key column and the condition of the rows offered.
    void setSource(const QString &table, const QString &idField, const QString &where);
    // Reads the rows unless they are there already.
    void fill();

    void showPopup() override;

private:
    QString table_;
    QString idField_;
    QString where_;
};

// The controls of a dialog's conditions, made on their panel under the names the dialog
// gives them: a condition's tick box, a text box, a date picker ("yyyy-MM-dd" with a
// calendar) and a list of records (table, key column, condition of the rows offered).
QCheckBox *ConditionBox(QWidget *panel, const char *name, const char *caption);
QLineEdit *ConditionEdit(QWidget *panel, const char *name, const QString &text = QString());
QDateEdit *ConditionDate(QWidget *panel, const char *name);
RecordDropDown *ConditionList(QWidget *panel, const char *name, const char *table, const char *idField, const char *where);
// A fixed list whose entries carry their codes 0, 1, ... in order; nothing chosen at first.
QComboBox *ConditionCodes(QWidget *panel, const char *name, const QStringList &entries);
// The day's text of the column under the alias a within the range, both ends included:
// "convert(nvarchar,a.billdate,23)>='2026-05-01' and convert(nvarchar,a.billdate,23)<='2026-05-31'".
QString ConditionDays(const char *column, const QDateEdit *from, const QDateEdit *to);

// A range of two value controls with "至" between them (the label named labelName).
QWidget *ConditionRange(QWidget *panel, QWidget *from, QWidget *to, const char *labelName);

// One row of a panel of conditions laid out two to a row: a tick box and its value control,
// then another pair; a null box or value leaves its cell empty.
struct ConditionRow {
    QCheckBox *leftBox = nullptr;
    QWidget *leftValue = nullptr;
    QCheckBox *rightBox = nullptr;
    QWidget *rightValue = nullptr;
};
// Lays the rows out on panel, the value columns taking the width.
void LayOutConditionRows(QWidget *panel, const QList<ConditionRow> &rows);

// The id of the record the list shows; nothing for the blank entry or an empty list.
std::optional<qint64> ChosenRecordId(const QComboBox *box);

} // namespace xh::client
