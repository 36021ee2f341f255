/*
 * Builds the bill list window from the transfer kind's descriptor; the code here adds just an
 * object name.
 */
#include "client/stock/St_allot_query1.h"

#include "client/stock/StockListKinds.h"

namespace xh::client {

TForm_ST_Allot_Query1::TForm_ST_Allot_Query1(QWidget *parent)
    : BillListWindow(StockListDescriptor(TransferListKind()), parent)
{
    setObjectName(QStringLiteral("Form_ST_Allot_Query1"));
}

} // namespace xh::client
