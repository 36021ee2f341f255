/*
 * Carries a product editor request through the general form registry and back, and opens the
 * picture window the same way. ProductEditorRequest uses the fields OpenRequest has and puts the
 * rest into details; GoodsEditorRequestOf unpacks them by the same keys, so the two must change
 * together.
 */
#include "client/pickers/GoodsEditorOpener.h"

#include <QApplication>

namespace xh::client {

namespace {

const QString &picturesOf(PictureOwnerKind kind)
{
    // The availability test and the opening both choose their form here, so they cannot disagree
    // on it.
    return kind == PictureOwnerKind::Staff ? Openable::StaffPictures : Openable::ProductPictures;
}

} // namespace

OpenRequest ProductEditorRequest(const GoodsEditorRequest &r)
{
    OpenRequest q;
    q.owner = QApplication::activeWindow();
    q.id = r.goodsId;
    // Any editMode other than 0 becomes Edit and is read back as 1, so a 2 would not survive the
    // round trip.
    q.mode = r.editMode == 0 ? OpenMode::New : OpenMode::Edit;
    q.caller = r.caller;
    q.typeId = r.defaultTypeId;
    q.typeName = r.defaultTypeName;
    q.details.insert(QStringLiteral("callerKind"), r.callerKind);
    q.details.insert(QStringLiteral("priceColumn"), r.priceColumn);
    q.details.insert(QStringLiteral("columnSlots"), QVariant::fromValue(r.columnSlots));
    return q;
}

GoodsEditorRequest GoodsEditorRequestOf(const OpenRequest &q)
{
    GoodsEditorRequest r;
    // A key absent from details reads as 0, an empty text or default column slots, not as an
    // error.
    r.callerKind = q.details.value(QStringLiteral("callerKind")).toInt();
    r.editMode = q.mode == OpenMode::New ? 0 : 1;
    r.goodsId = int(q.id);
    r.defaultTypeId = q.typeId;
    r.defaultTypeName = q.typeName;
    r.priceColumn = q.details.value(QStringLiteral("priceColumn")).toString();
    r.columnSlots = q.details.value(QStringLiteral("columnSlots")).value<ListColumnSlots>();
    r.caller = q.caller;
    return r;
}

bool GoodsEditorAvailable()
{
    return Forms().opens(Openable::Product, OpenMode::Edit);
}

bool OpenGoodsEditor(const GoodsEditorRequest &request)
{
    const OpenRequest q = ProductEditorRequest(request);
    // Asks about the mode requested, New or Edit, whereas GoodsEditorAvailable asks about Edit
    // only.
    if (!Forms().opens(Openable::Product, q.mode))
        return false;
    Forms().open(Openable::Product, q);
    return true;
}

bool PictureManagerAvailable(PictureOwnerKind kind)
{
    return Forms().opens(picturesOf(kind), OpenMode::Edit);
}

bool ShowPictureManager(PictureOwnerKind kind, qint64 ownerId)
{
    if (!PictureManagerAvailable(kind))
        return false;
    OpenRecord(picturesOf(kind), QApplication::activeWindow(), ownerId, OpenMode::Edit);
    return true;
}

} // namespace xh::client
