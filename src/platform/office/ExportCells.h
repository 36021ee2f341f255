// What the list export (ExportList.cpp) and the workbook module that writes its .xlsx files
// (platform/modules/workbook) share: the texts of the progress, how a header and a cell read.
#pragma once

#include "ExportList.h"

#include <QAbstractItemModel>
#include <QtGlobal>

namespace xh::office {

inline const QString ExportPreparingText = QStringLiteral("正在处理数据，请稍候......");
inline const QString ExportWorkbookText = QStringLiteral("正在处理Excel，请稍候......");
// The progress is reported every so many rows.
inline constexpr int ExportProgressStep = 1000;

// CR and LF as blanks.
inline QString ExportOneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The header text of column j: a first caption that is exactly "ID" reads "[ID]".
inline QString ExportHeaderCaption(const QList<ExportColumn> &columns, int j)
{
    const QString &caption = columns[j].caption;
    return (j == 0 && caption == QLatin1String("ID")) ? QStringLiteral("[ID]") : caption;
}

inline QString ExportCellText(const QAbstractItemModel &model, int row, int column)
{
    return model.index(row, column).data(Qt::DisplayRole).toString();
}

// Rows of a worksheet, the header included, as asked, within what the workbook format holds.
inline int ExportRowsPerSheet(int asked)
{
    return qBound(2, asked, RowsPerSheet);
}

// Worksheets of a workbook of the rows (at least one).
inline int ExportSheetCount(int rows, int rowsPerSheet)
{
    const int perSheet = ExportRowsPerSheet(rowsPerSheet) - 1;
    return qMax(1, (rows + perSheet - 1) / perSheet);
}

} // namespace xh::office
