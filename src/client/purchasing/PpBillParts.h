// What the two purchase forms (采购订单 and 采购开单) share beyond the plain bills: the supplier
// they want before products are picked or the bill is saved, and 新增 picking products at the
// reference purchase price.
#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace xh::client {

class BillForm;

// A supplier is chosen (providerId not 0); else the refusal is shown with the focus on
// providerBox, false.
bool PpSupplierChosen(int providerId, QWidget *providerBox, const QString &refusal);
// 新增: once a supplier is chosen ("请先选择厂商名称！") and the line being edited is posted,
// 选择配件和材料 at 参考进价 (with chooseWarehouse, a warehouse per basket row), each row to add.
void PpPickProducts(BillForm &form, int providerId, QWidget *providerBox, bool chooseWarehouse,
                    const std::function<bool(const QVariantMap &)> &add);

} // namespace xh::client
