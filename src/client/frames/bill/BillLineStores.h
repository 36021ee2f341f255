// The warehouse of each line, as the bills that move stock keep it (storeid and its name
// by_goodsstore): the stock in/out bill, the purchase receipts and returns. A product stands
// once per warehouse: a basket row of a product adds to the line of that product in that
// warehouse, else it is a line of its own. Every line needs a warehouse before the save.
// The warehouse picker itself is the form's (选择仓库 lives above this layer).
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>

class QAction;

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

// A warehouse the operator picks (选择仓库, the form's): its id and name, none when he picks none.
using StorePicker = std::function<std::optional<std::pair<qint64, QString>>()>;
// A picker of any choice with an id and a name (a dictionary pick) as a StorePicker.
template <class Pick>
StorePicker storePickerOf(std::function<std::optional<Pick>()> pick)
{
    return [pick]() -> std::optional<std::pair<qint64, QString>> {
        if (const std::optional<Pick> chosen = pick())
            return std::pair<qint64, QString>{chosen->id, chosen->name};
        return std::nullopt;
    };
}
// 批量修改仓库: the item (under objectName) put first in the line menu; on a bill with lines it
// gives every line the warehouse picked.
QAction *addAllStoresItem(BillForm &form, const QString &objectName, const StorePicker &pick);
// The ellipsis of a line's 仓库 (by_goodsstore), on a line with a product: the warehouse picked
// into the line. False for another column (the form's own), true when it was this one.
bool pickLineStore(BillForm &form, const QString &field, int row, const StorePicker &pick);


// How a basket row of 选择配件和材料 becomes a line of the form.
struct BasketLineRule {
    bool keepTaken = false;    // lines taken from another bill keep their quantity (addToLineOf)
    bool storeWhenNone = true; // a row naming no warehouse still writes storeid (0) and its name
    // The line's fields written after goodsid, each from the basket row's field.
    QList<std::pair<const char *, const char *>> copies;
};
// The basket row added to the line of its product and warehouse (addToLineOf), else appended
// as a line of its own and posted; false when the line was refused.
bool addBasketRow(BillForm &form, const QVariantMap &row, const BasketLineRule &rule);

// The checks of the lines before a save: at least one ("明细不能为空，请新增！"), a warehouse on
// every line (the first line without one made current, "明细中仓库不能为空，请添加！"); each
// refusal shown with the focus on the grid; true when the lines may be saved.
bool linesReady(BillForm &form);

} // namespace BillLineStores

} // namespace xh::client
