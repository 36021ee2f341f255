// The demo's offset bills (应收应付对冲单), written at the desk after the other bills.
#pragma once

#include <QDate>

namespace xh::server {

class DemoDesk;

void addDemoOffsets(DemoDesk &desk, const QDate &today);

} // namespace xh::server
