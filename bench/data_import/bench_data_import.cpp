// 2,000 customers from a sheet through the 数据导入 wizard's run (the sheet read, each row's
// request built, sent and answered, the results listed and the window kept painted) beside
// 2,000 raw AA_InputData calls of the same captions and values in the same run, each on a
// real server on loopback with the demo data. Not part of the test command: run
// build/bench/data_import/bench_data_import [source folder] [--port N].
#include "benchclient.h"
#include "benchport.h"
#include "importfixture.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/forms/Startup.h"
#include "client/masterdata/imports/Aa_intodata_excel3.h"
#include "client/masterdata/imports/ImportCalls.h"
#include "client/foundation/helpers/Dialogs.h"
#include "platform/office/SheetReader.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>

using namespace xh::client;

int main(int argc, char **argv)
{
    xh::bench::PrepareClientBench(argc, argv); // as xhclient starts, with no display
    QApplication app(argc, argv);
    xh::client::Application::InstallClientLook(); // the client's look, as xhclient starts
    QTextStream out(stdout);
    // The source folder: the first argument that is no option, else the one this was built from.
    QString source = QStringLiteral(XH_SOURCE_DIR);
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--port") == 0)
            ++i;
        else if (!QByteArray(argv[i]).startsWith("--")) {
            source = QString::fromLocal8Bit(argv[i]);
            break;
        }
    }
    const QString sheetFile = QDir(source).filePath(QStringLiteral("bench/data_import/customers2000.xls"));
    if (!QFile::exists(sheetFile)) {
        out << "no sheet at " << sheetFile << "\n";
        return 1;
    }
    xh::test::ImportFixture f;
    out << "server on 127.0.0.1:" << f.srv.port() << Qt::endl;
    auto &proxy = f.dm.ServerProxy();

    // The sheet's own read, for the record.
    QElapsedTimer t;
    t.start();
    const xh::office::Sheet sheet = xh::office::SheetReader(sheetFile).readSheet(QStringLiteral("客户"));
    const double readMs = double(t.nsecsElapsed()) / 1e6;
    const int rows = int(sheet.rows.size());

    // Raw calls: the same captions, names of their own.
    const QStringList keys = ImportKeys(2);
    const QList<int> columns = [&] {
        QList<int> c;
        for (const QString &k : keys)
            c << PreselectedColumn(k, sheet.header);
        return c;
    }();
    t.restart();
    int refused = 0;
    for (int i = 0; i < rows; ++i) {
        QStringList cells = sheet.rows[i];
        cells[0] = QStringLiteral("原始") + cells[0];
        const InputDataRequest r = InputDataRow(2, 1, i + 2, keys, columns, cells);
        if (!xh::transport::replyText(proxy.AA_InputData(r.header, r.captions, r.values), 0).isEmpty())
            ++refused;
    }
    const double rawMs = double(t.nsecsElapsed()) / 1e6;
    // The wizard starts from the same table.
    f.db().exec(QStringLiteral("delete from aa_company where name like '原始%'"));

    // The wizard's run over the sheet.
    TForm_AA_InToData_Excel3 w;
    w.ImportType = 2;
    w.show();
    setFileAnswerer([&](const FileRequest &) { return QStringList{sheetFile}; });
    w.SpeedButton1->click();
    w.BitBtn2->click();
    t.restart();
    w.BitBtn2->click();
    const double wizardMs = double(t.nsecsElapsed()) / 1e6;
    setFileAnswerer({});
    if (refused > 0 || w.SuccessLines().size() != rows) {
        out << "rows refused: raw " << refused << ", wizard " << w.ErrorLines().size() << "\n";
        return 1;
    }
    out << QStringLiteral("%1 customers of a sheet (sheet read %2 ms)\n").arg(rows).arg(readMs, 0, 'f', 1);
    out << QStringLiteral("raw AA_InputData calls  %1 ms  %2 ms/row\n").arg(rawMs, 8, 'f', 0).arg(rawMs / rows, 0, 'f', 2);
    out << QStringLiteral("wizard run              %1 ms  %2 ms/row  ratio %3\n")
               .arg(wizardMs, 8, 'f', 0)
               .arg(wizardMs / rows, 0, 'f', 2)
               .arg(wizardMs / rawMs, 0, 'f', 2);
    return 0;
}
