// The report designer: opens on the template an engine holds, with the engine's data
// sets and their fields, and edits it through undo steps: add, select, move, resize,
// align and delete objects, a memo's text and expressions (with a field and function
// picker), fonts, frames, bands and their heights, and the page settings. Preview lays
// the edited template out with the engine's data; saving writes it back to the file the
// engine loaded it from, after checking that the loader takes it.
//
// The window opens no message boxes of its own: messages go to its status line, and the
// question about unsaved changes and the notices of failures go to the hooks its caller
// installs.
#pragma once

#include "DesignerDocument.h"
#include "ExpressionEditor.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGraphicsView;
class QLabel;
class QStackedWidget;
class QToolBar;

namespace xh::report {

class BandEditor;
class DesignerScene;
class ObjectEditor;
class ReportHeadEditor;

enum class AlignMode { Left, Right, Top, Bottom, CenterH, CenterV, SameWidth, SameHeight };

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // A Yes/No question; true for Yes.
        std::function<bool(const QString &)> ask;
        // A failure the user must see (saving failed, the preview could not be laid out).
        std::function<void(const QString &)> inform;
    };

    explicit ReportDesigner(ReportEngine &engine, QWidget *parent = nullptr);
    ~ReportDesigner() override;
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    DesignDocument &document() { return *doc_; }
    DesignerScene *scene() const { return scene_; }
    const DesignData &designData() const { return data_; }
    QString fileName() const { return fileName_; }
    QString statusText() const;
    // The editor showing the selected object, nullptr when none shows.
    ObjectEditor *currentObjectEditor() const;
    BandEditor *bandEditor() const { return bandEditor_; }
    ReportHeadEditor *reportEditor() const { return headEditor_; }
    double zoom() const { return zoom_; }

    QGraphicsView *DesignView;
    DataTree *FieldTree;
    QStackedWidget *PropertyStack;
    QLabel *StatusLabel;
    QComboBox *ZoomBox;
    QAction *ActSave;
    QAction *ActPreview;
    QAction *ActUndo;
    QAction *ActRedo;
    QAction *ActDelete;
    QAction *ActGrid;
    QAction *ActPageSetup;
    QAction *ActDeleteBand;
    QList<QAction *> InsertActions;   // one per object kind, in the order of objectKinds()
    QList<QAction *> BandActions;     // one per band kind, in the order of BandKind
    QList<QAction *> AlignActions;    // in the order of AlignMode

public slots:
    // Writes the template to the engine's file when the loader takes it; false (with the
    // reason told) when it does not or the file cannot be written.
    bool save();
    void preview();
    // 1 is real size; 0 fits the page into the view's width.
    void setZoom(double zoom);
    // A new object of kind (an index of objectKinds()) in the band at a place (mm); its name
    // is returned, empty when it could not be added.
    QString addObject(int kind, int band, QPointF pos);
    // A memo showing a field.
    QString addFieldMemo(const QString &dataSet, const QString &field, int band, QPointF pos);
    int addBand(BandKind kind);
    void deleteBand();
    void deleteSelection();
    // Lines the selected objects up with the one selected first.
    void align(AlignMode mode);
    void pageSetup();
    void selectObjects(const QStringList &names);
    void selectBand(int band);

    // Closes the window, asking first about unsaved changes.
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private slots:
    void showSelection();
    void documentChanged();
    void objectEdited(const QString &name, const xh::report::ReportObject &value, const QString &property);

private:
    void buildActions(QToolBar *bar);
    void setStatus(const QString &text);
    void tell(const QString &text);
    // Asks about unsaved changes; true when the window may close.
    bool mayClose();
    void updateTitle();

    ReportEngine &engine_;
    QString fileName_;
    DesignData data_;
    std::unique_ptr<DesignDocument> doc_;
    DesignerScene *scene_ = nullptr;
    std::vector<ObjectEditor *> editors_; // by object kind
    BandEditor *bandEditor_ = nullptr;
    ReportHeadEditor *headEditor_ = nullptr;
    QLabel *manyLabel_ = nullptr;
    Hooks hooks_;
    ReportTemplate saved_; // what the engine holds again when the window closes
    double zoom_ = 1;
    bool shown_ = false;
};

} // namespace xh::report
