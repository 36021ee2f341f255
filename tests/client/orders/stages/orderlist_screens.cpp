// Renders the order list window offscreen to PNG for the docs, against a real server on
// loopback with the demo's orders: the 业务确认 window's settings over orders of every stage,
// each row in its stage's colour with the legend under the list, two rows ticked and the
// selected order's lines below (order_stages.png); and 高级查询 as a stage window opens it
// (order_conditions.png): build/tests/client/orders/stages/xh_orderlist_screens <folder>.
#include "orderlistfixture.h"

#include "client/orders/queries/Ss_groupcondition.h"
#include "client/orders/stages/OrderStages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTextStream>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::OrderListFixture f;
    f.db().exec(QStringLiteral("update ss_service set printqty1=1 where serviceid in (1, 3)"));

    const OrderListDescriptor d = xh::test::OrderListFixture::allStagesWindow();
    OrderListWindow w(d);
    w.resize(1200, 660);
    w.show();
    w.setTicked(1, true);
    w.setTicked(4, true);
    w.selectRow(2);
    QApplication::processEvents();
    const QString list = QDir(out).filePath(QStringLiteral("order_stages.png"));
    if (w.listRowCount() != 9 || !w.grab().save(list))
        return 1;
    QTextStream(stdout) << list << "\n";

    TForm_SS_GroupCondition conditions;
    conditions.FixStage(0);
    conditions.show();
    conditions.box("CheckBox7")->setChecked(true);
    conditions.edit("Edit1")->setText(QStringLiteral("永辉"));
    QApplication::processEvents();
    const QString dialog = QDir(out).filePath(QStringLiteral("order_conditions.png"));
    if (!conditions.grab().save(dialog))
        return 1;
    QTextStream(stdout) << dialog << "\n";
    return 0;
}
