/*
 * Draws a table's grid lines itself, as filled strips one pixel thick, in place of those the base
 * class draws with a pen. The base paints first and the lines go on top, limited to the region
 * being repainted and to the space the rows and columns fill.
 */
#include "client/frames/lists/GridTableView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

namespace xh::client {

GridTableView::GridTableView(QWidget *parent) : QTableView(parent)
{
    // Only the base's pen is turned off; showGrid stays on and still decides whether lines appear.
    setGridStyle(Qt::NoPen);
}

void GridTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (showGrid())
        paintGrid(event->region());
}

void GridTableView::paintGrid(const QRegion &region)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The style hint returns the colour as an int; casting it back to QRgb restores the unsigned
    // value with its alpha.
    const QColor colour = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QHeaderView *across = horizontalHeader();
    const QHeaderView *down = verticalHeader();
    const bool rightToLeft = isRightToLeft();
    // The last pixel of the columns and of the rows, from the viewport's left and top.
    const int lastX = across->length() - across->offset() - (rightToLeft ? 0 : 1);
    // Ten rows of 20 pixels scrolled down by 50 end at 200 - 50 - 1 = 149, so no line is drawn in
    // the empty space below.
    const int lastY = down->length() - down->offset() - 1;
    const QPoint offset = dirtyRegionOffset();
    QPainter painter(viewport());
    for (QRect area : region) {
        area.setBottom(qMin(area.bottom(), lastY));
        if (rightToLeft)
            area.setLeft(qMax(area.left(), viewport()->width() - lastX));
        else
            area.setRight(qMin(area.right(), lastX));
        if (!area.isValid())
            continue;
        int left = across->visualIndexAt(area.left());
        int right = across->visualIndexAt(area.right());
        // Right to left, the area's left edge holds the higher visual index; swapping lets the
        // column loop below count upwards.
        if (rightToLeft)
            std::swap(left, right);
        // visualIndexAt gives -1 where no section lies; the range then falls back to the first or
        // last column.
        if (left == -1)
            left = 0;
        if (right == -1)
            right = across->count() - 1;
        int bottom = down->visualIndexAt(area.bottom());
        if (bottom == -1)
            bottom = down->count() - 1;
        const int top = down->visualIndexAt(area.top());
        if (top == -1 || top > bottom)
            continue;
        // Hidden rows at the end are dropped so that the range ends on a row that is shown.
        while (bottom > 0 && down->isSectionHidden(down->logicalIndex(bottom)))
            --bottom;
        // Below each row shown, across the area.
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = down->logicalIndex(visual);
            if (down->isSectionHidden(row))
                continue;
            // The line takes the row's own last pixel: a row at 40 with height 20 gets it at y 59.
            const int y = rowViewportPosition(row) + offset.y() + rowHeight(row) - 1;
            painter.fillRect(QRect(area.left(), y, area.width(), 1), colour);
        }
        // Right of each column shown (left of it, right to left), down the area.
        for (int visual = left; visual <= right; ++visual) {
            const int column = across->logicalIndex(visual);
            if (across->isSectionHidden(column))
                continue;
            // Right to left, the column's left pixel is its trailing edge, so the width is added
            // only in the other direction.
            int x = columnViewportPosition(column) + offset.x();
            if (!rightToLeft)
                x += columnWidth(column) - 1;
            painter.fillRect(QRect(x, area.top(), 1, area.height()), colour);
        }
    }
}

} // namespace xh::client
