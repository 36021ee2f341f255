/*
 * Builds the argument arrays of the document calls and the small texts that go into them; nothing
 * here contacts the server. A DocRecord or DocChange goes in, its values are turned into SQL text,
 * and a text array comes out. The add, change and delete headers share one nine-place layout:
 * kind, operation (0, 1 or 2), columns, values or SET text, new stored name, old stored name,
 * record, order, operator.
 */
#include "client/orders/docs/DocdetailCalls.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"
#include "platform/transport/ServerProxy.h"
#include "common/sqltext.h"

#include <QFileInfo>
#include <QJsonValue>
#include <QStringList>
#include <QUuid>

namespace xh::client {

QString DocSizeText(qint64 bytes)
{
    // A negative count gives 0K rather than a negative size.
    return QString::number(bytes < 0 ? 0 : bytes / 1024) + QLatin1Char('K');
}

QString NewDocStoredName()
{
    // Each call makes a fresh GUID, so choosing the same file twice still gives two different
    // stored names.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
}

QString DocFileType(const QString &path)
{
    const QString file = QFileInfo(path).fileName();
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    // Only the last dot of the file name counts: x.tar.gz gives .gz, and a dot in a folder name is
    // not seen.
    return dot < 0 ? QString() : file.mid(dot);
}

QJsonArray DocAddHeader(const DocRecord &r, qint64 recordId)
{
    // Columns and values are matched by position, so a change to one list needs the same change in
    // the other.
    const QString columns = QStringLiteral("serviceid,opid,opdate,filename,filetype,filesize,filepath,remark,username");
    const QStringList values{SqlNumber(r.serviceId),    SqlNumber(qint64(r.opId)),  xh::sqlLiteral(r.opDate),
                             xh::sqlLiteral(r.fileName),     xh::sqlLiteral(r.fileType),      xh::sqlLiteral(r.fileSize),
                             xh::sqlLiteral(r.filePath),     xh::sqlLiteral(r.remark),        xh::sqlLiteral(r.userName)};
    return xh::transport::textArray({QString::number(OrderDocKind), QStringLiteral("0"), columns, values.join(QLatin1Char(',')),
                                     r.fileName, QString(), SqlNumber(recordId), SqlNumber(r.serviceId),
                                     SqlNumber(qint64(r.opId))});
}

QJsonArray DocBatchHeader(const DocRecord &r)
{
    // The same nine columns as in DocAddHeader but in another order; the value lists of the two
    // cannot be swapped.
    const QString columns = QStringLiteral("opid,opdate,filename,filetype,filesize,serviceid,filepath,remark,username");
    const QStringList values{SqlNumber(qint64(r.opId)), xh::sqlLiteral(r.opDate),   xh::sqlLiteral(r.fileName),
                             xh::sqlLiteral(r.fileType),     xh::sqlLiteral(r.fileSize), SqlNumber(r.serviceId),
                             xh::sqlLiteral(r.filePath),     xh::sqlLiteral(r.remark),   xh::sqlLiteral(r.userName)};
    // Unlike a single add, a batch row puts its stored name in both name places and sends record
    // 0.
    return xh::transport::textArray({QString::number(OrderDocKind), QStringLiteral("0"), columns, values.join(QLatin1Char(',')),
                                     r.fileName, r.fileName, QStringLiteral("0"), SqlNumber(r.serviceId),
                                     SqlNumber(qint64(r.opId))});
}

bool DocChange::any() const
{
    // Because a stored name is new with each choice, choosing the same file again counts as a
    // change even when path, type and size are equal.
    return path != loadedPath || name != loadedName || remark != loadedRemark || newStoredName != oldStoredName
        || newType != oldType || newSize != oldSize;
}

QString DocChangeSet(const DocChange &c)
{
    SetList set;
    if (c.path != c.loadedPath)
        set.text(QStringLiteral("filepath"), c.path);
    // The name typed in the dialog lives in the column username; filename holds the stored name.
    if (c.name != c.loadedName)
        set.text(QStringLiteral("username"), c.name);
    if (c.newStoredName != c.oldStoredName)
        set.text(QStringLiteral("filename"), c.newStoredName);
    if (c.newType != c.oldType)
        set.text(QStringLiteral("filetype"), c.newType);
    if (c.newSize != c.oldSize)
        set.text(QStringLiteral("filesize"), c.newSize);
    if (c.remark != c.loadedRemark)
        set.text(QStringLiteral("remark"), c.remark);
    return set.text();
}

QJsonArray DocChangeHeader(const DocChange &c, qint64 recordId, qint64 serviceId, int opId)
{
    // The columns place stays empty, since the SET text already names its columns.
    return xh::transport::textArray({QString::number(OrderDocKind), QStringLiteral("1"), QString(), DocChangeSet(c),
                                     c.newStoredName, c.oldStoredName, SqlNumber(recordId), SqlNumber(serviceId),
                                     SqlNumber(qint64(opId))});
}

QJsonArray DocRecordRequest(qint64 recordId)
{
    return TableQuery(0, QStringLiteral("v_ss_docdetail"), QStringLiteral("*"), QStringLiteral("docdetailid asc"), 1,
                      QStringLiteral("docdetailid=") + QString::number(recordId));
}

QJsonArray DocDeleteHeader(const QString &storedName, qint64 recordId, qint64 serviceId, int opId)
{
    // The stored name goes in the old-name place; there is no new one.
    return xh::transport::textArray({QString::number(OrderDocKind), QStringLiteral("2"), QString(), QString(), QString(), storedName,
                                     SqlNumber(recordId), SqlNumber(serviceId), SqlNumber(qint64(opId))});
}

} // namespace xh::client
