// The money edits of the bill forms with sized lines (orders, quotes, outsourcing bills): the
// hint of their line tool bar, and what a money edit does on a change and when it is left,
// BillMoney's rules bound to a QLineEdit.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;

namespace xh::client {

// The hint right of the line buttons: how the calculation types compute.
QString BillLineCalcHint();

// A change of 送货费用, 安装费用 or 优惠金额: an empty text waits, a text that is no number or
// negative becomes "0" (which changes it again and so recomputes), a number recomputes.
void FollowMoneyEditChange(QLineEdit *edit, const std::function<void()> &recompute);
// Leaving a money edit: a text that does not read or is negative becomes "0".
void KeepMoneyEditOnLeave(QLineEdit *edit);

} // namespace xh::client
