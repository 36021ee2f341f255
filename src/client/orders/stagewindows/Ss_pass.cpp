/*
 * Sets up the list window of orders awaiting confirmation. The descriptor brings the lines tab and
 * the delete and confirm moves; the constructor adds the edit button, SMS entries and the
 * documents tab. Button and double click share one handler, so both pass the same edit right.
 */
#include "client/orders/stagewindows/Ss_pass.h"
#include "common/rightcodes.h"

#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/StageWindows.h"
#include "client/orders/stagewindows/OrderDocsTab.h"
#include "client/orders/stagewindows/StageWindowParts.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

const QString PassEditRight = rights::right("业务确认", "修改单据").text();

} // namespace

OrderListDescriptor TForm_SS_Pass::Descriptor()
{
    OrderListDescriptor d = StageWindowDescriptor(OrderStage::Confirmation);
    d.lowerTabs << OrderLinesTab(OrderStage::Confirmation);
    d.actions << StageMove(SoAction::Delete, QStringLiteral("BitBtn3"), QStringLiteral("是否确定删除？"), QStringLiteral("删除失败！"))
              << StageMove(SoAction::Confirm, QStringLiteral("BitBtn2"), QStringLiteral("是否确定确认通过？"),
                           QStringLiteral("确认通过失败！"));
    return d;
}

TForm_SS_Pass::TForm_SS_Pass(QWidget *parent) : OrderListWindow(Descriptor(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Pass"));
    BitBtn1 = AddPanelButton(*this, "BitBtn1", QStringLiteral("修改"), true);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_SS_Pass::BitBtn1Click);

    AddSmsEntries(*this, rights::right("业务确认", "发送短信").text(), "N10", "N4", "N15");
    // The documents tab gets this window's edit right as its first right; the second, where the
    // production window passes its download right, stays empty. The tab is added after the
    // descriptor's lines tab.
    Docs = OrderDocsTab::AddTo(*this, StageGridName(OrderStage::Confirmation, 2), DocsRights(PassEditRight, QString()));
}

void TForm_SS_Pass::BitBtn1Click()
{
    EditSelectedOrder(*this, PassEditRight);
}

void TForm_SS_Pass::ListView1DblClick()
{
    BitBtn1Click();
}

} // namespace xh::client
