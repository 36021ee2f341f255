// The navigation page's counts of the order path and of the reminders whose tables the
// server has: orders per stage, quotes waiting for confirmation, stock outside its limits.
// The other counts join as their windows come (absent counts are 0).
#pragma once

namespace xh::server {

struct Registries;

void registerNavigationCounters(Registries &r);

} // namespace xh::server
