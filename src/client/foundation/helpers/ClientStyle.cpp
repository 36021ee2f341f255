#include "client/foundation/helpers/ClientStyle.h"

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
    if (control != CC_ScrollBar || !option || !painter || painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect rect = option->rect;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const int band = qMax(1, qFloor(BandLines / qMax(ratio, qreal(1))));
    // A clip of its own also keeps a long bar's translucent edge lines on this thread, so even
    // a bar shorter than one band is painted under one.
    for (int top = rect.top(); top <= rect.bottom(); top += band) {
        painter->save();
        painter->setClipRect(QRect(rect.left(), top, rect.width(), qMin(band, rect.bottom() - top + 1)), Qt::IntersectClip);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        painter->restore();
    }
}

} // namespace xh::client
