#include "client/frames/lists/PlainCellDelegate.h"

#include "client/foundation/helpers/ClientStyle.h"

#include <QApplication>
#include <QCache>
#include <QHash>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <memory>
#include <optional>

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
    // The glyphs shaped for the line are kept for its drawing (and for the next drawings of
    // the same text): without the cache QTextLayout lets them go at endLayout and shapes the
    // whole text again to draw it.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

// A cell's text as it is drawn: the line laid out (the text, or its elided form when it is
// wider than the cell) with its glyphs, and the size of the whole text's line, which places
// it in the cell's height.
struct LaidOutCellText {
    std::unique_ptr<QTextLayout> layout;
    QSize extent;
};

LaidOutCellText layOutCellText(const QStyleOptionViewItem &o, int width)
{
    LaidOutCellText laid;
    laid.layout = std::make_unique<QTextLayout>(o.text, o.font);
    layOutPlainCellLine(*laid.layout, o, width);
    laid.extent = laid.layout->boundingRect().size().toSize();
    if (laid.layout->lineCount() > 0 && laid.layout->lineAt(0).naturalTextWidth() > width) {
        // Too wide: the elided text, laid out again.
        laid.layout = std::make_unique<QTextLayout>(QFontMetrics(o.font).elidedText(o.text, o.textElideMode, width), o.font);
        layOutPlainCellLine(*laid.layout, o, width);
    }
    return laid;
}

// What a cell's laid-out text depends on. Colours are not in it: the painter's pen gives
// them at drawing, so a row drawn selected or not shares its layouts.
struct CellTextKey {
    QString text;
    QFont font;
    int width = 0;
    int alignment = 0;
    int elideMode = 0;

    bool operator==(const CellTextKey &) const = default;
};

size_t qHash(const CellTextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.alignment, key.elideMode);
}

// The laid-out texts of the cells painted lately, shared by every list and grid of the
// program, so that painting the same cells again (a repaint, a row selected, scrolling back,
// the same list opened again) draws their glyphs without shaping the text again. Bounded by
// a rough measure of memory (a layout's own part and its glyphs); the least recently drawn
// go first. Emptied when the fonts installed change, and before the application ends
// (layouts hold font engines, which must go before the font machinery does).
class CellTextCache {
public:
    // About 32 bytes a glyph (glyph, advance, offset, attributes, cluster) and 512 for a
    // layout's own part: 4 MB at most.
    static constexpr qsizetype CostLimit = 4 * 1024 * 1024 / 32;

    static CellTextCache *instance()
    {
        static CellTextCache *cache = nullptr;
        if (!cache) {
            cache = new CellTextCache;
            qAddPostRoutine([] {
                delete cache;
                cache = nullptr;
            });
            if (qGuiApp)
                QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] {
                    if (cache)
                        cache->clear();
                });
        }
        return cache;
    }

    const LaidOutCellText *find(const CellTextKey &key)
    {
        const LaidOutCellText *found = entries_.object(key);
        if (found)
            ++stats_.hits;
        return found;
    }
    // Keeps a text just laid out, letting the least recently drawn go past the limit.
    void keep(const CellTextKey &key, LaidOutCellText laid)
    {
        ++stats_.layouts;
        entries_.insert(key, new LaidOutCellText(std::move(laid)), 16 + key.text.size());
    }
    void clear()
    {
        entries_.clear();
        stats_ = {};
    }
    PlainCellDelegate::TextCacheStats stats() const
    {
        PlainCellDelegate::TextCacheStats s = stats_;
        s.entries = entries_.count();
        return s;
    }

private:
    CellTextCache() : entries_(CostLimit) {}

    QCache<CellTextKey, LaidOutCellText> entries_;
    PlainCellDelegate::TextCacheStats stats_;
};

// A cell's option with its text taken out of what the style measures.
QStyleOptionViewItem bareOption(const QStyleOptionViewItem &option)
{
    QStyleOptionViewItem bare = option;
    bare.text.clear();
    bare.features &= ~QStyleOptionViewItem::HasDisplay;
    return bare;
}

// Where the style puts a plain cell's parts, relative to the cell's corner: the same for every
// cell of a size and the same features (a column's cells), asked of the style once.
struct CellPlaces {
    QRect text;  // the text's rectangle, its margins taken off
    QRect check; // the check box's, when the cell has one
};

struct CellPlacesKey {
    const QStyle *style = nullptr;
    const QMetaObject *kind = nullptr; // a style made later where one was destroyed
    QSize size;
    int features = 0;
    QSize decorationSize;
    int decorationPosition = 0;
    int decorationAlignment = 0;
    int displayAlignment = 0;
    int direction = 0;

    bool operator==(const CellPlacesKey &) const = default;
};

size_t qHash(const CellPlacesKey &k, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(k.style), quintptr(k.kind), k.size.width(), k.size.height(), k.features, k.decorationSize.width(),
                      k.decorationSize.height(), k.decorationPosition, k.decorationAlignment, k.displayAlignment, k.direction);
}

// The places of a cell's parts (the style asked with its text taken out), from the style or,
// for the application's style on its thread, from those kept (at most a few hundred: a
// list's columns at a few row heights).
CellPlaces cellPlaces(const QStyle *style, const QStyleOptionViewItem &option, const QWidget *widget)
{
    const int features = int(option.features & ~QStyleOptionViewItem::HasDisplay);
    const auto ask = [&] {
        const QStyleOptionViewItem bare = bareOption(option);
        CellPlaces places;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        places.text = style->subElementRect(QStyle::SE_ItemViewItemText, &bare, widget).adjusted(margin, 0, -margin, 0);
        if (bare.features & QStyleOptionViewItem::HasCheckIndicator)
            places.check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &bare, widget);
        const QPoint corner = bare.rect.topLeft();
        places.text.translate(-corner);
        places.check.translate(-corner);
        return places;
    };
    // Another style (a widget's style sheet) may place a cell by its widget.
    if (style != QApplication::style() || !OnApplicationThread())
        return ask();
    static QHash<CellPlacesKey, CellPlaces> kept;
    const CellPlacesKey key{style,
                            style->metaObject(),
                            option.rect.size(),
                            features,
                            option.decorationSize,
                            int(option.decorationPosition),
                            int(option.decorationAlignment),
                            int(option.displayAlignment),
                            int(option.direction)};
    auto it = kept.constFind(key);
    if (it == kept.cend()) {
        if (kept.size() >= 512)
            kept.clear();
        it = kept.insert(key, ask());
    }
    return *it;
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
    // measures: background and selection, the text, the focus frame. A cell neither selected
    // nor current needs no copy of its option without the text: the style measures no text
    // for its panel (only for a selection's) and where its parts go is kept.
    std::optional<QStyleOptionViewItem> bareCopy;
    const auto bare = [&]() -> const QStyleOptionViewItem & {
        if (!bareCopy)
            bareCopy = bareOption(option);
        return *bareCopy;
    };

    painter->save();
    painter->setClipRect(option.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, (option.state & QStyle::State_Selected) ? &bare() : &option, painter, widget);

    const CellPlaces places = cellPlaces(style, option, widget);
    if (option.features & QStyleOptionViewItem::HasCheckIndicator) {
        // Where the style puts a check box does not depend on the text.
        QStyleOptionViewItem check = option;
        check.rect = places.check.translated(option.rect.topLeft());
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
        const QRect textRect = places.text.translated(option.rect.topLeft());
        // Painted on the application's thread, the text comes from the laid-out texts kept;
        // anywhere else (a picture made on a worker) it is laid out for this drawing alone.
        CellTextCache *cache = OnApplicationThread() ? CellTextCache::instance() : nullptr;
        const CellTextKey key{option.text, option.font, textRect.width(), int(option.displayAlignment), int(option.textElideMode)};
        const LaidOutCellText *laid = cache ? cache->find(key) : nullptr;
        LaidOutCellText made;
        if (!laid) {
            made = layOutCellText(option, textRect.width());
            laid = &made;
        }
        const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment, laid->extent, textRect);
        laid->layout->draw(painter, QPointF(textRect.x(), placed.top()));
        if (laid == &made && cache)
            cache->keep(key, std::move(made));
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(bare());
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &bare(), widget);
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

PlainCellDelegate::TextCacheStats PlainCellDelegate::textCacheStats()
{
    return CellTextCache::instance()->stats();
}

void PlainCellDelegate::clearTextCache()
{
    CellTextCache::instance()->clear();
}

} // namespace xh::client
