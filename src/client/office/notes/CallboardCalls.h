// The requests of the announcements (内部公告: list, editor, viewer) as pure functions of what
// the windows hold, so that their texts are tested as they are sent.
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <optional>

namespace xh::client {

// The four texts of an announcement as the editor shows them; the times "yyyy-mm-dd hh:mm:ss".
struct CallboardTexts {
    QString title;
    QString start;
    QString end;
    QString content;
    bool operator==(const CallboardTexts &) const = default;
};

// The longest title the editor takes.
inline constexpr int CallboardTitleMax = 50;

// The list: every announcement, the newest first.
inline constexpr const char *CallboardView = "v_oa_callboard";
inline constexpr const char *CallboardTable = "oa_callboard";

// A start or end time as the editor keeps and sends it: "yyyy-mm-dd hh:mm:ss" of a typed
// "yyyy-mm-dd", "yyyy-mm-dd hh:mm" or "yyyy-mm-dd hh:mm:ss"; nothing for any other text.
std::optional<QString> CallboardTimeText(const QString &typed);
// A stored time as the editor shows it ("yyyy-mm-dd hh:mm:ss"; an unreadable one as stored).
QString CallboardShownTime(const QString &stored);

// AA_BigFld of a new announcement: ["0", "2", "title,content,opdate,opid,startdate,enddate,
// updatetime,updateopid", values, "0"], texts quoted, published and updated now by me.
QJsonArray CallboardInsertRequest(const CallboardTexts &texts, int me, const QDateTime &now);
// The SET list of a change: the changed texts in the order title, startdate, enddate,
// content, then always updatetime and updateopid; empty when nothing changed.
QString CallboardChangeSet(const CallboardTexts &loaded, const CallboardTexts &shown, int me, const QDateTime &now);
// AA_BigFld of a change: ["1", "2", "", set, id].
QJsonArray CallboardUpdateRequest(const QString &set, qint64 id);

// The id of a navigation-page link ("ShowForm_NBGG" + id) as the viewer reads it: decimal
// digits of a number above 0; nothing for any other text (a sign, blanks, SQL).
std::optional<qint64> ReadCallboardId(const QString &text);
// The viewer's row: "callboardid=" + id.
QString CallboardKeyCondition(qint64 id);
// One more view: AA_Update1 ["oa_callboard", "viewcnt=viewcnt+1", key, "callboardid=0", key].
QJsonArray CallboardViewCountRequest(qint64 id);
// The viewer's heading: title + "(" + publisher + " 发布于 " + "yyyy-mm-dd hh:mm" + ")".
QString CallboardHeading(const QString &title, const QString &publisher, const QString &opdate);

} // namespace xh::client
