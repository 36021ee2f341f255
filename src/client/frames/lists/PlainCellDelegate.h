// The cell painter of the client's lists and line grids. A plain cell (one line of text and
// perhaps a check box, no icon) is painted as the style paints it (background, selection, focus frame
// by the style itself) but its text is laid out once: the style's own item painting lays the
// text out four or five times per cell (its size for the item layout, the text, selection
// and focus rectangles, the elision test, the drawing), which made most of a list window's
// first paint; the layout keeps its glyphs for the drawing, which would otherwise shape the
// text a second time. The laid-out texts are kept (bounded, the least recently drawn going
// first) for the next paint of the same text in the same font, width, alignment and elision:
// a repaint, a selection, scrolling back or the same list opened again draw without shaping.
// The result is the same pixels; any other cell (icon, several lines, word wrap,
// right-to-left) is left to the style.
//
// Subclasses adjust what a cell shows in initStyleOption, as with QStyledItemDelegate.
#pragma once

#include <QStyledItemDelegate>

namespace xh::client {

class PlainCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Paints a cell whose option is complete (initStyleOption done): the plain way when the
    // cell is plain, else through the style. True when it was painted the plain way.
    static bool paintCell(QPainter *painter, const QStyleOptionViewItem &option);
    // Whether a cell of this option is painted the plain way.
    static bool isPlainCell(const QStyleOptionViewItem &option);

    // The laid-out texts kept: how many paints found theirs, how many were laid out, how
    // many are kept now (counts from the last clearing).
    struct TextCacheStats {
        qint64 hits = 0;
        qint64 layouts = 0;
        qsizetype entries = 0;
    };
    static TextCacheStats textCacheStats();
    // Lets every laid-out text go.
    static void clearTextCache();
};

} // namespace xh::client
