// What a staff record is to the staff editor and its save: the header fields (aa_staff)
// with the controls that show them, in the order an update writes them and the order an
// insert writes them, and the AA_MutliTB save of a staff member with his permission
// groups (aa_staffauthority) and the departments he may handle (aa_staffdepartment).
//
// A staff save differs from the other master records' in these points: no update stamps;
// an insert names every field that holds a value (the sex code always, the education,
// base pay and allowance even when they are a new record's); the code series is 3 with an
// insert and 4 with an update; a staff number of blanks only counts as none (the server
// numbers the record); an update of the detail rows alone sends an empty SET list with the
// changed flag "0".
#pragma once

#include "client/frames/records/MasterSave.h"

namespace xh::client {

// The fields in the order of the change test and of an update's SET list.
EditorFields StaffFields();
MasterFieldSpecs StaffFieldSpecs();
MasterSaveSpec StaffSaveSpec();

// The items of the sex box (code as item data) and of the education box.
const QList<QPair<QString, QString>> &StaffSexItems(); // ("男", "0"), ("女", "1"), ("未知", "2")
const QStringList &StaffEducationItems();             // 小学 ... 博士

// The eleven arrays of a staff save (mode 0 insert, otherwise update of id); nothing for
// an update that changes nothing. details: the groups' changes, then the departments'.
std::optional<MutliTBRequest> BuildStaffSaveRequest(int mode, qint64 id, const FieldValues &loaded, const FieldValues &current,
                                                    int operatorId, const DetailChanges &details);

} // namespace xh::client
