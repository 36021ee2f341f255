// An Excel 2007 and later workbook (.xlsx: an Office Open XML package) read through QuaZip
// (the zip archive) and QXmlStreamReader (its parts): the sheets of the workbook part in
// their order, shared and inline strings, numbers, booleans (TRUE, FALSE), error values as
// written, and numbers whose cell format is a date or time format (built-in or the
// workbook's own) as dates and times, in the 1900 or the 1904 date system.
//
// Sizes are bounded: a part of the archive above MaxXlsxPartBytes unpacked, or a sheet
// spanning more than MaxSheetCells, is refused with SheetError, not read.
#pragma once

#include "platform/sheetfiles/Workbook.h"

#include <QHash>

namespace xh::sheets {

inline constexpr qint64 MaxXlsxPartBytes = 256LL * 1024 * 1024;

class XlsxWorkbook : public Workbook {
public:
    // Reads the workbook's sheet list, shared strings and cell formats; raises SheetError
    // when the file is no readable .xlsx.
    explicit XlsxWorkbook(const QString &path);

    QStringList sheetNames() const override { return names_; }
    Sheet readSheet(const QString &name) const override;

    // How a cell format shows a number.
    enum class NumberShape { Number, Date, DateTime, Time };
    // The shape of a number format: a built-in one by its id, else its format code.
    static NumberShape ShapeOfFormat(int numFmtId, const QString &formatCode);
    // A serial date and time (days since the date system's start) in the shape.
    static QString SerialText(double serial, NumberShape shape, bool date1904);

private:
    QByteArray part(const QString &name) const;
    bool hasPart(const QString &name) const;

    QString path_;
    QHash<QString, QString> parts_; // the archive's entries by lower-case name
    QStringList names_;
    QStringList sheetParts_;
    QStringList shared_;
    QList<NumberShape> shapes_; // by cell format (xf) index
    bool date1904_ = false;
};

} // namespace xh::sheets
