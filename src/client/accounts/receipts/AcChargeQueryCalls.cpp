/*
 * Configures the paged list that shows receipts and payments together. AcChargeQueryDescriptor
 * starts from the shared query for today's money bills, fills in the search entries and the
 * settlement lines, then has TwoKindQuery add what depends on each bill's kind. The page totals
 * are set last and go through AcChargeTotalsText, which picks the amount column by the kind of the
 * row.
 */
#include "client/accounts/receipts/AcChargeQueryCalls.h"

#include "client/accounts/receipts/AcChargeCalls.h"
#include "client/accounts/receipts/Ac_charge.h"
#include "client/accounts/receipts/ChargeKinds.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/bill/MoneyQueries.h"

#include "common/dataset.h"

namespace xh::client {

// The order matters: AcChargeReceivedField and AcChargePaidField in the header are the positions 3
// and 4 of this list.
QList<BillQueryField> AcChargeQueryFields()
{
    // Makes an entry without a figure rule; the two amount entries are written out because they
    // add SearchedAmount.
    const auto field = [](const char *caption, const QString &condition) { return BillQueryField{QString::fromUtf8(caption), condition}; };
    // In '%%1%' only the %1 is the place of the typed value, so 12 becomes '%12%' and is found
    // anywhere in the column.
    return {
        field("按单据编号查询", QStringLiteral(" a.billcode like '%%1%'")),
        field("按开单人查询", BillQueryNameOrCode("by_op", "by_opcode")),
        field("按往来单位查询", BillQueryNameOrCode("by_company", "by_companycode")),
        BillQueryField{QStringLiteral("按实收款查询"), QStringLiteral(" a.factaramt=%1"), SearchedAmount(QStringLiteral("实收款"))},
        BillQueryField{QStringLiteral("按实付款查询"), QStringLiteral(" a.factapamt=%1"), SearchedAmount(QStringLiteral("实付款"))},
        field("按结算方式查询", BillQueryNameOrCode("by_chargetype", "by_chargetypecode")),
        field("按结算账户查询", BillQueryNameOrCode("by_chargeaccount", "by_chargeaccountcode")),
        field("按结算项目查询", BillQueryNameOrCode("by_chargeitem", "by_chargeitemcode")),
        field("按发票类别查询", BillQueryNameOrCode("by_invoice", "by_invoicecode")),
        field("按发票号码查询", QStringLiteral(" a.invoiceno like '%%1%'")),
        field("按业务部门查询", BillQueryNameOrCode("by_department", "by_departmentcode")),
        field("按业务员查询", BillQueryNameOrCode("by_salesman", "by_salesmancode")),
        field("按审核日期查询", QStringLiteral(" convert(nvarchar,a.empdate,23) like '%%1%' ")),
        field("按审核人查询", BillQueryNameOrCode("by_emp", "by_empcode")),
        field("按备注查询", QStringLiteral(" a.remark like '%%1%'")),
        field("显示全部", QString()),
    };
}

QString AcChargeTotalsText(const xh::DataSet &rows)
{
    // The callback is told the kind and gives the matching amount of row r, factaramt for a
    // receipt and factapamt for a payment.
    return TwoKindPageTotals(rows, 0, QStringLiteral("实收款"), QStringLiteral("实付款"), [&rows](int r, bool receipt) {
        return BillMoney::storedMoney(rows.value(r, receipt ? QStringLiteral("factaramt") : QStringLiteral("factapamt")).toDouble());
    });
}

BillListDescriptor AcChargeQueryDescriptor(std::function<int(qint64 key)> kindOf)
{
    // The receipt kind is the base of the descriptor; the payment kind joins it in TwoKindQuery
    // below.
    const BillKind &receipt = ReceiptBillKind();
    BillListDescriptor d = TodaysMoneyBillsQuery(receipt, QStringLiteral("收付款查询"),
                                                 QStringLiteral("billstate,chargeid,printqty,billcode,billtype,chargetype,factapamt,factaramt"));
    d.busyHint = true;
    d.queryFields = AcChargeQueryFields();
    d.lines.caption = QStringLiteral("结算明细");
    d.lines.gridName = QStringLiteral("收付款查询明细");
    d.lines.ownFields = QStringLiteral("chargeid,chargedetailid,by_referchargetype,by_referbillid");
    d.lines.menuName = QStringLiteral("PopupMenu2");
    // One menu offers the receipts' and the payments' styles (flag2 0 and 1); 审核, 反审核 and
    // 删除 of the query's rights, each bill sent with its own kind; the second column shows the
    // kind of bill.
    TwoKindQuery(d, receipt, PaymentBillKind(), std::move(kindOf), StoredChargeKind);
    // What the server gave of the operator's scope only.
    d.pageTotals = [](const xh::DataSet &rows) { return AcChargeTotalsText(rows); };
    return d;
}

} // namespace xh::client
