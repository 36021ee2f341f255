// The navigation page's counts of the order path and of the reminders whose tables the
// server has: quotes waiting for confirmation, orders per stage, due and overdue delivery and
// installation appointments, stock outside its limits, receivables and payables due. The
// outsourcing counts and the purchase orders due join with their bills (absent counts are 0).
#pragma once

namespace xh::server {

struct Registries;

void registerNavigationCounters(Registries &r);

} // namespace xh::server
