/*
 * Draws small icons in code and groups them into lists that carry a common size. The constructor
 * fills the lists, treeNodeIcon joins the two tree images into one icon, and useImageList gives a
 * view the icon size and a row height to match.
 */
#include "client/foundation/forms/Xt_sharecontrol.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace xh::client {

namespace {

QPixmap canvas(QSize size)
{
    // A new pixmap has undefined pixels, so it must be filled before anything is drawn on it.
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

// A folder: closed for a node, open and highlighted for the selected node.
QIcon folderImage(bool open)
{
    QPixmap pm = canvas({16, 16});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = open ? QColor(0xF0, 0xB0, 0x30) : QColor(0xE8, 0xC0, 0x60);
    p.setPen(QColor(0x9A, 0x70, 0x20));
    p.setBrush(body.darker(110));
    // The tab is drawn first and the body goes over it. For the closed folder the tab spans 3.5 to
    // 6.5 and the body starts at 5.5, so only its upper part shows. The half-pixel positions
    // centre the thin pen on whole pixels and keep straight edges sharp under antialiasing.
    p.drawRect(QRectF(1.5, 3.5, 6, 3));
    p.setBrush(body);
    if (open) {
        QPainterPath path;
        path.moveTo(1.5, 13.5);
        path.lineTo(4.5, 6.5);
        path.lineTo(15, 6.5);
        path.lineTo(12, 13.5);
        path.closeSubpath();
        p.drawPath(path);
    } else {
        p.drawRect(QRectF(1.5, 5.5, 13, 8));
    }
    return QIcon(pm);
}

// A round mark in the colour of a bill state.
QIcon stateImage(const QColor &color)
{
    QPixmap pm = canvas({20, 20});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(color.darker(130));
    p.setBrush(color);
    // A margin of 4.5 on both sides of the 11 wide circle fills the 20 pixels, so the mark is
    // centred.
    p.drawEllipse(QRectF(4.5, 4.5, 11, 11));
    return QIcon(pm);
}

// A small picture frame; filled when the row has a picture.
QIcon pictureImage(bool hasPicture)
{
    QPixmap pm = canvas({20, 20});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x50, 0x60, 0x70));
    p.setBrush(hasPicture ? QColor(0xD8, 0xEE, 0xFF) : Qt::white);
    p.drawRect(QRectF(3.5, 4.5, 13, 11));
    if (hasPicture) {
        p.setBrush(QColor(0x40, 0xA0, 0x40));
        QPainterPath hill;
        hill.moveTo(4, 15);
        hill.lineTo(8.5, 9);
        hill.lineTo(11.5, 12.5);
        hill.lineTo(13.5, 10.5);
        hill.lineTo(16, 15);
        hill.closeSubpath();
        p.drawPath(hill);
        p.setBrush(QColor(0xF0, 0xC0, 0x20));
        p.drawEllipse(QRectF(12, 6, 3, 3));
    }
    return QIcon(pm);
}

// Gives every row at least the height of the view's images, also when the rows show none.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    RowHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The base height is replaced and its width kept. For a list height of 20, a font 15 high
        // gives 20 and a font 22 high gives 24.
        s.setHeight(qMax(height_, option.fontMetrics.height() + 2));
        return s;
    }

private:
    int height_;
};

} // namespace

TForm_XT_ShareControl::TForm_XT_ShareControl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_XT_ShareControl"));
    // The order is fixed: treeNodeIcon takes image 0 for normal nodes and image 1 for selected
    // ones.
    ImgTree = {QSize(16, 16), {folderImage(false), folderImage(true)}};
    // The list can be empty because useImageList reads only its size.
    ImgBasicGrid_20 = {QSize(20, 20), {}};
    ImgBillState1 = {QSize(20, 20),
                     {stateImage(QColor(0xB0, 0xB0, 0xB0)), stateImage(QColor(0x30, 0xA0, 0x30)),
                      stateImage(QColor(0xD0, 0x30, 0x30))}};
    ImgShowPic = {QSize(20, 20), {pictureImage(false), pictureImage(true)}};
}

QIcon TForm_XT_ShareControl::treeNodeIcon() const
{
    QIcon icon;
    icon.addPixmap(ImgTree.images.at(0).pixmap(ImgTree.size), QIcon::Normal);
    // Item views ask for the Selected mode on selected rows; without this pixmap Qt would derive
    // one from the normal image.
    icon.addPixmap(ImgTree.images.at(1).pixmap(ImgTree.size), QIcon::Selected);
    return icon;
}

void TForm_XT_ShareControl::useImageList(QAbstractItemView *view, const ImageList &list) const
{
    view->setIconSize(list.size);
    // A view does not own its delegate, so the view is made its parent to free it. This replaces
    // the delegate the view had; a second call leaves the earlier one alive until the view goes.
    view->setItemDelegate(new RowHeightDelegate(list.size.height(), view));
}

} // namespace xh::client
