// The requests of the order and quote bill header: the conditions of its lookups, the read
// of an empty line set, and the texts of the bill's date and time (the customer's fields and
// his picker are the partner header's, PartnerHeader.h). Pure functions, tested against the
// exact texts.
#pragma once

// The read of an empty line set (EmptyLinesRequest) is the bill layer's.
#include "client/frames/bill/BillCalls.h"
#include "client/frames/bill/BillDateTime.h"
#include "client/frames/bill/BillLookups.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <optional>

namespace xh::client {

// The lookups of 业务类别, 结算方式, 单据来源, 优先级, 业务部门 and 业务员 are the bill layer's
// (BillLookups.h: HeaderLookupOpenCondition, SalesmanOpenCondition, ...).

// 客户名称 (v_aa_company, "top 10 *" by code).
// Opening: "customer=1 and companyid=N" with a customer chosen, else "customer=1".
QString CustomerOpenCondition(qint64 customerId);
// Typing: name, pinyin initials, code, address, phone, and the name or initials run on
// into the phone ("name+phone like '%t%'"), then " and customer=1".
QString CustomerSearchCondition(const QString &typed);

} // namespace xh::client
