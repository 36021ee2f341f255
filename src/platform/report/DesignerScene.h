// The page of the report designer: the paper with its margins, the bands stacked in the
// order of the template (each under a caption strip), and the objects on them. Scene
// units are millimetres. Objects are selected and moved with the mouse (into another band
// too), resized by their handles and nudged with the arrow keys; a band's height follows
// its bottom edge. Nothing here changes the template except through the document.
#pragma once

#include "DesignerDocument.h"
#include "PageDocument.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHash>
#include <QPen>

namespace xh::report {

// Shared by the scene and its items.
constexpr double DesignerMinSize = 1; // mm, the smallest a box object is resized to

// A pen of the designer's own marks (frames, handles, guides): one device pixel wide at any zoom.
inline QPen designerPen(const QColor &c, double width = 1, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(c, width, style);
    pen.setCosmetic(true);
    return pen;
}

class DesignerScene;

// What an object looks like in the designer: its primitives with the text as written
// (expressions in brackets), in millimetres from the object's top left corner.
std::vector<Primitive> designPrimitives(const ReportObject &o, const QString &baseFolder);

class BandItem : public QGraphicsItem {
public:
    BandItem(DesignerScene *scene, int index);
    int index() const { return index_; }
    void setBand(int index, const Band &band, double width);
    const Band &band() const { return band_; }
    double height() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *e) override;

private:
    bool onBottomEdge(const QPointF &p) const;

    DesignerScene *scene_;
    int index_;
    Band band_;
    double width_ = 0;
    bool resizing_ = false;
    double liveHeight_ = -1; // while the bottom edge is dragged
};

class ObjectItem : public QGraphicsItem {
public:
    ObjectItem(DesignerScene *scene, const QString &name);
    QString name() const { return name_; }
    int band() const { return band_; }
    void setObject(int band, int index, const ReportObject &o);
    const ReportObject &object() const { return object_; }
    // The geometry shown: the template's, or the one being dragged out.
    Geometry geometry() const;
    // The handle under a point in item coordinates, -1 for none.
    int handleAt(const QPointF &p) const;
    // The centre of handle h in item coordinates (0 top left, then clockwise; lines have 0 and 1).
    QPointF handlePos(int h) const;
    bool isResizing() const { return resizing_ >= 0; }
    // After the zoom changed: the handles keep their size on screen.
    void refreshGeometry()
    {
        prepareGeometryChange();
        update();
    }
    // Where the item was when a drag started; nothing when it takes no part in the drag.
    void rememberDragStart() { dragStart_ = pos(); }
    void forgetDragStart() { dragStart_.reset(); }
    std::optional<QPointF> dragStart() const { return dragStart_; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *e) override;

private:
    QRectF rect() const; // normalised, item coordinates
    int handleCount() const;

    DesignerScene *scene_;
    QString name_;
    int band_ = 0;
    ReportObject object_;
    PageDocument look_; // one page holding the object's primitives
    std::optional<QPointF> dragStart_;
    int resizing_ = -1;
    Geometry startGeo_;
    QPointF pressPos_;
    std::optional<Geometry> live_;
};

class DesignerScene : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr double CaptionHeight = 5; // mm, the strip above each band
    static constexpr double BandGap = 2;       // mm between a band and the next caption
    static inline const QString FieldMime = QStringLiteral("application/x-xh-report-field");

    DesignerScene(DesignDocument &doc, const QString &baseFolder, QObject *parent = nullptr);
    ~DesignerScene() override;

    DesignDocument &document() { return doc_; }
    QString baseFolder() const { return baseFolder_; }

    // Grid the mouse and the arrow keys snap to (mm); 0 switches snapping off.
    void setGrid(double mm) { grid_ = mm; }
    double grid() const { return grid_; }
    double snap(double v) const;
    // Screen pixels per millimetre of the view, for the size of the handles.
    void setPixelsPerMm(double px);
    double pixelsPerMm() const { return pxPerMm_; }
    double handleSize() const { return 7 / pxPerMm_; }

    // The rectangle of a band's body in scene coordinates.
    QRectF bandBody(int band) const;
    // The band whose body or caption holds the point, -1 for none.
    int bandAt(const QPointF &scenePos) const;
    QRectF paperRect() const;
    QRectF printableRect() const;

    BandItem *bandItem(int index) const;
    ObjectItem *objectItem(const QString &name) const;
    // Selected objects in the order they were selected.
    QStringList selectedObjects() const { return order_; }
    void selectObjects(const QStringList &names);
    // The band that takes new objects and band settings: the one clicked last.
    int currentBand() const { return currentBand_; }
    void setCurrentBand(int band);

    // The next click on a band places an object of this kind (-1: none).
    void setInsertKind(int kind) { insertKind_ = kind; }
    int insertKind() const { return insertKind_; }

    // Brings the items up to the template.
    void sync();

    // The items hand their edits over here.
    void commitGeometry(const QString &name, const Geometry &geo, const QString &text);
    void commitBandHeight(int band, double height);
    void commitMove();
    bool isDragging() const { return dragging_; }

signals:
    void insertRequested(int kind, int band, QPointF posInBand);
    void fieldDropped(const QString &dataSet, const QString &field, int band, QPointF posInBand);
    // The selected objects or the current band changed.
    void selectionInfoChanged();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *e) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *e) override;
    void dropEvent(QGraphicsSceneDragDropEvent *e) override;

private:
    void trackSelection();
    void nudge(double dx, double dy, bool resize, bool fine);

    DesignDocument &doc_;
    QString baseFolder_;
    double grid_ = 1;
    double pxPerMm_ = 96 / 25.4;
    std::vector<BandItem *> bands_;
    std::vector<double> bodyTop_;
    QHash<QString, ObjectItem *> objects_; // by lower-case name
    QStringList order_;
    int currentBand_ = -1;
    int insertKind_ = -1;
    bool dragging_ = false;
    double contentBottom_ = 0;
};

} // namespace xh::report
