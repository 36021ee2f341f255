// The demo's transfers, other income and expenses (demo_cash.cpp), written at the desk.
#pragma once

#include <QDate>

namespace xh::server {

class DemoDesk;

void addDemoCashBills(DemoDesk &desk, const QDate &today);

} // namespace xh::server
