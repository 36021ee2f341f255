// The money reports (family 3) of RE_AllReport, all on one row source: the movements of the
// settlement accounts as the books wrote them at the audits (ac_accountmove), one row per
// movement with the bill behind it (a transfer has a row per account), and the receipts and
// payments posted without money changing hands (settled wholly by 优惠). A report sums or
// lists these rows and nothing else, so a drill-down always sums to the row it came from and
// the ledger's balance ends at the account's balance.
#pragma once

#include "report_engine.h"

#include <QList>

namespace xh::server {

struct Registries;

// The kinds of bill behind a movement, as by_billtyp tells them to the client.
enum class MoneyBill {
    Charge = 0,      // 收款单 / 付款单 (ac_charge)
    Cash = 1,        // 其它收入单 / 费用开支单 (ac_cash)
    Transfer = 2,    // 账户转账单 (ac_bankmove), one row per account
    Loan = 3,        // 员工借款单 / 还款 (ac_loan)
    Purchase = 4,    // 采购单 paid at the bill (本次现结, pp_purchase)
    Outsourcing = 5, // 外协单 paid at the bill (ot_out)
};

// The row source in the client's dialect, to be written "(...) a": the rows of the kinds
// given (all when empty). Its columns: moveid (orders the movements of a day), by_id,
// by_billtyp, billcode, by_billtype, billtype, billdate, empdate, chargeaccountid,
// chargetypeid, departmentid, salesmanid, opid, empid, companyid, docno, and the amounts in
// ten-thousandths: amtu (the movement, signed), inu and indiscu (应收, 优惠 of a receipt),
// outu and outdiscu (应付, 优惠 of a payment); 实收 and 实付 are the movement's two signs.
QString moneyMovements(const QList<MoneyBill> &kinds = {});
// The same rows for counting those a condition keeps: the columns reckoned row by row (the
// amounts, the kind in words) are null unless the condition's text names them.
QString moneyMovementsCounted(const QString &condition, const QList<MoneyBill> &kinds = {});

// The rows of the money reports: 3/0 收支日报表, 3/1 收支月报表, 3/2 收入费用汇总表,
// 3/3 收入费用明细表, 3/11 账户流水表, 3/12 and 3/13 收支分布表, 3/15 收支明细表, 3/16 the
// years the monthly lists offer.
QList<ReportDef> moneyReports();

void registerMoneyReports(Registries &r);

} // namespace xh::server
