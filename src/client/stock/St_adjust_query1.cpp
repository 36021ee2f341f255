/*
 * Builds the bill list window from the adjustment kind's descriptor; the code here adds just an
 * object name.
 */
#include "client/stock/St_adjust_query1.h"

#include "client/stock/StockListKinds.h"

namespace xh::client {

TForm_ST_Adjust_Query1::TForm_ST_Adjust_Query1(QWidget *parent)
    : BillListWindow(StockListDescriptor(AdjustmentListKind()), parent)
{
    setObjectName(QStringLiteral("Form_ST_Adjust_Query1"));
}

} // namespace xh::client
