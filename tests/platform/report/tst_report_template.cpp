// Template files: every fixture template and a template using every object kind and
// setting survive save and load unchanged; templates with script, unknown content or
// bad values are refused with a message that says why; missing files load as empty.
#include "reporttestutil.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateIO.h"

#include <QTemporaryDir>
#include <QTest>

using namespace xh::report;

namespace {

// A template that sets every attribute away from its default.
ReportTemplate everyKind()
{
    // A setting lost in saving comes back as its default, so only values away from the default can
    // show the loss. Add new template settings here too, with such a value.
    ReportTemplate t;
    t.name = QStringLiteral("全部对象");
    t.doublePass = true;
    t.page.paper = QStringLiteral("Custom");
    t.page.paperWidth = 241;
    t.page.paperHeight = 140;
    t.page.landscape = true;
    // Four different margins, so two of them swapped in saving or loading would be noticed.
    t.page.marginLeft = 5;
    t.page.marginTop = 6;
    t.page.marginRight = 7;
    t.page.marginBottom = 8;
    t.page.printer = QStringLiteral("针式打印机");
    t.page.copies = 3;

    Band title;
    title.kind = BandKind::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    title.height = 40.5;
    MemoObject m;
    m.name = QStringLiteral("Title");
    m.geo = {1, 2, 100.25, 10};
    // The text mixes a line break, a tag, a ready-made &amp; and quotes. Escaped once too little,
    // &amp; would come back as a bare &; escaped once too often, it would come back longer.
    m.text = QStringLiteral("第一行\n第二行 <b>&amp; \"引号\" [frxDBDataset1.\"开单人\"]");
    m.font = {QStringLiteral("Noto Serif CJK SC"), 14.5, true, true, true, QColor(0x12, 0x34, 0x56)};
    m.hAlign = HAlign::Justify;
    m.vAlign = VAlign::Bottom;
    m.frame = {true, false, true, true, 0.5, QColor(Qt::red)};
    m.fill = QColor(0xee, 0xee, 0xee);
    m.wordWrap = false;
    m.stretch = true;
    m.visible = false;
    m.allowExpressions = false;
    m.format = QStringLiteral("#,##0.00");
    // push_back stores a copy, so a setting has to be made before this line to be part of the
    // template.
    title.objects.push_back(m);
    LineObject l;
    l.name = QStringLiteral("Line1");
    l.geo = {0, 20, 190, 0};
    l.penWidth = 0.8;
    l.color = QColor(Qt::blue);
    l.visible = false;
    title.objects.push_back(l);
    PictureObject p;
    p.name = QStringLiteral("Logo");
    p.geo = {0, 0, 20, 20};
    p.file = QStringLiteral("logo.png");
    p.keepAspect = false;
    p.center = false;
    p.frame.top = true;
    title.objects.push_back(p);
    // A second picture, because the first takes its image from a file and this one from a data
    // field.
    PictureObject p2;
    p2.name = QStringLiteral("Photo");
    p2.geo = {20, 0, 20, 20};
    p2.field = QStringLiteral("frxDBDataset1.\"照片\"");
    title.objects.push_back(p2);
    t.bands.push_back(title);

    Band group;
    group.kind = BandKind::GroupHeader;
    group.name = QStringLiteral("GroupHeader1");
    // The condition is required: the parser refuses a group header without one, as it does a data
    // band without a data set.
    group.condition = QStringLiteral("<frxDBDataset1.\"客户\">");
    group.startNewPage = true;
    t.bands.push_back(group);

    Band master;
    master.kind = BandKind::MasterData;
    master.name = QStringLiteral("MasterData1");
    master.dataSet = QStringLiteral("frxDBDataset1");
    BarcodeObject b;
    b.name = QStringLiteral("Code");
    b.geo = {0, 0, 40, 15};
    b.type = BarcodeType::QrCode;
    b.text = QStringLiteral("[frxDBDataset1.\"单号\"]");
    b.showText = false;
    b.color = QColor(Qt::darkGreen);
    master.objects.push_back(b);
    CheckBoxObject c;
    c.name = QStringLiteral("Urgent");
    c.geo = {50, 0, 5, 5};
    c.checked = QStringLiteral("<frxDBDataset1.\"急件\"> = 1");
    c.style = CheckStyle::Cross;
    c.frame = {true, true, true, true, 0.3, QColor(Qt::black)};
    master.objects.push_back(c);
    RichTextObject r;
    r.name = QStringLiteral("Note");
    r.geo = {60, 0, 80, 10};
    // The HTML is held as a plain string, so its tags must come back as text and not as elements
    // of the template.
    r.html = QStringLiteral("<p><b>备注：</b>[frxDBDataset1.\"备注\"]</p>");
    master.objects.push_back(r);
    t.bands.push_back(master);

    Band detail;
    detail.kind = BandKind::DetailData;
    detail.name = QStringLiteral("DetailData1");
    detail.dataSet = QStringLiteral("frxDBDataset2");
    detail.link = QStringLiteral("serviceid=serviceid");
    t.bands.push_back(detail);

    Band gf;
    gf.kind = BandKind::GroupFooter;
    gf.name = QStringLiteral("GroupFooter1");
    t.bands.push_back(gf);

    Band footer;
    footer.kind = BandKind::PageFooter;
    footer.name = QStringLiteral("PageFooter1");
    // Both switches are turned off, since a page footer prints on the first and last page by
    // default.
    footer.printOnFirstPage = false;
    footer.printOnLastPage = false;
    t.bands.push_back(footer);
    return t;
}

// Supplies a valid declaration and root element, so that a refusal can only come from the fragment
// put inside. Cases about the root or the declaration write out their whole document instead.
QByteArray wrap(const QByteArray &bands)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report format=\"xh-report\" version=\"1\">\n" + bands + "\n</report>\n";
}

} // namespace

// The round trips compare whole templates with ==, so they notice only what that operator
// compares. The refusal cases share one body and differ in their data rows.
class TstReportTemplate : public QObject {
    Q_OBJECT

private slots:
    void fixtureTemplatesRoundTrip_data()
    {
        QTest::addColumn<QString>("file");
        const QDir dir(xh::test::reportFixture(QString()));
        const QStringList files = dir.entryList({QStringLiteral("*.fr3")}, QDir::Files);
        // With no fixture found there would be no rows, and the round trip would check nothing.
        QVERIFY(!files.isEmpty());
        for (const QString &f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    void fixtureTemplatesRoundTrip()
    {
        QFETCH(QString, file);
        const ReportTemplate t = loadTemplateFile(file);
        // Two empty templates would compare equal, so the fixture must have bands before the
        // comparison means anything.
        QVERIFY(!t.bands.empty());
        const QByteArray saved = serializeTemplate(t);
        const ReportTemplate again = parseTemplate(saved);
        QVERIFY(again == t);
        // Saving what was read back must give the same bytes, so repeated loading and saving does
        // not slowly change a file.
        QCOMPARE(serializeTemplate(again), saved);
    }

    void everySettingRoundTrips()
    {
        const ReportTemplate t = everyKind();
        const QByteArray xml = serializeTemplate(t);
        const ReportTemplate back = parseTemplate(xml);
        // A failed QCOMPARE leaves the test, so the sizes are checked first to keep the indexes
        // below in range. The checks then widen from object to band to template, and the first
        // failure names the smallest part that differs.
        QCOMPARE(back.bands.size(), t.bands.size());
        for (size_t i = 0; i < t.bands.size(); ++i) {
            QCOMPARE(back.bands[i].objects.size(), t.bands[i].objects.size());
            for (size_t k = 0; k < t.bands[i].objects.size(); ++k)
                QVERIFY2(back.bands[i].objects[k] == t.bands[i].objects[k], qPrintable(xh::report::objectName(t.bands[i].objects[k])));
            QVERIFY2(back.bands[i] == t.bands[i], qPrintable(t.bands[i].name));
        }
        QVERIFY(back.page == t.page);
        QVERIFY(back == t);
        // The memo's text keeps its line break, markup characters and quotes.
        QCOMPARE(back.bands[0].objects.size(), size_t(4));
        QCOMPARE(std::get<MemoObject>(back.bands[0].objects[0]).text, std::get<MemoObject>(t.bands[0].objects[0]).text);
    }

    void savedFileLoadsThroughTheEngine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ss_service3.fr3"));
        ReportEngine engine;
        engine.setReport(everyKind());
        engine.saveToFile(path);
        // A second engine, so what it holds can only have come from the file.
        ReportEngine other;
        other.loadFromFile(path);
        QVERIFY(other.report() == everyKind());
        QCOMPARE(other.fileName(), path);
        // Objects are found by name whatever the case; only memos are memos.
        QVERIFY(other.report().findMemo(QStringLiteral("title")));
        QVERIFY(other.findObject(QStringLiteral("LOGO")));
        // Logo exists but is a picture: findObject returns it, findMemo does not. Myinfo below is
        // missing from this template altogether.
        QVERIFY(!other.report().findMemo(QStringLiteral("Logo")));
        QVERIFY(!other.findObject(QStringLiteral("Myinfo")));
    }

    void refused_data()
    {
        // Each row pairs a document with a piece of the expected message. Only that piece has to
        // occur, so the rest of the wording can change freely.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("messagePart");
        const QByteArray memoBand = "<band kind=\"reportTitle\" height=\"10\"><memo name=\"M\" left=\"0\" top=\"0\" width=\"10\" height=\"5\">x</memo></band>";
        QTest::newRow("script element") << wrap("<script>ShowMessage('x');</script>") << "脚本";
        // Written with a capital S and placed inside a band: script is refused at any of these
        // places and in either spelling.
        QTest::newRow("script inside a band") << wrap("<band kind=\"summary\" height=\"5\"><Script language=\"PascalScript\"/></band>") << "脚本";
        QTest::newRow("event handler attribute")
            << wrap("<band kind=\"summary\" height=\"5\" OnBeforePrint=\"Summary1OnBeforePrint\"/>") << "脚本";
        // Escaped like this, the script is no XML element but part of the rich text, so the HTML
        // itself has to be searched for it.
        QTest::newRow("script in rich text")
            << wrap("<band kind=\"summary\" height=\"5\"><richtext name=\"R\" left=\"0\" top=\"0\" width=\"9\" height=\"9\">&lt;script&gt;x&lt;/script&gt;</richtext></band>")
            << "脚本";
        QTest::newRow("another engine's template")
            << QByteArray("<?xml version=\"1.0\"?><TfrxReport Version=\"4.0\" ScriptLanguage=\"PascalScript\"></TfrxReport>") << "不是本系统格式";
        // The root element has the right name here; it is the missing format attribute that gets
        // it refused.
        QTest::newRow("report without our format mark") << QByteArray("<report><band kind=\"summary\" height=\"5\"/></report>") << "不是本系统格式";
        // The version written by wrap is 1, so 7 stands for a file this program cannot know how to
        // read.
        QTest::newRow("newer version") << QByteArray("<report format=\"xh-report\" version=\"7\"/>") << "版本";
        QTest::newRow("unknown element") << wrap("<band kind=\"summary\" height=\"5\"><chart name=\"C\"/></band>") << "元素 chart";
        QTest::newRow("unknown attribute") << wrap("<band kind=\"summary\" height=\"5\" color=\"red\"/>") << "属性 color";
        QTest::newRow("unknown band kind") << wrap("<band kind=\"columnHeader\" height=\"5\"/>") << "kind";
        // The declaration is refused as such, even though its entity is not used anywhere.
        QTest::newRow("document type declaration")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE report [<!ENTITY a \"aaaa\">]><report format=\"xh-report\"/>") << "文档类型";
        QTest::newRow("text between bands") << wrap("hello") << "文字";
        QTest::newRow("malformed xml") << QByteArray("<report format=\"xh-report\"><band") << "格式错误";
        QTest::newRow("bad number") << wrap("<band kind=\"summary\" height=\"tall\"/>") << "height";
        QTest::newRow("bad colour")
            << wrap("<band kind=\"summary\" height=\"5\"><line name=\"L\" left=\"0\" top=\"0\" width=\"5\" height=\"0\" color=\"reddish\"/></band>")
            << "color";
        // The plus sign has no right-hand side. Expressions are checked while the template is
        // read, not only when a report is printed.
        QTest::newRow("bad expression") << wrap("<band kind=\"summary\" height=\"5\"><memo name=\"M\" left=\"0\" top=\"0\" width=\"9\" height=\"5\">[1 +]</memo></band>")
                                        << "表达式有误";
        QTest::newRow("data band without data set") << wrap("<band kind=\"masterData\" name=\"MasterData1\" height=\"5\"/>") << "没有指定数据集";
        QTest::newRow("group without condition") << wrap("<band kind=\"groupHeader\" name=\"G\" height=\"5\"/>") << "分组条件";
        QTest::newRow("picture outside the template folder")
            << wrap("<band kind=\"summary\" height=\"5\"><picture name=\"P\" left=\"0\" top=\"0\" width=\"5\" height=\"5\" file=\"../../etc/x.png\"/></band>")
            << "模板所在文件夹";
        // Outside Windows a drive letter does not make a path absolute for Qt, so the parser
        // cannot leave this case to the platform's own path check.
        QTest::newRow("picture with an absolute path")
            << wrap("<band kind=\"summary\" height=\"5\"><picture name=\"P\" left=\"0\" top=\"0\" width=\"5\" height=\"5\" file=\"C:\\logo.png\"/></band>")
            << "模板所在文件夹";
        // replace() changes the array in place, so it works on a copy. The second band gets
        // another kind but keeps memo M, which shows that names must be unique across bands and
        // not just within one.
        QByteArray sameNameAgain = memoBand;
        sameNameAgain.replace("reportTitle", "summary");
        QTest::newRow("two objects of one name") << wrap(memoBand + sameNameAgain) << "名称重复";
        // A5 is 148 mm wide, and the two margins together take 160 mm.
        QTest::newRow("margins larger than the paper") << wrap("<page paper=\"A5\" marginLeft=\"80\" marginRight=\"80\"/>") << "页边距";
        QTest::newRow("unknown paper") << wrap("<page paper=\"B99\"/>") << "paper";
        // The tag is not escaped here and so becomes a child element. The same tag written as
        // escaped text is allowed, as the memo in everyKind shows.
        QTest::newRow("element inside a memo")
            << wrap("<band kind=\"summary\" height=\"5\"><memo name=\"M\" left=\"0\" top=\"0\" width=\"9\" height=\"5\">a<b>x</b></memo></band>")
            << "元素 b";
        QTest::newRow("empty file") << QByteArray() << "空";
    }
    void refused()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, messagePart);
        // Only a TemplateError with the right text passes. Returning normally reaches QFAIL, and
        // an exception of another type is not caught here.
        try {
            parseTemplate(xml);
            QFAIL("the template should have been refused");
        } catch (const TemplateError &e) {
            QVERIFY2(e.text().contains(messagePart), qPrintable(e.text()));
        }
    }

    void missingFileLoadsEmptyAndAFaultyFileLeavesNothingBehind()
    {
        QTemporaryDir dir;
        ReportEngine engine;
        // A full template is loaded first, so the next load has something to clear away.
        engine.loadFromFile(xh::test::reportFixture(QStringLiteral("bill60.fr3")));
        QVERIFY(engine.findObject(QStringLiteral("Title")));

        // A missing file is not an error: nothing is thrown, but the template loaded before is
        // gone.
        engine.loadFromFile(dir.filePath(QStringLiteral("none.fr3")));
        QVERIFY(engine.report().isEmpty());
        QVERIFY(!engine.findObject(QStringLiteral("Title")));
        // An empty report still prints one blank page, as the preview shows it.
        QVERIFY(engine.prepareReport());
        QCOMPARE(engine.preparedPages().pageCount(), 1);
        QVERIFY(engine.preparedPages().pages[0].items.empty());

        // Loaded again, so the faulty file too meets an engine that is not empty.
        engine.loadFromFile(xh::test::reportFixture(QStringLiteral("bill60.fr3")));
        QFile bad(dir.filePath(QStringLiteral("bad.fr3")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(wrap("<script>x</script>"));
        // Closing writes out the buffered bytes; the engine opens the file by name and would
        // otherwise find it incomplete.
        bad.close();
        QVERIFY_THROWS_EXCEPTION(TemplateError, engine.loadFromFile(bad.fileName()));
        // The failed load also drops the earlier template, so a caller that catches the error must
        // not expect the old report to be there still.
        QVERIFY(engine.report().isEmpty());
    }
};

QTEST_MAIN(TstReportTemplate)
#include "tst_report_template.moc"
