/*
 * Shows rows of text in a tree view that reads a standard item model through a sorting proxy. Rows
 * are written to the source model, while the getters, the selection and the double-click signal
 * count rows in the proxy, so a row number holds only until the next sort or change of rows.
 * setListColumns has to run before addRow, because the stored columns decide how many cells a row
 * gets and how they are aligned.
 */
#include "client/frames/lists/SortedListView.h"

#include "client/frames/lists/ListSort.h"
#include "client/frames/lists/PlainCellDelegate.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>

namespace xh::client {

namespace {

// The hidden value sits under this role on column 0 alone, where hiddenAt looks for it, and so is
// not drawn as text.
constexpr int HiddenRole = Qt::UserRole + 1;

// Paints the cell, then its right and bottom grid lines.
class GridLineDelegate : public PlainCellDelegate {
public:
    using PlainCellDelegate::PlainCellDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cell goes first, since its background would otherwise cover the lines.
        PlainCellDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(0xD0, 0xD0, 0xD0));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

SortedListView::SortedListView(QWidget *parent) : QTreeView(parent)
{
    model_ = new QStandardItemModel(this);
    proxy_ = new ListSortModel(this);
    proxy_->setSortStyle(ListSortStyle::AscendingFirst);
    // The test reads columns_ when it is called, so a later setListColumns needs no new test. The
    // range check precedes the indexing.
    proxy_->setTextColumnTest([this](int column) {
        return column == 0 || column >= columns_.size() || (columns_[column].alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
    });
    proxy_->setSourceModel(model_);
    setModel(proxy_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    ApplyListLook(this);
    setAlternatingRowColors(true);
    // The view's own sorting stays off, so a header click sorts once, through sortByHeader.
    setSortingEnabled(false);
    setItemDelegate(new GridLineDelegate(this));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &SortedListView::sortByHeader);
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
}

void SortedListView::setListColumns(const QList<ListColumn> &columns)
{
    columns_ = columns;
    model_->setColumnCount(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        model_->setHeaderData(i, Qt::Horizontal, columns[i].title);
        model_->setHeaderData(i, Qt::Horizontal, QVariant(columns[i].alignment | Qt::AlignVCenter), Qt::TextAlignmentRole);
        setColumnWidth(i, columns[i].width);
    }
}

void SortedListView::clearRows()
{
    // Removing the rows, unlike clearing the model, keeps the columns and their headers.
    model_->removeRows(0, model_->rowCount());
}

void SortedListView::addRow(const QStringList &texts, const QVariant &hidden)
{
    QList<QStandardItem *> items;
    for (int i = 0; i < columns_.size(); ++i) {
        // A text missing from the list gives an empty cell and surplus texts are ignored: with
        // three columns, two texts leave the third cell empty.
        auto *item = new QStandardItem(texts.value(i));
        item->setEditable(false);
        item->setTextAlignment(columns_[i].alignment | Qt::AlignVCenter);
        if (i == 0)
            item->setData(hidden, HiddenRole);
        items << item;
    }
    // The model owns the items from here on.
    model_->appendRow(items);
}

void SortedListView::selectFirst()
{
    if (proxy_->rowCount() == 0)
        return;
    setCurrentIndex(proxy_->index(0, 0));
}

int SortedListView::rowCountShown() const
{
    return proxy_->rowCount();
}

QString SortedListView::textAt(int row, int column) const
{
    return proxy_->index(row, column).data().toString();
}

QVariant SortedListView::hiddenAt(int row) const
{
    // A row out of range gives an invalid index and so an invalid QVariant.
    return proxy_->index(row, 0).data(HiddenRole);
}

QStringList SortedListView::rowTexts(int row) const
{
    QStringList out;
    for (int c = 0; c < proxy_->columnCount(); ++c)
        out << textAt(row, c);
    return out;
}

int SortedListView::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int SortedListView::sortColumn() const
{
    return proxy_->sortColumnClicked();
}

int SortedListView::sortDirection() const
{
    return proxy_->sortFlip() == 1 ? 1 : -1;
}

void SortedListView::sortByHeader(int column)
{
    proxy_->sortByHeader(column);
}

} // namespace xh::client
