// The items of the designer's page: a band under its caption, and an object drawn as the
// engine draws it, with its selection handles.
#include "DesignerScene.h"

#include "Barcode.h"
#include "PagePainter.h"

#include <QDir>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace xh::report {

namespace {

// Device pixels per millimetre of the painter's device.
QPointF deviceScale(const QPainter *p)
{
    const QPaintDevice *dev = p->device();
    // Without a device the scale falls back to 96 dpi, about 3.78 pixels per millimetre.
    if (!dev)
        return {96 / 25.4, 96 / 25.4};
    return {dev->logicalDpiX() / 25.4, dev->logicalDpiY() / 25.4};
}

// Text in a rectangle given in millimetres, at a size in points.
void drawLabel(QPainter *p, const QRectF &mm, const QString &text, double points, const QColor &color, int flags)
{
    const QPointF k = deviceScale(p);
    p->save();
    // The painter's units are millimetres, but a font's point size is turned into pixels by the
    // device's dpi. Undoing the millimetre scale lets the text come out at its real size, so the
    // rectangle has to be multiplied by the same factor: at 96 dpi a 10 mm width becomes 37.8
    // units.
    p->scale(1 / k.x(), 1 / k.y());
    QFont f = makeFont(FontSpec{});
    f.setPointSizeF(points);
    p->setFont(f);
    p->setPen(color);
    p->drawText(QRectF(mm.x() * k.x(), mm.y() * k.y(), mm.width() * k.x(), mm.height() * k.y()), flags, text);
    p->restore();
}

// A sample the symbology can carry, for barcodes whose data is an expression.
QString barcodeSample(BarcodeType t)
{
    switch (t) {
    // Twelve digits, that is an EAN-13 number without its check digit.
    case BarcodeType::Ean13: return QStringLiteral("690123456789");
    case BarcodeType::Code39: return QStringLiteral("ABC123");
    default: return QStringLiteral("12345678");
    }
}

// Visitor that appends the primitives for one object to out. Coordinates are relative to the
// object's own top left corner, because the item itself is placed at the object's position; that
// is why box() drops left and top.
struct DesignLook {
    QString baseFolder;
    // Being a reference, it can be appended to from the const call operators; the vector must
    // outlive the visitor.
    std::vector<Primitive> &out;

    static QRectF box(const Geometry &g) { return QRectF(0, 0, g.width, g.height); }

    void operator()(const MemoObject &m) const
    {
        // The box goes in ahead of the text because it may carry a fill. A memo with neither fill
        // nor frame yields just the text.
        if (m.fill.isValid() || m.frame.any())
            out.push_back(BoxPrim{box(m.geo), m.fill, m.frame});
        out.push_back(TextPrim{m.name, box(m.geo), m.text, m.font, m.hAlign, m.vAlign, m.wordWrap});
    }
    void operator()(const LineObject &l) const
    {
        out.push_back(LinePrim{QLineF(0, 0, l.geo.width, l.geo.height), l.penWidth, l.color});
    }
    void operator()(const PictureObject &p) const
    {
        QImage img;
        // A relative file name is resolved against the base folder. With no file, no base folder
        // or a failed load the image stays null and the placeholder text below is used instead.
        if (!p.file.isEmpty() && !baseFolder.isEmpty())
            img.load(QDir(baseFolder).filePath(p.file));
        if (!img.isNull())
            out.push_back(ImagePrim{p.name, box(p.geo), img, p.keepAspect, p.center});
        else {
            FontSpec f;
            f.size = 8;
            f.color = Qt::darkGray;
            // The placeholder names the field if there is one, otherwise the file.
            const QString what = p.field.isEmpty() ? p.file : p.field;
            out.push_back(TextPrim{p.name, box(p.geo), QStringLiteral("图片\n") + what, f, HAlign::Center, VAlign::Center, true});
        }
        if (p.frame.any())
            out.push_back(BoxPrim{box(p.geo), QColor(), p.frame});
    }
    void operator()(const BarcodeObject &b) const
    {
        // A '[' marks text holding an expression, which has no value at design time, so a sample
        // stands in for it; empty text gets the sample too. "A-[No]" as Code39 is thus drawn as
        // ABC123, while "A-17" is drawn as typed.
        const QString data = b.text.contains(QLatin1Char('[')) || b.text.isEmpty() ? barcodeSample(b.type) : b.text;
        out.push_back(BarcodePrim{b.name, box(b.geo), b.type, data, encodeBarcode(b.type, data, b.showText), b.color});
    }
    void operator()(const CheckBoxObject &c) const
    {
        if (c.frame.any())
            out.push_back(BoxPrim{box(c.geo), QColor(), c.frame});
        // Drawn as checked whatever the object's data, so that its style can be seen.
        out.push_back(CheckPrim{box(c.geo), true, c.style, c.color});
    }
    void operator()(const RichTextObject &t) const
    {
        out.push_back(RichTextPrim{t.name, box(t.geo), t.html});
        if (t.frame.any())
            out.push_back(BoxPrim{box(t.geo), QColor(), t.frame});
    }
};

// Tells paint() whether it can leave out the dotted design outline. A line counts as framed since
// it needs no rectangle around it; a barcode has no frame to test and so gets the outline.
bool hasOwnFrame(const ReportObject &o)
{
    if (const auto *m = std::get_if<MemoObject>(&o))
        return m->frame.any();
    if (const auto *p = std::get_if<PictureObject>(&o))
        return p->frame.any();
    if (const auto *c = std::get_if<CheckBoxObject>(&o))
        return c->frame.any();
    if (const auto *r = std::get_if<RichTextObject>(&o))
        return r->frame.any();
    return std::holds_alternative<LineObject>(o);
}

bool objectVisible(const ReportObject &o)
{
    return std::visit([](const auto &x) { return x.visible; }, o);
}

QColor bandColor(BandKind k)
{
    switch (k) {
    case BandKind::ReportTitle:
    case BandKind::Summary: return QColor(0xe6, 0xee, 0xff);
    case BandKind::PageHeader:
    case BandKind::PageFooter: return QColor(0xe8, 0xf5, 0xe0);
    case BandKind::MasterData:
    case BandKind::DetailData: return QColor(0xff, 0xf3, 0xd6);
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: return QColor(0xf3, 0xe6, 0xff);
    }
    // Reached only by a value outside the cases above.
    return Qt::lightGray;
}

Qt::CursorShape handleCursor(int h, bool line)
{
    if (line)
        return Qt::CrossCursor;
    // Indexed by handle number, clockwise from the top left as in ObjectItem::handlePos(); the two
    // orders must stay the same. Opposite handles are four apart and share a cursor. h must be 0
    // to 7.
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                             Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    return shapes[h];
}

} // namespace

std::vector<Primitive> designPrimitives(const ReportObject &o, const QString &baseFolder)
{
    std::vector<Primitive> out;
    std::visit(DesignLook{baseFolder, out}, o);
    return out;
}

// BandItem ---------------------------------------------------------------------------------

BandItem::BandItem(DesignerScene *scene, int index) : scene_(scene), index_(index)
{
    setAcceptHoverEvents(true);
    setZValue(-1);
}

void BandItem::setBand(int index, const Band &band, double width)
{
    // Must come before width_ and the height change, since boundingRect() is computed from them
    // and the scene has to drop the old area first.
    prepareGeometryChange();
    index_ = index;
    band_ = band;
    band_.objects.clear();
    width_ = width;
    // -1 means that no resize is in progress, so height() goes back to the band's stored height.
    liveHeight_ = -1;
    update();
}

double BandItem::height() const
{
    return liveHeight_ >= 0 ? liveHeight_ : band_.height;
}

QRectF BandItem::boundingRect() const
{
    const double grip = scene_->handleSize();
    // The origin is the top left of the body, with the caption above it at negative y. The margin
    // of 1 leaves room for the pen, and the extra grip below lets the item receive the mouse just
    // under its bottom edge.
    return QRectF(0, -DesignerScene::CaptionHeight, width_, DesignerScene::CaptionHeight + height()).adjusted(-1, -1, 1, 1 + grip);
}

void BandItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF caption(0, -DesignerScene::CaptionHeight, width_, DesignerScene::CaptionHeight);
    const QRectF body(0, 0, width_, height());
    const bool current = scene_->currentBand() == index_;
    painter->fillRect(caption, current ? bandColor(band_.kind).darker(112) : bandColor(band_.kind));
    QString text = bandCaption(band_.kind) + QStringLiteral("：") + band_.name;
    if (!band_.dataSet.isEmpty())
        text += QStringLiteral("（%1）").arg(band_.dataSet);
    if (!band_.condition.isEmpty())
        text += QStringLiteral("  条件：%1").arg(band_.condition);
    drawLabel(painter, caption.adjusted(1, 0, -1, 0), text, 8, Qt::black, Qt::AlignLeft | Qt::AlignVCenter);
    painter->fillRect(body, Qt::white);
    painter->setPen(current ? designerPen(QColor(0x20, 0x60, 0xd0), 2) : designerPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(body);
}

bool BandItem::onBottomEdge(const QPointF &p) const
{
    // The tolerance is 4 screen pixels turned into millimetres, so it feels the same at every
    // zoom: at 2 pixels per mm it is 2 mm either side of the edge.
    return p.x() >= 0 && p.x() <= width_ && std::abs(p.y() - height()) <= 4 / scene_->pixelsPerMm();
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && onBottomEdge(e->pos())) {
        resizing_ = true;
        // Starting from the stored height makes a press without a move compare equal on release,
        // and nothing is committed.
        liveHeight_ = band_.height;
        e->accept();
        return;
    }
    e->ignore(); // a click on the band's face selects it and may start a rubber band
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent *e)
{
    if (!resizing_)
        return;
    prepareGeometryChange();
    // The body starts at y = 0, so the pointer's y is the new height. It stops at 0, which is
    // still a valid live height because only negative values mean "none".
    liveHeight_ = std::max(0.0, scene_->snap(e->pos().y()));
    update();
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
    if (!resizing_)
        return;
    resizing_ = false;
    // Taken as a copy, because updating this item through setBand() resets liveHeight_.
    const double h = liveHeight_;
    if (h >= 0 && h != band_.height)
        scene_->commitBandHeight(index_, h); // brings the items up to date, this one too
    else {
        prepareGeometryChange();
        liveHeight_ = -1;
        update();
    }
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent *e)
{
    if (onBottomEdge(e->pos()))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

// ObjectItem -------------------------------------------------------------------------------

ObjectItem::ObjectItem(DesignerScene *scene, const QString &name) : scene_(scene), name_(name)
{
    // ItemSendsGeometryChanges is what makes Qt report position changes to itemChange(), where
    // moves are fitted to the grid.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

void ObjectItem::setObject(int band, int index, const ReportObject &o)
{
    prepareGeometryChange();
    band_ = band;
    object_ = o;
    // Ends any resize preview, so geometry() reads from the new object again.
    live_.reset();
    look_ = PageDocument();
    // The look is built once here as a one-page document; paint() only replays page 0 and does not
    // load pictures or encode barcodes again.
    look_.pages.push_back(Page{designPrimitives(o, scene_->baseFolder())});
    const Geometry &g = objectGeometry(o);
    setPos(g.left, g.top);
    // A later object in the band lies above an earlier one.
    setZValue(index);
    update();
}

Geometry ObjectItem::geometry() const
{
    return live_ ? *live_ : objectGeometry(object_);
}

QRectF ObjectItem::rect() const
{
    const Geometry g = geometry();
    // A line drawn up or to the left has a negative width or height; normalizing gives a proper
    // rectangle, e.g. width -20 becomes x from -20 to 0.
    return QRectF(0, 0, g.width, g.height).normalized();
}

int ObjectItem::handleCount() const
{
    return std::holds_alternative<LineObject>(object_) ? 2 : 8;
}

QPointF ObjectItem::handlePos(int h) const
{
    const Geometry g = geometry();
    // A line has handle 0 at its start and 1 at its end, taken from the signed size and not from
    // rect(), which would lose the direction.
    if (std::holds_alternative<LineObject>(object_))
        return h == 0 ? QPointF(0, 0) : QPointF(g.width, g.height);
    const QRectF r(0, 0, g.width, g.height);
    const double cx = r.center().x(), cy = r.center().y();
    // Clockwise from the top left: even numbers are corners, odd ones the middles of sides.
    // handleCursor() and mouseMoveEvent() rely on this numbering.
    const QPointF points[] = {r.topLeft(), {cx, r.top()}, r.topRight(), {r.right(), cy},
                              r.bottomRight(), {cx, r.bottom()}, r.bottomLeft(), {r.left(), cy}};
    return points[h];
}

int ObjectItem::handleAt(const QPointF &p) const
{
    // Half a handle plus one screen pixel of tolerance: with a 2 mm handle at 4 pixels per mm,
    // 1.25 mm each way.
    const double half = scene_->handleSize() / 2 + 1 / scene_->pixelsPerMm();
    // Where handles of a small object overlap, the lowest number wins.
    for (int h = 0; h < handleCount(); ++h) {
        const QPointF c = handlePos(h);
        if (std::abs(p.x() - c.x()) <= half && std::abs(p.y() - c.y()) <= half)
            return h;
    }
    return -1;
}

QRectF ObjectItem::boundingRect() const
{
    // Handles reach out by half their size; a whole one also leaves room for the pens. The margin
    // is there even when unselected.
    const double m = scene_->handleSize();
    return rect().adjusted(-m, -m, m, m);
}

QPainterPath ObjectItem::shape() const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // the handles add to the outline, never cut holes in it
    if (const auto *l = std::get_if<LineObject>(&object_)) {
        const Geometry g = geometry();
        QPainterPath line;
        line.moveTo(0, 0);
        line.lineTo(g.width, g.height);
        QPainterPathStroker stroker;
        // A thin line can still be hit, as the clickable strip is at least 5 screen pixels wide:
        // 2.5 mm at 2 pixels per mm.
        stroker.setWidth(std::max(l->penWidth, 5 / scene_->pixelsPerMm()));
        path = stroker.createStroke(line);
        // The assignment replaced the path together with its fill rule, so the rule has to be set
        // again.
        path.setFillRule(Qt::WindingFill);
    } else {
        path.addRect(rect());
    }
    // Handles stick out of the object, so they must be part of the shape to receive clicks, but
    // only while they are shown.
    if (isSelected())
        for (int h = 0; h < handleCount(); ++h) {
            const double s = scene_->handleSize();
            path.addRect(QRectF(handlePos(h) - QPointF(s / 2, s / 2), QSizeF(s, s)));
        }
    return path;
}

void ObjectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = rect();
    painter->save();
    // The opacity is undone by restore() below, so the handles of a hidden object stay fully
    // visible.
    if (!objectVisible(object_))
        painter->setOpacity(0.4);
    if (!hasOwnFrame(object_)) {
        painter->setPen(designerPen(QColor(0x90, 0x90, 0x90), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
    }
    if (live_) {
        // While resizing the object is drawn as its outline only.
        painter->setPen(designerPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DashLine));
        if (std::holds_alternative<LineObject>(object_))
            painter->drawLine(QPointF(0, 0), QPointF(live_->width, live_->height));
        else
            painter->drawRect(r);
    } else {
        // As in drawLabel(), the millimetre scale is undone so that paintPage() draws in the
        // device's own units and fonts keep their size.
        const QPointF k = deviceScale(painter);
        painter->scale(1 / k.x(), 1 / k.y());
        paintPage(*painter, look_, 0);
    }
    painter->restore();
    if (isSelected()) {
        painter->setPen(designerPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        if (!std::holds_alternative<LineObject>(object_))
            painter->drawRect(r);
        painter->setPen(designerPen(Qt::black));
        painter->setBrush(QColor(0x20, 0x60, 0xd0));
        const double s = scene_->handleSize();
        for (int h = 0; h < handleCount(); ++h)
            painter->drawRect(QRectF(handlePos(h) - QPointF(s / 2, s / 2), QSizeF(s, s)));
    }
}

QVariant ObjectItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Only during a drag; positions set by setObject() at other times are taken as they are.
    if (change == ItemPositionChange && scene_->isDragging() && scene_->grid() > 0 && dragStart_) {
        // Moves go in whole grid steps from where the drag started, so that objects
        // moved together keep their distances.
        const QPointF d = value.toPointF() - *dragStart_;
        const double g = scene_->grid();
        // With a 5 mm grid, an object dragged from 12 to 19 has moved 7, which rounds to one step
        // and gives 17, not the grid line at 15 or 20.
        return *dragStart_ + QPointF(std::round(d.x() / g) * g, std::round(d.y() / g) * g);
    }
    if (change == ItemSelectedHasChanged)
        prepareGeometryChange(); // the handles belong to the shape
    return QGraphicsItem::itemChange(change, value);
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent *e)
{
    // Handles work only on a selected object, and a click with Ctrl or Shift is left to the
    // default handling even when it hits one.
    if (e->button() == Qt::LeftButton && isSelected() && !(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        const int h = handleAt(e->pos());
        if (h >= 0) {
            resizing_ = h;
            startGeo_ = objectGeometry(object_);
            // Kept in scene coordinates, because the item itself moves while its left or top edge
            // is dragged and its own coordinates move with it.
            pressPos_ = e->scenePos();
            e->accept();
            return;
        }
    }
    QGraphicsItem::mousePressEvent(e);
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent *e)
{
    if (resizing_ < 0) {
        QGraphicsItem::mouseMoveEvent(e);
        return;
    }
    // The whole distance since the press is applied to the starting geometry, so snapping errors
    // do not add up from one move to the next.
    const QPointF d = e->scenePos() - pressPos_;
    Geometry g = startGeo_;
    if (std::holds_alternative<LineObject>(object_)) {
        if (resizing_ == 0) {
            // The far end is fixed first and the size worked out from it, so only the start moves.
            // The size may turn negative, which for a line is just another direction.
            const double right = g.left + g.width, bottom = g.top + g.height;
            g.left = scene_->snap(g.left + d.x());
            g.top = scene_->snap(g.top + d.y());
            g.width = right - g.left;
            g.height = bottom - g.top;
        } else {
            // The end point is snapped, not the length: from left 3 and width 10, a drag of 4 puts
            // the end at 17; if that snaps to 15, the width is 12.
            g.width = scene_->snap(g.left + g.width + d.x()) - g.left;
            g.height = scene_->snap(g.top + g.height + d.y()) - g.top;
        }
    } else {
        // Works on the four edges; a corner handle moves two of them, a side handle one. The
        // minimum size is applied after snapping, so an edge may end off the grid but never
        // crosses the opposite one.
        double l = g.left, t = g.top, r = g.left + g.width, b = g.top + g.height;
        const int h = resizing_;
        if (h == 0 || h == 6 || h == 7)
            l = std::min(scene_->snap(l + d.x()), r - DesignerMinSize);
        if (h == 2 || h == 3 || h == 4)
            r = std::max(scene_->snap(r + d.x()), l + DesignerMinSize);
        if (h == 0 || h == 1 || h == 2)
            t = std::min(scene_->snap(t + d.y()), b - DesignerMinSize);
        if (h == 4 || h == 5 || h == 6)
            b = std::max(scene_->snap(b + d.y()), t + DesignerMinSize);
        g = {l, t, r - l, b - t};
    }
    prepareGeometryChange();
    live_ = g;
    // Dragging the left or top edge moves the origin as well, so the position must follow the live
    // geometry.
    setPos(g.left, g.top);
    update();
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *e)
{
    if (resizing_ < 0) {
        QGraphicsItem::mouseReleaseEvent(e);
        return;
    }
    resizing_ = -1;
    if (live_ && *live_ != startGeo_) {
        // live_ is left set here; setObject() clears it when the item gets its new value.
        scene_->commitGeometry(name_, *live_, QStringLiteral("调整大小"));
        return;
    }
    // Nothing changed, so the item goes back to its starting position and its full drawing.
    prepareGeometryChange();
    live_.reset();
    setPos(startGeo_.left, startGeo_.top);
    update();
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent *e)
{
    // An unselected object shows no handles, so it gets the move cursor throughout.
    const int h = isSelected() ? handleAt(e->pos()) : -1;
    if (h >= 0)
        setCursor(handleCursor(h, std::holds_alternative<LineObject>(object_)));
    else
        setCursor(Qt::SizeAllCursor);
}

} // namespace xh::report
