// Which business orders and quotes an operator who is no administrator may see, applied by
// the server to every read of the order tables and views (through the row scopes of
// sql/rowscope.h) and to every action on one order.
//
// The restrictions: the own departments (an operator with rows in aa_staffdepartment sees the
// orders of those departments), "2000102" (only orders whose salesman he is), "2000202" (only
// orders with a line he designs), "2000302" (only orders he makes: ss_staffdetail typeflag 2
// or 3), "2000402" (only orders he delivers or installs: typeflag 0 or 1). The order windows
// narrow their lists by different sets of them (the production window by 2000302, the
// delivery window by 2000402, the settlement and audit windows by neither, the design-stage
// windows, the order query and the order picker by 2000202), so an order is visible when one
// of the windows would list it:
//
//   own departments and 2000102, and
//   (2000202, or in 加工制作 2000302, or in 送货安装 2000402, or in 业务结算 or 业务审核).
//
// Quotes: the own departments and 2000102.
#pragma once

#include <QtGlobal>

namespace xh::server {

class Database;

// Gives every table and view that holds orders, quotes or their details its row scope.
void registerOrderScopes();

// True when the operator whose call this thread serves may see the order (or the quote).
bool orderVisible(Database &db, qint64 serviceId);
bool quoteVisible(Database &db, qint64 quoteId);

} // namespace xh::server
