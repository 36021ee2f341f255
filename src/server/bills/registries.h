// Everything that later subsystems add to the server declaratively: bill kinds and
// actions, master records with detail tables, print and report dataset builders,
// long-text tables and category tables.
#pragma once

#include "bills.h"
#include "operatorrights.h"
#include "sql/rowscope.h"

#include <QSet>
#include <functional>
#include <map>

namespace xh::server {

struct DatasetRequest {
    CallContext &call;
    Database &db;
    QStringList args; // the request array as the client sent it
};
using DatasetBuilder = std::function<DataSet(DatasetRequest &)>;
// A data set written straight into the reply as JSON text (core/jsonwriter.h): the rows go
// from the statement to the text without a copy in memory. Returns the number of rows; what
// it throws leaves nothing of its rows in the reply.
using DatasetStreamer = std::function<qint64(DatasetRequest &, JsonBuffer &)>;

struct BigFieldTable {
    QString table;
    QString key;
};

// A kind of stored document or picture (AA_Doc): its record table, key and owner column, and
// the column holding the stored name ("{GUID}.zipx"; filepath keeps the uploader's own path).
struct DocumentKind {
    QString table;
    QString key;
    QString ownerKey;
    QString fileColumn = QStringLiteral("filename");
    qint64 maxSize = 0;       // the largest file (unpacked) the kind takes; 0: the packed files' own bound
    QString tooLargeText = {}; // the refusal of a larger one
    // When set: an added record's owner must be a row of this table (keyed by ownerKey) that
    // the operator reads. No change moves a record to another owner; who may write the
    // records, and who uploaded each, is the rights table's (sql/writerights.h).
    QString ownerTable = {};
    QString missingOwnerText = {};
    // Run inside the write's transaction after a record of the kind was added or changed (id:
    // its key); throws MethodError to refuse the write, which then changes nothing.
    std::function<void(CallContext &, Database &, qint64 id)> written = {};
    // AA_RecFile serves the stored file of a record of the kind that the operator reads: a read
    // of this table or view (empty: the kind's table) under his read rights and row scope finds
    // the record; readable, when set, throws MethodError when he may not have its file besides.
    QString listView = {};
    std::function<void(CallContext &, Database &, const QString &storedName)> readable = {};
};

// A record whose showings the server counts (an announcement's views): a table query
// (AA_GetDataSet, AA_GetPackData) that reads one row of the view whole (its columns "*") by its
// key alone ("callboardid=5") and finds it shows that record, and the server then raises the
// counter of its row in the table by one; a read of some columns (a list reading its row again
// after a save) shows nothing. No request writes the counter (sql/rights.h keeps it); the
// viewer's own request to count the showing it had (AA_Update1 "counter=counter+1" of that one
// row, as the client sends it) is answered as done, changing nothing: the showing counted.
struct ShowingCount {
    QString view;
    QString table;
    QString key;
    QString counter;
};

class DatasetRegistry {
public:
    // PR_Print: flag1 (module), flag2 (bill kind), data set number 0..4.
    void addPrint(int flag1, int flag2, int dataset, DatasetBuilder fn) { prints_[{flag1, flag2, dataset}] = std::move(fn); }
    // The header table and key of the bills a print kind prints, where that table has a row
    // scope (sql/rowscope.h): a bill the operator does not read prints as one that is not there.
    void addPrintedBill(int flag1, int flag2, const QString &table, const QString &key) { printedBills_[{flag1, flag2}] = {table, key}; }
    const std::pair<QString, QString> *printedBill(int flag1, int flag2) const
    {
        auto it = printedBills_.find({flag1, flag2});
        return it == printedBills_.end() ? nullptr : &it->second;
    }
    // RE_AllReport: report family and report code.
    void addReport(int family, int code, DatasetBuilder fn) { reports_[{family, code}] = std::move(fn); }
    // The same for a report written straight into the reply (the report engine's rows).
    void addStreamedReport(int family, int code, DatasetStreamer fn) { streamedReports_[{family, code}] = std::move(fn); }
    // The family and code of every report written straight into the reply.
    QList<std::pair<int, int>> streamedReportKeys() const
    {
        QList<std::pair<int, int>> out;
        for (const auto &[key, fn] : streamedReports_)
            out.append(key);
        return out;
    }
    const DatasetStreamer *streamedReport(int family, int code) const
    {
        auto it = streamedReports_.find({family, code});
        return it == streamedReports_.end() ? nullptr : &it->second;
    }
    void addBigField(int tableCode, BigFieldTable t) { bigFields_[tableCode] = std::move(t); }
    void addCategoryTable(const QString &table, const QString &key) { categories_[table.toLower()] = key; }
    // A count of the navigation page (one column of report 100/0); absent counts are 0.
    void addCounter(const QString &name, std::function<qint64(DatasetRequest &)> fn) { counters_[name] = std::move(fn); }
    const std::function<qint64(DatasetRequest &)> *counter(const QString &name) const
    {
        auto it = counters_.find(name);
        return it == counters_.end() ? nullptr : &it->second;
    }
    void addShowingCount(ShowingCount s) { showingCounts_.push_back(std::move(s)); }
    // The count of the showings of the view's rows (byTable: of the table's), or nullptr.
    const ShowingCount *showingCount(const QString &name, bool byTable) const
    {
        const QString n = name.trimmed();
        for (const ShowingCount &s : showingCounts_)
            if ((byTable ? s.table : s.view).compare(n, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    }
    void addDocumentKind(int kind, DocumentKind d) { documents_[kind] = std::move(d); }
    const DocumentKind *documentKind(int kind) const
    {
        auto it = documents_.find(kind);
        return it == documents_.end() ? nullptr : &it->second;
    }

    const DatasetBuilder *print(int flag1, int flag2, int dataset) const
    {
        auto it = prints_.find({flag1, flag2, dataset});
        return it == prints_.end() ? nullptr : &it->second;
    }
    const DatasetBuilder *report(int family, int code) const
    {
        auto it = reports_.find({family, code});
        return it == reports_.end() ? nullptr : &it->second;
    }
    const BigFieldTable *bigField(int tableCode) const
    {
        auto it = bigFields_.find(tableCode);
        return it == bigFields_.end() ? nullptr : &it->second;
    }
    // The key column of a category table, or empty when the table is none.
    QString categoryKey(const QString &table) const
    {
        auto it = categories_.find(table.toLower());
        return it == categories_.end() ? QString() : it->second;
    }

private:
    std::map<std::tuple<int, int, int>, DatasetBuilder> prints_;
    std::map<std::pair<int, int>, std::pair<QString, QString>> printedBills_;
    std::map<std::pair<int, int>, DatasetBuilder> reports_;
    std::map<std::pair<int, int>, DatasetStreamer> streamedReports_;
    std::map<int, BigFieldTable> bigFields_;
    std::map<QString, QString> categories_;
    std::map<int, DocumentKind> documents_;
    std::map<QString, std::function<qint64(DatasetRequest &)>> counters_;
    QList<ShowingCount> showingCounts_;
};

struct Registries {
    BillRegistry bills;
    DatasetRegistry datasets;
    RightsTable rights; // the right of every bill call (operatorrights.h)
    // The tables of which an operator who is no administrator reads only some rows, and the
    // private tables of everybody (sql/rowscope.h).
    sql::RowScopes rowScopes;
};

// The row of navigation-page counts (report 100/0) from the registered counters.
DataSet navigationCounts(DatasetRequest &req);
// Look-ahead days of a reminder key ("birthdayahead", ...), 3 when missing or no whole
// number of days not below 0.
qint64 reminderDays(Database &db, const QString &key);

// What each module adds; called once when the server starts.
void registerSystemKinds(Registries &r);

} // namespace xh::server
