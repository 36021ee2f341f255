#include "charge_postings.h"

#include "books/payment.h"
#include "core/database.h"

namespace xh::server {

const books::PostingKind &chargeBillPosting()
{
    static const books::PostingKind kind{
        QStringLiteral("收付款单"), QStringLiteral("ac_charge"), QStringLiteral("chargeid"),
        {QStringLiteral("companyid"), QStringLiteral("billtype"), QStringLiteral("chargetypeid"), QStringLiteral("chargeaccountid")},
        [](books::Posting &p, const books::PostedHeader &h) {
            const DataSet lines = p.database().query(QStringLiteral("select chargedetailid, counteractid, amt from ac_chargedetail "
                                                                    "where chargeid=?1 order by chargedetailid"),
                                                     {p.bill().id});
            for (const QVariantList &l : lines.rows)
                books::changeHands(p, {h.id(0), int(h.id(1)), l.value(1).toLongLong(), h.id(2), h.id(3),
                                       books::storedMoney(l.value(2), QStringLiteral("本次结算")), l.value(0).toLongLong()});
        }};
    return kind;
}

} // namespace xh::server
