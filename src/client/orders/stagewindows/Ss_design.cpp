/*
 * Sets up the list window of the design stage. Descriptor describes the list, its lines tab and
 * the two stage moves, and is static because the constructor passes it to the base class. The
 * constructor then adds to the finished window what needs a live object: the edit entry, the SMS
 * entries and the documents tab.
 */
#include "client/orders/stagewindows/Ss_design.h"
#include "common/rightcodes.h"

#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/StageWindows.h"
#include "client/orders/stagewindows/OrderDocsTab.h"
#include "client/orders/stagewindows/StageWindowParts.h"

#include <QAction>
#include <QMenu>

namespace xh::client {

OrderListDescriptor TForm_SS_Design::Descriptor()
{
    OrderListDescriptor d = StageWindowDescriptor(OrderStage::Design);
    d.lowerTabs << OrderLinesTab(OrderStage::Design);
    d.actions << StageMove(SoAction::DesignDone, QStringLiteral("BitBtn2"), QStringLiteral("是否确定设计完工？"),
                           QStringLiteral("设计完工失败！"));
    OrderListAction back = StageMove(SoAction::DesignToConfirmation, QStringLiteral("N8"), QStringLiteral("是否确定返回业务确认？"),
                                     QStringLiteral("返回业务确认失败！"));
    // The move back is offered in the list menu alone, while 设计完工 keeps its button.
    back.button = false;
    d.actions << back;
    return d;
}

TForm_SS_Design::TForm_SS_Design(QWidget *parent) : OrderListWindow(Descriptor(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Design"));
    // The list menu: 刷新 .. 反选 | 返回业务确认 | 修改单据 | the SMS entries, 操作日志 | 表格列配置.
    N13 = AddEditEntry(*this, "N13");
    connect(N13, &QAction::triggered, this, &TForm_SS_Design::N13Click);
    AddSmsEntries(*this, rights::right("设计样图", "发送短信").text(), "N10", "N11", "N17");
    // Editing and downloading are separate rights, so the tab receives both.
    Docs = OrderDocsTab::AddTo(*this, StageGridName(OrderStage::Design, 2),
                               DocsRights(rights::right("设计样图", "编辑图文").text(), rights::right("设计样图", "下载图文").text()));
}

void TForm_SS_Design::N13Click()
{
    EditSelectedOrder(*this, rights::right("设计样图", "修改单据").text());
}

} // namespace xh::client
