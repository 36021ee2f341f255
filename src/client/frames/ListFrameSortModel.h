// The rows of a list frame as shown: sorted by ListSortModel's one rule, with the row
// colours of the frame (ticked rows aqua, every second row on the tooltip colour, the text
// colour of a stopped record or of the list's own choice).
#pragma once

#include "client/frames/lists/ListSort.h"

namespace xh::client {

class ListFrame;

class ListFrameSortModel : public ListSortModel {
    Q_OBJECT
public:
    explicit ListFrameSortModel(ListFrame *frame);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    ListFrame *frame_;
};

} // namespace xh::client
