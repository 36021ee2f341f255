#include "client/frames/lists/PlainCellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace xh::client {

namespace {

QPalette::ColorGroup plainCellColourGroup(const QStyleOptionViewItem &o)
{
    QPalette::ColorGroup cg = (o.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(o.state & QStyle::State_Active))
        cg = QPalette::Inactive;
    return cg;
}

// One line of the cell's text in the text rectangle, laid out as the style lays out an item
// view's text (no wrapping, the cell's alignment, its width).
void layOutPlainCellLine(QTextLayout &layout, const QStyleOptionViewItem &o, int width)
{
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(o.direction);
    textOption.setAlignment(QStyle::visualAlignment(o.direction, o.displayAlignment));
    layout.setTextOption(textOption);
    // The glyphs shaped for the line are kept for its drawing: without the cache QTextLayout
    // lets them go at endLayout and shapes the whole text again to draw it.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

} // namespace

bool PlainCellDelegate::isPlainCell(const QStyleOptionViewItem &o)
{
    constexpr auto notPlain = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    if (o.features & notPlain)
        return false;
    if (o.direction != Qt::LeftToRight || (o.state & QStyle::State_Editing))
        return false;
    // Without the decoration shown selected, the style highlights only the text's own extent.
    if ((o.state & QStyle::State_Selected) && !o.showDecorationSelected)
        return false;
    for (const QChar c : o.text)
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r')
            return false;
    return true;
}

bool PlainCellDelegate::paintCell(QPainter *painter, const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    if (!isPlainCell(option)) {
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);
        return false;
    }
    // The same steps as the style's item painting, with the text taken out of what the style
    // measures: background and selection, the text, the focus frame.
    QStyleOptionViewItem bare = option;
    bare.text.clear();
    bare.features &= ~QStyleOptionViewItem::HasDisplay;

    painter->save();
    painter->setClipRect(option.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &bare, painter, widget);

    if (option.features & QStyleOptionViewItem::HasCheckIndicator) {
        // Where the style puts a check box does not depend on the text.
        QStyleOptionViewItem check = bare;
        check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &bare, widget);
        check.state = check.state & ~QStyle::State_HasFocus;
        switch (option.checkState) {
        case Qt::Unchecked:
            check.state |= QStyle::State_Off;
            break;
        case Qt::PartiallyChecked:
            check.state |= QStyle::State_NoChange;
            break;
        case Qt::Checked:
            check.state |= QStyle::State_On;
            break;
        }
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    }

    if (!option.text.isEmpty()) {
        const QPalette::ColorGroup cg = plainCellColourGroup(option);
        painter->setPen(option.palette.color(cg, (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &bare, widget).adjusted(margin, 0, -margin, 0);
        QTextLayout layout(option.text, option.font);
        layOutPlainCellLine(layout, option, textRect.width());
        const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment,
                                                 layout.boundingRect().size().toSize(), textRect);
        const QPointF at(textRect.x(), placed.top());
        if (layout.lineCount() > 0 && layout.lineAt(0).naturalTextWidth() > textRect.width()) {
            // Too wide: the elided text, laid out again.
            QTextLayout elided(QFontMetrics(option.font).elidedText(option.text, option.textElideMode, textRect.width()),
                               option.font);
            layOutPlainCellLine(elided, option, textRect.width());
            elided.draw(painter, at);
        } else {
            layout.draw(painter, at);
        }
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(bare);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &bare, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup cg = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor =
            option.palette.color(cg, (option.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
    return true;
}

void PlainCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    paintCell(painter, opt);
}

} // namespace xh::client
