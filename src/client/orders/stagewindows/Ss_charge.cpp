/*
 * Lists the orders waiting for settlement and offers two ways to settle them. The batch action
 * gives sendBatchSettle one order id per call, and that request sets just the settlement date. The
 * panel button opens the receipt dialog for the selected order; the dialog does its own save and
 * reports back through its Saved flag. Descriptor is static because the constructor passes its
 * result to the base class before this object's own part exists.
 */
#include "client/orders/stagewindows/Ss_charge.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderSms.h"
#include "client/orders/stages/StageWindows.h"
#include "client/orders/stagewindows/Ss_charge_customer.h"
#include "client/orders/stagewindows/StageWindowParts.h"
#include "common/localclock.h"

#include <QAction>
#include <QDate>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString ChargeSettleRight = rights::right("业务结算", "结算收款").text();

// The batch settle of one order: the header "0" | "2" | "" | chargedate='today' | 14 | id.
QString sendBatchSettle(qint64 serviceId)
{
    // The SET list holds the date alone, so no amount travels with a batch settlement. The six
    // absent arguments in the call below are the places where a detail save puts its counts and
    // rows.
    const QJsonArray header = xh::transport::textArray({QStringLiteral("0"), QStringLiteral("2"), QString(), TForm_SS_Charge::BatchSettleSet(),
                                                        QString::number(SoAction::Settle), QString::number(serviceId), QStringLiteral("0"),
                                                        QString::number(signIn().CurrentOperatorId)});
    const QJsonArray reply =
        ShareDM1->ServerProxy().SO_EditBill(header, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // The first element of the reply is the server's error text; empty means the order was
    // settled.
    return xh::transport::replyText(reply, 0);
}

OrderListAction settlementBack(int action, const char *entry, const QString &question)
{
    OrderListAction a = StageMove(action, QString::fromLatin1(entry), question, QStringLiteral("返回失败！"));
    // The back moves are entries of the list menu, so they get no panel button.
    a.button = false;
    return a;
}

} // namespace

QString TForm_SS_Charge::BatchSettleSet()
{
    // The date is taken at each call, so a window left open past midnight settles with the new
    // day.
    return SetList().text(QStringLiteral("chargedate"), xh::localToday().toString(QStringLiteral("yyyy-MM-dd"))).text();
}

OrderListDescriptor TForm_SS_Charge::Descriptor()
{
    OrderListDescriptor d = StageWindowDescriptor(OrderStage::Settlement);
    d.lowerTabs << OrderLinesTab(OrderStage::Settlement);
    OrderListAction batch = StageMove(SoAction::Settle, QStringLiteral("BitBtn2"), QStringLiteral("是否确定批量结算？"),
                                      QStringLiteral("业务结算失败！"));
    batch.caption = QStringLiteral("批量结算收款");
    batch.readAgain = true;
    // The settlement has to carry chargedate in its header, so the action gets its own send
    // function.
    batch.send = sendBatchSettle;
    d.actions << batch
              << settlementBack(SoAction::SettlementToConfirmation, "N11", QStringLiteral("是否确定返回业务确认？"))
              << settlementBack(SoAction::SettlementToDesign, "N17", QStringLiteral("是否确定返回设计样图？"))
              << settlementBack(SoAction::SettlementToProduction, "N14", QStringLiteral("是否确定返回加工制作？"))
              << settlementBack(SoAction::SettlementToDelivery, "N13", QStringLiteral("是否确定返回送货安装？"));
    return d;
}

TForm_SS_Charge::TForm_SS_Charge(QWidget *parent) : OrderListWindow(Descriptor(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Charge"));
    BitBtn1 = AddPanelButton(*this, "BitBtn1", QStringLiteral("结算收款"), true);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_SS_Charge::BitBtn1Click);

    // The list menu: 刷新 .. 反选 | the four back moves | 修改单据 | 发送短信, 业务明细, 操作日志 | 表格列配置.
    N18 = AddEditEntry(*this, "N18");
    connect(N18, &QAction::triggered, this, &TForm_SS_Charge::N18Click);
    AddOrderSmsEntries(*this, rights::right("业务结算", "发送短信").text(), {{"N10", QStringLiteral("发送短信"), 0, 0}});
    N12 = AddViewerEntry(*this, "N12");
}

void TForm_SS_Charge::ListView1DblClick()
{
    OpenSelectedOrder(*this);
}

void TForm_SS_Charge::BitBtn1Click()
{
    const int row = selectedRow();
    if (row < 0 || SelectedOrderId <= 0)
        return;
    if (!HasRight(ChargeSettleRight)) {
        ShowInfo(OrderRefusal(ChargeSettleRight));
        return;
    }
    TForm_SS_Charge_Customer dialog(this);
    dialog.ServiceId = SelectedOrderId;
    dialog.exec();
    // Saved decides here, not the result of exec. The settled order is taken out of the list by
    // its key, without a new read in this method.
    if (dialog.Saved)
        RemoveRows({keyAt(row)});
}

void TForm_SS_Charge::N18Click()
{
    EditSelectedOrder(*this, rights::right("业务结算", "修改单据").text());
}

} // namespace xh::client
