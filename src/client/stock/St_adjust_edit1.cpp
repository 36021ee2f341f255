/*
 * Builds the adjustment entry form first, then turns it into the editor of a stored bill.
 */
#include "client/stock/St_adjust_edit1.h"

namespace xh::client {

TForm_ST_Adjust_Edit1::TForm_ST_Adjust_Edit1(QWidget *parent) : TForm_ST_Adjust(parent)
{
    setObjectName(QStringLiteral("Form_ST_Adjust_Edit1"));
    becomeEditor(QStringLiteral("调价单"));
}

} // namespace xh::client
