// Renders 业务查询 (order_query.png: every stage in its colour, the legend, the totals of all
// matching orders in the status bar) and the order viewer (order_viewer.png: the header of an
// ended order) offscreen to PNG for the docs, against a real server on loopback with the
// order lists' fixture: build/tests/client/orders/stagewindows/xh_auditquery_screens <folder>.
#include "orderlistfixture.h"

#include "client/orders/queries/Ss_query1.h"
#include "client/orders/stagewindows/Ss_detail1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextStream>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::OrderListFixture f;
    f.db().execScript(QStringLiteral(
        "update ss_service set billstate=6, empid=1, empdate='2017-05-06 16:20:00', payamt2=300, totalamt=1500, factamt=1500 where billcode='T0001';"
        "update ss_service set billstate=4, payamt2=20 where billcode='T0002';"
        "update ss_servicedetail set width=1.2, height=0.5, acreage=0.6, qty=4 where serviceid=101;"));
    TForm_SS_Query1 q;
    q.resize(1400, 560);
    q.show();
    q.ComboBox2->setCurrentText(QStringLiteral("全部业务"));
    q.ComboBox2Change(q.ComboBox2->currentIndex());
    q.selectRow(xh::test::shownOrderCodes(q).indexOf(QStringLiteral("T0001")));
    QApplication::processEvents();
    const QString queryShot = QDir(out).filePath(QStringLiteral("order_query.png"));
    if (q.TotalsText.isEmpty() || !q.grab().save(queryShot))
        return 1;

    TForm_SS_Detail1 viewer;
    viewer.ServiceId = 101;
    viewer.resize(900, 620);
    viewer.show();
    QApplication::processEvents();
    const QString viewerShot = QDir(out).filePath(QStringLiteral("order_viewer.png"));
    if (viewer.ValueListEditor1->rowCount() != 44 || !viewer.grab().save(viewerShot))
        return 1;
    QTextStream(stdout) << queryShot << "\n" << viewerShot << "\n";
    return 0;
}
