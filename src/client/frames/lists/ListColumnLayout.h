// The columns an operator chose for a list (its layout): rows of the server table
// aa_stafflvcfg per operator and grid name, falling back to the shipped defaults in
// config.mdb (g_default); the columns a list offers come from config.mdb's g_config.
//
// A list form builds its columns and its field list with LoadListColumns, puts the columns
// into a ListRowsModel (ListRowsModel.h) and applies them to its view; the pop-up entry
// "表格列配置" calls OpenGridConfig (Xt_gridconfig.h) and loads again on 1.
#pragma once

#include <QHash>
#include <QStringList>

#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>

namespace xh::client {

// One column of one list.
struct ListColumnLayout {
    int colno = 0;            // position; rows are read in ascending order
    QString defaultcaption;   // the system's name of the column
    QString colcaption;       // the caption the list shows
    int colwidth = 80;        // pixels
    QString colname;          // the field that fills the column
    int alignment = 0;        // 0 left, any other value right
    bool operator==(const ListColumnLayout &) const = default;
};
using ListColumnLayouts = QList<ListColumnLayout>;

// A list shows at most this many layout columns; rows beyond are left out.
inline constexpr int ListColumnSlotCount = 150;

// What a list keeps of column i.
struct ListColumnSlot {
    QString colname;
    QString colcaption;
    int colwidth = 80;
    int alignment = 0;
    bool operator==(const ListColumnSlot &) const = default;
};

// The columns of one list: at most ListColumnSlotCount entries, entry i for column i.
class ListColumnSlots {
public:
    int count() const { return int(entries_.size()); }
    bool isEmpty() const { return entries_.isEmpty(); }
    const ListColumnSlot &at(int i) const { return entries_.at(i); }
    // False (and nothing added) when all slots are taken.
    bool append(const ListColumnSlot &slot);
    void clear() { entries_.clear(); }
    // The column showing the field, -1 when none does (case-insensitive).
    int indexOf(const QString &colname) const;
    QList<ListColumnSlot>::const_iterator begin() const { return entries_.cbegin(); }
    QList<ListColumnSlot>::const_iterator end() const { return entries_.cend(); }

private:
    QList<ListColumnSlot> entries_;
};

// The grid name whose g_config rows a grid offers: the business stage windows share
// "业务通用主项" and "业务通用明细"; every other grid offers its own.
QString AvailableColumnsGridName(const QString &gridName);

// The signed-in operator's saved layout of the grid; nothing when the server read failed
// (an operator without a layout gets an empty list).
std::optional<ListColumnLayouts> ReadOperatorColumnLayout(const QString &gridName);
// The operator's saved layouts of a window's grids in one read, by grid name (a grid
// without a layout has none); nothing when the read failed.
std::optional<QHash<QString, ListColumnLayouts>> ReadOperatorColumnLayouts(const QStringList &gridNames);
// The shipped default layout of the grid (g_default); empty when there is none or
// config.mdb cannot be read. The shipped layouts are read once for each grid (the client
// never changes them); ForgetShippedColumnLayouts lets what was read go, for a program that
// changes them.
ListColumnLayouts ReadDefaultColumnLayout(const QString &gridName);
// The columns the grid offers (g_config under AvailableColumnsGridName), else those of its
// default layout.
ListColumnLayouts ReadAvailableColumns(const QString &gridName);
// The columns of an operator's saved layout that the grid offers (ReadAvailableColumns, by
// colname), in their order. A saved layout is data that any operator may have written (a copy
// hands it on): a list takes a column of it only when it is one of its grid's, and puts no other
// text into the field list of its read.
ListColumnLayouts OfferedColumnsOf(const QString &gridName, const ListColumnLayouts &saved);
void ForgetShippedColumnLayouts();

// --- Storing layouts on the server -----------------------------------------------------

// One column of an XT_ColCfg request: defaultcaption, colcaption, colwidth, colname,
// alignment, position; texts in single quotes with quotes inside doubled.
QString ColumnLayoutRowText(const ListColumnLayout &column, int position);
// [operator, grid name, column count, one row text per column in list order].
QJsonArray ColumnLayoutSaveRequest(int operatorId, const QString &gridName, const ListColumnLayouts &columns);
// Saves the columns as the operator's layout: "" on success, the server's text, or
// "保存失败！" when the call fails.
QString SaveColumnLayout(const QString &gridName, const ListColumnLayouts &columns);
// Deletes the operator's layout (back to the defaults): "" on success, the server's text,
// or "删除失败！" when the call fails.
QString DeleteColumnLayout(const QString &gridName);
// Copies the operator's saved layout to another operator: the server's reply text ("" on
// success); nothing when the call failed.
std::optional<QString> CopyColumnLayout(const QString &gridName, int targetStaffId);

// --- Building a list's columns ---------------------------------------------------------

struct ListColumns {
    QString fieldList;       // the form's own fields, then the columns' fields
    ListColumnSlots columns;   // column i of the list
    bool fromDefaults = false; // the operator has no layout (or it could not be read)
};

// The columns of a list: the operator's layout of the grid (the columns of it the grid
// offers), or the defaults when he has none, none of it is offered, or it cannot be read. ownFields start the field list (key and state fields the
// form needs, "useflag,companyid,tablecode"); each column adds ",colname" unless the list
// already holds that field.
ListColumns LoadListColumns(const QString &gridName, const QString &ownFields);
// The same from the operator's layout read beforehand (ReadOperatorColumnLayouts): own is
// nothing when that read failed, empty when the operator has no layout of the grid.
ListColumns ListColumnsOf(const QString &gridName, const std::optional<ListColumnLayouts> &own, const QString &ownFields);
// The same for a layout the list brings itself (fixed columns).
ListColumns ColumnsOfLayout(const ListColumnLayouts &layout, const QString &ownFields);
// One column of such a layout: the field, its caption (the system's and the one shown), its
// width, left-aligned (alignment 0) or right-aligned (any other).
ListColumnLayout FixedListColumn(const char *field, const char *caption, int width, int alignment = 0);

} // namespace xh::client
