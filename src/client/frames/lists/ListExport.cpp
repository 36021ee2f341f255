#include "client/frames/lists/ListExport.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/forms/Importprocess.h"
#include "client/foundation/helpers/SignInState.h"
#include "common/localclock.h"
#include "platform/localdb/ConfigIni.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QHeaderView>
#include <QProgressBar>
#include <QTableView>
#include <QTreeView>

namespace xh::client {

namespace {

ExportNotice &exportNotice()
{
    static ExportNotice notice;
    return notice;
}

} // namespace

ExportNotice SetExportNotice(ExportNotice notice)
{
    ExportNotice previous = std::move(exportNotice());
    exportNotice() = std::move(notice);
    return previous;
}

QString ExportFolder()
{
    const QString appDir = signIn().AppDir;
    const QString configured = xh::localdb::ConfigIni(appDir).value(QStringLiteral("Export/Folder")).trimmed();
    if (!configured.isEmpty())
        return QDir::cleanPath(QDir(appDir).absoluteFilePath(configured));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? appDir : documents;
}

xh::office::ExportResult ExportList(const QAbstractItemModel &model, const QList<xh::office::ExportColumn> &columns)
{
    if (model.rowCount() == 0 || columns.isEmpty())
        return {};
    xh::office::ExportSettings settings;
    settings.appDir = signIn().AppDir;
    settings.workbookFolder = ExportFolder();
    settings.errorLog = [](const QString &code, const QString &message) {
        WriteErrorLog(FormatErrorLogEntry(xh::localNow(), code, message));
    };
    xh::office::ExportResult result;
    {
        // The progress form follows the rows; it is hidden when the export ends, before any
        // message, which it would otherwise cover.
        ProgressRun progress(model.rowCount());
        QString shownText;
        settings.progress = [&progress, &shownText](int done, int, const QString &text) {
            if (text != shownText) {
                shownText = text;
                progress.setText(text);
            }
            if (Form_Importprocess) {
                Form_Importprocess->ProgressBar1->setValue(done);
                Form_Importprocess->ProgressBar1->repaint();
            }
        };
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = xh::office::ExportList(model, columns, settings);
        QApplication::restoreOverrideCursor();
    }
    if (result.kind == xh::office::ExportResult::Kind::Failed) {
        ShowError(QStringLiteral("导出失败！"), result.error);
        return result;
    }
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
        const int logical = header ? header->logicalIndex(visual) : visual;
        if (logical < 0)
            continue;
        const int width = header ? (header->isSectionHidden(logical) ? 0 : header->sectionSize(logical)) : 80;
        out << xh::office::ExportColumn{logical, model->headerData(logical, Qt::Horizontal).toString(), width};
    }
    return out;
}

} // namespace xh::client
