/*
 * Takes a list from its model to a workbook file and tells the operator the outcome. ExportList
 * asks for a path, proposed from the caption, the time and the export folder, wraps the model when
 * there are totals, and hands the rows to the office library with callbacks for progress and the
 * error log. The file written is then reported to a process-wide notice, which SetExportNotice
 * replaces. ExportColumnsOf supplies the columns as a view currently shows them.
 */
#include "client/frames/lists/ListExport.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/forms/Importprocess.h"
#include "client/foundation/helpers/SignInState.h"
#include "common/localclock.h"
#include "platform/localdb/ConfigIni.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHeaderView>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeView>

namespace xh::client {

namespace {

ExportNotice &exportNotice()
{
    // Starts as an empty function, so it has to be tested before it is called.
    static ExportNotice notice;
    return notice;
}

// The rows of a list and one more row after them: its totals. The totals row has no check
// mark, so that an export of the checked rows leaves it out.
class RowsAndTotals : public QAbstractTableModel {
public:
    // The model is held by reference and must outlive this object; the totals are its own copy.
    RowsAndTotals(const QAbstractItemModel &rows, QStringList totals) : rows_(rows), totals_(std::move(totals)) {}
    // With 20 rows the count is 21: rows 0 to 19 come from the model and row 20 is the totals.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_.rowCount() + 1; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_.columnCount(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.row() < rows_.rowCount())
            return rows_.index(index.row(), index.column()).data(role);
        // Roles other than the displayed text are empty here, the check state among them. A totals
        // list shorter than the columns gives empty cells, since value() does not fail past the
        // end.
        return role == Qt::DisplayRole ? QVariant(totals_.value(index.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return rows_.headerData(section, orientation, role);
    }

private:
    const QAbstractItemModel &rows_;
    QStringList totals_;
};

} // namespace

ExportNotice SetExportNotice(ExportNotice notice)
{
    // The old notice is moved out before the new one takes its place, so that the caller can put
    // it back later.
    ExportNotice previous = std::move(exportNotice());
    exportNotice() = std::move(notice);
    return previous;
}

QString ExportFolder()
{
    const QString appDir = signIn().AppDir;
    const QString configured = xh::localdb::ConfigIni(appDir).value(QStringLiteral("Export/Folder")).trimmed();
    // An absolute folder is taken as it is, while "export" under D:/app becomes D:/app/export. The
    // folder is neither created nor checked here.
    if (!configured.isEmpty())
        return QDir::cleanPath(QDir(appDir).absoluteFilePath(configured));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? appDir : documents;
}

QString ProposedExportPath(const QString &name, const QDateTime &at)
{
    // A caption is a file name here, never a path.
    static const QRegularExpression notInNames(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString stem = name.trimmed();
    // The separators go first and the leading dots after them: "..\a" becomes ".._a" and then
    // "_a".
    stem.replace(notInNames, QStringLiteral("_"));
    while (stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    // Reached by a blank caption and by one made only of dots.
    if (stem.isEmpty())
        stem = QStringLiteral("导出数据");
    return QDir(ExportFolder()).filePath(stem + QLatin1Char('-') + at.toString(QStringLiteral("yyyyMMdd-hhmmss")) + QStringLiteral(".xlsx"));
}

xh::office::ExportResult ExportList(const QAbstractItemModel &model, const QList<xh::office::ExportColumn> &columns,
                                    const QString &name, const QStringList &totals)
{
    // Comes before the dialog, so that the operator is not asked for a file that would have
    // nothing in it.
    if (model.rowCount() == 0 || columns.isEmpty())
        return {};
    FileRequest ask;
    ask.mode = FileRequest::Mode::Save;
    ask.caption = QStringLiteral("导出Excel");
    ask.proposed = ProposedExportPath(name, xh::localNow());
    ask.filter = QStringLiteral("Excel 工作簿 (*.xlsx)");
    QString path = ChooseFile(QApplication::activeWindow(), ask);
    if (path.isEmpty())
        return {};
    // "stock.v2" becomes "stock.v2.xlsx", as its suffix is "v2"; "stock.XLSX" is left alone.
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    // The wrapper is built in either case but used only when there are totals. The cast gives both
    // branches one type, so rows refers to one of the two objects without copying, and both live
    // until the export has returned.
    const RowsAndTotals withTotals(model, totals);
    const QAbstractItemModel &rows = totals.isEmpty() ? model : static_cast<const QAbstractItemModel &>(withTotals);
    xh::office::ExportSettings settings;
    settings.appDir = signIn().AppDir;
    settings.workbookPath = path;
    settings.errorLog = [](const QString &code, const QString &message) {
        WriteErrorLog(FormatErrorLogEntry(xh::localNow(), code, message));
    };
    // Declared outside the block because it is read after the progress form has gone.
    xh::office::ExportResult result;
    {
        // The progress form follows the rows; it is hidden when the export ends, before any
        // message, which it would otherwise cover.
        ProgressRun progress(model.rowCount());
        // Remembers the last text, so that the form's text is set only when it changes and not at
        // every progress call.
        QString shownText;
        settings.progress = [&progress, &shownText](int done, int, const QString &text) {
            if (text != shownText) {
                shownText = text;
                progress.setText(text);
            }
            // The form's pointer is tested at each call, as it may be null. repaint draws the bar
            // at once instead of leaving it to the event loop.
            if (Form_Importprocess) {
                Form_Importprocess->ProgressBar1->setValue(done);
                Form_Importprocess->ProgressBar1->repaint();
            }
        };
        // Qt stacks override cursors, so each one set needs its own restore.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = xh::office::ExportList(rows, columns, settings);
        QApplication::restoreOverrideCursor();
    }
    if (result.kind == xh::office::ExportResult::Kind::Failed) {
        ShowError(QStringLiteral("导出失败！"), result.error);
        return result;
    }
    // Uses result.path and not the chosen path, because the CSV fallback writes to another place.
    // A failed export has returned above and does not reach the notice.
    if (exportNotice())
        exportNotice()(result.path);
    if (!result.opened)
        ShowInfo(QStringLiteral("已导出到：") + QDir::toNativeSeparators(result.path));
    return result;
}

QList<xh::office::ExportColumn> ExportColumnsOf(const QAbstractItemView *view)
{
    QList<xh::office::ExportColumn> out;
    const QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return out;
    const QHeaderView *header = nullptr;
    if (auto *table = qobject_cast<const QTableView *>(view))
        header = table->horizontalHeader();
    else if (auto *tree = qobject_cast<const QTreeView *>(view))
        header = tree->header();
    const int n = model->columnCount();
    for (int visual = 0; visual < n; ++visual) {
        // The header maps the place shown to the model's column: when column 2 was dragged to the
        // front, place 0 gives 2 and the export starts with it. A place without a section gives -1
        // and is skipped.
        const int logical = header ? header->logicalIndex(visual) : visual;
        if (logical < 0)
            continue;
        // Hidden columns stay in the result with width 0. A view that is neither a table nor a
        // tree has no header to ask, and its columns get 80.
        const int width = header ? (header->isSectionHidden(logical) ? 0 : header->sectionSize(logical)) : 80;
        out << xh::office::ExportColumn{logical, model->headerData(logical, Qt::Horizontal).toString(), width};
    }
    return out;
}

} // namespace xh::client
