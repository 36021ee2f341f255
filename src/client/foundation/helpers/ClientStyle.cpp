#include "client/foundation/helpers/ClientStyle.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCommonStyle>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOption>
#include <QThread>
#include <QtMath>

#include <cstring>

namespace xh::client {

namespace {
// A clear picture of size at the device's pixel ratio, for the style to paint into.
QImage clearPicture(QSize size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// Lays picture over the device at topLeft a band of lines scan lines at a time: laid over at
// once through a clip of more than one rectangle (a widget partly covered by another), a tall
// picture is one fill of a span on each of its lines, which Qt hands to its pool. A picture of
// a fractional density is laid over at once (its bands would fall between device pixels).
void layOver(QPainter *painter, QPoint topLeft, const QImage &picture, int lines)
{
    const qreal ratio = picture.devicePixelRatio();
    if (picture.height() <= lines || ratio != qRound(ratio)) {
        painter->drawImage(topLeft, picture);
        return;
    }
    for (int top = 0; top < picture.height(); top += lines) {
        const int height = qMin(lines, picture.height() - top);
        painter->drawImage(QRectF(topLeft.x(), topLeft.y() + top / ratio, picture.width() / ratio, height / ratio), picture,
                           QRectF(0, top, picture.width(), height));
    }
}
// Whether the palette's colours are all plain (a gradient or a texture is drawn against an
// origin a picture would move).
bool plainColours(const QPalette &palette)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const Qt::BrushStyle style = palette.brush(QPalette::ColorRole(role)).style();
        if (style != Qt::SolidPattern && style != Qt::NoBrush)
            return false;
    }
    return true;
}

// Whether a kept picture of what the style would draw can stand for the drawing on this
// painter: on the application's thread (the pictures are its; a picture may be painted on a
// worker), a raster device (a printer or a picture file keeps the style's own drawing) of a
// whole pixel ratio, painted without rotation or scaling and at whole pixels (a picture laid
// over between device pixels is resampled), at full opacity and with the usual composition.
bool picturesStandForDrawing(const QPainter *painter)
{
    if (!OnApplicationThread() || !painter || !painter->device() || !painter->paintEngine() || painter->paintEngine()->type() != QPaintEngine::Raster
        || painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const qreal ratio = painter->device()->devicePixelRatio();
    const QTransform &at = painter->transform();
    return ratio == qRound(ratio) && at.type() <= QTransform::TxTranslate && at.dx() == qRound(at.dx()) && at.dy() == qRound(at.dy());
}
} // namespace

bool OnApplicationThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

ClientStyle::ClientStyle(QStyle *base)
    : QProxyStyle(base)
{
    // A font installed or taken away may change how a kept text's font is drawn.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] { texts_.clear(); });
}

bool ClientStyle::baseIsFusion() const
{
    return baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

QIcon ClientStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    // With an option the icon may follow its state or colours: made each time, as it is off
    // the application's thread.
    if (option || !OnApplicationThread())
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // Without an option the style takes the application's direction (an arrow back).
    const QPair<int, int> key{int(standardIcon), int(QGuiApplication::layoutDirection())};
    auto it = icons_.constFind(key);
    if (it == icons_.cend())
        it = icons_.insert(key, QProxyStyle::standardIcon(standardIcon, option, widget));
    return *it;
}

void ClientStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                     const QWidget *widget) const
{
    if (control == CC_TitleBar && drawKeptTitleBar(option, painter, widget))
        return;
    // Only a scroll bar, painted without rotation or scaling beyond the device's own, on a
    // device of a whole pixel ratio (a picture laid over between device pixels is resampled).
    if (control != CC_ScrollBar || !option || !painter || !painter->device() || option->rect.isEmpty()
        || painter->transform().type() > QTransform::TxTranslate
        || painter->device()->devicePixelRatio() != qRound(painter->device()->devicePixelRatio())) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect rect = option->rect;
    const qreal ratio = qMax(painter->device()->devicePixelRatio(), qreal(1));
    // A bar the style animates (transient bars) is painted anew each time.
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    // Kept on the application's thread only (the pictures are its).
    const bool keep = slider && OnApplicationThread() && !proxy()->styleHint(SH_ScrollBar_Transient, option, widget);
    QByteArray key;
    if (keep) {
        key = scrollBarKey(*slider, ratio, painter->renderHints());
        if (const auto it = scrollBars_.constFind(key); it != scrollBars_.cend()) {
            layOver(painter, rect.topLeft(), *it, BandLines);
            return;
        }
    }
    // Each band is painted into a clear image of its own, copied into the bar's picture: what
    // the style draws under clips of its own stays in its band, drawn once, and the picture
    // laid over gives the pixels the style would have painted there.
    QImage image = clearPicture(rect.size(), ratio);
    const int band = qMax(1, qFloor(BandLines / ratio));
    for (int top = 0; top < rect.height(); top += band) {
        const QRect stripe(rect.left(), rect.top() + top, rect.width(), qMin(band, rect.height() - top));
        QImage part = clearPicture(stripe.size(), ratio);
        {
            QPainter p(&part);
            p.setRenderHints(painter->renderHints());
            // A clip of its own also keeps a long bar's translucent edge lines on this thread.
            p.setClipRect(QRect(QPoint(0, 0), stripe.size()));
            p.translate(-stripe.topLeft());
            QProxyStyle::drawComplexControl(control, option, &p, widget);
        }
        const int firstLine = qRound(top * ratio);
        for (int y = 0; y < part.height() && firstLine + y < image.height(); ++y)
            std::memcpy(image.scanLine(firstLine + y), part.constScanLine(y), size_t(part.width()) * sizeof(QRgb));
    }
    layOver(painter, rect.topLeft(), image, BandLines);
    if (keep) {
        if (scrollBars_.size() >= KeptScrollBars)
            scrollBars_.clear();
        scrollBars_.insert(key, image);
    }
}

bool ClientStyle::drawKeptTitleBar(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    // The fusion style's title bar (a child window's, maximised in the main window) from
    // everything of its option and of the painter's font; solid colours, a plain device.
    const auto *bar = qstyleoption_cast<const QStyleOptionTitleBar *>(option);
    if (!bar || bar->rect.isEmpty() || bar->rect.width() > 4096 || bar->rect.height() > 128 || !picturesStandForDrawing(painter)
        || !baseIsFusion() || !plainColours(bar->palette))
        return false;
    const qreal ratio = qMax(painter->device()->devicePixelRatio(), qreal(1));
    const qint64 fields[] = {bar->rect.width(),
                             bar->rect.height(),
                             qint64(bar->state.toInt()),
                             qint64(bar->direction),
                             qint64(bar->subControls.toInt()),
                             qint64(bar->activeSubControls.toInt()),
                             qint64(bar->titleBarState),
                             qint64(bar->titleBarFlags.toInt()),
                             bar->icon.isNull() ? 0 : bar->icon.cacheKey(),
                             sharedPalette(bar->palette).cacheKey(),
                             qint64(bar->palette.currentColorGroup()),
                             qint64(painter->renderHints().toInt()),
                             qRound64(ratio * 1000)};
    const QByteArray key = QByteArray(reinterpret_cast<const char *>(fields), sizeof(fields)) + bar->text.toUtf8() + '\0'
        + painter->font().key().toUtf8();
    auto it = titleBars_.constFind(key);
    if (it == titleBars_.cend()) {
        if (titleBars_.size() >= KeptTitleBars)
            titleBars_.clear();
        QImage image = clearPicture(bar->rect.size(), ratio);
        {
            QPainter p(&image);
            p.setRenderHints(painter->renderHints());
            p.setFont(painter->font());
            QStyleOptionTitleBar at = *bar;
            at.rect = QRect(QPoint(0, 0), bar->rect.size());
            QProxyStyle::drawComplexControl(CC_TitleBar, &at, &p, widget);
        }
        it = titleBars_.insert(key, image);
    }
    painter->drawImage(bar->rect.topLeft(), *it);
    return true;
}

QByteArray ClientStyle::scrollBarKey(const QStyleOptionSlider &o, qreal ratio, QPainter::RenderHints hints) const
{
    // Everything of the option the style paints a bar from; equal palettes count as one.
    const qint64 fields[] = {o.rect.width(),
                             o.rect.height(),
                             qint64(o.state.toInt()),
                             qint64(o.direction),
                             qint64(o.subControls.toInt()),
                             qint64(o.activeSubControls.toInt()),
                             qint64(o.orientation),
                             o.minimum,
                             o.maximum,
                             o.sliderPosition,
                             o.sliderValue,
                             o.singleStep,
                             o.pageStep,
                             qint64(o.upsideDown),
                             sharedPalette(o.palette).cacheKey(),
                             qint64(o.palette.currentColorGroup()), // not in a palette's key
                             qint64(hints.toInt()),
                             qRound64(ratio * 1000)};
    return QByteArray(reinterpret_cast<const char *>(fields), sizeof(fields));
}

void ClientStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    if (element == CE_HeaderSection && option) {
        const QPalette &shared = sharedPalette(option->palette);
        const auto drawWithShared = [&](auto copy) {
            // The colours of the shared palette, in the colour group of the section's own
            // (an inactive window's header keeps its inactive colours).
            copy.palette = shared;
            copy.palette.setCurrentColorGroup(option->palette.currentColorGroup());
            QProxyStyle::drawControl(element, &copy, painter, widget);
        };
        if (shared.cacheKey() != option->palette.cacheKey()) {
            if (const auto *v2 = qstyleoption_cast<const QStyleOptionHeaderV2 *>(option))
                return drawWithShared(*v2);
            if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option))
                return drawWithShared(*header);
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ClientStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    if ((element == PE_PanelLineEdit || element == PE_IndicatorCheckBox) && drawKeptPrimitive(element, option, painter, widget))
        return;
    if (element == PE_FrameTabWidget && drawTabFrameInBands(option, painter, widget))
        return;
    if (element == PE_PanelItemViewItem || element == PE_PanelItemViewRow) {
        // The platform style leaves an item's panel and its row's to the common style; asked
        // through it, each of a list's hundreds of cells first paid twice for the colours the
        // platform style works out on every call (outlines, highlights, frames) and never
        // uses here.
        if (auto *common = qobject_cast<QCommonStyle *>(baseStyle())) {
            common->QCommonStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool ClientStyle::drawTabFrameInBands(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    // Only a tall one on a raster device, painted without rotation or scaling beyond the
    // device's own: the platform style draws it once through the clip of each band.
    if (!option || !painter || !painter->device() || !painter->paintEngine() || painter->paintEngine()->type() != QPaintEngine::Raster
        || painter->transform().type() > QTransform::TxTranslate)
        return false;
    // The bands reach a little beyond the rectangle: a line the style draws on its edge falls
    // partly outside it at a density above one.
    const QRect rect = option->rect.adjusted(-2, -2, 2, 2);
    const qreal ratio = qMax(painter->device()->devicePixelRatio(), qreal(1));
    const int band = qMax(1, qFloor(BandLines / ratio));
    if (rect.height() <= band)
        return false;
    // What of each band is drawn at all: where the painting's own clip (the part of the widget
    // being painted, without what its children cover) and the painter's lie over it. A tab
    // frame's page covers all but its edges, so a band is a strip at each side, and each strip
    // is drawn through a clip of that one rectangle, which holds the style's lines to it
    // (through a clip of several rectangles the raster engine walks each line's whole length
    // at every band). At a density above one the bands are drawn whole.
    QRegion area(rect);
    if (ratio == 1) {
        const QTransform device = painter->deviceTransform();
        const QRegion system = painter->paintEngine()->systemClip();
        if (!system.isEmpty() && device.type() <= QTransform::TxTranslate && device.dx() == qRound(device.dx())
            && device.dy() == qRound(device.dy()))
            area &= system.translated(-qRound(device.dx()), -qRound(device.dy()));
        if (painter->hasClipping())
            area &= painter->clipRegion();
    }
    // The platform style's tab frame is the same on every line away from its top and bottom:
    // a band well inside it is drawn as the band of a frame just a little taller than the band
    // (the raster engine walks the whole length of a frame's lines, whatever the clip).
    const auto *tabFrame = qstyleoption_cast<const QStyleOptionTabWidgetFrame *>(option);
    const bool shortened = tabFrame && baseIsFusion();
    constexpr int EdgeLines = 8; // beyond anything the style draws at a frame's top or bottom
    for (int top = 0; top < rect.height(); top += band) {
        const QRect stripe(rect.left(), rect.top() + top, rect.width(), qMin(band, rect.height() - top));
        const QRegion parts = ratio == 1 ? area & stripe : QRegion(stripe);
        if (parts.isEmpty())
            continue;
        QStyleOptionTabWidgetFrame near;
        const QStyleOption *drawn = option;
        if (shortened) {
            near = *tabFrame;
            const int from = stripe.top() - EdgeLines <= option->rect.top() ? option->rect.top() : stripe.top() - EdgeLines;
            const int to = stripe.bottom() + EdgeLines >= option->rect.bottom() ? option->rect.bottom() : stripe.bottom() + EdgeLines;
            near.rect = QRect(option->rect.left(), from, option->rect.width(), to - from + 1);
            drawn = &near;
        }
        for (const QRect &part : parts) {
            painter->save();
            painter->setClipRect(part, Qt::IntersectClip);
            QProxyStyle::drawPrimitive(PE_FrameTabWidget, drawn, painter, widget);
            painter->restore();
        }
    }
    return true;
}

bool ClientStyle::drawKeptPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    // Only a plain case: solid colours, painted on a raster device without rotation, scaling,
    // translucency or another composition.
    if (!option || option->rect.isEmpty() || option->rect.width() > 4096 || option->rect.height() > 512
        || !picturesStandForDrawing(painter))
        return false;
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (element == PE_PanelLineEdit) {
        // A frame option; not the edit of a spin box (whose panel the platform style leaves to
        // the spin box) nor of a combo box (frameless, cheap).
        if (!frame)
            return false;
        if (widget && (qobject_cast<const QAbstractSpinBox *>(widget->parentWidget())
                       || qobject_cast<const QComboBox *>(widget->parentWidget())))
            return false;
    } else if (element == PE_IndicatorCheckBox) {
        // The fusion style draws a check box from the option's common part alone (a cell's
        // check box too, through this one).
        if (!baseIsFusion() || !qstyleoption_cast<const QStyleOptionButton *>(option))
            return false;
    } else {
        return false;
    }
    const QPalette &palette = option->palette;
    if (!plainColours(palette))
        return false;
    const qreal ratio = qMax(painter->device()->devicePixelRatio(), qreal(1));
    PanelKey key;
    key.element = int(element);
    key.size = option->rect.size();
    key.ratio = qRound(ratio * 100);
    key.state = int(option->state);
    if (frame) {
        key.lineWidth = frame->lineWidth;
        key.midLineWidth = frame->midLineWidth;
        key.features = int(frame->features);
    }
    key.direction = int(option->direction);
    key.colourGroup = int(palette.currentColorGroup());
    key.hints = int(painter->renderHints());
    key.palette = sharedPalette(palette).cacheKey();
    auto it = panels_.constFind(key);
    if (it == panels_.cend()) {
        if (panels_.size() >= KeptPanels)
            panels_.clear();
        QImage image = clearPicture(key.size, ratio);
        {
            QPainter p(&image);
            p.setRenderHints(painter->renderHints());
            const QRect origin(QPoint(0, 0), key.size);
            if (frame) {
                QStyleOptionFrame at = *frame;
                at.rect = origin;
                QProxyStyle::drawPrimitive(element, &at, &p, widget);
            } else {
                QStyleOptionButton at = *qstyleoption_cast<const QStyleOptionButton *>(option);
                at.rect = origin;
                QProxyStyle::drawPrimitive(element, &at, &p, widget);
            }
        }
        it = panels_.insert(key, image);
    }
    painter->drawImage(option->rect.topLeft(), *it);
    return true;
}

void ClientStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                               const QString &text, QPalette::ColorRole textRole) const
{
    if (!drawKeptText(painter, rect, flags, palette, enabled, text, textRole))
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

bool ClientStyle::drawKeptText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                               const QString &text, QPalette::ColorRole textRole) const
{
    // Only a short text in a rectangle of modest size that clips it, where a picture stands
    // for the drawing.
    if (text.isEmpty() || text.size() > 256 || (flags & Qt::TextDontClip) || rect.isEmpty() || rect.width() > 2048 || rect.height() > 512
        || !picturesStandForDrawing(painter))
        return false;
    const QBrush textBrush = textRole == QPalette::NoRole ? painter->pen().brush() : palette.brush(textRole);
    if (textBrush.style() != Qt::SolidPattern || palette.brush(QPalette::Disabled, textRole == QPalette::NoRole ? QPalette::WindowText : textRole).style() != Qt::SolidPattern)
        return false;
    const QPaintDevice *device = painter->device();
    const qreal ratio = qMax(device->devicePixelRatio(), qreal(1));
    TextKey key;
    key.text = text;
    key.font = painter->font();
    key.size = rect.size();
    key.flags = flags;
    key.ratio = qRound(ratio * 100);
    key.dpiX = device->logicalDpiX();
    key.dpiY = device->logicalDpiY();
    key.enabled = enabled;
    key.role = int(textRole);
    key.palette = sharedPalette(palette).cacheKey();
    key.colourGroup = int(palette.currentColorGroup());
    key.pen = painter->pen().color().rgba();
    key.background = painter->background().color().rgba();
    key.direction = int(painter->layoutDirection());
    key.hints = int(painter->renderHints());
    const QImage *kept = texts_.object(key);
    if (!kept) {
        // The style's own drawing of the text on a clear picture of its rectangle, with the
        // painter's font, pen and direction at the device's resolution.
        QImage image = clearPicture(rect.size(), ratio);
        image.setDotsPerMeterX(qRound(key.dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(key.dpiY / 0.0254));
        {
            QPainter p(&image);
            p.setRenderHints(painter->renderHints());
            p.setFont(painter->font());
            p.setPen(painter->pen());
            p.setBackground(painter->background());
            p.setLayoutDirection(painter->layoutDirection());
            QProxyStyle::drawItemText(&p, QRect(QPoint(0, 0), rect.size()), flags, palette, enabled, text, textRole);
        }
        const int costKB = int(qint64(image.width()) * image.height() * 4 / 1024) + 1;
        auto *picture = new QImage(std::move(image));
        kept = picture;
        if (!texts_.insert(key, picture, costKB))
            return false; // larger than all the kept pictures together (cannot happen at these sizes)
    }
    painter->drawImage(rect.topLeft(), *kept);
    return true;
}

const QPalette &ClientStyle::sharedPalette(const QPalette &palette) const
{
    // A palette changed in place gets a new cache key, so a key found stands for the same
    // colours as when it was seen.
    if (const auto it = seen_.constFind(palette.cacheKey()); it != seen_.cend())
        return palettes_.at(*it);
    if (seen_.size() >= 512 || palettes_.size() >= 32) {
        seen_.clear();
        palettes_.clear();
    }
    qsizetype at = palettes_.indexOf(palette);
    if (at < 0) {
        palettes_.append(palette);
        at = palettes_.size() - 1;
    }
    seen_.insert(palette.cacheKey(), at);
    return palettes_.at(at);
}

} // namespace xh::client
