/*
 * Makes the order family's editor a quote editor by passing it QuoteFormKind.
 */
#include "client/orders/entry/Ss_edit1.h"

namespace xh::client {

TForm_SS_Edit1::TForm_SS_Edit1(QWidget *parent) : SsBillEditor(QuoteFormKind(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Edit1"));
}

} // namespace xh::client
