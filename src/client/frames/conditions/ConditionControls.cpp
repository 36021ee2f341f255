/*
 * Makes the controls of the condition dialogs and reads dates and chosen records back from them.
 * The factories parent each control to the panel and give it an object name, by which a dialog can
 * find it again. A record list is first told only its table, key column and row condition, and
 * runs its query when its popup opens; the blank first entry it adds is what ChosenRecordId takes
 * as no choice.
 */
#include "client/frames/conditions/ConditionControls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SqlValues.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace xh::client {

RecordDropDown::RecordDropDown(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(20);
    setMinimumWidth(140);
}

void RecordDropDown::setSource(const QString &table, const QString &idField, const QString &where)
{
    table_ = table;
    idField_ = idField;
    where_ = where;
}

void RecordDropDown::fill()
{
    // The blank entry makes the count at least 1 after a successful read, so even a table without
    // matching rows is not queried twice.
    if (count() > 0 || table_.isEmpty())
        return;
    const std::optional<xh::DataSet> rows =
        FetchDataSet(0, table_, QStringLiteral("name,") + idField_, QStringLiteral("name asc"), 1, where_);
    if (!rows)
        return;
    addItem(QString(), 0);
    for (int r = 0; r < rows->rowCount(); ++r)
        addItem(rows->value(r, QStringLiteral("name")).toString(), rows->value(r, idField_).toLongLong());
}

void RecordDropDown::showPopup()
{
    // The rows must be in before the base class opens the popup on the entries the box holds.
    fill();
    QComboBox::showPopup();
}

QCheckBox *ConditionBox(QWidget *panel, const char *name, const char *caption)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), panel);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QLineEdit *ConditionEdit(QWidget *panel, const char *name, const QString &text)
{
    auto *e = new QLineEdit(text, panel);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QDateEdit *ConditionDate(QWidget *panel, const char *name)
{
    auto *d = new QDateEdit(panel);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

QComboBox *ConditionCodes(QWidget *panel, const char *name, const QStringList &entries)
{
    auto *box = new QComboBox(panel);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxVisibleItems(20);
    for (int i = 0; i < entries.size(); ++i)
        box->addItem(entries[i], i);
    // Adding the first entry to an empty combo box makes it current, so the choice is cleared
    // after the loop.
    box->setCurrentIndex(-1);
    return box;
}

QString ConditionDays(const char *column, const QDateEdit *from, const QDateEdit *to)
{
    return DaysBetween(QStringLiteral("a.") + QLatin1String(column), from->date(), to->date());
}

RecordDropDown *ConditionList(QWidget *panel, const char *name, const char *table, const char *idField, const char *where)
{
    auto *l = new RecordDropDown(panel);
    l->setObjectName(QString::fromLatin1(name));
    l->setSource(QString::fromLatin1(table), QString::fromLatin1(idField), QString::fromUtf8(where));
    return l;
}

QWidget *ConditionRange(QWidget *panel, QWidget *from, QWidget *to, const char *labelName)
{
    auto *box = new QWidget(panel);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("至"), box);
    label->setObjectName(QString::fromLatin1(labelName));
    // The layout moves both controls under box; findChild still reaches them from the dialog
    // because it searches the whole tree below it.
    h->addWidget(from, 1);
    h->addWidget(label);
    h->addWidget(to, 1);
    return box;
}

void LayOutConditionRows(QWidget *panel, const QList<ConditionRow> &rows)
{
    auto *grid = new QGridLayout(panel);
    int row = 0;
    for (const ConditionRow &r : rows) {
        int column = 0;
        for (QWidget *w : {static_cast<QWidget *>(r.leftBox), r.leftValue, static_cast<QWidget *>(r.rightBox), r.rightValue}) {
            if (w)
                grid->addWidget(w, row, column);
            // A null cell still advances the column, so a row with only a right pair keeps it in
            // columns 2 and 3.
            ++column;
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // row is now one past the last condition, so this empty row takes the spare height and the
    // conditions stay at the top.
    grid->setRowStretch(row, 1);
}

std::optional<qint64> ChosenRecordId(const QComboBox *box)
{
    // Index 0 is the blank entry and -1 means nothing is chosen or loaded, so records start at
    // index 1.
    if (box->currentIndex() <= 0 || box->currentText().isEmpty())
        return std::nullopt;
    return box->currentData().toLongLong();
}

} // namespace xh::client
