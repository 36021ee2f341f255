// The stage windows in the menu: 业务确认 (N143), 设计样图 (N54).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterStageWindows(FormRegistry &r);

} // namespace xh::client
