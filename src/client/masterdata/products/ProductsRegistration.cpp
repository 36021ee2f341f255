#include "client/masterdata/products/ProductsRegistration.h"

#include "client/masterdata/products/Aa_goods.h"
#include "client/pickers/Aa_price_select1.h"
#include "client/masterdata/products/Aa_goods_edit1.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterProductForms(FormRegistry &r)
{
    r.add<TForm_AA_Goods>(QStringLiteral("N230"));
    r.add<TForm_AA_Price_Select1>(QStringLiteral("N92"));
    // A product by its id (新增, 修改 and 复制产品 of the product list and the product pickers).
    r.addOpener(Openable::Product, {OpenMode::New, OpenMode::Edit}, MasterEditorOpener<TForm_AA_Goods_Edit1>());
}

} // namespace xh::client
