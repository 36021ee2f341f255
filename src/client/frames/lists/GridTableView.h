// The table view of the lists and line grids, its grid lines filled in as solid rectangles.
// QTableView strokes its grid with a pen, which the raster engine lays a pixel at a time
// (a sixth of a list window's paint); this view draws the same lines, for the same rows and
// columns and the same parts of the window, as rectangles one pixel wide, which are filled
// a row of pixels at a time. The pixels are the same. The grid is always solid (the grid
// style stays Qt::NoPen, which keeps QTableView from stroking its own), and the view has no
// spans (QTableView leaves a span's cells out of the grid, which this view does not).
#pragma once

#include <QTableView>

namespace xh::client {

class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintGrid(const QRegion &region);
};

} // namespace xh::client
