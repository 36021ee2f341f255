// What the master-data windows need of the registries: the product as a master record with
// its three detail tables, the birthday counts of the navigation page, the label print set.
#pragma once

#include <QString>

namespace xh::server {

struct Registries;

void registerMasterDataKinds(Registries &r);

// The birthday lists' condition on alias a (customers or staff in use with a birthday
// within the next days days, today included; the second form catches the turn of the year).
QString birthdayCondition(qint64 days);

} // namespace xh::server
