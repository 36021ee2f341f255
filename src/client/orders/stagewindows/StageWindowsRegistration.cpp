#include "client/orders/stagewindows/StageWindowsRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/masterdata/customers/Aa_customer_history.h"
#include "client/orders/stages/StageWindows.h"
#include "client/orders/stagewindows/Ss_charge.h"
#include "client/orders/stagewindows/Ss_design.h"
#include "client/orders/stagewindows/Ss_detail1.h"
#include "client/orders/stagewindows/Ss_express.h"
#include "client/orders/stagewindows/Ss_finish1.h"
#include "client/orders/stagewindows/Ss_pass.h"
#include "client/orders/stagewindows/Ss_work.h"

namespace xh::client {

void RegisterStageWindows(FormRegistry &r)
{
    r.add<TForm_SS_Pass>(QStringLiteral("N143"));  // 业务确认
    r.add<TForm_SS_Design>(QStringLiteral("N54")); // 设计样图
    r.add<TForm_SS_Work>(QStringLiteral("N55"));   // 加工制作
    r.add<TForm_SS_Express>(QStringLiteral("N57")); // 送货安装
    r.add<TForm_SS_Charge>(QStringLiteral("N142")); // 业务结算
    r.add<TForm_SS_Finish1>(QStringLiteral("N25"));  // 业务审核
    // 业务明细 of the order queries, and 单据 of the customer's history.
    SetOrderViewerOpener(ShowOrderViewer);
    TForm_AA_Customer_History::SetOrderViewer([](QWidget *owner, int serviceId) { ShowOrderViewer(owner, serviceId); });
}

} // namespace xh::client
