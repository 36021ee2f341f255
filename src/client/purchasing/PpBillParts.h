// What the two purchase forms (采购订单 and 采购开单) share beyond the plain bills: the supplier
// they want before products are picked or the bill is saved, and 新增 picking products at the
// reference purchase price.
#pragma once

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillForm.h"

#include <QString>
#include <QVariantMap>
#include <functional>

class QComboBox;
class QWidget;

namespace xh::client {

// A supplier is chosen (providerId not 0); else the refusal is shown with the focus on
// providerBox, false.
bool PpSupplierChosen(int providerId, QWidget *providerBox, const QString &refusal);
// 新增: once a supplier is chosen (a name typed into providerBox taken first, or listed when
// suppliers share it: BillForm::RequireChosen; else "请先选择厂商名称！") and the line being edited
// is posted, 选择配件和材料 at 参考进价 (with chooseWarehouse, a warehouse per basket row), each
// row to add.
void PpPickProducts(BillForm &form, QComboBox *providerBox, bool chooseWarehouse, const std::function<bool(const QVariantMap &)> &add);

// The save of a purchase form by its kind's calls (PpOrderCalls, PpPurchaseCalls) over the form's
// fields, after its checks: the entry form's new bill (SaveNew), an editor's changes of its
// stored bill BillId (SaveChanges); true when stored (an editor with nothing changed: true).
template <class Calls, class Fields>
bool PpSave(BillForm &form, bool audit, std::function<Fields()> fields, const std::function<bool()> &checks)
{
    const Calls calls(std::move(fields), audit, form.IsEditor() ? form.BillId : 0, signIn().CurrentOperatorId);
    return form.IsEditor() ? form.SaveChanges(calls, form.LoadedHeader, checks) : form.SaveNew(calls, checks);
}

} // namespace xh::client
