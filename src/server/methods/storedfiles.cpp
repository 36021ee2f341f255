#include "storedfiles.h"

#include "core/callcontext.h"

#include <QDir>
#include <QRegularExpression>

namespace xh::server {

bool validStoredName(const QString &name)
{
    // Anchored on both ends: "$" alone would also pass a name followed by a newline.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(
        "\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}\\.zipx")));
    return re.match(name).hasMatch();
}

QString storedPath(CallContext &ctx, const QString &name)
{
    if (!validStoredName(name))
        throw MethodError(400, QStringLiteral("文件名不正确：%1").arg(name));
    const QString dir = QDir(ctx.catalog.dataDir()).filePath(QStringLiteral("files/%1").arg(ctx.session.accountSetId));
    if (!QDir().mkpath(dir))
        throw MethodError(500, QStringLiteral("无法创建文件目录"));
    return QDir(dir).filePath(name);
}

} // namespace xh::server
