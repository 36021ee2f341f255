// The ellipsis buttons of the order and quote line grids: one handler for every column,
// deciding by the field of the column whose button was pressed. Each opens its picker for
// the current line, and what the operator confirms is written into the line, which is
// posted at once (area, amount, cost and totals follow). Nothing happens on a line
// without product, nor for a column without a picker; closing a picker without a choice
// writes nothing.
//
// | column        | picker                                   | line fields written             |
// |---------------|------------------------------------------|---------------------------------|
// | price         | price history: sale prices of the customer (quotes: quoted prices) | price |
// | outprice      | price history: outsourcing prices of the line's outsourcer | outprice  |
// | texture, ck_condition, bd_condition | standard texts (材料, 工艺, 装订)  | the column's field    |
// | by_design, by_expresser, by_installer | staff picker of the role (no deliverer or installer on quote lines) | id and name |
// | by_provider   | outsourcers with their price for the product, or the supplier list when it has none; only on a line made outside | providerid, by_provider (and outprice from the first) |
// | by_calctype   | calculation types                        | calctype                        |
// | content       | a file chosen (OpenDialog1)              | content: the file's name without folder and last extension |
//
// An operator who may not see outsourcer prices gets none from the outsourcer picker: his
// line keeps the price unknown (null), and the server gives the line the outsourcer's
// price for the product when it stores it, instead of a price of 0.
#pragma once

#include "client/pickers/BillLinePickers.h"

#include <QString>

namespace xh::client {

class SsBillForm;

// The grid's button of the column showing field was pressed on the current line.
void LineColumnButton(SsBillForm &form, const QString &field);

// The price history of the current line's product: kind 2 (sale prices of the customer),
// 3 (outsourcing prices of the line's outsourcer) or 4 (quoted prices of the customer).
void PickLinePrice(SsBillForm &form, int kind);
// The staff member of a role: 0 deliverer, 1 installer, 2 designer.
void PickLineStaff(SsBillForm &form, int mode);
// The outsourcer of a line made outside.
void PickLineOutsourcer(SsBillForm &form);

} // namespace xh::client
