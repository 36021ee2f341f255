/*
 * Builds the list window of the orders at the delivery stage from a descriptor and adds what the
 * descriptor does not carry. Descriptor names the lower tabs and the stage moves with their
 * questions and failure texts; the base OrderListWindow is constructed from it. The constructor
 * then hangs the dispatch button, the edit entry and the SMS entries on the finished window. Both
 * click slots act on the selected order, and a saved dispatch makes the list read its rows again.
 */
#include "client/orders/stagewindows/Ss_express.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderSms.h"
#include "client/orders/stages/StageWindows.h"
#include "client/orders/stagewindows/Ss_express_edit3.h"
#include "client/orders/stagewindows/StageWindowParts.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString ExpressDispatchRight = rights::right("送货安装", "送货安装派工").text();

// The 送货员 (typeflag 0) and 安装员 (1) tabs: the order's staff rows of that kind.
OrderLowerTab deliveryStaffTab(int typeFlag, const char *page, const char *list, const QString &caption)
{
    // The second arg puts a literal %1 back, so the filter stays a template for the order's id:
    // typeFlag 1 gives "typeflag=1 and serviceid=%1".
    return OrderDetailTab({page, list, caption, StageGridName(OrderStage::Delivery, typeFlag + 2), "v_ss_staffdetail", "serviceid",
                           "staffdetailid", QStringLiteral("typeflag=%1 and serviceid=%2").arg(typeFlag).arg(QStringLiteral("%1"))});
}

OrderListAction deliveryBack(int action, const char *entry, const QString &question, const QString &failed)
{
    OrderListAction a = StageMove(action, QString::fromLatin1(entry), question, failed);
    // The back moves get no button and are reached from the list menu.
    a.button = false;
    return a;
}

} // namespace

OrderListDescriptor TForm_SS_Express::Descriptor()
{
    // Static because the constructor passes the result to its base class, before any member of
    // this window exists.
    OrderListDescriptor d = StageWindowDescriptor(OrderStage::Delivery);
    d.lowerTabs << OrderLinesTab(OrderStage::Delivery) << deliveryStaffTab(0, "TabSheet3", "ListView6", QStringLiteral("送货员"))
                << deliveryStaffTab(1, "TabSheet4", "ListView7", QStringLiteral("安装员"));
    d.actions << StageMove(SoAction::DeliveryDone, QStringLiteral("BitBtn4"), QStringLiteral("是否确定送货安装完工？"),
                           QStringLiteral("送货安装完工失败！"))
              << deliveryBack(SoAction::DeliveryToConfirmation, "N8", QStringLiteral("是否确定返回业务确认？"), QStringLiteral("返回业务确认失败！"))
              << deliveryBack(SoAction::DeliveryToDesign, "N14", QStringLiteral("是否确定返回设计样图？"), QStringLiteral("返回设计样图失败！"))
              << deliveryBack(SoAction::DeliveryToProduction, "N13", QStringLiteral("是否确定返回加工制作？"),
                              QStringLiteral("返回加工制作失败！"));
    return d;
}

TForm_SS_Express::TForm_SS_Express(QWidget *parent) : OrderListWindow(Descriptor(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Express"));
    BitBtn3 = AddPanelButton(*this, "BitBtn3", QStringLiteral("送货安装派工"), false);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_SS_Express::BitBtn3Click);

    // The list menu: 刷新 .. 反选 | the three back moves | 修改单据 | the SMS entries, 操作日志 | 表格列配置.
    N17 = AddEditEntry(*this, "N17");
    connect(N17, &QAction::triggered, this, &TForm_SS_Express::N17Click);
    AddOrderSmsEntries(*this, rights::right("送货安装", "发送短信").text(),
                       {{"N10", QStringLiteral("发送短信"), 0, 0}, {"N11", QStringLiteral("短信送货派工"), 1, 4}, {"N12", QStringLiteral("短信安装派工"), 1, 5}});
}

void TForm_SS_Express::BitBtn3Click()
{
    if (selectedRow() < 0 || SelectedOrderId <= 0)
        return;
    // Checked on the click, so the button stays visible and the operator is told which right he
    // lacks.
    if (!HasRight(ExpressDispatchRight)) {
        ShowInfo(OrderRefusal(ExpressDispatchRight));
        return;
    }
    TForm_SS_Express_Edit3 dialog(this);
    // Must be set before exec: the dialog reads the order when it is first shown.
    dialog.ServiceId = SelectedOrderId;
    dialog.exec();
    // Stays false after 退出 or when nothing was changed, and the list is then not read again.
    if (dialog.Saved)
        RefreshOrderRows(0);
}

void TForm_SS_Express::N17Click()
{
    EditSelectedOrder(*this, rights::right("送货安装", "修改单据").text());
}

} // namespace xh::client
