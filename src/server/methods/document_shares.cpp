// Shared documents (kind 3 of AA_Doc and AA_RecFile, table oa_sharedoc). The rights table
// (sql/writerights.cpp) says who adds, changes and deletes a record: the holders of 共享文档's 新增, 修改 and 删除,
// a record only by its uploader, administrators included. This file adds what is the kind's own:
// - the share list is a list of staff ids (shareids, ",3,5,"), checked and normalised at every
//   save, with the names shown (shareuser) written from it;
// - a stored file is sent only to a holder of 共享文档's 导出 who may download its record: an
//   administrator, its uploader, or anyone when the list is empty, else the staff it lists;
// - no document is larger than kSharedDocumentMaxSize;
// - the table itself is read by the uploader alone (his local path); everybody lists the
//   documents through v_oa_sharedoc, which shows others an empty path.
#include "document_shares.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "common/packedfile.h"
#include "core/database.h"
#include "sql/rowscope.h"
#include "storedfiles.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace xh::server {

namespace {

constexpr int kSharedDocumentKind = 3;

const QString DownloadRight = rights::right("共享文档", "导出").text();

struct Share {
    qint64 id = 0;
    QString name;
};

// The staff members of a share list as sent (",3,5," or "3,5"; blanks and empty items
// ignored, each member once), with their names; throws for an item that is no staff id.
QList<Share> shareList(Database &db, const QString &text)
{
    QList<Share> list;
    for (const QString &raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        bool ok = false;
        const qint64 id = item.toLongLong(&ok);
        const QVariantList staff =
            ok && id > 0 ? db.query(QStringLiteral("select name from aa_staff where staffid=?1"), {id}).rows.value(0) : QVariantList();
        if (staff.isEmpty())
            throw MethodError(400, QStringLiteral("共享对象不存在，请重新选择！"));
        if (std::none_of(list.cbegin(), list.cend(), [id](const Share &s) { return s.id == id; }))
            list.append({id, staff.value(0).toString()});
    }
    return list;
}

// The staff members a share list names by name ("张三、李四", as the editor shows it and lets it
// be typed): each name that of exactly one staff member, or the save is refused in words.
QList<Share> sharesNamed(Database &db, const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[、,，;；\\s]+"));
    QList<Share> list;
    for (const QString &name : text.split(separators, Qt::SkipEmptyParts)) {
        const DataSet staff = db.query(QStringLiteral("select staffid from aa_staff where name=?1 limit 2"), {name});
        if (staff.rows.isEmpty())
            throw MethodError(400, QStringLiteral("共享对象“%1”不存在，请重新选择！").arg(name.left(50)));
        if (staff.rows.size() > 1)
            throw MethodError(400, QStringLiteral("共享对象“%1”有重名，请通过选择共享对象指定！").arg(name.left(50)));
        const qint64 staffId = staff.rows[0].value(0).toLongLong();
        if (std::none_of(list.cbegin(), list.cend(), [staffId](const Share &s) { return s.id == staffId; }))
            list.append({staffId, name});
    }
    return list;
}

// After a save: the share list in its one form, and the names shown from it, in its order. The
// ids decide where the names shown are theirs (or none are sent); names that are not theirs (a
// request that names the staff alone, or a list typed into the editor) are the list asked for:
// a document is never shared wider than its uploader asked.
void normaliseShares(CallContext &, Database &db, qint64 id)
{
    const QVariantList row = db.query(QStringLiteral("select shareids, shareuser from oa_sharedoc where sharedocid=?1"), {id}).rows.value(0);
    QList<Share> shares = shareList(db, row.value(0).toString());
    QStringList shown;
    for (const Share &s : shares)
        shown << s.name;
    const QString asked = row.value(1).toString().trimmed();
    if (!asked.isEmpty() && asked != shown.join(QStringLiteral("、")))
        shares = sharesNamed(db, asked);
    QStringList stored, names;
    for (const Share &s : shares) {
        stored << QString::number(s.id);
        names << s.name;
    }
    db.exec(QStringLiteral("update oa_sharedoc set shareids=?1, shareuser=?2 where sharedocid=?3"),
            {stored.isEmpty() ? QString() : QLatin1Char(',') + stored.join(QLatin1Char(',')) + QLatin1Char(','), names.join(QStringLiteral("、")), id});
}

// The download: the stored file of a record the caller may download, nothing else.
void downloadable(CallContext &ctx, Database &db, const QString &storedName)
{
    requireStoredName(storedName);
    if (!holdsRight(ctx, db, DownloadRight))
        throw MethodError(403, rightRefusalText(QStringLiteral("办公管理->共享文档"), QStringLiteral("导出")));
    const QVariantList row = db.query(QStringLiteral("select opid, shareids from oa_sharedoc where filename=?1"), {storedName}).rows.value(0);
    if (row.isEmpty())
        throw MethodError(404, QStringLiteral("文档不存在或已被删除！"));
    const QString me = QString::number(ctx.session.operatorId);
    const QString shares = row.value(1).toString();
    if (!ctx.session.admin && row.value(0).toLongLong() != ctx.session.operatorId && !shares.isEmpty()
        && !shares.contains(QLatin1Char(',') + me + QLatin1Char(',')))
        throw MethodError(403, QStringLiteral("该文档您没有查看权限！"));
}

} // namespace

void registerSharedDocuments(Registries &r)
{
    // The uploader stands as the record's owner: AA_Doc writes the request's owner element first,
    // and the rights table stamps the uploader from the session after it.
    DocumentKind docs{QStringLiteral("oa_sharedoc"), QStringLiteral("sharedocid"), QStringLiteral("opid")};
    docs.maxSize = kSharedDocumentMaxSize;
    docs.tooLargeText = QStringLiteral("文档不能大于%1M，请重新选择！").arg(kSharedDocumentMaxSize / (1024 * 1024));
    docs.written = normaliseShares;
    // Listed to its readers through the list's view, downloaded by those its share list admits.
    docs.listView = QStringLiteral("v_oa_sharedoc");
    docs.readable = downloadable;
    // The table is its uploaders' (their paths); the list's view shows every document to
    // everybody, with the path masked in the view itself (the row scopes of sql/access.h).
    r.datasets.addDocumentKind(kSharedDocumentKind, docs);
}

} // namespace xh::server
