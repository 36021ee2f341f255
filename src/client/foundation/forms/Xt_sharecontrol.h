// The image lists shared by the list and tree views of every form. Form_XT_ShareControl
// is made once after login and never shown; views take their images from it:
//   ImgTree          two 16 x 16 images: a category node, and the selected node
//   ImgBasicGrid_20  no images; a view given it shows rows 20 pixels high
//   ImgBillState1    three 20 x 20 images, one per bill state (each list picks its own)
//   ImgShowPic       two 20 x 20 images: without and with a picture
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QWidget>

class QAbstractItemView;

namespace xh::client {

struct ImageList {
    QSize size;
    QList<QIcon> images;
    int count() const { return int(images.size()); }
};

class TForm_XT_ShareControl : public QWidget {
    Q_OBJECT
public:
    explicit TForm_XT_ShareControl(QWidget *parent = nullptr);

    ImageList ImgTree;
    ImageList ImgBasicGrid_20;
    ImageList ImgBillState1;
    ImageList ImgShowPic;

    // One icon for tree nodes: image 0 normally, image 1 while the node is selected.
    QIcon treeNodeIcon() const;
    // Makes the view use the image list as its small images: the images' size, and rows
    // at least as high as the images (so ImgBasicGrid_20 gives rows 20 pixels high).
    void useImageList(QAbstractItemView *view, const ImageList &list) const;
};

} // namespace xh::client
