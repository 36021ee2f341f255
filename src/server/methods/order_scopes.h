// Which business orders and quotes an operator who is no administrator may see, applied by
// the server to every read of the order tables and views (through the row scopes of
// sql/rowscope.h) and to every action on one order.
//
// The restrictions, each narrowing every order read and action of an operator who holds it
// and is no administrator: the own departments (an operator with rows in aa_staffdepartment
// sees the orders of those departments), "2000102" 查看其他业务员业务 (only orders whose
// salesman he is), "2000202" 查看其他设计员业务 (only orders with a line he designs), "2000302"
// 查看其他制作员业务 (only orders he makes: ss_staffdetail typeflag 2 or 3), "2000402"
// 查看其他送货员/安装业务 (only orders he delivers or installs: typeflag 0 or 1). Several
// restrictions held together narrow together, in every stage, as the order query narrows by
// all of them; a window that narrows its list by fewer of them (the settlement window by the
// departments and 2000102 only) shows such an operator no more than that.
//
// Quotes: the own departments and 2000102.
#pragma once

#include <QtGlobal>

namespace xh::server {

class Database;
namespace sql {
class RowScopes;
}

// Gives every table and view that holds orders, quotes or their details its row scope.
void registerOrderScopes(sql::RowScopes &scopes);

// True when the operator whose call this thread serves may see the order (or the quote).
bool orderVisible(Database &db, qint64 serviceId);
bool quoteVisible(Database &db, qint64 quoteId);

} // namespace xh::server
