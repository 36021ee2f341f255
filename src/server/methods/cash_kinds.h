// Money moved without a trading partner's open items: AA_EditBill module 3, kinds 2 (其它收入单)
// and 3 (费用开支单) on ac_cash with their lines ac_cashdetail, kind 4 (账户转账单) on ac_bankmove.
#pragma once

#include "common/rightcodes.h"

#include <QList>

namespace xh::server {

struct Registries;
class RightsTable;

void registerCashKinds(Registries &r);

// The rights of a money bill kind of module 3 whose entry form sends the new bill (新增), its
// 审核 and, after a save, its 打印; whose editor, opened by the query, sends 修改 and 审核; and whose
// query's list actions (审核, 反审核, 删除, 打印) are its own. An editor's 审核 of an unchanged bill,
// and the entry form's retry of a stored one, send what the list's 审核 sends: either window's
// 审核 passes it. printKinds: the print kinds of PR_Print 3/* printed under 打印.
void addMoneyWindowRights(RightsTable &table, int kind, rights::Function entry, rights::Function query, const QList<int> &printKinds);

} // namespace xh::server
