#include "client/orders/entry/Ss_reg1.h"

#include "client/orders/entry/OrderSaveCalls.h"
#include "client/orders/stages/OrderKinds.h"

#include "client/foundation/helpers/Rights.h"

namespace xh::client {

SsBillConfig TForm_SS_Reg1::Config()
{
    SsBillConfig c = QuoteLinesConfig({});
    c.title = QStringLiteral("报价开单");
    c.billCodeKind = 9;
    c.printRight = QStringLiteral("0200105");
    c.printKind1 = 5;
    c.printKind2 = 6;
    return c;
}

TForm_SS_Reg2::EntrySave TForm_SS_Reg1::QuoteSave()
{
    EntrySave e;
    e.soKind = SoBillKind::Quote;
    e.saveRight = QStringLiteral("0200104");
    e.saveRefusal = QuoteBillKind().entry.refusal(QStringLiteral("新增"));
    return e;
}

TForm_SS_Reg1::TForm_SS_Reg1(QWidget *parent) : TForm_SS_Reg2(Config(), QuoteSave(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Reg1"));
}

} // namespace xh::client
