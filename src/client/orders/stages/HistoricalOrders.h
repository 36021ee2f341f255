// 引用历史业务 as the outsourcing bills open it: the historical order picker, which the order
// queries register in the form registry (HistoricalOrderPickerForm), so that a bill family
// needs nothing of the order queries to tie its bill to a business order.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace xh::client {

inline const QString HistoricalOrderPickerForm = QStringLiteral("SS_Select1");

// The order picked.
struct PickedOrder {
    qint64 serviceId = 0;
    QString billCode;
};

// Opens the picker modally, owned by owner: allStages false lists only orders past 业务确认.
// Gives the order picked with 确定 (or a double click), nothing when the operator closed it
// without one or no picker is registered.
std::optional<PickedOrder> PickHistoricalOrder(QWidget *owner, bool allStages);

} // namespace xh::client
