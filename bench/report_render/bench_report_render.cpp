// Renders a 1,000-line bill (the bill60 fixture template over 1,000 lines) to PDF through
// the report engine, and in the same run draws the same number of pages and texts with a
// plain QPdfWriter loop as the baseline; prints pages per second of both and their ratio.
// Not part of the test command: run build/bench/report_render/bench_report_render.
#include "client/foundation/helpers/Application.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/printing/Printing.h"
#include "platform/report/ReportEngine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Times the report engine against hand-drawn pages. main fills two data sets, hands them to the
// engine under the names the template binds to, and then runs the rounds. A round times
// prepareReport, then exportToPdf, then counts the prepared pages and texts and passes those
// counts to plainLoop, so the baseline has to come last in its round. The times gather in three
// lists, from which best picks the figures to print.
constexpr int Lines = 1000;
constexpr int Repeats = 3;

xh::DataSet lines()
{
    xh::DataSet ds;
    ds.columns = {{QStringLiteral("品名"), xh::ColumnType::Text},
                  {QStringLiteral("数量"), xh::ColumnType::Int},
                  {QStringLiteral("单价"), xh::ColumnType::Float},
                  {QStringLiteral("金额"), xh::ColumnType::Float}};
    for (int k = 1; k <= Lines; ++k) {
        // Quantities cycle through 1 to 7 and the amount is quantity times price: row 1 holds 2,
        // 1.25 and 2.5, row 1000 holds 7, 1250 and 8750.
        const qint64 qty = k % 7 + 1;
        ds.rows.append({QStringLiteral("喷绘布 %1").arg(k), qty, k * 1.25, double(qty) * k * 1.25});
    }
    return ds;
}

xh::DataSet header()
{
    xh::DataSet ds;
    ds.columns = {{QStringLiteral("单号"), xh::ColumnType::Text}, {QStringLiteral("客户"), xh::ColumnType::Text}};
    ds.rows.append({QStringLiteral("YW20170804001"), QStringLiteral("翔衡广告")});
    return ds;
}

// Smallest of the rounds' times, the one least disturbed by other work on the machine. The list is
// taken by value, so sorting leaves the caller's order alone; it must hold at least one time.
double best(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.front();
}

// The baseline: the same pages with the same number of texts, drawn straight.
double plainLoop(const QString &path, int pages, int textsPerPage)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter w(path);
    w.setResolution(600);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPointSizeF(10);
    p.setFont(f);
    // Device units per millimetre, about 23.6; the 600 must stay equal to the resolution set on
    // the writer, or the grid changes size.
    const double mm = 600 / 25.4;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            w.newPage();
        for (int i = 0; i < textsPerPage; ++i) {
            // Five columns of 38 mm starting 10 mm from the left, rows 7.5 mm apart starting at 40
            // mm: text 7 falls in column 2, row 1, at 86 mm by 47.5 mm.
            const QRectF r((10 + (i % 5) * 38) * mm, (40 + (i / 5) * 7.5) * mm, 38 * mm, 8 * mm);
            p.drawText(r, Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("喷绘布 %1").arg(page * textsPerPage + i));
        }
    }
    // Ending the painter makes the writer finish the document, so it belongs inside the measured
    // time.
    p.end();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawn offscreen, as the other benchmarks that paint: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    xh::client::PrepareClientProcess(); // as xhclient starts
    QApplication app(argc, argv);
    xh::client::Application::InstallClientLook(); // the client's look, as xhclient starts
    QTextStream out(stdout);
    QTemporaryDir dir;
    // Declared before the engine, which is given their addresses, so they are destroyed after it.
    xh::report::DataSetSource ds1(lines()), ds2(header());
    xh::report::ReportEngine engine;
    xh::client::registerReportFunctions(engine);
    engine.loadFromFile(QDir(QStringLiteral(XH_SOURCE_DIR)).filePath(QStringLiteral("tests/fixtures/report/bill60.fr3")));
    engine.setDataSource(QStringLiteral("frxDBDataset1"), &ds1);
    engine.setDataSource(QStringLiteral("frxDBDataset2"), &ds2);

    QList<double> layout, pdf, plain;
    int pages = 0, texts = 0;
    for (int r = 0; r < Repeats; ++r) {
        QElapsedTimer t;
        t.start();
        if (!engine.prepareReport()) {
            out << "prepare failed: " << engine.errorText() << "\n";
            return 1;
        }
        layout << t.nsecsElapsed() / 1e6;
        t.restart();
        if (!engine.exportToPdf(dir.filePath(QStringLiteral("engine.pdf")))) {
            out << "export failed: " << engine.errorText() << "\n";
            return 1;
        }
        pdf << t.nsecsElapsed() / 1e6;
        const xh::report::PageDocument &doc = engine.preparedPages();
        // Taken from the engine's own result, so the baseline follows the template if its page or
        // text count changes.
        pages = doc.pageCount();
        texts = 0;
        for (const auto &page : doc.pages)
            for (const auto &item : page.items)
                texts += std::holds_alternative<xh::report::TextPrim>(item) ? 1 : 0;
        // Whole division: 5,003 texts on 25 pages would give 200 a page, and the plain loop would
        // draw 5,000.
        plain << plainLoop(dir.filePath(QStringLiteral("plain.pdf")), pages, texts / pages);
    }
    // The two minima may come from different rounds, so the sum can be lower than the total of
    // each single round.
    const double engineMs = best(layout) + best(pdf);
    const double plainMs = best(plain);
    out << QStringLiteral("report_render: %1 lines, %2 pages, %3 texts (best of %4)\n").arg(Lines).arg(pages).arg(texts).arg(Repeats);
    out << QStringLiteral("  engine: layout %1 ms (two passes) + PDF %2 ms = %3 ms, %4 pages/s\n")
               .arg(best(layout), 0, 'f', 1)
               .arg(best(pdf), 0, 'f', 1)
               .arg(engineMs, 0, 'f', 1)
               .arg(pages / (engineMs / 1000), 0, 'f', 1);
    out << QStringLiteral("  plain QPdfWriter loop: %1 ms, %2 pages/s\n").arg(plainMs, 0, 'f', 1).arg(pages / (plainMs / 1000), 0, 'f', 1);
    out << QStringLiteral("  ratio engine/plain: %1\n").arg(engineMs / plainMs, 0, 'f', 2);
    return 0;
}
