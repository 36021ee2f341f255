/*
 * Carries each edit of the template as two states, before and after. QUndoStack calls redo() as
 * soon as a command is pushed, so the push is what applies the edit, and undo() puts the earlier
 * state back through the same document method. A merge key gives a command its id; without one the
 * id is -1, which Qt does not merge.
 */
#include "DesignerCommands.h"

namespace xh::report {

namespace {
// The ids differ per class because Qt calls mergeWith() only for equal ids, which is what makes
// its static_cast valid.
enum CommandId { ObjectsId = 1, BandId, HeadId };
} // namespace

ObjectsCommand::ObjectsCommand(DesignDocument &doc, const QString &text, std::vector<PlacedObject> before,
                               std::vector<PlacedObject> after, QString mergeKey)
    : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)), mergeKey_(std::move(mergeKey))
{
}

void ObjectsCommand::redo()
{
    doc_.replaceObjects(before_, after_);
}

void ObjectsCommand::undo()
{
    doc_.replaceObjects(after_, before_);
}

int ObjectsCommand::id() const
{
    return mergeKey_.isEmpty() ? -1 : ObjectsId;
}

bool ObjectsCommand::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const ObjectsCommand *>(other);
    if (o->mergeKey_ != mergeKey_)
        return false;
    // before_ stays that of the first step, so 1, 12, 123 typed in a row undo at once to the value
    // before 1.
    after_ = o->after_;
    return true;
}

BandCommand::BandCommand(DesignDocument &doc, const QString &text, std::optional<PlacedBand> before,
                         std::optional<PlacedBand> after, QString mergeKey)
    : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)), mergeKey_(std::move(mergeKey))
{
}

void BandCommand::redo()
{
    doc_.replaceBand(before_, after_);
}

void BandCommand::undo()
{
    doc_.replaceBand(after_, before_);
}

int BandCommand::id() const
{
    return mergeKey_.isEmpty() ? -1 : BandId;
}

bool BandCommand::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const BandCommand *>(other);
    if (o->mergeKey_ != mergeKey_)
        return false;
    after_ = o->after_;
    return true;
}

HeadCommand::HeadCommand(DesignDocument &doc, const QString &text, ReportHead before, ReportHead after, QString mergeKey)
    : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after)), mergeKey_(std::move(mergeKey))
{
}

void HeadCommand::redo()
{
    doc_.setHead(after_);
}

void HeadCommand::undo()
{
    doc_.setHead(before_);
}

int HeadCommand::id() const
{
    return mergeKey_.isEmpty() ? -1 : HeadId;
}

bool HeadCommand::mergeWith(const QUndoCommand *other)
{
    const auto *o = static_cast<const HeadCommand *>(other);
    if (o->mergeKey_ != mergeKey_)
        return false;
    after_ = o->after_;
    return true;
}

} // namespace xh::report
