// What a list form's "导出Excel" entry calls: the list's rows as the model shows them, in
// the given columns, go to a workbook opened by the desktop (or the CSV fallback in the
// application folder), with the failed attempts written to the error log.
#pragma once

#include "platform/office/ExportList.h"

#include <QList>

class QAbstractItemModel;
class QAbstractItemView;

namespace xh::client {

// Exports the model's rows (the checked ones when any row is checked) in the columns;
// a list without rows exports nothing. Only a failure to write even the CSV file is shown.
xh::office::ExportResult ExportList(const QAbstractItemModel &model, const QList<xh::office::ExportColumn> &columns);

// The columns of a view in the order shown, with their header captions and widths (0 for
// a hidden column).
QList<xh::office::ExportColumn> ExportColumnsOf(const QAbstractItemView *view);

} // namespace xh::client
