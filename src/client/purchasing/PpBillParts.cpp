/*
 * Guards the purchase forms' save and product picking behind a chosen supplier.
 */
#include "client/purchasing/PpBillParts.h"

#include "client/frames/bill/BillForm.h"
#include "client/pickers/Aa_goods_select1.h"

namespace xh::client {

bool PpSupplierChosen(int providerId, QWidget *providerBox, const QString &refusal)
{
    if (providerId != 0)
        return true;
    BillForm::RefuseSave(refusal, providerBox);
    return false;
}

void PpPickProducts(BillForm &form, QComboBox *providerBox, bool chooseWarehouse, const std::function<bool(const QVariantMap &)> &add)
{
    // The order matters: the supplier is settled first, then the edited line is posted, and if
    // either fails the product picker does not open and no row reaches add.
    if (!form.RequireChosen(providerBox, QStringLiteral("请先选择厂商名称！")) || !form.DBGridEh2->postLine())
        return;
    PickProductLines(form, QStringLiteral("参考进价"), chooseWarehouse, add);
}

} // namespace xh::client
