// How a bill kind posts, declared beside the kind (its rights and columns are declared there
// too): the posting's key (the header table and its id column), the header columns read into
// the PostedBill, further header columns the rule reads, and the rule itself. The kind's audit
// calls post() with the bill's id and its unaudit reverse(); the PostedBill is read here, the
// same way for every kind.
//
//     const books::PostingKind &outsourcingPosting()
//     {
//         static const books::PostingKind k{QStringLiteral("外协单"), QStringLiteral("ot_out"), QStringLiteral("outid"),
//                                           {QStringLiteral("providerid"), QStringLiteral("factamt")},
//                                           [](books::Posting &p, const books::PostedHeader &h) { ... }};
//         return k;
//     }
//     b.afterAudit = [](BillContext &bc) { books::post(bc.db, outsourcingPosting(), bc.billId, books::posterOf(bc)); };
#pragma once

#include "books.h"

#include <QStringList>
#include <QVariantList>
#include <functional>

namespace xh::server {
struct BillContext;
}

namespace xh::server::books {

// The further header columns a rule asked for, in its order.
class PostedHeader {
public:
    PostedHeader(const QStringList &columns, QVariantList values) : columns_(columns), values_(std::move(values)) {}
    QVariant value(int i) const { return values_.value(i); }
    qint64 id(int i) const { return values_.value(i).toLongLong(); }
    // A quantity or amount of the header, exactly; one that is none is refused.
    Money money(int i) const { return storedMoney(values_.value(i), columns_.value(i)); }

private:
    QStringList columns_;
    QVariantList values_;
};

struct PostingKind {
    QString name;    // the bill in messages: "采购单"
    QString table;   // the header table: the posting's key is (table, the bill's id)
    QString key;     // the header's id column
    QStringList columns; // further header columns the rule reads (PostedHeader)
    std::function<void(Posting &, const PostedHeader &)> rule;
    QString dateColumn = QStringLiteral("billdate"); // the date its movements and items show
    int reportKind = 0;                              // by_referbilltype of the movement reports
};

// What a posting of the kind writes beside its effects: code, date, department, salesman and
// writer of the bill as its header holds them. Refused (404) when the bill is not there.
PostedBill postedBill(Database &db, const PostingKind &kind, qint64 billId);

// Posts the bill by its kind's rule.
void post(Database &db, const PostingKind &kind, qint64 billId, const Poster &by);
// Reverses what the bill's posting wrote (books::reverse of its key).
void reverse(Database &db, const PostingKind &kind, qint64 billId);

// The session's operator and the call's time: who posts at a bill call.
Poster posterOf(BillContext &bc);

} // namespace xh::server::books
