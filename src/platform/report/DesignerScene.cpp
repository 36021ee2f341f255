/*
 * Shows the report's bands and objects as graphics items in millimetres and turns mouse, keyboard
 * and drop input into document changes. The document leads: its changed signal runs sync(), which
 * matches the items to it, and moves, nudges and resizes are written back there. Inserting and
 * dropping a field are only emitted as signals, with the band and the position in it. A drag spans
 * two events: the press remembers where the objects were, the release runs commitMove(). order_
 * holds the selected names in the order of selection, and moving, nudging and deleting work from
 * it.
 */
#include "DesignerScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <cmath>

namespace xh::report {

// DesignerScene ------------------------------------------------------------------------------

DesignerScene::DesignerScene(DesignDocument &doc, const QString &baseFolder, QObject *parent)
    : QGraphicsScene(parent), doc_(doc), baseFolder_(baseFolder)
{
    connect(this, &QGraphicsScene::selectionChanged, this, &DesignerScene::trackSelection);
    connect(&doc_, &DesignDocument::changed, this, &DesignerScene::sync);
    // The document may already hold a report, and its changed signal tells only of later changes,
    // so the first items are made here.
    sync();
}

DesignerScene::~DesignerScene()
{
    // Items removed while the scene goes are no selection change anyone must hear of.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &DesignerScene::trackSelection);
    blockSignals(true);
    // Deletes the items while this class's members still exist. The base destructor would do it
    // only after bands_, objects_ and order_ are gone.
    clear();
}

double DesignerScene::snap(double v) const
{
    // With a grid of 5, 12.4 becomes 10 and 12.5 becomes 15. A grid of 0 turns snapping off.
    return grid_ > 0 ? std::round(v / grid_) * grid_ : v;
}

void DesignerScene::setPixelsPerMm(double px)
{
    if (px <= 0)
        return;
    pxPerMm_ = px;
    // Positions are in millimetres and do not depend on the zoom, so the items are refreshed
    // without a full sync(). This needs bands_ to match the document's bands, since the item's
    // index is used unchecked.
    for (BandItem *b : bands_)
        b->setBand(b->index(), doc_.report().bands[size_t(b->index())], printableRect().width());
    for (ObjectItem *o : std::as_const(objects_))
        o->refreshGeometry();
}

QRectF DesignerScene::paperRect() const
{
    const PageSettings &p = doc_.report().page;
    const QSizeF size = p.size();
    // The paper grows with its content: on a page 297 high with a bottom margin of 10, bands
    // ending at 300 give a height of 310, so no band lies outside the sheet.
    return QRectF(0, 0, size.width(), std::max(size.height(), contentBottom_ + p.marginBottom));
}

QRectF DesignerScene::printableRect() const
{
    const PageSettings &p = doc_.report().page;
    const QRectF paper = paperRect();
    return QRectF(p.marginLeft, p.marginTop, paper.width() - p.marginLeft - p.marginRight,
                  paper.height() - p.marginTop - p.marginBottom);
}

QRectF DesignerScene::bandBody(int band) const
{
    // An unknown band gives an empty rectangle. The tops come from the last sync() and the height
    // from the document, so both must describe the same bands.
    if (band < 0 || band >= int(bodyTop_.size()))
        return {};
    return QRectF(printableRect().left(), bodyTop_[size_t(band)], printableRect().width(), doc_.report().bands[size_t(band)].height);
}

int DesignerScene::bandAt(const QPointF &p) const
{
    if (p.x() < 0 || p.x() > paperRect().width())
        return -1;
    for (int b = 0; b < int(bodyTop_.size()); ++b) {
        // A band's area takes in the caption above its body and the gap below. The areas of
        // neighbouring bands meet exactly, and as the lower edge is excluded, a point between two
        // bands belongs to the second.
        const double top = bodyTop_[size_t(b)] - CaptionHeight;
        const double bottom = bodyTop_[size_t(b)] + doc_.report().bands[size_t(b)].height + BandGap;
        if (p.y() >= top && p.y() < bottom)
            return b;
    }
    return -1;
}

BandItem *DesignerScene::bandItem(int index) const
{
    return index >= 0 && index < int(bands_.size()) ? bands_[size_t(index)] : nullptr;
}

ObjectItem *DesignerScene::objectItem(const QString &name) const
{
    return objects_.value(name.toLower(), nullptr);
}

void DesignerScene::setCurrentBand(int band)
{
    if (band == currentBand_)
        return;
    currentBand_ = band;
    update();
    emit selectionInfoChanged();
}

void DesignerScene::sync()
{
    const ReportTemplate &t = doc_.report();
    const size_t n = t.bands.size();
    // Surplus items go from the end; the remaining ones are reused and get their new band further
    // down.
    while (bands_.size() > n) {
        BandItem *b = bands_.back();
        // Deleting a graphics item deletes its children. The object items are detached first
        // because objects_ still points to them; they get their new parent, or are removed, below.
        for (QGraphicsItem *child : b->childItems())
            child->setParentItem(nullptr);
        delete b;
        bands_.pop_back();
    }
    while (bands_.size() < n) {
        auto *b = new BandItem(this, int(bands_.size()));
        addItem(b);
        bands_.push_back(b);
    }
    const double width = t.page.size().width() - t.page.marginLeft - t.page.marginRight;
    // With a top margin of 10, the first body starts at 10 + CaptionHeight; if that band is 20
    // high, the second starts at 30 + 2 * CaptionHeight + BandGap.
    bodyTop_.assign(n, 0);
    double y = t.page.marginTop;
    for (size_t i = 0; i < n; ++i) {
        y += CaptionHeight;
        bodyTop_[i] = y;
        bands_[i]->setBand(int(i), t.bands[i], width);
        bands_[i]->setPos(t.page.marginLeft, y);
        y += t.bands[i].height + BandGap;
    }
    contentBottom_ = y;

    QSet<QString> seen;
    for (size_t b = 0; b < n; ++b) {
        const auto &objects = t.bands[b].objects;
        for (size_t i = 0; i < objects.size(); ++i) {
            const QString name = xh::report::objectName(objects[i]);
            // Items are found by lower-case name, so an object moved to another band or place
            // keeps its item and its selection. A changed name that differs in more than case gets
            // a new item.
            const QString key = name.toLower();
            ObjectItem *item = objects_.value(key, nullptr);
            if (!item) {
                item = new ObjectItem(this, name);
                objects_.insert(key, item);
            }
            if (item->parentItem() != bands_[b])
                item->setParentItem(bands_[b]);
            item->setObject(int(b), int(i), objects[i]);
            seen.insert(key);
        }
    }
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        // The entry leaves the table before the item dies. Deleting a selected item raises
        // selectionChanged, and a lookup made from there must not find it.
        ObjectItem *gone = it.value();
        it = objects_.erase(it);
        delete gone;
    }
    order_.removeIf([&](const QString &name) { return !objects_.contains(name.toLower()); });
    // If the current band was removed, the last one takes its place; without bands this gives -1,
    // meaning none.
    if (currentBand_ >= int(n))
        currentBand_ = int(n) - 1;
    const QRectF paper = paperRect();
    setSceneRect(paper.adjusted(-10, -10, 10, 10));
    update();
    emit selectionInfoChanged();
}

void DesignerScene::trackSelection()
{
    // Qt does not report the order of selection, so it is rebuilt: names already in order_ keep
    // their place, deselected ones drop out and new ones are added at the end.
    QList<ObjectItem *> fresh;
    QStringList now;
    for (QGraphicsItem *i : selectedItems())
        if (auto *o = dynamic_cast<ObjectItem *>(i)) {
            now << o->name();
            if (!order_.contains(o->name()))
                fresh << o;
        }
    order_.removeIf([&](const QString &n) { return !now.contains(n); });
    // Several objects selected at once have no order of their own, so they are sorted by band and
    // then by stacking order.
    std::sort(fresh.begin(), fresh.end(), [](ObjectItem *a, ObjectItem *b) {
        return std::make_pair(a->band(), a->zValue()) < std::make_pair(b->band(), b->zValue());
    });
    for (ObjectItem *o : fresh)
        order_ << o->name();
    emit selectionInfoChanged();
}

void DesignerScene::selectObjects(const QStringList &names)
{
    {
        // Keeps trackSelection() from running on each step, which would put the names in its own
        // order instead of the given one.
        const QSignalBlocker block(this);
        clearSelection();
        for (const QString &n : names)
            if (ObjectItem *o = objectItem(n))
                o->setSelected(true);
    }
    // Follows the order of names and skips those without an item. The current band ends up as that
    // of the last object found.
    order_.clear();
    for (const QString &n : names)
        if (ObjectItem *o = objectItem(n)) {
            order_ << o->name();
            currentBand_ = o->band();
        }
    update();
    emit selectionInfoChanged();
}

void DesignerScene::commitGeometry(const QString &name, const Geometry &geo, const QString &text)
{
    // Works on a copy from the document and gives it back as a change; an object that no longer
    // exists is skipped.
    std::optional<PlacedObject> p = doc_.find(name);
    if (!p)
        return;
    std::visit([&](auto &x) { x.geo = geo; }, p->object);
    doc_.changeObjects(text, {*p});
}

void DesignerScene::commitBandHeight(int band, double height)
{
    if (band < 0 || band >= int(doc_.report().bands.size()))
        return;
    Band b = doc_.report().bands[size_t(band)];
    b.height = height;
    doc_.changeBand(band, b);
}

void DesignerScene::commitMove()
{
    std::vector<PlacedObject> after;
    QHash<int, int> appended; // objects moved into a band go to its end, in order
    for (const QString &name : std::as_const(order_)) {
        ObjectItem *item = objectItem(name);
        std::optional<PlacedObject> p = doc_.find(name);
        // Objects whose position did not change are left out, so a plain click makes no document
        // change.
        if (!item || !p || !item->dragStart() || item->pos() == *item->dragStart())
            continue;
        QPointF local = item->pos();
        // The item's own position decides the band, not the mouse. Outside all bands, or in its
        // old one, the object keeps its band and its position relative to it.
        const int target = bandAt(item->scenePos());
        if (target >= 0 && target != p->band) {
            local = item->scenePos() - bandBody(target).topLeft();
            local.setY(std::max(0.0, snap(local.y())));
            local.setX(snap(local.x()));
            p->band = target;
            // Counts on from the objects already there: two objects moved into a band that holds
            // three get the indexes 3 and 4.
            p->index = int(doc_.report().bands[size_t(target)].objects.size()) + appended[target]++;
        }
        std::visit(
            [&](auto &x) {
                x.geo.left = local.x();
                x.geo.top = local.y();
            },
            p->object);
        after.push_back(*p);
    }
    // Cleared for all items before the document changes, so that no start position is left over
    // for the next drag.
    for (ObjectItem *item : std::as_const(objects_))
        item->forgetDragStart();
    if (!after.empty())
        doc_.changeObjects(QStringLiteral("移动对象"), after);
}

void DesignerScene::nudge(double dx, double dy, bool resize, bool fine)
{
    // Fine steps win over the grid; without a grid a step is 1 mm. The step is added and the
    // result is not snapped, so an object off the grid stays off it.
    const double step = fine ? 0.1 : (grid_ > 0 ? grid_ : 1);
    std::vector<PlacedObject> after;
    for (const QString &name : std::as_const(order_)) {
        std::optional<PlacedObject> p = doc_.find(name);
        if (!p)
            continue;
        std::visit(
            [&](auto &x) {
                if (resize) {
                    x.geo.width = std::max(DesignerMinSize, x.geo.width + dx * step);
                    // A line's height may go to zero or below, which lets it slope the other way.
                    // Width, and the height of other objects, stop at DesignerMinSize.
                    x.geo.height = std::holds_alternative<LineObject>(p->object) ? x.geo.height + dy * step
                                                                                : std::max(DesignerMinSize, x.geo.height + dy * step);
                } else {
                    x.geo.left += dx * step;
                    x.geo.top += dy * step;
                }
            },
            p->object);
        after.push_back(*p);
    }
    if (after.empty())
        return;
    // The last argument is the same for repeated nudges of one kind on the same selection, such as
    // "nudge:0:a,b" for moving a and b, and differs once either changes.
    doc_.changeObjects(resize ? QStringLiteral("调整大小") : QStringLiteral("移动对象"), after,
                       QStringLiteral("nudge:%1:%2").arg(resize).arg(order_.join(QLatin1Char(','))));
}

void DesignerScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, QColor(0x80, 0x80, 0x80));
    const QRectF paper = paperRect();
    painter->fillRect(paper.translated(1, 1), QColor(0x50, 0x50, 0x50));
    painter->fillRect(paper, Qt::white);
    painter->setPen(designerPen(QColor(0x70, 0x90, 0xc0), 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(printableRect());
}

void DesignerScene::mousePressEvent(QGraphicsSceneMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && insertKind_ >= 0) {
        const int band = bandAt(e->scenePos());
        if (band >= 0) {
            const QPointF local = e->scenePos() - bandBody(band).topLeft();
            // Disarms the insert before the signal goes out, so one click inserts one object. A
            // click outside the bands falls through to the normal handling and leaves the insert
            // armed.
            const int kind = std::exchange(insertKind_, -1);
            setCurrentBand(band);
            emit insertRequested(kind, band, QPointF(snap(std::max(0.0, local.x())), snap(std::max(0.0, local.y()))));
            e->accept();
            return;
        }
    }
    // The base class must go first: it updates the selection and picks the item that grabs the
    // mouse, and both are read below.
    QGraphicsScene::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    QGraphicsItem *grabber = mouseGrabberItem();
    if (auto *o = dynamic_cast<ObjectItem *>(grabber)) {
        setCurrentBand(o->band());
        if (!o->isResizing()) {
            dragging_ = true;
            // Qt moves all selected items along with the grabbed one, so each needs its start
            // position for commitMove() to compare with.
            for (QGraphicsItem *i : selectedItems())
                if (auto *s = dynamic_cast<ObjectItem *>(i))
                    s->rememberDragStart();
        }
    } else if (auto *b = dynamic_cast<BandItem *>(grabber)) {
        setCurrentBand(b->index());
    } else {
        setCurrentBand(bandAt(e->scenePos()));
    }
}

void DesignerScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *e)
{
    QGraphicsScene::mouseReleaseEvent(e);
    if (dragging_) {
        // Set only when a move began, so a resize or a click on a band does not reach
        // commitMove().
        dragging_ = false;
        commitMove();
    }
}

void DesignerScene::keyPressEvent(QKeyEvent *e)
{
    const bool resize = e->modifiers() & Qt::ShiftModifier;
    const bool fine = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Left: nudge(-1, 0, resize, fine); break;
    case Qt::Key_Right: nudge(1, 0, resize, fine); break;
    case Qt::Key_Up: nudge(0, -1, resize, fine); break;
    case Qt::Key_Down: nudge(0, 1, resize, fine); break;
    case Qt::Key_Delete: doc_.removeObjects(order_); break;
    case Qt::Key_Escape:
        insertKind_ = -1;
        clearSelection();
        break;
    // Other keys are left to the base class, which also decides whether the event is accepted;
    // hence the return before accept().
    default: QGraphicsScene::keyPressEvent(e); return;
    }
    e->accept();
}

void DesignerScene::dragEnterEvent(QGraphicsSceneDragDropEvent *e)
{
    e->setAccepted(e->mimeData()->hasFormat(FieldMime));
}

void DesignerScene::dragMoveEvent(QGraphicsSceneDragDropEvent *e)
{
    e->setAccepted(e->mimeData()->hasFormat(FieldMime) && bandAt(e->scenePos()) >= 0);
}

void DesignerScene::dropEvent(QGraphicsSceneDragDropEvent *e)
{
    const int band = bandAt(e->scenePos());
    // The data is two UTF-8 texts parted by a tab. Any other number of parts is refused, as is a
    // drop outside the bands.
    const QStringList parts = QString::fromUtf8(e->mimeData()->data(FieldMime)).split(QLatin1Char('\t'));
    if (band < 0 || parts.size() != 2) {
        e->ignore();
        return;
    }
    const QPointF local = e->scenePos() - bandBody(band).topLeft();
    e->acceptProposedAction();
    // The position is relative to the band's body. A drop on the caption has a negative y, which
    // is raised to 0 before snapping.
    emit fieldDropped(parts[0], parts[1], band, QPointF(snap(std::max(0.0, local.x())), snap(std::max(0.0, local.y()))));
}

} // namespace xh::report
