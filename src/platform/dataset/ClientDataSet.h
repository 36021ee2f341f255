// An in-memory dataset with typed fields, a cursor, editing and a change log: the rows a
// bill editor or a lookup opens from the server's provider, edits in place and turns into
// statement texts when it saves (nothing is written back through the provider).
//
// Change log: rows loaded by open() are the originals. Posting an edit that leaves a row
// different from its original logs it as modified (before and after values); an appended
// row is logged as inserted, and later edits fold into that insert; deleting an appended
// row leaves no trace; deleting a loaded row logs its original values. The log is kept
// until the dataset is opened again (or mergeChangeLog() is called).
#pragma once

#include "FieldValue.h"

#include "common/dataset.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace xh::transport {
class ServerConnection;
}

namespace xh::data {

struct FieldDef {
    QString name;
    ColumnType type = ColumnType::Text;
    bool calculated = false; // filled by the calc-fields event, never part of the change log
    // The server read the field as null to the caller: it carries a figure hidden from him
    // (DataColumn::hidden), whatever the rows hold.
    bool hidden = false;
};

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

enum class ChangeKind { Inserted, Modified, Deleted };

// One entry of the change log; values hold the data fields only, in field order.
struct RowChange {
    ChangeKind kind = ChangeKind::Inserted;
    QVariantList original; // Modified, Deleted: the values as loaded
    QVariantList current;  // Inserted, Modified: the values now
};

// Thrown by a before-event handler to cancel the operation silently; the operation then
// returns false and the dataset stays as it was.
struct AbortAction {};

// While one of these exists, code may add rows to datasets that refuse user-started
// inserts (setProgrammaticInsertOnly). Nests; main thread only. A process-wide flag can
// be bound as well (the sign-in state's ProgrammaticInsert): while it is set, inserts
// count as programmatic too.
class ProgrammaticInsertScope {
public:
    ProgrammaticInsertScope();
    ~ProgrammaticInsertScope();
    ProgrammaticInsertScope(const ProgrammaticInsertScope &) = delete;
    ProgrammaticInsertScope &operator=(const ProgrammaticInsertScope &) = delete;
    static bool active();
    // Binds the flag (nullptr unbinds); the flag must outlive the binding.
    static void bindFlag(const bool *flag);
};

enum class LocateOption { None = 0, CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

class ClientDataSet : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(ClientDataSet &)>;
    // The events of the dataset. before* handlers may throw AbortAction.
    struct Events {
        Handler beforeInsert, afterInsert;
        Handler onNewRecord; // fills a new row's defaults; these count as part of the insert
        Handler beforeEdit, afterEdit;
        Handler beforePost, afterPost;
        Handler beforeDelete, afterDelete;
        Handler afterScroll;
        Handler onCalcFields; // sets the calculated fields of the row it is called for
    };
    Events events;

    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // Structure and opening.
    // A calculated field, kept across reopening; define before open().
    void addCalculatedField(const QString &name, ColumnType type);
    // Takes the columns and rows; clears the change log; the cursor goes to the first row.
    // Data fields come from the columns (also when there are no rows).
    void open(const xh::DataSet &data);
    // The same, taking the rows over instead of copying them (a reply just read).
    void open(xh::DataSet &&data);
    // Opens with the rows the last preparing call (AA_GetPackData, PR_Print, TT_Tmp) put aside.
    void openFromProvider(xh::transport::ServerConnection &connection);
    void close();
    bool isActive() const { return state_ != DataSetState::Inactive; }
    // The current rows' data fields as a dataset (a pending edit included).
    xh::DataSet toDataSet() const;

    // Fields: the data fields in column order, then the calculated fields.
    int fieldCount() const { return int(fields_.size()); }
    int dataFieldCount() const { return dataFields_; }
    const FieldDef &fieldDef(int i) const { return fields_.at(i); }
    const QList<FieldDef> &fields() const { return fields_; }
    int fieldIndex(const QString &name) const; // case-insensitive; -1 when absent
    // Whether the field of that name carries a figure the server hides from the caller
    // (FieldDef::hidden); false for a field it does not have.
    bool fieldHidden(const QString &name) const;
    // Changes whenever the fields do (opened, closed, a calculated field added, copied), and
    // is never the same for two layouts of any two datasets: a reader that keeps field numbers
    // (an onCalcFields run for every row) looks them up again only when it changes.
    quint64 fieldsVersion() const { return fieldsVersion_; }

    // Cursor. Moving posts a pending edit first, as scrolling a grid does; when that
    // post is refused the cursor stays.
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int currentRow() const { return current_; } // 0-based, -1 when empty
    int recNo() const { return current_ + 1; }  // 1-based, 0 when empty
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();  // at the last row sets eof
    void prior(); // at the first row sets bof
    bool moveTo(int row);
    // Moves to the first row whose fields equal the values; the cursor stays when none does.
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});

    // Reading the current row (or the row being calculated); unknown names raise DataSetError.
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const;
    QString asString(const QString &field) const;
    qint64 asInteger(const QString &field) const;
    double asFloat(const QString &field) const;
    bool asBoolean(const QString &field) const;
    QDateTime asDateTime(const QString &field) const;
    QDate asDate(const QString &field) const { return asDateTime(field).date(); }
    // The same by field number (fieldIndex); a number out of range raises DataSetError.
    qint64 asInteger(int field) const;
    bool asBoolean(int field) const;
    // Any row, stored form.
    QVariant valueAt(int row, int field) const;

    // Editing.
    DataSetState state() const { return state_; }
    bool edit();
    bool insert(); // a new row before the current one
    bool append(); // a new row at the end
    // Assigns a field of the row being edited or inserted (calculated fields only from
    // onCalcFields). Raises DataSetError outside those states or for a value of the wrong kind.
    void setValue(const QString &field, const QVariant &value);
    void setValue(int field, const QVariant &value);
    void clearValue(const QString &field) { setValue(field, QVariant()); }
    bool post();
    void cancel();
    bool deleteRecord();
    // Refuses insert()/append() unless a ProgrammaticInsertScope is alive.
    void setProgrammaticInsertOnly(bool on) { programmaticOnly_ = on; }
    bool programmaticInsertOnly() const { return programmaticOnly_; }

    // Change log (posted changes only), in the order rows first changed.
    bool hasChanges() const;
    int changeCount() const { return int(changeLog().size()); }
    QList<RowChange> changeLog() const;
    // The current values become the originals; the log is emptied.
    void mergeChangeLog();
    // Fields, rows, change log and cursor of another dataset in browse state (events stay
    // this dataset's own). Raises DataSetError when the other one has an unposted edit.
    void copyFrom(const ClientDataSet &other);

signals:
    void aboutToReset();
    void reset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged(xh::data::DataSetState state);

private:
    enum class RowState { Unchanged, Inserted, Modified };
    // A date-time field holds a QDateTime, or, until it is changed, the text it came in
    // ("yyyy-mm-dd hh:mm:ss"): a list of many rows opens without making a date of every
    // value. Every way out of the dataset gives a QDateTime (stored()).
    struct Row {
        QVariantList values;   // every field, calculated ones last
        QVariantList original; // data fields as loaded; empty for inserted rows
        RowState state = RowState::Unchanged;
        qint64 seq = 0; // place in the change log, 0 while not logged
    };
    struct DeletedRow {
        QVariantList original;
        qint64 seq = 0;
    };

    // Raises DataSetError for a field number out of range.
    void requireFieldNumber(int field) const;
    int requireField(const QString &name) const;
    const QVariantList &readRow() const;
    bool checkBrowseMode();
    bool runBefore(const Handler &h);
    void runAfter(const Handler &h);
    void setState(DataSetState s);
    void setCurrent(int row, bool scrolled);
    void calculate(int row);
    bool startInsert(int at);
    void removeRow(int row);
    bool sameData(const QVariantList &a, const QVariantList &b, int n) const;
    // A stored value in the form it is read in; a list of data fields likewise.
    QVariant stored(const QVariantList &values, int field) const;
    QVariantList storedData(const QVariantList &values) const;

    QList<FieldDef> fields_;
    // fieldIndex's look-up: the first field of each name, as spelled and case-folded.
    QHash<QString, int> fieldByName_;
    QHash<QString, int> fieldByFoldedName_;
    void indexFields();
    quint64 fieldsVersion_ = 0;
    int dataFields_ = 0;
    QList<Row> rows_;
    QList<DeletedRow> deleted_;
    qint64 nextSeq_ = 1;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    Row editBackup_;
    int calcRow_ = -1;
    bool programmaticOnly_ = false;
};

} // namespace xh::data

Q_DECLARE_OPERATORS_FOR_FLAGS(xh::data::LocateOptions)
