#include "CustomersRegistration.h"

#include "Aa_customer.h"
#include "Aa_tree.h"

#include "client/shell/FormRegistry.h"

namespace xh::client {

void RegisterCustomerForms(FormRegistry &r)
{
    r.add<TForm_AA_Customer>(QStringLiteral("N135"));
    r.add(QStringLiteral("N133"), [](QWidget *owner) -> QWidget * {
        return NewCategoryEditor(owner, QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"), QStringLiteral("客户分类"));
    });
}

} // namespace xh::client
