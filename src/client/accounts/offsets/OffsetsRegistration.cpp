#include "client/accounts/offsets/OffsetsRegistration.h"

#include "client/accounts/offsets/Ac_income.h"
#include "client/accounts/offsets/Ac_income_query1.h"
#include "client/accounts/offsets/OffsetKinds.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/bill/BillKinds.h"

namespace xh::client {

void RegisterOffsetForms(FormRegistry &r)
{
    // 应收应付对冲开单 and 应收应付对冲查询: MDI children the menu opens once.
    r.add<TForm_AC_Income>(QStringLiteral("N89"));
    r.add<TForm_AC_Income_Query1>(QStringLiteral("N90"));
    // An offset bill opens in its editor (修改单据, or 单据明细 to view).
    RegisterBillKind(r, OffsetBillKind(), {OpenMode::Edit, OpenMode::ViewOnly},
                     BillFormOpener<TForm_AC_Income>());
}

} // namespace xh::client
