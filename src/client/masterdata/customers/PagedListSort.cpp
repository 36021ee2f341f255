/*
 * Sorts the rows of a list page and picks their colours. For each pair of rows lessThan decides
 * whether the column compares as text or as numbers, gets the order from CompareListCells and
 * reverses it when the frame's SortFlip is 1. The data method answers the two colour roles itself
 * and leaves the others to the base class. Ticks and stopped marks are kept by source row, so a
 * shown row goes through mapToSource before the frame's rows model is asked.
 */
#include "PagedListSort.h"

#include "PagedListFrame.h"

#include "client/foundation/lists/ListRowsModel.h"
#include "client/foundation/helpers/SqlValues.h"

#include <QApplication>
#include <QBrush>
#include <cmath>

namespace xh::client {

namespace {

// A-Z folded to upper case, everything else compared by UTF-16 code unit.
int compareText(const QString &a, const QString &b)
{
    const int n = int(qMin(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int CompareListCells(const QString &a, const QString &b, bool asText)
{
    // Text order is negated, number order is not: "A" against "B" gives 1, while "1" against "2"
    // gives -1.
    if (asText)
        return -compareText(a, b);
    const std::optional<double> x = ParseNumber(a);
    const std::optional<double> y = ParseNumber(b);
    // A cell that is no number sorts before one that is, and two such cells are equal.
    if (!x || !y)
        return x ? 1 : (y ? -1 : 0);
    // In floating point: a difference of any two amounts keeps its sign.
    const double units = std::trunc((*x - *y) * 10000.0);
    if (std::isnan(units))
        return 0;
    // Only whole ten-thousandths count: 1.00004 against 1.00001 gives 0.3, which truncates to 0,
    // so the cells are equal.
    return units > 0 ? 1 : (units < 0 ? -1 : 0);
}

PagedListSortModel::PagedListSortModel(PagedListFrame *frame) : QSortFilterProxyModel(frame), frame_(frame) {}

QVariant PagedListSortModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::BackgroundRole) {
        // The tick is tested before the stripe, so a ticked odd row shows the tick colour.
        if (frame_->rowsModel()->isChecked(mapToSource(index).row()))
            return QBrush(ListTickedColour);
        // Uses the shown row, not the source row, so the stripes still alternate after a sort.
        if (index.row() % 2 == 1)
            return QBrush(QApplication::palette().color(QPalette::ToolTipBase));
        return {};
    }
    if (role == Qt::ForegroundRole) {
        const QString &field = frame_->config().stoppedField;
        // An empty stoppedField means the list marks no stopped records.
        if (!field.isEmpty() && frame_->rowsModel()->value(mapToSource(index).row(), field).toBool())
            return QBrush(ListStoppedColour);
        return {};
    }
    return QSortFilterProxyModel::data(index, role);
}

bool PagedListSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int column = left.column();
    const ListColumnSlots &columns = frame_->ColumnSlots;
    // The first column, columns beyond the described slots and columns with alignment 0 compare as
    // text.
    const bool asText = column == 0 || column >= columns.count() || columns.at(column).alignment == 0;
    int r = CompareListCells(left.data().toString(), right.data().toString(), asText);
    if (frame_->SortFlip == 1)
        r = -r;
    return r < 0;
}

} // namespace xh::client
