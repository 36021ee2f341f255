/*
 * Decides which settlement account a bill's money moves through, then books the money. changeHands
 * first asks settlementAccount for the account, so a bill without one is refused before anything
 * is settled; it then settles the named open item, if there is one, and moves the account last.
 */
#include "payment.h"

#include "core/callcontext.h"
#include "core/database.h"

namespace xh::server::books {

qint64 settlementAccount(Database &db, qint64 chargeTypeId, qint64 chargeAccountId, Money amount)
{
    if (amount.isZero())
        return 0;
    // The bill's own account wins, so the settlement method may then be missing and is not looked
    // up.
    if (chargeAccountId != 0)
        return chargeAccountId;
    if (chargeTypeId == 0)
        throw MethodError(409, QStringLiteral("结算方式不能为空，请重新选择！"));
    const DataSet method = db.query(QStringLiteral("select coalesce(chargeaccountid, 0) from aa_chargetype where chargetypeid=?1"),
                                    {chargeTypeId});
    if (method.rows.isEmpty())
        throw MethodError(409, QStringLiteral("结算方式不存在，请重新选择！"));
    // A null account was read as 0 by the query, so an unset account and a stored 0 are refused
    // alike.
    const qint64 account = method.rows[0].value(0).toLongLong();
    if (account == 0)
        throw MethodError(409, QStringLiteral("结算账户不能为空，请先为结算方式设置结算账户！"));
    return account;
}

void changeHands(Posting &p, const MoneyAtBill &money)
{
    Database &db = p.database();
    const qint64 account = settlementAccount(db, money.chargeTypeId, money.chargeAccountId, money.amount);
    // Every other lack of an account throws, so 0 here means only that the amount is 0.
    if (account == 0)
        return;
    if (money.counteractId != 0) {
        const DataSet item = db.query(QStringLiteral("select companyid, billtype, billcode from ac_counteract where counteractid=?1"),
                                      {money.counteractId});
        if (!item.rows.isEmpty()
            && (item.rows[0].value(0).toLongLong() != money.companyId || item.rows[0].value(1).toInt() != money.side))
            throw MethodError(409, QStringLiteral("单据%1的%2不属于该往来单位，请重新选择！")
                                       .arg(item.rows[0].value(2).toString(), money.side == 0 ? QStringLiteral("应收款") : QStringLiteral("应付款")));
        p.settle(money.counteractId, money.amount, money.lineId);
    }
    // A payable of 100 moves the account by -100; a payable of -30 brings 30 in.
    p.account(account, money.side == 0 ? money.amount : -money.amount, money.lineId);
}

} // namespace xh::server::books
