// The column header of a list: each caption is measured once. Qt's header measures every
// visible caption again (the text laid out and shaped in the header's bold font) for its size
// hint each time its sections change, and a list window changes them three or four times
// before its first paint (the columns made, hidden and sized, the first page of rows put in).
// This header keeps the size of each caption it has measured, as long as the font, the style
// and the sort indicator it was measured with stay; a section whose model gives it an icon, a
// font or a size of its own is measured by Qt every time, as before.
#pragma once

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QSize>
#include <QString>

namespace xh::client {

class ListHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit ListHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    // The font, style and sort indicator the kept sizes were measured with.
    mutable QFont measuredFont_;
    mutable const QStyle *measuredStyle_ = nullptr;
    mutable bool measuredSortIndicator_ = false;
    mutable QHash<QString, QSize> captionSizes_;
};

} // namespace xh::client
