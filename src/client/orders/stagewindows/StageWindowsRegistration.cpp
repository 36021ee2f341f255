#include "client/orders/stagewindows/StageWindowsRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/orders/stagewindows/Ss_design.h"
#include "client/orders/stagewindows/Ss_pass.h"

namespace xh::client {

void RegisterStageWindows(FormRegistry &r)
{
    r.add<TForm_SS_Pass>(QStringLiteral("N143"));  // 业务确认
    r.add<TForm_SS_Design>(QStringLiteral("N54")); // 设计样图
}

} // namespace xh::client
