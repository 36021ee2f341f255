#include "ExportList.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <vector>

namespace xh::office {

const QStringList TextColumnWords = {
    QStringLiteral("编号"), QStringLiteral("房号"),     QStringLiteral("名称"),     QStringLiteral("条码"),
    QStringLiteral("规格"), QStringLiteral("单号"),     QStringLiteral("身份证号"), QStringLiteral("证件号码"),
    QStringLiteral("号码"), QStringLiteral("工号"),     QStringLiteral("电话"),
};

namespace {

const QString kPreparingText = QStringLiteral("正在处理数据，请稍候......");
const QString kWorkbookText = QStringLiteral("正在处理Excel，请稍候......");
constexpr int kProgressStep = 1000;
// The longest text a cell holds, in characters.
constexpr int kCellTextMax = 32767;
// The built-in number format "@" (text).
constexpr uint8_t kTextFormatIndex = 49;
// Excel's colour index 16.
constexpr lxw_color_t kHeaderGrey = 0x808080;

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The header text of column j: a first caption that is exactly "ID" reads "[ID]".
QString headerCaption(const QList<ExportColumn> &columns, int j)
{
    const QString &caption = columns[j].caption;
    return (j == 0 && caption == QLatin1String("ID")) ? QStringLiteral("[ID]") : caption;
}

QString cellText(const QAbstractItemModel &model, int row, int column)
{
    return model.index(row, column).data(Qt::DisplayRole).toString();
}

// One flag per row: exported or not. Only the checked rows when any is checked.
std::vector<char> chosenRows(const QAbstractItemModel &model)
{
    const int n = model.rowCount();
    std::vector<char> checked(size_t(n), 0);
    bool any = false;
    for (int r = 0; r < n; ++r) {
        const QVariant state = model.index(r, 0).data(Qt::CheckStateRole);
        if (state.isValid() && state.toInt() == Qt::Checked) {
            checked[size_t(r)] = 1;
            any = true;
        }
    }
    if (!any)
        std::fill(checked.begin(), checked.end(), 1);
    return checked;
}

// A plain decimal number: optional minus, no leading zeros, at most 15 digits (the
// precision a number cell keeps). decimals < 0 when the text is none.
struct PlainNumber {
    double value = 0;
    int decimals = -1;
};

PlainNumber plainNumber(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^-?(?:0|[1-9][0-9]*)(?:\\.([0-9]+))?$"));
    PlainNumber out;
    if (text.isEmpty() || text.size() > 17)
        return out;
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return out;
    int digits = 0;
    for (QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    if (digits > 15)
        return out;
    bool ok = false;
    out.value = text.toDouble(&ok);
    if (ok)
        out.decimals = int(m.capturedLength(1));
    return out;
}

// What a workbook cell may hold: one line, no control characters, at most kCellTextMax.
QByteArray cellUtf8(QString text)
{
    text = oneLine(text);
    for (QChar &c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    if (text.size() > kCellTextMax)
        text.truncate(kCellTextMax);
    return text.toUtf8();
}

class WorkbookWriter {
public:
    WorkbookWriter(const QAbstractItemModel &model, const QList<ExportColumn> &columns,
                   const std::vector<char> &chosen, const ExportSettings &settings)
        : model_(model), columns_(columns), chosen_(chosen), settings_(settings)
    {
        for (const ExportColumn &c : columns_)
            textColumn_.push_back(IsTextColumnCaption(c.caption));
    }

    int sheetCount() const
    {
        const int perSheet = rowsPerSheet() - 1;
        const int n = model_.rowCount();
        return qMax(1, (n + perSheet - 1) / perSheet);
    }

    // Writes the whole workbook; false with what failed.
    bool write(const QString &path, QString *error)
    {
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            *error = QStringLiteral("无法创建目录：%1").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
            return false;
        }
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        const QByteArray fileName = QFile::encodeName(path);
        lxw_workbook *wb = workbook_new_opt(fileName.constData(), &options);
        if (!wb) {
            *error = QStringLiteral("无法创建工作簿：%1").arg(QDir::toNativeSeparators(path));
            return false;
        }
        makeFormats(wb);
        const int sheets = sheetCount();
        const int perSheet = rowsPerSheet() - 1;
        const int n = model_.rowCount();
        for (int s = 1; s <= sheets; ++s) {
            const QByteArray name = (QStringLiteral("数据表") + QString::number(s)).toUtf8();
            lxw_worksheet *ws = workbook_add_worksheet(wb, name.constData());
            if (!ws)
                continue;
            const int first = (s - 1) * perSheet;
            writeSheet(ws, first, qMin(n, first + perSheet));
        }
        report(n, kWorkbookText);
        const lxw_error e = workbook_close(wb);
        if (e != LXW_NO_ERROR) {
            *error = QString::fromUtf8(lxw_strerror(e));
            QFile::remove(path);
            return false;
        }
        return true;
    }

private:
    int rowsPerSheet() const { return qBound(2, settings_.rowsPerSheet, RowsPerSheet); }

    void report(int done, const QString &text) const
    {
        if (settings_.progress)
            settings_.progress(done, model_.rowCount(), text);
    }

    void makeFormats(lxw_workbook *wb)
    {
        columnText_ = workbook_add_format(wb);
        format_set_num_format_index(columnText_, kTextFormatIndex);
        for (int text = 0; text < 2; ++text) {
            header_[text] = workbook_add_format(wb);
            format_set_align(header_[text], LXW_ALIGN_CENTER);
            format_set_pattern(header_[text], LXW_PATTERN_SOLID);
            format_set_bg_color(header_[text], kHeaderGrey);
            format_set_border(header_[text], LXW_BORDER_THIN);
            cell_[text] = workbook_add_format(wb);
            format_set_border(cell_[text], LXW_BORDER_THIN);
            if (text) {
                format_set_num_format_index(header_[text], kTextFormatIndex);
                format_set_num_format_index(cell_[text], kTextFormatIndex);
            }
        }
        wb_ = wb;
        numberFormats_.clear();
    }

    // Number cells show as many decimals as the list showed.
    lxw_format *numberFormat(int decimals)
    {
        if (decimals <= 0)
            return cell_[0];
        if (lxw_format *f = numberFormats_.value(decimals))
            return f;
        lxw_format *f = workbook_add_format(wb_);
        format_set_border(f, LXW_BORDER_THIN);
        const QByteArray pattern = "0." + QByteArray(decimals, '0');
        format_set_num_format(f, pattern.constData());
        numberFormats_.insert(decimals, f);
        return f;
    }

    // The header and the chosen rows of list rows [first, end).
    void writeSheet(lxw_worksheet *ws, int first, int end)
    {
        for (int j = 0; j < columns_.size(); ++j) {
            const double width = qMax(0, columns_[j].width) / 10 + 4;
            worksheet_set_column(ws, lxw_col_t(j), lxw_col_t(j), width, textColumn_[size_t(j)] ? columnText_ : nullptr);
        }
        for (int j = 0; j < columns_.size(); ++j)
            worksheet_write_string(ws, 0, lxw_col_t(j), cellUtf8(headerCaption(columns_, j)).constData(),
                                   header_[textColumn_[size_t(j)] ? 1 : 0]);
        lxw_row_t row = 1;
        for (int r = first; r < end; ++r) {
            if (chosen_[size_t(r)]) {
                for (int j = 0; j < columns_.size(); ++j)
                    writeCell(ws, row, lxw_col_t(j), cellText(model_, r, columns_[j].column), textColumn_[size_t(j)]);
                ++row;
            }
            if ((r + 1) % kProgressStep == 0)
                report(r + 1, kPreparingText);
        }
    }

    void writeCell(lxw_worksheet *ws, lxw_row_t row, lxw_col_t col, const QString &text, bool textColumn)
    {
        if (!textColumn) {
            const PlainNumber number = plainNumber(text);
            if (number.decimals >= 0) {
                worksheet_write_number(ws, row, col, number.value, numberFormat(number.decimals));
                return;
            }
        }
        const QByteArray utf8 = cellUtf8(text);
        lxw_format *format = cell_[textColumn ? 1 : 0];
        if (utf8.isEmpty())
            worksheet_write_blank(ws, row, col, format);
        else
            worksheet_write_string(ws, row, col, utf8.constData(), format);
    }

    const QAbstractItemModel &model_;
    const QList<ExportColumn> &columns_;
    const std::vector<char> &chosen_;
    const ExportSettings &settings_;
    std::vector<bool> textColumn_;
    lxw_workbook *wb_ = nullptr;
    lxw_format *columnText_ = nullptr;
    lxw_format *header_[2] = {nullptr, nullptr};
    lxw_format *cell_[2] = {nullptr, nullptr};
    QHash<int, lxw_format *> numberFormats_;
};

QString newWorkbookPath(const ExportSettings &settings)
{
    const QString &appDir = settings.appDir;
    QDir dir(!settings.workbookFolder.isEmpty() ? settings.workbookFolder
                                                : (appDir.isEmpty() ? QDir::tempPath() : appDir + QStringLiteral("/Tmp")));
    if (!settings.workbookFolder.isEmpty())
        dir.mkpath(QStringLiteral("."));
    const QString stem = QStringLiteral("导出数据-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    for (int k = 1; QFileInfo::exists(path); ++k)
        path = dir.filePath(stem + QLatin1Char('-') + QString::number(k) + QStringLiteral(".xlsx"));
    return path;
}

bool writeCsv(const QString &path, const QAbstractItemModel &model, const QList<ExportColumn> &columns,
              const std::vector<char> &chosen, const ExportSettings &settings, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    const int n = model.rowCount();
    QByteArray out("\xEF\xBB\xBF");
    out += ExportHeaderLine(columns, QLatin1Char(',')).toUtf8() + "\r\n";
    QStringList cells;
    for (int r = 0; r < n; ++r) {
        if (chosen[size_t(r)]) {
            cells.clear();
            for (const ExportColumn &c : columns)
                cells << cellText(model, r, c.column);
            out += CsvDataLine(cells).toUtf8() + "\r\n";
        }
        if (settings.progress && (r + 1) % kProgressStep == 0)
            settings.progress(r + 1, n, kPreparingText);
    }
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
        line += headerCaption(columns, j) + separator;
    return line;
}

QString CsvDataLine(const QStringList &cells)
{
    QString line;
    for (QString cell : cells) {
        cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        line += QLatin1Char('"') + cell + QStringLiteral("\",");
    }
    return oneLine(line);
}

QString NextCsvFilePath(const QString &appDir)
{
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
    if (model.rowCount() == 0 || columns.isEmpty())
        return result;
    FileOpener &opener = settings.opener ? *settings.opener : fileOpener();
    const std::vector<char> chosen = chosenRows(model);
    if (settings.progress)
        settings.progress(0, model.rowCount(), kPreparingText);

    // The workbook gets a second attempt; each failure is logged, then the CSV takes over.
    WorkbookWriter workbook(model, columns, chosen, settings);
    const QString path = settings.workbookPath.isEmpty() ? newWorkbookPath(settings) : settings.workbookPath;
    for (const QString &code : {WorkbookFirstFailureCode, WorkbookSecondFailureCode}) {
        QString error;
        if (workbook.write(path, &error)) {
            result.kind = ExportResult::Kind::Workbook;
            result.path = path;
            result.sheets = workbook.sheetCount();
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
