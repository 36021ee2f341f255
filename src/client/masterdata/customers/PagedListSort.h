// The page of a paged list as shown: sorted on request by the list's comparison
// (CompareListCells, with the list's one sort direction) and giving the row colours:
// odd rows on the tooltip colour, ticked rows aqua, stopped records magenta.
#pragma once

#include <QColor>
#include <QSortFilterProxyModel>

namespace xh::client {

class PagedListFrame;

inline const QColor ListTickedColour(0x00, 0xFF, 0xFF);
inline const QColor ListStoppedColour(0xFF, 0x00, 0xFF);

class PagedListSortModel : public QSortFilterProxyModel {
public:
    explicit PagedListSortModel(PagedListFrame *frame);

    QVariant data(const QModelIndex &index, int role) const override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    PagedListFrame *frame_;
};

} // namespace xh::client
