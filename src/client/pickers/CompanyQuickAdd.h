// The request of 新增资料 (the quick add of a trading partner from a bill): one AA_Insert2
// of an aa_company row that the server numbers, and the reading of its reply. Pure
// functions, tested against the exact texts.
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QString>

namespace xh::client {

struct CompanyQuickAddValues {
    QString name;
    QString linkman;
    QString phone;
    QString address;
    bool customer = false;   // 客户标志
    bool provider = false;   // 厂商标志
    bool outsourcer = false; // 外协标志
    // The category chosen in the tree that the customer flag decides: a customer category
    // (customertypeid) when the customer flag is ticked, else a supplier category
    // (providertypeid); 0 for none.
    qint64 categoryId = 0;
};

// The nine texts of AA_Insert2: "aa_company", the column list, the value list,
// "companyid<0" (no duplicate test), "编号", "companyid", "1" (the server assigns the next
// code), the code series ("1" with the customer flag, else "2") and the operator.
//
// Columns, in this order: name, namecode (pinyin initials), startdate (today), updatetime
// (now), updateopid, then linkman, phone and adr when not empty, customer, provider and
// outflag (1) when ticked, the category column when one is chosen, and tablecode last,
// without a value: the server appends the code it assigns.
QJsonArray CompanyQuickAddRequest(const CompanyQuickAddValues &values, const QDateTime &now, int operatorId);

// The reply of AA_Insert2: the server's text when it refused (element 0, read first), else
// the new companyid (element 1). A reply without a text and without an integer id raises
// xh::transport::CallError.
struct CompanyQuickAddReply {
    QString error;
    qint64 companyId = 0;
};
CompanyQuickAddReply ReadCompanyQuickAddReply(const QJsonArray &reply);

} // namespace xh::client
