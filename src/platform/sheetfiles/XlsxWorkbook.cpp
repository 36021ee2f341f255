/*
 * Opens the workbook once in the constructor to index the archive, and follows the package's
 * relations from the workbook part to the sheets, shared strings and styles. What the constructor
 * collects is then only read: readSheet turns one sheet's XML into cell texts and hands them to
 * SheetOfGrid. Each part is unpacked whole by part(), which opens the archive anew for every call.
 * A numeric cell takes its text in two steps: its style index picks a shape that ShapeOfFormat
 * worked out beforehand, and SerialText writes the number in that shape. Failures found here are
 * raised as SheetError.
 */
#include "platform/sheetfiles/XlsxWorkbook.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>
#include <QXmlStreamReader>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace xh::sheets {

namespace {

// The largest cell reference of a worksheet: column XFD, row 1048576.
constexpr int XlsxMaxColumns = 16384;
// Both limits are counts, so a zero-based column or row is valid only below them.
constexpr int XlsxMaxRows = 1048576;

struct XlsxRelation {
    QString id, type, target;
};

// Raises SheetError with the words and the file's path, for failures that concern the workbook as
// a whole.
[[noreturn]] void xlsxFail(const QString &what, const QString &path)
{
    throw SheetError(QStringLiteral("%1：%2").arg(what, path));
}

QList<XlsxRelation> xlsxRelations(const QByteArray &xml)
{
    QList<XlsxRelation> out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = x.attributes();
        // External targets, such as web links, name nothing inside the archive and are left out.
        if (a.value(QLatin1String("TargetMode")) != QLatin1String("External"))
            out << XlsxRelation{a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                                a.value(QLatin1String("Target")).toString()};
    }
    if (x.hasError())
        throw SheetError(QStringLiteral("工作簿的关系部件已损坏"));
    return out;
}

// A relation's target as a part name: absolute ("/xl/...") or relative to the source's folder.
QString xlsxTargetPart(const QString &sourceFolder, const QString &target)
{
    // In the folder "xl", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", while
    // "/xl/styles.xml" only loses its slash. Archive entries carry no leading slash, so the result
    // can be looked up by hasPart and part.
    QString name = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                   : sourceFolder.isEmpty()          ? QDir::cleanPath(target)
                                                     : QDir::cleanPath(sourceFolder + QLatin1Char('/') + target);
    while (name.startsWith(QLatin1String("./")))
        name = name.mid(2);
    return name;
}

// The part's name up to its last slash: "xl/workbook.xml" gives "xl", and a name without a slash
// gives an empty folder.
QString xlsxFolderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// The relations of a part lie in a _rels folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels".
QString xlsxRelsOf(const QString &part)
{
    const QString folder = xlsxFolderOf(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

// Compares only the end of the type, so the namespace in front of it does not matter. The pointer
// refers into the given list, which must outlive it; it is null when no relation matches.
const XlsxRelation *xlsxRelationOfType(const QList<XlsxRelation> &rels, QLatin1String typeEnd)
{
    for (const XlsxRelation &r : rels)
        if (r.type.endsWith(typeEnd))
            return &r;
    return nullptr;
}

// The attribute r:id (in the relationships namespace, whatever its prefix).
QString xlsxRelationId(const QXmlStreamAttributes &attributes)
{
    // Asking for a namespace keeps a plain, unprefixed id attribute from being taken for the
    // relation's.
    for (const QXmlStreamAttribute &a : attributes)
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
            return a.value().toString();
    return {};
}

bool xlsxTrue(QStringView v)
{
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The text of a string item (<si> or <is>) whose start the reader stands on: its <t>
// elements, without the phonetic runs (<rPh>). The reader ends on the item's end.
QString xlsxStringItem(QXmlStreamReader &x)
{
    QString text;
    // Depth counts the open elements, the item itself included. The calls for rPh and t consume
    // their own end tags, so only other elements, such as the rich text run r, raise it. An item
    // with two runs "ab" and "c" gives "abc".
    int depth = 1;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh"))
                x.skipCurrentElement();
            else if (x.name() == QLatin1String("t"))
                text += x.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                ++depth;
        } else if (x.isEndElement()) {
            --depth;
        }
    }
    return text;
}

// Splits "A12" into column 0 and row 11; false when it is no cell reference in range.
bool xlsxCellReference(QStringView ref, int *column, int *row)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Letters are digits of base 26 running from 1 to 26: "AB" is 1 * 26 + 2 = 28, hence
        // column 27 counted from zero. "XFD" gives 16384, the largest allowed. Checking at each
        // letter also keeps a long run of letters from overflowing.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > XlsxMaxColumns)
            return false;
        ++i;
    }
    // Letters alone or digits alone are no cell reference. The outputs are written only after
    // every check has passed, so a caller's defaults survive a failure.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1 || r > XlsxMaxRows)
        return false;
    *column = int(c - 1);
    *row = int(r - 1);
    return true;
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString &path) : path_(path)
{
    {
        QuaZip zip(path);
        if (!zip.open(QuaZip::mdUnzip))
            xlsxFail(QStringLiteral("不是可读取的Excel工作簿"), path);
        // Keyed by lower case, since the relations may spell a part's name in another case than
        // the archive does. The value keeps the archive's own spelling, which part() needs to find
        // the entry.
        for (const QString &entry : zip.getFileNameList())
            parts_.insert(entry.toLower(), entry);
        zip.close();
    }
    // The package's relations name the workbook part; its relations the sheets, the shared
    // strings and the styles.
    QString workbook = QStringLiteral("xl/workbook.xml");
    // Without package relations, or without a matching one, the customary xl/workbook.xml is
    // tried.
    if (hasPart(QStringLiteral("_rels/.rels"))) {
        const QList<XlsxRelation> packageRels = xlsxRelations(part(QStringLiteral("_rels/.rels")));
        if (const XlsxRelation *r = xlsxRelationOfType(packageRels, QLatin1String("/officeDocument")))
            workbook = xlsxTargetPart(QString(), r->target);
    }
    if (!hasPart(workbook))
        xlsxFail(QStringLiteral("不是可读取的Excel工作簿"), path);
    const QString folder = xlsxFolderOf(workbook);
    // A workbook part without relations is accepted here; its sheets are then listed but have no
    // part to read.
    const QList<XlsxRelation> rels = hasPart(xlsxRelsOf(workbook)) ? xlsxRelations(part(xlsxRelsOf(workbook))) : QList<XlsxRelation>();

    QXmlStreamReader x(part(workbook));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("workbookPr")) {
            // Decides which day serial 0 stands for in SerialText; without the attribute the 1900
            // system applies.
            date1904_ = xlsxTrue(x.attributes().value(QLatin1String("date1904")));
        } else if (x.name() == QLatin1String("sheet")) {
            // A sheet names its part only indirectly: its r:id is looked up among the workbook's
            // relations.
            const QString id = xlsxRelationId(x.attributes());
            QString target;
            for (const XlsxRelation &r : rels)
                if (r.id == id)
                    target = xlsxTargetPart(folder, r.target);
            // names_ and sheetParts_ are parallel lists. A sheet whose relation is not found still
            // adds an empty part name, so the indexes stay aligned, and readSheet refuses that
            // sheet alone.
            names_ << x.attributes().value(QLatin1String("name")).toString();
            sheetParts_ << target;
        }
    }
    if (x.hasError())
        xlsxFail(QStringLiteral("工作簿已损坏"), path);

    // Cells refer to shared strings by position, so every si adds one entry, even an empty one.
    // The relation is optional, but once it is there its part must exist, or part() raises an
    // error.
    if (const XlsxRelation *r = xlsxRelationOfType(rels, QLatin1String("/sharedStrings"))) {
        QXmlStreamReader s(part(xlsxTargetPart(folder, r->target)));
        while (!s.atEnd()) {
            s.readNext();
            if (s.isStartElement() && s.name() == QLatin1String("si"))
                shared_ << xlsxStringItem(s);
        }
        if (s.hasError())
            xlsxFail(QStringLiteral("工作簿的共享文本已损坏"), path);
    }

    if (const XlsxRelation *r = xlsxRelationOfType(rels, QLatin1String("/styles"))) {
        // Codes and cell formats are collected first and joined after the loop, so the result does
        // not depend on which of them the part lists first.
        QHash<int, QString> codes;
        QList<int> formats;
        QXmlStreamReader s(part(xlsxTargetPart(folder, r->target)));
        // Elements named xf also stand in other lists of the styles part, but a cell's style index
        // counts only those within cellXfs.
        bool inCellFormats = false;
        while (!s.atEnd()) {
            s.readNext();
            if (s.isStartElement()) {
                const QXmlStreamAttributes a = s.attributes();
                if (s.name() == QLatin1String("numFmt"))
                    codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
                else if (s.name() == QLatin1String("cellXfs"))
                    inCellFormats = true;
                else if (inCellFormats && s.name() == QLatin1String("xf"))
                    formats << a.value(QLatin1String("numFmtId")).toInt();
            } else if (s.isEndElement() && s.name() == QLatin1String("cellXfs")) {
                inCellFormats = false;
            }
        }
        if (s.hasError())
            xlsxFail(QStringLiteral("工作簿的格式已损坏"), path);
        // An id without a code of its own passes an empty string, and ShapeOfFormat then judges by
        // the id alone.
        for (int id : formats)
            shapes_ << ShapeOfFormat(id, codes.value(id));
    }
}

bool XlsxWorkbook::hasPart(const QString &name) const
{
    return parts_.contains(name.toLower());
}

// Unpacks one part into memory, or raises SheetError when it is missing, larger than
// MaxXlsxPartBytes or damaged.
QByteArray XlsxWorkbook::part(const QString &name) const
{
    const QString entry = parts_.value(name.toLower());
    if (entry.isEmpty())
        xlsxFail(QStringLiteral("工作簿缺少部件 %1").arg(name), path_);
    QuaZip zip(path_);
    // The entry is the spelling stored in parts_, so an exact match is right here.
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(entry, QuaZip::csSensitive))
        xlsxFail(QStringLiteral("无法读取工作簿"), path_);
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info) || qint64(info.uncompressedSize) > MaxXlsxPartBytes)
        xlsxFail(QStringLiteral("工作簿的部件过大或已损坏"), path_);
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        xlsxFail(QStringLiteral("无法读取工作簿"), path_);
    // The stated size may lie: it only sizes the buffer, never beyond the bound, and never more
    // than the bound is read. (Asking the device for the bound at once would have it allocate
    // the whole bound for every part, however small.)
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(qint64(info.uncompressedSize), MaxXlsxPartBytes)));
    char chunk[64 * 1024];
    bool whole = true;
    for (;;) {
        const qint64 n = file.read(chunk, qint64(sizeof chunk));
        // Checked before appending, so the buffer never grows past the bound.
        if (n < 0 || bytes.size() + n > MaxXlsxPartBytes) {
            whole = false;
            break;
        }
        if (n == 0)
            break;
        bytes.append(chunk, qsizetype(n));
    }
    whole = whole && file.atEnd();
    // The archive library compares the checksum when a fully read entry is closed, so the error
    // must be asked for after close() and not before.
    file.close();
    if (!whole || file.getZipError() != UNZ_OK)
        xlsxFail(QStringLiteral("工作簿的部件过大或已损坏"), path_);
    return bytes;
}

// The id is tried first, because built-in formats need no code in the file. Otherwise the letters
// left in the code decide: "yyyy/m/d h:mm" is DateTime, "[h]:mm" is Time, "0.00" is Number.
XlsxWorkbook::NumberShape XlsxWorkbook::ShapeOfFormat(int id, const QString &code)
{
    // The built-in formats, the Chinese ones among them.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) || id == 57 || id == 58)
        return NumberShape::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
        return NumberShape::Time;
    if (id == 22)
        return NumberShape::DateTime;
    if (code.isEmpty())
        return NumberShape::Number;
    // The first section of the code, without quoted text, escaped characters, fills and
    // paddings, and bracketed parts other than elapsed times ([h], [mm], [ss]).
    QString plain;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i);
        if (quoted) {
            // Inside quotes everything is dropped up to the closing quote, so a literal text such
            // as "days" does not turn a number into a date.
            quoted = ch != QLatin1Char('"');
            continue;
        }
        if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(';')) {
            break;
        } else if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) {
            // Each of these marks takes the next character with it, so "\d" adds no d.
            ++i;
        } else if (ch == QLatin1Char('[')) {
            const qsizetype close = code.indexOf(QLatin1Char(']'), i);
            const QString inner = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            // Accepts a bracket holding one repeated letter h, m or s. Colours, conditions and
            // locales, such as [Red] or [$-804], fail this test and leave nothing behind.
            if (!inner.isEmpty() && (inner.at(0) == QLatin1Char('h') || inner.at(0) == QLatin1Char('m') || inner.at(0) == QLatin1Char('s'))
                && inner.count(inner.at(0)) == inner.size())
                plain += inner;
            // With no closing bracket the rest of the code was taken as the inner part, so nothing
            // remains to scan.
            if (close < 0)
                break;
            i = close;
        } else {
            plain += ch.toLower();
        }
    }
    // The letter m is ambiguous, month or minute. It counts as a month only when neither h nor s
    // is present and no digit placeholder stands in the code: "mm:ss" is Time, "m" alone is Date.
    const bool time = plain.contains(QLatin1Char('h')) || plain.contains(QLatin1Char('s'));
    const bool date = plain.contains(QLatin1Char('y')) || plain.contains(QLatin1Char('d'))
                      || (!time && plain.contains(QLatin1Char('m')) && !plain.contains(QLatin1Char('0')) && !plain.contains(QLatin1Char('#')));
    if (date && time)
        return NumberShape::DateTime;
    if (date)
        return NumberShape::Date;
    if (time)
        return NumberShape::Time;
    return NumberShape::Number;
}

QString XlsxWorkbook::SerialText(double serial, NumberShape shape, bool date1904)
{
    // Beyond 9999-12-31 or before the start a date format shows no date: the number stays.
    if (shape == NumberShape::Number || !std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return SheetNumberText(serial);
    // Rounds to whole seconds before splitting off the days, so that a carry reaches the date.
    // Serial 0.999999 is 86399.91 seconds, rounds to 86400 and becomes day 1 at 00:00:00, not a
    // time of 24:00:00.
    const qint64 seconds = std::llround(serial * 86400.0);
    const qint64 days = seconds / 86400;
    const int rest = int(seconds % 86400);
    // The 1900 system counts a 29 February 1900 that never was (day 60).
    const QDate start = date1904 ? QDate(1904, 1, 1) : days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QString date = start.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = QTime(0, 0).addSecs(rest).toString(QStringLiteral("hh:mm:ss"));
    switch (shape) {
    case NumberShape::Date:
        return date;
    case NumberShape::Time:
        return time;
    // Only DateTime gets here, since Number has returned above.
    default:
        return date + QLatin1Char(' ') + time;
    }
}

// Reads the sheet in two passes: the XML into a sparse map, then the map into a full grid once its
// extent is known. If names repeat, the first sheet of that name is read.
Sheet XlsxWorkbook::readSheet(const QString &name) const
{
    const qsizetype index = names_.indexOf(name);
    if (index < 0 || name.isEmpty())
        throw SheetError(QStringLiteral("工作表不存在：%1").arg(name));
    if (sheetParts_.at(index).isEmpty() || !hasPart(sheetParts_.at(index)))
        throw SheetError(QStringLiteral("无法打开工作表：%1").arg(name));
    const QByteArray xml = part(sheetParts_.at(index));

    // The cells that show something, by row and column.
    std::map<int, std::map<int, QString>> cells;
    // Counts the stored cells, which bounds the map's memory while the extent is still unknown.
    qint64 count = 0;
    int lastRow = -1, lastColumn = -1;
    // The position for rows and cells that state none: a row follows the previous one, and a cell
    // follows the cell before it in its row.
    int row = -1, nextColumn = 0;
    QXmlStreamReader x(xml);
    const auto bad = [&] { throw SheetError(QStringLiteral("无法读取工作表：%1").arg(name)); };
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            const QStringView r = x.attributes().value(QLatin1String("r"));
            bool ok = true;
            // The attribute counts from 1. Starting from -1, a first row without it becomes row 0.
            row = r.isEmpty() ? row + 1 : r.toInt(&ok) - 1;
            if (!ok || row < 0 || row >= XlsxMaxRows)
                bad();
            nextColumn = 0;
        } else if (x.name() == QLatin1String("c")) {
            const QXmlStreamAttributes a = x.attributes();
            int column = nextColumn, cellRow = row < 0 ? 0 : row;
            const QStringView ref = a.value(QLatin1String("r"));
            // A stated reference replaces both the running column and the row. After "C5", a cell
            // without a reference is taken as column D.
            if (!ref.isEmpty() && !xlsxCellReference(ref, &column, &cellRow))
                bad();
            // A cell without a reference that follows column XFD would lie outside the sheet;
            // xlsxCellReference has not checked this case.
            if (column >= XlsxMaxColumns)
                bad();
            nextColumn = column + 1;
            const QString type = a.value(QLatin1String("t")).toString();
            // A missing style reads as 0, the first cell format.
            const int style = a.value(QLatin1String("s")).toInt();
            QString value;
            bool hasValue = false;
            // Runs to the cell's own end tag. Other children, such as the formula f, are skipped,
            // so a formula cell shows the result stored in its v.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == QLatin1String("c"))
                    break;
                if (!x.isStartElement())
                    continue;
                if (x.name() == QLatin1String("v")) {
                    value = x.readElementText();
                    hasValue = true;
                } else if (x.name() == QLatin1String("is")) {
                    value = xlsxStringItem(x);
                    hasValue = true;
                } else {
                    x.skipCurrentElement();
                }
            }
            // A cell that carries only a style has nothing to show and does not widen the sheet.
            if (!hasValue)
                continue;
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int at = value.trimmed().toInt(&ok);
                // An index outside the shared strings means a damaged sheet, so the whole read
                // fails rather than showing a wrong text.
                if (!ok || at < 0 || at >= shared_.size())
                    bad();
                text = shared_.at(at);
            } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("e")) {
                text = value;
            } else if (type == QLatin1String("b")) {
                text = xlsxTrue(value.trimmed()) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("d")) {
                // An ISO 8601 date and time as written.
                const QDateTime when = QDateTime::fromString(value.trimmed(), Qt::ISODate);
                // Midnight is taken as a date without a time: "2024-03-05T00:00:00" gives
                // "2024-03-05". Text that does not parse stays as written.
                text = !when.isValid() ? value
                       : when.time() == QTime(0, 0) ? when.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                     : when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            } else {
                // Cells of any other type, or of none, must hold a number. A style index outside
                // the known formats falls back to a plain number.
                bool ok = false;
                const double number = value.trimmed().toDouble(&ok);
                if (!ok)
                    bad();
                text = SerialText(number, style >= 0 && style < shapes_.size() ? shapes_.at(style) : NumberShape::Number, date1904_);
            }
            if (text.isEmpty())
                continue;
            if (++count > MaxSheetCells)
                throw SheetError(QStringLiteral("工作表过大：%1").arg(name));
            cells[cellRow][column] = text;
            lastRow = std::max(lastRow, cellRow);
            lastColumn = std::max(lastColumn, column);
        }
    }
    // The loop also ends on malformed or truncated XML, so this check keeps half a sheet from
    // passing as a whole one.
    if (x.hasError())
        bad();
    if (lastRow < 0)
        return {};
    // A few cells far apart pass the count above yet span a huge grid: one at A1 and one at
    // XFD1048576 would need 16384 * 1048576 cells. The product is taken in 64 bits because it does
    // not fit an int.
    if (qint64(lastRow + 1) * (lastColumn + 1) > MaxSheetCells)
        throw SheetError(QStringLiteral("工作表过大：%1").arg(name));
    // Starts at the sheet's first row and column, so empty leading rows and columns are kept and
    // the header is always sheet row 1.
    QList<QStringList> grid(lastRow + 1, QStringList(lastColumn + 1));
    for (const auto &[r, columns] : cells)
        for (const auto &[c, text] : columns)
            grid[r][c] = text;
    return SheetOfGrid(std::move(grid));
}

} // namespace xh::sheets
