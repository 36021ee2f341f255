// Renders the stage windows offscreen to PNG for the docs, against a real server on loopback
// with the order lists' fixture: 业务确认 with its three orders, the second selected, and its
// 图文 tab listing two files (stage_confirmation.png); 加工制作 with the two orders moved into
// production, the first one's 使用材料 tab (stage_production.png) and its 使用材料 editor
// (stage_production_materials.png): build/tests/client/orders/stagewindows/xh_stagewindow_screens <folder>.
#include "orderlistfixture.h"

#include "client/orders/stagewindows/OrderDocsTab.h"
#include "client/orders/stagewindows/Ss_goodsdetail_edit1.h"
#include "client/orders/stagewindows/Ss_pass.h"
#include "client/orders/stagewindows/Ss_work.h"
#include "client/frames/ListFrame.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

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

    // 加工制作: T0001 and T0002 in production, T0001 with two materials and its stock-out bill.
    f.db().execScript(QStringLiteral(
        "update ss_service set billstate=2 where serviceid in (101, 102);"
        "insert into ss_goodsdetail (serviceid, usetype, storeid, goodsid, qty, price, amt, remark) values "
        "(101, 0, 2, 12, 6.5, 3.5, 22.75, '字底背板'), (101, 0, 1, 17, 120, 0.8, 96, '发光模组');"));
    TForm_SS_Work work;
    work.resize(1200, 660);
    work.show();
    work.selectRow(1);
    work.LowerPages->setCurrentIndex(TForm_SS_Work::MaterialsPage);
    QApplication::processEvents();
    const QString production = QDir(out).filePath(QStringLiteral("stage_production.png"));
    if (work.LowerRows(TForm_SS_Work::MaterialsPage)->rowCount() != 2 || !work.grab().save(production))
        return 1;
    QTextStream(stdout) << production << "\n";

    TForm_SS_Goodsdetail_Edit1 editor(&work);
    editor.ServiceId = 101;
    bool saved = false;
    QTimer::singleShot(0, &editor, [&] {
        editor.resize(900, 420);
        QApplication::processEvents();
        saved = editor.ClientDataSet2->recordCount() == 2
            && editor.grab().save(QDir(out).filePath(QStringLiteral("stage_production_materials.png")));
        editor.reject();
    });
    editor.exec();
    if (!saved)
        return 1;
    QTextStream(stdout) << QDir(out).filePath(QStringLiteral("stage_production_materials.png")) << "\n";
    return 0;
}
