// The ellipsis button ("...") a grid shows in its current cell where the cell's column has one:
// a dialog offered beside the value a cell holds or is being typed into (系统设置's 值). It
// stands at the cell's right edge, over the cell's editor when one is open, takes no focus (an
// editor open keeps it), follows the current cell, the columns' widths and the scrolling, and
// is hidden on any other cell. Clicked, it tells which cell.
//
//     auto *ellipsis = new CellEllipsis(grid, [](int column) { return column == 1; });
//     connect(ellipsis, &CellEllipsis::clicked, this, [this](const QModelIndex &cell) { ... });
//
// The view has its model when the button is made.
#pragma once

#include <QModelIndex>
#include <QObject>
#include <functional>

class QTableView;
class QToolButton;

namespace xh::client {

class CellEllipsis : public QObject {
    Q_OBJECT
public:
    static constexpr int Width = 20;

    // hasButton: whether the cells of a column (by its index) have the button.
    CellEllipsis(QTableView *view, std::function<bool(int column)> hasButton);

    QToolButton *button() const { return button_; }

signals:
    void clicked(const QModelIndex &cell);

public slots:
    // Puts the button on the current cell, or hides it.
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *view_;
    std::function<bool(int)> hasButton_;
    QToolButton *button_;
};

} // namespace xh::client
