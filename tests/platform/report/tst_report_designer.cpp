// The report designer, driven offscreen through its real widgets: it opens on an engine's
// template with the engine's data sets and functions; objects are moved and resized with
// the mouse, re-texted in the property editor and the expression dialog, added, aligned
// and deleted; bands and page settings change; every step can be undone; saving writes a
// file the loader takes, and the engine lays the saved file out with the changes.
#include "reporttestutil.h"

#include "platform/report/DesignerEditors.h"
#include "platform/report/DesignerPanels.h"
#include "platform/report/DesignerScene.h"
#include "platform/report/Expression.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateIO.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace xh::report;

// alignsToTheObjectSelectedFirst takes its expected Geometry from a table column, and addColumn
// and QFETCH need a metatype for that. The macro must stand at global scope, so it cannot move
// into the namespace below.
Q_DECLARE_METATYPE(xh::report::Geometry)

namespace xh::report {
// QCOMPARE finds this overload by argument-dependent lookup, so it has to live in the namespace of
// Geometry. Without it a failed comparison would report no values. Qt Test frees the returned
// string, so it must be one that QTest::toString allocated.
char *toString(const Geometry &g)
{
    return QTest::toString(QStringLiteral("{%1, %2, %3, %4}").arg(g.left).arg(g.top).arg(g.width).arg(g.height));
}
} // namespace xh::report

namespace {

// An unreadable file gives an empty array, the same as an empty file. The tests compare these
// bytes before and after a step to see whether the template on disk was touched.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the first text on the 0-based page that was printed from the named template object, or
// null when the page or the text is missing. An object in a data band prints once per row, and
// only its first print is found. The pointer leads into doc, so doc must outlive it.
const TextPrim *textOf(const PageDocument &doc, int page, const QString &object)
{
    if (page >= doc.pageCount())
        return nullptr;
    for (const Primitive &p : doc.pages[size_t(page)].items)
        if (const auto *t = std::get_if<TextPrim>(&p); t && t->object == object)
            return t;
    return nullptr;
}

// A missing object gives {-1, -1, -1, -1}, so a comparison fails with a readable value instead of
// reading an empty optional.
Geometry geoOf(DesignDocument &doc, const QString &name)
{
    const std::optional<PlacedObject> p = doc.find(name);
    return p ? objectGeometry(p->object) : Geometry{-1, -1, -1, -1};
}

QString memoText(DesignDocument &doc, const QString &name)
{
    const std::optional<PlacedObject> p = doc.find(name);
    // m points into the local copy p, so the text has to be copied out before the function
    // returns.
    const auto *m = p ? std::get_if<MemoObject>(&p->object) : nullptr;
    return m ? m->text : QStringLiteral("<none>");
}

// A template of one band with two memos, for alignment and band edits.
const QByteArray TwoMemos = R"(<report format="xh-report" version="1">
  <band kind="reportTitle" name="ReportTitle1" height="30">
    <memo name="A" left="10" top="5" width="40" height="6">甲</memo>
    <memo name="B" left="60" top="12" width="20" height="10">乙</memo>
  </band>
  <band kind="masterData" name="MasterData1" dataSet="frxDBDataset1" height="8">
    <memo name="Name" left="0" top="0" width="50" height="8">[frxDBDataset1."品名"]</memo>
  </band>
</report>)";

} // namespace

// Each test starts from its own copy of the bill60 template, made by init(), and calls open()
// itself, because some tests put another template in its place first and some need no designer at
// all. Edits go through the designer; results are read from its document, from the saved file, or
// from a second engine that loads that file.
class TstReportDesigner : public QObject {
    Q_OBJECT

private:
    // Replaced before each test; replacing it deletes the previous test's directory with its
    // files.
    std::unique_ptr<QTemporaryDir> dir;
    // The engines are given the addresses of these three sources. They are declared before engine
    // so that they are destroyed after it.
    DataSetSource lines{xh::test::billLines(12)};
    DataSetSource header{xh::test::billHeader()};
    DataSetSource closed; // a data set with no columns, as a closed CltPrint
    std::unique_ptr<ReportEngine> engine;
    // Built on a reference to *engine, so it has to go first: declared after engine, and reset
    // before it in cleanup().
    std::unique_ptr<ReportDesigner> designer;
    // What the designer's hooks received: told holds the messages, asked the yes/no questions. An
    // empty told after a save or a preview means that nothing was complained about.
    QStringList told, asked;
    // The reply the question hook gives; set it before the action that asks.
    bool answer = false;

    // The designer loads this file and also saves to it, so reading it back shows what was really
    // saved.
    QString file() const { return dir->filePath(QStringLiteral("ss_service1.fr3")); }

    // Gives an engine the data and functions that the templates name. The designer's engine and
    // each fresh engine that lays out a saved file go through here, so differences between their
    // layouts come from the template alone.
    void bindData(ReportEngine &e)
    {
        e.setDataSource(QStringLiteral("frxDBDataset1"), &lines);
        e.setDataSource(QStringLiteral("frxDBDataset2"), &header);
        e.setDataSource(QStringLiteral("frxDBDataset3"), &closed);
        e.addFunction(QStringLiteral("function AmtToCN(dAmt: Double): String;"), QStringLiteral("小写金额转大写"), QString());
        e.addFunction(QStringLiteral("function Twice(x: Double): Double;"), QStringLiteral("测试函数"), QStringLiteral("两倍"));
        // One handler serves both functions. The name is compared without regard to case; Twice
        // doubles its first argument, and any other name gives the fixed text （大写）.
        e.setUserFunctionHandler([](const QString &name, const QVariantList &a) {
            return name.compare(QLatin1String("Twice"), Qt::CaseInsensitive) == 0 ? QVariant(valueNumber(a.value(0)) * 2)
                                                                                 : QVariant(QStringLiteral("（大写）"));
        });
        // A fixed report time: the Printed memo shows [Date] and [Time], and two layouts compared
        // line by line must not differ because the clock moved on.
        e.setReportDateTime(QDateTime(QDate(2017, 8, 4), QTime(9, 30)));
    }

    // With no argument the bill60 copy from init() is opened; otherwise xml overwrites that copy
    // first. Either way the template comes from file(), so title, saving and reloading work the
    // same for both.
    void open(const QByteArray &xml = {})
    {
        if (!xml.isEmpty()) {
            // The inner block closes f, which flushes the text to disk before the engine loads the
            // file.
            QFile f(file());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(xml);
        }
        engine = std::make_unique<ReportEngine>();
        // Data sets and functions are bound before the designer is built on the engine, because
        // its field tree offers what the engine knows.
        bindData(*engine);
        engine->loadFromFile(file());
        designer = std::make_unique<ReportDesigner>(*engine);
        // The first hook takes a question and returns the prepared answer, the second takes a
        // message. Both only record, so a test can check how often the user would have been
        // disturbed and with what words.
        designer->setHooks({[this](const QString &q) {
                                asked << q;
                                return answer;
                            },
                            [this](const QString &t) { told << t; }});
        designer->show();
        // Mouse positions are worked out from the view's size and scroll position, which are
        // settled only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(designer.get()));
    }

    // A freshly loaded engine on the saved file, laid out.
    PageDocument layOutSaved()
    {
        // A new engine knows nothing of the designer's unsaved edits, so the pages show just what
        // is in the file.
        ReportEngine e;
        bindData(e);
        e.loadFromFile(file());
        // A failed layout is only logged here, and the caller's checks on the returned pages
        // decide the test.
        if (!e.prepareReport())
            qWarning("layout failed: %s", qPrintable(e.errorText()));
        return e.preparedPages();
    }

    // Scene millimetres to viewport pixels. The result is rounded to a whole pixel and holds only
    // for the present scroll position, so scroll first and map afterwards.
    QPoint viewPoint(const QPointF &scenePos)
    {
        return designer->DesignView->mapFromScene(scenePos);
    }
    // Scrolls the object into view as a side effect, which is why its result can be passed
    // straight to viewPoint(). The object must exist.
    QPointF centreOf(const QString &name)
    {
        ObjectItem *item = designer->scene()->objectItem(name);
        designer->DesignView->ensureVisible(item);
        const Geometry g = item->geometry();
        // An item's own coordinates start at its top left corner, so half the size is the centre:
        // for a 95 × 7 memo that is (47.5, 3.5), which mapToScene then moves to the memo's place
        // on the page.
        return item->mapToScene(QPointF(g.width / 2, g.height / 2));
    }
    // Presses, moves and releases the left button between two scene points. Both ends are mapped
    // before the press, so the path stays fixed even if the view changes during the drag.
    void drag(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers mods = {})
    {
        QWidget *vp = designer->DesignView->viewport();
        const QPoint a = viewPoint(from), b = viewPoint(to);
        QTest::mousePress(vp, Qt::LeftButton, mods, a);
        // Two steps on the way make the scene see a movement under way, not one jump; the last
        // move lands exactly on b, free of the rounding of the thirds.
        QTest::mouseMove(vp, a + (b - a) / 3);
        QTest::mouseMove(vp, a + (b - a) * 2 / 3);
        QTest::mouseMove(vp, b);
        QTest::mouseRelease(vp, Qt::LeftButton, mods, b);
    }
    // Does not scroll: the point must already be in view, or the click misses the viewport.
    void click(const QPointF &at)
    {
        QTest::mouseClick(designer->DesignView->viewport(), Qt::LeftButton, {}, viewPoint(at));
    }
    template <typename T>
    T *editorControl(const char *name)
    {
        // Looks only on the page now showing, since editors for different kinds may use the same
        // control names. Select the object first; the result is null when that page has no such
        // control.
        QWidget *page = designer->PropertyStack->currentWidget();
        return page ? page->findChild<T *>(QLatin1String(name)) : nullptr;
    }

private slots:
    // Runs before every test function and every data row, so no test sees another's edits.
    void init()
    {
        // QFile::copy never overwrites, so the copy below needs a fresh, empty directory.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QFile::copy(xh::test::reportFixture(QStringLiteral("bill60.fr3")), file()));
        // The copy takes over the permissions of its source; if the fixture is read-only, saving
        // would fail without this.
        QFile::setPermissions(file(), QFile::ReadOwner | QFile::WriteOwner);
        told.clear();
        asked.clear();
        answer = false;
    }
    // Runs after failed tests too. The designer refers to the engine and must be destroyed before
    // it.
    void cleanup()
    {
        designer.reset();
        engine.reset();
    }

    void opensOnTheTemplateWithItsDataSetsAndFunctions()
    {
        open();
        // Data sets with columns, in the order given; a closed one has no fields to offer.
        QCOMPARE(designer->designData().dataSetNames(), (QStringList{"frxDBDataset1", "frxDBDataset2"}));
        QVERIFY(designer->FieldTree->fieldItem(QStringLiteral("frxDBDataset1"), QStringLiteral("品名")));
        QVERIFY(designer->FieldTree->fieldItem(QStringLiteral("frxDBDataset2"), QStringLiteral("单号")));
        QVERIFY(designer->FieldTree->entryItem(QStringLiteral("Twice")));
        // TotalPages# is not registered in bindData(); the tree has to offer the built-in entries
        // beside the user's functions.
        QVERIFY(designer->FieldTree->entryItem(QStringLiteral("TotalPages#")));
        // Every band and every object of the template is on the page, at its place.
        const ReportTemplate t = loadTemplateFile(file());
        // Opening alone must not alter the template, not even by filling in defaults.
        QCOMPARE(designer->document().report(), t);
        int objects = 0;
        for (int b = 0; b < int(t.bands.size()); ++b) {
            QVERIFY(designer->scene()->bandItem(b));
            const QRectF body = designer->scene()->bandBody(b);
            // One scene unit is one millimetre, so the heights compare directly.
            QCOMPARE(body.height(), t.bands[size_t(b)].height);
            for (const ReportObject &o : t.bands[size_t(b)].objects) {
                ObjectItem *item = designer->scene()->objectItem(xh::report::objectName(o));
                QVERIFY2(item, qPrintable(xh::report::objectName(o)));
                // An object's left and top count from the top left corner of its band's body, not
                // from the page.
                QCOMPARE(item->scenePos(), body.topLeft() + QPointF(objectGeometry(o).left, objectGeometry(o).top));
                ++objects;
            }
        }
        // Guards the loops above, which would also pass on a template with no bands or objects.
        QCOMPARE(objects, 21);
        QVERIFY(designer->windowTitle().contains(QStringLiteral("ss_service1.fr3")));
        QVERIFY(!designer->windowTitle().contains(QLatin1Char('*')));
        // A data set taken away is no longer offered.
        engine->setDataSource(QStringLiteral("frxDBDataset1"), nullptr);
        // The engine still lists the closed data set; leaving out sets without columns is done in
        // DesignData::fromEngine, as the next check shows.
        QCOMPARE(engine->dataSourceNames(), (QStringList{"frxDBDataset2", "frxDBDataset3"}));
        QCOMPARE(DesignData::fromEngine(*engine).dataSetNames(), QStringList{"frxDBDataset2"});
        // Set again, the data set goes to the end of the list, not to its old place, and is listed
        // in the spelling given this time.
        engine->setDataSource(QStringLiteral("FRXDBDATASET1"), &lines);
        QCOMPARE(engine->dataSourceNames().last(), QStringLiteral("FRXDBDATASET1"));

        // The picture for the docs: a memo selected, its properties on the right.
        designer->selectObjects({QStringLiteral("Customer")});
        // Lets the property editor and the selection repaint before the window is grabbed.
        QApplication::processEvents();
        const QImage shot = designer->grab().toImage();
        QVERIFY(!shot.isNull());
        if (qEnvironmentVariableIsSet("XH_SCREENSHOT_DIR"))
            QVERIFY(shot.save(QDir(qEnvironmentVariable("XH_SCREENSHOT_DIR")).filePath(QStringLiteral("designer.png"))));
    }

    void aMovedAndRetextedMemoIsSavedAndPrintedSo()
    {
        open();
        // Laid out while the file is still the untouched fixture. It is kept to the end because
        // was points into it.
        const PageDocument before = layOutSaved();
        const TextPrim *was = textOf(before, 0, QStringLiteral("Customer"));
        QVERIFY(was);
        QCOMPARE(was->text, QStringLiteral("客户：翔衡广告"));

        // Dragged 30 mm to the left and 2 mm down with the mouse (whole millimetres on the grid).
        const QPointF from = centreOf(QStringLiteral("Customer"));
        drag(from, from + QPointF(-30, 2));
        // Customer starts at left 95, top 20, so (-30, +2) gives 65 and 22; width and height stay
        // as they were.
        QCOMPARE(geoOf(designer->document(), QStringLiteral("Customer")), (Geometry{65, 22, 95, 7}));
        QCOMPARE(designer->document().find(QStringLiteral("Customer"))->band, 0);
        QVERIFY(designer->windowTitle().endsWith(QLatin1Char('*')));

        // Re-texted in its property editor: the selected memo's editor is showing.
        auto *text = editorControl<QPlainTextEdit>("TextEdit");
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), QStringLiteral("客户：[frxDBDataset2.\"客户\"]"));
        text->selectAll();
        // Replaces the selected text. Together with the insertion at the end this makes several
        // edits of one memo, which must merge into a single undo step.
        text->insertPlainText(QStringLiteral("客户名称："));
        text->moveCursor(QTextCursor::End);
        text->insertPlainText(QStringLiteral("[frxDBDataset2.\"客户\"]"));
        QCOMPARE(memoText(designer->document(), QStringLiteral("Customer")), QStringLiteral("客户名称：[frxDBDataset2.\"客户\"]"));
        // The move and the typing are two steps, however many keys were typed.
        QCOMPARE(designer->document().undoStack().count(), 2);

        designer->ActSave->trigger();
        QCOMPARE(told, QStringList());
        QVERIFY(!designer->windowTitle().endsWith(QLatin1Char('*')));

        const ReportTemplate saved = loadTemplateFile(file());
        const auto *memo = std::get_if<MemoObject>(saved.findObject(QStringLiteral("Customer")));
        QVERIFY(memo);
        QCOMPARE(memo->geo, (Geometry{65, 22, 95, 7}));
        QCOMPARE(memo->text, QStringLiteral("客户名称：[frxDBDataset2.\"客户\"]"));

        // Laid out: the memo prints 30 mm further left, 2 mm lower, with its new text, and
        // nothing else on the pages changed.
        const PageDocument after = layOutSaved();
        const TextPrim *now = textOf(after, 0, QStringLiteral("Customer"));
        QVERIFY(now);
        QCOMPARE(now->text, QStringLiteral("客户名称：翔衡广告"));
        QCOMPARE(now->rect, was->rect.translated(-30, 2));
        QCOMPARE(after.pageCount(), before.pageCount());
        const QStringList a = before.dump().split(QLatin1Char('\n')), b = after.dump().split(QLatin1Char('\n'));
        // The dumps are compared by line number, which makes sense only while both have the same
        // number of lines.
        QCOMPARE(a.size(), b.size());
        QStringList changed;
        for (int i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                changed << b[i];
        // One line holds both the place and the text of the memo, so two edits still change just
        // one line.
        QCOMPARE(changed.size(), 1);
        QVERIFY2(changed[0].contains(QStringLiteral("Customer")), qPrintable(changed[0]));
    }

    void everyStepCanBeUndoneAndRedone()
    {
        open();
        // A copy, not a reference: the document goes on changing, and the undone state is compared
        // with this one.
        const ReportTemplate original = designer->document().report();
        designer->selectObjects({QStringLiteral("BillNo")});
        designer->DesignView->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(designer->DesignView, Qt::Key_Right);
        QCOMPARE(geoOf(designer->document(), QStringLiteral("BillNo")).left, 3.0);
        auto *size = editorControl<QDoubleSpinBox>("SizeBox");
        QVERIFY(size);
        // A spin box signals only a real change, so 14 must differ from the memo's size in the
        // fixture to count as a step.
        size->setValue(14);
        QTest::keyClick(designer->DesignView, Qt::Key_Delete);
        QVERIFY(!designer->document().find(QStringLiteral("BillNo")));
        const ReportTemplate edited = designer->document().report();
        // Three arrow keys are one step, the font size one, the deletion one.
        QCOMPARE(designer->document().undoStack().count(), 3);

        for (int i = 0; i < 3; ++i)
            designer->ActUndo->trigger();
        QCOMPARE(designer->document().report(), original);
        // Undoing back to the loaded state makes the document unmodified again; modified means
        // different from the file, not that something was once edited.
        QVERIFY(!designer->document().isModified());
        QVERIFY(designer->scene()->objectItem(QStringLiteral("BillNo")));
        for (int i = 0; i < 3; ++i)
            designer->ActRedo->trigger();
        QCOMPARE(designer->document().report(), edited);
        QVERIFY(!designer->scene()->objectItem(QStringLiteral("BillNo")));

        // After saving, undoing makes the template differ from its file again.
        QVERIFY(designer->save());
        // Saving moves the unmodified state to the present step, so the undo below leaves it and
        // counts as a change although it removes an edit.
        QVERIFY(!designer->document().isModified());
        designer->ActUndo->trigger();
        QVERIFY(designer->document().isModified());
        QVERIFY(designer->document().find(QStringLiteral("BillNo")));
        // The deleted memo came back at its old place among the band's objects.
        QCOMPARE(designer->document().find(QStringLiteral("BillNo"))->index, 2);
    }

    // One row for each entry of objectKinds(). The same number k picks the insert action and is
    // the expected index in the ReportObject variant, so both lists below must keep the order of
    // objectKinds().
    void objectsOfEveryKindAreAddedWhereClicked_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("editor");
        const QStringList editors = {"MemoEditor", "LineEditor", "PictureEditor", "BarcodeEditor", "CheckBoxEditor", "RichTextEditor"};
        const QStringList names = {"Memo1", "Line1", "Picture1", "Barcode1", "CheckBox1", "RichText1"};
        for (int k = 0; k < int(objectKinds().size()); ++k)
            QTest::newRow(qPrintable(objectKinds()[size_t(k)].element)) << k << names[k] << editors[k];
    }
    void objectsOfEveryKindAreAddedWhereClicked()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, editor);
        open();
        // The summary is the fifth band of bill60; the next line checks this, so a changed fixture
        // fails here and not in some later comparison.
        const int summary = 4;
        QCOMPARE(designer->document().report().bands[summary].kind, BandKind::Summary);
        designer->InsertActions[kind]->trigger();
        // Must come before the click, whose pixel position depends on the scrolling.
        designer->DesignView->ensureVisible(designer->scene()->bandBody(summary));
        // A little off the grid on purpose: (140.2, 16.1) has to snap to (140, 16).
        click(designer->scene()->bandBody(summary).topLeft() + QPointF(140.2, 16.1));

        const std::optional<PlacedObject> p = designer->document().find(name);
        QVERIFY(p);
        QCOMPARE(p->band, summary);
        QCOMPARE(int(p->object.index()), kind);
        QCOMPARE(objectGeometry(p->object).left, 140.0);
        QCOMPARE(objectGeometry(p->object).top, 16.0);
        QCOMPARE(designer->scene()->selectedObjects(), QStringList{name});
        QCOMPARE(designer->PropertyStack->currentWidget()->objectName(), editor);
        // The insert mode ends after one object, so the next click selects again.
        QCOMPARE(designer->scene()->insertKind(), -1);

        QVERIFY(designer->save());
        const ReportTemplate saved = loadTemplateFile(file());
        QVERIFY(saved.findObject(name));
        QCOMPARE(*saved.findObject(name), p->object);
    }

    // All rows start from A at {10, 5, 40, 6} and B at {60, 12, 20, 10} in TwoMemos. The object
    // selected first is the anchor, and the other one is moved or resized to match it.
    void alignsToTheObjectSelectedFirst_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<Geometry>("want");
        const QStringList ab{"A", "B"};
        QTest::newRow("left") << ab << int(AlignMode::Left) << "B" << Geometry{10, 12, 20, 10};
        // A's right edge is 10 + 40 = 50, so B, 20 wide, starts at 50 - 20 = 30.
        QTest::newRow("right") << ab << int(AlignMode::Right) << "B" << Geometry{30, 12, 20, 10};
        QTest::newRow("top") << ab << int(AlignMode::Top) << "B" << Geometry{60, 5, 20, 10};
        // A ends at 5 + 6 = 11, so B, 10 high, starts at 11 - 10 = 1.
        QTest::newRow("bottom") << ab << int(AlignMode::Bottom) << "B" << Geometry{60, 1, 20, 10};
        // A's middle is at 10 + 40 / 2 = 30, less half of B's width gives 20. In the row below, 5
        // + 6 / 2 = 8 less half of B's height gives 3.
        QTest::newRow("centre across") << ab << int(AlignMode::CenterH) << "B" << Geometry{20, 12, 20, 10};
        QTest::newRow("centre down") << ab << int(AlignMode::CenterV) << "B" << Geometry{60, 3, 20, 10};
        QTest::newRow("same width") << ab << int(AlignMode::SameWidth) << "B" << Geometry{60, 12, 40, 10};
        QTest::newRow("same height") << ab << int(AlignMode::SameHeight) << "B" << Geometry{60, 12, 20, 6};
        // The same mode with the order turned round: now B is the anchor and A goes to left 60.
        QTest::newRow("the first selected stays") << QStringList{"B", "A"} << int(AlignMode::Left) << "A" << Geometry{60, 5, 40, 6};
    }
    void alignsToTheObjectSelectedFirst()
    {
        QFETCH(QStringList, order);
        QFETCH(int, mode);
        QFETCH(QString, moved);
        QFETCH(Geometry, want);
        open(TwoMemos);
        // Selected with the mouse: a click, then a control-click.
        click(centreOf(order[0]));
        QTest::mouseClick(designer->DesignView->viewport(), Qt::LeftButton, Qt::ControlModifier, viewPoint(centreOf(order[1])));
        // The selection keeps the order of the clicks, and aligning relies on that to tell the
        // anchor from the rest.
        QCOMPARE(designer->scene()->selectedObjects(), order);
        const Geometry anchor = geoOf(designer->document(), order[0]);
        // The actions are indexed by AlignMode, so their order has to follow that enum.
        QVERIFY(designer->AlignActions[mode]->isEnabled());
        designer->AlignActions[mode]->trigger();
        QCOMPARE(geoOf(designer->document(), moved), want);
        QCOMPARE(geoOf(designer->document(), order[0]), anchor);
        QCOMPARE(designer->document().undoStack().count(), 1);
    }

    void handlesResizeAndTheBandEdgeSetsTheHeight()
    {
        open(TwoMemos);
        click(centreOf(QStringLiteral("A")));
        ObjectItem *a = designer->scene()->objectItem(QStringLiteral("A"));
        // The bottom right handle, 12 mm right and 3 mm down.
        const QPointF corner = a->mapToScene(a->handlePos(4));
        drag(corner, corner + QPointF(12, 3));
        QCOMPARE(geoOf(designer->document(), QStringLiteral("A")), (Geometry{10, 5, 52, 9}));
        // The top left handle past the bottom right corner stops at the smallest size.
        const QPointF topLeft = a->mapToScene(a->handlePos(0));
        drag(topLeft, topLeft + QPointF(80, 40));
        // The opposite corner stays fixed at (10 + 52, 5 + 9) = (62, 14). With the smallest size
        // of 1 × 1 the top left corner therefore stops at (61, 13).
        QCOMPARE(geoOf(designer->document(), QStringLiteral("A")), (Geometry{61, 13, 1, 1}));

        // The title band's bottom edge dragged 5 mm down.
        const QRectF body = designer->scene()->bandBody(0);
        // 100 mm from the left is clear of both memos, which end at 62 and 80, so the drag takes
        // hold of the band's edge and not of an object.
        const QPointF edge(body.left() + 100, body.bottom());
        drag(edge, edge + QPointF(0, 5));
        QCOMPARE(designer->document().report().bands[0].height, 35.0);
        // The band below moved down with it.
        QCOMPARE(designer->scene()->bandBody(1).top(), body.bottom() + 5 + DesignerScene::BandGap + DesignerScene::CaptionHeight);
        QCOMPARE(designer->document().undoStack().count(), 3);
        designer->ActUndo->trigger();
        QCOMPARE(designer->document().report().bands[0].height, 30.0);
    }

    void aMemoDraggedOntoAnotherBandMovesThere()
    {
        open(TwoMemos);
        const QPointF from = centreOf(QStringLiteral("A"));
        const QRectF master = designer->scene()->bandBody(1);
        // A's top left corner lands 20 mm into the master band, 1 mm below its top.
        const QPointF target = master.topLeft() + QPointF(20 + 20, 1 + 3);
        drag(from, target);
        const std::optional<PlacedObject> p = designer->document().find(QStringLiteral("A"));
        QVERIFY(p);
        QCOMPARE(p->band, 1);
        QCOMPARE(objectGeometry(p->object), (Geometry{20, 1, 40, 6}));
        QVERIFY(designer->save());
        // Printed once per row now.
        const PageDocument pages = layOutSaved();
        int count = 0;
        for (const Primitive &prim : pages.pages[0].items)
            if (const auto *t = std::get_if<TextPrim>(&prim); t && t->object == QLatin1String("A"))
                ++count;
        // billLines(12) has twelve rows. The title and twelve 8 mm lines take 30 + 12 × 8 = 126
        // mm, so the first page holds all of them.
        QCOMPARE(count, 12);
    }

    // index is where the new band ends up, or -1 when adding it must be refused; why is then a
    // part of the message in the status bar.
    void bandsGoWhereTheLayoutNeedsThem_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("why");
        // bill60: report title, page header, master data, page footer, summary.
        QTest::newRow("detail after its master") << int(BandKind::DetailData) << 3 << QString();
        QTest::newRow("group header before it") << int(BandKind::GroupHeader) << 2 << QString();
        QTest::newRow("another master before the footer") << int(BandKind::MasterData) << 3 << QString();
        QTest::newRow("one report title only") << int(BandKind::ReportTitle) << -1 << "已经有报表标题带";
        QTest::newRow("one summary only") << int(BandKind::Summary) << -1 << "已经有报表合计带";
        QTest::newRow("no footer without a header") << int(BandKind::GroupFooter) << -1 << "分组页眉";
    }
    void bandsGoWhereTheLayoutNeedsThem()
    {
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(QString, why);
        open();
        const int bands = int(designer->document().report().bands.size());
        // The actions are indexed by BandKind, as the alignment actions are by AlignMode.
        designer->BandActions[kind]->trigger();
        if (index < 0) {
            QCOMPARE(int(designer->document().report().bands.size()), bands);
            QVERIFY2(designer->statusText().contains(why), qPrintable(designer->statusText()));
            // A refused band leaves nothing new to save or lay out.
            return;
        }
        QCOMPARE(int(designer->document().report().bands.size()), bands + 1);
        const Band &b = designer->document().report().bands[size_t(index)];
        QCOMPARE(int(b.kind), kind);
        QCOMPARE(designer->scene()->currentBand(), index);
        // The cast gives both sides the type QWidget *, as QCOMPARE wants two values of one type.
        QCOMPARE(designer->PropertyStack->currentWidget(), static_cast<QWidget *>(designer->bandEditor()));
        // What the designer made is what the engine takes.
        QVERIFY(designer->save());
        ReportEngine e;
        bindData(e);
        e.loadFromFile(file());
        QVERIFY2(e.prepareReport(), qPrintable(e.errorText()));
    }

    void aGroupGetsItsHeaderAndFooterAndPrintsThem()
    {
        open(TwoMemos);
        // The group is built around the master band. It is band 1 at first; the header takes that
        // index and pushes the master to 2, so the footer follows at 3.
        designer->selectBand(1);
        QCOMPARE(designer->addBand(BandKind::GroupHeader), 1);
        designer->selectBand(2);
        QCOMPARE(designer->addBand(BandKind::GroupFooter), 3);
        // A new group header already comes with a condition, a field of the master band's data
        // set, so the report can be laid out before anybody edits it.
        QCOMPARE(designer->document().report().bands[1].condition, QStringLiteral("frxDBDataset1.\"品名\""));
        // The condition in the band editor: a bad one is refused, a good one taken.
        designer->selectBand(1);
        BandEditor *be = designer->bandEditor();
        be->ConditionEdit->setText(QStringLiteral("frxDBDataset1.\"数量\" >"));
        // setText() does not emit editingFinished, the signal that stands for leaving the field,
        // so the test emits it itself.
        emit be->ConditionEdit->editingFinished();
        QVERIFY(be->ProblemLabel->text().contains(QStringLiteral("表达式有误")));
        QCOMPARE(designer->document().report().bands[1].condition, QStringLiteral("frxDBDataset1.\"品名\""));
        be->ConditionEdit->setText(QStringLiteral("frxDBDataset1.\"数量\""));
        emit be->ConditionEdit->editingFinished();
        QCOMPARE(designer->document().report().bands[1].condition, QStringLiteral("frxDBDataset1.\"数量\""));
        // The quantity changes from each line to the next (k % 7 + 1): twelve groups of one.
        const QString head = designer->addFieldMemo(QStringLiteral("frxDBDataset1"), QStringLiteral("数量"), 1, {0, 0});
        const QString foot = designer->addFieldMemo(QStringLiteral("frxDBDataset1"), QStringLiteral("品名"), 3, {0, 0});
        QCOMPARE(designer->document().report().bands[3].kind, BandKind::GroupFooter);
        QVERIFY(designer->save());
        ReportEngine e;
        bindData(e);
        e.loadFromFile(file());
        QVERIFY2(e.prepareReport(), qPrintable(e.errorText()));
        int heads = 0, feet = 0;
        for (const Page &page : e.preparedPages().pages)
            for (const Primitive &prim : page.items)
                if (const auto *t = std::get_if<TextPrim>(&prim)) {
                    // Each match adds one, since the comparison yields 0 or 1.
                    heads += t->object == head;
                    feet += t->object == foot;
                }
        QCOMPARE(heads, 12);
        QCOMPARE(feet, 12);
    }

    void bandHeightAndPageSettingsReachTheFile()
    {
        open();
        designer->selectBand(2);
        BandEditor *be = designer->bandEditor();
        QCOMPARE(designer->PropertyStack->currentWidget(), static_cast<QWidget *>(be));
        QCOMPARE(be->HeightBox->value(), 8.0);
        be->HeightBox->setValue(12);
        QCOMPARE(designer->document().report().bands[2].height, 12.0);
        // Another band's name is refused.
        be->NameEdit->setText(QStringLiteral("Summary1"));
        emit be->NameEdit->editingFinished();
        QCOMPARE(designer->document().report().bands[2].name, QStringLiteral("MasterData1"));

        // The page setup dialog blocks in its own event loop inside trigger() below. The timer is
        // therefore set beforehand and fires within that loop, where the dialog is the active
        // modal widget.
        QTimer::singleShot(0, this, [] {
            auto *dlg = qobject_cast<PageSetupDialog *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            // Looks the paper up by its item data, so the test does not depend on the text shown
            // in the list.
            dlg->PaperBox->setCurrentIndex(dlg->PaperBox->findData(QStringLiteral("A5")));
            QCOMPARE(dlg->PaperWidthBox->value(), 148.0);
            dlg->OrientationBox->setCurrentIndex(1);
            dlg->MarginLeftBox->setValue(5);
            dlg->MarginRightBox->setValue(5);
            dlg->CopiesBox->setValue(2);
            dlg->BtnOk->click();
        });
        designer->ActPageSetup->trigger();
        // A reference into the document, read only while no further edits are made.
        const PageSettings &p = designer->document().report().page;
        QCOMPARE(p.paper, QStringLiteral("A5"));
        QVERIFY(p.landscape);
        QCOMPARE(p.marginLeft, 5.0);
        QCOMPARE(p.copies, 2);
        // The bands follow the page: as wide as the printable area of A5 across.
        QCOMPARE(designer->scene()->bandBody(0).width(), 210.0 - 10);
        QVERIFY(designer->save());
        const ReportTemplate saved = loadTemplateFile(file());
        QCOMPARE(saved.page, p);
        QCOMPARE(saved.bands[2].height, 12.0);
    }

    // The paper is 105 mm wide. Margins of 60 + 50 = 110 leave no room and are refused; 60 + 40 =
    // 100 leave 5 mm and are taken.
    void pageSetupRefusesMarginsWiderThanThePaper()
    {
        PageSettings a6;
        a6.paper = QStringLiteral("A6");
        a6.paperWidth = 105;
        a6.paperHeight = 148;
        PageSetupDialog dlg(a6);
        dlg.MarginLeftBox->setValue(60);
        dlg.MarginRightBox->setValue(50);
        // Shown without exec(), so the call returns and the test can click the button itself;
        // whether the dialog is still visible tells whether the input was taken.
        dlg.show();
        dlg.BtnOk->click();
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.ProblemLabel->text().contains(QStringLiteral("页边距")));
        dlg.MarginRightBox->setValue(40);
        dlg.BtnOk->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // Uses hand-made DesignData, so neither an engine nor a template file is needed.
    void theExpressionDialogPutsPicksAtTheCaret()
    {
        DesignData data;
        data.dataSets = {{QStringLiteral("frxDBDataset1"), {QStringLiteral("品名"), QStringLiteral("金额")}}};
        data.functions = {{QStringLiteral("AmtToCN"), QStringLiteral("function AmtToCN(dAmt: Double): String;"),
                           QStringLiteral("小写金额转大写"), QStringLiteral("小写金额转大写的函数")}};
        ExpressionDialog dlg(data, ExpressionDialog::Mode::Text, QStringLiteral("大写："));
        dlg.show();
        // Outside brackets a pick comes in brackets; a call leaves the caret at its argument,
        // where the next pick goes in bare.
        dlg.insertItem(dlg.PickTree->entryItem(QStringLiteral("AmtToCN")));
        QCOMPARE(dlg.text(), QStringLiteral("大写：[AmtToCN()]"));
        // SUM is not among data.functions; the tree adds it itself. The caret stands inside
        // AmtToCN(), so the call goes in without brackets and the caret moves on into SUM().
        dlg.insertItem(dlg.PickTree->entryItem(QStringLiteral("SUM")));
        dlg.insertItem(dlg.PickTree->fieldItem(QStringLiteral("frxDBDataset1"), QStringLiteral("金额")));
        QCOMPARE(dlg.text(), QStringLiteral("大写：[AmtToCN(SUM(frxDBDataset1.\"金额\"))]"));
        dlg.TextEdit->moveCursor(QTextCursor::End);
        // The caret is behind the closing bracket again, so a new pair is opened. FormatFloat
        // brings its format '0.00' along and leaves the caret at the second argument.
        dlg.insertItem(dlg.PickTree->entryItem(QStringLiteral("FormatFloat")));
        dlg.insertItem(dlg.PickTree->fieldItem(QStringLiteral("frxDBDataset1"), QStringLiteral("金额")));
        QCOMPARE(dlg.text(), QStringLiteral("大写：[AmtToCN(SUM(frxDBDataset1.\"金额\"))][FormatFloat('0.00', frxDBDataset1.\"金额\")]"));
        // A quoted bracket does not open an expression.
        dlg.TextEdit->setPlainText(QStringLiteral("[Copy('[', 1, 1)] "));
        dlg.TextEdit->moveCursor(QTextCursor::End);
        dlg.insertItem(dlg.PickTree->entryItem(QStringLiteral("Page#")));
        // Were the bracket in quotes counted, the caret would seem to be inside an expression and
        // Page# would go in bare.
        QCOMPARE(dlg.text(), QStringLiteral("[Copy('[', 1, 1)] [Page#]"));
        dlg.BtnOk->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        // The parenthesis of SUM is not closed before the bracket, so OK must keep the dialog open
        // and show the reason.
        ExpressionDialog bad(data, ExpressionDialog::Mode::Text, QStringLiteral("[SUM(frxDBDataset1.\"金额\"]"));
        bad.show();
        bad.BtnOk->click();
        QVERIFY(bad.isVisible());
        QVERIFY2(bad.HintLabel->text().contains(QStringLiteral("表达式有误")), qPrintable(bad.HintLabel->text()));

        // In Expression mode the whole text is one expression: an empty one is refused, and a pick
        // goes in without brackets.
        ExpressionDialog condition(data, ExpressionDialog::Mode::Expression, QString());
        condition.show();
        condition.BtnOk->click();
        QVERIFY(condition.isVisible());
        condition.insertItem(condition.PickTree->fieldItem(QStringLiteral("frxDBDataset1"), QStringLiteral("品名")));
        QCOMPARE(condition.text(), QStringLiteral("frxDBDataset1.\"品名\""));
        condition.BtnOk->click();
        QCOMPARE(condition.result(), int(QDialog::Accepted));
    }

    void theMemoEditorOpensThePicker()
    {
        open();
        designer->selectObjects({QStringLiteral("Printed")});
        // As with the page setup, the timer is set first because click() below returns only when
        // the dialog has closed.
        QTimer::singleShot(0, this, [] {
            auto *dlg = qobject_cast<ExpressionDialog *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QVERIFY(dlg->PickTree->fieldItem(QStringLiteral("frxDBDataset2"), QStringLiteral("客户")));
            dlg->TextEdit->moveCursor(QTextCursor::End);
            dlg->insertItem(dlg->PickTree->fieldItem(QStringLiteral("frxDBDataset2"), QStringLiteral("客户")));
            dlg->BtnOk->click();
        });
        auto *pick = editorControl<QPushButton>("ExprButton");
        QVERIFY(pick);
        pick->click();
        // The caret was at the end and outside brackets, so the field follows [Time] directly, in
        // brackets of its own.
        QCOMPARE(memoText(designer->document(), QStringLiteral("Printed")), QStringLiteral("打印：[Date] [Time][frxDBDataset2.\"客户\"]"));
    }

    void aFieldDroppedOnABandBecomesAMemo()
    {
        open();
        const QString name = designer->addFieldMemo(QStringLiteral("frxDBDataset1"), QStringLiteral("单价"), 2, {60, 1});
        // New memos take a free name of the form MemoN, and the fixture has no Memo1. The memo is
        // also left selected, which is why its name field can be found below.
        QCOMPARE(name, QStringLiteral("Memo1"));
        QCOMPARE(memoText(designer->document(), name), QStringLiteral("[frxDBDataset1.\"单价\"]"));
        QCOMPARE(designer->document().find(name)->band, 2);
        // Renaming to a name in use is refused; to a free one taken, and the memo stays selected.
        auto *nameEdit = editorControl<QLineEdit>("NameEdit");
        QVERIFY(nameEdit);
        nameEdit->setText(QStringLiteral("price"));
        emit nameEdit->editingFinished();
        QVERIFY(designer->statusText().contains(QStringLiteral("已被使用")));
        QVERIFY(designer->document().find(QStringLiteral("Memo1")));
        nameEdit->setText(QStringLiteral("UnitPrice"));
        emit nameEdit->editingFinished();
        QVERIFY(!designer->document().find(QStringLiteral("Memo1")));
        // The selection goes by name, so renaming has to carry the new name over to it.
        QCOMPARE(designer->scene()->selectedObjects(), QStringList{QStringLiteral("UnitPrice")});
    }

    void previewLaysOutTheEditedTemplate()
    {
        open();
        designer->selectObjects({QStringLiteral("Customer")});
        editorControl<QPlainTextEdit>("TextEdit")->setPlainText(QStringLiteral("买方：[frxDBDataset2.\"客户\"]"));
        int pages = 0;
        QString text;
        // The preview is modal, so this runs inside trigger() below, while the captured locals
        // still exist. If no preview opens, pages stays 0 and the check after it fails.
        QTimer::singleShot(0, this, [&] {
            if (auto *p = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                // Page count and text are copied out before the preview is closed.
                pages = p->pageCount();
                text = p->document().pageText(0);
                p->reject();
            }
        });
        designer->ActPreview->trigger();
        QCOMPARE(pages, 1);
        QVERIFY2(text.contains(QStringLiteral("买方：翔衡广告")), qPrintable(text));
        QCOMPARE(told, QStringList());
        // Nothing was saved by previewing.
        QVERIFY(!loadTemplateFile(file()).findMemo(QStringLiteral("Customer"))->text.startsWith(QStringLiteral("买方")));

        // A template the engine cannot lay out is told, and no preview opens.
        editorControl<QPlainTextEdit>("TextEdit")->setPlainText(QStringLiteral("[NoSuchFunction(1)]"));
        bool opened = false;
        // Writes to opened only if a preview is the active modal widget; otherwise the call does
        // nothing.
        QTimer::singleShot(0, this, [&] {
            if (auto *p = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                opened = true;
                p->reject();
            }
        });
        designer->ActPreview->trigger();
        QVERIFY(!opened);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(QStringLiteral("NoSuchFunction")), qPrintable(told[0]));
    }

    void savingRefusesWhatTheLoaderWouldRefuse()
    {
        open();
        const QByteArray before = readFile(file());
        designer->selectObjects({QStringLiteral("Total")});
        auto *text = editorControl<QPlainTextEdit>("TextEdit");
        // The parenthesis of SUM is left open. The document takes the text all the same and the
        // editor shows the problem at once; only saving refuses it.
        text->setPlainText(QStringLiteral("合计：[SUM(<frxDBDataset1.\"金额\">]"));
        QVERIFY(editorControl<QLabel>("ProblemLabel")->text().contains(QStringLiteral("表达式有误")));
        QVERIFY(!designer->save());
        QCOMPARE(told.size(), 1);
        // The message has to name the object, or the user could not tell which memo to mend.
        QVERIFY2(told[0].contains(QStringLiteral("Total")), qPrintable(told[0]));
        // The template is checked before the file is opened for writing, so a refused save leaves
        // the old file byte for byte as it was.
        QCOMPARE(readFile(file()), before);
        QVERIFY(designer->document().isModified());
    }

    // questions is how often the user is asked, and saved whether the file changes. The unchanged
    // row has yes set too, which shows that without edits nothing is asked or written.
    void closingAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("saved");
        QTest::newRow("unchanged") << false << true << 0 << false;
        QTest::newRow("changed, no") << true << false << 1 << false;
        QTest::newRow("changed, yes") << true << true << 1 << true;
    }
    void closingAsksAboutUnsavedChanges()
    {
        QFETCH(bool, modify);
        QFETCH(bool, yes);
        QFETCH(int, questions);
        QFETCH(bool, saved);
        open();
        const QByteArray before = readFile(file());
        if (modify)
            designer->document().removeObjects({QStringLiteral("Printed")});
        // Set after open() and before close(), which asks the question.
        answer = yes;
        designer->close();
        // The window closes after either answer; no means that the edits are dropped, not that
        // closing is called off.
        QVERIFY(!designer->isVisible());
        QCOMPARE(asked.size(), questions);
        QCOMPARE(readFile(file()) != before, saved);
        if (saved)
            QVERIFY(!loadTemplateFile(file()).findObject(QStringLiteral("Printed")));
        // The engine holds what is in the file, never unsaved edits.
        designer.reset();
        // Checked once the designer is gone, so that whatever it does to the engine while closing
        // is done. After yes the engine no longer has Printed; after no it still has it.
        QCOMPARE(engine->report().findObject(QStringLiteral("Printed")) == nullptr, saved);
    }

    // Reads the templates straight from the source tree and writes nothing there; the copy made by
    // init() is not used.
    void shippedDefaultTemplatesSurviveSaveAndLoad()
    {
        const QDir shipped(QDir(xh::test::sourceDir()).filePath(QStringLiteral("resources/Print_bak")));
        const QStringList files = shipped.entryList({QStringLiteral("*.fr3")}, QDir::Files);
        // With an empty list the loop below would pass without testing anything.
        QVERIFY(!files.isEmpty());
        for (const QString &f : files) {
            const ReportTemplate t = loadTemplateFile(shipped.filePath(f));
            QVERIFY2(!t.isEmpty(), qPrintable(f));
            // Written to XML and parsed again, the template must be equal in every part that its
            // comparison covers.
            QCOMPARE(parseTemplate(serializeTemplate(t)), t);
            // The designer opens and saves it unchanged.
            DesignDocument doc(t);
            QCOMPARE(doc.report(), t);
        }
    }
};

QTEST_MAIN(TstReportDesigner)
#include "tst_report_designer.moc"
