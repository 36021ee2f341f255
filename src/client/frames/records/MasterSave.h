// The save of a master record with its detail rows in one AA_MutliTB call: eleven request
// arrays (control, numbering, master insert, master update, detail table names and the
// six detail change arrays), built by a pure function from the record's field values and
// the collected detail changes, then sent and its reply read.
//
//   #  array         insert (mode 0)                         update
//   1  control       ["0","0",n]                             ["1", "1" ("0" for an empty SET list: only
//                                                              detail rows changed), n]
//   2  numbering     [auto "1"/"0", series, operator]       ["0", series, operator]
//   3  master insert [table, columns, values, "code='…'",   null
//                     code caption, key, "0"]
//   4  master update null                                    [table, SET, key=id, duplicate
//                                                             condition, key=id, key, id]
//   5  detail tables [table, ...]                            the same
//   6, 7             insert counts and texts                 the same
//   8..11            null                                    update and delete counts and texts
//
// The duplicate condition of an update tests the code only when it changed ("key<0"
// matches no row otherwise).
#pragma once

#include "MasterFields.h"

#include "client/foundation/helpers/DetailChanges.h"
#include "platform/transport/ServerProxy.h"

#include <QList>
#include <array>
#include <optional>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

// One detail table of a master record: its rows are those whose linkColumn holds the
// record's key.
struct MasterDetailSpec {
    QString table;      // aa_companyadr
    QString keyColumn;  // companyadrid, the first column of its rows
    QString linkColumn; // companyid
    QString orderBy;    // "name asc"
    QString view = {};  // the rows are read from this view ("v_aa_staffauthority"); empty: from the table
    QStringList keptColumns = {}; // columns the server keeps ("stock"): a copy of the rows leaves them empty
};

// What kind of master record a save writes.
struct MasterSaveSpec {
    QString table;                                // aa_company
    QString keyColumn;                            // companyid
    QString codeColumn = QStringLiteral("tablecode");
    QString codeCaption = QStringLiteral("编号"); // names the code in the server's duplicate message
    int codeSeries = 0;                           // 1 customers, 2 suppliers and outsourcers, 6 products, 3 staff
    int updateCodeSeries = -1;                    // the series sent with an update (4 staff); -1: codeSeries
    QStringList insertOrder;                      // the columns of an insert in writing order; empty: the fields' order
    QList<MasterDetailSpec> details;
    InsertNaming insertNaming = InsertNaming::ChangedFromBlank; // which fields an insert names
    bool stamps = true;                           // updatetime and updateopid written with the record
    bool blankCodeIsEmpty = false;                // a code of blanks only asks the server to number the record
};

// The eleven arrays in call order; std::nullopt travels as JSON null.
using MutliTBRequest = std::array<xh::transport::RequestArray, 11>;

struct MasterSaveInput {
    int mode = 0;          // 0 insert, otherwise update
    qint64 id = 0;         // the record updated
    FieldValues loaded;    // update: the values as loaded
    FieldValues current;   // the values to save
    ColumnValues fixedInsert; // insert: columns every new record gets ("customer" "1", ...)
    QString now;           // "yyyy-mm-dd hh:mm:ss"
    int operatorId = 0;
    DetailChanges details; // one collection per detail table, in the config's order
};

// Nothing for an update without any change of a field or a detail row: then nothing is sent.
std::optional<MutliTBRequest> BuildMutliTBRequest(const MasterSaveSpec &spec, const MasterFieldSpecs &fields,
                                                  const MasterSaveInput &input);

// The detail changes of a save. An update sends each dataset's change log. An insert
// sends every row the dataset holds now as a new row of the new record (its key and link
// column left out), so that a record saved as a copy takes its detail rows as shown,
// edits of loaded rows included. Raises DetailChangesError when a dataset cannot be
// collected (an unposted edit, say).
DetailChanges CollectMasterDetails(const QList<const xh::data::ClientDataSet *> &dataSets,
                                   const QList<MasterDetailSpec> &details, bool asNewRecord);

// The rows of the dataset as appended rows of a fresh dataset with the same fields; the
// key, the link column and the kept columns are left empty.
void CopyRowsAsInserts(const xh::data::ClientDataSet &from, const QString &linkColumn, xh::data::ClientDataSet &to,
                       const QStringList &keptColumns = {});

struct MasterSaveReply {
    bool ok = false;
    QString errorText; // the server's refusal
    qint64 id = 0;     // the record's id
};

// Sends the request. A call that fails raises its CallError, for the caller to report in
// its own words (reportCallFailure).
MasterSaveReply SendMutliTB(xh::transport::TServerMethods1Client &proxy, const MutliTBRequest &request);

} // namespace xh::client
