// 新增 and 修改 of the partner pickers (选择客户, 选择厂商): the right first, then the
// partner's editor, new in the category selected in the tree or on the selected row; the
// editor rewrites or appends the picker's row after its save (ListCaller).
#pragma once

#include "client/foundation/helpers/RowFetching.h"

#include <QString>
#include <functional>
#include <optional>

namespace xh::client {

class ListCaller;

struct PartnerEditing {
    QString addRight;    // "0101104"
    QString changeRight; // "0101105"
    // The refusal of an action ("新增", "修改") without its right.
    std::function<QString(const QString &action)> refusal;
    // Opens the editor: mode 0 new (in the category, 0 and "" for none), 1 the partner id.
    std::function<void(int editMode, int id, ListCaller *caller, int typeId, const QString &typeName)> open;
};

void AddPartnerFromPicker(const PartnerEditing &editing, ListCaller *picker, const std::optional<NODEDATA> &category);
// Nothing without a selected row.
void ChangePartnerFromPicker(const PartnerEditing &editing, ListCaller *picker, std::optional<qint64> selectedKey);

} // namespace xh::client
