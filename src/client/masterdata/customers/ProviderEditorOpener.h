// How the supplier list and the supplier picker open the supplier editor
// (TForm_AA_Provider_Edit1, 厂商/外协资料): modally, owned by the active window, freed when
// it closes.
//
// editMode 0 makes a new supplier (preset with the category defaultTypeId/defaultTypeName,
// 0 and "" for none), 1 changes the supplier companyId. After each save the editor calls
// caller->listRefreshRecord(id), which rewrites the supplier's row in the caller's list or
// appends it there; 前一记录/后一记录 walk the caller's rows. caller may be nullptr.
#pragma once

#include <QString>

namespace xh::client {

class ListCaller;

void OpenProviderEditor(int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName);

} // namespace xh::client
