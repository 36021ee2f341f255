// Reads back an .xlsx for tests: the zip container through zlib, then the sheet names,
// column widths and formats, cells and cell formats from the workbook's XML parts.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

namespace xh::test {

// Every entry of a zip archive (stored or deflated) by name; empty with error set when
// the archive cannot be read.
QMap<QString, QByteArray> readZip(const QByteArray &archive, QString *error);

struct XlsxCell {
    QString type;        // "s", "inlineStr", "str", "n" (the default), "b", ...
    int style = 0;       // index into XlsxBook::styles
    QString value;       // the text or the number as written
    bool formula = false;
};

struct XlsxStyle {
    int numFmtId = 0;    // 49 is "@" (text)
    QString numFmt;      // the pattern of a custom number format
    QString fillRgb;     // fill colour of a solid fill ("FF808080"), empty for none
    QString leftBorder;  // border styles, empty for none
    QString rightBorder;
    QString topBorder;
    QString bottomBorder;
    QString horizontal;  // horizontal alignment, empty for the default
};

struct XlsxSheet {
    QString name;
    QMap<int, double> colWidths;   // 0-based column -> width
    QMap<int, int> colStyles;      // 0-based column -> style index
    QHash<quint64, XlsxCell> cells;
    int rows = 0;                  // rows holding at least one cell
    int lastRow = -1;              // 0-based

    const XlsxCell *cell(int row, int col) const;
    // The texts of one 0-based row, columns 0..n-1 (empty for missing cells).
    QStringList rowTexts(int row, int n) const;
};

struct XlsxBook {
    QString error;
    QList<XlsxSheet> sheets;
    QList<XlsxStyle> styles;

    bool ok() const { return error.isEmpty(); }
    const XlsxStyle &style(int index) const;
};

XlsxBook readXlsx(const QString &path);

} // namespace xh::test
