/*
 * Turns a path into an open workbook: refuses what is not an existing regular file, reads the
 * first eight bytes and constructs the reader they call for.
 */
#include "platform/sheetfiles/Workbook.h"

#include "platform/sheetfiles/XlsWorkbook.h"
#include "platform/sheetfiles/XlsxWorkbook.h"

#include <QFile>
#include <QFileInfo>

namespace xh::sheets {

std::unique_ptr<Workbook> OpenWorkbook(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw SheetError(QStringLiteral("文件不存在：%1").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("无法打开文件：%1").arg(path));
    const QByteArray head = f.read(8);
    f.close();
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return std::make_unique<XlsxWorkbook>(path);
    // This mark takes all eight bytes, so a shorter file cannot match it.
    if (head == QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return std::make_unique<XlsWorkbook>(path);
    throw SheetError(QStringLiteral("不是可读取的Excel工作簿：%1").arg(path));
}

} // namespace xh::sheets
