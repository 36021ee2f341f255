/*
 * Orders a list's rows for header clicks and sets the view's selection and row colours. A click
 * stores the column and flips one shared flag, then the sort asks lessThan for each pair of rows,
 * which compares the cells as text or as numbers and turns the sign by style and flag. After the
 * source rows are replaced, sortAgain must be called, because the model does not re-sort by
 * itself.
 */
#include "client/frames/lists/ListSort.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/SqlValues.h"

#include <QAbstractItemView>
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
        // Only a-z are folded, so "_" (0x5F) sorts after "Z" (0x5A) and accented letters keep
        // their case.
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal common part the shorter text comes first: "AB" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int CompareListCells(const QString &a, const QString &b, bool asText)
{
    if (asText)
        return -compareText(a, b);
    const std::optional<double> x = StoredNumber(a);
    const std::optional<double> y = StoredNumber(b);
    // A missing number ranks below any number, negative ones included.
    if (!x || !y)
        return x ? 1 : (y ? -1 : 0);
    // In floating point: a difference of any two amounts keeps its sign.
    const double units = std::trunc((*x - *y) * 10000.0);
    // Two infinities of the same sign differ by NaN, which has no sign, so they count as equal.
    if (std::isnan(units))
        return 0;
    return units > 0 ? 1 : (units < 0 ? -1 : 0);
}

ListSortModel::ListSortModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(false);
}

bool ListSortModel::sortsAsText(int column) const
{
    if (isText_)
        return isText_(column);
    if (column == 0 || !sourceModel())
        return true;
    const QVariant align = sourceModel()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    // The mask drops the vertical bits, so AlignRight with AlignVCenter still counts as
    // right-aligned.
    return !align.isValid() || (Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask) != Qt::AlignRight;
}

void ListSortModel::sortByHeader(int column)
{
    column_ = column;
    // The flag starts at 1, so the first click gives 0 (no reversal in lessThan) and the second
    // gives 1.
    flip_ = 1 - flip_;
    sortAgain();
}

void ListSortModel::sortAgain()
{
    if (column_ < 0)
        return;
    // Each call sorts anew (the model does not sort by itself), starting from the order
    // shown: rows that compare equal stay as they are.
    sort(column_, Qt::AscendingOrder);
}

void ListSortModel::clearSort()
{
    // With no column stored, sortAgain does nothing until the next click.
    column_ = -1;
    sort(-1);
}

int ListSortModel::sourceRowOf(int shownRow) const
{
    const QModelIndex i = index(shownRow, 0);
    return i.isValid() ? mapToSource(i).row() : -1;
}

int ListSortModel::shownRowOf(int sourceRow) const
{
    if (!sourceModel())
        return -1;
    const QModelIndex i = sourceModel()->index(sourceRow, 0);
    return i.isValid() ? mapFromSource(i).row() : -1;
}

bool ListSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const bool asText = sortsAsText(left.column());
    // Example for a first click: "A" against "B" gives 1, so B comes first; AscendingFirst turns
    // it to -1 and A comes first.
    int r = CompareListCells(left.data().toString(), right.data().toString(), asText);
    if (style_ == ListSortStyle::AscendingFirst && asText)
        r = -r;
    if (style_ == ListSortStyle::TextAscendingFirst)
        r = -r;
    if (flip_ == 1)
        r = -r;
    // Equal cells must give false both ways, or the stable sort could not keep their order.
    return r < 0;
}

void ApplyListLook(QAbstractItemView *view)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette pal = view->palette();
    // Both groups are set so that a selected row keeps its colour when the window loses
    // activation.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::AlternateBase, pal.color(group, QPalette::ToolTipBase));
        pal.setColor(group, QPalette::Highlight, ListTickedColour);
        pal.setColor(group, QPalette::HighlightedText, pal.color(group, QPalette::Text));
    }
    view->setPalette(pal);
}

} // namespace xh::client
