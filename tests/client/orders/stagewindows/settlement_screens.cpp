// Renders the settlement dialog (结算收款, stage_settlement_dialog.png) and the dispatch dialog
// (送货安装派工, stage_dispatch_dialog.png) offscreen to PNG for the docs, against a real server
// on loopback with the order lists' fixture: T0001 with 项目金额 1000, 预收金额 200, 优惠 50,
// 送货 30 and 安装 20 waiting for its settlement, then in 送货安装 with its operator added as
// delivery staff; the dispatch saved, 送货安装 with T0001 selected and its 送货员 tab
// (stage_delivery.png): build/tests/client/orders/stagewindows/xh_settlement_screens <folder>.
#include "orderlistfixture.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/orders/stagewindows/Ss_charge_customer.h"
#include "client/orders/stagewindows/Ss_express.h"
#include "client/orders/stagewindows/Ss_express_edit3.h"

#include <QApplication>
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
    f.db().exec(QStringLiteral("update ss_service set billstate=4, totalamt=1000, payamt2=200, discamt=50, examt=30, otheramt=20, "
                               "factamt=1000, chargetypeid=1, invoiceno='FP20261214' where billcode='T0001'"));
    TForm_SS_Charge_Customer charge;
    charge.ServiceId = 101;
    charge.show();
    charge.Edit10->setText(QStringLiteral("500"));
    QApplication::processEvents();
    const QString chargeShot = QDir(out).filePath(QStringLiteral("stage_settlement_dialog.png"));
    if (charge.Edit6->text() != QLatin1String("800") || !charge.grab().save(chargeShot))
        return 1;
    charge.reject();

    f.db().exec(QStringLiteral("update ss_service set billstate=3, ex_adr='福州市仓山区金山大道88号', ex_info='自送' where billcode='T0001'"));
    signIn().AutoAddDeliverer = true;
    TForm_SS_Express_Edit3 dispatch;
    dispatch.ServiceId = 101;
    dispatch.resize(845, 500);
    dispatch.show();
    QApplication::processEvents();
    const QString dispatchShot = QDir(out).filePath(QStringLiteral("stage_dispatch_dialog.png"));
    if (!dispatch.grab().save(dispatchShot))
        return 1;
    QTextStream(stdout) << chargeShot << "\n" << dispatchShot << "\n";

    dispatch.BitBtn1->click();
    TForm_SS_Express delivery;
    delivery.resize(1200, 660);
    delivery.show();
    for (int r = 0; r < delivery.listRowCount(); ++r)
        if (delivery.fieldText(r, QStringLiteral("billcode")) == QLatin1String("T0001"))
            delivery.selectRow(r);
    delivery.LowerPages->setCurrentIndex(1);
    QApplication::processEvents();
    const QString deliveryShot = QDir(out).filePath(QStringLiteral("stage_delivery.png"));
    if (delivery.LowerRows(1)->rowCount() != 1 || !delivery.grab().save(deliveryShot))
        return 1;
    QTextStream(stdout) << deliveryShot << "\n";
    return 0;
}
