// Fuzz target: the sheet readers of the helper program (xh_sheetreader), .xls through the
// checks before libfreexl and .xlsx through QuaZip and the XML reader. Any bytes, written to
// a file, open as a workbook and read sheet by sheet, or are refused with a SheetError (or
// found too large for memory, which the helper reports in words too); nothing else.
// libfreexl is Debian's and not instrumented: a read of memory it does not have is caught
// only when it crashes, which ends the run like any other finding.
#include "platform/sheetfiles/Workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    try {
        const std::unique_ptr<xh::sheets::Workbook> book = xh::sheets::OpenWorkbook(path);
        for (const QString &name : book->sheetNames()) {
            try {
                const xh::sheets::Sheet sheet = book->readSheet(name);
                for (const QStringList &row : sheet.rows)
                    if (row.size() != sheet.header.size()) {
                        std::fprintf(stderr, "a row of %lld cells under a header of %lld\n", qint64(row.size()), qint64(sheet.header.size()));
                        std::abort();
                    }
            } catch (const xh::sheets::SheetError &) {
            }
        }
    } catch (const xh::sheets::SheetError &) {
    } catch (const std::bad_alloc &) {
    }
    return 0;
}
