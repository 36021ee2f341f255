// How a bill kind posts, declared beside the kind (its rights and columns are declared there
// too): the posting's key (the header table and its id column), the header columns read into
// the PostedBill, further header columns the rule reads (by name), and the rule itself. The
// kind declares it as its posting slot (postingOf); the machinery posts at audit and reverses
// at unaudit; the PostedBill is read here, the same way for every kind.
//
//     const books::PostingKind &outsourcingPosting()
//     {
//         static const books::PostingKind k{QStringLiteral("外协单"), QStringLiteral("ot_out"), QStringLiteral("outid"),
//                                           {QStringLiteral("providerid"), QStringLiteral("factamt")},
//                                           [](books::Posting &p, const books::PostedHeader &h) { ... h.money("factamt") ... }};
//         return k;
//     }
//     b.posting = books::postingOf(outsourcingPosting());
#pragma once

#include "books.h"

#include "bills/bills.h"
#include "common/dataset.h"

#include <QStringList>
#include <QVariantList>
#include <functional>

namespace xh::server {
struct BillContext;
class Statement;
}

namespace xh::server::books {

// A bill's header read by the names of its columns: the further columns a posting rule asked
// for (h.money("factamt"), h.id("providerid")), or the row a kind's own check reads
// (readBillHeader), each column by the name or alias its query gives it. A name that is not
// there is a fault of the code that reads it.
class PostedHeader {
public:
    PostedHeader(const QStringList &columns, QVariantList values) : columns_(columns), values_(std::move(values)) {}
    // Row `row` of a query's rows, by the names of the query's columns.
    PostedHeader(const DataSet &rows, int row);
    // The row a statement stands on (after a step that gave one), its values as SQLite holds them.
    explicit PostedHeader(const Statement &row);
    QVariant value(const char *column) const { return values_.value(indexOf(column)); }
    qint64 id(const char *column) const { return value(column).toLongLong(); }
    bool isNull(const char *column) const { return value(column).isNull(); }
    // A quantity or amount of the header, exactly; one that is none is refused, named by its
    // column or by what.
    Money money(const char *column) const { return storedMoney(value(column), QString::fromLatin1(column)); }
    Money money(const char *column, const QString &what) const { return storedMoney(value(column), what); }

private:
    qsizetype indexOf(const char *column) const;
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

// The header of a bill as select reads it (its one parameter ?1 the bill's id), by the names
// of select's columns: what a kind's own check reads. Refused (404, "<bill>不存在或已被删除！")
// when the bill is not there.
PostedHeader readBillHeader(Database &db, const QString &select, qint64 billId, const QString &bill);

// What a posting of the kind writes beside its effects: code, date, department, salesman and
// writer of the bill as its header holds them. Refused (404) when the bill is not there.
PostedBill postedBill(Database &db, const PostingKind &kind, qint64 billId);

// The posting slot of a bill kind (BillKind::posting) that posts and reverses by this kind;
// kind lives as long as the program (a function's static).
BillPosting postingOf(const PostingKind &kind);

// Posts the bill by its kind's rule.
void post(Database &db, const PostingKind &kind, qint64 billId, const Poster &by);
// Reverses what the bill's posting wrote (books::reverse of its key).
void reverse(Database &db, const PostingKind &kind, qint64 billId);

// The session's operator and the call's time: who posts at a bill call.
Poster posterOf(BillContext &bc);

} // namespace xh::server::books
