/*
 * Runs the registered operators' picker and narrows each record to id, code and name; no value
 * from the picker stays distinct from an empty list.
 */
#include "client/frames/lists/OperatorPicker.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

std::optional<QList<PickedStaff>> PickOperators(QWidget *owner)
{
    const std::optional<QList<PickedRecord>> picked = Forms().pick(Pickable::Operators, owner);
    if (!picked)
        return std::nullopt;
    QList<PickedStaff> operators;
    for (const PickedRecord &r : *picked)
        operators.append({int(r.id), r.code, r.name});
    return operators;
}

} // namespace xh::client
