// The warehouse of each line, as the bills that move stock keep it (storeid and its name
// by_goodsstore): the stock in/out bill, the purchase receipts and returns. A product stands
// once per warehouse: a basket row of a product adds to the line of that product in that
// warehouse, else it is a line of its own. Every line needs a warehouse before the save.
// The warehouse picker itself is the form's (选择仓库 lives above this layer).
#pragma once

#include <QString>
#include <QVariantMap>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class BillForm;

namespace BillLineStores {

// The id in a line's field (0 when null or when the set has no such field).
qint64 lineId(const xh::data::ClientDataSet &lines, int row, const QString &field);

// The warehouse of a line, 0 for none.
qint64 storeOf(const BillForm &form, int row);
// Adds a basket row (goodsid, storeid, qty) to the line of its product and warehouse and posts
// it; lines taken from another bill (referbillid set) are left alone when keepTaken. False when
// there is no such line (the caller appends one) or the post was refused (*posted false).
bool addToLineOf(BillForm &form, const QVariantMap &row, bool keepTaken, bool *posted);
// The first line without a warehouse, -1 when every line has one.
int firstLineWithout(const BillForm &form);
// The warehouse of line row, posted (a pending edit is posted first).
void setStore(BillForm &form, int row, qint64 storeId, const QString &name);
// The warehouse of every line (the current line stays; the grid repaints once).
void setAllStores(BillForm &form, qint64 storeId, const QString &name);

} // namespace BillLineStores

} // namespace xh::client
