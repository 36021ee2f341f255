// The label of a field the transfer and the income and expense forms require, in red.
#pragma once

#include <QLabel>

namespace xh::client {

inline void MarkMandatory(QLabel *label)
{
    if (label)
        label->setStyleSheet(QStringLiteral("color: red"));
}

} // namespace xh::client
