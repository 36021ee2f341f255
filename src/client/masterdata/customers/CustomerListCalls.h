// The server requests of the customer list (客户目录): deleting one customer and updating
// one customer in a batch update. Pure functions, tested against the exact request texts.
#pragma once

#include "client/foundation/helpers/SetList.h"
#include "client/pickers/CustomerPickerCalls.h" // CustomerTable

#include <QDateTime>
#include <QJsonArray>

namespace xh::client {

// AA_Delete1: ["aa_company", "companyid=<id>"].
QJsonArray CustomerDeleteRequest(qint64 companyId);

// AA_Update1 of one customer: ["aa_company", SET, "companyid=<id>", "companyid=0",
// "companyid=<id>"], the SET followed by the time and operator of the change
// (",updatetime='yyyy-mm-dd hh:mm:ss',updateopid=<operator>").
QJsonArray CustomerUpdateRequest(qint64 companyId, const SetList &set, const QDateTime &now, int operatorId);

} // namespace xh::client
