/*
 * Sets up the shared bill list window with the descriptor of the stocktaking kind.
 */
#include "client/stock/St_bal_query1.h"

#include "client/stock/StockListKinds.h"

namespace xh::client {

TForm_ST_Bal_Query1::TForm_ST_Bal_Query1(QWidget *parent)
    : BillListWindow(StockListDescriptor(StocktakingListKind()), parent)
{
    setObjectName(QStringLiteral("Form_ST_Bal_Query1"));
}

} // namespace xh::client
