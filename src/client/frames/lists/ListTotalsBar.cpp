/*
 * Computes one text per list column and shows them as a single-row table that mirrors the list's
 * widths, hidden columns and horizontal scrolling. Changes in the rows model lead to recompute,
 * which rebuilds the row from ListColumnTotals and then copies the list's geometry through
 * followWidths. Resizing and scrolling the list act on the bar directly, without new sums. The
 * list and the rows model are held as plain pointers, so both must outlive any use of the bar.
 */
#include "client/frames/lists/ListTotalsBar.h"

#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/lists/ListRowsModel.h"
#include "common/money.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

namespace xh::client {

QStringList ListColumnTotals(const ListRowsModel &rows, const QStringList &zeroFields, const QStringList &hiddenFields)
{
    QStringList totals;
    const ListColumnSlots &columns = rows.columns();
    for (const ListColumnSlot &slot : columns) {
        // The order of the tests matters: left alignment wins over everything, and a hidden field
        // stays blank even when it is also among the zero fields.
        if (slot.alignment == 0) {
            totals << QStringLiteral("-");
            continue;
        }
        // A figure the operator may not see has no total either.
        if (hiddenFields.contains(slot.colname, Qt::CaseInsensitive)) {
            totals << QString();
            continue;
        }
        if (zeroFields.contains(slot.colname, Qt::CaseInsensitive)) {
            totals << QStringLiteral("0");
            continue;
        }
        // Added as the books add them (exactly); a figure beyond their rule as a double.
        QList<double> values;
        // A value that is null or cannot be read as a number adds 0, so it does not spoil the sum.
        for (int r = 0; r < rows.rowCount(); ++r)
            values << rows.value(r, slot.colname).toDouble();
        double sum = 0;
        // An empty result means the values have no exact sum; the plain double addition below then
        // supplies the total.
        if (const std::optional<xh::Money> exact = xh::exactSum(values))
            sum = exact->toDouble();
        else
            for (const double v : values)
                sum += v;
        // As its column shows its figures (a cost or an amount with at least its decimals).
        totals << FigureText(sum, rows.shownPlaces(slot.colname));
    }
    return totals;
}

ListTotalsBar::ListTotalsBar(QTableView *list, const ListRowsModel *rows, QStringList zeroFields, QList<FigureColumn> figureColumns,
                             QWidget *parent)
    : QTableView(parent), list_(list), rows_(rows), zeroFields_(std::move(zeroFields)), figureColumns_(std::move(figureColumns)),
      model_(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("TotalsBar"));
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(true);
    setWordWrap(false);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    const int rowHeight = list->verticalHeader()->defaultSectionSize();
    verticalHeader()->setDefaultSectionSize(rowHeight);
    // One row, the frame above and below, and one pixel more: a row of 20 with a frame of 1 gives
    // 23.
    setFixedHeight(rowHeight + 2 * frameWidth() + 1);
    setToolTip(QStringLiteral("合计"));

    // Each change recomputes all totals; header changes count too, since alignment and field
    // decide what a column shows.
    connect(rows, &QAbstractItemModel::modelReset, this, &ListTotalsBar::recompute);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &ListTotalsBar::recompute);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &ListTotalsBar::recompute);
    connect(rows, &QAbstractItemModel::dataChanged, this, &ListTotalsBar::recompute);
    connect(rows, &QAbstractItemModel::headerDataChanged, this, &ListTotalsBar::recompute);
    QHeaderView *header = list->horizontalHeader();
    // The bar's model can have fewer columns than the header while either is being rebuilt, so
    // sections beyond it are skipped; followWidths sets them later.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (column < model_->columnCount())
            setColumnWidth(column, width);
    });
    // One direction only: the list drives the bar, whose own scroll bar is switched off but still
    // holds the offset.
    connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    recompute();
}

QStringList ListTotalsBar::texts() const
{
    QStringList out;
    // Without a row there are columns but no items, and item(0, c) would be null.
    if (model_->rowCount() == 0)
        return out;
    for (int c = 0; c < model_->columnCount(); ++c)
        out << model_->item(0, c)->text();
    return out;
}

void ListTotalsBar::recompute()
{
    // Clearing deletes the old items and also the columns, so widths and hidden states have to be
    // applied again afterwards.
    model_->clear();
    if (rows_->rowCount() == 0) {
        // No line, but the list's columns: the bar stays a grid of the list's shape.
        model_->setColumnCount(rows_->columns().count());
        hide();
        return;
    }
    // The hidden fields are gathered anew each time, from the figure columns and from the columns
    // the rows themselves report as hidden.
    const QStringList totals = ListColumnTotals(*rows_, zeroFields_, HiddenFigureFields(figureColumns_) + rows_->rows().hiddenColumns());
    QList<QStandardItem *> items;
    for (int c = 0; c < totals.size(); ++c) {
        auto *item = new QStandardItem(totals[c]);
        item->setTextAlignment(Qt::AlignVCenter | (rows_->columns().at(c).alignment == 0 ? Qt::AlignLeft : Qt::AlignRight));
        items << item;
    }
    // The model takes ownership of the items here.
    model_->appendRow(items);
    // Must follow appendRow, because only then does the bar have columns to size.
    followWidths();
    show();
}

void ListTotalsBar::followWidths()
{
    QHeaderView *header = list_->horizontalHeader();
    for (int c = 0; c < model_->columnCount(); ++c) {
        setColumnWidth(c, header->sectionSize(c));
        setColumnHidden(c, header->isSectionHidden(c));
    }
    // Set explicitly, since the connected signal fires only when the list's scroll value changes.
    horizontalScrollBar()->setValue(list_->horizontalScrollBar()->value());
}

} // namespace xh::client
