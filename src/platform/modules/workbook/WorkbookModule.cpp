// The workbook module: the list export's .xlsx files written through libxlsxwriter, every
// cell as a value (ExportList.h says how each one reads).
#include "WorkbookModule.h"

#include "platform/office/ExportCells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <type_traits>

namespace xh::office {

namespace {

// The longest text a cell holds, in characters.
constexpr int kCellTextMax = 32767;
// The built-in number format "@" (text).
constexpr uint8_t kTextFormatIndex = 49;
// Excel's colour index 16.
constexpr lxw_color_t kHeaderGrey = 0x808080;

// A plain decimal number: optional minus, no leading zeros, at most 15 digits (the
// precision a number cell keeps). decimals < 0 when the text is none.
struct PlainNumber {
    double value = 0;
    int decimals = -1;
};

// Decides whether a text can become a number cell without showing differently: "-12.50" gives
// -12.5 with 2 decimals, while "007", "+5", "1,000" and "1e3" keep decimals at -1 and so stay
// text.
PlainNumber plainNumber(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^-?(?:0|[1-9][0-9]*)(?:\\.([0-9]+))?$"));
    PlainNumber out;
    // 15 digits, a minus and a point make 17 characters, so a longer text cannot qualify and skips
    // the match.
    if (text.isEmpty() || text.size() > 17)
        return out;
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return out;
    // A zero before the point counts too: "0.12345678901234" has 15 digits and passes, one more
    // decimal makes it text.
    int digits = 0;
    for (QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    if (digits > 15)
        return out;
    bool ok = false;
    out.value = text.toDouble(&ok);
    // The group is missing in a whole number and its length is then 0, so "12" counts as a number
    // with 0 decimals.
    if (ok)
        out.decimals = int(m.capturedLength(1));
    return out;
}

// What a workbook cell may hold: one line, no control characters, at most kCellTextMax.
QByteArray cellUtf8(QString text)
{
    text = ExportOneLine(text);
    // CR and LF are blanks already; of the other control characters the tab alone is kept.
    for (QChar &c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    // Measured before the conversion to UTF-8, where one character may take several bytes.
    // libxlsxwriter refuses a longer string, which would leave the cell out.
    if (text.size() > kCellTextMax)
        text.truncate(kCellTextMax);
    return text.toUtf8();
}

// Writes one workbook from a job: write() makes the formats, then gives each worksheet its slice
// of the model's rows, and closing the workbook produces the file. The formats belong to the
// lxw_workbook, so the pointers kept here are of no use once it is closed.
class WorkbookWriter {
public:
    // Keeps references only: the job and all it refers to must outlive the writer.
    explicit WorkbookWriter(const WorkbookJob &job)
        : model_(job.model), columns_(job.columns), chosen_(job.chosen), textColumn_(job.textColumns), job_(job)
    {
    }

    // Writes the whole workbook; false with what failed.
    bool write(const QString &path, QString *error)
    {
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            *error = QStringLiteral("无法创建目录：%1").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
            return false;
        }
        lxw_workbook_options options{};
        // In this mode libxlsxwriter holds one row in memory and puts it away when a later one
        // begins, so cells must be written in row order; a cell for an earlier row would be lost.
        options.constant_memory = LXW_TRUE;
        const QByteArray fileName = QFile::encodeName(path);
        lxw_workbook *wb = workbook_new_opt(fileName.constData(), &options);
        if (!wb) {
            *error = QStringLiteral("无法创建工作簿：%1").arg(QDir::toNativeSeparators(path));
            return false;
        }
        makeFormats(wb);
        const int sheets = ExportSheetCount(model_.rowCount(), job_.rowsPerSheet);
        // The header takes one row of each sheet: 65536 asked leaves 65535 for data, so 70000
        // model rows make two sheets, rows [0, 65535) and [65535, 70000).
        const int perSheet = ExportRowsPerSheet(job_.rowsPerSheet) - 1;
        const int n = model_.rowCount();
        for (int s = 1; s <= sheets; ++s) {
            const QByteArray name = (QStringLiteral("数据表") + QString::number(s)).toUtf8();
            lxw_worksheet *ws = workbook_add_worksheet(wb, name.constData());
            if (!ws)
                continue;
            // The slices count model rows, chosen or not, so a sheet whose slice has no chosen row
            // holds the header alone.
            const int first = (s - 1) * perSheet;
            writeSheet(ws, first, qMin(n, first + perSheet));
        }
        // Reported before the close, because closing assembles the file and can take long without
        // further progress.
        report(n, ExportWorkbookText);
        // Frees the workbook and its formats whether or not it succeeds; wb must not be used after
        // this.
        const lxw_error e = workbook_close(wb);
        if (e != LXW_NO_ERROR) {
            *error = QString::fromUtf8(lxw_strerror(e));
            // Keeps the promise that a failure leaves no file, also for a further attempt at the
            // same path.
            QFile::remove(path);
            return false;
        }
        return true;
    }

private:
    void report(int done, const QString &text) const
    {
        if (job_.progress)
            job_.progress(done, model_.rowCount(), text);
    }

    // In header_ and cell_, index 0 is the ordinary format and 1 the text format. columnText_ has
    // no border, so the unused cells under the list in a text column are text but stay unframed.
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
        // Formats cached for an earlier workbook would be dangling here.
        numberFormats_.clear();
    }

    // Number cells show as many decimals as the list showed.
    lxw_format *numberFormat(int decimals)
    {
        // Whole numbers share the ordinary bordered format.
        if (decimals <= 0)
            return cell_[0];
        // One format serves all cells with the same number of decimals; the 15-digit limit keeps
        // that to 1 to 14 decimals.
        if (lxw_format *f = numberFormats_.value(decimals))
            return f;
        lxw_format *f = workbook_add_format(wb_);
        format_set_border(f, LXW_BORDER_THIN);
        // Two decimals give "0.00", so a listed "12.50" does not shrink to 12.5.
        const QByteArray pattern = "0." + QByteArray(decimals, '0');
        format_set_num_format(f, pattern.constData());
        numberFormats_.insert(decimals, f);
        return f;
    }

    // The header and the chosen rows of list rows [first, end).
    void writeSheet(lxw_worksheet *ws, int first, int end)
    {
        for (int j = 0; j < columns_.size(); ++j) {
            // The division is between integers: 125 pixels give 12 + 4 = 16, and a hidden column
            // of width 0 still gets 4.
            const double width = qMax(0, columns_[j].width) / 10 + 4;
            worksheet_set_column(ws, lxw_col_t(j), lxw_col_t(j), width, textColumn_[size_t(j)] ? columnText_ : nullptr);
        }
        for (int j = 0; j < columns_.size(); ++j)
            worksheet_write_string(ws, 0, lxw_col_t(j), cellUtf8(ExportHeaderCaption(columns_, j)).constData(),
                                   header_[textColumn_[size_t(j)] ? 1 : 0]);
        // Sheet row, apart from the model row r: it advances for chosen rows only, so skipped rows
        // leave no gap below the header in row 0.
        lxw_row_t row = 1;
        for (int r = first; r < end; ++r) {
            if (chosen_[size_t(r)]) {
                for (int j = 0; j < columns_.size(); ++j)
                    writeCell(ws, row, lxw_col_t(j), ExportCellText(model_, r, columns_[j].column), textColumn_[size_t(j)]);
                ++row;
            }
            // Counts skipped rows as well, since the total reported is the model's row count.
            if ((r + 1) % ExportProgressStep == 0)
                report(r + 1, ExportPreparingText);
        }
    }

    // Tries a number first, except in text columns, where a long code must stay as typed; whatever
    // is no plain number goes through cellUtf8 as a string.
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
        // A blank cell with a format still gets its border, so empty cells do not break the grid.
        if (utf8.isEmpty())
            worksheet_write_blank(ws, row, col, format);
        else
            worksheet_write_string(ws, row, col, utf8.constData(), format);
    }

    const QAbstractItemModel &model_;
    const QList<ExportColumn> &columns_;
    const std::vector<char> &chosen_;
    const std::vector<bool> &textColumn_;
    const WorkbookJob &job_;
    lxw_workbook *wb_ = nullptr;
    lxw_format *columnText_ = nullptr;
    lxw_format *header_[2] = {nullptr, nullptr};
    lxw_format *cell_[2] = {nullptr, nullptr};
    QHash<int, lxw_format *> numberFormats_;
};

} // namespace

} // namespace xh::office

// A new writer serves each call, so a repeated attempt carries over no formats from the one
// before.
extern "C" Q_DECL_EXPORT bool xh_write_workbook(const xh::office::WorkbookJob &job, const QString &path, QString *error)
{
    return xh::office::WorkbookWriter(job).write(path, error);
}

// The entry's type as the list export calls it.
static_assert(std::is_same_v<decltype(&xh_write_workbook), xh::office::WriteWorkbook>);
