// The operator picker of the column layout's copy (选择操作员): the staff picker in its
// operators' mode (TForm_AA_Staff_Select2, the staff subsystem), which registers it in the
// form registry (Pickable::Operators) when the application joins its windows, so that the
// frames need nothing of it.
#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace xh::client {

struct PickedStaff {
    int staffid = 0;
    QString tablecode; // 工号
    QString name;      // 姓名
    bool operator==(const PickedStaff &) const = default;
};

// Shows the picker modally; the ticked operators, nothing (as if cancelled) when it was not
// confirmed or none is registered.
std::optional<QList<PickedStaff>> PickOperators(QWidget *owner);

} // namespace xh::client
