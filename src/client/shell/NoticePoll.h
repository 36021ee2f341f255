// The 30-second message poll of the main window: the request of OA_OPnotice (NoticeOp 2)
// for the signed-in operator, the reading of its reply, the failures that mean the
// connection is lost, and the hook through which the office module shows its pop-up.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace xh::client {

// One waiting message, as the poll reply describes it.
struct PolledNotice {
    QString title;
    QString content;
    int senderId = 0;
    QString senderName;
    QString sentTime;
    int noticeId = 0;
    bool operator==(const PolledNotice &) const = default;
};

// Header ["2", operator, "", "", "1", "0"] and the operator list [operator].
QJsonArray NoticePollHeader(int operatorId);
QJsonArray NoticePollOperators(int operatorId);

// The message of a poll reply: nothing when no message waits (element 6 not empty, or a
// reply shorter than seven elements), or when the sender id or the notice id is not an
// integer; *problem then says what was wrong with the reply (empty when nothing waits).
std::optional<PolledNotice> ReadNoticeReply(const QJsonArray &reply, QString *problem = nullptr);

// The failure texts that mean the server connection is lost.
const QStringList &ConnectionLossTexts();
// A failed call that means the server connection is lost: the server could not be
// reached, or the failure names one of the loss texts.
bool IsConnectionLoss(const std::exception &failure);

// The available area of the screen that holds the largest part of the window's frame; of the
// first screen (the primary one) when the frame is on none.
QRect AvailableAreaUnder(const QRect &frame, const QList<QRect> &screens, const QList<QRect> &available);

// Shows the pop-up of a waiting message and returns it (it frees itself when closed).
using NoticePrompt = std::function<QWidget *(const PolledNotice &notice)>;
// Installs the pop-up (an empty one removes it); without one, waiting messages are only
// written to the client's log.
void SetNoticePrompt(NoticePrompt prompt);
const NoticePrompt &CurrentNoticePrompt();

} // namespace xh::client
