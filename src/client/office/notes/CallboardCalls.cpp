/*
 * Turns what the announcement editor and viewer hold into SQL fragments packed in JSON arrays, and
 * turns stored times and link texts into checked values. An edit runs from CallboardChangeSet,
 * which compares loaded with shown texts, to CallboardUpdateRequest; a view runs from
 * ReadCallboardId to CallboardViewCountRequest. Nothing is sent or remembered here.
 */
#include "client/office/notes/CallboardCalls.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillDateTime.h"
#include "common/sqltext.h"

#include <QRegularExpression>
#include <QStringList>

namespace xh::client {

namespace {

const QString CallboardTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

std::optional<QString> CallboardTimeText(const QString &typed)
{
    const std::optional<QDateTime> at = ReadBillDateTime(typed.trimmed());
    if (!at)
        return std::nullopt;
    return at->toString(CallboardTimeFormat);
}

QString CallboardShownTime(const QString &stored)
{
    if (stored.isEmpty())
        return stored;
    return CallboardTimeText(stored).value_or(stored);
}

QJsonArray CallboardInsertRequest(const CallboardTexts &t, int me, const QDateTime &now)
{
    const QString at = xh::sqlLiteral(now.toString(CallboardTimeFormat));
    // These eight values follow the order of the eight columns named below, so both lists must
    // change together. The single time serves opdate and updatetime alike.
    const QString values = QStringList{xh::sqlLiteral(t.title), xh::sqlLiteral(t.content), at, SqlNumber(qint64(me)), xh::sqlLiteral(t.start),
                                       xh::sqlLiteral(t.end), at, SqlNumber(qint64(me))}
                               .join(QLatin1Char(','));
    return QJsonArray{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("title,content,opdate,opid,startdate,enddate,updatetime,updateopid"),
                      values, QStringLiteral("0")};
}

QString CallboardChangeSet(const CallboardTexts &loaded, const CallboardTexts &shown, int me, const QDateTime &now)
{
    // Without this return the two stamps added at the end would fill the set even when no text had
    // changed.
    if (loaded == shown)
        return {};
    SetList set;
    if (shown.title != loaded.title)
        set.text(QStringLiteral("title"), shown.title);
    if (shown.start != loaded.start)
        set.text(QStringLiteral("startdate"), shown.start);
    if (shown.end != loaded.end)
        set.text(QStringLiteral("enddate"), shown.end);
    if (shown.content != loaded.content)
        set.text(QStringLiteral("content"), shown.content);
    set.dateTime(QStringLiteral("updatetime"), now).number(QStringLiteral("updateopid"), me);
    return set.text();
}

QJsonArray CallboardUpdateRequest(const QString &set, qint64 id)
{
    return QJsonArray{QStringLiteral("1"), QStringLiteral("2"), QString(), set, SqlNumber(id)};
}

std::optional<qint64> ReadCallboardId(const QString &text)
{
    // Eighteen digits at most, so the number fits in a qint64 (which ends at 9223372036854775807).
    // A plain "0" passes here and is refused below.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const qint64 id = StoredWhole(text).value_or(0);
    if (id <= 0)
        return std::nullopt;
    return id;
}

QString CallboardKeyCondition(qint64 id)
{
    return Equals(QStringLiteral("callboardid"), id);
}

QJsonArray CallboardViewCountRequest(qint64 id)
{
    // The database adds to its own current count, so two viewers opening at once are both counted.
    const QString key = CallboardKeyCondition(id);
    return QJsonArray{QLatin1String(CallboardTable), QStringLiteral("viewcnt=viewcnt+1"), key, QStringLiteral("callboardid=0"), key};
}

QString CallboardHeading(const QString &title, const QString &publisher, const QString &opdate)
{
    // CallboardShownTime first brings the time into the one format parsed here: "2024-05-06
    // 07:08:09" is then headed "2024-05-06 07:08". An unreadable time is shown as stored.
    const QDateTime at = QDateTime::fromString(CallboardShownTime(opdate), CallboardTimeFormat);
    const QString when = at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : opdate;
    return QStringLiteral("%1(%2 发布于 %3)").arg(title, publisher, when);
}

} // namespace xh::client
