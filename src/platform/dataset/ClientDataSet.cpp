/*
 * Keeps rows in memory with a cursor, one pending edit at a time and a log of posted changes. Rows
 * enter through open, are changed by setValue between edit or insert and post, and leave as a
 * whole dataset or as the change log. Moving the cursor, inserting and deleting go through
 * checkBrowseMode first, so a pending edit is posted or the operation stops. Each row carries its
 * loaded values and a sequence number, from which post decides its log state and changeLog its
 * place. Signals tell views about rows, while the handlers in events can refuse or extend an
 * operation.
 */
#include "ClientDataSet.h"

#include "platform/transport/ServerConnection.h"

#include <algorithm>
#include <atomic>

namespace xh::data {

namespace {
// A depth and not a bool, so that the end of an inner scope leaves the outer one in force. It is a
// plain int without locking.
int programmaticInsertDepth = 0;
// Only the pointer is kept and it is read anew at each check, so the owner switches the permission
// by changing its own variable.
const bool *programmaticInsertFlag = nullptr;
// The last fields version given to any dataset.
std::atomic<quint64> lastFieldsVersion{0};
}

ProgrammaticInsertScope::ProgrammaticInsertScope()
{
    ++programmaticInsertDepth;
}

ProgrammaticInsertScope::~ProgrammaticInsertScope()
{
    --programmaticInsertDepth;
}

bool ProgrammaticInsertScope::active()
{
    return programmaticInsertDepth > 0 || (programmaticInsertFlag && *programmaticInsertFlag);
}

void ProgrammaticInsertScope::bindFlag(const bool *flag)
{
    programmaticInsertFlag = flag;
}

ClientDataSet::ClientDataSet(QObject *parent) : QObject(parent), fieldsVersion_(++lastFieldsVersion) {}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::addCalculatedField(const QString &name, ColumnType type)
{
    // Rows get their value lists sized in open, so a field added later would have no place in the
    // rows already there.
    if (isActive())
        throw DataSetError(QStringLiteral("数据集打开时不能增加计算字段：%1").arg(name));
    if (fieldIndex(name) >= 0)
        throw DataSetError(QStringLiteral("字段重复：%1").arg(name));
    fields_.append({name, type, true});
    indexFields();
}

void ClientDataSet::indexFields()
{
    // The counter is shared by all datasets, so a number handed out here is not given to another
    // layout. Whoever changes fields_ must come through here or, as copyFrom does, take a new
    // number itself.
    fieldsVersion_ = ++lastFieldsVersion;
    // The first field of each name decides, as a search from the start would.
    fieldByName_.clear();
    fieldByFoldedName_.clear();
    for (int i = 0; i < fields_.size(); ++i) {
        const QString folded = fields_[i].name.toCaseFolded();
        // With columns ID and id only ID is entered; a search for id misses the exact table and
        // finds ID by the folded one.
        if (fieldByFoldedName_.contains(folded))
            continue;
        fieldByFoldedName_.insert(folded, i);
        fieldByName_.insert(fields_[i].name, i);
    }
}

void ClientDataSet::open(const xh::DataSet &data)
{
    open(xh::DataSet(data));
}

void ClientDataSet::open(xh::DataSet &&data)
{
    // The new structure and rows first, so that a value that does not convert leaves the
    // dataset as it was. The rows' value lists are taken over: a value already in its
    // field's form stays where it is, and so does a date in the form it travels in; the
    // others are converted in place.
    QList<FieldDef> fields;
    for (const DataColumn &c : data.columns)
        fields.append({c.name, c.type, false, c.hidden});
    const int dataFields = int(fields.size());
    // Calculated fields are carried over from the previous structure and put behind the new data
    // fields. Every index below dataFields_ is therefore a data field, which calculate, storedData
    // and post rely on.
    for (const FieldDef &f : std::as_const(fields_))
        if (f.calculated)
            fields.append(f);
    const bool withCalculated = fields.size() > dataFields;
    QList<Row> rows;
    rows.reserve(data.rows.size());
    for (QVariantList &src : data.rows) {
        Row r;
        r.values = std::move(src);
        // A row shorter than the columns is filled up with nulls, a longer one is cut, so that
        // later indexing by field stays in range.
        if (r.values.size() != dataFields)
            r.values.resize(dataFields);
        for (int i = 0; i < dataFields; ++i) {
            QVariant &v = r.values[i];
            const ColumnType type = fields[i].type;
            if (!hasFieldForm(v, type) && !(type == ColumnType::DateTime && isWireDateTimeText(v)))
                v = normalizeValue(v, type);
        }
        // The original is taken before the calculated places are added, so it holds data fields
        // only. Without calculated fields both lists share their storage until the row is changed.
        r.original = r.values;
        if (withCalculated) {
            r.values.reserve(fields.size());
            r.values.resize(fields.size());
        }
        rows.append(std::move(r));
    }
    data.rows.clear();

    // From here to reset() the members are replaced together. An edit still pending is neither
    // posted nor offered to a handler; it goes with the old rows.
    emit aboutToReset();
    fields_ = std::move(fields);
    indexFields();
    dataFields_ = dataFields;
    rows_ = std::move(rows);
    deleted_.clear();
    nextSeq_ = 1;
    state_ = DataSetState::Browse;
    current_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
    // A calc handler that throws leaves the dataset open with the new rows. reset() is still sent,
    // so that listeners told of aboutToReset get its counterpart, but currentRowChanged and
    // afterScroll are left out.
    try {
        for (int i = 0; i < rows_.size(); ++i)
            calculate(i);
    } catch (...) {
        emit reset();
        emit stateChanged(state_);
        throw;
    }
    emit reset();
    emit stateChanged(state_);
    emit currentRowChanged(current_);
    runAfter(events.afterScroll);
}

void ClientDataSet::openFromProvider(xh::transport::ServerConnection &connection)
{
    open(connection.fetchProvider());
}

void ClientDataSet::close()
{
    emit aboutToReset();
    rows_.clear();
    deleted_.clear();
    // Only the calculated definitions survive closing, ready for the next open; the data fields
    // come again from its columns.
    QList<FieldDef> calc;
    for (const FieldDef &f : std::as_const(fields_))
        if (f.calculated)
            calc.append(f);
    fields_ = calc;
    indexFields();
    dataFields_ = 0;
    current_ = -1;
    bof_ = eof_ = true;
    state_ = DataSetState::Inactive;
    emit reset();
    emit stateChanged(state_);
}

xh::DataSet ClientDataSet::toDataSet() const
{
    xh::DataSet ds;
    for (int i = 0; i < dataFields_; ++i)
        ds.columns.append({fields_[i].name, fields_[i].type, fields_[i].hidden});
    for (const Row &r : rows_)
        ds.rows.append(storedData(r.values));
    return ds;
}

int ClientDataSet::fieldIndex(const QString &name) const
{
    // Most names are asked as the server spells them; any other spelling by its folded case.
    if (const auto exact = fieldByName_.constFind(name); exact != fieldByName_.cend())
        return *exact;
    return fieldByFoldedName_.value(name.toCaseFolded(), -1);
}

bool ClientDataSet::fieldHidden(const QString &name) const
{
    const int f = fieldIndex(name);
    return f >= 0 && fields_.at(f).hidden;
}

int ClientDataSet::requireField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataSetError(QStringLiteral("字段不存在：%1").arg(name));
    return i;
}

QVariant ClientDataSet::stored(const QVariantList &values, int field) const
{
    // Converts on each read and does not write the result back, so the row keeps its text until
    // the field is set.
    const QVariant &v = values.at(field);
    if (fields_[field].type == ColumnType::DateTime && v.metaType().id() == QMetaType::QString)
        return normalizeValue(v, ColumnType::DateTime);
    return v;
}

QVariantList ClientDataSet::storedData(const QVariantList &values) const
{
    // Cuts off the calculated values, which stand behind the data fields. Lists that hold data
    // fields only, such as the originals, pass at full length.
    QVariantList out = values.mid(0, dataFields_);
    for (int i = 0; i < out.size(); ++i)
        if (fields_[i].type == ColumnType::DateTime && out[i].metaType().id() == QMetaType::QString)
            out[i] = normalizeValue(out[i], ColumnType::DateTime);
    return out;
}

const QVariantList &ClientDataSet::readRow() const
{
    // While onCalcFields runs, reads go to the row being calculated and not to the cursor's row,
    // so a handler can use the normal reading methods for any row without moving the cursor.
    const int row = state_ == DataSetState::CalcFields ? calcRow_ : current_;
    if (row < 0 || row >= rows_.size())
        throw DataSetError(QStringLiteral("数据集没有当前记录"));
    return rows_[row].values;
}

// ---- cursor ----

bool ClientDataSet::checkBrowseMode()
{
    // False means that beforePost refused: the edit is still open and the caller must not move,
    // insert or delete.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return post();
    return true;
}

void ClientDataSet::setCurrent(int row, bool scrolled)
{
    // currentRowChanged is sent only for a new row number, afterScroll on every requested scroll:
    // first() on row 0 runs the handler without the signal.
    const bool moved = row != current_;
    current_ = row;
    if (moved)
        emit currentRowChanged(current_);
    if (scrolled)
        runAfter(events.afterScroll);
}

void ClientDataSet::first()
{
    if (!isActive() || !checkBrowseMode())
        return;
    bof_ = true;
    eof_ = rows_.isEmpty();
    if (!rows_.isEmpty())
        setCurrent(0, true);
}

void ClientDataSet::last()
{
    if (!isActive() || !checkBrowseMode())
        return;
    eof_ = true;
    bof_ = rows_.isEmpty();
    if (!rows_.isEmpty())
        setCurrent(int(rows_.size()) - 1, true);
}

void ClientDataSet::next()
{
    if (!isActive() || !checkBrowseMode())
        return;
    bof_ = false;
    // At the last row the cursor stays and only eof is set. With three rows, next() moves from 0
    // to 1 to 2, and the third call sets eof, so a loop that runs until eof sees each row once.
    if (current_ + 1 >= rows_.size()) {
        eof_ = true;
        return;
    }
    eof_ = false;
    setCurrent(current_ + 1, true);
}

void ClientDataSet::prior()
{
    if (!isActive() || !checkBrowseMode())
        return;
    eof_ = false;
    // The mirror of next(): bof is set only by trying to go before row 0, not by arriving there.
    if (current_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = false;
    setCurrent(current_ - 1, true);
}

bool ClientDataSet::moveTo(int row)
{
    if (!isActive() || row < 0 || row >= rows_.size())
        return false;
    // Moving to the current row succeeds without posting a pending edit and leaves bof and eof as
    // they are.
    if (row == current_)
        return true;
    if (!checkBrowseMode())
        return false;
    bof_ = eof_ = false;
    setCurrent(row, true);
    return true;
}

bool ClientDataSet::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

bool ClientDataSet::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    if (fields.size() != values.size() || fields.isEmpty())
        throw DataSetError(QStringLiteral("定位的字段与值数目不符"));
    QList<int> idx;
    QVariantList wanted;
    // The wanted values are brought into the field's form once, before the rows are searched. An
    // unknown field name raises even when the dataset is closed.
    for (int k = 0; k < fields.size(); ++k) {
        const int i = requireField(fields[k]);
        idx.append(i);
        const ColumnType t = fields_[i].type;
        // With PartialKey every type is compared as text, so the number 12 becomes "12" and is
        // sought at the start of the field's text.
        if (t == ColumnType::Text || options.testFlag(LocateOption::PartialKey)) {
            wanted.append(values[k].isNull() ? QVariant() : QVariant(values[k].toString()));
        } else {
            try {
                wanted.append(normalizeValue(values[k], t));
            } catch (const DataSetError &) {
                return false; // a value of another kind matches no row
            }
        }
    }
    // The pending edit is posted before the search, so its values take part in it; it stays posted
    // even when no row matches.
    if (!isActive() || !checkBrowseMode())
        return false;
    const Qt::CaseSensitivity cs = options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < rows_.size(); ++r) {
        bool all = true;
        for (int k = 0; k < idx.size() && all; ++k) {
            const QVariant have = stored(rows_[r].values, idx[k]);
            const QVariant &want = wanted[k];
            const ColumnType t = fields_[idx[k]].type;
            // Null matches only null; a null on one side alone rules the row out before any text
            // or value comparison.
            if (want.isNull() || have.isNull()) {
                all = want.isNull() && have.isNull();
            } else if (t == ColumnType::Text || options.testFlag(LocateOption::PartialKey)) {
                const QString h = valueToText(have, t), w = want.toString();
                all = options.testFlag(LocateOption::PartialKey) ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                all = sameValue(have, want);
            }
        }
        if (all) {
            // Both flags are cleared even when the match is the first or last row; they report an
            // attempt to pass an end, not the position.
            bof_ = eof_ = false;
            setCurrent(r, true);
            return true;
        }
    }
    return false;
}

// ---- reading ----

QVariant ClientDataSet::value(const QString &field) const
{
    return stored(readRow(), requireField(field));
}

bool ClientDataSet::isNull(const QString &field) const
{
    const QVariant v = value(field);
    return !v.isValid() || v.isNull();
}

QString ClientDataSet::asString(const QString &field) const
{
    const int i = requireField(field);
    return valueToText(readRow().at(i), fields_[i].type);
}

qint64 ClientDataSet::asInteger(const QString &field) const
{
    const int i = requireField(field);
    return valueToInteger(readRow().at(i), fields_[i].type);
}

double ClientDataSet::asFloat(const QString &field) const
{
    const int i = requireField(field);
    return valueToFloat(readRow().at(i), fields_[i].type);
}

bool ClientDataSet::asBoolean(const QString &field) const
{
    const int i = requireField(field);
    return valueToBool(readRow().at(i), fields_[i].type);
}

void ClientDataSet::requireFieldNumber(int field) const
{
    if (field < 0 || field >= fields_.size())
        throw DataSetError(QStringLiteral("字段序号超出范围：%1").arg(field));
}

qint64 ClientDataSet::asInteger(int field) const
{
    // Saves the look-up by name for handlers that run once per row. The number holds only as long
    // as fieldsVersion() stays the same.
    requireFieldNumber(field);
    return valueToInteger(readRow().at(field), fields_[field].type);
}

bool ClientDataSet::asBoolean(int field) const
{
    requireFieldNumber(field);
    return valueToBool(readRow().at(field), fields_[field].type);
}

QDateTime ClientDataSet::asDateTime(const QString &field) const
{
    const int i = requireField(field);
    return valueToDateTime(readRow().at(i), fields_[i].type);
}

QVariant ClientDataSet::valueAt(int row, int field) const
{
    // Out of range gives an invalid QVariant instead of an error, unlike the readers of the
    // current row. Values of an unposted edit are included.
    if (row < 0 || row >= rows_.size() || field < 0 || field >= fields_.size())
        return {};
    return stored(rows_[row].values, field);
}

// ---- editing ----

bool ClientDataSet::runBefore(const Handler &h)
{
    // No handler counts as consent. Only AbortAction is turned into a refusal; any other exception
    // passes through to the caller.
    if (!h)
        return true;
    try {
        h(*this);
    } catch (const AbortAction &) {
        return false;
    }
    return true;
}

void ClientDataSet::runAfter(const Handler &h)
{
    // Nothing is caught here: the operation is already done, so even an AbortAction from an after
    // handler reaches the caller.
    if (h)
        h(*this);
}

void ClientDataSet::setState(DataSetState s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged(s);
}

void ClientDataSet::calculate(int row)
{
    if (!events.onCalcFields || dataFields_ == fields_.size())
        return;
    const DataSetState saved = state_;
    const int savedRow = calcRow_;
    // Cleared before the handler runs, so a field it does not set ends up null and not with the
    // value of an earlier run.
    for (int i = dataFields_; i < fields_.size(); ++i)
        rows_[row].values[i] = QVariant();
    // Set directly and not through setState, so that listeners do not get stateChanged for every
    // calculated row.
    state_ = DataSetState::CalcFields;
    calcRow_ = row;
    // State and row must be put back on an exception too, or later reads and assignments would
    // still be directed at calcRow_.
    try {
        events.onCalcFields(*this);
    } catch (...) {
        state_ = saved;
        calcRow_ = savedRow;
        throw;
    }
    state_ = saved;
    calcRow_ = savedRow;
}

bool ClientDataSet::edit()
{
    if (!isActive())
        throw DataSetError(QStringLiteral("数据集未打开"));
    // An edit or insert already under way is simply continued, without beforeEdit and without a
    // new backup, so cancel() still returns to the values before the first change.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return true;
    if (rows_.isEmpty())
        return false;
    if (!runBefore(events.beforeEdit))
        return false;
    // The whole row is kept, log state and sequence number included: cancel() restores it, and
    // changeLog() shows it in place of the unposted values.
    editBackup_ = rows_[current_];
    setState(DataSetState::Edit);
    runAfter(events.afterEdit);
    return true;
}

bool ClientDataSet::startInsert(int at)
{
    if (!isActive())
        throw DataSetError(QStringLiteral("数据集未打开"));
    if (!checkBrowseMode())
        return false;
    // Checked after the pending edit was posted, so a refused insert can still have saved that
    // edit.
    if (programmaticOnly_ && !ProgrammaticInsertScope::active())
        return false;
    if (!runBefore(events.beforeInsert))
        return false;
    Row r;
    for (int i = 0; i < fields_.size(); ++i)
        r.values.append(QVariant());
    // The sequence number stays 0 until post(), and changeLog() skips the row until then.
    r.state = RowState::Inserted;
    emit rowAboutToBeInserted(at);
    rows_.insert(at, std::move(r));
    bof_ = eof_ = false;
    // The cursor and the Insert state are set before rowInserted, so that listeners already find
    // the new row as the current one.
    current_ = at;
    setState(DataSetState::Insert);
    emit rowInserted(at);
    emit currentRowChanged(at);
    if (events.onNewRecord) {
        // The handler runs in the Insert state, so setValue accepts its defaults. If it throws,
        // the half-filled row is taken out again and the exception goes on.
        try {
            events.onNewRecord(*this);
        } catch (...) {
            cancel();
            throw;
        }
    }
    // setValue has recalculated for each default, but without a handler, or with one that sets
    // nothing, this is the only run for the new row.
    calculate(at);
    runAfter(events.afterInsert);
    runAfter(events.afterScroll);
    return true;
}

bool ClientDataSet::insert()
{
    // Without a current row the new one becomes row 0.
    return startInsert(current_ < 0 ? 0 : current_);
}

bool ClientDataSet::append()
{
    return startInsert(int(rows_.size()));
}

void ClientDataSet::setValue(const QString &field, const QVariant &value)
{
    setValue(requireField(field), value);
}

void ClientDataSet::setValue(int field, const QVariant &value)
{
    requireFieldNumber(field);
    const FieldDef &f = fields_[field];
    // A handler writes to calcRow_ only. Returning here avoids another calculate(), which would
    // call the same handler again without end.
    if (state_ == DataSetState::CalcFields) {
        if (!f.calculated)
            throw DataSetError(QStringLiteral("计算字段事件中不能修改数据字段：%1").arg(f.name));
        rows_[calcRow_].values[field] = normalizeValue(value, f.type);
        return;
    }
    if (f.calculated)
        throw DataSetError(QStringLiteral("计算字段不能直接赋值：%1").arg(f.name));
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw DataSetError(QStringLiteral("数据集不在编辑状态，不能修改字段：%1").arg(f.name));
    // The conversion comes before the assignment, so a value of the wrong kind raises and leaves
    // the old one in place.
    rows_[current_].values[field] = normalizeValue(value, f.type);
    // Recalculated before rowChanged, so that a view redrawing on the signal reads calculated
    // fields that fit the new value.
    calculate(current_);
    emit rowChanged(current_);
}

bool ClientDataSet::sameData(const QVariantList &a, const QVariantList &b, int n) const
{
    // Values are compared as stored first; the conversion of dates is left to the fields that
    // differ in that form.
    for (int i = 0; i < n; ++i) {
        if (sameValue(a.value(i), b.value(i)))
            continue;
        // A date as it came beside the same date set anew.
        if (fields_[i].type != ColumnType::DateTime || i >= a.size() || i >= b.size()
            || !sameValue(stored(a, i), stored(b, i)))
            return false;
    }
    return true;
}

bool ClientDataSet::post()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return true;
    // The state is still Edit or Insert here, so the handler can correct fields with setValue.
    // When it refuses, the edit stays open.
    if (!runBefore(events.beforePost))
        return false;
    Row &r = rows_[current_];
    if (state_ == DataSetState::Insert) {
        r.state = RowState::Inserted;
        // An inserted row takes its place in the log when it is first posted, not when it was
        // created.
        r.seq = nextSeq_++;
    } else if (r.state != RowState::Inserted) {
        // Compared with the loaded values, not with those before this edit. A loaded 5 posted as 7
        // is Modified with, say, number 1; posted back as 5 it is Unchanged but keeps number 1;
        // posted as 8 it is Modified at the same place again.
        const bool changed = !sameData(r.values, r.original, dataFields_);
        r.state = changed ? RowState::Modified : RowState::Unchanged;
        if (changed && r.seq == 0)
            r.seq = nextSeq_++;
    }
    calculate(current_);
    setState(DataSetState::Browse);
    emit rowChanged(current_);
    runAfter(events.afterPost);
    return true;
}

void ClientDataSet::cancel()
{
    if (state_ == DataSetState::Insert) {
        const int row = current_;
        // The state goes back to Browse before the row is removed, because the cursor then stands
        // on another row that must not be taken for the one being inserted.
        setState(DataSetState::Browse);
        removeRow(row);
        runAfter(events.afterScroll);
    } else if (state_ == DataSetState::Edit) {
        rows_[current_] = editBackup_;
        setState(DataSetState::Browse);
        emit rowChanged(current_);
    }
}

void ClientDataSet::removeRow(int row)
{
    emit rowAboutToBeRemoved(row);
    rows_.removeAt(row);
    eof_ = bof_ = rows_.isEmpty();
    // The row that moves up takes the cursor; after the last row, the one before it. Of three
    // rows, removing row 0 leaves the cursor at 0, removing row 2 gives min(2, 1) = 1.
    current_ = rows_.isEmpty() ? -1 : std::min<int>(row, int(rows_.size()) - 1);
    emit rowRemoved(row);
    // Sent even when the number is the same, since another row now stands there.
    emit currentRowChanged(current_);
}

bool ClientDataSet::deleteRecord()
{
    // A row not yet posted is given up by cancel(), so the delete handlers do not run for it.
    if (state_ == DataSetState::Insert) {
        cancel();
        return true;
    }
    if (!isActive() || rows_.isEmpty())
        return false;
    if (!checkBrowseMode())
        return false;
    if (!runBefore(events.beforeDelete))
        return false;
    const int row = current_;
    // A copy, because removeRow() takes the row out of the list.
    const Row gone = rows_[row];
    if (gone.state != RowState::Inserted)
        deleted_.append({gone.original, gone.seq ? gone.seq : nextSeq_++});
    removeRow(row);
    runAfter(events.afterDelete);
    runAfter(events.afterScroll);
    return true;
}

// ---- change log ----

QList<RowChange> ClientDataSet::changeLog() const
{
    QList<std::pair<qint64, RowChange>> entries;
    for (int i = 0; i < rows_.size(); ++i) {
        if (i == current_ && state_ == DataSetState::Insert)
            continue; // not posted yet
        // The row being edited appears as it was before the edit, so an earlier posted change
        // stays in the log while the new one is pending.
        const Row &r = (i == current_ && state_ == DataSetState::Edit) ? editBackup_ : rows_[i];
        if (r.state == RowState::Inserted)
            entries.append({r.seq, {ChangeKind::Inserted, {}, storedData(r.values)}});
        else if (r.state == RowState::Modified)
            entries.append({r.seq, {ChangeKind::Modified, storedData(r.original), storedData(r.values)}});
    }
    for (const DeletedRow &d : deleted_)
        entries.append({d.seq, {ChangeKind::Deleted, storedData(d.original), {}}});
    // Rows are collected in grid order and deletions after them, so sorting restores the order of
    // first change. If row A is modified (1), row B appended (2) and A then deleted, A's deletion
    // still comes before B's insert.
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<RowChange> out;
    out.reserve(entries.size());
    for (auto &e : entries)
        out.append(std::move(e.second));
    return out;
}

bool ClientDataSet::hasChanges() const
{
    return !changeLog().isEmpty();
}

void ClientDataSet::mergeChangeLog()
{
    // A pending edit is posted first so that it becomes part of the new originals; if that is
    // refused, nothing is merged.
    if (!checkBrowseMode())
        throw DataSetError(QStringLiteral("未能保存正在编辑的记录"));
    for (Row &r : rows_) {
        // Appended rows become loaded ones here, so deleting one later is logged. Calculated
        // values are left out, as in open().
        r.original = r.values.mid(0, dataFields_);
        r.state = RowState::Unchanged;
        r.seq = 0;
    }
    deleted_.clear();
}

void ClientDataSet::copyFrom(const ClientDataSet &other)
{
    if (other.state_ == DataSetState::Edit || other.state_ == DataSetState::Insert)
        throw DataSetError(QStringLiteral("被复制的数据集还有未保存的编辑"));
    if (this == &other)
        return;
    // This dataset's own pending edit is dropped without being posted.
    emit aboutToReset();
    fields_ = other.fields_;
    fieldByName_ = other.fieldByName_;
    fieldByFoldedName_ = other.fieldByFoldedName_;
    // A new number and not the other dataset's, since a version must not stand for two datasets.
    fieldsVersion_ = ++lastFieldsVersion;
    dataFields_ = other.dataFields_;
    rows_ = other.rows_;
    deleted_ = other.deleted_;
    // Rows and deletions bring their sequence numbers along, so the counter has to come too;
    // otherwise later changes could sort before the copied ones.
    nextSeq_ = other.nextSeq_;
    current_ = other.current_;
    bof_ = other.bof_;
    eof_ = other.eof_;
    // A closed source closes this dataset as well. Calculated values came with the rows, so
    // onCalcFields is not run, nor is afterScroll.
    state_ = other.state_;
    emit reset();
    emit stateChanged(state_);
    emit currentRowChanged(current_);
}

} // namespace xh::data
