/*
 * Exports a list to a workbook and falls back to CSV. The rows are chosen once, and both writers
 * use the same flags, so the fallback holds the same rows as the workbook would have. The workbook
 * is written by an entry loaded from a module, tried twice at one path with each failure logged;
 * only then is the CSV written here. Whichever file succeeds is handed to the opener, and the
 * result tells which kind it was.
 */
#include "ExportList.h"

#include "ExportCells.h"
#include "common/localclock.h"
#include "platform/modules/Modules.h"
#include "platform/modules/workbook/WorkbookModule.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace xh::office {

// Matched as parts of a caption, so "客户编号" is a text column through "编号". Without this a phone
// number of up to 15 digits with no leading zero would become a number cell.
const QStringList TextColumnWords = {
    QStringLiteral("编号"), QStringLiteral("房号"),     QStringLiteral("名称"),     QStringLiteral("条码"),
    QStringLiteral("规格"), QStringLiteral("单号"),     QStringLiteral("身份证号"), QStringLiteral("证件号码"),
    QStringLiteral("号码"), QStringLiteral("工号"),     QStringLiteral("电话"),
};

namespace {

// One flag per row: exported or not. Only the checked rows when any is checked.
std::vector<char> chosenRows(const QAbstractItemModel &model)
{
    const int n = model.rowCount();
    std::vector<char> checked(size_t(n), 0);
    bool any = false;
    for (int r = 0; r < n; ++r) {
        // An invalid state means the model offers no check box there; a partially checked row does
        // not count as checked.
        const QVariant state = model.index(r, 0).data(Qt::CheckStateRole);
        if (state.isValid() && state.toInt() == Qt::Checked) {
            checked[size_t(r)] = 1;
            any = true;
        }
    }
    // No check mark at all means the whole list, not an empty export.
    if (!any)
        std::fill(checked.begin(), checked.end(), 1);
    return checked;
}

// Picks a free name by the local time; a second export within the same second gets "-1" before the
// extension, the next "-2".
QString newWorkbookPath(const ExportSettings &settings)
{
    const QString &appDir = settings.appDir;
    QDir dir(!settings.workbookFolder.isEmpty() ? settings.workbookFolder
                                                : (appDir.isEmpty() ? QDir::tempPath() : appDir + QStringLiteral("/Tmp")));
    // Only a configured folder is made here; for <appDir>/Tmp this is left to the workbook module,
    // which makes the folder of its path.
    if (!settings.workbookFolder.isEmpty())
        dir.mkpath(QStringLiteral("."));
    const QString stem = QStringLiteral("导出数据-") + xh::localNow().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    for (int k = 1; QFileInfo::exists(path); ++k)
        path = dir.filePath(stem + QLatin1Char('-') + QString::number(k) + QStringLiteral(".xlsx"));
    return path;
}

// Builds the whole text in memory and writes it in one go; the flags in chosen must match the
// model's rows one to one.
bool writeCsv(const QString &path, const QAbstractItemModel &model, const QList<ExportColumn> &columns,
              const std::vector<char> &chosen, const ExportSettings &settings, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    const int n = model.rowCount();
    // The UTF-8 byte-order mark, by which Excel recognises the encoding and shows Chinese text
    // correctly.
    QByteArray out("\xEF\xBB\xBF");
    out += ExportHeaderLine(columns, QLatin1Char(',')).toUtf8() + "\r\n";
    QStringList cells;
    for (int r = 0; r < n; ++r) {
        if (chosen[size_t(r)]) {
            cells.clear();
            for (const ExportColumn &c : columns)
                cells << ExportCellText(model, r, c.column);
            out += CsvDataLine(cells).toUtf8() + "\r\n";
        }
        if (settings.progress && (r + 1) % ExportProgressStep == 0)
            settings.progress(r + 1, n, ExportPreparingText);
    }
    // QFile buffers, so a full disk may show only at the flush; checking the write alone could
    // report success for a cut file.
    if (file.write(out) != out.size() || !file.flush()) {
        *error = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString());
        file.close();
        return false;
    }
    file.close();
    return true;
}

} // namespace

bool IsTextColumnCaption(const QString &caption)
{
    for (const QString &w : TextColumnWords)
        if (caption.contains(w))
            return true;
    return false;
}

// Base 26 without a zero digit, hence the n - 1 in both steps: 28 gives 27 % 26 = 1, "B", then 27
// / 26 = 1, "A", so "AB". Zero or a negative number gives an empty name.
QString ExcelColumnName(int n)
{
    QString name;
    while (n > 0) {
        const int d = (n - 1) % 26;
        name.prepend(QChar(u'A' + d));
        n = (n - 1) / 26;
    }
    return name;
}

QString ExportHeaderLine(const QList<ExportColumn> &columns, QChar separator)
{
    QString line;
    for (int j = 0; j < columns.size(); ++j)
        line += ExportHeaderCaption(columns, j) + separator;
    return line;
}

QString CsvDataLine(const QStringList &cells)
{
    QString line;
    // A copy, so that doubling the quotes leaves the caller's list alone: a"b is written as
    // "a""b", with its closing comma.
    for (QString cell : cells) {
        cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        line += QLatin1Char('"') + cell + QStringLiteral("\",");
    }
    return ExportOneLine(line);
}

QString NextCsvFilePath(const QString &appDir)
{
    // Without an application folder the CSV goes to the current directory, whereas a new workbook
    // goes to the temporary one.
    const QDir dir(appDir.isEmpty() ? QDir::currentPath() : appDir);
    QString path = dir.filePath(QStringLiteral("导出数据.csv"));
    for (int k = 1; QFileInfo::exists(path); ++k)
        path = dir.filePath(QStringLiteral("导出数据%1.csv").arg(k));
    return path;
}

ExportResult ExportList(const QAbstractItemModel &model, const QList<ExportColumn> &columns,
                        const ExportSettings &settings)
{
    ExportResult result;
    // The result keeps its default kind, Nothing, and neither the progress nor the opener is
    // called.
    if (model.rowCount() == 0 || columns.isEmpty())
        return result;
    FileOpener &opener = settings.opener ? *settings.opener : fileOpener();
    const std::vector<char> chosen = chosenRows(model);
    if (settings.progress)
        settings.progress(0, model.rowCount(), ExportPreparingText);

    // The workbook gets a second attempt; each failure is logged, then the CSV takes over.
    // libxlsxwriter comes with the workbook module, loaded with the first export.
    static const auto writeWorkbook = xh::platform::ModuleEntryAs<WriteWorkbook>(XH_WORKBOOK_MODULE, WriteWorkbookSymbol);
    std::vector<bool> textColumns;
    for (const ExportColumn &c : columns)
        textColumns.push_back(IsTextColumnCaption(c.caption));
    // The job holds references, so chosen and textColumns must stay alive and unchanged through
    // both attempts.
    const WorkbookJob job{model, columns, chosen, textColumns, ExportRowsPerSheet(settings.rowsPerSheet), settings.progress};
    const QString path = settings.workbookPath.isEmpty() ? newWorkbookPath(settings) : settings.workbookPath;
    for (const QString &code : {WorkbookFirstFailureCode, WorkbookSecondFailureCode}) {
        // Stands as the logged message when the module's entry could not be loaded; both codes are
        // then logged with it and the CSV follows.
        QString error = QStringLiteral("无法加载Excel组件");
        if (writeWorkbook && writeWorkbook(job, path, &error)) {
            result.kind = ExportResult::Kind::Workbook;
            result.path = path;
            // The same calculation by which the module lays out its sheets, so the count agrees
            // with the file.
            result.sheets = ExportSheetCount(model.rowCount(), settings.rowsPerSheet);
            // A file the desktop does not take is still a successful export; only opened tells the
            // difference.
            result.opened = opener.openFile(path);
            return result;
        }
        if (settings.errorLog)
            settings.errorLog(code, error);
    }

    const QString csv = NextCsvFilePath(settings.appDir);
    if (!writeCsv(csv, model, columns, chosen, settings, &result.error)) {
        result.kind = ExportResult::Kind::Failed;
        return result;
    }
    result.kind = ExportResult::Kind::Csv;
    result.path = csv;
    result.opened = opener.openFile(csv);
    return result;
}

} // namespace xh::office
