// The requests of the internal messages (mailbox, compose dialog, pop-up) as pure functions
// of what the windows hold, so that their texts are tested as they are sent.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

namespace xh::client {

// The mailbox tree's nodes by absolute index: 0 收件箱, 1..3 its 今天, 昨天, 本月; 4 发件箱,
// 5..7 its 今天, 昨天, 本月. Written on the view's alias a; 本月 is the month of this year.
inline constexpr int NoticeFolderCount = 8;
QString NoticeFolderCondition(int node, int me);
// The condition the mailbox opens with: the inbox of today.
inline QString NoticeTodayCondition(int me) { return NoticeFolderCondition(1, me); }
// 查询: the keyword (quotes doubled; % and _ keep their pattern meaning) over sender, send
// time, title, text, recipient, his staff number and read time, within the folder's
// condition (the operator's own mail): "(folder) and (…)".
QString NoticeSearchCondition(const QString &folderCondition, const QString &keyword);
// 全部删除: the rows the mailbox lists under its condition, as a condition on oa_notice.
QString NoticeListedRows(const QString &listCondition);

// OA_OPnotice NoticeOp 0: ["0", me, title, text (quotes doubled), n, "0"] and the ids.
QJsonArray NoticeSendHeader(int me, const QString &title, const QString &content, int recipients);
QJsonArray NoticeOperatorIds(const QList<int> &ids);
// NoticeOp 1: ["1", me, "", "", "1", notice].
QJsonArray NoticeReadHeader(int me, qint64 noticeId);

// The longest title and text the server stores.
inline constexpr int NoticeTitleMax = 50;
inline constexpr int NoticeContentMax = 500;

// The message a reply answers.
struct NoticeReplySource {
    QString title;
    QString content;
    QString senderName;
    QString sendTime;
    int senderId = 0;
};
// A reply's title and text: "回复---" + the title, and the quoted message between two rules.
// Both stay within what the server stores: the title is clipped to 50 characters, the
// quoted text shortened (ending in "……") so that the whole text keeps to 500.
struct NoticeReplyDraft {
    QString title;
    QString content;
};
NoticeReplyDraft NoticeReplyPrefill(const NoticeReplySource &source);

} // namespace xh::client
