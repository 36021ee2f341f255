// Small server calls many forms make: the next bill code of a series and the remembered
// query field of a list form.
#pragma once

#include <QString>

namespace xh::client {

// The next bill code of the series (a BillCodeKind: 4 purchase orders, 7 business orders, ...);
// "" when the call fails.
QString NewBillCode(int billKind, int second = 0);

// op 1 stores the index for the caption, op 0 reads the last stored one; 0 when the call fails.
int RememberQueryField(int op, const QString &formCaption, int index);

} // namespace xh::client
