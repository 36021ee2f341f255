// Reading the worksheets of an Excel 97–2003 workbook (.xls, BIFF) through libfreexl: the
// sheet names, and a sheet's first row as its header with the rows below it, every cell as
// the sheet shows it: whole numbers without decimals ("13905910001", "3"), other numbers in
// their shortest form ("12.5"), dates "yyyy-mm-dd", times "hh:mm:ss", text as it is, an
// empty cell "". Unnamed header cells are called F1, F2, ... by their column.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace xh::office {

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

class SheetReader {
public:
    // Opens the workbook; raises SheetError when the file is no readable .xls.
    explicit SheetReader(const QString &path);
    ~SheetReader();
    SheetReader(const SheetReader &) = delete;
    SheetReader &operator=(const SheetReader &) = delete;

    QStringList sheetNames() const { return names_; }
    // The sheet of that name; raises SheetError when there is none or it cannot be read.
    // Empty rows at the end of the sheet are left out.
    Sheet readSheet(const QString &name) const;

private:
    const void *handle_ = nullptr;
    QStringList names_;
};

// A number as a sheet shows it in its general format.
QString SheetNumberText(double value);

} // namespace xh::office
