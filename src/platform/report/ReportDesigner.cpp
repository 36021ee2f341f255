/*
 * The designer window for a report template: fields and insert actions on the left and top, the
 * page in the middle, property editors on the right. Edits go to the DesignDocument, whose changed
 * signal leads back to documentChanged, which refreshes title, actions and editors; the widgets do
 * not update one another. The scene holds the selection and current band, and showSelection picks
 * the editor that fits them. The engine keeps a template of its own, which preview and save
 * replace and the destructor sets back to the last saved one.
 */
#include "ReportDesigner.h"

#include "DesignerEditors.h"
#include "DesignerPanels.h"
#include "DesignerScene.h"
#include "TemplateIO.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::report {

namespace {

const double Zooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};
constexpr double FitWidth = 0; // the zoom box's entry that fits the page into the view's width

QString mm(double v)
{
    return QString::number(v, 'f', 1);
}

} // namespace

// Order matters here: the widgets and actions must exist before setZoom and documentChanged run at
// the end, since these use the zoom box, the status label and the actions.
ReportDesigner::ReportDesigner(ReportEngine &engine, QWidget *parent)
    : QDialog(parent), engine_(engine), fileName_(engine.fileName()), data_(DesignData::fromEngine(engine)),
      doc_(std::make_unique<DesignDocument>(engine.report())), saved_(engine.report())
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // The scene is given the folder of the template file, or an empty string when the report has
    // no file.
    scene_ = new DesignerScene(*doc_, fileName_.isEmpty() ? QString() : QFileInfo(fileName_).absolutePath(), this);
    DesignView = new QGraphicsView(scene_);
    DesignView->setObjectName(QStringLiteral("DesignView"));
    DesignView->setDragMode(QGraphicsView::RubberBandDrag);
    DesignView->setRubberBandSelectionMode(Qt::IntersectsItemShape);
    DesignView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    DesignView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    DesignView->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);

    FieldTree = new DataTree(data_, true);
    FieldTree->setObjectName(QStringLiteral("FieldTree"));
    // The tree is a drag source and takes no drops itself; a field dropped on the page comes back
    // through the scene's fieldDropped signal.
    FieldTree->setDragEnabled(true);
    FieldTree->setDragDropMode(QAbstractItemView::DragOnly);

    PropertyStack = new QStackedWidget;
    PropertyStack->setObjectName(QStringLiteral("PropertyStack"));
    headEditor_ = new ReportHeadEditor;
    bandEditor_ = new BandEditor(data_);
    manyLabel_ = new QLabel;
    manyLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PropertyStack->addWidget(headEditor_);
    PropertyStack->addWidget(bandEditor_);
    PropertyStack->addWidget(manyLabel_);
    // There is one editor per object kind, stored in the order of objectKinds(). showSelection
    // picks the editor by the index of the ReportObject variant, so the kinds must be listed in
    // the order of the variant's alternatives.
    for (const ObjectKind &k : objectKinds()) {
        ObjectEditor *e = k.editor(data_, nullptr);
        editors_.push_back(e);
        PropertyStack->addWidget(e);
        connect(e, &ObjectEditor::edited, this, &ReportDesigner::objectEdited);
    }
    auto *propertyScroll = new QScrollArea;
    propertyScroll->setWidget(PropertyStack);
    propertyScroll->setWidgetResizable(true);
    propertyScroll->setMinimumWidth(300);

    auto *split = new QSplitter;
    split->addWidget(FieldTree);
    split->addWidget(DesignView);
    split->addWidget(propertyScroll);
    // Extra width goes to the page view; the side panels keep theirs when the window grows.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 0);
    split->setSizes({200, 700, 320});

    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buildActions(bar);

    StatusLabel = new QLabel;
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    layout->addWidget(StatusLabel);
    resize(1280, 820);

    connect(scene_, &DesignerScene::selectionInfoChanged, this, &ReportDesigner::showSelection);
    connect(scene_, &DesignerScene::insertRequested, this,
            [this](int kind, int band, QPointF pos) { addObject(kind, band, pos); });
    connect(scene_, &DesignerScene::fieldDropped, this, &ReportDesigner::addFieldMemo);
    connect(doc_.get(), &DesignDocument::changed, this, &ReportDesigner::documentChanged);
    connect(&doc_->undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);
    // A double click puts the field at the start of the current band, or of the first band when
    // none is current. Entries that are not fields are ignored, and with no bands addFieldMemo
    // does nothing.
    connect(FieldTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item->data(0, DataTree::KindRole).toInt() != DataTree::FieldEntry)
            return;
        const int band = scene_->currentBand() >= 0 ? scene_->currentBand() : 0;
        addFieldMemo(item->data(0, DataTree::DataSetRole).toString(), item->data(0, DataTree::FieldRole).toString(), band, {});
    });
    connect(bandEditor_, &BandEditor::edited, this, [this](int index, const Band &value, const QString &property) {
        // The band finds itself when its name has not changed, so the address is compared: a clash
        // is a different band with the same name.
        const Band *other = doc_->report().findBand(value.name);
        if (value.name.isEmpty() || (other && other != &doc_->report().bands[size_t(index)])) {
            // The refused value is still in the editor, so it is filled again from the document.
            // The message comes afterwards because showSelection can write to the status line too.
            showSelection();
            setStatus(QStringLiteral("数据带名称“%1”为空或已被使用。").arg(value.name));
            return;
        }
        // The key names the band and the property: editing Height of band 2 gives "band:2:Height".
        doc_->changeBand(index, value, QStringLiteral("band:%1:%2").arg(index).arg(property));
    });
    connect(headEditor_, &ReportHeadEditor::edited, this, [this](const ReportHead &h, const QString &property) {
        doc_->changeHead(h, QStringLiteral("修改%1").arg(property), QStringLiteral("head:") + property);
    });
    connect(headEditor_, &ReportHeadEditor::pageSetupRequested, this, &ReportDesigner::pageSetup);

    // A provisional zoom, as the view does not have its final width yet; showEvent fits the page
    // once the window is shown.
    setZoom(1);
    documentChanged();
    setStatus(data_.dataSets.isEmpty() ? QStringLiteral("没有数据集：字段列表是空的。")
                                       : QStringLiteral("把字段从左边拖到数据带上，或选择对象后在右边修改属性。"));
}

// saved_ is the template as it was on opening or at the last successful save, so whatever preview
// put into the engine since then is taken back.
ReportDesigner::~ReportDesigner()
{
    // The scene goes first, while the document it shows is still there, and tells no one.
    disconnect(scene_, nullptr, this, nullptr);
    // Left to the dialog as its parent, the scene would be deleted after the members, when doc_ is
    // already gone.
    delete scene_;
    // Unsaved edits never stay behind in the engine.
    engine_.setReport(saved_);
}

// Runs in the constructor before StatusLabel exists. The slots may use the label because they run
// later, but the body itself must not.
void ReportDesigner::buildActions(QToolBar *bar)
{
    auto action = [&](const QString &text, const char *name) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    ActSave = action(QStringLiteral("保存"), "ActSave");
    ActSave->setShortcut(QKeySequence::Save);
    ActPreview = action(QStringLiteral("预览"), "ActPreview");
    // Actions made by the undo stack follow it: they are enabled while there is something to undo
    // or redo, so showSelection leaves them alone.
    ActUndo = doc_->undoStack().createUndoAction(this, QStringLiteral("撤销"));
    ActUndo->setObjectName(QStringLiteral("ActUndo"));
    ActUndo->setShortcut(QKeySequence::Undo);
    ActRedo = doc_->undoStack().createRedoAction(this, QStringLiteral("重做"));
    ActRedo->setObjectName(QStringLiteral("ActRedo"));
    ActRedo->setShortcut(QKeySequence::Redo);
    ActDelete = action(QStringLiteral("删除"), "ActDelete");
    ActGrid = action(QStringLiteral("对齐网格"), "ActGrid");
    ActGrid->setCheckable(true);
    ActGrid->setChecked(true);
    ActPageSetup = action(QStringLiteral("页面设置"), "ActPageSetup");
    ActDeleteBand = action(QStringLiteral("删除数据带"), "ActDeleteBand");
    for (QAction *a : {ActSave, ActPreview, ActUndo, ActRedo})
        addAction(a);

    bar->addAction(ActSave);
    bar->addAction(ActPreview);
    bar->addSeparator();
    bar->addAction(ActUndo);
    bar->addAction(ActRedo);
    bar->addSeparator();
    const auto &kinds = objectKinds();
    for (int k = 0; k < int(kinds.size()); ++k) {
        QAction *a = action(kinds[size_t(k)].caption, "ActInsert");
        a->setObjectName(QStringLiteral("ActInsert_") + kinds[size_t(k)].element);
        a->setToolTip(QStringLiteral("添加%1：选择后在数据带上单击").arg(kinds[size_t(k)].caption));
        // Inserting takes two steps. This one tells the scene which kind is waiting; the click on
        // a band then raises insertRequested, which calls addObject with the same index into
        // objectKinds().
        connect(a, &QAction::triggered, this, [this, k] {
            if (doc_->report().bands.empty()) {
                setStatus(QStringLiteral("请先添加数据带。"));
                return;
            }
            scene_->setInsertKind(k);
            setStatus(QStringLiteral("在数据带上单击，放置%1。").arg(objectKinds()[size_t(k)].caption));
        });
        InsertActions << a;
        bar->addAction(a);
    }
    bar->addAction(ActDelete);
    bar->addSeparator();

    // The position in this list is cast to AlignMode below, so the captions must stay in the order
    // of that enum's values, and the loop's 8 must match their number.
    static const char *const alignTexts[] = {"左对齐", "右对齐", "顶端对齐", "底端对齐", "水平居中", "垂直居中", "同宽", "同高"};
    auto *alignMenu = new QMenu(this);
    for (int m = 0; m < 8; ++m) {
        QAction *a = alignMenu->addAction(QString::fromUtf8(alignTexts[m]));
        a->setObjectName(QStringLiteral("ActAlign%1").arg(m));
        connect(a, &QAction::triggered, this, [this, m] { align(AlignMode(m)); });
        AlignActions << a;
    }
    auto *alignButton = new QToolButton;
    alignButton->setText(QStringLiteral("对齐"));
    alignButton->setMenu(alignMenu);
    alignButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(alignButton);

    auto *bandMenu = new QMenu(this);
    for (BandKind k : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData, BandKind::DetailData, BandKind::GroupHeader,
                       BandKind::GroupFooter, BandKind::PageFooter, BandKind::Summary}) {
        QAction *a = bandMenu->addAction(bandCaption(k));
        a->setObjectName(QStringLiteral("ActBand_") + bandKindName(k));
        connect(a, &QAction::triggered, this, [this, k] { addBand(k); });
        BandActions << a;
    }
    auto *bandButton = new QToolButton;
    bandButton->setText(QStringLiteral("添加数据带"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    bar->addAction(ActDeleteBand);
    bar->addSeparator();
    bar->addAction(ActPageSetup);
    bar->addAction(ActGrid);
    ZoomBox = new QComboBox;
    ZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    // The entries carry the zoom factor as data; the box's handler reads it, and setZoom looks up
    // the matching entry by it.
    ZoomBox->addItem(QStringLiteral("页宽"), FitWidth);
    for (double z : Zooms)
        ZoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    bar->addWidget(ZoomBox);

    connect(ActSave, &QAction::triggered, this, &ReportDesigner::save);
    connect(ActPreview, &QAction::triggered, this, &ReportDesigner::preview);
    connect(ActDelete, &QAction::triggered, this, &ReportDesigner::deleteSelection);
    connect(ActDeleteBand, &QAction::triggered, this, &ReportDesigner::deleteBand);
    connect(ActPageSetup, &QAction::triggered, this, &ReportDesigner::pageSetup);
    // Connected after the action was checked, so the starting state does not reach the scene
    // through this signal.
    connect(ActGrid, &QAction::toggled, this, [this](bool on) { scene_->setGrid(on ? 1 : 0); });
    // activated is raised by the user's choice and not by setCurrentIndex, so setZoom can update
    // the box without being called again.
    connect(ZoomBox, &QComboBox::activated, this, [this](int i) { setZoom(ZoomBox->itemData(i).toDouble()); });
}

QString ReportDesigner::statusText() const
{
    return StatusLabel->text();
}

void ReportDesigner::setStatus(const QString &text)
{
    StatusLabel->setText(text);
}

// For messages that should not go by unnoticed: the text stays in the status line and also goes to
// the inform hook, if one is set.
void ReportDesigner::tell(const QString &text)
{
    setStatus(text);
    if (hooks_.inform)
        hooks_.inform(text);
}

// Called on document changes, on a change of the undo stack's clean state and after saving, so
// that the star matches isModified().
void ReportDesigner::updateTitle()
{
    const QString file = fileName_.isEmpty() ? QStringLiteral("（未命名）") : QFileInfo(fileName_).fileName();
    setWindowTitle(QStringLiteral("报表设计 - %1%2").arg(file, doc_->isModified() ? QStringLiteral(" *") : QString()));
}

// Null while the band editor, the report head editor or the label for several objects is in front.
ObjectEditor *ReportDesigner::currentObjectEditor() const
{
    auto *e = qobject_cast<ObjectEditor *>(PropertyStack->currentWidget());
    return e;
}

// Answers the document's changed signal. The editors are refilled as well, so a value taken back
// on the undo stack does not linger in them.
void ReportDesigner::documentChanged()
{
    headEditor_->setHead(doc_->head());
    updateTitle();
    showSelection();
}

// Chooses the property page by precedence: a single object, then several, then the current band,
// then the report head. Enables the delete and align actions to match, aligning from two objects
// up.
void ReportDesigner::showSelection()
{
    const QStringList selected = scene_->selectedObjects();
    const int band = scene_->currentBand();
    ActDelete->setEnabled(!selected.isEmpty());
    // as_const keeps the loop from detaching the shared Qt list.
    for (QAction *a : std::as_const(AlignActions))
        a->setEnabled(selected.size() >= 2);
    ActDeleteBand->setEnabled(band >= 0);
    if (selected.size() == 1) {
        // A selected name may no longer be in the document; the band or the report head is then
        // shown instead.
        if (const std::optional<PlacedObject> p = doc_->find(selected.first())) {
            // The variant's index is the editor's position in editors_, as set up in the
            // constructor.
            ObjectEditor *e = editors_[p->object.index()];
            e->setObject(p->object);
            PropertyStack->setCurrentWidget(e);
            const Geometry &g = objectGeometry(p->object);
            setStatus(QStringLiteral("%1：左 %2  上 %3  宽 %4  高 %5 mm")
                          .arg(xh::report::objectName(p->object), mm(g.left), mm(g.top), mm(g.width), mm(g.height)));
            return;
        }
    }
    if (selected.size() > 1) {
        manyLabel_->setText(QStringLiteral("已选择 %1 个对象").arg(selected.size()));
        PropertyStack->setCurrentWidget(manyLabel_);
        return;
    }
    // The scene's band index can lie past the end after bands were removed, so it is checked
    // before use.
    if (band >= 0 && band < int(doc_->report().bands.size())) {
        bandEditor_->setBand(band, doc_->report().bands[size_t(band)]);
        PropertyStack->setCurrentWidget(bandEditor_);
        return;
    }
    headEditor_->setHead(doc_->head());
    PropertyStack->setCurrentWidget(headEditor_);
}

// name is the one the document still knows the object by, while value may already carry a new one.
// Renames take their own path because they can be refused and because the selection goes by name.
void ReportDesigner::objectEdited(const QString &name, const ReportObject &value, const QString &property)
{
    const QString newName = xh::report::objectName(value);
    if (newName != name) {
        if (!doc_->changeObject(QStringLiteral("重命名"), name, value)) {
            // Puts the stored name back into the editor. The message follows, as showSelection
            // writes the object's position to the status line.
            showSelection();
            setStatus(QStringLiteral("对象名称“%1”为空或已被使用。").arg(newName));
            return;
        }
        // The old name no longer finds the object, so it is selected again under the new one.
        scene_->selectObjects({newName});
        return;
    }
    // The key joins object and property, with the object's name in lower case: Memo1 and Width
    // give "memo1:Width".
    doc_->changeObject(QStringLiteral("修改%1").arg(property), name, value, name.toLower() + QLatin1Char(':') + property);
}

bool ReportDesigner::save()
{
    // One copy is checked, written and remembered, so file, engine and saved_ hold the same
    // template.
    const ReportTemplate t = doc_->report();
    if (fileName_.isEmpty()) {
        tell(QStringLiteral("这张报表没有文件，不能保存。"));
        return false;
    }
    try {
        // What is written must load again: the loader's checks are the ones that count.
        parseTemplate(serializeTemplate(t));
    } catch (const TemplateError &e) {
        tell(QStringLiteral("报表没有保存：%1").arg(e.text()));
        return false;
    }
    try {
        saveTemplateFile(t, fileName_);
    } catch (const TemplateError &e) {
        tell(e.text());
        return false;
    }
    // Reached after the file has been written. On a failure above, the document stays marked as
    // modified and saved_ keeps the previous template.
    saved_ = t;
    engine_.setReport(t);
    doc_->markSaved();
    updateTitle();
    setStatus(QStringLiteral("已保存：%1").arg(QFileInfo(fileName_).fileName()));
    return true;
}

// Shows the edits as they stand, saved or not. The engine keeps this template until a save
// replaces it or the destructor restores saved_.
void ReportDesigner::preview()
{
    engine_.setReport(doc_->report());
    if (!engine_.prepareReport()) {
        tell(QStringLiteral("报表无法生成：%1").arg(engine_.errorText()));
        return;
    }
    engine_.showPreparedReport(this);
}

// Returns the new object's name, or an empty string when the kind or band is out of range or the
// document refuses the object.
QString ReportDesigner::addObject(int kind, int band, QPointF pos)
{
    if (kind < 0 || kind >= int(objectKinds().size()) || band < 0 || band >= int(doc_->report().bands.size()))
        return {};
    const ObjectKind &k = objectKinds()[size_t(kind)];
    ReportObject o = k.create();
    const QString name = doc_->uniqueObjectName(objectStem(o));
    // The kinds share no base to set these through, so the visitor is generic; each alternative of
    // ReportObject needs a name and a geo member.
    std::visit(
        [&](auto &x) {
            x.name = name;
            x.geo.left = pos.x();
            x.geo.top = pos.y();
        },
        o);
    if (!doc_->addObject(band, o, QStringLiteral("添加%1").arg(k.caption)))
        return {};
    // Selecting comes after adding, because the scene finds objects by name.
    scene_->selectObjects({name});
    DesignView->setFocus();
    return name;
}

QString ReportDesigner::addFieldMemo(const QString &dataSet, const QString &field, int band, QPointF pos)
{
    if (band < 0 || band >= int(doc_->report().bands.size()))
        return {};
    MemoObject m;
    m.name = doc_->uniqueObjectName(objectStem(m));
    // A new field is 30 mm wide and 6 mm high, with its top left corner at pos.
    m.geo = {pos.x(), pos.y(), 30, 6};
    m.vAlign = VAlign::Center;
    // Data set Orders and field Amount give [Orders."Amount"]. Both go into one arg() call, so a
    // percent sign in the first name is not taken for a placeholder.
    m.text = QStringLiteral("[%1.\"%2\"]").arg(dataSet, field);
    if (!doc_->addObject(band, m, QStringLiteral("添加字段")))
        return {};
    scene_->selectObjects({m.name});
    return m.name;
}

// Returns the new band's index, or -1 with the document's reason in the status line.
int ReportDesigner::addBand(BandKind kind)
{
    // Starting values for the new band come from the first data set: its name, and a condition on
    // its first field such as Orders."Id". With no data set or no field the condition is the
    // constant 1.
    const QString dataSet = data_.dataSets.isEmpty() ? QStringLiteral("frxDBDataset1") : data_.dataSets.first().name;
    const QString condition = data_.dataSets.isEmpty() || data_.dataSets.first().fields.isEmpty()
        ? QStringLiteral("1")
        : QStringLiteral("%1.\"%2\"").arg(data_.dataSets.first().name, data_.dataSets.first().fields.first());
    QString why;
    const int index = doc_->addBand(kind, scene_->currentBand(), dataSet, condition, &why);
    if (index < 0) {
        setStatus(why);
        return -1;
    }
    selectBand(index);
    return index;
}

void ReportDesigner::deleteBand()
{
    const int band = scene_->currentBand();
    if (band < 0 || band >= int(doc_->report().bands.size()))
        return;
    // Copied now, as the band is gone by the time the message is written.
    const QString name = doc_->report().bands[size_t(band)].name;
    // Cleared before the removal: afterwards the same index would mean the band that moved up, or
    // none.
    scene_->setCurrentBand(-1);
    doc_->removeBand(band);
    setStatus(QStringLiteral("已删除数据带 %1（可以撤销）。").arg(name));
}

void ReportDesigner::deleteSelection()
{
    const QStringList names = scene_->selectedObjects();
    if (names.isEmpty())
        return;
    doc_->removeObjects(names);
    setStatus(QStringLiteral("已删除 %1 个对象（可以撤销）。").arg(names.size()));
}

// The first selected object is the reference and stays as it is; the others are moved or resized
// to match it.
void ReportDesigner::align(AlignMode mode)
{
    const QStringList names = scene_->selectedObjects();
    if (names.size() < 2) {
        setStatus(QStringLiteral("请至少选择两个对象。"));
        return;
    }
    const std::optional<PlacedObject> first = doc_->find(names.first());
    if (!first)
        return;
    // With left 10 and width 30 here and another object 20 wide, Right sets its left to 10 + 30 -
    // 20 = 20, and CenterH to 10 + (30 - 20) / 2 = 15.
    const Geometry a = objectGeometry(first->object);
    std::vector<PlacedObject> after;
    for (int i = 1; i < names.size(); ++i) {
        std::optional<PlacedObject> p = doc_->find(names[i]);
        if (!p)
            continue;
        std::visit(
            [&](auto &x) {
                Geometry &g = x.geo;
                switch (mode) {
                case AlignMode::Left: g.left = a.left; break;
                case AlignMode::Right: g.left = a.left + a.width - g.width; break;
                case AlignMode::Top: g.top = a.top; break;
                case AlignMode::Bottom: g.top = a.top + a.height - g.height; break;
                case AlignMode::CenterH: g.left = a.left + (a.width - g.width) / 2; break;
                case AlignMode::CenterV: g.top = a.top + (a.height - g.height) / 2; break;
                case AlignMode::SameWidth: g.width = a.width; break;
                case AlignMode::SameHeight: g.height = a.height; break;
                }
            },
            p->object);
        after.push_back(*p);
    }
    // The changed copies go to the document together in one call, so aligning is a single change
    // and not one per object.
    doc_->changeObjects(QStringLiteral("对齐"), after);
}

void ReportDesigner::pageSetup()
{
    PageSetupDialog dlg(doc_->report().page, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Starts from the current head so that its other settings survive; just the page is replaced.
    // Cancelling the dialog changes nothing.
    ReportHead h = doc_->head();
    h.page = dlg.settings();
    doc_->changeHead(h, QStringLiteral("页面设置"));
}

// The scene is measured in millimetres, so the view's scale is the zoom times the screen's pixels
// per millimetre. FitWidth works the zoom out from the view's current width; it is not worked out
// again when the window is resized.
void ReportDesigner::setZoom(double zoom)
{
    const double screen = DesignView->logicalDpiX() / 25.4;
    const bool fit = zoom == FitWidth;
    if (fit) {
        const double width = scene_->sceneRect().width();
        // Two pixels are left spare. A scene 210 mm wide in a view of 1000 pixels at 96 dpi gives
        // 998 / (210 * 3.78), about 1.26. An empty scene falls back to 1.
        zoom = width > 0 ? (DesignView->viewport()->width() - 2) / (width * screen) : 1;
    }
    // The limits hold for a fitted zoom too, so a very wide page may still need scrolling.
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    const double px = zoom_ * screen;
    DesignView->setTransform(QTransform::fromScale(px, px));
    scene_->setPixelsPerMm(px);
    // Fitting selects the page width entry, whatever factor came out. A factor with no entry of
    // its own leaves the box as it was.
    const int i = ZoomBox->findData(fit ? FitWidth : zoom_);
    if (i >= 0)
        ZoomBox->setCurrentIndex(i);
}

void ReportDesigner::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. With shown_ this makes the fit happen once, so a zoom chosen later is kept.
    if (e->spontaneous() || shown_)
        return;
    // Opened at the page's top, the whole width of the page in view.
    shown_ = true;
    setZoom(FitWidth);
    DesignView->horizontalScrollBar()->setValue(DesignView->horizontalScrollBar()->minimum());
    DesignView->verticalScrollBar()->setValue(DesignView->verticalScrollBar()->minimum());
}

void ReportDesigner::selectObjects(const QStringList &names)
{
    scene_->selectObjects(names);
}

void ReportDesigner::selectBand(int band)
{
    // Objects come before bands in showSelection, so they have to be deselected for the band's
    // editor to appear.
    scene_->clearSelection();
    scene_->setCurrentBand(band);
    showSelection();
}

// Says whether the window may go. If the user agrees to save, a failed save keeps it open; if the
// user declines, or no ask hook is set, it closes and the edits are dropped.
bool ReportDesigner::mayClose()
{
    if (!doc_->isModified())
        return true;
    if (hooks_.ask && hooks_.ask(QStringLiteral("报表已修改，是否保存？")))
        return save();
    return true;
}

// QDialog sends both the Escape key and the window's close button here, so this one check covers
// them.
void ReportDesigner::reject()
{
    if (!mayClose())
        return;
    QDialog::reject();
}

} // namespace xh::report
