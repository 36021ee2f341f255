#include "SupplierEditorOpener.h"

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

bool HasSupplierEditorOpener()
{
    return bool(supplierEditorOpener());
}

bool OpenSupplierEditor(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName)
{
    if (!supplierEditorOpener())
        return false;
    supplierEditorOpener()(editMode, companyId, caller, defaultTypeId, defaultTypeName);
    return true;
}

} // namespace xh::client
