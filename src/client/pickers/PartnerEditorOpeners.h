// How the partner pickers (选择客户, 选择厂商, 选择往来单位) open the customer and the supplier
// editors (TForm_AA_Customer_Edit1, TForm_AA_Provider_Edit1), which the customers' subsystem
// brings: it sets the openers once when its windows are registered (RegisterCustomerForms,
// RegisterSupplierForms). Until then no such editor exists: a picker's 新增 and 修改 of that
// kind open nothing, and 新增客户 / 新增厂商... of 选择往来单位 stay disabled.
//
// The opening contract is the editors' own (CustomerEditorOpener.h, ProviderEditorOpener.h):
// editMode 0 makes a new partner (preset with the category defaultTypeId/defaultTypeName, 0
// and "" for none), 1 changes the partner companyId; after each save the editor calls
// caller->listRefreshRecord(id). The opener shows the editor modally and frees it.
#pragma once

#include <QString>
#include <functional>

namespace xh::client {

class ListCaller;

enum class PartnerEditor { Customer, Supplier };

using PartnerEditorOpener =
    std::function<void(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName)>;

// Sets the opener of an editor (an empty one takes it away again).
void SetPartnerEditorOpener(PartnerEditor editor, PartnerEditorOpener opener);
// True once its opener is set.
bool PartnerEditorAvailable(PartnerEditor editor);
// Opens the editor through its opener; does nothing while none is set.
void OpenPartnerEditor(PartnerEditor editor, int editMode, int companyId, ListCaller *caller, int defaultTypeId,
                       const QString &defaultTypeName);
// OpenPartnerEditor of that editor, as a picker's editing takes it (PartnerEditing::open).
PartnerEditorOpener PartnerEditorThroughOpener(PartnerEditor editor);

} // namespace xh::client
