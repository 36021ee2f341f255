/*
 * Supplies the parts of a message poll without sending anything itself: two functions build the
 * request arrays, and ReadNoticeReply turns the reply into a PolledNotice or nothing.
 * IsConnectionLoss classifies the exception of a failed call, and AvailableAreaUnder picks a
 * screen area by overlap. The installed pop-up hook is the one piece of state that changes here.
 */
#include "NoticePoll.h"

#include "client/foundation/helpers/StoredText.h"

#include "platform/transport/ServerProxy.h"

#include <algorithm>

namespace xh::client {

using xh::transport::replyText;
using xh::transport::textArray;

QJsonArray NoticePollHeader(int operatorId)
{
    return textArray({QStringLiteral("2"), QString::number(operatorId), QString(), QString(), QStringLiteral("1"),
                      QStringLiteral("0")});
}

QJsonArray NoticePollOperators(int operatorId)
{
    return textArray({QString::number(operatorId)});
}

std::optional<PolledNotice> ReadNoticeReply(const QJsonArray &reply, QString *problem)
{
    // Cleared first, so that after an empty result a blank problem means nothing waits and a
    // filled one means a malformed id.
    if (problem)
        problem->clear();
    if (reply.size() < 7 || !replyText(reply, 6).isEmpty())
        return std::nullopt;
    bool senderOk = false;
    bool noticeOk = false;
    PolledNotice n;
    n.title = replyText(reply, 0);
    n.content = replyText(reply, 1);
    const std::optional<qint64> sender = StoredWhole(replyText(reply, 2));
    senderOk = sender.has_value();
    n.senderId = int(sender.value_or(0));
    n.senderName = replyText(reply, 3);
    n.sentTime = replyText(reply, 4);
    const std::optional<qint64> notice = StoredWhole(replyText(reply, 5));
    noticeOk = notice.has_value();
    n.noticeId = int(notice.value_or(0));
    // Both ids must parse. The zeros from value_or are only fillers and never leave this function
    // as ids.
    if (!senderOk || !noticeOk) {
        if (problem)
            *problem = QStringLiteral("消息回复中的编号不是整数：发送人“%1”，消息“%2”").arg(replyText(reply, 2), replyText(reply, 5));
        return std::nullopt;
    }
    return n;
}

const QStringList &ConnectionLossTexts()
{
    static const QStringList texts = {
        QStringLiteral("Connection Closed Gracefully."), QStringLiteral("Socket Error # 10053"),
        QStringLiteral("Socket Error # 10054"),          QStringLiteral("Socket Error # 10049"),
        QStringLiteral("Socket Error # 10061"),
    };
    return texts;
}

// The exception's type decides first. Any other failure counts as a loss when its text contains
// one of the listed texts, so extra words around the text do no harm.
bool IsConnectionLoss(const std::exception &failure)
{
    if (const auto *call = dynamic_cast<const xh::transport::CallError *>(&failure))
        if (call->kind() == xh::transport::CallError::Kind::Connection)
            return true;
    const QString text = QString::fromUtf8(failure.what());
    for (const QString &loss : ConnectionLossTexts())
        if (text.contains(loss))
            return true;
    return false;
}

namespace {
NoticePrompt &prompt()
{
    // Created on first use, so a prompt can be installed at any point during start-up.
    static NoticePrompt p;
    return p;
}
} // namespace

QRect AvailableAreaUnder(const QRect &frame, const QList<QRect> &screens, const QList<QRect> &available)
{
    qsizetype best = 0;
    qint64 bestArea = 0;
    for (qsizetype i = 0; i < screens.size() && i < available.size(); ++i) {
        const QRect common = screens[i].intersected(frame);
        // Widening before the multiplication keeps the area from overflowing int.
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // Strictly greater: on a tie the earlier screen stays, and with no overlap index 0 does. A
        // 1000x500 frame with 300 columns on screen 0 and 700 on screen 1 gives 150000 against
        // 350000, so screen 1 wins.
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    // With no areas at all the result is a null rectangle.
    return best < available.size() ? available[best] : QRect();
}

void SetNoticePrompt(NoticePrompt p)
{
    prompt() = std::move(p);
}

const NoticePrompt &CurrentNoticePrompt()
{
    return prompt();
}

} // namespace xh::client
