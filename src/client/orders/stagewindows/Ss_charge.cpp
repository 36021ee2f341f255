#include "client/orders/stagewindows/Ss_charge.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/StageWindows.h"
#include "client/orders/stagewindows/Ss_charge_customer.h"
#include "client/orders/stagewindows/StageWindowParts.h"

#include <QAction>
#include <QDate>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString ChargeSettleRight = QStringLiteral("0900104");

// The batch settle of one order: the header "0" | "2" | "" | chargedate='today' | 14 | id.
QString sendBatchSettle(qint64 serviceId)
{
    const QJsonArray header = xh::transport::textArray({QStringLiteral("0"), QStringLiteral("2"), QString(), TForm_SS_Charge::BatchSettleSet(),
                                                        QString::number(SoAction::Settle), QString::number(serviceId), QStringLiteral("0"),
                                                        QString::number(signIn().CurrentOperatorId)});
    const QJsonArray reply =
        ShareDM1->ServerProxy().SO_EditBill(header, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    return xh::transport::replyText(reply, 0);
}

OrderListAction settlementBack(int action, const char *entry, const QString &question)
{
    OrderListAction a = StageMove(action, QString::fromLatin1(entry), question, QStringLiteral("返回失败！"));
    a.button = false;
    return a;
}

} // namespace

QString TForm_SS_Charge::BatchSettleSet()
{
    return SetList().text(QStringLiteral("chargedate"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))).text();
}

OrderListDescriptor TForm_SS_Charge::Descriptor()
{
    OrderListDescriptor d = StageWindowDescriptor(OrderStage::Settlement);
    d.lowerTabs << OrderLinesTab(OrderStage::Settlement);
    OrderListAction batch = StageMove(SoAction::Settle, QStringLiteral("BitBtn2"), QStringLiteral("是否确定批量结算？"),
                                      QStringLiteral("业务结算失败！"));
    batch.caption = QStringLiteral("批量结算收款");
    batch.readAgain = true;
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
    BitBtn1 = new QPushButton(QStringLiteral("结算收款"), Panel5);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    BitBtn1->setMinimumWidth(90);
    static_cast<QVBoxLayout *>(Panel5->layout())->insertWidget(0, BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_SS_Charge::BitBtn1Click);

    // The list menu: 刷新 .. 反选 | the four back moves | 修改单据 | 发送短信, 操作日志 | 表格列配置.
    PopupMenu1->insertSeparator(LogAction);
    N18 = new QAction(QStringLiteral("修改单据"), PopupMenu1);
    N18->setObjectName(QStringLiteral("N18"));
    PopupMenu1->insertAction(LogAction, N18);
    PopupMenu1->insertSeparator(LogAction);
    connect(N18, &QAction::triggered, this, &TForm_SS_Charge::N18Click);
    auto *sms = new QAction(QStringLiteral("发送短信"), PopupMenu1);
    sms->setObjectName(QStringLiteral("N10"));
    sms->setEnabled(false); // this client sends no SMS yet
    PopupMenu1->insertAction(LogAction, sms);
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
    if (dialog.Saved)
        RemoveRows({keyAt(row)});
}

void TForm_SS_Charge::N18Click()
{
    EditSelectedOrder(*this, QStringLiteral("0900110"));
}

} // namespace xh::client
