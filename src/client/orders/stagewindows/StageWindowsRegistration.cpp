#include "client/orders/stagewindows/StageWindowsRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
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
    // A business order shown read-only is 业务明细, wherever it is opened from (业务查询, the
    // customer's history, the outsourcing bill's related order, the reports).
    r.addOpener(BillTables::Order, {OpenMode::ViewOnly}, [](const OpenRequest &q) {
        ShowOrderViewer(q.owner, q.id);
        return 0;
    });
}

} // namespace xh::client
