/*
 * Checks the operator's right, then opens the partner editor for a picker: mode 0 for a new
 * partner in the chosen category, mode 1 for the selected one. The picker is passed along as the
 * editor's caller.
 */
#include "client/masterdata/customers/PartnerPickerEditing.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"

namespace xh::client {

void AddPartnerFromPicker(const PartnerEditing &editing, ListCaller *picker, const std::optional<NODEDATA> &category)
{
    if (!HasRight(editing.addRight)) {
        ShowInfo(editing.refusal(QStringLiteral("新增")));
        return;
    }
    editing.open(0, 0, picker, category ? category->id : 0, category ? category->name : QString());
}

void ChangePartnerFromPicker(const PartnerEditing &editing, ListCaller *picker, std::optional<qint64> selectedKey)
{
    if (!selectedKey)
        return;
    // Checked after the selection, so no refusal appears without a selected row.
    if (!HasRight(editing.changeRight)) {
        ShowInfo(editing.refusal(QStringLiteral("修改")));
        return;
    }
    editing.open(1, int(*selectedKey), picker, 0, QString());
}

} // namespace xh::client
