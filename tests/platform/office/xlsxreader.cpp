/*
 * Reads an .xlsx file into plain structures, so that tests can check what was really written to
 * disk. readXlsx passes the file's bytes to readZip, which unpacks the parts into memory, and then
 * parses shared strings and styles before the sheets, because cells refer to both by index. Cells
 * are stored under a key made of row and column, both counted from 0, and looked up again by cell
 * and rowTexts. The first failure ends the reading and leaves its text in the book's error, so
 * callers check that before they use the sheets.
 */
#include "xlsxreader.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtEndian>

#include <zlib.h>

namespace xh::test {

namespace {

// ZIP stores its numbers in little-endian order. Neither function checks bounds, so readZip makes
// sure that a record fits before it reads the fields.
quint16 u16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

bool inflateRaw(const QByteArray &in, qsizetype size, QByteArray *out)
{
    out->resize(size);
    z_stream zs{};
    // Negative window bits select a raw deflate stream, without zlib header and checksum, which is
    // how ZIP stores its entries.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef *>(out->data());
    zs.avail_out = uInt(size);
    // The output buffer already has its full size, so a single call with Z_FINISH must reach the
    // end of the stream.
    const int rc = inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    // Both conditions are needed: a stream cut short does not reach its end, and one that ends
    // early does not fill the announced size.
    return rc == Z_STREAM_END && zs.total_out == uLong(size);
}

// The row takes the high 32 bits and the column the low ones: row 1, column 2 gives 4294967298.
// The casts to quint32 keep a negative column from spreading its sign bits over the row.
quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

// "AB12" -> column 27, row 11 (both 0-based).
bool parseRef(QStringView ref, int *row, int *col)
{
    // Base 26 with A = 1: for AB, c is 1 and then 1 * 26 + 2 = 28, which gives column 27 after the
    // final - 1.
    int c = 0, i = 0;
    while (i < ref.size() && ref[i].isUpper())
        c = c * 26 + (ref[i++].unicode() - 'A' + 1);
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // A reference without letters or without a number is refused, and row and col keep their old
    // values.
    if (c == 0 || !ok)
        return false;
    *row = r - 1;
    *col = c - 1;
    return true;
}

QStringList readSharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader x(xml);
    QString cur;
    bool inSi = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("si")) {
            inSi = true;
            cur.clear();
        } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
            // A string with mixed formatting has several t elements in one si; their texts are
            // joined.
            cur += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
            inSi = false;
            // Cells refer to a string by its position, so an si without text is added too, as an
            // empty string.
            out << cur;
        }
    }
    return out;
}

QList<XlsxStyle> readStyles(const QByteArray &xml)
{
    // Formats, fills and borders are collected first and copied into the cell styles when cellXfs
    // is reached; this relies on styles.xml listing them before it.
    QMap<int, QString> numFmts;
    QList<QString> fills;
    QList<XlsxStyle> borders;
    QList<XlsxStyle> xfs;
    QXmlStreamReader x(xml);
    QString section;
    while (!x.atEnd()) {
        x.readNext();
        // Leaving a section matters because xf, fill and border also occur elsewhere in the part,
        // in cellStyleXfs and dxfs. Counting those would shift the indexes.
        if (x.isEndElement() && (x.name() == QLatin1String("fills") || x.name() == QLatin1String("borders")
                                 || x.name() == QLatin1String("cellXfs")))
            section.clear();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        const QStringView n = x.name();
        if (n == QLatin1String("numFmt")) {
            // Built-in formats such as 49 have no numFmt element; for them the style carries the
            // id and an empty format text.
            numFmts.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        } else if (n == QLatin1String("fills") || n == QLatin1String("borders") || n == QLatin1String("cellXfs")) {
            section = n.toString();
        } else if (section == QLatin1String("fills") && n == QLatin1String("fill")) {
            // A fill without a foreground colour still takes its place in the list, since fillId
            // is a position.
            fills << QString();
        } else if (section == QLatin1String("fills") && n == QLatin1String("fgColor") && !fills.isEmpty()) {
            fills.last() = a.value(QLatin1String("rgb")).toString();
        } else if (section == QLatin1String("borders") && n == QLatin1String("border")) {
            borders << XlsxStyle{};
        } else if (section == QLatin1String("borders") && !borders.isEmpty()
                   && (n == QLatin1String("left") || n == QLatin1String("right") || n == QLatin1String("top")
                       || n == QLatin1String("bottom"))) {
            const QString style = a.value(QLatin1String("style")).toString();
            XlsxStyle &b = borders.last();
            (n == QLatin1String("left") ? b.leftBorder : n == QLatin1String("right") ? b.rightBorder
                 : n == QLatin1String("top")                                         ? b.topBorder
                                                                                     : b.bottomBorder) = style;
        } else if (section == QLatin1String("cellXfs") && n == QLatin1String("xf")) {
            XlsxStyle s;
            s.numFmtId = a.value(QLatin1String("numFmtId")).toInt();
            s.numFmt = numFmts.value(s.numFmtId);
            s.fillRgb = fills.value(a.value(QLatin1String("fillId")).toInt());
            const XlsxStyle b = borders.value(a.value(QLatin1String("borderId")).toInt());
            s.leftBorder = b.leftBorder;
            s.rightBorder = b.rightBorder;
            s.topBorder = b.topBorder;
            s.bottomBorder = b.bottomBorder;
            xfs << s;
        } else if (section == QLatin1String("cellXfs") && n == QLatin1String("alignment") && !xfs.isEmpty()) {
            // The alignment is a child of the xf added last.
            xfs.last().horizontal = a.value(QLatin1String("horizontal")).toString();
        }
    }
    return xfs;
}

// Parses one worksheet part. A parse error is returned in the sheet's name, which otherwise stays
// empty until readXlsx fills it.
XlsxSheet readSheet(const QByteArray &xml, const QStringList &shared)
{
    XlsxSheet sheet;
    QXmlStreamReader x(xml);
    XlsxCell cur;
    int row = -1, col = -1, lastCountedRow = -1;
    bool inCell = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto a = x.attributes();
            if (x.name() == QLatin1String("col")) {
                const int mn = a.value(QLatin1String("min")).toInt(), mx = a.value(QLatin1String("max")).toInt();
                // One col element covers a range, counted from 1 with both ends included: min 2
                // and max 3 fill columns 1 and 2 here.
                for (int c = mn; c <= mx; ++c) {
                    sheet.colWidths.insert(c - 1, a.value(QLatin1String("width")).toDouble());
                    if (a.hasAttribute(QLatin1String("style")))
                        sheet.colStyles.insert(c - 1, a.value(QLatin1String("style")).toInt());
                }
            } else if (x.name() == QLatin1String("c")) {
                // A cell whose reference cannot be parsed leaves inCell false, so its content is
                // passed over.
                inCell = parseRef(a.value(QLatin1String("r")), &row, &col);
                cur = XlsxCell{};
                // A cell without a t attribute is a number by the file format.
                cur.type = a.hasAttribute(QLatin1String("t")) ? a.value(QLatin1String("t")).toString() : QStringLiteral("n");
                cur.style = a.value(QLatin1String("s")).toInt();
            } else if (inCell && x.name() == QLatin1String("f")) {
                cur.formula = true;
            } else if (inCell && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
                // Shared strings and numbers stand in v, inline strings in t, possibly in several
                // pieces.
                cur.value += x.readElementText();
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c") && inCell) {
            // For type s the value read so far is an index, replaced here by the text it points
            // to.
            if (cur.type == QLatin1String("s"))
                cur.value = shared.value(cur.value.toInt());
            sheet.cells.insert(key(row, col), cur);
            // Counts rows that hold at least one cell. The cells of a row must stand together, as
            // they do inside a row element, or the row would count twice.
            if (row != lastCountedRow) {
                ++sheet.rows;
                lastCountedRow = row;
            }
            sheet.lastRow = qMax(sheet.lastRow, row);
            inCell = false;
        }
    }
    if (x.hasError())
        sheet.name = QStringLiteral("<xml error: %1>").arg(x.errorString());
    return sheet;
}

} // namespace

QMap<QString, QByteArray> readZip(const QByteArray &zip, QString *error)
{
    QMap<QString, QByteArray> out;
    // The end-of-central-directory record: the last "PK\5\6" at least 22 bytes from the end.
    qsizetype eocd = -1;
    // A comment of up to 65,535 bytes may follow the 22-byte record, so the search runs backwards
    // over that range at most.
    for (qsizetype i = zip.size() - 22; i >= 0 && i >= zip.size() - 22 - 65535; --i)
        if (u32(zip, i) == 0x06054b50) {
            eocd = i;
            break;
        }
    if (eocd < 0) {
        *error = QStringLiteral("no end of central directory");
        return {};
    }
    const int entries = u16(zip, eocd + 10);
    qsizetype at = u32(zip, eocd + 16);
    for (int e = 0; e < entries; ++e) {
        if (at + 46 > zip.size() || u32(zip, at) != 0x02014b50) {
            *error = QStringLiteral("bad central directory entry %1").arg(e);
            return {};
        }
        const int method = u16(zip, at + 10);
        // The sizes come from the central directory, because the local header may hold zeros when
        // the entry was written as a stream.
        const qsizetype packed = u32(zip, at + 20), size = u32(zip, at + 24);
        const int nameLen = u16(zip, at + 28), extraLen = u16(zip, at + 30), commentLen = u16(zip, at + 32);
        const qsizetype local = u32(zip, at + 42);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLen));
        // Moves on to the next directory entry; the fields of this one have been read by now.
        at += 46 + nameLen + extraLen + commentLen;
        if (local + 30 > zip.size() || u32(zip, local) != 0x04034b50) {
            *error = QStringLiteral("bad local header of %1").arg(name);
            return {};
        }
        // The local header has its own name and extra lengths, and the extra field may differ from
        // the one in the directory, so the data start is worked out from here.
        const qsizetype data = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
        const QByteArray raw = zip.mid(data, packed);
        QByteArray content;
        // 0 is stored, 8 is deflate; other methods are reported as an error.
        if (method == 0) {
            content = raw;
        } else if (method != 8 || !inflateRaw(raw, size, &content)) {
            *error = QStringLiteral("cannot unpack %1").arg(name);
            return {};
        }
        out.insert(name, content);
    }
    return out;
}

// Returns null for a cell that the file does not contain. The pointer leads into the sheet's own
// storage, so it must not be used after the sheet is changed or gone.
const XlsxCell *XlsxSheet::cell(int row, int col) const
{
    const auto it = cells.constFind(key(row, col));
    return it == cells.cend() ? nullptr : &*it;
}

QStringList XlsxSheet::rowTexts(int row, int n) const
{
    QStringList out;
    for (int c = 0; c < n; ++c) {
        const XlsxCell *x = cell(row, c);
        // A missing cell and an empty one both give an empty string; cell tells them apart.
        out << (x ? x->value : QString());
    }
    return out;
}

const XlsxStyle &XlsxBook::style(int index) const
{
    // Static, so that the returned reference stays valid for an index out of range, such as the -1
    // a caller passes for no style.
    static const XlsxStyle none;
    return index >= 0 && index < styles.size() ? styles[index] : none;
}

XlsxBook readXlsx(const QString &path)
{
    XlsxBook book;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        book.error = QStringLiteral("cannot open %1").arg(path);
        return book;
    }
    const QMap<QString, QByteArray> parts = readZip(f.readAll(), &book.error);
    if (!book.ok())
        return book;
    // A missing part gives empty bytes and so an empty list; a workbook with inline strings alone
    // still reads.
    const QStringList shared = readSharedStrings(parts.value(QStringLiteral("xl/sharedStrings.xml")));
    book.styles = readStyles(parts.value(QStringLiteral("xl/styles.xml")));
    // Sheets in workbook order; the writer names their parts sheet1.xml, sheet2.xml, ...
    QXmlStreamReader x(parts.value(QStringLiteral("xl/workbook.xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
            // The part number follows from the sheets read so far: none yet gives sheet1.xml.
            const int k = int(book.sheets.size()) + 1;
            const QString part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(k);
            if (!parts.contains(part)) {
                book.error = QStringLiteral("missing %1").arg(part);
                return book;
            }
            XlsxSheet sheet = readSheet(parts.value(part), shared);
            // At this point a name can only be the parse error set by readSheet; the real name
            // comes from workbook.xml below.
            if (!sheet.name.isEmpty()) {
                book.error = sheet.name;
                return book;
            }
            sheet.name = x.attributes().value(QLatin1String("name")).toString();
            book.sheets << sheet;
        }
    }
    // A missing workbook.xml also ends here, since no sheet element was found.
    if (book.sheets.isEmpty())
        book.error = QStringLiteral("no sheets");
    return book;
}

} // namespace xh::test
