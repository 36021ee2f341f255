// The supplier editor for windows that open it without knowing it (新增厂商... of the
// trading-partner picker 选择往来单位): a settable opener, set by RegisterSupplierForms to
// OpenProviderEditor (ProviderEditorOpener.h), with the same contract.
#pragma once

#include <QString>
#include <functional>

namespace xh::client {

class ListCaller;

using SupplierEditorOpener =
    std::function<void(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName)>;

// Sets the opener (an empty one takes it away).
void SetSupplierEditorOpener(SupplierEditorOpener opener);
bool HasSupplierEditorOpener();
// Opens the supplier editor through the opener; false (nothing opened) when none is set.
bool OpenSupplierEditor(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName);

} // namespace xh::client
