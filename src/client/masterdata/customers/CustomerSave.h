// What a customer record is to the editor and its save: the header fields with the
// controls that show them, in the order an update writes them, the order an insert
// writes them, and the AA_MutliTB save of a customer (aa_company, code series 1, the
// delivery addresses aa_companyadr as its one detail table).
#pragma once

#include "client/frames/records/MasterSave.h"

namespace xh::client {

// The fields in the order of the change test and of an update's SET list.
EditorFields CustomerFields();
MasterFieldSpecs CustomerFieldSpecs();
MasterSaveSpec CustomerSaveSpec();
// The columns every new customer gets besides its fields: customer 1 and the start date.
ColumnValues CustomerFixedInsert(const QString &today);

// The eleven arrays of a customer save (mode 0 insert, otherwise update of id); nothing
// for an update that changes nothing.
std::optional<MutliTBRequest> BuildCustomerSaveRequest(int mode, qint64 id, const FieldValues &loaded, const FieldValues &current,
                                        const QString &now, int operatorId, const DetailChanges &addresses);

} // namespace xh::client
