// Ticking and selecting a row of a list as a user does: the point of a row's check box, and a
// click on the row beside it, each on the list's viewport.
#pragma once

#include <QAbstractItemView>
#include <QPoint>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace xh::test {

// Where the check box of a row (as shown) is drawn.
inline QPoint checkBoxOfRow(QAbstractItemView *view, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(view->model()->index(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
}

// A row (as shown) clicked where it selects it and leaves its tick alone: the centre of its
// first shown cell after the first column (the first column when it is the only one shown).
inline void clickRow(QAbstractItemView *view, int row)
{
    const QAbstractItemModel *model = view->model();
    QModelIndex cell = model->index(row, 0);
    for (int column = 1; column < model->columnCount(); ++column)
        if (!view->visualRect(model->index(row, column)).isEmpty()) {
            cell = model->index(row, column);
            break;
        }
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

} // namespace xh::test
