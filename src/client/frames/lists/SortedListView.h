// The list of the picker and log dialogs: report style with grid lines, whole-row
// selection, read-only; every second row in the tooltip colour and the selected row in
// aqua. Each row may keep one hidden value (a record id) after its visible columns.
//
// Clicking a column header sorts by that column with the one sort rule of every list
// (ListSort.h, style AscendingFirst): the first click sorts ascending, every further click,
// on any column, the other way round. The first column and left-aligned columns compare
// as text without regard to case; the others as numbers, to four decimals, an empty cell
// before every number.
#pragma once

#include <QList>
#include <QStringList>
#include <QTreeView>
#include <QVariant>

class QStandardItemModel;

namespace xh::client {

class ListSortModel;

struct ListColumn {
    QString title;
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft;
};

class SortedListView : public QTreeView {
    Q_OBJECT
public:
    explicit SortedListView(QWidget *parent = nullptr);

    void setListColumns(const QList<ListColumn> &columns);
    void clearRows();
    void addRow(const QStringList &texts, const QVariant &hidden = QVariant());
    // Selects the first row shown (nothing when the list is empty).
    void selectFirst();

    int rowCountShown() const;
    // By the row's place as shown (after sorting).
    QString textAt(int row, int column) const;
    QVariant hiddenAt(int row) const;
    QStringList rowTexts(int row) const;
    // The selected row as shown, -1 when none.
    int selectedRow() const;

    // The sort state: last sorted column (-1 before any), and the direction the next
    // sort uses (1 ascending, -1 descending; 1 at construction).
    int sortColumn() const;
    int sortDirection() const;
    // What a header click does.
    void sortByHeader(int column);

signals:
    // A double click on a row, by its place as shown.
    void rowDoubleClicked(int row);

private:
    QStandardItemModel *model_;
    ListSortModel *proxy_;
    QList<ListColumn> columns_;
};

} // namespace xh::client
