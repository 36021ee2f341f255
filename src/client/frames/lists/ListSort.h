// The one way a list sorts when its column header is clicked, shared by every list of the
// client (the list frame, the pickers' SortedListView, the logs):
//
// - A column sorts as text when it is the first column or left-aligned; the others sort as
//   numbers. Text compares A-Z without regard to case and otherwise by UTF-16 code unit (no
//   locale collation, so Chinese texts sort by code point).
// - Numbers compare by the sign of their difference truncated to units of 0.0001 (values
//   closer than that are equal). A cell that holds no number (an empty cell) comes before
//   every number; two such cells are equal.
// - A list keeps one direction flag for all its columns: every click reverses the sense of
//   the previous click, whichever column it was. Where the first click goes is the list's
//   ListSortStyle.
// - Rows that compare equal keep the order they were shown in (the sort is stable).
#pragma once

#include <QColor>
#include <QSortFilterProxyModel>
#include <functional>

class QAbstractItemView;

namespace xh::client {

// How two cells of one column compare, negative when a comes first, before the list's
// direction is applied. As text the result is negated (the master-data lists' comparison,
// which makes their first click sort text from Z to A); as numbers it is a - b.
int CompareListCells(const QString &a, const QString &b, bool asText);

enum class ListSortStyle {
    TextDescendingFirst, // the master-data lists: the first click sorts text Z to A, numbers small to large
    AscendingFirst,      // pickers and logs: the first click sorts every column ascending
    TextAscendingFirst,  // the product pickers with a basket: the first click sorts text A to Z, numbers large to small
};

// The rows of a list model as shown: in the source's order until a header click, then
// sorted by the clicked column. Header alignment (Qt::TextAlignmentRole) tells text from
// number columns unless the list gives its own test.
class ListSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ListSortModel(QObject *parent = nullptr);

    void setSortStyle(ListSortStyle style) { style_ = style; }
    ListSortStyle sortStyle() const { return style_; }
    // Which columns sort as text; nullptr restores the test by header alignment.
    void setTextColumnTest(std::function<bool(int column)> isText) { isText_ = std::move(isText); }
    bool sortsAsText(int column) const;

    // A header click: flips the direction flag, then sorts by the column.
    void sortByHeader(int column);
    // Sorts again by the last clicked column in the current direction (after the rows were
    // replaced); nothing before the first click.
    void sortAgain();
    // Back to the source's order (a load); the direction flag stays as it is.
    void clearSort();

    int sortColumnClicked() const { return column_; }
    int sortFlip() const { return flip_; } // 1 at construction, 1 - flip on each click

    // The source row of a shown row and back (-1 when out of range).
    int sourceRowOf(int shownRow) const;
    int shownRowOf(int sourceRow) const;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ListSortStyle style_ = ListSortStyle::TextDescendingFirst;
    std::function<bool(int)> isText_;
    int column_ = -1;
    int flip_ = 1;
};

// The colours of list rows: ticked or selected rows aqua, stopped records magenta, every
// second row on the tooltip colour.
inline const QColor ListTickedColour(0x00, 0xFF, 0xFF);
inline const QColor ListStoppedColour(0xFF, 0x00, 0xFF);
// The data role of a cell's own colour (a bill kind's), which the cell keeps when its row is
// the selected one.
constexpr int ListCellColourRole = Qt::UserRole + 0x40;
// Gives the view the list look: aqua selection with the normal text colour, grid lines,
// whole-row single selection, read-only cells.
void ApplyListLook(QAbstractItemView *view);

} // namespace xh::client
