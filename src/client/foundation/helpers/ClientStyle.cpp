#include "client/foundation/helpers/ClientStyle.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>
#include <QtMath>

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
    // Each band is painted into a clear image of its own and laid over the painter's device:
    // what the style draws under clips of its own stays in its band, drawn once, and the
    // image laid over gives the pixels the style would have painted there.
    const QRect rect = option->rect;
    const qreal ratio = qMax(painter->device()->devicePixelRatio(), qreal(1));
    const int band = qMax(1, qFloor(BandLines / ratio));
    for (int top = rect.top(); top <= rect.bottom(); top += band) {
        const QRect stripe(rect.left(), top, rect.width(), qMin(band, rect.bottom() - top + 1));
        QImage image(stripe.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHints(painter->renderHints());
            // A clip of its own also keeps a long bar's translucent edge lines on this thread.
            p.setClipRect(QRect(QPoint(0, 0), stripe.size()));
            p.translate(-stripe.topLeft());
            QProxyStyle::drawComplexControl(control, option, &p, widget);
        }
        painter->drawImage(stripe.topLeft(), image);
    }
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
