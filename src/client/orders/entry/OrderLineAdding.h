// Adding lines to an order or quote by hand: 新增 takes every row of the product picker's
// basket (选择项目和配件, priced "参考售价" for the bill's customer), 历史业务 copies the ticked
// lines of the customer's past orders (客户历史业务). Each new line is appended and posted on
// its own, so the posting rule and the totals run once per line; the last line added is
// the current one afterwards.
//
// While lines are appended the process-wide ProgrammaticInsert is set and the grid is off
// the line set (the operator sees the new lines once, at the end). LineAppendScope keeps
// that span: whatever ends it (the last line, a refused post, an exception) cancels a line
// still being inserted, gives the grid its line set back and clears the flag.
#pragma once

#include "common/dataset.h"

#include <QString>
#include <QVariantMap>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class BillLineGrid;
class SsBillForm;

class LineAppendScope {
public:
    LineAppendScope(BillLineGrid *grid, xh::data::ClientDataSet *lines);
    ~LineAppendScope();
    LineAppendScope(const LineAppendScope &) = delete;
    LineAppendScope &operator=(const LineAppendScope &) = delete;

    // Appends a line, lets fill set it and posts it. A refused post drops that line (it is
    // cancelled) and gives false; the lines before it stay.
    template <typename Fill>
    bool appendPosted(Fill &&fill);

private:
    bool begin();
    bool finish();

    BillLineGrid *grid_;
    xh::data::ClientDataSet *lines_;
    bool previousFlag_;
};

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
// per basket row once the picker is accepted.
void AddLinesFromProducts(SsBillForm &form);

// 历史业务: without a customer "请先选择客户！"; otherwise opens 客户历史业务 and appends a copy
// of every ticked past line, in list order. A past line that cannot be read is skipped.
void AddLinesFromHistory(SsBillForm &form);

} // namespace xh::client

#include "platform/dataset/ClientDataSet.h"

namespace xh::client {

template <typename Fill>
bool LineAppendScope::appendPosted(Fill &&fill)
{
    if (!begin())
        return false;
    fill(*lines_);
    return finish();
}

} // namespace xh::client
