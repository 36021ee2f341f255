#include "client/stock/St_inout_query1.h"

#include "client/stock/St_inout_edit1.h"
#include "client/stock/StockListKinds.h"

namespace xh::client {

namespace {

BillListDescriptor inoutQueryWindow()
{
    BillListDescriptor d = StockListDescriptor(InOutListKind());
    d.openEditor = [](QWidget *owner, qint64 billId) {
        TForm_ST_Inout_Edit1 editor(owner);
        editor.InoutId = int(billId);
        editor.ViewOnly = 0;
        return editor.exec() != 0;
    };
    return d;
}

} // namespace

TForm_ST_Inout_Query1::TForm_ST_Inout_Query1(QWidget *parent) : BillListWindow(inoutQueryWindow(), parent)
{
    setObjectName(QStringLiteral("Form_ST_Inout_Query1"));
}

} // namespace xh::client
