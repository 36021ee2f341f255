// Renders 业务确认 offscreen to PNG for the docs, against a real server on loopback with the
// order lists' fixture: its three orders, the second selected, and its 图文 tab listing two
// files (stage_confirmation.png): build/tests/client/orders/stagewindows/xh_stagewindow_screens <folder>.
#include "orderlistfixture.h"

#include "client/orders/stagewindows/OrderDocsTab.h"
#include "client/orders/stagewindows/Ss_pass.h"
#include "client/frames/ListFrame.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTextStream>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::OrderListFixture f;
    f.db().exec(QStringLiteral(
        "insert into ss_docdetail (serviceid, opid, opdate, filename, filetype, filesize, filepath, remark, username) values "
        "(101, 4, '2017-05-02 10:20:00', '{00000000-0000-0000-0000-000000000001}.zipx', '.jpg', '812K', 'D:\\稿\\效果图.jpg', '客户已看过', '不锈钢字效果图.jpg'),"
        "(101, 1, '2017-05-02 11:05:00', '{00000000-0000-0000-0000-000000000002}.zipx', '.pdf', '96K', 'D:\\稿\\尺寸.pdf', '现场量尺', '门头尺寸.pdf')"));

    TForm_SS_Pass w;
    w.resize(1200, 660);
    w.show();
    w.selectRow(1);
    w.LowerPages->setCurrentWidget(w.Docs);
    w.Docs->DocList->selectRow(1);
    QApplication::processEvents();
    const QString shot = QDir(out).filePath(QStringLiteral("stage_confirmation.png"));
    if (w.Docs->DocList->listRowCount() != 2 || !w.grab().save(shot))
        return 1;
    QTextStream(stdout) << shot << "\n";
    return 0;
}
