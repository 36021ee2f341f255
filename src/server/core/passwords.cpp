#include "passwords.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <semaphore>
#include <sodium.h>
#include <stdexcept>
#include <thread>

namespace xh::server {

namespace {
void ensureSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("无法初始化密码库libsodium");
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

// Each hash takes its memory cost (64 MB for the interactive limits) for as long as it
// runs: more checks at once than there are processors only add memory, not speed.
std::counting_semaphore<256> &hashingSlots()
{
    static std::counting_semaphore<256> available(std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(), 2, 256));
    return available;
}

struct SlotGuard {
    SlotGuard() { hashingSlots().acquire(); }
    ~SlotGuard() { hashingSlots().release(); }
    SlotGuard(const SlotGuard &) = delete;
    SlotGuard &operator=(const SlotGuard &) = delete;
};

// The parts of "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$<hash>" (base64 without padding).
struct Argon2idHash {
    unsigned long long opslimit = 0;
    size_t memlimit = 0;
    QByteArray salt;
    QByteArray hash;
};

bool decodeBase64(const QByteArray &text, QByteArray &out)
{
    out.resize(text.size());
    size_t len = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()), text.constData(), size_t(text.size()),
                          nullptr, &len, nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)
        != 0)
        return false;
    out.resize(qsizetype(len));
    return true;
}

bool parseArgon2id(const QByteArray &text, Argon2idHash &h)
{
    const QList<QByteArray> parts = text.split('$');
    // "", "argon2id", "v=19", "m=..,t=..,p=..", salt, hash
    if (parts.size() != 6 || !parts[0].isEmpty() || parts[1] != "argon2id" || parts[2] != "v=19")
        return false;
    const QList<QByteArray> params = parts[3].split(',');
    if (params.size() != 3 || !params[0].startsWith("m=") || !params[1].startsWith("t=") || params[2] != "p=1")
        return false;
    bool okM = false, okT = false;
    const qulonglong kib = params[0].mid(2).toULongLong(&okM);
    const qulonglong passes = params[1].mid(2).toULongLong(&okT);
    if (!okM || !okT || kib == 0 || passes == 0 || kib > crypto_pwhash_MEMLIMIT_MAX / 1024)
        return false;
    h.memlimit = size_t(kib) * 1024;
    h.opslimit = passes;
    return decodeBase64(parts[4], h.salt) && h.salt.size() == crypto_pwhash_SALTBYTES && decodeBase64(parts[5], h.hash)
           && h.hash.size() >= qsizetype(crypto_pwhash_BYTES_MIN) && h.hash.size() <= 64;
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
    SlotGuard slot;
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("内存不足，无法计算密码散列");
    return QString::fromLatin1(out);
}

PasswordCheck checkPassword(const QString &hash, const QString &password)
{
    ensureSodium();
    if (hash.isEmpty())
        return PasswordCheck::Mismatch;
    const QByteArray h = hash.toLatin1();
    // A hash below the interactive cost is made only by test servers.
    if (!testHashing && !atInteractiveCost(h))
        return PasswordCheck::Mismatch;
    const QByteArray pw = password.toUtf8();
    Argon2idHash parsed;
    if (!parseArgon2id(h, parsed)) {
        // Not of the form this server writes: libsodium's own check, which cannot tell a
        // check that could not run from a mismatch.
        if (h.size() >= crypto_pwhash_STRBYTES)
            return PasswordCheck::Failed;
        char padded[crypto_pwhash_STRBYTES] = {};
        std::copy(h.begin(), h.end(), padded);
        SlotGuard slot;
        return crypto_pwhash_str_verify(padded, pw.constData(), quint64(pw.size())) == 0 ? PasswordCheck::Match
                                                                                        : PasswordCheck::Mismatch;
    }
    // The hash is computed afresh with the stored parameters: unlike the combined check,
    // this tells a hash that could not be computed (no memory) from a wrong password.
    QByteArray computed(parsed.hash.size(), '\0');
    int rc = 0;
    {
        SlotGuard slot;
        rc = crypto_pwhash(reinterpret_cast<unsigned char *>(computed.data()), quint64(computed.size()), pw.constData(),
                           quint64(pw.size()), reinterpret_cast<const unsigned char *>(parsed.salt.constData()), parsed.opslimit,
                           parsed.memlimit, crypto_pwhash_ALG_ARGON2ID13);
    }
    if (rc != 0)
        return PasswordCheck::Failed;
    const bool same = sodium_memcmp(computed.constData(), parsed.hash.constData(), size_t(computed.size())) == 0;
    sodium_memzero(computed.data(), size_t(computed.size()));
    return same ? PasswordCheck::Match : PasswordCheck::Mismatch;
}

bool verifyPassword(const QString &hash, const QString &password)
{
    return checkPassword(hash, password) == PasswordCheck::Match;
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
