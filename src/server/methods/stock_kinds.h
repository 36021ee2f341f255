// The stock bills of AA_EditBill module 2: in/out (kind 0, st_inout), transfer (1, st_allot),
// stocktaking (2, st_bal) and cost adjustment (5, st_adjust), with their save rules, what
// their audit posts to the books, the rights of their windows and their print data sets.
#pragma once

#include "books/books.h"

#include <QList>
#include <QString>

namespace xh::server {

class Database;
struct Registries;

void registerStockKinds(Registries &r);

namespace stockkinds {

// A line of an in/out bill the server makes from another bill: the source line's figures, its
// amount as the source line holds it (rounded as the account set rounds amounts when that line
// was saved), so that the two bills agree.
struct InoutLine {
    qint64 goodsId = 0;
    qint64 storeId = 0;
    Money qty;
    Money price;
    Money amt;
    QString remark;
};

// The refusal of a price stock may not enter at (books::kPriceBound or more) on line n of a bill
// whose prices stock enters at: a stock-in, a purchase receipt, a purchase order.
QString enteringPriceRefusal(int line);
// The refusal of a project (aa_goods.goodsflag 1: a service, which holds no stock) on line n of
// a bill that moves stock.
QString projectLineRefusal(int line, const QString &code, const QString &name);
// Refuses the first line of a bill (its line table, the column naming the bill, its own key)
// whose product is a project.
void requireStockedProducts(Database &db, const QString &lines, const QString &billKey, const QString &lineKey, qint64 billId);

// Makes an in/out bill (billtype 0 in, 1 out) from another bill: referBillType names the kind
// of that bill (1 purchase receipt, 21 purchase return, 22 a business order's materials),
// referBillId its id. The bill is numbered in its series, written by the poster and, with
// audit set, audited at once (its stock posted). Such a bill is never changed, unaudited or
// deleted from the stock windows; the source bill takes it back with dropServerInouts(). Its
// lines keep their source lines' amounts; what its audit moves is the books' own (a stock-in at
// the line's price, a stock-out at the cost price), whatever the amount says.
qint64 makeServerInout(Database &db, const books::Poster &by, int billType, int referBillType, qint64 referBillId,
                       const QList<InoutLine> &lines, bool audit, qint64 departmentId = 0, qint64 salesmanId = 0);

// True when an in/out bill made from that bill is audited (what the source's unaudit may want to
// refuse while it stands).
bool serverInoutAudited(Database &db, int referBillType, qint64 referBillId);

// Reverses (when audited) and deletes the in/out bills made from that bill; refused like any
// reversal (books::reverse): while a later bill has moved their products, or when stock would go
// below zero.
void dropServerInouts(Database &db, int referBillType, qint64 referBillId);

} // namespace stockkinds
} // namespace xh::server
