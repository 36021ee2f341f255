/*
 * Reads an Excel 97-2003 workbook through one libfreexl handle, held from construction to
 * destruction. The constructor has the file checked, opens it and lists the sheet names; readSheet
 * turns a name back into its position, selects that sheet and copies its cells out as text. The
 * selection lives in the shared handle, so calls to readSheet on one workbook must not overlap,
 * const though it is.
 */
#include "platform/sheetfiles/XlsWorkbook.h"

#include "platform/sheetfiles/XlsCheck.h"

#include <QFile>
#include <freexl.h>

namespace xh::sheets {

namespace {

QString xlsCellText(const FreeXL_CellValue &cell)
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

XlsWorkbook::XlsWorkbook(const QString &path)
{
    // libfreexl takes the file as written; what would have it walk memory it does not have
    // is refused here first.
    CheckXlsFile(path);
    if (freexl_open(QFile::encodeName(path).constData(), &handle_) != FREEXL_OK) {
        // The destructor does not run for a constructor that throws, so each failure here closes
        // the handle itself.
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
    // A name that cannot be read still takes a place, as an empty string, so that positions in
    // names_ stay libfreexl's sheet indexes.
    for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
            names_ << QString::fromUtf8(name);
        else
            names_ << QString();
    }
}

XlsWorkbook::~XlsWorkbook()
{
    if (handle_)
        freexl_close(handle_);
}

Sheet XlsWorkbook::readSheet(const QString &name) const
{
    const qsizetype index = names_.indexOf(name);
    // An empty name would match such a placeholder, so it is refused; of equal names the first
    // wins.
    if (index < 0 || name.isEmpty())
        throw SheetError(QStringLiteral("工作表不存在：%1").arg(name));
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK)
        throw SheetError(QStringLiteral("无法打开工作表：%1").arg(name));
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(handle_, &rowCount, &columnCount) != FREEXL_OK)
        throw SheetError(QStringLiteral("无法读取工作表：%1").arg(name));
    if (rowCount == 0 || columnCount == 0)
        return {};
    // Widened before multiplying: 70000 rows of 65535 columns would wrap in 32 bits and could pass
    // the limit.
    if (qint64(rowCount) * columnCount > MaxSheetCells)
        throw SheetError(QStringLiteral("工作表过大：%1").arg(name));
    QList<QStringList> grid;
    grid.reserve(rowCount);
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList row;
        row.reserve(columnCount);
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle_, r, c, &cell) != FREEXL_OK)
                throw SheetError(QStringLiteral("无法读取工作表：%1").arg(name));
            row << xlsCellText(cell);
        }
        grid << row;
    }
    return SheetOfGrid(std::move(grid));
}

} // namespace xh::sheets
