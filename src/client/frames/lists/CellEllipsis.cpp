/*
 * Keeps one small button placed over the current cell of a table view and reports clicks on it.
 * Changes of the current cell, the headers, the scroll bars and the model's rows, along with the
 * viewport's own events, lead to place(), which works out the position afresh from the view and
 * either shows the button or hides it.
 */
#include "client/frames/lists/CellEllipsis.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace xh::client {

CellEllipsis::CellEllipsis(QTableView *view, std::function<bool(int column)> hasButton)
    : QObject(view), view_(view), hasButton_(std::move(hasButton))
{
    // As a child of the viewport the button shares the coordinates visualRect gives, so no mapping
    // is needed.
    button_ = new QToolButton(view->viewport());
    button_->setObjectName(QStringLiteral("EllipsisButton"));
    button_->setText(QStringLiteral("..."));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->hide();
    connect(button_, &QToolButton::clicked, this, [this] {
        // The cell is looked up at the moment of the click, so the button itself stores no index
        // that could go stale.
        if (const QModelIndex cell = view_->currentIndex(); cell.isValid())
            emit clicked(cell);
    });
    // A view has no selection model until it has a model. The one connected is the one present
    // now; setting another model later gives the view a new one.
    if (view->selectionModel())
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &CellEllipsis::place);
    for (QHeaderView *header : {view->horizontalHeader(), view->verticalHeader()}) {
        connect(header, &QHeaderView::sectionResized, this, &CellEllipsis::place);
        connect(header, &QHeaderView::sectionMoved, this, &CellEllipsis::place);
    }
    for (QScrollBar *bar : {view->horizontalScrollBar(), view->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &CellEllipsis::place);
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &CellEllipsis::place);
        connect(model, &QAbstractItemModel::layoutChanged, this, &CellEllipsis::place);
        connect(model, &QAbstractItemModel::rowsInserted, this, &CellEllipsis::place);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &CellEllipsis::place);
    }
    view->viewport()->installEventFilter(this);
}

bool CellEllipsis::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_->viewport()) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
            place();
            break;
        case QEvent::ChildAdded:
            // A cell's editor opened: the button goes over it once it stands in its place.
            QTimer::singleShot(0, this, &CellEllipsis::place);
            break;
        default:
            break;
        }
    }
    // The events are only observed: the base's result lets the viewport go on to handle them.
    return QObject::eventFilter(watched, event);
}

void CellEllipsis::place()
{
    const QModelIndex cell = view_->currentIndex();
    // An empty rectangle stands for "no button here": no current cell, a column without one, or a
    // hidden column.
    const QRect at = cell.isValid() && hasButton_(cell.column()) && !view_->isColumnHidden(cell.column()) ? view_->visualRect(cell)
                                                                                                          : QRect();
    // This also hides the button when its cell is scrolled out of sight.
    if (!at.isValid() || !view_->viewport()->rect().intersects(at)) {
        button_->hide();
        return;
    }
    // QRect::right() is the last pixel inside the cell, hence the + 1: a cell from x 100 to 179
    // gets the button at 160, covering 160 to 179.
    button_->setGeometry(at.right() - Width + 1, at.top(), Width, at.height());
    button_->show();
    // An open editor is a sibling in the viewport and may have been created later, so the button
    // has to be brought above it.
    button_->raise();
}

} // namespace xh::client
