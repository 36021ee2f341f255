// What the workbook module (xh_workbook, libxlsxwriter) and the list export that loads it
// agree on.
#pragma once

#include "platform/office/ExportList.h"

#include <functional>
#include <vector>

namespace xh::office {

struct WorkbookJob {
    const QAbstractItemModel &model;
    const QList<ExportColumn> &columns;
    const std::vector<char> &chosen;      // per row of the model: exported or not
    const std::vector<bool> &textColumns; // per column: a text column ("@")
    int rowsPerSheet;                     // the header included (ExportRowsPerSheet)
    const std::function<void(int done, int total, const QString &text)> &progress; // may be empty
};

// Writes the whole workbook at path (its folder made); false with what failed, and no file.
using WriteWorkbook = bool (*)(const WorkbookJob &job, const QString &path, QString *error);
inline constexpr char WriteWorkbookSymbol[] = "xh_write_workbook";

} // namespace xh::office
