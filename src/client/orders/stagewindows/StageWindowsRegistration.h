// The stage windows in the menu: 业务确认 (N143), 设计样图 (N54), 加工制作 (N55), 送货安装 (N57),
// 业务结算 (N142) and 业务审核 (N25); the order viewer 业务明细 as the view-only window of a
// business order (ss_service); the receipt of the order settlement (ac_charge) in the catalogue
// of bill kinds, its window still to come.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterStageWindows(FormRegistry &r);

} // namespace xh::client
