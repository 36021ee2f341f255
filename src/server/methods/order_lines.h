// The lines of business orders and quotes as their saves write them: each line's area and
// amount are what its calculation type makes of its own figures (common/reckoning.h), rounded as
// the account set rounds amounts and areas; the client's posting rule works them out the same
// way, so that a real save passes and a line that says otherwise is refused.
#pragma once

#include "bills/bills.h"

namespace xh::server::orderkinds {

// The stamp of a line slot (DetailSlot::stamp) that checks each line a save inserts or
// changes: refused (MethodError 400, naming the line by its place in the bill) when its area
// or its amount is not its calculation type's. A type the rule does not know keeps the amount
// the operator gave it.
std::function<void(CallContext &, Database &, qint64 rowId, qint64 headerId, bool inserted)> lineAmountCheck(const QString &lines,
                                                                                                          const QString &key,
                                                                                                          const QString &billKey);

} // namespace xh::server::orderkinds
