// The replies of the sheet-reading helper program (xh_sheetreader) on its standard output:
// the sheet names of a workbook, one sheet, or the words of a failure. The client reads the
// reply as a whole; a reply cut short (the helper died while writing) or of another version
// reads as no reply at all.
#pragma once

#include "platform/sheets/Sheet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace xh::sheets {

struct SheetReply {
    std::optional<QString> failure; // set: the workbook or sheet could not be read
    QStringList names;              // a reply to a names request
    Sheet sheet;                    // a reply to a sheet request
};

QByteArray EncodeSheetNames(const QStringList &names);
QByteArray EncodeSheet(const Sheet &sheet);
QByteArray EncodeSheetFailure(const QString &text);

// The reply in the bytes; nothing when they are no complete reply.
std::optional<SheetReply> DecodeSheetReply(const QByteArray &bytes);

} // namespace xh::sheets
