// Ticking a row of a list as a user does: the point of a row's check box, for a mouse click
// on the list's viewport.
#pragma once

#include <QAbstractItemView>
#include <QPoint>
#include <QStyle>
#include <QStyleOptionViewItem>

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

} // namespace xh::test
