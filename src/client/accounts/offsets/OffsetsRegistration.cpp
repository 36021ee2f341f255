#include "client/accounts/offsets/OffsetsRegistration.h"

#include "client/accounts/offsets/Ac_income.h"
#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterOffsetForms(FormRegistry &r)
{
    // 应收应付对冲开单: an MDI child the menu opens once.
    r.add<TForm_AC_Income>(QStringLiteral("N89"));
}

} // namespace xh::client
