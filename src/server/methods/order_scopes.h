// Which business orders and quotes an operator who is no administrator may see: the row scope
// of the order tables and views (sql/access.h, RowScope::Orders and Quotes), held here for
// every action on one order.
//
// The restrictions, each narrowing every order read and action of an operator who holds it
// and is no administrator: the own departments (an operator with rows in aa_staffdepartment
// sees the orders of those departments), 查看其他业务员业务 (only orders whose salesman he is),
// 查看其他设计员业务 (only orders with a line he designs), 查看其他制作员业务 (only orders he
// makes: ss_staffdetail typeflag 2 or 3), 查看其他送货员/安装业务 (only orders he delivers or
// installs: typeflag 0 or 1). Several restrictions held together narrow together, in every
// stage, as the order query narrows by all of them; a window that narrows its list by fewer of
// them (the settlement window by the departments and 查看其他业务员业务 only) shows such an
// operator no more than that.
//
// Quotes: the own departments and 查看其他业务员业务.
#pragma once

#include <QtGlobal>

namespace xh::server {

class Database;

// True when the operator whose call this thread serves may see the order (or the quote).
bool orderVisible(Database &db, qint64 serviceId);
bool quoteVisible(Database &db, qint64 quoteId);

} // namespace xh::server
