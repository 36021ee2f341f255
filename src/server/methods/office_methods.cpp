// Office: the internal messages of OA_OPnotice, and the rows of mail and notes that are
// private to one operator.
#include "serversetup.h"
#include "core/callcontext.h"
#include "core/database.h"
#include "common/sqltext.h"
#include "sql/rowscope.h"

#include <QJsonArray>
#include <QSet>

namespace xh::server {

namespace {

// The longest title and text a message takes (the columns of oa_notice).
constexpr qsizetype kTitleMax = 50;
constexpr qsizetype kContentMax = 500;
// The most recipients one message has: far beyond any shop's staff.
constexpr qsizetype kRecipientsMax = 1000;

// The reply of OA_OPnotice always has seven elements: title, content, sender id, sender
// name, send time, notice id and the status ("" when it describes a message).
QJsonArray noticeReply(const QStringList &message, const QString &status)
{
    QStringList r = message;
    while (r.size() < 6)
        r << QString();
    r << status;
    return textReply(r);
}

// NoticeOp 0: one copy for each recipient (flag 1, unread) and one for the sender (flag 0),
// sent now by the session's operator.
QJsonArray sendNotice(CallContext &ctx, const QStringList &header, const QStringList &recipients)
{
    const QString title = xh::unquoteSql(header.value(2));
    const QString content = xh::unquoteSql(header.value(3));
    if (title.isEmpty())
        return noticeReply({}, QStringLiteral("标题不能为空！"));
    if (content.isEmpty())
        return noticeReply({}, QStringLiteral("发送内容不能为空！"));
    if (title.size() > kTitleMax)
        return noticeReply({}, QStringLiteral("标题不能超过%1个字符（现有%2个）！").arg(kTitleMax).arg(title.size()));
    if (content.size() > kContentMax)
        return noticeReply({}, QStringLiteral("发送内容不能超过%1个字符（现有%2个）！").arg(kContentMax).arg(content.size()));
    if (recipients.isEmpty())
        return noticeReply({}, QStringLiteral("请选择收件人！"));
    if (recipients.size() > kRecipientsMax)
        return noticeReply({}, QStringLiteral("收件人不能超过%1个！").arg(kRecipientsMax));
    QList<qint64> ids;
    QSet<qint64> seen;
    for (int i = 0; i < recipients.size(); ++i) {
        const qint64 id = intAt(recipients, i, QStringLiteral("收件人"));
        if (!seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    Database &db = ctx.db();
    Transaction tx(db);
    for (qint64 id : ids)
        if (db.scalar(QStringLiteral("select count(*) from aa_staff where staffid=?1"), {id}).toInt() == 0)
            return noticeReply({}, QStringLiteral("收件人不存在：%1").arg(id));
    const QString now = ctx.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (qint64 id : ids) {
        for (int flag : {1, 0})
            db.exec(QStringLiteral("insert into oa_notice (senderid, senddate, recerid, state, title, content, flag) "
                                   "values (?1, ?2, ?3, 0, ?4, ?5, ?6)"),
                    {ctx.session.operatorId, now, id, title, content, flag});
    }
    tx.commit();
    return noticeReply({}, QString());
}

// NoticeOp 1: the operator's own received copy marked read. Marking a message that is read
// already succeeds again (the pop-up's 回复 of a message read in the mailbox meanwhile).
QJsonArray markNoticeRead(CallContext &ctx, const QStringList &header)
{
    const qint64 notice = intAt(header, 5, QStringLiteral("消息"));
    Database &db = ctx.db();
    Transaction tx(db);
    const DataSet mine = db.query(QStringLiteral("select state from oa_notice where noticeid=?1 and flag=1 and recerid=?2"),
                                  {notice, ctx.session.operatorId});
    if (mine.rows.isEmpty())
        return noticeReply({}, QStringLiteral("消息不存在或已被删除！"));
    if (mine.rows[0][0].toLongLong() == 0) {
        db.exec(QStringLiteral("update oa_notice set state=1, recdate=?1 where noticeid=?2"),
                {ctx.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), notice});
        tx.commit();
    }
    return noticeReply({}, QString());
}

// NoticeOp 2, the poll of the main window: the oldest unread message to the operator that
// was not announced yet, marked announced, so that a message is announced once.
QJsonArray pollNotice(CallContext &ctx)
{
    Database &db = ctx.db();
    Transaction tx(db);
    const DataSet waiting = db.query(QStringLiteral(
        "select a.noticeid, a.title, a.content, a.senderid, coalesce(s.name, ''), a.senddate "
        "from oa_notice a left join aa_staff s on a.senderid = s.staffid "
        "where a.flag = 1 and a.recerid = ?1 and a.state = 0 and a.announced = 0 "
        "order by a.noticeid asc limit 1"),
        {ctx.session.operatorId});
    if (waiting.rows.isEmpty())
        return noticeReply({}, QStringLiteral("没有新消息"));
    const QVariantList &m = waiting.rows[0];
    db.exec(QStringLiteral("update oa_notice set announced = 1 where noticeid = ?1"), {m[0]});
    tx.commit();
    return noticeReply({m[1].toString(), m[2].toString(), QString::number(m[3].toLongLong()), m[4].toString(),
                        m[5].toString(), QString::number(m[0].toLongLong())},
                       QString());
}

// [NoticeOp, operator, title, content, count, noticeid] and the operator ids. The sender
// and the reader are always the session's operator.
QJsonValue opNotice(CallContext &ctx)
{
    const QStringList header = ctx.array(0);
    const qint64 op = intAt(header, 0, QStringLiteral("消息操作"));
    ctx.requireSelf(header.value(1));
    switch (op) {
    case 0:
        return sendNotice(ctx, header, ctx.array(1));
    case 1:
        return markNoticeRead(ctx, header);
    case 2:
        return pollNotice(ctx);
    default:
        return noticeReply({}, QStringLiteral("不支持的消息操作：%1").arg(op));
    }
}

} // namespace

void registerOfficeMethods(MethodRegistry &r)
{
    r.add(QStringLiteral("OA_OPnotice"), opNotice);
}

} // namespace xh::server
