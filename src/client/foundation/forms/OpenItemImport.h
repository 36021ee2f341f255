// The hand-over from the open-items query to the receipt and payment window (收款开单,
// 付款开单): which partner's open items a new bill settles. The query asks the main window
// (FormHost::OpenChargeBillImport) for the window of the bill's side, made or brought forward
// without testing its browse right, and the window imports through this typed call; nothing
// is looked up by name or caption.
#pragma once

#include <QtGlobal>

namespace xh::client {

struct OpenItemImport {
    qint64 ImportCompanyId = 0;   // the trading partner
    bool ImportSingleItem = false; // one open item (ImportOpenItemId), else all of the partner's on the bill's side
    qint64 ImportOpenItemId = 0;  // counteractid of that item
};

// A window that starts a bill from open items (the receipt and payment window).
class OpenItemImporter {
public:
    virtual ~OpenItemImporter() = default;
    // Starts a new bill (whatever the window held is dropped) with the partner and his items.
    virtual void importOpenItems(const OpenItemImport &import) = 0;
};

} // namespace xh::client
