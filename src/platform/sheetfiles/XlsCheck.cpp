#include "platform/sheetfiles/XlsCheck.h"

#include "platform/sheets/Sheet.h"

#include <QFile>
#include <QtEndian>
#include <optional>
#include <vector>

namespace xh::sheets {

namespace {

// Sector numbers of the compound file that are no sector.
constexpr quint32 CfbLastSector = 0xFFFFFFFA; // the numbers from here on are marks
constexpr quint32 CfbEndOfChain = 0xFFFFFFFE;

// The longest a BIFF record may be (BIFF8; BIFF5 records are shorter).
constexpr quint16 BiffMaxRecord = 8224;

struct XlsDamaged {};

class CfbFile {
public:
    explicit CfbFile(const QByteArray &bytes) : bytes_(bytes) {}

    // The bytes of the workbook streams (a file saved for Excel 97 and 5.0 at once holds two);
    // none when the file holds none.
    std::vector<QByteArray> workbookStreams()
    {
        std::vector<QByteArray> out;
        readHeader();
        readSectorTable();
        const QByteArray directory = chainBytes(firstDirectorySector_, std::nullopt);
        std::optional<QByteArray> miniStream; // read when a stream needs it
        quint32 miniStreamStart = CfbEndOfChain;
        quint64 miniStreamSize = 0;
        for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
            const char *entry = directory.constData() + at;
            const quint8 type = quint8(entry[66]);
            const quint32 start = word32(entry + 116);
            // Version 3 files may leave anything in the high half of a stream's size.
            const quint64 size = major_ == 3 ? word32(entry + 120) : qFromLittleEndian<quint64>(entry + 120);
            if (type == 5 && at == 0) {
                miniStreamStart = start;
                miniStreamSize = size;
                continue;
            }
            if (type != 2 || !isWorkbookName(entry))
                continue;
            if (size > quint64(bytes_.size()))
                throw XlsDamaged{};
            if (size >= miniStreamCutoff_) {
                out.push_back(chainBytes(start, size));
                continue;
            }
            if (!miniStream)
                miniStream = chainBytes(miniStreamStart, miniStreamSize);
            out.push_back(miniChainBytes(*miniStream, start, size));
        }
        return out;
    }

private:
    static quint32 word32(const char *p) { return qFromLittleEndian<quint32>(p); }
    quint32 headerWord(int at) const { return word32(bytes_.constData() + at); }
    quint16 headerHalf(int at) const { return qFromLittleEndian<quint16>(bytes_.constData() + at); }

    // "Workbook" (BIFF8) or "Book" (BIFF5), as libfreexl looks for them (any case).
    static bool isWorkbookName(const char *entry)
    {
        const int length = qFromLittleEndian<quint16>(entry + 64);
        if (length < 2 || length > 64 || length % 2 != 0)
            return false;
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(entry), length / 2 - 1);
        return name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0 || name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0;
    }

    void readHeader()
    {
        if (bytes_.size() < 512 || headerHalf(28) != 0xFFFE)
            throw XlsDamaged{};
        major_ = headerHalf(26);
        const int shift = headerHalf(30);
        if (!((major_ == 3 && shift == 9) || (major_ == 4 && shift == 12)) || headerHalf(32) != 6)
            throw XlsDamaged{};
        sectorSize_ = 1 << shift;
        // Sectors wholly in the file; the first lies after the header's own sector.
        sectors_ = bytes_.size() / sectorSize_ - 1;
        if (sectors_ <= 0)
            throw XlsDamaged{};
        firstDirectorySector_ = headerWord(48);
        miniStreamCutoff_ = headerWord(56);
        firstMiniTableSector_ = headerWord(60);
    }

    const char *sector(quint32 n) const
    {
        if (n >= quint32(sectors_))
            throw XlsDamaged{};
        return bytes_.constData() + qsizetype(n + 1) * sectorSize_;
    }

    // The sector table, from the sectors the header and the extension sectors list.
    void readSectorTable()
    {
        const quint32 tableSectors = headerWord(44);
        if (tableSectors > quint32(sectors_))
            throw XlsDamaged{};
        std::vector<quint32> where;
        for (int i = 0; i < 109 && where.size() < tableSectors; ++i)
            where.push_back(headerWord(76 + 4 * i));
        const int perExtension = sectorSize_ / 4 - 1;
        quint32 extension = headerWord(68);
        for (quint32 steps = 0; where.size() < tableSectors; ++steps) {
            if (steps >= quint32(sectors_))
                throw XlsDamaged{};
            const char *s = sector(extension);
            for (int i = 0; i < perExtension && where.size() < tableSectors; ++i)
                where.push_back(word32(s + 4 * i));
            extension = word32(s + 4 * perExtension);
        }
        table_.reserve(where.size() * size_t(sectorSize_ / 4));
        for (quint32 n : where) {
            const char *s = sector(n);
            for (int i = 0; i < sectorSize_ / 4; ++i)
                table_.push_back(word32(s + 4 * i));
        }
    }

    // The sectors of the chain from start, in order: each in the file and in the table, none
    // twice, the chain ended by its mark.
    std::vector<quint32> chain(quint32 start, const std::vector<quint32> &table, qsizetype units) const
    {
        std::vector<quint32> out;
        std::vector<bool> seen(size_t(units), false);
        for (quint32 n = start; n != CfbEndOfChain;) {
            if (n >= CfbLastSector || n >= quint32(units) || n >= table.size() || seen[n])
                throw XlsDamaged{};
            seen[n] = true;
            out.push_back(n);
            n = table[n];
        }
        return out;
    }

    // The bytes of a chain of sectors: `size` of them (the chain must hold that many), or the
    // whole chain.
    QByteArray chainBytes(quint32 start, std::optional<quint64> size) const
    {
        if (size && *size == 0)
            return {};
        const std::vector<quint32> sectors = chain(start, table_, sectors_);
        if (size && quint64(sectors.size()) * quint64(sectorSize_) < *size)
            throw XlsDamaged{};
        QByteArray out;
        out.reserve(qsizetype(sectors.size()) * sectorSize_);
        for (quint32 n : sectors)
            out.append(sector(n), sectorSize_);
        if (size)
            out.truncate(qsizetype(*size));
        return out;
    }

    // A stream kept in the mini stream, in 64-byte sectors listed by the mini sector table.
    QByteArray miniChainBytes(const QByteArray &miniStream, quint32 start, quint64 size) const
    {
        if (size == 0)
            return {};
        const QByteArray tableBytes = chainBytes(firstMiniTableSector_, std::nullopt);
        std::vector<quint32> miniTable(size_t(tableBytes.size() / 4));
        for (size_t i = 0; i < miniTable.size(); ++i)
            miniTable[i] = word32(tableBytes.constData() + 4 * i);
        const std::vector<quint32> sectors = chain(start, miniTable, miniStream.size() / 64);
        if (quint64(sectors.size()) * 64 < size)
            throw XlsDamaged{};
        QByteArray out;
        for (quint32 n : sectors)
            out.append(miniStream.constData() + qsizetype(n) * 64, 64);
        out.truncate(qsizetype(size));
        return out;
    }

    const QByteArray &bytes_;
    int major_ = 0;
    int sectorSize_ = 512;
    qsizetype sectors_ = 0;
    quint32 firstDirectorySector_ = CfbEndOfChain;
    quint32 miniStreamCutoff_ = 4096;
    quint32 firstMiniTableSector_ = CfbEndOfChain;
    std::vector<quint32> table_;
};

// The BIFF records of the workbook stream, walked as libfreexl walks them.
void checkBiffRecords(const QByteArray &stream, const QString &path)
{
    constexpr quint16 Bof = 0x0809, Eof = 0x000A, Dimensions = 0x0200;
    struct Substream {
        bool biff8 = true;
        bool sized = false; // its DIMENSIONS came
    };
    std::vector<Substream> open; // substreams begun and not ended (charts sit inside sheets)
    const auto word = [&stream](qsizetype at) { return qFromLittleEndian<quint16>(stream.constData() + at); };
    if (stream.size() < 4 || word(0) != Bof)
        throw XlsDamaged{};
    qsizetype at = 0;
    while (at + 4 <= stream.size()) {
        const quint16 type = word(at), length = word(at + 2);
        const qsizetype body = at + 4;
        if (length > BiffMaxRecord || body + length > stream.size())
            throw XlsDamaged{};
        if (type == Bof) {
            if (length < 4)
                throw XlsDamaged{};
            open.push_back({word(body) == 0x0600, false});
        } else if (type == Eof) {
            if (length != 0 || open.empty())
                throw XlsDamaged{};
            open.pop_back();
        } else if (!open.empty()) {
            const bool biff8 = open.back().biff8;
            // Records libfreexl reads at fixed places: each of the one length its kind has.
            std::optional<int> fixed;
            switch (type) {
            case Dimensions: fixed = biff8 ? 14 : 10; break;
            case 0x00FD: fixed = 10; break; // LABELSST
            case 0x0203: fixed = 14; break; // NUMBER
            case 0x027E: fixed = 10; break; // RK
            case 0x0205: fixed = 8; break;  // BOOLERR
            case 0x0201: fixed = 6; break;  // BLANK
            case 0x0022: fixed = 2; break;  // DATEMODE
            case 0x0042: fixed = 2; break;  // CODEPAGE
            default: break;
            }
            if (fixed && length != *fixed)
                throw XlsDamaged{};
            if (type == 0x00BD && (length < 12 || (length - 6) % 6 != 0)) // MULRK: row, column, cells of 6 bytes, last column
                throw XlsDamaged{};
            if (type == Dimensions) {
                // libfreexl sizes the sheet's cells by the first and frees them by the last.
                if (open.back().sized)
                    throw XlsDamaged{};
                open.back().sized = true;
                const quint64 rows = biff8 ? qFromLittleEndian<quint32>(stream.constData() + body + 4) : word(body + 2);
                const quint64 columns = word(body + (biff8 ? 10 : 6));
                if (rows * columns > quint64(MaxSheetCells))
                    throw SheetError(QStringLiteral("工作表过大：%1").arg(path));
            }
        }
        at = body + length;
    }
}

} // namespace

void CheckXlsBytes(const QByteArray &file, const QString &path)
{
    try {
        CfbFile cfb(file);
        const std::vector<QByteArray> streams = cfb.workbookStreams();
        if (streams.empty())
            throw SheetError(QStringLiteral("不是可读取的Excel 97-2003工作簿：%1").arg(path));
        for (const QByteArray &stream : streams)
            checkBiffRecords(stream, path);
    } catch (const XlsDamaged &) {
        throw SheetError(QStringLiteral("工作簿已损坏：%1").arg(path));
    }
}

void CheckXlsFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("无法打开文件：%1").arg(path));
    CheckXlsBytes(f.readAll(), path);
}

} // namespace xh::sheets
