// xh_sheetreader: the sheet-reading helper of the client. It reads one workbook and writes
// one reply (platform/sheets/SheetWire.h) to its standard output, then ends with 0:
//
//     xh_sheetreader names <workbook>           the sheet names
//     xh_sheetreader sheet <workbook> <name>    one sheet
//
// A workbook or sheet that cannot be read is a reply too (its words); a file that makes a
// reader fail badly ends this process instead, and the client reports the file as unreadable.
#include "platform/sheetfiles/Workbook.h"
#include "platform/sheets/SheetWire.h"

#include <QFile>

#include <cstdio>
#include <exception>

namespace {

int sheetReaderWrite(const QByteArray &reply)
{
    return std::fwrite(reply.constData(), 1, size_t(reply.size()), stdout) == size_t(reply.size()) && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace xh::sheets;
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (!((mode == "names" && argc == 3) || (mode == "sheet" && argc == 4))) {
        std::fputs("usage: xh_sheetreader names <workbook> | xh_sheetreader sheet <workbook> <sheet>\n", stderr);
        return 2;
    }
    const QString path = QFile::decodeName(argv[2]);
    try {
        const std::unique_ptr<Workbook> book = OpenWorkbook(path);
        if (mode == "names")
            return sheetReaderWrite(EncodeSheetNames(book->sheetNames()));
        return sheetReaderWrite(EncodeSheet(book->readSheet(QString::fromLocal8Bit(argv[3]))));
    } catch (const SheetError &e) {
        return sheetReaderWrite(EncodeSheetFailure(e.text()));
    } catch (const std::bad_alloc &) {
        return sheetReaderWrite(EncodeSheetFailure(QStringLiteral("工作簿过大，内存不足")));
    } catch (const std::exception &e) {
        return sheetReaderWrite(EncodeSheetFailure(QString::fromLocal8Bit(e.what())));
    }
}
