/*
 * Reads workbooks through a helper process and turns whatever goes wrong there into a SheetError.
 * Constructing a SheetReader runs the helper once for the sheet names; readSheet checks the name
 * against that list and runs it again for the one sheet. Each run collects the helper's standard
 * output under a time and a size limit and decodes it only after a normal exit.
 */
#include "platform/office/SheetReader.h"

#include "platform/office/SheetHelperPath.h"
#include "platform/sheets/SheetWire.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <optional>

namespace xh::office {

namespace {

// Runs the helper with the arguments and gives its reply; a helper that cannot start,
// crashes, ends with another code, runs too long or answers too much raises SheetError.
xh::sheets::SheetReply runSheetReader(const QStringList &arguments)
{
    const QString program = SheetReaderProgram();
    if (program.isEmpty())
        throw SheetError(QStringLiteral("找不到表格读取程序 xh_sheetreader"));
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    // The helper's messages go to this program's error output and so cannot mix with the reply.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(30'000))
        throw SheetError(QStringLiteral("无法启动表格读取程序：%1").arg(p.errorString()));
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Does not return. The helper is killed and waited for first, so that no running process is
    // left behind when p is destroyed by the throw.
    const auto stop = [&](const QString &why) {
        p.kill();
        p.waitForFinished(5'000);
        throw SheetError(why);
    };
    while (p.state() != QProcess::NotRunning) {
        // Wakes at least every 200 ms, so the time limit holds even for a helper that prints
        // nothing.
        p.waitForReadyRead(200);
        out += p.readAllStandardOutput();
        if (out.size() > SheetReader::ReplyLimitBytes)
            stop(QStringLiteral("工作表过大"));
        if (clock.elapsed() > SheetReader::TimeLimitMs)
            stop(QStringLiteral("读取文件超时"));
    }
    // Picks up output that came in after the last read in the loop.
    out += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw SheetError(QStringLiteral("读取文件时出错（表格读取程序意外结束）"));
    std::optional<xh::sheets::SheetReply> reply = xh::sheets::DecodeSheetReply(out);
    if (!reply)
        throw SheetError(QStringLiteral("读取文件时出错（表格读取程序的回答不完整）"));
    // A failure the helper itself reports arrives in a complete reply with exit code 0, and its
    // text is passed on as it is.
    if (reply->failure)
        throw SheetError(*reply->failure);
    return std::move(*reply);
}

} // namespace

QString SheetReaderProgram()
{
    // Taken without a check: a wrong path shows up later as a failure to start.
    const QString fromEnvironment = qEnvironmentVariable("XH_SHEET_READER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString name = QStringLiteral("xh_sheetreader");
    // applicationDirPath() needs an application object.
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    const QString built = QString::fromUtf8(XH_SHEET_READER_BUILT);
    return QFileInfo(built).isExecutable() ? built : QString();
}

SheetReader::SheetReader(const QString &path) : path_(path)
{
    if (!QFileInfo(path).isFile())
        throw SheetError(QStringLiteral("文件不存在：%1").arg(path));
    names_ = runSheetReader({QStringLiteral("names"), QFileInfo(path).absoluteFilePath()}).names;
}

Sheet SheetReader::readSheet(const QString &name) const
{
    // An unknown name is turned down without starting a process.
    if (name.isEmpty() || !names_.contains(name))
        throw SheetError(QStringLiteral("工作表不存在：%1").arg(name));
    return runSheetReader({QStringLiteral("sheet"), QFileInfo(path_).absoluteFilePath(), name}).sheet;
}

} // namespace xh::office
