/*
 * Builds the request texts for shared documents and decides the rules around them, without
 * touching a server or a window. Add, change and delete all fill the same nine places: kind,
 * operation (0, 1 or 2), columns, values or SET text, new stored name, old stored name, the record
 * id twice and the operator. Places without a meaning for an operation hold an empty text or "0",
 * so the positions never shift. The share list travels as text between commas, and ShareIdsText
 * and ShareIdsOf convert it both ways.
 */
#include "client/office/documents/SharedDocCalls.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"
#include "common/packedfile.h"
#include "common/sqltext.h"
#include "platform/transport/ServerProxy.h"

#include <QRegularExpression>
#include <QStringList>

namespace xh::client {

QString SharedDocSearchCondition(const QString &keyword)
{
    // The leading blank keeps the condition apart from any text it is appended to.
    return QLatin1Char(' ') + AnyLike({QStringLiteral("filename"), QStringLiteral("shareuser"), QStringLiteral("username"),
                                       QStringLiteral("remark"), QStringLiteral("by_op"), QStringLiteral("by_opcode")},
                                      keyword);
}

QString ShareIdsText(const QList<qint64> &staffIds)
{
    QStringList ids;
    // Ids of 0 or less and repeats are dropped, and the order of first appearance stays: 3, 5, 3,
    // 0 gives ",3,5,".
    for (qint64 id : staffIds)
        if (id > 0 && !ids.contains(QString::number(id)))
            ids << QString::number(id);
    // The outer commas put every id between two commas, so a search for ",5," finds 5 but not 15.
    return ids.isEmpty() ? QString() : QLatin1Char(',') + ids.join(QLatin1Char(',')) + QLatin1Char(',');
}

QList<qint64> ShareIdsOf(const QString &text)
{
    QList<qint64> ids;
    // SkipEmptyParts removes the empty pieces that the outer commas produce. An item that
    // StoredWhole cannot read becomes 0 and is dropped like any id below 1.
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qint64 id = StoredWhole(item).value_or(0);
        if (id > 0)
            ids << id;
    }
    return ids;
}

bool SharedDocMayDownload(qint64 uploaderId, const QString &shareIds, qint64 operatorId, bool administrator)
{
    if (administrator || uploaderId == operatorId)
        return true;
    const QList<qint64> ids = ShareIdsOf(shareIds);
    // With ",3,5," operator 5 may download and operator 7 may not, unless the test above has
    // already let them through.
    return ids.isEmpty() || ids.contains(operatorId);
}

QString SharedDocDownloadName(const QString &shownName, const QString &fileType)
{
    QString name = shownName;
    // Backslashes become slashes first, so that one cut at the last slash handles both kinds of
    // path: "a\b/c.docx" leaves "c.docx".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    static const QRegularExpression unfit(QStringLiteral("[<>:\"|?*\\x00-\\x1f]"));
    name.remove(unfit);
    name = name.trimmed();
    // A name made only of dots, such as "..", ends up empty here and gets the default name below.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("共享文档");
    // The extension as the stored file has it: a dot and letters or digits, nothing that could
    // make the name a path.
    static const QRegularExpression extension(QStringLiteral("^\\.[\\w]{1,16}$"), QRegularExpression::UseUnicodePropertiesOption);
    const QString type = fileType.trimmed();
    // The comparison ignores case, so "c.DOCX" with type ".docx" stays as it is, while "c" becomes
    // "c.docx". A type that does not fit the pattern is left off.
    if (extension.match(type).hasMatch() && !name.endsWith(type, Qt::CaseInsensitive))
        name += type;
    return name;
}

QJsonArray SharedDocAddHeader(const SharedDocRecord &r)
{
    const QString columns = QStringLiteral("opid,opdate,filename,filetype,filesize,shareuser,shareids,filepath,remark,username");
    // The ten values must stand in exactly the order of the ten columns above; the texts are made
    // SQL literals and the operator id a number.
    const QStringList values{SqlNumber(r.opId),          xh::sqlLiteral(r.opDate),    xh::sqlLiteral(r.fileName), xh::sqlLiteral(r.fileType),
                             xh::sqlLiteral(r.fileSize),  xh::sqlLiteral(r.shareUser), xh::sqlLiteral(r.shareIds), xh::sqlLiteral(r.filePath),
                             xh::sqlLiteral(r.remark),    xh::sqlLiteral(r.userName)};
    return xh::transport::textArray({QString::number(SharedDocKind), QStringLiteral("0"), columns, values.join(QLatin1Char(',')), r.fileName,
                                     QString(), QStringLiteral("0"), QStringLiteral("0"), SqlNumber(r.opId)});
}

QString SharedDocChangeSet(const SharedDocChange &c)
{
    QString set = DocChangeSet(c.doc);
    // Only the ids decide whether the share list has changed. The names are then written with
    // them, so the two columns stay in step.
    if (c.shareIds != c.loadedShareIds) {
        SetList shares;
        shares.text(QStringLiteral("shareuser"), c.shareUser);
        shares.text(QStringLiteral("shareids"), c.shareIds);
        // The comma is added only when the document part has changed something; otherwise the SET
        // text would begin with one.
        set += (set.isEmpty() ? QString() : QStringLiteral(",")) + shares.text();
    }
    return set;
}

QJsonArray SharedDocChangeHeader(const SharedDocChange &c, qint64 recordId, qint64 opId)
{
    return xh::transport::textArray({QString::number(SharedDocKind), QStringLiteral("1"), QString(), SharedDocChangeSet(c), c.doc.newStoredName,
                                     c.doc.oldStoredName, SqlNumber(recordId), SqlNumber(recordId), SqlNumber(opId)});
}

QJsonArray SharedDocDeleteHeader(const QString &storedName, qint64 recordId, qint64 opId)
{
    // The stored name stands in the sixth place, where a change puts the old stored name: the file
    // the record has had so far.
    return xh::transport::textArray({QString::number(SharedDocKind), QStringLiteral("2"), QString(), QString(), QString(), storedName,
                                     SqlNumber(recordId), SqlNumber(recordId), SqlNumber(opId)});
}

QJsonArray SharedDocFileRequest(const QString &storedName)
{
    return xh::transport::textArray({QString::number(SharedDocKind), storedName});
}

QString SharedDocSizeText(qint64 bytes)
{
    // Adding 1023 before the whole-number division rounds up: 2049 + 1023 = 3072, which gives 3.
    // Zero and negative sizes both read "0K".
    return QString::number(bytes <= 0 ? 0 : (bytes + 1023) / 1024) + QLatin1Char('K');
}

QString SharedDocTooLargeText()
{
    // Computed from the limit itself, so the message follows a changed constant; the division
    // drops any part of a megabyte.
    return QStringLiteral("文档不能大于%1M，请重新选择！").arg(xh::kSharedDocumentMaxSize / (1024 * 1024));
}

} // namespace xh::client
