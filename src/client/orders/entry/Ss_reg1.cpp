/*
 * Runs the order entry window on the quote's row, through the protected constructor that takes a
 * kind.
 */
#include "client/orders/entry/Ss_reg1.h"

namespace xh::client {

SsBillConfig TForm_SS_Reg1::Config()
{
    return QuoteFormKind().entryConfig();
}

TForm_SS_Reg1::TForm_SS_Reg1(QWidget *parent) : TForm_SS_Reg2(QuoteFormKind(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Reg1"));
}

} // namespace xh::client
