// The kinds the system subsystem brings: the settings save, the staff record with its
// permission groups and departments, the category tables and the long-text tables; then
// those of the master data (masterdata_kinds.cpp).
#include "common/packedfile.h"
#include "bills/registries.h"
#include "books/books.h"
#include "charge_kinds.h"
#include "cash_kinds.h"
#include "commission_kinds.h"
#include "document_shares.h"
#include "loan_kinds.h"
#include "masterdata_kinds.h"
#include "navigation_counts.h"
#include "offset_kinds.h"
#include "order_kinds.h"
#include "outsourcing_kinds.h"
#include "print_kinds.h"
#include "purchase_kinds.h"
#include "report_money.h"
#include "report_salary.h"
#include "report_supply.h"
#include "report_business.h"
#include "report_stock.h"
#include "serversetup.h"
#include "stock_kinds.h"
#include "storedfiles.h"
#include "sql/access.h"

namespace xh::server {

void registerSystemKinds(Registries &r)
{
    // System settings: the rows of xt_accountset and xt_billconfig, changed in place only.
    BillKind settings;
    settings.name = QStringLiteral("系统设置");
    settings.stateColumn.clear();
    settings.adminOnly = true;
    settings.details = {
        {QStringLiteral("xt_accountset"), QStringLiteral("accountsetid"), QString(), false, false},
        {QStringLiteral("xt_billconfig"), QStringLiteral("billconfigid"), QString(), false, false},
    };
    settings.afterSave = [](BillContext &bc) {
        // 图片存放目录 names a folder the server keeps the account set's files in.
        requireUsablePictureFolder(bc.db);
        writeSystemLog(bc.call, QStringLiteral("修改系统设置"));
    };
    r.bills.addEditBill(100, 0, settings);
    // The folders the account set's files were written to are the server's record.
    r.bills.addServerTable(QStringLiteral("xt_filefolder"), QStringLiteral("图片存放目录由系统设置决定，不能直接修改！"));

    r.datasets.addReport(100, 0, navigationCounts);
    registerNavigationCounters(r);
    registerMoneyReports(r);
    registerSalaryReports(r); // 员工工资汇总
    registerSupplyReports(r); // 采购 and 外协 reports
    registerBusinessReports(r); // customer business and turnover
    registerStockReports(r);  // the stock reports (family 2)
    registerPrintKinds(r);
    MasterKind staff;
    staff.table = QStringLiteral("aa_staff");
    staff.key = QStringLiteral("staffid");
    staff.details[QStringLiteral("aa_staffauthority")] = {QStringLiteral("aa_staffauthority"), QStringLiteral("staffauthorityid"),
                                                          QStringLiteral("staffid")};
    staff.details[QStringLiteral("aa_staffdepartment")] = {QStringLiteral("aa_staffdepartment"), QStringLiteral("staffdepartmentid"),
                                                           QStringLiteral("staffid")};
    // Permission groups and departments decide what an operator may do: only an administrator
    // hands them out (sql/writerights.h).
    r.bills.addMaster(staff);

    // Customers, suppliers and outsourcers with their addresses and contact persons.
    MasterKind company;
    company.table = QStringLiteral("aa_company");
    company.key = QStringLiteral("companyid");
    company.details[QStringLiteral("aa_companyadr")] = {QStringLiteral("aa_companyadr"), QStringLiteral("companyadrid"),
                                                        QStringLiteral("companyid")};
    company.details[QStringLiteral("aa_linkman")] = {QStringLiteral("aa_linkman"), QStringLiteral("linkmanid"), QStringLiteral("companyid")};
    r.bills.addMaster(company);

    r.datasets.addCategoryTable(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"));
    r.datasets.addCategoryTable(QStringLiteral("aa_providertype"), QStringLiteral("providertypeid"));
    r.datasets.addCategoryTable(QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"));

    // Pictures of staff and products, at most kPictureMaxSize each.
    const QString pictureTooLarge = QStringLiteral("图片不能大于%1M，请重新选择！").arg(kPictureMaxSize / (1024 * 1024));
    r.datasets.addDocumentKind(0, {QStringLiteral("aa_staffpic"), QStringLiteral("staffpicid"), QStringLiteral("staffid"),
                                   QStringLiteral("filename"), kPictureMaxSize, pictureTooLarge});
    r.datasets.addDocumentKind(1, {QStringLiteral("aa_goodspic"), QStringLiteral("goodspicid"), QStringLiteral("goodsid"),
                                   QStringLiteral("filename"), kPictureMaxSize, pictureTooLarge});

    // Pictures and documents of business orders: any kind of file, owned by an order (and by
    // the operator who uploaded it: sql/writerights.h).
    DocumentKind orderDocs{QStringLiteral("ss_docdetail"), QStringLiteral("docdetailid"), QStringLiteral("serviceid")};
    orderDocs.ownerTable = QStringLiteral("ss_service");
    orderDocs.missingOwnerText = QStringLiteral("业务单据不存在或已被删除！");
    r.datasets.addDocumentKind(2, orderDocs);
    registerSharedDocuments(r); // 共享文档
    // Every table's row scope, as its declaration says (sql/access.h).
    sql::declareRowScopes(r.rowScopes);

    r.datasets.addBigField(0, {QStringLiteral("oa_note"), QStringLiteral("noteid")});
    r.datasets.addBigField(2, {QStringLiteral("oa_callboard"), QStringLiteral("callboardid")});
    // Each opening of the announcement viewer, which reads the announcement by its id, is one view.
    r.datasets.addShowingCount({QStringLiteral("v_oa_callboard"), QStringLiteral("oa_callboard"), QStringLiteral("callboardid"),
                                QStringLiteral("viewcnt")});

    registerMasterDataKinds(r);
    registerCommissionKinds(r);
    registerOrderKinds(r);
    books::keepBooksTables(r.bills);
    registerStockKinds(r);
    registerPurchaseKinds(r);
    registerOutsourcingKinds(r);
    registerChargeKinds(r);
    registerLoanKinds(r);
    registerCashKinds(r);
    registerOffsetKinds(r);
}

} // namespace xh::server
