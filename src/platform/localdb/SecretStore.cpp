#include "SecretStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace xh::localdb {

namespace {
// Runs a keychain job to its end; false on any error (or after 10 s without an answer).
bool runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

std::unique_ptr<SecretStore> &storeSlot()
{
    static std::unique_ptr<SecretStore> store;
    return store;
}
} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}

bool KeychainSecretStore::available()
{
    if (availability_ < 0) {
        // A read of a key that need not exist tells whether a secret service answers.
        QKeychain::ReadPasswordJob job(service_);
        job.setKey(QStringLiteral("xh.probe"));
        runJob(job);
        availability_ = (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) ? 1 : 0;
    }
    return availability_ == 1;
}

QString KeychainSecretStore::read(const QString &key)
{
    if (availability_ == 0)
        return {};
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(key);
    const bool read = runJob(job);
    // A first read answers what the probe would ask: one job fewer at start.
    if (availability_ < 0)
        availability_ = (read || job.error() == QKeychain::EntryNotFound) ? 1 : 0;
    return read ? job.textData() : QString();
}

bool KeychainSecretStore::write(const QString &key, const QString &secret)
{
    if (!available())
        return false;
    QKeychain::WritePasswordJob job(service_);
    job.setKey(key);
    job.setTextData(secret);
    return runJob(job);
}

void KeychainSecretStore::remove(const QString &key)
{
    if (!available())
        return;
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(key);
    runJob(job);
}

SecretStore &secretStore()
{
    auto &slot = storeSlot();
    if (!slot)
        slot = std::make_unique<KeychainSecretStore>(QStringLiteral("xhclient"));
    return *slot;
}

void setSecretStore(std::unique_ptr<SecretStore> store)
{
    storeSlot() = std::move(store);
}

} // namespace xh::localdb
