// The local error log: one file per day, <AppDir>/ErrorLog/yyyy-mm-dd.txt, in UTF-16
// little-endian. Every entry starts with its own byte-order mark (FF FE), so a reader
// must drop every U+FEFF, not only the first. Nothing in the client reads it back.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace xh::client {

// Appends one entry holding the text exactly as given (no line end added) to today's
// file under SignInState::AppDir. Never fails loudly: any failure is swallowed.
void WriteErrorLog(const QString &text);
// The same into the file of the given day.
void WriteErrorLog(const QString &text, const QDate &day);

// The file of a day: <appDir>/ErrorLog/yyyy-mm-dd.txt.
QString ErrorLogFilePath(const QString &appDir, const QDate &day);

// "[yyyy-mm-dd hh:mm:ss]" TAB "错误代码：" code TAB "错误信息：" message CR LF.
QString FormatErrorLogEntry(const QDateTime &at, const QString &code, const QString &message);

// The rejected rows of one import run: per line "【yyyy-mm-dd hh:mm:ss】" TAB source TAB
// the line, lines joined by CR LF with none after the last. The source is the import
// type number or "从盘点机导入数据".
QString FormatImportErrorLogEntry(const QDateTime &runEnd, const QString &source,
                                  const QStringList &rejectedLines);

} // namespace xh::client
