/*
 * Paints an antialiased dot on a transparent 16-pixel pixmap and wraps it as an icon; an index
 * outside 0 to 2 falls back to amber.
 */
#include "client/orders/docs/DocStateIcons.h"

#include <QPainter>
#include <QPixmap>

namespace xh::client {

QIcon DocStateIcon(int image)
{
    static const QColor colours[] = {QColor(0, 160, 60), QColor(210, 40, 40), QColor(230, 160, 0)};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colours[image >= 0 && image <= 2 ? image : 2]);
    p.drawEllipse(QRectF(2, 2, 12, 12));
    return QIcon(pm);
}

} // namespace xh::client
