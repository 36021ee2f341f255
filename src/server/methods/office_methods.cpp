// Office: the internal messages of OA_OPnotice.
#include "serversetup.h"
#include "core/callcontext.h"
#include "core/database.h"

#include <QJsonArray>

namespace xh::server {

namespace {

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

// [NoticeOp, operator, title, content, count, noticeid] and the operator ids.
QJsonValue opNotice(CallContext &ctx)
{
    const QStringList header = ctx.array(0);
    const qint64 op = intAt(header, 0, QStringLiteral("消息操作"));
    ctx.requireSelf(header.value(1));
    if (op == 2)
        return pollNotice(ctx);
    return noticeReply({}, QStringLiteral("不支持的消息操作：%1").arg(op));
}

} // namespace

void registerOfficeMethods(MethodRegistry &r)
{
    r.add(QStringLiteral("OA_OPnotice"), opNotice);
}

} // namespace xh::server
