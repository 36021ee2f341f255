// The demo's staff loans and supplementary receivables and payables (demo_loans.cpp), written
// at the desk after the other bills.
#pragma once

#include <QDate>

namespace xh::server {

class DemoDesk;

void addDemoLoans(DemoDesk &desk, const QDate &today);

} // namespace xh::server
