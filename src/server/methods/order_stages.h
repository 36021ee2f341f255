// The stages of a business order (billstate 0 业务确认 .. 6 业务结束) and the actions of
// SO_EditBill that move orders and quotes between them: one table of rows, each the action's
// code, the stage it is valid from, where it leads (a fixed stage, the next stage the order
// passes, no move, or away: deleted), its caption, its right and an effect of its own.
#pragma once

#include <QString>
#include <QStringList>

namespace xh::server {

struct BillContext;
struct ChangeArrays;
struct Registries;
class Database;

namespace orderstages {

// The caption of a stage ("业务确认" ... "业务结束"); empty for another number.
QString stageName(int billstate);

// The stage an order goes to when it leaves `from` forward: the first of 设计样图 (1),
// 加工制作 (2) and 送货安装 (3) after `from` that its flags b_design, b_work and b_ex_is say
// it passes, else 业务结算 (4).
int forwardStage(Database &db, qint64 serviceId, int from);

// Performs the action's move on the bill of bc without the checks of a move request (the
// saves run the confirmation this way after their own checks): the effect, the new stage and
// the operation log. Returns the new stage.
int performAction(BillContext &bc, int soKind, int action, const QStringList &header, const ChangeArrays &changes);

// Runs an action sent as a move: the right of the action (the rights table), an order the
// operator may see, the stage it is valid from, then performAction.
void runMove(BillContext &bc, int soKind, int action, const QStringList &header, const ChangeArrays &changes);

// Registers every row's SoAction and its right in the rights table.
void registerOrderStages(Registries &r);

} // namespace orderstages
} // namespace xh::server
