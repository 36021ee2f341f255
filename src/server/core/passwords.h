// Operator passwords are kept only as libsodium hashes.
#pragma once

#include <QString>

namespace xh::server {

QString hashPassword(const QString &password);
bool verifyPassword(const QString &hash, const QString &password);
// A random password for a new administrator (letters and digits).
QString makePassword(int length = 12);

} // namespace xh::server
