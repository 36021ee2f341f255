// What customers and suppliers share in their records (both are rows of aa_company): the
// header fields in the order of the change test and of an update's SET list, and the
// AA_MutliTB save of one partner with its one detail table. CustomerSave and ProviderSave
// say what is their own.
#pragma once

#include "client/frames/records/MasterSave.h"

namespace xh::client {

// The parts of a partner's fields that are the kind's own, in their places among the shared
// ones: the category (after the area), what follows the contact person, what follows the
// credit days, and the flags (before the five own fields).
struct PartnerFieldParts {
    EditorField category;
    EditorFields afterLinkman;
    EditorFields afterCredit;
    EditorFields flags;
};
EditorFields PartnerFields(const PartnerFieldParts &parts);

// The same for the save: the code series, the category column and the kind's own columns in
// their places among the shared ones of an insert (which writes the e-mail before the
// postcode, unlike an update), and the one detail table.
struct PartnerSaveParts {
    int codeSeries = 0;
    QString category;
    QStringList afterLinkman;
    QStringList afterCredit;
    QStringList flags;
    MasterDetailSpec detail;
};
MasterSaveSpec PartnerSaveSpec(const PartnerSaveParts &parts);

// The eleven arrays of a partner save (mode 0 insert, otherwise update of id); nothing for
// an update that changes nothing.
std::optional<MutliTBRequest> BuildPartnerSaveRequest(const MasterSaveSpec &spec, const EditorFields &fields,
                                                      const ColumnValues &fixedInsert, int mode, qint64 id,
                                                      const FieldValues &loaded, const FieldValues &current,
                                                      const QString &now, int operatorId, const DetailChanges &details);

} // namespace xh::client
