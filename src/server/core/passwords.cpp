#include "passwords.h"

#include <QRegularExpression>
#include <atomic>
#include <sodium.h>
#include <stdexcept>

namespace xh::server {

namespace {
void ensureSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}

std::atomic<bool> testHashing{false};

// Whether an Argon2 hash string was made with at least the interactive cost
// ("$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$...").
bool atInteractiveCost(const QByteArray &hash)
{
    static const QRegularExpression params(QStringLiteral("^\\$argon2id?\\$v=\\d+\\$m=(\\d+),t=(\\d+),p=\\d+\\$"));
    const QRegularExpressionMatch m = params.match(QString::fromLatin1(hash));
    if (!m.hasMatch())
        return false;
    return m.captured(1).toULongLong() * 1024 >= crypto_pwhash_MEMLIMIT_INTERACTIVE
        && m.captured(2).toULongLong() >= crypto_pwhash_OPSLIMIT_INTERACTIVE;
}
} // namespace

void setTestPasswordHashing(bool on)
{
    testHashing = on;
}

bool testPasswordHashing()
{
    return testHashing;
}

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    const bool cheap = testHashing;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &hash, const QString &password)
{
    ensureSodium();
    if (hash.isEmpty())
        return false;
    const QByteArray h = hash.toLatin1();
    if (!testHashing && !atInteractiveCost(h))
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

QString makePassword(int length)
{
    ensureSodium();
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

} // namespace xh::server
