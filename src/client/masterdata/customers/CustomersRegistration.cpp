#include "CustomersRegistration.h"

#include "Aa_customer.h"
#include "Aa_customer_birthday.h"
#include "Aa_customer_edit1.h"
#include "client/frames/trees/Aa_tree.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterCustomerForms(FormRegistry &r)
{
    r.add<TForm_AA_Customer>(QStringLiteral("N135"));
    // A customer by his id (a new one in the category given).
    r.addOpener(Openable::Customer, {OpenMode::New, OpenMode::Edit}, MasterEditorOpener<TForm_AA_Customer_Edit1>());
    // The navigation page's link 客户生日提醒 opens the birthday list modally.
    r.addAction(QStringLiteral("ShowForm_KHSR"), [](FormHost &host) { ShowCustomerBirthdays(host.HostWindow()); });
    // The category tree window serves the three category tables of the base data.
    const struct {
        const char *item;
        const char *table;
        const char *key;
        const char *caption;
    } trees[] = {
        {"N19", "aa_goodstype", "goodstypeid", "产品分类"},
        {"N312", "aa_providertype", "providertypeid", "厂商/外协分类"},
        {"N133", "aa_customertype", "customertypeid", "客户分类"},
    };
    for (const auto &t : trees) {
        const QString table = QString::fromLatin1(t.table), key = QString::fromLatin1(t.key), caption = QString::fromUtf8(t.caption);
        r.add(QString::fromLatin1(t.item),
              [table, key, caption](QWidget *owner) -> QWidget * { return NewCategoryEditor(owner, table, key, caption); });
    }
}

} // namespace xh::client
