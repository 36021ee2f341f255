#include "SuppliersRegistration.h"

#include "Aa_provider.h"
#include "ProviderEditorOpener.h"
#include "SupplierEditorOpener.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterSupplierForms(FormRegistry &r)
{
    r.add<TForm_AA_Provider>(QStringLiteral("N313"));
    // 新增厂商... of the trading-partner picker opens the supplier editor.
    SetSupplierEditorOpener(&OpenProviderEditor);
}

} // namespace xh::client
