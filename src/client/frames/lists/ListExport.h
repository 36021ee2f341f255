// What a list form's "导出Excel" entry calls: the list's rows as the model shows them, in
// the given columns, go to a workbook in the export folder, opened by the desktop (or the
// CSV fallback in the application folder), with the failed attempts written to the error
// log. The export folder survives the end of the session (Tmp does not): the operator's
// documents folder unless config.ini sets another ([Export] Folder). The file's name is
// shown: the export notice (the main window's status bar) gets every file written, and a
// file the desktop could not open is named in a box.
#pragma once

#include "platform/office/ExportList.h"

#include <QList>
#include <functional>

class QAbstractItemModel;
class QAbstractItemView;

namespace xh::client {

// Exports the model's rows (the checked ones when any row is checked) in the columns;
// a list without rows exports nothing. A failure to write even the CSV file is shown.
xh::office::ExportResult ExportList(const QAbstractItemModel &model, const QList<xh::office::ExportColumn> &columns);

// Where workbooks go: config.ini [Export] Folder (relative to the application folder
// when not absolute), else the documents folder, else the application folder.
QString ExportFolder();

// Gets the path of every file an export wrote; the main window shows it. Returns the one
// it replaces; an empty one shows nothing but the box for a file not opened.
using ExportNotice = std::function<void(const QString &path)>;
ExportNotice SetExportNotice(ExportNotice notice);

// The columns of a view in the order shown, with their header captions and widths (0 for
// a hidden column).
QList<xh::office::ExportColumn> ExportColumnsOf(const QAbstractItemView *view);

} // namespace xh::client
