// Layout: templates with data become pages of primitives. Two golden files hold the
// full page documents of the fixture templates; the other cases check one rule each
// (paging, totals per page and group, stretching, page breaks, structure errors).
#include "reporttestutil.h"

#include "platform/report/Expression.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateIO.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTest>

using namespace xh::report;
using xh::ColumnType;

namespace {

// Printed times come from this value through setReportDateTime(), so the golden files do not
// change with the clock.
const QDateTime FixedNow(QDate(2017, 8, 4), QTime(14, 5, 9));

// The texts of a page whose object is name.
QStringList textsOf(const PageDocument &doc, int page, const QString &name)
{
    // Keeps the order of the page's items. page must be below the page count, since pages[] is not
    // range-checked; a name that did not print gives an empty list.
    QStringList out;
    for (const Primitive &p : doc.pages[size_t(page)].items)
        if (auto t = std::get_if<TextPrim>(&p); t && t->object == name)
            out << t->text;
    return out;
}

// Searches the pages in order and returns the first match, or nullptr. The pointer leads into doc,
// so it is valid only while that document lives unchanged.
const TextPrim *firstText(const PageDocument &doc, const QString &name)
{
    for (const Page &page : doc.pages)
        for (const Primitive &p : page.items)
            if (auto t = std::get_if<TextPrim>(&p); t && t->object == name)
                return t;
    return nullptr;
}

// Reads the first figure with a decimal point, dropping thousands separators: "合计 1,234.50元" gives
// 1234.5, and a whole number such as the 60 in "（60行）" is passed over. No match gives 0.
double amountOf(const QString &text)
{
    static const QRegularExpression num(QStringLiteral("[-0-9,]+\\.[0-9]+"));
    return num.match(text).captured(0).remove(QLatin1Char(',')).toDouble();
}

QByteArray pngBytes(const QColor &c)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Orders of one customer stand next to each other because groups form in data order. The sums to
// expect are 100.5 + 20.25 = 120.75, 7 + 0.5 = 7.5 and 1000, together 1128.25. Row 2 has a long
// note, row 4 has characters that rich text must escape, and row 5 has bytes that are no image.
xh::DataSet orders()
{
    xh::DataSet ds;
    ds.columns = {{"serviceid", ColumnType::Int}, {"客户", ColumnType::Text}, {"单号", ColumnType::Text},
                  {"金额", ColumnType::Float},    {"急件", ColumnType::Bool},  {"备注", ColumnType::Text},
                  {"照片", ColumnType::Blob}};
    ds.rows = {
        {qint64(1), "甲公司", "YW001", 100.5, true, "短", pngBytes(Qt::red)},
        {qint64(2), "甲公司", "YW002", 20.25, false, "这是一段很长的备注，需要换行好几次才能放下，所以这一行会变高", QVariant()},
        {qint64(3), "乙公司", "YW003", 7.0, false, "", QVariant()},
        {qint64(4), "乙公司", "YW004", 0.5, true, "尺寸<3m & 加急", pngBytes(Qt::blue)},
        {qint64(5), "丙公司", "YW005", 1000.0, false, "最后", QByteArray("not a picture")},
    };
    return ds;
}

// serviceid ties each item to an order. The two items of order 1 are split by one of order 3, and
// orders 2 and 4 have none, so details must be picked by key, not by position.
xh::DataSet items()
{
    xh::DataSet ds;
    ds.columns = {{"serviceid", ColumnType::Int}, {"品名", ColumnType::Text}, {"数量", ColumnType::Int}};
    ds.rows = {{qint64(1), "喷绘布", qint64(2)}, {qint64(3), "写真", qint64(1)}, {qint64(1), "灯箱", qint64(4)},
               {qint64(5), "展架", qint64(10)}};
    return ds;
}

// Engine with the fixture data sets and an AmtToCN stand-in that shows its argument.
struct Fixture {
    // The engine is given the addresses of ds1 and ds2 and a handler that captures this. A Fixture
    // therefore has to stay where it was built: a copy or move would leave the engine pointing at
    // the old object.
    ReportEngine engine;
    DataSetSource ds1, ds2;
    QStringList calls;
    Fixture(const QString &templateFile, xh::DataSet one, xh::DataSet two) : ds1(std::move(one)), ds2(std::move(two))
    {
        engine.loadFromFile(xh::test::reportFixture(templateFile));
        engine.setDataSource(QStringLiteral("frxDBDataset1"), &ds1);
        engine.setDataSource(QStringLiteral("frxDBDataset2"), &ds2);
        engine.setReportDateTime(FixedNow);
        engine.addFunction(QStringLiteral("function AmtToCN(dAmt: Double): String;"), QStringLiteral("测试"), QString());
        engine.setUserFunctionHandler([this](const QString &name, const QVariantList &args) {
            calls << name;
            return QVariant(QStringLiteral("<%1>").arg(valueText(args.value(0), QStringLiteral("0.00"))));
        });
    }
};

// Builds a bare template in the order of the list, since band order is what ties details and
// groups to their master. Only data bands get a data set; a group header gets the constant
// condition 1, so all rows would fall in one group. Sizes and objects are left to the caller.
ReportTemplate bands(std::initializer_list<std::pair<BandKind, const char *>> list)
{
    ReportTemplate t;
    for (const auto &[kind, name] : list) {
        Band b;
        b.kind = kind;
        b.name = QLatin1String(name);
        b.dataSet = isDataBand(kind) ? QStringLiteral("frxDBDataset1") : QString();
        b.condition = kind == BandKind::GroupHeader ? QStringLiteral("1") : QString();
        t.bands.push_back(b);
    }
    return t;
}

} // namespace

// The cases take two routes: a Fixture runs a template file through ReportEngine with both data
// sets and a function handler, while the other cases pass a template straight to layoutReport()
// with just the inputs that the rule under test needs.
class TstReportLayout : public QObject {
    Q_OBJECT

private slots:
    void sixtyLinesMakeThreePages()
    {
        Fixture f(QStringLiteral("bill60.fr3"), xh::test::billLines(60), xh::test::billHeader());
        // The title is set on the loaded template, so this must come before prepareReport(), which
        // lays it out.
        f.engine.report().findMemo(QStringLiteral("Title"))->text = QStringLiteral("翔衡广告业务单");
        QVERIFY2(f.engine.prepareReport(), qPrintable(f.engine.errorText()));
        QCOMPARE(f.engine.warnings(), QStringList());
        const PageDocument &doc = f.engine.preparedPages();
        QCOMPARE(doc.pageCount(), 3);
        // 27 lines fit under the title on page 1, 32 on page 2, the last one and the summary on page 3.
        QCOMPARE(textsOf(doc, 0, "No").size(), 27);
        QCOMPARE(textsOf(doc, 1, "No").size(), 32);
        QCOMPARE(textsOf(doc, 2, "No"), QStringList{QStringLiteral("60")});
        QCOMPARE(textsOf(doc, 2, "Total").size(), 1);
        QCOMPARE(textsOf(doc, 0, "Title"), QStringList{QStringLiteral("翔衡广告业务单")});
        QCOMPARE(textsOf(doc, 1, "HName"), QStringList{QStringLiteral("品名")}); // the page header repeats
        for (int p = 0; p < 3; ++p)
            QCOMPARE(textsOf(doc, p, "PageNo"), QStringList{QStringLiteral("第%1页/共3页").arg(p + 1)});
        // Page subtotals add up to the grand total; the last page has no lines.
        const double total = xh::test::billLinesTotal(60);
        double pages = 0;
        for (int p = 0; p < 3; ++p)
            pages += amountOf(textsOf(doc, p, "PageSum").value(0));
        // QCOMPARE compares doubles with a tolerance, so rounding errors from adding three
        // subtotals do not fail it.
        QCOMPARE(pages, total);
        QCOMPARE(amountOf(textsOf(doc, 2, "PageSum").value(0)), 60 * 1.25 * 5);
        // The title already knows the grand total (from the first pass).
        QCOMPARE(textsOf(doc, 0, "AmountCN"),
                 QStringList{QStringLiteral("金额合计：%1　大写：<%2>").arg(QLocale(QLocale::English).toString(total, 'f', 2)).arg(total, 0, 'f', 2)});
        QCOMPARE(amountOf(textsOf(doc, 2, "Total").value(0)), total);
        QVERIFY(textsOf(doc, 2, "Total").value(0).endsWith(QStringLiteral("（60行）")));
        QVERIFY(f.calls.contains(QStringLiteral("AmtToCN")));
        QCOMPARE(textsOf(doc, 2, "TotalCN"), QStringList{QStringLiteral("大写：<%1>").arg(total, 0, 'f', 2)});
        QCOMPARE(textsOf(doc, 2, "Printed"), QStringList{QStringLiteral("打印：2017-08-04 14:05:09")});

        QString why;
        // A failed check leaves the test function at once, so the checks above name a broken rule
        // before the comparison of the whole document is reached.
        QVERIFY2(xh::test::compareGolden(doc.dump(), QStringLiteral("bill60.txt"), &why), qPrintable(why));
    }

    void groupsDetailsAndObjects()
    {
        Fixture f(QStringLiteral("features.fr3"), orders(), items());
        QVERIFY2(f.engine.prepareReport(), qPrintable(f.engine.errorText()));
        const PageDocument &doc = f.engine.preparedPages();
        QString all;
        for (int p = 0; p < doc.pageCount(); ++p)
            all += doc.pageText(p) + QLatin1Char('\n');
        // Three groups in data order, each closed by its own subtotal and count.
        QCOMPARE(all.count(QStringLiteral("客户：")), 3);
        QVERIFY(all.contains(QStringLiteral("小计：120.75，2单")));
        QVERIFY(all.contains(QStringLiteral("小计：7.50，2单")));
        QVERIFY(all.contains(QStringLiteral("小计：1000.00，1单")));
        // The title knows the totals of the whole report (from the first pass).
        QVERIFY(all.contains(QStringLiteral("共5单，合计1128.25元")));
        // Details follow their own order only, numbered per order.
        QVERIFY(all.contains(QStringLiteral("1) 喷绘布 × 2\n2) 灯箱 × 4")));
        // Order 3 has one item and its number is 1 again, though the items of order 1 were counted
        // before it.
        QVERIFY(all.contains(QStringLiteral("1) 写真 × 1")));
        // Rich text gets field values escaped.
        bool rich = false;
        for (const Page &p : doc.pages)
            for (const Primitive &x : p.items)
                if (auto r = std::get_if<RichTextPrim>(&x)) {
                    // This runs for each rich text primitive, so each one must hold 最后, the note
                    // of order 5.
                    QVERIFY(r->html.contains(QStringLiteral("最后")));
                    rich = true;
                }
        // Without this flag a document with no rich text at all would pass the loop above.
        QVERIFY(rich);
        // The one picture that is no picture and the barcode that cannot be an EAN-13 are reported.
        QCOMPARE(f.engine.warnings().size(), 2);
        // The bytes of order 5 cause this one. Orders 2 and 3 have a null picture, and the count
        // of 2 shows that a null picture is no cause for a warning.
        QVERIFY(f.engine.warnings().join(QLatin1Char('|')).contains(QStringLiteral("图片 Photo")));
        QVERIFY(f.engine.warnings().join(QLatin1Char('|')).contains(QStringLiteral("条码 BadEan")));

        QString why;
        QVERIFY2(xh::test::compareGolden(doc.dump(), QStringLiteral("features.txt"), &why), qPrintable(why));
    }

    void eachGroupOnItsOwnPage()
    {
        Fixture f(QStringLiteral("features.fr3"), orders(), items());
        for (Band &b : f.engine.report().bands)
            if (b.kind == BandKind::GroupHeader)
                b.startNewPage = true;
        QVERIFY(f.engine.prepareReport());
        const PageDocument &doc = f.engine.preparedPages();
        // Three groups give three pages: the break before the first group must not add a page of
        // its own.
        QCOMPARE(doc.pageCount(), 3);
        const QStringList customers = {QStringLiteral("甲公司"), QStringLiteral("乙公司"), QStringLiteral("丙公司")};
        for (int p = 0; p < 3; ++p)
            QCOMPARE(textsOf(doc, p, "Customer"), QStringList{QStringLiteral("客户：") + customers[p]});
        // The group footer stays with its group, before the break.
        QCOMPARE(textsOf(doc, 0, "GroupSum"), QStringList{QStringLiteral("小计：120.75，2单")});
    }

    void stretchingMemoPushesTheNextBandDown()
    {
        Fixture shortNotes(QStringLiteral("features.fr3"), orders(), items());
        // Both fixtures share the template and the data except for this one note, so a difference
        // in the pages comes from its growth alone.
        xh::DataSet longer = orders();
        longer.rows[0][5] = QString(200, QChar(0x5b57)); // 200 characters in a 24 mm wide memo
        Fixture longNotes(QStringLiteral("features.fr3"), longer, items());
        QVERIFY(shortNotes.engine.prepareReport());
        QVERIFY(longNotes.engine.prepareReport());
        auto noteHeight = [](const PageDocument &d) { return firstText(d, QStringLiteral("Note"))->rect.height(); };
        // Finds the number text of the second order by its "2." prefix, on whatever page it
        // landed; -1 means that it did not print. The top is measured on its own page.
        auto secondBillTop = [](const PageDocument &d) {
            for (const Page &page : d.pages)
                for (const Primitive &p : page.items)
                    if (auto t = std::get_if<TextPrim>(&p); t && t->object == QLatin1String("BillNo") && t->text.startsWith(QLatin1String("2.")))
                        return t->rect.top();
            return -1.0;
        };
        QCOMPARE(noteHeight(shortNotes.engine.preparedPages()), 6.0); // the designed height is the minimum
        const double grown = noteHeight(longNotes.engine.preparedPages());
        QVERIFY2(grown > 30, qPrintable(QString::number(grown)));
        // The first order's items and the second order move down with it (or onto the next page).
        const double before = secondBillTop(shortNotes.engine.preparedPages());
        const double after = secondBillTop(longNotes.engine.preparedPages());
        // On a new page the top can be smaller than before, so a higher page count is accepted in
        // place of the 20 mm shift.
        QVERIFY(after > before + 20 || longNotes.engine.preparedPages().pageCount() > shortNotes.engine.preparedPages().pageCount());
    }

    // A word longer than its memo is broken where the line ends (a long model number or code
    // stays inside its cell and the stretching memo takes the lines it needs), and the row's
    // other cells grow with it; a memo that does not wrap keeps its text on one line, which
    // then does not fit, and says so.
    void aWordTooLongForItsMemoIsBrokenInsideIt()
    {
        ReportTemplate t = bands({{BandKind::MasterData, "MasterData1"}});
        t.bands[0].height = 7;
        MemoObject model;
        model.name = QStringLiteral("Modal");
        model.geo = {0, 0, 18, 7};
        model.text = QStringLiteral("[frxDBDataset1.\"品名\"]");
        model.font.size = 9;
        model.stretch = true;
        t.bands[0].objects.push_back(model);
        // push_back() stored a copy without the frame, so the stored memo is replaced after all
        // four sides are set. The memos copied from model below inherit the frame, which makes the
        // three boxes counted at the end.
        model.frame.left = model.frame.top = model.frame.right = model.frame.bottom = true;
        t.bands[0].objects.back() = model;
        MemoObject oneLine = model;
        oneLine.name = QStringLiteral("OneLine");
        oneLine.geo.left = 20;
        oneLine.wordWrap = false;
        oneLine.stretch = false;
        t.bands[0].objects.push_back(oneLine);
        // Copied from oneLine, so it neither wraps nor stretches; its short text needs no more
        // height, and growth can come only from the row.
        MemoObject unit = oneLine;
        unit.name = QStringLiteral("Unit");
        unit.geo.left = 40;
        unit.text = QStringLiteral("平方米");
        t.bands[0].objects.push_back(unit);
        xh::DataSet rows = xh::test::billLines(1);
        // Without a space the text has no ordinary place to wrap. Column 0 is the 品名 that Modal
        // and OneLine print.
        rows.rows[0][0] = QStringLiteral("DS2CD3T46WDV3I3GX7800RGBW");
        DataSetSource src(rows);
        LayoutInput in;
        in.report = &t;
        // Answers any data set name with the same source. layoutReport() gets a plain pointer, so
        // src must outlive the call.
        in.dataSource = [&](const QString &) { return &src; };
        const LayoutResult r = layoutReport(in);
        QVERIFY2(r.ok, qPrintable(r.error));
        const TextPrim *wrapped = firstText(r.document, QStringLiteral("Modal"));
        QVERIFY(wrapped);
        QVERIFY2(wrapped->rect.height() > 7, qPrintable(QString::number(wrapped->rect.height())));
        QVERIFY(textFits(*wrapped));
        // Fitting the height is not enough: wrapped text could still stick out sideways, so the
        // width is measured against the memo's own 18 mm.
        QVERIFY(measureText(model.font, 18, wrapped->text, true).width() <= 18);
        const TextPrim *single = firstText(r.document, QStringLiteral("OneLine"));
        QVERIFY(single);
        QVERIFY(!textFits(*single));
        QVERIFY(measureText(model.font, 18, single->text, false).width() > 18);
        // The row's framed cells reach down as far as the grown one, frames and all.
        const TextPrim *cell = firstText(r.document, QStringLiteral("Unit"));
        QVERIFY(cell);
        QCOMPARE(cell->rect.bottom(), wrapped->rect.bottom());
        QVERIFY(textFits(*cell));
        // Counting the boxes keeps the loop from passing when no frame was drawn. One each is due
        // for Modal, OneLine and Unit.
        int frames = 0;
        for (const Primitive &p : r.document.pages[0].items)
            if (auto box = std::get_if<BoxPrim>(&p)) {
                QCOMPARE(box->rect.bottom(), wrapped->rect.bottom());
                ++frames;
            }
        QCOMPARE(frames, 3);
    }

    // A memo that grows moves what lies under it in its band down by as much (what shares some
    // of its width, and what lies under that in turn), a row as one, so that its lines never run
    // over the next row and the rows stay rows; what stands beside it stays.
    void aGrownMemoMovesWhatLiesUnderIt()
    {
        ReportTemplate t = bands({{BandKind::ReportTitle, "ReportTitle1"}});
        t.bands[0].height = 20;
        // geo is left, top, width, height: each memo is 60 wide and 6 high, so left 0 and left 60
        // form two columns that touch but do not overlap.
        auto memo = [](const char *name, double left, double top, const QString &text, bool stretch) {
            MemoObject m;
            m.name = QLatin1String(name);
            m.geo = {left, top, 60, 6};
            m.text = text;
            m.stretch = stretch;
            return m;
        };
        // Only this memo stretches, so every shift measured below comes from it.
        t.bands[0].objects.push_back(memo("Company", 0, 0, QStringLiteral("往来单位：") + QString(60, QChar(0x5b57)), true));
        t.bands[0].objects.push_back(memo("Beside", 60, 0, QStringLiteral("开单日期：2026-12-13"), false));
        t.bands[0].objects.push_back(memo("Below", 0, 7, QStringLiteral("部门：门店"), false));
        t.bands[0].objects.push_back(memo("UnderBelow", 0, 14, QStringLiteral("备注：无"), false));
        t.bands[0].objects.push_back(memo("BelowBeside", 60, 7, QStringLiteral("业务员：张三"), false));
        LineObject rule;
        rule.name = QStringLiteral("Rule");
        // A line of no height across both columns, half a millimetre above UnderBelow; it shares
        // some width with Company and so has to move too.
        rule.geo = {0, 13.5, 120, 0};
        t.bands[0].objects.push_back(rule);
        LayoutInput in;
        in.report = &t;
        const LayoutResult r = layoutReport(in);
        QVERIFY2(r.ok, qPrintable(r.error));
        const TextPrim *company = firstText(r.document, QStringLiteral("Company"));
        const double grown = company->rect.height() - 6;
        // More than 6 of growth puts the memo's bottom past 12, well over the 7 where Below was
        // designed, so the memos under it really have to move.
        QVERIFY2(grown > 6, qPrintable(QString::number(grown)));
        const double top = company->rect.top(); // the band's top on the page
        QCOMPARE(firstText(r.document, QStringLiteral("Beside"))->rect.top(), top);
        QCOMPARE(firstText(r.document, QStringLiteral("Below"))->rect.top(), top + 7 + grown);
        // Company spans 0 to 60 and this memo 60 to 120, so it is not under the grown memo; it
        // moves because Below, in the same row, does.
        QCOMPARE(firstText(r.document, QStringLiteral("BelowBeside"))->rect.top(), top + 7 + grown); // its row moves as one
        QCOMPARE(firstText(r.document, QStringLiteral("UnderBelow"))->rect.top(), top + 14 + grown);
        int rules = 0;
        for (const Primitive &p : r.document.pages[0].items)
            if (auto l = std::get_if<LinePrim>(&p)) {
                QCOMPARE(l->line.y1(), top + 13.5 + grown);
                ++rules;
            }
        QCOMPARE(rules, 1);
        // No two texts overlap.
        for (const char *name : {"Beside", "Below", "UnderBelow", "BelowBeside"})
            QVERIFY2(!company->rect.intersects(firstText(r.document, QLatin1String(name))->rect), name);
    }

    void masterStartingNewPagesAndBandsTallerThanAPage()
    {
        ReportTemplate t = bands({{BandKind::MasterData, "MasterData1"}});
        t.bands[0].height = 20;
        t.bands[0].startNewPage = true;
        MemoObject m;
        m.name = QStringLiteral("No");
        m.geo = {0, 0, 20, 5};
        m.text = QStringLiteral("[Line#]/[Page#]");
        t.bands[0].objects.push_back(m);
        DataSetSource src(xh::test::billLines(4));
        LayoutInput in;
        in.report = &t;
        in.dataSource = [&](const QString &) { return &src; };
        LayoutResult r = layoutReport(in);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Four rows give four pages, so the first row starts on page 1 and no empty page precedes
        // it.
        QCOMPARE(r.document.pageCount(), 4);
        QCOMPARE(r.document.pageText(3), QStringLiteral("4/4"));

        // A band taller than the page prints once per page instead of looping for ever.
        t.bands[0].startNewPage = false;
        t.bands[0].height = 400;
        r = layoutReport(in);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.document.pageCount(), 4);

        // A runaway report stops with a message.
        in.maxPages = 2;
        r = layoutReport(in);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("超过了 2 页")), qPrintable(r.error));
    }

    // The expected values are the page numbers, joined by commas, on which the band printed; the
    // report has three pages in each row.
    void pageHeaderAndFooterOptions_data()
    {
        QTest::addColumn<bool>("headerFirst");
        QTest::addColumn<bool>("footerFirst");
        QTest::addColumn<bool>("footerLast");
        QTest::addColumn<QString>("headers");
        QTest::addColumn<QString>("footers");
        QTest::newRow("everywhere") << true << true << true << "1,2,3" << "1,2,3";
        QTest::newRow("not on the first page") << false << false << true << "2,3" << "2,3";
        QTest::newRow("footer not on the last page") << true << true << false << "1,2,3" << "1,2";
    }
    void pageHeaderAndFooterOptions()
    {
        QFETCH(bool, headerFirst);
        QFETCH(bool, footerFirst);
        QFETCH(bool, footerLast);
        QFETCH(QString, headers);
        QFETCH(QString, footers);
        ReportTemplate t = loadTemplateFile(xh::test::reportFixture(QStringLiteral("bill60.fr3")));
        for (Band &b : t.bands) {
            if (b.kind == BandKind::PageHeader)
                b.printOnFirstPage = headerFirst;
            if (b.kind == BandKind::PageFooter) {
                b.printOnFirstPage = footerFirst;
                b.printOnLastPage = footerLast;
            }
        }
        DataSetSource lines(xh::test::billLines(60));
        LayoutInput in;
        in.report = &t;
        // A null source stands for a data set that is absent, which must give a warning and not
        // stop the layout.
        in.dataSource = [&](const QString &n) { return n == QLatin1String("frxDBDataset1") ? &lines : nullptr; };
        // The template calls AmtToCN; unless known is set, evaluation would fail with an unknown
        // function and the layout would stop.
        in.userFunction = [](const QString &, const QVariantList &, bool *known) {
            *known = true;
            return QVariant();
        };
        const LayoutResult r = layoutReport(in);
        QVERIFY2(r.ok, qPrintable(r.error));
        QStringList h, f;
        for (int p = 0; p < r.document.pageCount(); ++p) {
            if (!textsOf(r.document, p, "HName").isEmpty())
                h << QString::number(p + 1);
            if (!textsOf(r.document, p, "PageNo").isEmpty())
                f << QString::number(p + 1);
        }
        QCOMPARE(h.join(QLatin1Char(',')), headers);
        QCOMPARE(f.join(QLatin1Char(',')), footers);
        // The missing data set 2 and its fields are reported, not fatal.
        QVERIFY(r.warnings.contains(QStringLiteral("报表数据集 frxDBDataset2 不存在")));
    }

    void unknownFieldsPrintEmptyAndAreReported()
    {
        xh::DataSet renamed = xh::test::billLines(3);
        // Only the name changes; the column and its values stay, so the template's 品名 finds
        // nothing.
        renamed.columns[0].name = QStringLiteral("名称");
        Fixture f(QStringLiteral("bill60.fr3"), renamed, xh::test::billHeader());
        QVERIFY(f.engine.prepareReport());
        QCOMPARE(textsOf(f.engine.preparedPages(), 0, "Name"), QStringList(3, QString()));
        // One warning for three lines: a missing field is reported once, not per row.
        QCOMPARE(f.engine.warnings(), QStringList{QStringLiteral("数据集 frxDBDataset1 没有字段 品名")});
    }

    void structureErrors_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("detail without master") << QStringList{"detailData"} << "紧跟在主数据带之后";
        QTest::newRow("group footer without header") << QStringList{"masterData", "groupFooter"} << "没有对应的分组页眉";
        QTest::newRow("group header without master") << QStringList{"groupHeader"} << "后面没有主数据带";
        QTest::newRow("two page headers") << QStringList{"pageHeader", "pageHeader"} << "只能有一个";
        // The footer has closed the group, so the master band is no longer directly before the
        // detail band.
        QTest::newRow("detail after a group footer")
            << QStringList{"groupHeader", "masterData", "groupFooter", "detailData"} << "紧跟在主数据带之后";
    }
    void structureErrors()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QString, messagePart);
        ReportTemplate t;
        for (int i = 0; i < kinds.size(); ++i) {
            Band b;
            QVERIFY(bandKindFromName(kinds[i], &b.kind));
            b.name = QStringLiteral("Band%1").arg(i);
            // Each band gets a data set and a condition, needed or not, so the sequence of kinds
            // is the one thing left to be wrong.
            b.dataSet = QStringLiteral("frxDBDataset1");
            b.condition = QStringLiteral("1");
            t.bands.push_back(b);
        }
        LayoutInput in;
        in.report = &t;
        const LayoutResult r = layoutReport(in);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(messagePart), qPrintable(r.error));
    }

    void evaluationErrorsNameTheObject()
    {
        ReportTemplate t = bands({{BandKind::Summary, "Summary1"}});
        MemoObject m;
        m.name = QStringLiteral("Broken");
        m.text = QStringLiteral("[NoSuchFunction(1)]");
        t.bands[0].objects.push_back(m);
        LayoutInput in;
        in.report = &t;
        const LayoutResult r = layoutReport(in);
        QVERIFY(!r.ok);
        // The layout puts the object's name before the evaluator's own message, so that the memo
        // can be found in the template.
        QCOMPARE(r.error, QStringLiteral("报表对象 Broken：未知的函数：NoSuchFunction"));
    }
};

QTEST_MAIN(TstReportLayout)
#include "tst_report_layout.moc"
