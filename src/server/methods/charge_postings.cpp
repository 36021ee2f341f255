#include "charge_postings.h"

#include "books/payment.h"
#include "core/database.h"

namespace xh::server {

const books::PostingKind &chargeBillPosting()
{
    static const books::PostingKind kind{
        QStringLiteral("收付款单"), QStringLiteral("ac_charge"), QStringLiteral("chargeid"),
        {QStringLiteral("companyid"), QStringLiteral("billtype"), QStringLiteral("chargetype"), QStringLiteral("chargetypeid"),
         QStringLiteral("chargeaccountid"), QStringLiteral("factaramt"), QStringLiteral("factapamt")},
        [](books::Posting &p, const books::PostedHeader &h) {
            const qint64 company = h.id(0);
            const int side = int(h.id(1));
            const int chargeType = int(h.id(2));
            const Money paid = side == 0 ? h.money(5) : h.money(6);
            // The lines, read and settled in one go (a bill of any number of lines).
            QList<books::Settlement> settles;
            const KeptStatement st = p.database().kept(QStringLiteral("select chargedetailid, counteractid, amt from ac_chargedetail "
                                                                      "where chargeid=?1 order by chargedetailid"));
            st->bind(1, p.bill().id);
            while (st->step())
                settles.append({st->value(1).toLongLong(), books::storedMoney(st->value(2), QStringLiteral("本次结算")), st->value(0).toLongLong()});
            p.settle(settles, company, side);
            if ((chargeType == 1 || chargeType == 3) && !paid.isZero())
                p.openItem({company, side == 0 ? 1 : 0, side == 0 ? 100 : 0, 0, paid, QString(), QString()});
            const qint64 account = books::settlementAccount(p.database(), h.id(3), h.id(4), paid);
            if (account != 0)
                p.account(account, side == 0 ? paid : -paid);
        }};
    return kind;
}

} // namespace xh::server
