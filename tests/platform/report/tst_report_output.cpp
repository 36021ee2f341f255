// Output of prepared reports: the PDF read back by poppler, pictures per page, printing
// into a file with the template's copies, and the preview window driven offscreen.
#include "reporttestutil.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace xh::report;

namespace {

// The engine is handed the addresses of lines and header, so all three live together here. A
// copied Bill would hold an engine that still points at the sources of the first one.
struct Bill {
    ReportEngine engine;
    DataSetSource lines, header;
    explicit Bill(int n) : lines(xh::test::billLines(n)), header(xh::test::billHeader())
    {
        // Loading comes first, because the two memos changed below belong to the loaded template.
        // findMemo's result is used unchecked, so the fixture has to contain Title and Myinfo.
        engine.loadFromFile(xh::test::reportFixture(QStringLiteral("bill60.fr3")));
        engine.setDataSource(QStringLiteral("frxDBDataset1"), &lines);
        engine.setDataSource(QStringLiteral("frxDBDataset2"), &header);
        engine.addFunction(QStringLiteral("function AmtToCN(dAmt: Double): String;"), QString(), QString());
        // The handler ignores the function's name and arguments and gives one fixed text, so the
        // output does not depend on a real conversion of amounts.
        engine.setUserFunctionHandler([](const QString &, const QVariantList &) { return QVariant(QStringLiteral("大写金额")); });
        engine.report().findMemo(QStringLiteral("Title"))->text = QStringLiteral("翔衡广告业务单");
        engine.report().findMemo(QStringLiteral("Myinfo"))->text = QStringLiteral("联系电话：0571-1234567传真：邮编：310000地址：杭州");
    }
};

// Share of pixels in a rectangle that are clearly not white.
double inkIn(const QImage &img, const QRect &r)
{
    // QRect's bottom and right are the last pixels inside it, hence <= in both loops. The caller
    // keeps the rectangle within the image. With the limit at 160, the header fill #eeeeee (grey
    // 238) does not count as ink.
    int ink = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x, ++all)
            if (qGray(img.pixel(x, y)) < 160)
                ++ink;
    // An empty rectangle gives 0 instead of a division by zero.
    return all ? double(ink) / all : 0;
}

} // namespace

// Qt Test runs the private slots as separate tests, and a slot ending in _data supplies the rows
// for its namesake. Each test builds its own Bill, so changes to a template or its pages do not
// carry over.
class TstReportOutput : public QObject {
    Q_OBJECT

private:
    // Shared by the tests and deleted with this object. The tests write under different file
    // names, so none reads back the output of another.
    QTemporaryDir dir;

private slots:
    void pdfHoldsThePagesAndTheirTexts()
    {
        Bill bill(60);
        QVERIFY(bill.engine.prepareReport());
        const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
        QVERIFY2(bill.engine.exportToPdf(pdf), qPrintable(bill.engine.errorText()));
        QCOMPARE(xh::test::pdfPageCount(pdf), 3);
        const QString first = xh::test::pdfPageText(pdf, 1);
        // The wanted text is put into NFKC form, which turns a full-width ： into a plain colon, to
        // match the text read from the PDF. The space after 品名1 keeps 品名10 to 品名19 from matching
        // in its place.
        for (const char *want : {"翔衡广告业务单", "联系电话：0571-1234567传真：邮编：310000地址：杭州", "单号：YW20170804001",
                                 "品名1 ", "品名27", "第1页/共3页"})
            QVERIFY2(first.contains(QString::fromUtf8(want).normalized(QString::NormalizationForm_KC)),
                     qPrintable(QString::fromUtf8(want) + QStringLiteral(" not in:\n") + first));
        QVERIFY(!first.contains(QStringLiteral("品名28")));
        const QString last = xh::test::pdfPageText(pdf, 3);
        QVERIFY(last.contains(QStringLiteral("第3页/共3页")));
        QVERIFY(last.contains(QStringLiteral("合计:")));
    }

    void pagePictureShowsTheTitleWhereTheLayoutPutIt()
    {
        Bill bill(5);
        QVERIFY(bill.engine.prepareReport());
        const double dpi = 72;
        const QImage img = renderPage(bill.engine.preparedPages(), 0, dpi);
        // At 72 dpi an A4 page is 595 x 842 pixels: 210 / 25.4 * 72 = 595.3 and 297 / 25.4 * 72 =
        // 841.9, both rounded. px below cuts off instead, so 10 mm becomes pixel 28.
        QCOMPARE(img.size(), QSize(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi)));
        auto px = [&](double mm) { return int(mm / 25.4 * dpi); };
        // The bold title is centred in 10..200 x 10..20 mm; the margin above it stays white.
        QVERIFY(inkIn(img, QRect(px(60), px(10), px(90), px(10))) > 0.03);
        // Covers rows 0 to 24. The title starts at row 28, so a slightly soft upper edge does not
        // fail the test.
        QCOMPARE(inkIn(img, QRect(0, 0, img.width(), px(9))), 0.0);
        // The grey header row (46..54 mm) has its fill.
        QCOMPARE(QColor(img.pixel(px(50), px(50))).name(), QStringLiteral("#eeeeee"));
    }

    void picturesOnePerPage_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("ext");
        QTest::newRow("png") << QByteArray("PNG") << "png";
        QTest::newRow("jpeg") << QByteArray("JPEG") << "jpg";
        QTest::newRow("bmp") << QByteArray("BMP") << "bmp";
    }
    void picturesOnePerPage()
    {
        QFETCH(QByteArray, format);
        QFETCH(QString, ext);
        Bill bill(60);
        QVERIFY(bill.engine.prepareReport());
        const QString path = dir.filePath(QStringLiteral("bill.") + ext);
        // Page numbers go in front of the extension and start at 1: bill.png becomes bill_1.png,
        // bill_2.png and bill_3.png.
        const QStringList files = bill.engine.exportToImages(path, format, 50);
        QCOMPARE(files, (QStringList{dir.filePath("bill_1." + ext), dir.filePath("bill_2." + ext), dir.filePath("bill_3." + ext)}));
        for (const QString &f : files) {
            QImage img(f);
            QVERIFY2(!img.isNull(), qPrintable(f));
            // 50 dpi gives 413 x 585 pixels, so the resolution passed in really reached the
            // picture.
            QCOMPARE(img.size(), QSize(qRound(210 / 25.4 * 50), qRound(297 / 25.4 * 50)));
        }
        // One page goes to the name itself.
        const QString single = dir.filePath(QStringLiteral("page2.") + ext);
        // The last argument is a page index counted from 0, so 1 is the second page.
        QCOMPARE(bill.engine.exportToImages(single, format, 50, 1), QStringList{single});
        // Index 7 lies beyond the three pages: no file is listed, and the message counts from 1
        // and speaks of page 8.
        QVERIFY(bill.engine.exportToImages(dir.filePath("x." + ext), format, 50, 7).isEmpty());
        QVERIFY(bill.engine.errorText().contains(QStringLiteral("第8页")));
    }

    void printingUsesTheTemplatesCopies()
    {
        Bill bill(60);
        // Set before prepareReport, on the template itself; print() gets no number of copies.
        bill.engine.report().page.copies = 2;
        QVERIFY(bill.engine.prepareReport());
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        bill.engine.setPrintToFile(pdf);
        QVERIFY2(bill.engine.print(), qPrintable(bill.engine.errorText()));
        // Two copies of three pages come out one after the other, so page 4 of the file is page 1
        // of the second copy.
        QCOMPARE(xh::test::pdfPageCount(pdf), 6);
        const QString fourth = xh::test::pdfPageText(pdf, 4);
        QVERIFY2(fourth.contains(QStringLiteral("第1页/共3页")), qPrintable(fourth)); // the second copy starts again
    }

    void previewPagesZoomFindAndExport()
    {
        Bill bill(60);
        QVERIFY(bill.engine.prepareReport());
        ReportPreview preview(bill.engine);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.pageCount(), 3);
        QCOMPARE(preview.currentPage(), 0);

        auto *pages = preview.findChild<QWidget *>(QStringLiteral("PreviewPages"));
        QVERIFY(pages);
        // Taken at the starting zoom, which the check below treats as 1.0; doubling must hold to
        // within 30 pixels.
        const int width100 = pages->width();
        preview.setZoom(2.0);
        QVERIFY(qAbs(pages->width() - 2 * width100) < 30);

        // Find walks forward through the pages and wraps round.
        QVERIFY(preview.find(QStringLiteral("品名40")));
        QCOMPARE(preview.currentPage(), 1);
        QVERIFY(preview.find(QStringLiteral("合计")));
        QCOMPARE(preview.currentPage(), 2);
        // Each search goes on from the last hit instead of finding it again. 合计 stands on pages 0
        // and 2 but not on 1, so repeated calls alternate between those two.
        QVERIFY(preview.find(QStringLiteral("合计"))); // wraps round to the title's total
        QCOMPARE(preview.currentPage(), 0);
        QVERIFY(preview.find(QStringLiteral("合计")));
        QCOMPARE(preview.currentPage(), 2);
        QVERIFY(!preview.find(QStringLiteral("不存在的文字")));
        QVERIFY(preview.statusText().contains(QStringLiteral("没有找到")));

        // A page number past the end stops at the last page, index 2 of three.
        preview.goToPage(99);
        QCOMPARE(preview.currentPage(), 2);

        const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
        QVERIFY(preview.exportTo(pdf, "PDF"));
        QCOMPARE(xh::test::pdfPageCount(pdf), 3);
        // The folder missing/dir is not there, so writing fails; the preview reports this by
        // returning false and in its status text.
        QVERIFY(!preview.exportTo(dir.filePath(QStringLiteral("missing/dir/x.png")), "PNG"));
        QVERIFY(preview.statusText().startsWith(QStringLiteral("导出失败")));

        // Page setup: landscape A4 holds fewer lines per page, so the report gets longer.
        preview.applyPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                            QPageLayout::Millimeter));
        QCOMPARE(preview.document().pageSize(), QSizeF(297, 210));
        QVERIFY(preview.pageCount() > 3);
        // The new layout is also written into the engine's own template, not just into the
        // preview's pages.
        QCOMPARE(bill.engine.report().page.paper, QStringLiteral("A4"));
        QVERIFY(bill.engine.report().page.landscape);
    }

    void showPreparedReportIsModalUntilClosed()
    {
        Bill bill(10);
        QVERIFY(bill.engine.prepareReport());
        // Stays -1 if the timer finds no visible preview, so the comparison at the end fails then
        // too.
        int seenPages = -1;
        // Must be set up before the blocking call. The timer fires once showPreparedReport runs
        // its event loop, and reject() then ends that loop; without it the test would hang.
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<ReportPreview *>(w); p && p->isVisible()) {
                    seenPages = p->pageCount();
                    p->reject();
                }
        });
        bill.engine.showPreparedReport();
        QCOMPARE(seenPages, 1);
    }
};

QTEST_MAIN(TstReportOutput)
#include "tst_report_output.moc"
