/*
 * Passes the in/out kind's list description to the shared bill list, adding only an object name.
 */
#include "client/stock/St_inout_query1.h"

#include "client/stock/StockListKinds.h"

namespace xh::client {

TForm_ST_Inout_Query1::TForm_ST_Inout_Query1(QWidget *parent) : BillListWindow(StockListDescriptor(InOutListKind()), parent)
{
    setObjectName(QStringLiteral("Form_ST_Inout_Query1"));
}

} // namespace xh::client
