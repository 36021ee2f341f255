#include "client/frames/lists/ListHeaderView.h"

#include <QAbstractItemModel>
#include <QStyle>

namespace xh::client {

namespace {
// A header whose captions keep changing does not keep every one it ever showed.
constexpr qsizetype KeptCaptions = 512;
} // namespace

ListHeaderView::ListHeaderView(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent) {}

QSize ListHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    const QAbstractItemModel *m = model();
    if (!m)
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    for (const int role : {int(Qt::DecorationRole), int(Qt::FontRole), int(Qt::SizeHintRole)})
        if (m->headerData(logicalIndex, orientation(), role).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
    // Polished first: the style's font and the style itself are part of the measure.
    ensurePolished();
    // The style by its address: a style changed for another is another measure.
    if (font() != measuredFont_ || style() != measuredStyle_ || isSortIndicatorShown() != measuredSortIndicator_
        || captionSizes_.size() >= KeptCaptions) {
        captionSizes_.clear();
        measuredFont_ = font();
        measuredStyle_ = style();
        measuredSortIndicator_ = isSortIndicatorShown();
    }
    const QString caption = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const auto kept = captionSizes_.constFind(caption);
    if (kept != captionSizes_.cend())
        return *kept;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    captionSizes_.insert(caption, size);
    return size;
}

} // namespace xh::client
