// Operator passwords are kept only as libsodium hashes (argon2id).
#pragma once

#include <QString>

namespace xh::server {

QString hashPassword(const QString &password);

enum class PasswordCheck {
    Match,
    Mismatch,
    Failed, // the check could not run (no memory for the hash, an unreadable stored hash)
};
// Compares a password with its stored hash. At most a few checks run at once, each on its
// own memory, so that many simultaneous logins neither exhaust memory nor take a wrong
// answer from a check that could not run.
PasswordCheck checkPassword(const QString &hash, const QString &password);
// True only for a password that matches.
bool verifyPassword(const QString &hash, const QString &password);
// A random password for a new administrator (letters and digits).
QString makePassword(int length = 12);

// Test hashing: the test suite signs in hundreds of times, so its servers hash with the
// cheapest Argon2 cost. Only the test support (tests/tools) switches it on; xhserver has no
// option or setting for it. While it is off, new hashes use the interactive cost and a hash
// made with less than that is refused, so a data folder or a row written with test hashes
// never signs anybody in on a real server.
void setTestPasswordHashing(bool on);
bool testPasswordHashing();

} // namespace xh::server
