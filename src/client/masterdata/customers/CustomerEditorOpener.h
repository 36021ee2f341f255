// How the customer list and the customer picker open the customer editor
// (TForm_AA_Customer_Edit1): modally, owned by the active window, freed when it closes.
//
// editMode 0 makes a new customer (preset with the category defaultTypeId/defaultTypeName,
// 0 and "" for none), 1 changes the customer companyId. After each save the editor calls
// caller->listRefreshRecord(id), which rewrites the customer's row in the caller's list or
// appends it there; 上一条/下一条 walk the caller's rows. caller may be nullptr.
#pragma once

#include <QString>

namespace xh::client {

class ListCaller;

void OpenCustomerEditor(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName);

} // namespace xh::client
