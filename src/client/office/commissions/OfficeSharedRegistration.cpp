#include "client/office/commissions/OfficeSharedRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/office/commissions/CommissionCalls.h"
#include "client/office/commissions/Oa_dispatchdetail.h"
#include "client/office/commissions/Oa_dispatchdetail2.h"
#include "client/office/documents/Oa_sharedoc.h"

#include <QDate>

namespace xh::client {

void RegisterSharedOfficeForms(FormRegistry &r)
{
    r.add<TForm_OA_Sharedoc>(QStringLiteral("N115"));       // 共享文档
    r.add<TForm_OA_Dispatchdetail>(QStringLiteral("N123")); // 员工提成奖惩
    // 提成奖惩明细 of a staff member (员工工资汇总's 提成奖惩): under the condition its opener made
    // ("where"), or over a period of days ("from", "to").
    r.addOpener(Openable::StaffCommissionLines, {OpenMode::ViewOnly}, [](const OpenRequest &q) {
        if (q.id <= 0)
            return 0;
        const QString where = q.details.value(QStringLiteral("where")).toString();
        const QDate from = q.details.value(QStringLiteral("from")).toDate(), to = q.details.value(QStringLiteral("to")).toDate();
        if (!where.isEmpty())
            ShowCommissionDrillDown(q.owner, where);
        else if (from.isValid() && to.isValid())
            ShowCommissionDrillDown(q.owner, CommissionDrillCondition(q.id, from, to));
        return 0;
    });
}

} // namespace xh::client
