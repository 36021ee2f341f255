/*
 * Formats plain numbers for display and turns a grid of cell texts into a header with data rows of
 * equal width.
 */
#include "platform/sheets/Sheet.h"

#include <algorithm>
#include <cmath>

namespace xh::sheets {

QString SheetNumberText(double value)
{
    // Below 1e15 the conversion to an integer is exact; 1e15 itself is written as "1e+15".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

Sheet SheetOfGrid(QList<QStringList> grid)
{
    Sheet sheet;
    if (grid.isEmpty())
        return sheet;
    qsizetype columns = 0;
    for (const QStringList &row : grid)
        columns = std::max(columns, row.size());
    if (columns == 0)
        return sheet;
    for (QStringList &row : grid)
        while (row.size() < columns)
            row << QString();
    // Taken out before the trimming below, which therefore cannot remove the header.
    const QStringList first = grid.takeFirst();
    for (qsizetype c = 0; c < columns; ++c) {
        const QString title = first.at(c).trimmed();
        sheet.header << (title.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : title);
    }
    // Stops at the last row with text, so blank rows between data rows stay.
    while (!grid.isEmpty()
           && std::all_of(grid.last().begin(), grid.last().end(), [](const QString &s) { return s.trimmed().isEmpty(); }))
        grid.removeLast();
    sheet.rows = std::move(grid);
    return sheet;
}

} // namespace xh::sheets
