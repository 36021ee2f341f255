// Export of a list: what a list shows (column captions and cell texts as displayed) goes
// into a new .xlsx workbook that the desktop then opens; when the workbook cannot be
// written, into a CSV file in the application folder instead.
//
// Workbook: worksheets 数据表1, 数据表2, ... of at most rowsPerSheet rows each, the
// header row included; columns whose caption holds one of TextColumnWords are text
// columns ("@"); column width pixels / 10 + 4; a grey centred header; thin borders round
// every filled cell. Every cell is written as a value, never as a formula: a text that
// begins with "=" stays text. Outside text columns a plain decimal number becomes a
// number cell showing the same digits.
//
// CSV: "导出数据.csv" in the application folder, or 导出数据1.csv, 导出数据2.csv, ... when
// taken; UTF-8 with a byte-order mark; every line ends with "," and CR LF.
//
// Rows: when some row of the model is checked (column 0, Qt::CheckStateRole), only the
// checked rows; otherwise every row. CR and LF in a cell become blanks.
#pragma once

#include "FileOpener.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemModel;

namespace xh::office {

// Rows of a worksheet (header included): what the workbook format holds, and what the
// old format held.
inline constexpr int RowsPerSheet = 1048576;
inline constexpr int OldRowsPerSheet = 65536;

// Error-log codes of the two failed attempts at writing the workbook.
inline const QString WorkbookFirstFailureCode = QStringLiteral("90000");
inline const QString WorkbookSecondFailureCode = QStringLiteral("90001");

// Captions holding one of these words make text columns.
extern const QStringList TextColumnWords;

struct ExportColumn {
    int column = 0;  // column of the model
    QString caption; // header text
    int width = 0;   // in pixels; 0 for a hidden column
};

struct ExportSettings {
    QString appDir;                 // the CSV fallback is written here
    QString workbookPath;           // empty: a new file in workbookFolder
    QString workbookFolder;         // where a new workbook goes (made when missing); empty: <appDir>/Tmp
    int rowsPerSheet = RowsPerSheet;
    FileOpener *opener = nullptr;   // nullptr: fileOpener()
    // Gets each failed attempt at writing the workbook: its code and what failed.
    std::function<void(const QString &code, const QString &message)> errorLog;
    // Rows handled so far of the total, and what is being done.
    std::function<void(int done, int total, const QString &text)> progress;
};

struct ExportResult {
    enum class Kind { Nothing, Workbook, Csv, Failed };
    Kind kind = Kind::Nothing;
    QString path;   // the file written
    int sheets = 0; // worksheets of the workbook
    bool opened = false;
    QString error;  // what failed (Failed: neither file could be written)
};

// Exports the model's rows (top level) in the given columns. Nothing is written for a
// model without rows.
ExportResult ExportList(const QAbstractItemModel &model, const QList<ExportColumn> &columns,
                        const ExportSettings &settings);

// The letters of a 1-based column number: 1 "A" ... 26 "Z", 27 "AA" ... 702 "ZZ", 703 "AAA".
QString ExcelColumnName(int n);

bool IsTextColumnCaption(const QString &caption);

// The header line: every caption followed by the separator; a first caption that is
// exactly "ID" is written "[ID]".
QString ExportHeaderLine(const QList<ExportColumn> &columns, QChar separator);
// A CSV data line: every cell in double quotes (quotes inside doubled), each followed by
// ","; then CR and LF become blanks.
QString CsvDataLine(const QStringList &cells);
// The first free name of 导出数据.csv, 导出数据1.csv, 导出数据2.csv, ... in the folder.
QString NextCsvFilePath(const QString &appDir);

} // namespace xh::office
