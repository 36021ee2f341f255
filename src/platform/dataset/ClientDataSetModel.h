// A Qt table model over a ClientDataSet, for lists and for grids that edit bill lines.
// Columns are addressed by field name. Editing a cell moves the dataset's cursor to the
// row, puts it in edit state and assigns the field; the row is posted when the cursor
// leaves it (or by the form). Rows are added only through insertRows(), which obeys the
// dataset's programmatic-insert guard.
#pragma once

#include "ClientDataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QSet>

namespace xh::data {

struct ModelColumn {
    QString field;
    QString title;         // header text; the field name when empty
    bool readOnly = false; // calculated fields are always read-only
    QColor titleColour = QColor(); // the header text's colour; invalid: the header's own
};

class ClientDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ClientDataSetModel(ClientDataSet *dataSet, QObject *parent = nullptr);

    ClientDataSet *dataSet() const { return ds_; }
    // The columns shown, in order; every field of the dataset when never set.
    void setColumns(const QList<ModelColumn> &columns);
    QList<ModelColumn> columns() const;
    // The column of a field, -1 when it is not shown.
    int columnOf(const QString &field) const;
    void setColumnReadOnly(const QString &field, bool readOnly);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // Background of read-only cells.
    static QColor readOnlyBackground();

private:
    int fieldOf(int column) const;
    bool columnReadOnly(int column) const;

    QPointer<ClientDataSet> ds_;
    QList<ModelColumn> columns_;
    bool explicitColumns_ = false;
    QSet<QString> readOnlyFields_; // lower-case field names
};

} // namespace xh::data
