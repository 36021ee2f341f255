/*
 * Builds the single AA_MutliTB request that writes a master record together with its detail rows,
 * sends it and reads the reply. CollectMasterDetails first turns the detail datasets into change
 * lists; BuildMutliTBRequest joins these with the field values and fills the arrays for an insert
 * or an update. Detail tables are known by position alone, so the datasets, the spec's details and
 * the change slots must keep the same order.
 */
#include "MasterSave.h"

#include "client/foundation/helpers/SqlValues.h"
#include "platform/dataset/ClientDataSet.h"

#include <exception>

namespace xh::client {

using xh::transport::textArray;

std::optional<MutliTBRequest> BuildMutliTBRequest(const MasterSaveSpec &spec, const MasterFieldSpecs &fields,
                                                  const MasterSaveInput &in)
{
    if (in.mode != 0 && !FieldValuesDiffer(fields, in.loaded, in.current) && in.details.InsertSqlList.isEmpty()
        && in.details.UpdateSqlList.isEmpty() && in.details.DeleteSqlList.isEmpty())
        return std::nullopt;
    // Indexes here count from 0 while the header's table counts from 1: its array 3 is r[2]. An
    // array not assigned stays null.
    MutliTBRequest r;
    const QString op = SqlNumber(qint64(in.operatorId));
    // With codeSeries 3 and updateCodeSeries 4 an insert sends 3 and an update 4; with
    // updateCodeSeries -1 both send 3.
    const QString series = SqlNumber(qint64(in.mode != 0 && spec.updateCodeSeries >= 0 ? spec.updateCodeSeries : spec.codeSeries));
    const QString detailCount = SqlNumber(qint64(spec.details.size()));
    const int code = in.current.indexOf(spec.codeColumn);
    FieldValues current = in.current;
    // A code of three blanks becomes empty in this copy. The insert lists and the code condition
    // use the copy; the SET list of an update is built from in.current.
    if (spec.blankCodeIsEmpty && code >= 0 && current.at(code).toString().trimmed().isEmpty())
        current.setAt(code, QString());
    const QString codeText = current.at(code).toString();
    const QString codeCondition = spec.codeColumn + QStringLiteral("='") + QuoteSql(codeText) + QLatin1Char('\'');

    QStringList tables;
    for (const MasterDetailSpec &d : spec.details)
        tables << d.table;

    if (in.mode == 0) {
        const InsertLists lists = BuildInsertLists(fields, current, spec.insertOrder, in.fixedInsert, spec.codeColumn, in.now,
                                                   in.operatorId, spec.insertNaming, spec.stamps);
        r[0] = textArray({QStringLiteral("0"), QStringLiteral("0"), detailCount});
        r[1] = textArray({lists.autoCode ? QStringLiteral("1") : QStringLiteral("0"), series, op});
        r[2] = textArray({spec.table, lists.columns, lists.values, codeCondition, spec.codeCaption, spec.keyColumn,
                          QStringLiteral("0")});
        r[4] = textArray(tables);
        r[5] = in.details.insertCountArray();
        r[6] = in.details.insertSqlArray();
        return r;
    }

    const QString id = SqlNumber(in.id);
    const QString keyCondition = spec.keyColumn + QLatin1Char('=') + id;
    // If the code went from A5 to A7, the duplicate condition looks for A7. If it did not change,
    // "key<0" is sent instead, so the record is not reported as its own duplicate.
    const bool codeChanged = code >= 0 && !SameFieldValue(fields[code], in.loaded.at(code), in.current.at(code));
    const QString set = BuildSetList(fields, in.loaded, in.current, in.now, in.operatorId, spec.stamps);
    // An empty SET list sends "0" in second place, as when only detail rows changed.
    r[0] = textArray({QStringLiteral("1"), set.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"), detailCount});
    r[1] = textArray({QStringLiteral("0"), series, op});
    r[3] = textArray({spec.table, set, keyCondition,
                      codeChanged ? codeCondition : spec.keyColumn + QStringLiteral("<0"), keyCondition, spec.keyColumn, id});
    r[4] = textArray(tables);
    r[5] = in.details.insertCountArray();
    r[6] = in.details.insertSqlArray();
    r[7] = in.details.updateCountArray();
    r[8] = in.details.updateSqlArray();
    r[9] = in.details.deleteCountArray();
    r[10] = in.details.deleteSqlArray();
    return r;
}

void CopyRowsAsInserts(const xh::data::ClientDataSet &from, const QString &linkColumn, xh::data::ClientDataSet &to,
                       const QStringList &keptColumns)
{
    xh::DataSet rows = from.toDataSet();
    xh::DataSet structure;
    structure.columns = rows.columns;
    to.close();
    to.open(structure);
    // A column the dataset lacks gives index -1, which the loop below never reaches.
    QList<int> skipped{rows.columnIndex(linkColumn)};
    for (const QString &kept : keptColumns)
        skipped << rows.columnIndex(kept);
    xh::data::ProgrammaticInsertScope programmatic;
    for (const QVariantList &row : rows.rows) {
        if (!to.append())
            throw DetailChangesError(QStringLiteral("明细行不能复制"));
        // Starts at 1 because column 0 is the key, which the copied row must not carry over.
        for (int c = 1; c < rows.columns.size(); ++c)
            if (!skipped.contains(c))
                to.setValue(c, row.value(c));
        if (!to.post())
            throw DetailChangesError(QStringLiteral("明细行不能复制"));
    }
}

DetailChanges CollectMasterDetails(const QList<const xh::data::ClientDataSet *> &dataSets,
                                   const QList<MasterDetailSpec> &details, bool asNewRecord)
{
    DetailChanges changes;
    // Runs over the details, not the datasets: a dataset missing at the end of the list reads as
    // null and still gets its slot.
    for (int i = 0; i < details.size(); ++i) {
        const xh::data::ClientDataSet *ds = dataSets.value(i);
        if (!ds || !ds->isActive()) {
            // Keeps later tables in place: with the second of three closed, the third still fills
            // the third slot.
            changes.addUnusedSlot();
            continue;
        }
        if (asNewRecord) {
            // The shown dataset is left as it is; the copy starts empty, so its change log holds
            // nothing but the inserted rows.
            xh::data::ClientDataSet copy;
            CopyRowsAsInserts(*ds, details[i].linkColumn, copy, details[i].keptColumns);
            CollectDetailChanges(copy, details[i].keyColumn, changes);
        } else {
            CollectDetailChanges(*ds, details[i].keyColumn, changes);
        }
    }
    return changes;
}

MasterSaveReply SendMutliTB(xh::transport::TServerMethods1Client &proxy, const MutliTBRequest &r)
{
    MasterSaveReply out;
    const QJsonArray reply = proxy.AA_MutliTB(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10]);
    out.errorText = xh::transport::replyText(reply, 0);
    // Any text in first place is a refusal; the id is read only when that text is empty.
    if (!out.errorText.isEmpty())
        return out;
    out.id = xh::transport::replyInteger(reply, 1);
    out.ok = true;
    return out;
}

} // namespace xh::client
