#include "Forms.h"

#include "client/foundation/printing/Pr_printconfig.h"
#include "client/masterdata/customers/CustomersRegistration.h"
#include "client/masterdata/customers/SuppliersRegistration.h"
#include "client/masterdata/dictionaries/DictionariesRegistration.h"
#include "client/masterdata/products/ProductsRegistration.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/shell/ShellForms.h"
#include "client/shell/Xt_authority.h"
#include "client/shell/Xt_config.h"
#include "client/shell/Xt_myconfig.h"
#include "client/shell/Xt_syslog.h"

namespace xh::client {

void RegisterApplicationForms(FormRegistry &r)
{
    // The navigation page and the windows of the client foundation.
    RegisterShellForms(r);
    r.add<TForm_PR_PrintConfig>(QStringLiteral("N160"));
    RegisterCustomerForms(r);
    RegisterProductForms(r);
    RegisterSupplierForms(r);
    // One line per window of the subsystems, by the item name of its menu command, e.g.
    //     r.add<TForm_AA_Customer>(QStringLiteral("N135"));
    r.add<TForm_XT_Authority>(QStringLiteral("N11")); // 权限组
    r.add<TForm_XT_Config>(QStringLiteral("N3"));     // 系统设置
    r.add<TForm_XT_SysLog>(QStringLiteral("N8"));     // 系统日志
    r.add<TForm_XT_MyConfig>(QStringLiteral("N120")); // 我的配置
    RegisterDictionaryForms(r);
}

} // namespace xh::client
