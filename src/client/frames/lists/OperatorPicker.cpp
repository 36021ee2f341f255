#include "client/frames/lists/OperatorPicker.h"

namespace xh::client {

namespace {

OperatorPickerFunction &installedOperatorPicker()
{
    static OperatorPickerFunction picker;
    return picker;
}

} // namespace

void SetOperatorPicker(OperatorPickerFunction picker)
{
    installedOperatorPicker() = std::move(picker);
}

std::optional<QList<PickedStaff>> PickOperators(QWidget *owner)
{
    const OperatorPickerFunction &picker = installedOperatorPicker();
    if (!picker)
        return std::nullopt;
    return picker(owner);
}

} // namespace xh::client
