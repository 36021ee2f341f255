// What the bill kinds' own checks share. A check reads its bill's header by the names of its
// query's columns (books::readBillHeader): a referenced row as two columns, the header's id
// (coalesce(a.companyid, 0) as companyid) and the key of the row it names, null when that row
// is not there or not of the sort the bill wants (c.companyid as company).
#pragma once

#include "bills/bills.h"
#include "books/postingkind.h"

#include <functional>
#include <initializer_list>

namespace xh::server {

// The row the header names by column (its key read as found): refused as "<given>不能为空，
// 请重新选择！" when it names none (with no given, a header may name none) and as "该<there>不存在，
// 请重新选择！" when the row is not there: requireReference(h, "companyid", "company", "往来单位",
// "往来单位").
void requireReference(const books::PostedHeader &h, const char *column, const char *found, const QString &given,
                      const QString &there);

// The header's billtype is one of types, else "单据类型不正确，请重新选择！".
void requireBillType(const books::PostedHeader &h, std::initializer_list<qint64> types);

// A bill kind of the money windows (receipts and payments, income and expense, transfers,
// offsets, loans, supplementary items): its header table and key, its lines (none, or one
// slot), code series and log flag. Its tables are written by its own saves only, a change sent
// with an audit needs 修改, and check, the bill's rules as it stands, runs at every save and
// again at the audit before the posting (an account or item deleted or settled meanwhile).
BillKind moneyBillKind(const QString &name, const QString &table, const QString &key, QList<DetailSlot> lines, int codeSeries, int logFlag,
                       const std::function<void(Database &, qint64)> &check);

} // namespace xh::server
