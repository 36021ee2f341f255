// Renders 报价查询 offscreen to PNG for the docs, against a real server on loopback: the
// condition panel, the quotes of this month (pending ones red), two ticked, the selected
// quote's lines below (quote_query.png): build/tests/client/orders/queries/xh_quotequery_screens <folder>.
#include "quotefixture.h"

#include "client/orders/queries/Ss_quote_query1.h"
#include "testday.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::QuoteFixture f;
    f.db().exec(QStringLiteral("update ss_quote set billdate=?1 where quoteid in (201, 204)"), {xh::test::testDay().toString(Qt::ISODate)});
    TForm_SS_Quote_Query1 w;
    w.resize(1200, 660);
    w.show();
    w.QueryButton->click();
    w.setTicked(1, true);
    w.setTicked(2, true);
    w.selectRow(2);
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("quote_query.png"));
    if (w.listRowCount() != 4 || !w.grab().save(path))
        return 1;
    QTextStream(stdout) << path << "\n";
    return 0;
}
