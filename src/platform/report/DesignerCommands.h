// The undo steps of the report designer. Each keeps the values before and after the
// change and hands them to the document, which does the work; steps of one merge key in a
// row (typing in a property) become one.
#pragma once

#include "DesignerDocument.h"

#include <QUndoCommand>

namespace xh::report {

// Objects changed, moved (also into other bands), added (no before) or removed (no after).
class ObjectsCommand : public QUndoCommand {
public:
    ObjectsCommand(DesignDocument &doc, const QString &text, std::vector<PlacedObject> before, std::vector<PlacedObject> after,
                   QString mergeKey = {});
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    DesignDocument &doc_;
    std::vector<PlacedObject> before_, after_;
    QString mergeKey_;
};

// A band changed, added (no before) or removed with its objects (no after).
class BandCommand : public QUndoCommand {
public:
    BandCommand(DesignDocument &doc, const QString &text, std::optional<PlacedBand> before, std::optional<PlacedBand> after,
                QString mergeKey = {});
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    DesignDocument &doc_;
    std::optional<PlacedBand> before_, after_;
    QString mergeKey_;
};

// The report's name, double pass and page settings.
class HeadCommand : public QUndoCommand {
public:
    HeadCommand(DesignDocument &doc, const QString &text, ReportHead before, ReportHead after, QString mergeKey = {});
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    DesignDocument &doc_;
    ReportHead before_, after_;
    QString mergeKey_;
};

} // namespace xh::report
