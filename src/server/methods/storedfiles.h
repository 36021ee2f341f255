// Where the packed files of pictures and documents lie: "{GUID}.zipx" names in the account
// set's own folder under the data folder.
#pragma once

#include <QString>

namespace xh::server {

class CallContext;

// The whole name is of the stored form, to its last character.
bool validStoredName(const QString &name);
// The path of a stored file of the session's account set (the folder is made when missing);
// throws MethodError(400) for a name not of the stored form.
QString storedPath(CallContext &ctx, const QString &name);

} // namespace xh::server
