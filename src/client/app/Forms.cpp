#include "Forms.h"

#include "client/accounts/loans/LoansRegistration.h"
#include "client/accounts/receipts/ReceiptsRegistration.h"
#include "client/accounts/cash/CashRegistration.h"
#include "client/accounts/offsets/OffsetsRegistration.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/masterdata/customers/CustomersRegistration.h"
#include "client/masterdata/customers/SuppliersRegistration.h"
#include "client/masterdata/dictionaries/DictionariesRegistration.h"
#include "client/masterdata/imports/ImportRegistration.h"
#include "client/masterdata/pictures/PicturesRegistration.h"
#include "client/masterdata/products/ProductsRegistration.h"
#include "client/masterdata/staff/StaffRegistration.h"
#include "client/office/messages/MessagesRegistration.h"
#include "client/office/messages/Oa_notice_prompt.h"
#include "client/office/notes/NotesRegistration.h"
#include "client/office/commissions/OfficeSharedRegistration.h"
#include "client/office/sms/SmsRegistration.h"
#include "client/orders/entry/OrdersEntryRegistration.h"
#include "client/orders/queries/OrderQueriesRegistration.h"
#include "client/orders/stagewindows/StageWindowsRegistration.h"
#include "client/purchasing/PurchasingRegistration.h"
#include "client/reports/ReportsRegistration.h"
#include "client/outsourcing/Ot_query1.h"
#include "client/stock/StockRegistration.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/shell/NoticePoll.h"
#include "client/shell/ShellForms.h"
#include "client/shell/Xt_authority.h"
#include "client/shell/Xt_authority_select1.h"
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
    r.addPicker(Pickable::PermissionGroups, PickPermissionGroups); // the staff editor's 选择权限
    RegisterDictionaryForms(r);
    RegisterStaffForms(r);
    RegisterImportForms(r);  // 数据导入
    RegisterPictureForms(r); // 图片管理 of staff members and products
    RegisterOrderEntryForms(r);
    RegisterOrderQueryForms(r); // 高级查询 of the order lists
    RegisterStageWindows(r);    // 业务确认 .. 业务审核
    RegisterStockForms(r); // 高级查询 over products and stock, for the product list
    RegisterPurchasingForms(r); // 采购订单, 采购订单查询, 采购开单, 采购查询
    RegisterOutsourcingForms(r); // 外协开单, 外协查询
    RegisterReceiptForms(r);     // 收款开单, 付款开单
    RegisterLoanForms(r);        // 员工借款, 补充应收应付
    RegisterCashForms(r);        // 其它收入, 费用开支, 账户转账开单, 账户转账查询
    RegisterOffsetForms(r);      // 应收应付对冲开单
    RegisterMessageForms(r);     // 内部消息
    SetNoticePrompt([](const PolledNotice &n) -> QWidget * { // the main window's poll shows 新消息
        return TForm_OA_Notice_Prompt::ShowNotice(n.title, n.content, n.senderId, n.senderName, n.sentTime, n.noticeId);
    });
    RegisterSmsForms(r);         // 发送短信 and the SMS dialogs of orders, open items and lists
    RegisterNoteForms(r);        // 内部公告 with the navigation page's announcement, 记事本
    RegisterSharedOfficeForms(r); // 共享文档, 员工提成奖惩
    RegisterReportForms(r);      // the money reports of 统计报表
}

} // namespace xh::client
