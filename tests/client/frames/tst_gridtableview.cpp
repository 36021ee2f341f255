// The grid of the lists' table view, filled in as rectangles: pixel for pixel the grid
// QTableView strokes, with headers shown or hidden, scrolled, with hidden rows and columns,
// rows and columns that end before the window does, right to left, scrolled by pixels, and
// when only parts of the window are painted.
#include "client/frames/lists/GridTableView.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <functional>
#include <memory>

using namespace xh::client;

namespace {

struct GridCase {
    int rows = 40;
    int columns = 8;
    std::function<void(QTableView &)> setUp;
};

std::unique_ptr<QStandardItemModel> gridModel(int rows, int columns)
{
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("客户%1-%2").arg(r).arg(c)));
    return model;
}

// The view shown at a fixed size, set up, and its viewport painted where `where` says
// (everywhere when empty) over a magenta image.
QImage paintedGrid(QTableView &view, QAbstractItemModel *model, const GridCase &c, const QRegion &where)
{
    view.setModel(model);
    view.setFocusPolicy(Qt::NoFocus); // no focus frame in either view
    view.resize(520, 300);
    view.horizontalHeader()->setDefaultSectionSize(70);
    view.verticalHeader()->setDefaultSectionSize(21);
    if (c.setUp)
        c.setUp(view);
    view.show();
    QCoreApplication::processEvents();
    QWidget *port = view.viewport();
    QImage image(port->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xFF, 0x00, 0xFF));
    port->render(&image, QPoint(), where.isEmpty() ? QRegion(port->rect()) : where, QWidget::DrawChildren);
    return image;
}

} // namespace

class TstGridTableView : public QObject {
    Q_OBJECT
private slots:
    void sameGridAsQTableView_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QRegion>("where");
        const QRegion all;
        const QRegion parts = QRegion(QRect(30, 10, 200, 60)) + QRegion(QRect(150, 120, 300, 95));
        const char *names[] = {"headers shown",          "row header hidden",    "column header hidden",
                               "scrolled",               "hidden row and column", "short and narrow",
                               "right to left",          "scrolled by pixels",    "no grid"};
        for (int i = 0; i < int(std::size(names)); ++i) {
            QTest::newRow(names[i]) << i << all;
            QTest::newRow(qPrintable(QString::fromLatin1(names[i]) + QStringLiteral(", parts"))) << i << parts;
        }
    }
    void sameGridAsQTableView()
    {
        QFETCH(int, which);
        QFETCH(QRegion, where);
        const GridCase cases[] = {
            {},
            {40, 8, [](QTableView &v) { v.verticalHeader()->hide(); }},
            {40, 8,
             [](QTableView &v) {
                 v.horizontalHeader()->hide();
                 v.verticalHeader()->hide();
             }},
            {40, 12,
             [](QTableView &v) {
                 v.verticalHeader()->hide();
                 v.setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
                 v.verticalScrollBar()->setValue(3);
                 v.horizontalScrollBar()->setValue(2);
             }},
            {40, 8,
             [](QTableView &v) {
                 v.verticalHeader()->hide();
                 v.setRowHidden(2, true);
                 v.setRowHidden(39, true);
                 v.setColumnHidden(1, true);
             }},
            {5, 3, [](QTableView &v) { v.verticalHeader()->hide(); }},
            {40, 8,
             [](QTableView &v) {
                 v.setLayoutDirection(Qt::RightToLeft);
                 v.verticalHeader()->hide();
                 v.setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
             }},
            {40, 12,
             [](QTableView &v) {
                 v.verticalHeader()->hide();
                 v.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
                 v.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
                 v.verticalScrollBar()->setValue(37);
                 v.horizontalScrollBar()->setValue(45);
             }},
            {40, 8, [](QTableView &v) { v.setShowGrid(false); }},
        };
        const GridCase &c = cases[which];
        const auto model = gridModel(c.rows, c.columns);
        QTableView qt;
        GridTableView ours;
        const QImage expected = paintedGrid(qt, model.get(), c, where);
        const QImage actual = paintedGrid(ours, model.get(), c, where);
        QCOMPARE(actual.size(), expected.size());
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (expected.pixel(x, y) != actual.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                               .arg(differing)
                                               .arg(first.x())
                                               .arg(first.y())));
        // The grid is there at all (and only when shown): painted whole, a column's line down
        // the top of the window in the grid's colour.
        QStyleOptionViewItem option;
        option.initFrom(&qt);
        const QRgb grid = QRgb(qt.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &qt));
        int gridColumns = 0;
        for (int x = 0; x < actual.width(); ++x) {
            int y = 0;
            while (y < 60 && actual.pixel(x, y) == grid)
                ++y;
            gridColumns += y == 60;
        }
        if (where.isEmpty())
            QCOMPARE(gridColumns > 0, qt.showGrid());
    }
};

QTEST_MAIN(TstGridTableView)
#include "tst_gridtableview.moc"
