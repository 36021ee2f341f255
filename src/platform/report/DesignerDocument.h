// The template the report designer edits. Every change goes through an undo command
// (DesignerCommands.h) pushed on the document's undo stack; the views only read the
// template and listen to changed(). Objects are known by their names, which the document
// keeps unique (case-insensitive, as the loader checks them).
#pragma once

#include "ReportTemplate.h"

#include <QObject>
#include <QStringList>
#include <QUndoStack>
#include <optional>
#include <vector>

namespace xh::report {

// An object with its place: its band and its position among the band's objects.
struct PlacedObject {
    int band = 0;
    int index = 0;
    ReportObject object;
};

struct PlacedBand {
    int index = 0;
    Band band;
};

// The report's own settings.
struct ReportHead {
    QString name;
    bool doublePass = false;
    PageSettings page;
    bool operator==(const ReportHead &) const = default;
};

// What the designer calls each band kind.
QString bandCaption(BandKind kind);
// What new objects of the object's kind are named after: Memo (Memo1, Memo2 ...), Line ...
QString objectStem(const ReportObject &o);

class DesignDocument : public QObject {
    Q_OBJECT
public:
    // Objects without a name get one (Memo1, Line1 ...), so that every object can be
    // addressed; the document starts unmodified.
    explicit DesignDocument(ReportTemplate report, QObject *parent = nullptr);

    const ReportTemplate &report() const { return report_; }
    QUndoStack &undoStack() { return undo_; }
    bool isModified() const { return !undo_.isClean(); }
    void markSaved() { undo_.setClean(); }

    // The object of that name (case-insensitive) with its place.
    std::optional<PlacedObject> find(const QString &name) const;
    // stem1, stem2 ...: the first name no object has.
    QString uniqueObjectName(const QString &stem) const;
    QString uniqueBandName(BandKind kind) const;
    // Where a new band of that kind belongs, near the band given (or the last master band);
    // -1 with the reason when the template cannot take one more.
    int newBandIndex(BandKind kind, int near, QString *why) const;
    ReportHead head() const;

    // Edits, one undo step each -----------------------------------------------------------
    // New values of objects, found by their names (the values keep the names); an entry's
    // band and index say where it goes. A non-empty mergeKey folds the step into the last
    // one of the same key (typing in a property).
    void changeObjects(const QString &text, const std::vector<PlacedObject> &after, const QString &mergeKey = {});
    // A new value of one object, which may carry a new name (then it must be unused).
    bool changeObject(const QString &text, const QString &name, const ReportObject &value, const QString &mergeKey = {});
    // At the end of the band; the object's name must be unused.
    bool addObject(int band, const ReportObject &o, const QString &text);
    void removeObjects(const QStringList &names);
    // The band's settings; its objects stay as they are.
    void changeBand(int index, const Band &value, const QString &mergeKey = {});
    // A new band with a fresh name at its place; returns its index, or -1 with the reason.
    int addBand(BandKind kind, int near, const QString &dataSet, const QString &condition, QString *why);
    // The band and its objects.
    void removeBand(int index);
    void changeHead(const ReportHead &head, const QString &text, const QString &mergeKey = {});

    // What the commands do -----------------------------------------------------------------
    // Takes out the objects named by remove, then puts in insert at their places.
    void replaceObjects(const std::vector<PlacedObject> &remove, const std::vector<PlacedObject> &insert);
    void replaceBand(const std::optional<PlacedBand> &remove, const std::optional<PlacedBand> &insert);
    void setHead(const ReportHead &head);

signals:
    // After every change of the template, done, undone or redone.
    void changed();

private:
    bool nameTaken(const QString &name, const QString &except = {}) const;

    ReportTemplate report_;
    QUndoStack undo_;
};

} // namespace xh::report
