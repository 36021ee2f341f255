/*
 * Sends one save and then has the list read that record again; any failure returns before the list
 * is touched.
 */
#include "client/office/notes/LongTextSave.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/frames/ListCaller.h"

namespace xh::client {

std::optional<qint64> SaveLongTextRecord(const QJsonArray &request, bool isNew, qint64 id, ListCaller &list)
{
    const QString failed = QStringLiteral("保存失败！");
    const std::optional<QJsonArray> reply = CallAccepted(failed, [&](auto &proxy) { return proxy.AA_BigFld(request); });
    if (!reply)
        return std::nullopt;
    if (isNew) {
        // An insert learns its id from the reply's second item; a change keeps the id passed in.
        id = StoredWhole(reply->at(1).toString()).value_or(0);
        if (id <= 0) {
            ShowInfo(failed);
            return std::nullopt;
        }
    }
    list.listRefreshRecord(int(id));
    return id;
}

} // namespace xh::client
