// Reading the worksheets of a workbook the user picked: Excel 97-2003 (.xls) and Excel 2007
// and later (.xlsx), told apart by content. The sheet names, and a sheet's first row as its
// header with the rows below it, every cell as the sheet shows it (platform/sheets/Sheet.h).
//
// The file is read by the helper program xh_sheetreader in a process of its own, once for
// the names and once for each sheet read: a file that makes a reader crash or hang ends
// that process, never the client, and reads here as a SheetError like any unreadable file.
// The helper is looked for in XH_SHEET_READER (a path), beside the running program, then
// where the build made it.
#pragma once

#include "platform/sheets/Sheet.h"

#include <QString>
#include <QStringList>

namespace xh::office {

using xh::sheets::Sheet;
using xh::sheets::SheetError;
using xh::sheets::SheetNumberText;

class SheetReader {
public:
    // Reads the workbook's sheet names; raises SheetError when the file is no readable
    // workbook or the helper fails on it.
    explicit SheetReader(const QString &path);

    QStringList sheetNames() const { return names_; }
    // The sheet of that name; raises SheetError when there is none or it cannot be read.
    // Empty rows at the end of the sheet are left out.
    Sheet readSheet(const QString &name) const;

    // How long one read may take before the helper is stopped.
    static inline int TimeLimitMs = 120'000;
    // The most a reply may hold.
    static inline qint64 ReplyLimitBytes = 1024LL * 1024 * 1024;

private:
    QString path_;
    QStringList names_;
};

// The helper program that reads the sheets (empty when none is found).
QString SheetReaderProgram();

} // namespace xh::office
