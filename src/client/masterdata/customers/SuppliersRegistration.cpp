#include "SuppliersRegistration.h"

#include "Aa_provider.h"
#include "ProviderEditorOpener.h"
#include "client/pickers/PartnerEditorOpeners.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterSupplierForms(FormRegistry &r)
{
    r.add<TForm_AA_Provider>(QStringLiteral("N313"));
    // 新增 and 修改 of 选择厂商 and 新增厂商... of 选择往来单位 open the supplier editor.
    SetPartnerEditorOpener(PartnerEditor::Supplier, &OpenProviderEditor);
}

} // namespace xh::client
