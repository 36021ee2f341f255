#include "client/masterdata/customers/SupplierEditorOpener.h"

namespace xh::client {

namespace {

SupplierEditorOpener &supplierEditorOpener()
{
    static SupplierEditorOpener opener;
    return opener;
}

} // namespace

void SetSupplierEditorOpener(SupplierEditorOpener opener)
{
    supplierEditorOpener() = std::move(opener);
}

bool SupplierEditorAvailable()
{
    return bool(supplierEditorOpener());
}

void OpenSupplierEditor(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName)
{
    // A copy: the opener may be replaced while its editor is open.
    const SupplierEditorOpener opener = supplierEditorOpener();
    if (opener)
        opener(editMode, companyId, caller, defaultTypeId, defaultTypeName);
}

} // namespace xh::client
