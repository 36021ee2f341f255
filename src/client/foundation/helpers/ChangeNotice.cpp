/*
 * Keeps the process's one hub, made on first use, and emits each notified record change through
 * it.
 */
#include "client/foundation/helpers/ChangeNotice.h"

namespace xh::client {

ChangeNoticeHub &ChangeNotices()
{
    static ChangeNoticeHub hub;
    return hub;
}

void NotifyRecordChanged(const QString &kind, qint64 id, RecordChange change, const QObject *origin)
{
    emit ChangeNotices().recordChanged(kind, id, change, origin);
}

} // namespace xh::client
