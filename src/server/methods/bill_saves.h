// The plain save of a bill of AA_EditBill and SO_EditBill action 0, for a kind whose own
// action runs it after checks of its own (the rights its windows test).
#pragma once

#include <QtGlobal>

class QString;

namespace xh::server {

struct BillContext;
struct ChangeArrays;

// mode: 1 new header (column and value lists), 2 header changed (SET list), 0 header
// unchanged; the line changes follow, then the kind's afterSave and the operation log.
// Gives the bill's id.
qint64 saveBill(BillContext &bc, int mode, const QString &columns, const QString &valuesOrSet, const ChangeArrays &changes);

} // namespace xh::server
