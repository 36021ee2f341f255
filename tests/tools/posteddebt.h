// A trading partner's debt as the books keep it, for the tests of the windows that show it: an
// open item of the partner posted through the books (so that his ar or ap follows, as a bill's
// posting leaves it), taken back when the value goes.
#pragma once

#include "books/books.h"
#include "core/database.h"
#include "testday.h"

#include <QDateTime>

namespace xh::test {

class PostedDebt {
public:
    // side 0: the partner owes the amount (a receivable); 1: he is owed it (a payable).
    PostedDebt(xh::server::Database &db, qint64 companyId, int side, const char *amount) : db_(db), key_(++keys())
    {
        xh::server::books::PostedBill bill;
        bill.table = QStringLiteral("test_debt");
        bill.id = key_;
        bill.code = QStringLiteral("QC%1").arg(key_);
        bill.date = testDay().toString(Qt::ISODate);
        xh::server::books::post(db_, bill, {1, testNow()}, [&](xh::server::books::Posting &p) {
            // 期初应收 / 期初应付: what the partner owed or was owed when the books were opened.
            p.openItem({companyId, side, side == 0 ? 19 : 119, 0, *xh::Money::parse(QString::fromLatin1(amount)), QString()});
        });
    }
    ~PostedDebt() { xh::server::books::reverse(db_, QStringLiteral("test_debt"), key_); }
    PostedDebt(const PostedDebt &) = delete;
    PostedDebt &operator=(const PostedDebt &) = delete;

private:
    static qint64 &keys()
    {
        static qint64 n = 0;
        return n;
    }
    xh::server::Database &db_;
    qint64 key_;
};

} // namespace xh::test
