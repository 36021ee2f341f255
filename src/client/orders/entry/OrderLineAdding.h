// Adding lines to an order or quote by hand: 新增 takes every row of the product picker's
// basket (选择项目和配件, priced "参考售价" for the bill's customer), 历史业务 copies the ticked
// lines of the customer's past orders (客户历史业务). Each new line is appended and posted on
// its own, so the posting rule and the totals run once per line; the last line added is
// the current one afterwards.
//
// The lines go in through the form's AppendPostedLine under one SsBillForm::LineAppendScope
// for the whole run: ProgrammaticInsert is set and the grid does not repaint until the run
// ends, whatever ends it (the last line, a refused post that drops its line only, an
// exception, which drops the line being made and is reported as any failed click is).
#pragma once

#include "client/orders/common/BillMoney.h"

#include "common/dataset.h"

#include <QString>
#include <QVariantMap>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class SsBillForm;

// Who designs new lines: with the account-set setting DefaultDesign the operator (id and
// name); designerId 0 leaves the designer of the source (none for a basket row).
struct NewLineDesigner {
    int designerId = 0;
    QString designerName;
    static NewLineDesigner FromSignIn();
};

// Fills the line being appended from one basket row of the product picker: the product,
// its calculation type, sizes, material and finishing texts, quantity and price, cost
// prices, the 自加工 and commission flags, the outsourcer with his price (none for an
// in-house product, nor when the product has none), the designer and the remark; number 0.
// Fields the line set does not have are skipped.
void FillLineFromBasket(xh::data::ClientDataSet &line, const QVariantMap &basket, const NewLineDesigner &designer);

// Copies a past order line (row of a read of v_ss_servicedetail) into the line being
// appended: product, type, sizes, number, quantity, price, cost and outsourcing prices,
// 自加工, outsourcer, content, texts and remark; the designer is the operator's under
// DefaultDesign, else the past line's. Commission flags, installation cost, deliverer and
// installer stay as a new line has them.
void FillLineFromPastLine(xh::data::ClientDataSet &line, const xh::DataSet &past, int row, const NewLineDesigner &designer);

// 新增: posts a pending edit, opens 选择项目和配件 for the bill's customer and appends a line
// per basket row once the picker is accepted (AddBasketLines).
void AddLinesFromProducts(SsBillForm &form);

// Appends a line per basket row, in basket order. The 项目成本价 that the posting rule reads
// for each in-house line is read for all of them in one call first (ItemCostBatch).
void AddBasketLines(SsBillForm &form, const QList<QVariantMap> &basket);

// While alive, the form's posting rule takes the 项目成本价 of the given products from one
// read made up front (goodsid in (...), a thousand products a request) instead of one read
// per posted line; a product the
// read did not cover is read on its own as before. A failed read leaves every line to its own
// read. Only stands in for the server lookup: a form with another lookup keeps it.
class ItemCostBatch {
public:
    ItemCostBatch(SsBillForm &form, const QList<qint64> &goodsIds);
    ~ItemCostBatch();
    ItemCostBatch(const ItemCostBatch &) = delete;
    ItemCostBatch &operator=(const ItemCostBatch &) = delete;

private:
    SsBillForm &form_;
    ItemCostLookup before_;
};

// 历史业务: the customer first (a name typed and not taken yet taken, listed when customers share
// it, offered the quick add: BillForm::RequireChosen), without one "请先选择客户！"; otherwise
// opens 客户历史业务 and appends a copy
// of every ticked past line, in list order. A past line that cannot be read is skipped.
void AddLinesFromHistory(SsBillForm &form);

} // namespace xh::client
