// The requests of the order and quote bill header: the conditions of its lookups, the
// read of an empty line set, the read of a customer chosen in the picker, and the texts
// of the bill's date and time and of its totals. Pure functions, tested against the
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

// What the bill reads of a customer chosen in the picker (v_aa_customerlist by companyid); his
// 客户总欠款 is what the books say he owes (ar), not the 往来余款 (balance) that nothing keeps.
inline const QString CustomerFetchFields =
    QStringLiteral("name,linkman,phone,adr,salesmanid,by_salesman,by_departmentid,by_department,ar");
QJsonArray CustomerFetchRequest(qint64 companyId);

// A number as the totals show it: at most 15 significant digits, no trailing zeros
// (1234.5, "0" for nothing).
QString GeneralDecimal(double value);

} // namespace xh::client
