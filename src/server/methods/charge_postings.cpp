/*
 * Turns one receipt or payment bill into book movements: its lines settle their open items, an
 * advance then opens an item of its own, and last the settlement account moves.
 */
#include "charge_postings.h"

#include "books/payment.h"
#include "core/database.h"

namespace xh::server {

const books::PostingKind &chargeBillPosting()
{
    // Built once, on the first call; the listed header columns are exactly those the function
    // below reads through h, so keep the two in step.
    static const books::PostingKind kind{
        QStringLiteral("收付款单"), QStringLiteral("ac_charge"), QStringLiteral("chargeid"),
        {QStringLiteral("companyid"), QStringLiteral("billtype"), QStringLiteral("chargetype"), QStringLiteral("chargetypeid"),
         QStringLiteral("chargeaccountid"), QStringLiteral("factaramt"), QStringLiteral("factapamt")},
        [](books::Posting &p, const books::PostedHeader &h) {
            const qint64 company = h.id("companyid");
            const int side = int(h.id("billtype"));
            const int chargeType = int(h.id("chargetype"));
            // This is the money after the discount, while the lines settle the full amount: 100
            // with 5 off settles 100 but moves the account by 95.
            const Money paid = side == 0 ? h.money("factaramt") : h.money("factapamt");
            // The lines, read and settled in one go (a bill of any number of lines).
            QList<books::Settlement> settles;
            const KeptStatement st = p.database().kept(QStringLiteral("select chargedetailid, counteractid, amt from ac_chargedetail "
                                                                      "where chargeid=?1 order by chargedetailid"));
            st->bind(1, p.bill().id);
            while (st->step())
                settles.append({st->value(1).toLongLong(), books::storedMoney(st->value(2), QStringLiteral("本次结算")), st->value(0).toLongLong()});
            p.settle(settles, company, side);
            // A discount may equal the whole amount; nothing is then paid and no item is opened.
            if ((chargeType == 1 || chargeType == 3) && !paid.isZero())
                {
                // A receipt's advance is owed back to the partner (a payable), a payment's is
                // due from him (a receivable).
                const books::Side advance = side == 0 ? books::Side::Payable : books::Side::Receivable;
                p.openItem({company, int(advance), books::sourceOf(books::OpenItemSource::Advance, advance), 0, paid, QString()});
            }
            const qint64 account = books::settlementAccount(p.database(), h.id("chargetypeid"), h.id("chargeaccountid"), paid);
            // With account 0 nothing moves; otherwise 95 paid gives +95 for a receipt, -95 for a
            // payment.
            if (account != 0)
                p.account(account, side == 0 ? paid : -paid);
        }};
    return kind;
}

} // namespace xh::server
