/*
 * Builds the entry form and then makes it an editor, with the bill type locked and skipped by
 * Enter.
 */
#include "client/stock/St_allot_edit1.h"

#include "client/frames/records/EnterChain.h"

#include <QComboBox>

namespace xh::client {

TForm_ST_Allot_Edit1::TForm_ST_Allot_Edit1(QWidget *parent) : TForm_ST_Allot(parent)
{
    setObjectName(QStringLiteral("Form_ST_Allot_Edit1"));
    becomeEditor(QStringLiteral("调拨单"));
    BoxBillType->setEnabled(false);
    Chain->link(EditOP, BoxOutStore);
}

} // namespace xh::client
