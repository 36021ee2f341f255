// The server requests of the permission-group windows (权限组 and its name and copy
// dialogs): pure functions from the windows' values to the request arrays, tested against
// the exact texts. The group's rights are saved from PermissionCatalogue's arrays.
#pragma once

#include <QJsonArray>
#include <QString>

namespace xh::client {

// AA_GetPackData of a group's granted codes: ["0", "xt_authoritydetail", "*",
// "authoritydetailid asc", "1", "authorityid=<id>"].
QJsonArray GroupRightsRequest(int groupId);
// AA_Delete1 of a group: ["xt_authority", "authorityid=<id>"].
QJsonArray GroupDeleteRequest(int groupId);
// AA_Insert1 of a new group: ["xt_authority", "name,namecode", "'<name>','<code>'",
// "name='<name>'", "名称", "authorityid"] (the name must not be taken).
QJsonArray GroupInsertRequest(const QString &name, const QString &nameCode);
// AA_Update1 of a renamed group: ["xt_authority", "name='<name>',namecode='<code>'",
// "authorityid=<id>", "name='<name>'", "authorityid=<id>"].
QJsonArray GroupRenameRequest(int groupId, const QString &name, const QString &nameCode);
// XT_Authority1, a group's rights copied to another: [source, target, operator].
QJsonArray GroupCopyRequest(int sourceId, int targetId, int operatorId);

} // namespace xh::client
