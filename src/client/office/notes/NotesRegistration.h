// The announcements' and the notebook's windows in the form registry: 内部公告 (menu N116), the
// announcement the navigation page's link opens ("ShowForm_NBGG" with its id as the window's
// CallboardIdText), 记事本 (N119).
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterNoteForms(FormRegistry &r);

} // namespace xh::client
