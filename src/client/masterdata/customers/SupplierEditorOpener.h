// How the pickers of this subsystem open the supplier editor (TForm_AA_Provider_Edit1),
// which the suppliers' subsystem brings: it sets the opener once when its windows are
// registered. Until then no supplier editor exists, and the buttons that would open it
// (新增厂商... of 选择往来单位) stay disabled.
//
// The opening contract is the customer editor's (CustomerEditorOpener.h): editMode 0 makes
// a new supplier (preset with the category defaultTypeId/defaultTypeName, 0 and "" for
// none), 1 changes the supplier companyId; after each save the editor calls
// caller->listRefreshRecord(id). The opener shows the editor modally and frees it.
#pragma once

#include <QString>
#include <functional>

namespace xh::client {

class ListCaller;

using SupplierEditorOpener =
    std::function<void(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName)>;

// Sets the opener (an empty one takes it away again).
void SetSupplierEditorOpener(SupplierEditorOpener opener);
// True once an opener is set.
bool SupplierEditorAvailable();
// Opens the supplier editor through the opener; does nothing while none is set.
void OpenSupplierEditor(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName);

} // namespace xh::client
