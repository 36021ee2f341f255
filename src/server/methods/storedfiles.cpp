#include "storedfiles.h"

#include "core/accountsettings.h"
#include "core/callcontext.h"
#include "core/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace xh::server {

namespace {

// The longest 图片存放目录 系统设置 takes.
constexpr int kPictureFolderMaxLength = 100;

// The folder a value of 图片存放目录 names, as the server's machine spells it; empty for none.
QString pictureRoot(const QString &value)
{
    return value.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(value));
}

// The account set's folder under a root.
QString accountSetFolder(const QString &root, int accountSetId)
{
    return QDir(root).filePath(QString::number(accountSetId));
}

QString dataFolderOf(CallContext &ctx)
{
    return accountSetFolder(QDir(ctx.catalog.dataDir()).filePath(QStringLiteral("files")), ctx.session.accountSetId);
}

QString pictureSetting(Database &db)
{
    return accountSetting(db, QStringLiteral("picpath")).toString();
}

// The folder the account set's files go to under the setting's value: the data folder's while it
// is empty.
QString currentFolder(CallContext &ctx, const QString &value)
{
    return value.isEmpty() ? dataFolderOf(ctx) : accountSetFolder(pictureRoot(value), ctx.session.accountSetId);
}

} // namespace

bool validStoredName(const QString &name)
{
    // Anchored on both ends: "$" alone would also pass a name followed by a newline.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral(
        "\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}\\.zipx")));
    return re.match(name).hasMatch();
}

void requireStoredName(const QString &name)
{
    if (!validStoredName(name))
        throw MethodError(400, QStringLiteral("文件名不正确：%1").arg(name));
}

QString pictureFolderRefusal(const QString &value)
{
    if (value.isEmpty())
        return {};
    if (value.size() > kPictureFolderMaxLength)
        return QStringLiteral("路径太长，请重新选择！");
    if (!QDir::isAbsolutePath(QDir::fromNativeSeparators(value)))
        return QStringLiteral("图片存放目录必须是服务器电脑上的完整路径，请重新输入！");
    const QString root = pictureRoot(value);
    if (!QDir().mkpath(root) || !QFileInfo(root).isDir())
        return QStringLiteral("无法在服务器电脑上创建图片存放目录【%1】，请重新输入！").arg(value);
    // Written to for real: what the folder's permissions say is not what a root-owned server, a
    // read-only mount or a system folder lets through.
    QTemporaryFile probe(QDir(root).filePath(QStringLiteral("xh-probe-XXXXXX")));
    if (!probe.open() || probe.write("x", 1) != 1 || !probe.flush())
        return QStringLiteral("服务器电脑上的图片存放目录【%1】不能写入，请重新输入！").arg(value);
    return {};
}

namespace {
void requireUsableFolderValue(const QString &value)
{
    if (const QString refusal = pictureFolderRefusal(value); !refusal.isEmpty())
        throw MethodError(409, refusal);
}
} // namespace

void requireUsablePictureFolder(Database &db)
{
    requireUsableFolderValue(pictureSetting(db));
}

QString newStoredPath(CallContext &ctx, const QString &name)
{
    requireStoredName(name);
    Database &db = ctx.db();
    const QString value = pictureSetting(db);
    // A setting stored before the server held it to a folder it can use stores nothing.
    requireUsableFolderValue(value);
    const QString dir = currentFolder(ctx, value);
    if (!QDir().mkpath(dir))
        throw MethodError(500, QStringLiteral("无法创建文件目录"));
    if (!value.isEmpty())
        db.exec(QStringLiteral("insert or ignore into xt_filefolder (folder) values (?1)"), {dir});
    return QDir(dir).filePath(name);
}

QString storedPath(CallContext &ctx, const QString &name)
{
    requireStoredName(name);
    Database &db = ctx.db();
    const QString current = currentFolder(ctx, pictureSetting(db));
    QStringList folders{current};
    for (const QVariantList &r : db.query(QStringLiteral("select folder from xt_filefolder order by filefolderid desc")).rows)
        folders << r.value(0).toString();
    folders << dataFolderOf(ctx);
    // Only a folder of this account set's own: its last part is the account set's number.
    const QString own = QString::number(ctx.session.accountSetId);
    for (const QString &folder : folders) {
        if (QFileInfo(folder).fileName() != own)
            continue;
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QDir(current).filePath(name);
}

} // namespace xh::server
