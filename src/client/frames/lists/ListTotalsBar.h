// The totals of a list's rows, in a bar of their own under the list: one line that follows
// the list's columns (widths, order, horizontal scrolling) but is no row of it, so it is
// never sorted, selected or ticked with the rows, and no action reads a key from it. The
// frame's 导出Excel writes its texts after the rows (ListExport.h).
//
// The rule of the stock inquiries: under a left-aligned column "-", under a right-aligned one
// the sum of the rows' values read as numbers (general format, up to 15 significant digits),
// "0" under the right-aligned columns whose field the list names (a price, whose sum means
// nothing). A column whose numbers the rows show with fixed decimals (costs and amounts) totals
// in them too. Under a column hidden from the operator (a figure he may not see, which the
// server reads as null to him: FigureColumn) the total is blank, never a sum of nothing. The bar
// is hidden while the list has no rows.
#pragma once

#include "client/foundation/helpers/Rights.h"
#include "client/frames/lists/ListColumnLayout.h"

#include <QStringList>
#include <QTableView>

class QStandardItemModel;

namespace xh::client {

class ListRowsModel;

// The totals texts of the rows under the columns (one per column, in column order); a sum in
// the form the bills show totals (FloatToText): "7.5", "12", "1234567.25", "0.00003"; blank under
// the columns of hiddenFields.
QStringList ListColumnTotals(const ListRowsModel &rows, const QStringList &zeroFields, const QStringList &hiddenFields = {});

class ListTotalsBar : public QTableView {
    Q_OBJECT
public:
    // Follows list (its header and scroll bar) and rows (reset, added, removed or rewritten
    // rows, new columns); zeroFields as above; figureColumns the columns that carry a figure the
    // operator may be kept from (blank while it is hidden from whoever is signed in).
    ListTotalsBar(QTableView *list, const ListRowsModel *rows, QStringList zeroFields, QList<FigureColumn> figureColumns = {},
                  QWidget *parent = nullptr);

    // The texts shown, one per column; empty while the list has no rows.
    QStringList texts() const;

private:
    void recompute();
    void followWidths();

    QTableView *list_;
    const ListRowsModel *rows_;
    QStringList zeroFields_;
    QList<FigureColumn> figureColumns_;
    QStandardItemModel *model_;
};

} // namespace xh::client
