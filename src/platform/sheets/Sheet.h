// A worksheet as the data import reads it: its first row as the header and the rows below
// it, every cell as the sheet shows it: whole numbers without decimals ("13905910001", "3"),
// other numbers in their shortest form ("12.5"), dates "yyyy-mm-dd", date and time
// "yyyy-mm-dd hh:mm:ss", times "hh:mm:ss", text as it is, an empty cell "". Unnamed header
// cells are called F1, F2, ... by their column.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace xh::sheets {

// A workbook or sheet that cannot be read.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

struct Sheet {
    QStringList header;      // the first row
    QList<QStringList> rows; // the rows below it (sheet rows 2, 3, ...), each as long as the header
};

// A number as a sheet shows it in its general format.
QString SheetNumberText(double value);

// The sheet of a grid of cell texts (row 0 the header, each row as long as the widest):
// blank header cells named by their column, the header trimmed, empty rows at the end left out.
Sheet SheetOfGrid(QList<QStringList> grid);

// The most cells (rows × columns) a sheet may span; a bigger one is refused, not read.
inline constexpr qint64 MaxSheetCells = 20'000'000;

} // namespace xh::sheets
