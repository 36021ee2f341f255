#include "client/foundation/helpers/ClientStyle.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>
#include <QtMath>

#include <cstring>

namespace xh::client {

ClientStyle::ClientStyle() = default;

ClientStyle::ClientStyle(QStyle *base)
    : QProxyStyle(base)
{
}

void ClientStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                     const QWidget *widget) const
{
    // Only a scroll bar, painted without rotation or scaling beyond the device's own.
    if (control != CC_ScrollBar || !option || !painter || !painter->device() || option->rect.isEmpty()
        || painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect rect = option->rect;
    const qreal ratio = qMax(painter->device()->devicePixelRatio(), qreal(1));
    // A bar the style animates (transient bars) is painted anew each time.
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    const bool keep = slider && !proxy()->styleHint(SH_ScrollBar_Transient, option, widget);
    QByteArray key;
    if (keep) {
        key = scrollBarKey(*slider, ratio, painter->renderHints());
        if (const auto it = scrollBars_.constFind(key); it != scrollBars_.cend()) {
            painter->drawImage(rect.topLeft(), *it);
            return;
        }
    }
    // Each band is painted into a clear image of its own, copied into the bar's picture: what
    // the style draws under clips of its own stays in its band, drawn once, and the picture
    // laid over gives the pixels the style would have painted there.
    QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const int band = qMax(1, qFloor(BandLines / ratio));
    for (int top = 0; top < rect.height(); top += band) {
        const QRect stripe(rect.left(), rect.top() + top, rect.width(), qMin(band, rect.height() - top));
        QImage part(stripe.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        part.setDevicePixelRatio(ratio);
        part.fill(Qt::transparent);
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
    painter->drawImage(rect.topLeft(), image);
    if (keep) {
        if (scrollBars_.size() >= KeptScrollBars)
            scrollBars_.clear();
        scrollBars_.insert(key, image);
    }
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
            copy.palette = shared;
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
