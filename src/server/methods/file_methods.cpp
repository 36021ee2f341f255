// Pictures and documents: packed files stored under their "{GUID}.zipx" names in the
// account set's file folder, with a record row each.
#include "serversetup.h"
#include "core/fragments.h"
#include "core/numberrule.h"
#include "bills/registries.h"
#include "common/filebytes.h"
#include "common/packedfile.h"
#include "storedfiles.h"
#include "table_writes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

namespace xh::server {

namespace {

QByteArray bytesParam(CallContext &ctx, int i)
{
    return ctx.bytes(i).value_or(QByteArray());
}

void checkPacked(const QByteArray &bytes, const DocumentKind &kind)
{
    if (kind.maxSize > 0 && PackedFileStatedSize(bytes).value_or(0) > kind.maxSize)
        throw MethodError(413, kind.tooLargeText);
    try {
        CheckPackedFile(bytes, kind.maxSize > 0 ? kind.maxSize : kPackedFileMaxSize);
    } catch (const PackedFileError &e) {
        throw MethodError(400, QStringLiteral("文件内容已损坏：%1").arg(e.text()));
    }
}

// Writes a new stored file: under a name of its own first, then renamed to its stored name,
// which an existing file keeps (a name taken meanwhile by another upload is refused).
void writeStored(const QString &path, const QByteArray &bytes)
{
    if (QFile::exists(path))
        throw MethodError(409, QStringLiteral("文件已存在，请重新上传！"));
    const QString part = path + QStringLiteral(".part") + QString::number(quintptr(&bytes), 16);
    QFile f(part);
    const bool written = f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(bytes) == bytes.size() && f.flush();
    f.close();
    if (!written) {
        QFile::remove(part);
        throw MethodError(500, QStringLiteral("文件保存失败！"));
    }
    if (!QFile::rename(part, path)) {
        const bool taken = QFile::exists(path);
        QFile::remove(part);
        if (taken)
            throw MethodError(409, QStringLiteral("文件已存在，请重新上传！"));
        throw MethodError(500, QStringLiteral("文件保存失败！"));
    }
}

// The owner of a record of the kind, to see that a change kept it.
QVariant docOwner(Database &db, const DocumentKind &kind, qint64 id)
{
    return db.scalar(QStringLiteral("select %1 from %2 where %3=?1").arg(kind.ownerKey, kind.table, kind.key), {id});
}

// [document kind, op 0 new / 1 change / 2 delete, columns, values or SET, new stored name,
//  old stored name, record id, owner id, operator] + packed bytes + second bytes -> [error, id]
// A change that sends no bytes and equal stored names changes the record only and keeps
// its file. A refused add answers id 0.
QJsonValue document(CallContext &ctx)
{
    const QStringList h = ctx.array(0);
    qint64 id = h.value(6).trimmed().toLongLong();
    const bool adding = h.value(1).trimmed() == QLatin1String("0");
    // A new file is removed again when its record cannot be saved, whatever the failure.
    struct NewFile {
        QString path;
        ~NewFile()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } written;
    try {
        if (h.size() < 9)
            throw MethodError(400, QStringLiteral("文件请求应有9个元素"));
        ctx.requireSelf(h[8]);
        const int op = int(intAt(h, 1, QStringLiteral("操作")));
        const DocumentKind *kind = ctx.registries.datasets.documentKind(int(intAt(h, 0, QStringLiteral("文件类型"))));
        if (!kind)
            throw MethodError(400, QStringLiteral("不支持的文件类型：%1").arg(h[0]));
        // Who may add, change or delete the kind's records (and whose they are): the rights table's.
        const sql::TableWrites rights = tablewrites::reach(kind->table, sql::route::File);
        if (op == 0)
            tablewrites::beforeAdd(ctx, ctx.db(), rights);
        // The bytes are read, checked (unpacked once, up to 256 MB, and not kept) and stored
        // before the write transaction: other operators' saves never wait on that.
        QByteArray bytes;
        bool recordOnly = true;
        QString path;
        if (op == 0 || op == 1) {
            bytes = bytesParam(ctx, 1);
            recordOnly = op == 1 && bytes.isEmpty() && h[4] == h[5];
            if (!recordOnly) {
                checkPacked(bytes, *kind);
                path = newStoredPath(ctx, h[4]);
                writeStored(path, bytes);
                written.path = path;
                bytes = QByteArray();
            }
        }
        Database &db = ctx.db();
        QString removeAfter;
        {
            Transaction tx(db);
            if (op == 0 || op == 1) {
                if (op == 1) {
                    const QString current = db.scalar(QStringLiteral("select %1 from %2 where %3=?1").arg(kind->fileColumn, kind->table, kind->key), {id}).toString();
                    const QVariant owner = docOwner(db, *kind, id);
                    const tablewrites::Reach reach = tablewrites::beforeChange(ctx, db, rights, QStringLiteral("%1=%2").arg(kind->key).arg(id));
                    if (runWrite(db, QStringLiteral("update %1 set %2 where %3").arg(kind->table, h[3], reach.condition), kind->table, ctx.writer(),
                                 reach.changeable)
                        == 0)
                        throw MethodError(404, QStringLiteral("记录不存在或已被删除！"));
                    if (docOwner(db, *kind, id) != owner)
                        throw MethodError(400, QStringLiteral("不能改变文件的所属单据或上传人！"));
                    if (recordOnly) {
                        // The file stays: the stored name is not the change's to set.
                        db.exec(QStringLiteral("update %1 set %2=?1 where %3=?2").arg(kind->table, kind->fileColumn, kind->key), {current, id});
                    } else if (validStoredName(current) && current != h[4]) {
                        removeAfter = storedPath(ctx, current);
                    }
                } else {
                    // The owner's key is a whole number (core/numberrule.h).
                    const qint64 owner = wholeValue(kind->ownerKey + QStringLiteral("的值"), h[7]).value_or(0);
                    // An owner the operator may not see (an order of another department) is none.
                    if (!kind->ownerTable.isEmpty()
                        && runCount(db, serverStatement(QStringLiteral("select 1 from %1 where %2=%3").arg(kind->ownerTable, kind->ownerKey).arg(owner))) == 0)
                        throw MethodError(404, kind->missingOwnerText);
                    runWrite(db, QStringLiteral("insert into %1 (%2) values (%3)").arg(kind->table, h[2], h[3]), kind->table, ctx.writer());
                    id = db.lastInsertId();
                    db.exec(QStringLiteral("update %1 set %2=?1 where %3=?2").arg(kind->table, kind->ownerKey, kind->key), {owner, id});
                    tablewrites::afterAdd(ctx, db, rights, id);
                }
                if (!recordOnly)
                    db.exec(QStringLiteral("update %1 set %2=?1 where %3=?2").arg(kind->table, kind->fileColumn, kind->key), {h[4], id});
                if (kind->written)
                    kind->written(ctx, db, id);
            } else if (op == 2) {
                const QString current = db.scalar(QStringLiteral("select %1 from %2 where %3=?1").arg(kind->fileColumn, kind->table, kind->key), {id}).toString();
                const tablewrites::Reach reach = tablewrites::beforeRemove(ctx, db, rights, QStringLiteral("%1=%2").arg(kind->key).arg(id));
                if (runCount(db, translatedBesides(QStringLiteral("select 1 from %1 where %2").arg(kind->table, reach.condition), kind->table)) == 0
                    || db.exec(QStringLiteral("delete from %1 where %2=?1").arg(kind->table, kind->key), {id}) == 0)
                    throw MethodError(404, QStringLiteral("记录不存在或已被删除！"));
                if (validStoredName(current))
                    removeAfter = storedPath(ctx, current);
            } else {
                throw MethodError(400, QStringLiteral("不支持的操作：%1").arg(op));
            }
            tx.commit();
            written.path.clear();
        }
        if (!removeAfter.isEmpty())
            QFile::remove(removeAfter);
        return writeReply(QString(), id);
    } catch (const CallRefusal &) {
        throw;
    } catch (const MethodError &e) {
        return writeReply(e.text(), adding ? 0 : id);
    } catch (const FragmentError &e) {
        return writeReply(e.text(), adding ? 0 : id);
    } catch (const DbError &e) {
        return writeReply(e.text(), adding ? 0 : id);
    }
}

// [file kind, stored name] -> the packed file as a Base64 string, "" when there is none.
// Each kind serves only the stored files of its own records, of those the operator reads: its
// table (or list view) under his read rights (refused: 403) and row scope (an order's pictures of
// an order he may not see are none to him), and whatever the kind asks besides (a shared
// document's share list).
MethodReply receiveFile(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    bool kindNumber = false;
    const DocumentKind *kind = ctx.registries.datasets.documentKind(a.value(0).trimmed().toInt(&kindNumber));
    if (!kind || !kindNumber)
        throw MethodError(400, QStringLiteral("不支持的文件类型：%1").arg(a.value(0).left(30)));
    const QString name = a.value(1);
    requireStoredName(name);
    Database &db = ctx.db();
    bool visible = false;
    try {
        const QString source = kind->listView.isEmpty() ? kind->table : kind->listView;
        visible = runCount(db, QStringLiteral("select 1 from %1 where %2='%3'").arg(source, kind->fileColumn, name)) > 0;
    } catch (const ReadRefusal &e) {
        throw MethodError(403, e.text());
    } catch (const FragmentError &e) {
        throw MethodError(400, e.text());
    }
    if (visible && kind->readable)
        kind->readable(ctx, db, name);
    QFile f(storedPath(ctx, name));
    // The file is written into the reply from its mapping (no copy of its own); read whole
    // where it cannot be mapped.
    QByteArray read;
    QByteArrayView bytes;
    uchar *mapped = nullptr;
    if (visible && f.open(QIODevice::ReadOnly)) {
        if (f.size() > 0)
            mapped = f.map(0, f.size());
        if (mapped)
            bytes = QByteArrayView(mapped, f.size());
        else
            bytes = read = f.readAll();
    }
    JsonBuffer &out = ctx.replyBuffer();
    char *const room = out.room(size_t(filebytes::jsonTextSize(bytes.size())));
    out.commit(size_t(filebytes::writeJson(room, bytes) - room));
    if (mapped)
        f.unmap(mapped);
    return MethodReply::streamed();
}

} // namespace

void registerFileMethods(MethodRegistry &r)
{
    r.add(QStringLiteral("AA_Doc"), document);
    r.add(QStringLiteral("AA_RecFile"), receiveFile);
}

} // namespace xh::server
