#include "platform/office/SheetReader.h"

#include <QFile>
#include <cmath>
#include <freexl.h>

namespace xh::office {

namespace {

QString sheetCellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return SheetNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
        return {};
    }
}

} // namespace

QString SheetNumberText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

SheetReader::SheetReader(const QString &path)
{
    if (!QFile::exists(path))
        throw SheetError(QStringLiteral("文件不存在：%1").arg(path));
    if (freexl_open(QFile::encodeName(path).constData(), &handle_) != FREEXL_OK) {
        if (handle_)
            freexl_close(handle_);
        handle_ = nullptr;
        throw SheetError(QStringLiteral("不是可读取的Excel 97-2003工作簿：%1").arg(path));
    }
    unsigned int count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        freexl_close(handle_);
        handle_ = nullptr;
        throw SheetError(QStringLiteral("无法读取工作表：%1").arg(path));
    }
    for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
            names_ << QString::fromUtf8(name);
        else
            names_ << QString();
    }
}

SheetReader::~SheetReader()
{
    if (handle_)
        freexl_close(handle_);
}

Sheet SheetReader::readSheet(const QString &name) const
{
    const qsizetype index = names_.indexOf(name);
    if (index < 0 || name.isEmpty())
        throw SheetError(QStringLiteral("工作表不存在：%1").arg(name));
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK)
        throw SheetError(QStringLiteral("无法打开工作表：%1").arg(name));
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(handle_, &rowCount, &columnCount) != FREEXL_OK)
        throw SheetError(QStringLiteral("无法读取工作表：%1").arg(name));
    Sheet sheet;
    if (rowCount == 0 || columnCount == 0)
        return sheet;
    const auto cellOf = [&](unsigned int r, unsigned short c) {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(handle_, r, c, &cell) != FREEXL_OK)
            throw SheetError(QStringLiteral("无法读取工作表：%1").arg(name));
        return sheetCellText(cell);
    };
    for (unsigned short c = 0; c < columnCount; ++c) {
        const QString title = cellOf(0, c).trimmed();
        sheet.header << (title.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : title);
    }
    for (unsigned int r = 1; r < rowCount; ++r) {
        QStringList row;
        row.reserve(columnCount);
        for (unsigned short c = 0; c < columnCount; ++c)
            row << cellOf(r, c);
        sheet.rows << row;
    }
    while (!sheet.rows.isEmpty()
           && std::all_of(sheet.rows.last().begin(), sheet.rows.last().end(), [](const QString &s) { return s.trimmed().isEmpty(); }))
        sheet.rows.removeLast();
    return sheet;
}

} // namespace xh::office
