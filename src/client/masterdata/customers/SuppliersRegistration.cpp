#include "SuppliersRegistration.h"

#include "Aa_provider.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterSupplierForms(FormRegistry &r)
{
    r.add<TForm_AA_Provider>(QStringLiteral("N313"));
}

} // namespace xh::client
