// The one save of the records with long texts (announcements, notes): AA_BigFld, then the
// saved record's row read again into the list that opened the editor.
#pragma once

#include <QJsonArray>
#include <optional>

namespace xh::client {

class ListCaller;

// Sends the insert (isNew) or the change of record id and puts the record's row into the list
// (a new one appended and selected). Gives the record's id; nothing when the server refused
// (its words shown), the call failed or an insert's reply names no new record ("保存失败！").
std::optional<qint64> SaveLongTextRecord(const QJsonArray &request, bool isNew, qint64 id, ListCaller &list);

} // namespace xh::client
