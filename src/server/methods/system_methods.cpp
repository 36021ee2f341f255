// Permission groups, the toolbar, server maintenance runs, backups and the counts of
// the navigation page.
#include "serversetup.h"
#include "core/fragments.h"
#include "core/numberrule.h"
#include "bills/registries.h"
#include "common/pinyin.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <mutex>
#include <sqlite3.h>

namespace xh::server {

// Answers maintenance calls for permission groups, toolbars, code upkeep and backups, and supplies
// the navigation counts and reminder settings. The handlers compare the caller with the session,
// validate the arguments, and then write. Their reply is a list of texts whose first is empty on
// success and an error text otherwise, though some refusals leave as exceptions. Database changes
// sit in a Transaction that is committed last. The log entry of a rights change goes into that
// same transaction, while a backup is logged once its file is complete.
void writeSystemLog(CallContext &ctx, const QString &content, const QString &billcode)
{
    // The time is stored as year-first text of fixed width, so sorting opdate as text sorts it by
    // time.
    ctx.db().exec(QStringLiteral("insert into xt_log (opid, opdate, billcode, opcontent) values (?1, ?2, ?3, ?4)"),
                  {ctx.session.operatorId, ctx.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), billcode, content});
}

namespace {

Q_LOGGING_CATEGORY(lcSystem, "xh.server.system")

bool isRightCode(const QString &code)
{
    // The anchored pattern must match the whole text: 0101001 passes, while six digits or a
    // trailing space fail. Being static, the expression is built once.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("\\d{7}")));
    return re.match(code).hasMatch();
}

// Turns the client's text into the key of an existing group; what is the group's label in the
// error text.
qint64 groupId(CallContext &ctx, const QString &text, const QString &what)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    // Text that is no number, empty text included, is refused before the query runs. Surrounding
    // spaces are tolerated, so " 12 " reads as 12.
    if (!ok || ctx.db().scalar(QStringLiteral("select count(*) from xt_authority where authorityid=?1"), {id}).toInt() == 0)
        throw MethodError(400, QStringLiteral("%1不存在，请刷新后重试！").arg(what));
    return id;
}

// [source group, target group, operator]: the target gets exactly the source's rights.
QJsonValue authority1(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    // Both checks stand outside the try block, so an exception from them reaches the caller of the
    // method instead of becoming a reply text.
    ctx.requireSelf(a.value(2));
    ctx.requireAdmin();
    try {
        const qint64 source = groupId(ctx, a.value(0), QStringLiteral("源权限组"));
        const qint64 target = groupId(ctx, a.value(1), QStringLiteral("目标权限组"));
        Database &db = ctx.db();
        Transaction tx(db);
        // Clearing the target first is what makes the result an exact copy: rights the source
        // lacks disappear. The delete must share a transaction with the insert, or a failure
        // between them would leave the group without rights.
        db.exec(QStringLiteral("delete from xt_authoritydetail where authorityid=?1"), {target});
        db.exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) "
                               "select ?1, tablecode from xt_authoritydetail where authorityid=?2"), {target, source});
        writeSystemLog(ctx, QStringLiteral("复制权限组"));
        tx.commit();
        return textReply({QString()});
    } catch (const MethodError &e) {
        return textReply({e.text()});
    }
}

// [group, grant count, revoke count, operator] + granted codes + revoked codes.
QJsonValue authority2(CallContext &ctx)
{
    const QStringList h = ctx.array(0);
    ctx.requireSelf(h.value(3));
    ctx.requireAdmin();
    try {
        const qint64 group = groupId(ctx, h.value(0), QStringLiteral("权限组"));
        const QStringList grant = ctx.array(1);
        const QStringList revoke = ctx.array(2);
        // A count that is missing or no number reads as 0, so it agrees only with an empty list.
        if (grant.size() != h.value(1).toInt() || revoke.size() != h.value(2).toInt())
            throw MethodError(400, QStringLiteral("权限数目与权限代码不符"));
        // All codes of both lists are checked before the transaction opens, so one bad code means
        // nothing is written.
        for (const QString &c : grant + revoke)
            if (!isRightCode(c))
                throw MethodError(400, QStringLiteral("权限代码不正确：%1").arg(c));
        Database &db = ctx.db();
        Transaction tx(db);
        // Revokes run before grants, so a code present in both lists ends up granted.
        for (const QString &c : revoke)
            db.exec(QStringLiteral("delete from xt_authoritydetail where authorityid=?1 and tablecode=?2"), {group, c});
        // The lookup keeps a right from being stored twice. It also covers a code repeated in the
        // grant list, because the second lookup finds the row the first one inserted.
        for (const QString &c : grant)
            if (db.scalar(QStringLiteral("select count(*) from xt_authoritydetail where authorityid=?1 and tablecode=?2"), {group, c}).toInt() == 0)
                db.exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {group, c});
        writeSystemLog(ctx, QStringLiteral("保存权限组权限"));
        tx.commit();
        return textReply({QString()});
    } catch (const MethodError &e) {
        return textReply({e.text()});
    }
}

// [count, "opid,menuitem,btnno,imageno,btnflag", operator] + rows "opid,'menuitem',btnno,imageno,btnflag"
QJsonValue toolbarConfig(CallContext &ctx)
{
    const QStringList h = ctx.array(0);
    ctx.requireSelf(h.value(2));
    try {
        const QStringList rows = ctx.array(1);
        const qint64 n = intAt(h, 0, QStringLiteral("按钮数"));
        if (n != rows.size())
            throw MethodError(400, QStringLiteral("按钮数与按钮数据不符"));
        if (n > 20)
            throw MethodError(400, QStringLiteral("工具栏最多只能有20个按钮！"));
        QList<QVariantList> values;
        for (const QString &r : rows) {
            // The button's place, picture and kind are whole numbers (core/numberrule.h).
            const QStringList items = splitList(r);
            // The indexes 2 to 4 exist only in a row of five items; a row of another length is
            // left to the size check below.
            if (items.size() == 5)
                for (const auto &[at, column] : {std::pair{2, "btnno"}, std::pair{3, "imageno"}, std::pair{4, "btnflag"}})
                    wholeValue(QStringLiteral("工具栏按钮的%1").arg(QLatin1String(column)), items[at]);
            const QVariantList v = parseValueList(r);
            // The first value must be the session's own operator: for operator 7, a row starting
            // with 7 is accepted and one starting with 8 refuses the whole call.
            if (v.size() != 5 || v[0].toLongLong() != ctx.session.operatorId)
                throw MethodError(400, QStringLiteral("工具栏按钮数据不正确：%1").arg(r));
            values << v;
        }
        Database &db = ctx.db();
        Transaction tx(db);
        // The stored toolbar is replaced as a whole, so a call with count 0 and no rows empties
        // it. Rows were parsed beforehand, so malformed data is refused before the old buttons are
        // deleted.
        db.exec(QStringLiteral("delete from aa_stafftoolsbarbtn where opid=?1"), {ctx.session.operatorId});
        for (const QVariantList &v : values)
            db.exec(QStringLiteral("insert into aa_stafftoolsbarbtn (opid, menuitem, btnno, imageno, btnflag) values (?1, ?2, ?3, ?4, ?5)"),
                    {ctx.session.operatorId, v[1].toString(), v[2].toLongLong(), v[3].toLongLong(), v[4].toLongLong()});
        tx.commit();
        return textReply({QString()});
    } catch (const MethodError &e) {
        return textReply({e.text()});
    } catch (const FragmentError &e) {
        return textReply({e.text()});
    }
}

// Master tables whose codes and name codes the maintenance runs look after.
struct CodedTable {
    const char *table;
    const char *key;
    // Appended to a where clause with "and"; an empty text selects the whole table. A filter
    // containing "or" needs its own brackets, since "and" binds tighter.
    const char *filter; // rows of this kind within the table
    int series;         // numbering series of their codes
};

// Recomputes namecode from name for every row of the matching tables, overwriting codes already
// there. The caller supplies the transaction.
void refreshNameCodes(Database &db)
{
    // The underscore is a wildcard in LIKE; escaping it limits the match to names that really
    // begin with aa_.
    const DataSet tables = db.query(QStringLiteral("select name from sqlite_master where type='table' and name like 'aa\\_%' escape '\\'"));
    for (const QVariantList &t : tables.rows) {
        const QString table = t.value(0).toString();
        const QStringList cols = db.columnsOf(table);
        if (!cols.contains(QLatin1String("name")) || !cols.contains(QLatin1String("namecode")))
            continue;
        // Using rowid spares the loop from knowing each table's key column.
        const DataSet rows = db.query(QStringLiteral("select rowid, name from %1").arg(table));
        for (const QVariantList &r : rows.rows)
            db.exec(QStringLiteral("update %1 set namecode=?1 where rowid=?2").arg(table), {PinyinCode(r.value(1).toString()), r.value(0)});
    }
}

void fillMissingCodes(Database &db, const CodedTable &t)
{
    const QString table = QString::fromLatin1(t.table);
    // A database without this table is skipped quietly, and the run still counts as successful.
    if (!db.tableExists(table))
        return;
    const QString filter = QString::fromLatin1(t.filter);
    // The brackets around the null-or-empty test keep the filter applied to both halves. Rows are
    // numbered in key order.
    const DataSet rows = db.query(QStringLiteral("select %1 from %2 where (tablecode is null or tablecode='')%3 order by %1")
                                      .arg(QString::fromLatin1(t.key), table, filter.isEmpty() ? QString() : QStringLiteral(" and ") + filter));
    // Each code is stored before the next one is requested, so no two requests are made with a
    // code still unsaved.
    for (const QVariantList &r : rows.rows)
        db.exec(QStringLiteral("update %1 set tablecode=?1 where %2=?2").arg(table, QString::fromLatin1(t.key)),
                {nextMasterCode(db, table, QStringLiteral("tablecode"), seriesPrefix(t.series)), r.value(0)});
}

// (kind, operator): 0 views, 1 key values, 2 name codes, 4 the start-up run, 5..8 codes.
QJsonValue refresh(CallContext &ctx)
{
    const qint64 kind = ctx.integer(0);
    if (ctx.integer(1) != ctx.session.operatorId)
        throw otherOperatorRefusal();
    Database &db = ctx.db();
    // The order is fixed by the kind number, used as kind - 5: kind 5 takes customers, 6
    // providers, 7 staff and 8 goods. A company that is both customer and provider keeps the code
    // from whichever run reaches it first, because later runs see only rows without a code.
    static const CodedTable coded[] = {
        {"aa_company", "companyid", "customer=1", 1},
        {"aa_company", "companyid", "(provider=1 or outflag=1)", 2},
        {"aa_staff", "staffid", "", 4},
        {"aa_goods", "goodsid", "", 6},
    };
    switch (kind) {
    case 0: // views and key values need no upkeep on this database
    case 1:
    case 4:
        return textReply({QString()});
    case 2: {
        Transaction tx(db);
        refreshNameCodes(db);
        tx.commit();
        return textReply({QString()});
    }
    case 5:
    case 6:
    case 7:
    case 8: {
        ctx.requireAdmin();
        Transaction tx(db);
        fillMissingCodes(db, coded[kind - 5]);
        tx.commit();
        return textReply({QString()});
    }
    default:
        return textReply({QStringLiteral("不支持的刷新类型：%1").arg(kind)});
    }
}

// [account set, operator name] -> [error, path of the copy on the server]
// Backups of one account set in the backup folder, oldest first (their names carry the time).
QStringList backupsOf(const QDir &dir, qint64 accountSetId)
{
    // The underscore after the number separates the sets: accountset1_*.db does not match
    // accountset10_ files. Name order is time order because the time stamp has a fixed width.
    return dir.entryList({QStringLiteral("accountset%1_*.db").arg(accountSetId)}, QDir::Files, QDir::Name);
}

// [account set, operator name] -> [error text, path of the backup on the server]. For
// administrators; one backup at a time, none without room for it, the latest few kept.
QJsonValue backup(CallContext &ctx)
{
    ctx.requireAdmin();
    const QStringList a = ctx.array(0);
    if (a.value(0).trimmed().toLongLong() != ctx.session.accountSetId)
        return textReply({QStringLiteral("只能备份当前登录的帐套！"), QString()});
    // One mutex serves all account sets in the process. A second caller is turned away at once
    // instead of waiting, and the lock is held until return, so it also covers the pruning of old
    // files.
    static std::mutex running;
    std::unique_lock turn(running, std::try_to_lock);
    if (!turn.owns_lock())
        return textReply({QStringLiteral("正在备份数据，请稍后再试！"), QString()});
    Database &db = ctx.db();
    const QDir dir(QDir(ctx.catalog.dataDir()).filePath(QStringLiteral("backup")));
    // The folder must exist before its free space is measured; mkpath also succeeds when it is
    // already there.
    if (!QDir().mkpath(dir.path()))
        return textReply({QStringLiteral("无法创建备份目录！"), QString()});
    const qint64 size = db.scalar(QStringLiteral("select page_count * page_size from pragma_page_count(), pragma_page_size()")).toLongLong();
    const qint64 free = ctx.config.backupFreeSpace ? ctx.config.backupFreeSpace() : QStorageInfo(dir.path()).bytesAvailable();
    // Half the database size is required on top as a margin: a database of 100 MB needs 150 MB
    // free.
    if (free < size + size / 2)
        return textReply({QStringLiteral("服务器磁盘空间不足，无法备份！"), QString()});
    const QString stem = QStringLiteral("accountset%1_%2").arg(ctx.session.accountSetId).arg(ctx.now().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
    QString path = dir.absoluteFilePath(stem + QStringLiteral(".db"));
    // The first name tried has no suffix, then come _002, _003 and so on. Zero padding keeps these
    // in order when sorted by name.
    for (int n = 2; QFile::exists(path); ++n) // two backups within the same millisecond
        path = dir.absoluteFilePath(stem + QStringLiteral("_%1.db").arg(n, 3, 10, QLatin1Char('0')));
    bool done = false;
    {
        // The inner block ends the target object before a failed copy is removed or a finished one
        // is reported.
        Database target(path);
        sqlite3_backup *b = sqlite3_backup_init(target.handle(), "main", db.handle(), "main");
        if (b) {
            // A page count of -1 copies everything in one step. Any result other than SQLITE_DONE,
            // a busy database included, counts as failure without a retry; finish is still
            // required to release the backup object.
            done = sqlite3_backup_step(b, -1) == SQLITE_DONE;
            sqlite3_backup_finish(b);
        }
        if (!done)
            qCWarning(lcSystem, "备份到%s失败：%s", qPrintable(path), qPrintable(target.lastError()));
    }
    if (!done) {
        QFile::remove(path);
        return textReply({QStringLiteral("备份失败！"), QString()});
    }
    const QStringList all = backupsOf(dir, ctx.session.accountSetId);
    // The list already includes the new copy. With five files and three to keep, indexes 0 and 1
    // go, the two oldest. A setting of 0 or less still keeps one.
    for (qsizetype i = 0; i < all.size() - std::max(1, ctx.config.backupsKept); ++i)
        QFile::remove(dir.filePath(all[i]));
    writeSystemLog(ctx, QStringLiteral("备份数据：%1").arg(path));
    return textReply({QString(), path});
}

// The navigation page's counts, one row; a count no subsystem provides is 0.
const QStringList &navigationCounters()
{
    static const QStringList names = {
        QStringLiteral("ex_order"),     QStringLiteral("ex_out"),        QStringLiteral("is_order"),  QStringLiteral("is_out"),
        QStringLiteral("ot_order"),     QStringLiteral("PurOrdersDue"),  QStringLiteral("LessStore"), QStringLiteral("MoreStore"),
        QStringLiteral("ReceivDue"),    QStringLiteral("PayDue"),        QStringLiteral("StaffBirthday"),
        QStringLiteral("CustomerBirthday"), QStringLiteral("sscnt1"),    QStringLiteral("sscnt2"),    QStringLiteral("sscnt3"),
        QStringLiteral("sscnt5"),       QStringLiteral("sscnt6"),        QStringLiteral("sscnt7"),    QStringLiteral("bjcnt1"),
        QStringLiteral("otcnt1"),
    };
    return names;
}

} // namespace

// Column and value are appended in the same pass, so the single row always lines up with its
// columns, in the order of the name list.
DataSet navigationCounts(DatasetRequest &req)
{
    DataSet ds;
    QVariantList row;
    for (const QString &name : navigationCounters()) {
        ds.columns.append({name, ColumnType::Int});
        // The lookup gives a null pointer for a name without a counter; its column stays in the
        // result with 0.
        const auto *fn = req.call.registries.datasets.counter(name);
        row.append(fn ? (*fn)(req) : qint64(0));
    }
    ds.rows.append(row);
    return ds;
}

// Days ahead of a reminder key, as the reminder lists read them: 3 when the setting is
// missing or no whole number of days (negative included).
qint64 reminderDays(Database &db, const QString &key)
{
    bool ok = false;
    // If several account sets hold the key, the lowest accountsetid decides. A missing setting
    // becomes empty text, which fails to parse and gives 3, as do "2.5" and "-1"; "0" is valid and
    // stays 0.
    const qint64 n = db.scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey=?1 order by accountsetid asc limit 1"), {key})
                         .toString().trimmed().toLongLong(&ok);
    return ok && n >= 0 ? n : 3;
}

// The handlers live in the unnamed namespace, so other source files reach them only through the
// names registered here.
void registerSystemMethods(MethodRegistry &r)
{
    r.add(QStringLiteral("XT_Authority1"), authority1);
    r.add(QStringLiteral("XT_Authority2"), authority2);
    r.add(QStringLiteral("XT_Toolbarcfg"), toolbarConfig);
    r.add(QStringLiteral("XT_Refresh"), refresh);
    r.add(QStringLiteral("XT_BakMyData"), backup);
}

} // namespace xh::server
