#include "client/frames/conditions/ConditionControls.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SqlValues.h"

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
    fill();
    QComboBox::showPopup();
}

std::optional<qint64> ChosenRecordId(const QComboBox *box)
{
    if (box->currentIndex() <= 0 || box->currentText().isEmpty())
        return std::nullopt;
    return box->currentData().toLongLong();
}

double NumberFieldValue(const QLineEdit *edit)
{
    return ParseNumber(edit->text()).value_or(0);
}

void ResetNumberField(QLineEdit *edit)
{
    if (!ParseNumber(edit->text()))
        edit->setText(QStringLiteral("0"));
}

} // namespace xh::client
