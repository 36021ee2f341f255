// The saves of the order and quote forms: a new bill (保存新增 and 确认 of the entry forms)
// and the changes made in an editor (保存 of 修改单据). Both run the bill layer's save
// (BillForm::SaveNew, SaveChanges) with the family's checks and the kind's calls
// (OrderSaveCalls: the lists built in OrderSaveCalls.h, sent in one SO_EditBill call); the
// bill's id is taken from a successful reply only.
#pragma once

#include <QString>
#include <QVariantHash>

namespace xh::client {

struct BillKind;
class SsBillForm;
struct SoBillFields;

// What the header boxes of the form hold (the operator of 开单人 is left 0).
SoBillFields ReadBillFields(const SsBillForm &form);

// Checks the form, then saves it as a new bill of the kind (OrderBillKind, QuoteBillKind),
// confirmed (确认) or not. True when the server stored it; BillId then holds its id. A
// refusal, a server error or a failed call is shown and leaves the form as it was.
bool SaveNewBill(SsBillForm &form, const BillKind &kind, bool confirm);

// The editors' save: checks the form (开单人 first), sends the header fields that differ from
// the loaded row and the line changes. Nothing changed: no call, true. operatorId is the
// staff id chosen in 开单人 (0 for none).
bool SaveChangedBill(SsBillForm &form, const BillKind &kind, const QVariantHash &loaded, int operatorId, bool operatorChosen);

} // namespace xh::client
