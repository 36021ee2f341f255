// The read-only model of a list: the fetched rows shown in the columns of a layout.
// Column i shows the field of slot i; every other fetched field (the form's own key and
// state fields) stays reachable by name. Optionally a check box on each row.
#pragma once

#include "client/frames/lists/ListColumnLayout.h"

#include "common/dataset.h"
#include "platform/office/ExportList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <functional>

class QAbstractItemView;

namespace xh::client {

class ListRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListRowsModel(QObject *parent = nullptr);

    // The columns; the rows stay and are shown in the new columns.
    void setColumns(const ListColumnSlots &columnSlots);
    const ListColumnSlots &columns() const { return columnSlots_; }
    // The rows; check marks are cleared.
    void setRows(xh::DataSet rows);
    const xh::DataSet &rows() const { return rows_; }
    void clearRows() { setRows({}); }

    // A check box in front of each row.
    void setCheckable(bool checkable);
    bool isCheckable() const { return checkable_; }
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    // Every row's mark at once (全选, 全清, 反选): mark gives a row's new mark from its present
    // one; one change notice for all rows (a notice per row makes a long list recount its ticks
    // once a row).
    void setAllChecked(const std::function<bool(bool checked)> &mark);
    QList<int> checkedRows() const;

    // Fields whose numbers are shown with a fixed number of decimals (costs and amounts with
    // the account's: AmountPlacesShown()), by name; the rows keep their values as read. The
    // costs and amounts named as money (IsAmountField) show with the account's decimals
    // without being named here.
    void setShownPlaces(const QStringList &fields, int places);
    // The decimals a field is shown with, -1 as read.
    int shownPlaces(const QString &field) const;

    // A fetched field of a row by name (also one not shown), null when absent.
    QVariant value(int row, const QString &field) const;
    // Its text as read (a yes/no "1" or "0", a number with all its decimals); the cells show a
    // yes/no as "√" or nothing, and the numbers of setShownPlaces' fields with their decimals.
    QString text(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void mapFields();

    ListColumnSlots columnSlots_;
    xh::DataSet rows_;
    QList<int> fieldOfColumn_; // dataset column of each slot, -1 when not fetched
    QList<char> checked_;
    bool checkable_ = false;
    QHash<QString, int> places_; // lower-case field name -> decimals shown
    QList<int> placesOfColumn_;  // per slot, -1 as read
};

// Gives the view's header the layout's widths (a width of 0 hides the column).
void ApplyListColumns(QAbstractItemView *view, const ListColumnSlots &columnSlots);

// The export columns of a layout: column i with its caption and width.
QList<xh::office::ExportColumn> ExportColumnsOf(const ListColumnSlots &columnSlots);

} // namespace xh::client
