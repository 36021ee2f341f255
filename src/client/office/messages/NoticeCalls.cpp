/*
 * Builds the SQL conditions, request arrays and reply text that the mailbox, compose dialog and
 * pop-up use, with no state and no server call. Folder conditions are parenthesised so that the
 * search can append its own with "and" and the delete can wrap the result in a subselect.
 */
#include "NoticeCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/SqlValues.h"
#include "platform/transport/ServerProxy.h"

#include <QStringList>

namespace xh::client {

using xh::transport::textArray;

QString NoticeFolderCondition(int node, int me)
{
    // Nodes 0 to 3 select on the recipient, 4 to 7 on the sender; node % 4 then picks the period.
    // Node 6 gives senderid with case 2, yesterday.
    const bool inbox = node < 4;
    const QString owner = inbox ? QStringLiteral("a.flag=1 and a.recerid=%1").arg(me) : QStringLiteral("a.flag=0 and a.senderid=%1").arg(me);
    switch (node % 4) {
    case 1:
        // Style 23 is yyyy-mm-dd text, so the time of day drops out of the comparison.
        return QStringLiteral("(%1 and convert(nvarchar,a.senddate,23)=convert(nvarchar,getdate(),23))").arg(owner);
    case 2:
        return QStringLiteral("(%1 and convert(nvarchar,a.senddate,23)=convert(nvarchar,getdate()-1,23))").arg(owner);
    case 3:
        return QStringLiteral("(%1 and Year(a.senddate)=Year(getdate()) and Month(a.senddate)=Month(getdate()))").arg(owner);
    default:
        return QStringLiteral("(%1)").arg(owner);
    }
}

QString NoticeSearchCondition(const QString &folderCondition, const QString &keyword)
{
    return folderCondition + QStringLiteral(" and ") +
           AnyLike({QStringLiteral("a.by_sender"), QStringLiteral("a.senddate"), QStringLiteral("a.title"), QStringLiteral("a.content"),
                    QStringLiteral("a.by_recer"), QStringLiteral("a.by_recercode"), QStringLiteral("a.recdate")},
                   keyword);
}

QString NoticeListedRows(const QString &listCondition)
{
    return QStringLiteral("noticeid in (select a.noticeid from v_oa_notice a where %1)").arg(listCondition);
}

QJsonArray NoticeSendHeader(int me, const QString &title, const QString &content, int recipients)
{
    return textArray({QStringLiteral("0"), QString::number(me), QuoteSql(title), QuoteSql(content), QString::number(recipients),
                      QStringLiteral("0")});
}

QJsonArray NoticeOperatorIds(const QList<int> &ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return textArray(texts);
}

QJsonArray NoticeReadHeader(int me, qint64 noticeId)
{
    return textArray({QStringLiteral("1"), QString::number(me), QString(), QString(), QStringLiteral("1"), QString::number(noticeId)});
}

NoticeReplyDraft NoticeReplyPrefill(const NoticeReplySource &source)
{
    NoticeReplyDraft d;
    // The prefix takes 5 of the 50 characters, so at most 45 of the original title remain.
    d.title = (QStringLiteral("回复---") + source.title).left(NoticeTitleMax);
    const QString head = QStringLiteral("--------------------------回复-------------------------\n【%1】在【%2】给您发来了新消息... ...\n")
                             .arg(source.senderName, source.sendTime);
    const QString tail = QStringLiteral("\n") + QString(55, QLatin1Char('-')) + QStringLiteral("\n");
    QString quoted = source.content;
    // The room is what the two rules leave: the tail takes 57 (55 dashes and two line breaks), so
    // a head of 100 leaves 500 - 100 - 57 = 343.
    const qsizetype room = NoticeContentMax - head.size() - tail.size();
    // A longer text gives up two more characters for "……": with room 343, 341 are kept. qMax
    // matters when a long sender name eats the room, because left() with a negative count returns
    // the whole string.
    if (quoted.size() > room)
        quoted = quoted.left(qMax<qsizetype>(0, room - 2)) + QStringLiteral("……");
    d.content = head + quoted + tail;
    return d;
}

} // namespace xh::client
