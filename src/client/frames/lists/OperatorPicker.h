// The operator picker of the column layout's copy (选择操作员): the staff picker in its
// operators' mode (TForm_AA_Staff_Select2, the staff subsystem), which installs itself here
// when the application joins its windows, so that the foundation needs nothing of it.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace xh::client {

struct PickedStaff {
    int staffid = 0;
    QString tablecode; // 工号
    QString name;      // 姓名
    bool operator==(const PickedStaff &) const = default;
};

// Shows the picker modally; the ticked operators, nothing when it was not confirmed.
using OperatorPickerFunction = std::function<std::optional<QList<PickedStaff>>(QWidget *owner)>;

void SetOperatorPicker(OperatorPickerFunction picker);
// The installed picker's answer; nothing (as if cancelled) while none is installed.
std::optional<QList<PickedStaff>> PickOperators(QWidget *owner);

} // namespace xh::client
