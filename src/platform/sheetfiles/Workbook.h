// A workbook opened in this process: its sheet names and its sheets (platform/sheets/Sheet.h).
// OpenWorkbook tells the kind by the file's first bytes, not by its name: an Excel 97-2003
// workbook (.xls, a compound file) or an Excel 2007 and later one (.xlsx, a zip archive).
//
// Meant for the sheet-reading helper program: the client reads sheets through
// platform/office/SheetReader.h, which runs that program.
#pragma once

#include "platform/sheets/Sheet.h"

#include <memory>

namespace xh::sheets {

class Workbook {
public:
    virtual ~Workbook() = default;
    virtual QStringList sheetNames() const = 0;
    // The sheet of that name; raises SheetError when there is none or it cannot be read.
    virtual Sheet readSheet(const QString &name) const = 0;
};

// Raises SheetError when the file is missing or no workbook of either kind.
std::unique_ptr<Workbook> OpenWorkbook(const QString &path);

} // namespace xh::sheets
