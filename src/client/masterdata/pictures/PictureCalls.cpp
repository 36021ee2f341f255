/*
 * Turns an owner kind, ids and a picked file into the JSON text arrays that the picture window
 * sends, with no call to the server itself. PictureKindOf picks the table and column names by
 * kind, and the load and add requests build on it. The three AA_Doc headers share one order of
 * nine texts, in which the second tells add (0), replace (1) and delete (2) apart; a slot an
 * operation has no use for stays in place as empty text or 0.
 */
#include "client/masterdata/pictures/PictureCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"
#include "platform/transport/ServerProxy.h"
#include "common/sqltext.h"

#include <QFileInfo>
#include <QStringList>
#include <QUuid>

namespace xh::client {

PictureKind PictureKindOf(int ownerKind)
{
    // Only 0 is tested: any other kind gets the product names instead of an error.
    if (ownerKind == 0)
        return {QStringLiteral("员工图片"), QStringLiteral("aa_staffpic"), QStringLiteral("staffpicid"), QStringLiteral("staffid")};
    return {QStringLiteral("产品图片"), QStringLiteral("aa_goodspic"), QStringLiteral("goodspicid"), QStringLiteral("goodsid")};
}

QString PictureCondition(int ownerKind, qint64 ownerId)
{
    return Equals(PictureKindOf(ownerKind).ownerColumn, ownerId);
}

QJsonArray PictureLoadRequest(int ownerKind, qint64 ownerId)
{
    const PictureKind k = PictureKindOf(ownerKind);
    return TableQuery(0, k.table, QStringLiteral("*"), k.keyColumn + QStringLiteral(" asc"), 1, PictureCondition(ownerKind, ownerId));
}

QString PictureSizeText(qint64 bytes)
{
    return QString::number(bytes / 1024) + QLatin1Char('K');
}

QString NewPictureStoredName()
{
    // Two calls give two different names, so a caller that needs the name again must keep the
    // result.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
}

PictureFile PictureFileOf(const QString &path, qint64 bytes)
{
    const QFileInfo info(path);
    // Only the part after the last dot counts: "a.b.JPG" gives ".JPG". A name without a suffix
    // gets an empty extension, not a lone dot.
    const QString suffix = info.suffix();
    return {path, info.fileName(), suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix, PictureSizeText(bytes)};
}

QJsonArray PictureAddHeader(int ownerKind, qint64 ownerId, int operatorId, const QString &storedName, const PictureFile &file,
                            const QString &now)
{
    const PictureKind k = PictureKindOf(ownerKind);
    // Columns and values are matched by position. The owner column comes sixth, just as ownerId is
    // the sixth value; a column added here needs its value at the same place.
    const QString columns = QStringLiteral("opid,opdate,filename,filetype,filesize,") + k.ownerColumn
        + QStringLiteral(",filepath,remark,username");
    const QStringList values{SqlNumber(qint64(operatorId)), xh::sqlLiteral(now),         xh::sqlLiteral(storedName),
                             xh::sqlLiteral(file.extension), xh::sqlLiteral(file.sizeText), SqlNumber(ownerId),
                             xh::sqlLiteral(file.path),      xh::sqlLiteral(QString()),    xh::sqlLiteral(file.fileName)};
    return xh::transport::textArray({SqlNumber(qint64(ownerKind)), QStringLiteral("0"), columns, values.join(QLatin1Char(',')),
                                     storedName, QString(), QStringLiteral("0"), SqlNumber(ownerId), SqlNumber(qint64(operatorId))});
}

QJsonArray PictureReplaceHeader(int ownerKind, qint64 ownerId, int operatorId, const QString &storedName,
                                const QString &oldStoredName, qint64 rowId, const PictureFile &file)
{
    // Owner and operator are not in the SET list; they travel in the header's last two texts.
    SetList set;
    set.text(QStringLiteral("filepath"), file.path)
        .text(QStringLiteral("username"), file.fileName)
        .text(QStringLiteral("filename"), storedName)
        .text(QStringLiteral("filetype"), file.extension)
        .text(QStringLiteral("filesize"), file.sizeText);
    return xh::transport::textArray({SqlNumber(qint64(ownerKind)), QStringLiteral("1"), QString(), set.text(), storedName,
                                     oldStoredName, SqlNumber(rowId), SqlNumber(ownerId), SqlNumber(qint64(operatorId))});
}

QJsonArray PictureDeleteHeader(int ownerKind, qint64 ownerId, int operatorId, const QString &oldStoredName, qint64 rowId)
{
    return xh::transport::textArray({SqlNumber(qint64(ownerKind)), QStringLiteral("2"), QString(), QString(), QString(), oldStoredName,
                                     SqlNumber(rowId), SqlNumber(ownerId), SqlNumber(qint64(operatorId))});
}

QString PictureExportPath(const QString &chosen)
{
    // "photo.png" becomes "photo.png.jpg": a foreign suffix is kept, not exchanged.
    const QString suffix = QFileInfo(chosen).suffix();
    if (suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 || suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QStringLiteral(".jpg");
}

} // namespace xh::client
