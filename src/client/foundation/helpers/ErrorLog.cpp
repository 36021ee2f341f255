/*
 * Appends entries to a daily text file below the signed-in application folder and formats the
 * texts for them. The format functions only return strings; the caller passes the result to
 * WriteErrorLog, which encodes and appends it.
 */
#include "client/foundation/helpers/ErrorLog.h"

#include "client/foundation/helpers/SignInState.h"
#include "common/localclock.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace xh::client {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

QString ErrorLogFilePath(const QString &appDir, const QDate &day)
{
    return appDir + QStringLiteral("/ErrorLog/") + day.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".txt");
}

void WriteErrorLog(const QString &text)
{
    WriteErrorLog(text, xh::localToday());
}

void WriteErrorLog(const QString &text, const QDate &day)
{
    const QString appDir = signIn().AppDir;
    // Without an application folder, or when the log folder cannot be made, the entry is dropped
    // silently.
    if (appDir.isEmpty() || !QDir().mkpath(appDir + QStringLiteral("/ErrorLog")))
        return;
    QFile file(ErrorLogFilePath(appDir, day));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;

    // One 16-bit unit for the byte-order mark plus one per QChar: "AB" takes 6 bytes, FF FE 41 00
    // 42 00. The loop steps p before writing, so the mark stays in front.
    QByteArray entry((text.size() + 1) * 2, Qt::Uninitialized);
    char *p = entry.data();
    qToLittleEndian<quint16>(0xFEFF, p);
    for (const QChar c : text) {
        p += 2;
        qToLittleEndian<quint16>(c.unicode(), p);
    }
    file.write(entry);
    file.close();
}

QString FormatErrorLogEntry(const QDateTime &at, const QString &code, const QString &message)
{
    return QLatin1Char('[') + at.toString(kTimeFormat) + QStringLiteral("]\t错误代码：") + code
        + QStringLiteral("\t错误信息：") + message + QStringLiteral("\r\n");
}

QString FormatImportErrorLogEntry(const QDateTime &runEnd, const QString &source,
                                  const QStringList &rejectedLines)
{
    const QString prefix = QStringLiteral("【") + runEnd.toString(kTimeFormat) + QStringLiteral("】\t")
        + source + QLatin1Char('\t');
    QStringList lines;
    lines.reserve(rejectedLines.size());
    for (const QString &line : rejectedLines)
        lines << prefix + line;
    // No rejected lines give an empty string, not a lone prefix.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace xh::client
