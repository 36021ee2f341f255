// The rows of a report as the list shows them: the texts of the columns, then the keys no
// column shows, and the total row of the column sums (the last row after a load, sorted
// with the others afterwards). Built in one pass over the server's dataset.
#pragma once

#include "client/frames/lists/ListColumnLayout.h"

#include "common/dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace xh::client {

struct ReportRow {
    QStringList cells; // one text per column
    QStringList keys;  // one text per key field
    bool total = false;
};

// The rows of a dataset under the columns: each column's field as text, each key field as
// text, and (withTotal) a total row after them when there are rows: "-" under a left-aligned
// column, the running sum under a right-aligned one (ColumnTotal), totalKey for each
// key; "-" too under a column whose field is one of unsummed. A column given places (places[i]
// at least 0) shows its numbers, and its total, with that many decimals (the account's amount
// decimals of the costs and amounts); the others show what was read. Nothing, with the reason
// in *fault, when the dataset lacks a field the columns or the keys name, or a summed cell holds
// no number: a partial report is no report. The dataset's rows are let go one by one as they
// become texts, so that a large report is held once, not twice, while it is made.
// The total under a column of hidden (a figure hidden from the operator, which the server reads
// as null to him: ReportDescriptor::figureColumns) is blank, never a sum of nothing.
std::optional<QList<ReportRow>> ReportRowsOf(xh::DataSet data, const ListColumnSlots &columns, const QStringList &keyFields,
                                             bool withTotal, const QString &totalKey, QString *fault, const QStringList &unsummed = {},
                                             const QList<int> &places = {}, const QStringList &hidden = {});
// The places ReportRowsOf shows the columns with: the account's amount decimals
// (AmountPlacesShown) for the costs and amounts (IsAmountField, or a field of amountFields),
// -1 (as read) for the others.
QList<int> ReportColumnPlaces(const ListColumnSlots &columns, const QStringList &amountFields);

class ReportRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportRowsModel(QObject *parent = nullptr);

    void setColumns(const ListColumnSlots &columns);
    const ListColumnSlots &columns() const { return columns_; }
    void setRows(QList<ReportRow> rows);
    const ReportRow &row(int r) const { return rows_.at(r); }
    // A cell's background from the row's keys and the column (never the total row's); an
    // invalid colour leaves the list's own.
    void setCellBackground(std::function<QColor(const QStringList &keys, int column)> background) { background_ = std::move(background); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ListColumnSlots columns_;
    QList<ReportRow> rows_;
    std::function<QColor(const QStringList &keys, int column)> background_;
};

} // namespace xh::client
