// What a list form's "导出Excel" entry calls: the list's rows as the model shows them, in
// the given columns, and the list's totals row after them, go to a workbook the operator names
// in a save dialog (the dialogs facade: a proposed name in the export folder), which the
// desktop then opens with its program for it; the CSV fallback goes to the application folder,
// and the failed attempts are written to the error log. Cancelling the dialog writes nothing
// and says nothing. The file's name is shown: the export notice (the main window's status bar)
// gets every file written, and a file the desktop could not open is named in a box.
#pragma once

#include "platform/office/ExportList.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>

class QAbstractItemModel;
class QAbstractItemView;

namespace xh::client {

// Exports the model's rows (the checked ones when any row is checked) in the columns, to the
// workbook the operator chooses; name (the list's caption) begins the proposed file name.
// totals, one text per column of the model, is a last row after the rows (the list's totals
// row), exported with all the rows, left out with the checked ones. A list without rows
// exports nothing and asks nothing. A failure to write even the CSV file is shown.
xh::office::ExportResult ExportList(const QAbstractItemModel &model, const QList<xh::office::ExportColumn> &columns,
                                    const QString &name = QString(), const QStringList &totals = QStringList());

// The folder the save dialog proposes: config.ini [Export] Folder (relative to the
// application folder when not absolute), else the documents folder, else the application
// folder.
QString ExportFolder();

// The workbook the save dialog proposes: "<name>-<yyyyMMdd-hhmmss>.xlsx" in the export
// folder ("导出数据" when the list has no name), the name made fit for a file name.
QString ProposedExportPath(const QString &name, const QDateTime &at);

// Gets the path of every file an export wrote; the main window shows it. Returns the one
// it replaces; an empty one shows nothing but the box for a file not opened.
using ExportNotice = std::function<void(const QString &path)>;
ExportNotice SetExportNotice(ExportNotice notice);

// The columns of a view in the order shown, with their header captions and widths (0 for
// a hidden column).
QList<xh::office::ExportColumn> ExportColumnsOf(const QAbstractItemView *view);

} // namespace xh::client
