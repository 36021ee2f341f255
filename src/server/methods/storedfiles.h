// Where the packed files of pictures and documents lie: "{GUID}.zipx" names in the account
// set's own folder, "<root>/<account set number>", under a root of the server's machine: the
// folder 系统设置 names (图片存放目录, the setting picpath), or the data folder's "files" while it
// names none. A file is written to the folder of the setting as it stands; one stored before the
// setting changed is found where it went: every folder a file of the account set was written to
// is noted (xt_filefolder, which the server alone writes), and the data folder's is always
// looked in. Each account set's folders end in its own number, so whatever root an
// administrator names (another account set's folder, the way up out of it, the data folder), no
// account set reads, replaces or deletes another's files.
#pragma once

#include <QString>

namespace xh::server {

class CallContext;
class Database;

// The whole name is of the stored form, to its last character.
bool validStoredName(const QString &name);
// Throws MethodError(400) for a name not of the stored form.
void requireStoredName(const QString &name);
// Where a new file of the session's account set is written: its folder under the root the
// setting names, made when missing, noted among the folders that hold its files. Throws
// MethodError(400) for a name not of the stored form, MethodError(409) when the setting names a
// folder the server cannot use (set before the server held it to one), 500 when the folder
// cannot be made.
QString newStoredPath(CallContext &ctx, const QString &name);
// Where a stored file of the session's account set lies: the first of its folders (the
// setting's, those noted, newest first, the data folder's) that holds it; the setting's when
// none does. Throws MethodError(400) for a name not of the stored form.
QString storedPath(CallContext &ctx, const QString &name);

// Why the server cannot keep files under the folder a value of 图片存放目录 names, in the words
// 系统设置 shows: longer than 100 characters, not a whole path of the server's machine, a folder
// it cannot make or write to. Empty when it can, and for an empty value (the data folder's).
// Makes the folder when missing.
QString pictureFolderRefusal(const QString &value);
// Refuses (MethodError 409, pictureFolderRefusal's words) the account set's 图片存放目录 as it
// stands after a write of its settings.
void requireUsablePictureFolder(Database &db);

} // namespace xh::server
