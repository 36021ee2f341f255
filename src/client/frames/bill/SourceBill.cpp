/*
 * Turns a source kind into a header table and passes it with the bill's id to ViewBillOrTell; a
 * kind outside the switch goes on as an empty table name.
 */
#include "client/frames/bill/SourceBill.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/bill/BillKinds.h"

namespace xh::client {

QString SourceBillTable(int kind)
{
    switch (kind) {
    case 0:
    case 100:
        return BillTables::Receipt;
    case 1:
    case 101:
        return BillTables::Purchase;
    case 2:
        return BillTables::Order;
    case 103:
        return BillTables::Outsourcing;
    case 19:
    case 20:
    case 119:
    case 120:
        return BillTables::Supplementary;
    default:
        return {};
    }
}

void OpenSourceBill(int kind, qint64 id, QWidget *owner)
{
    // With no form host either, owner stays null.
    if (!owner)
        if (FormHost *host = CurrentFormHost())
            owner = host->HostWindow();
    ViewBillOrTell(SourceBillTable(kind), owner, id);
}

} // namespace xh::client
