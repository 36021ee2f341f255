/*
 * Turns broken header rules into thrown refusals and assembles a BillKind around one check
 * function. The hooks set here hand that function only the database and the bill's id, so it reads
 * the bill itself.
 */
#include "kind_checks.h"

#include "core/callcontext.h"
#include "core/database.h"

#include <algorithm>

namespace xh::server {

void requireReference(const books::PostedHeader &h, const char *column, const char *found, const QString &given,
                      const QString &there)
{
    if (h.id(column) == 0) {
        if (given.isEmpty())
            return;
        throw ruleRefusal(QStringLiteral("%1不能为空，请重新选择！").arg(given));
    }
    if (h.isNull(found))
        throw ruleRefusal(QStringLiteral("该%1不存在，请重新选择！").arg(there));
}

void requireBillType(const books::PostedHeader &h, std::initializer_list<qint64> types)
{
    if (std::find(types.begin(), types.end(), h.id("billtype")) == types.end())
        throw ruleRefusal(QStringLiteral("单据类型不正确，请重新选择！"));
}

BillKind moneyBillKind(const QString &name, const QString &table, const QString &key, QList<DetailSlot> lines, int codeSeries, int logFlag,
                       const std::function<void(Database &, qint64)> &check)
{
    BillKind b;
    b.name = name;
    b.headerTable = table;
    b.headerKey = key;
    b.details = std::move(lines);
    b.codeSeries = codeSeries;
    b.logFlag = logFlag;
    b.tablesKeptBySaves = true;
    b.auditedChangesNeedModify = true;
    b.afterSave = [check](BillContext &bc) { check(bc.db, bc.billId); };
    // Starts out as the same hook as afterSave. A kind that assigns its own afterAudit replaces
    // this one and has to call its check again itself, as loanKind() does.
    b.afterAudit = b.afterSave;
    return b;
}

} // namespace xh::server
