// What an Excel 97-2003 workbook must be before libfreexl may open it. libfreexl trusts the
// file: it follows sector chains where they point and takes each BIFF record's length and
// each sheet's size as written, so one wrong length (the walk then reads the bytes of cells
// as other records, a second size of a sheet among them) has it free memory it never had.
// The file is checked first, as a compound file (header, sector tables, the chain of every
// sector of the directory and of the workbook stream, each in the file and none twice) and
// as a BIFF stream (every record whole and within the longest a record may be, the records
// whose length is fixed of that length, one size per sheet, no sheet larger than a sheet
// may span).
#pragma once

#include <QByteArray>
#include <QString>

namespace xh::sheets {

// Raises SheetError for a file libfreexl must not be given: "工作簿已损坏：<path>" for
// damage, "工作表过大：<path>" for a sheet beyond MaxSheetCells, and "不是可读取的Excel
// 97-2003工作簿：<path>" for a compound file without a workbook stream.
void CheckXlsFile(const QString &path);
// The same on the file's bytes.
void CheckXlsBytes(const QByteArray &file, const QString &path);

} // namespace xh::sheets
