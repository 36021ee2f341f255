// What a supplier or outsourcer record is to its editor (厂商/外协资料) and its save: the
// header fields with the controls that show them, in the order an update writes them, the
// order an insert writes them, the AA_MutliTB save (aa_company, code series 2, the contact
// persons aa_linkman as its one detail table), and the rules of the contact-person rows.
#pragma once

#include "client/frames/records/MasterSave.h"

#include <QStringList>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

// The fields in the order of the change test and of an update's SET list.
EditorFields ProviderFields();
MasterFieldSpecs ProviderFieldSpecs();
MasterSaveSpec ProviderSaveSpec();
// The column every new supplier gets besides its fields: the start date.
ColumnValues ProviderFixedInsert(const QString &today);

// The eleven arrays of a supplier save (mode 0 insert, otherwise update of id); nothing for
// an update that changes nothing.
std::optional<MutliTBRequest> BuildProviderSaveRequest(int mode, qint64 id, const FieldValues &loaded, const FieldValues &current,
                                                       const QString &now, int operatorId, const DetailChanges &linkmen);

// --- Contact persons (aa_linkman) ------------------------------------------------------

// The fields of a contact person the operator fills, in the grid's order.
QStringList LinkmanEntryFields();
// A row of the contact persons that holds nothing the operator could fill.
bool IsBlankLinkman(const xh::data::ClientDataSet &linkmen, int row);
// Takes out the rows added in the editor that were left blank (nothing of them is sent);
// returns how many. The dataset must not be in an edit.
int DropBlankLinkmen(xh::data::ClientDataSet &linkmen);
// The first row without a name (blanks are no name), -1 when every row has one.
int FirstLinkmanWithoutName(const xh::data::ClientDataSet &linkmen);
// Whether the contact persons changed, rows added and left blank not counted.
bool LinkmenChanged(const xh::data::ClientDataSet &linkmen);

} // namespace xh::client
