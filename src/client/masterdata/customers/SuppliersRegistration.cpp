#include "SuppliersRegistration.h"

#include "Aa_provider.h"
#include "Aa_provider_edit1.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterSupplierForms(FormRegistry &r)
{
    r.add<TForm_AA_Provider>(QStringLiteral("N313"));
    // A supplier or outsourcer by its id, and 新增厂商... of the trading-partner picker.
    r.addOpener(Openable::Supplier, {OpenMode::New, OpenMode::Edit}, MasterEditorOpener<TForm_AA_Provider_Edit1>());
}

} // namespace xh::client
