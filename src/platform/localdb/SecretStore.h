// Secrets of the local computer (the remembered login password, the server's verification
// code) kept in the system's secret store instead of the local databases. Tests and
// machines without a secret service use the in-memory store behind the same interface.
#pragma once

#include <QMap>
#include <QString>
#include <memory>

namespace xh::localdb {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // True when secrets can be kept at all.
    virtual bool available() = 0;
    // The secret, or an empty text when there is none or it cannot be read.
    virtual QString read(const QString &key) = 0;
    // False when the secret could not be stored.
    virtual bool write(const QString &key, const QString &secret) = 0;
    virtual void remove(const QString &key) = 0;
};

// Keeps secrets for the life of the process only.
class MemorySecretStore : public SecretStore {
public:
    bool available() override { return true; }
    QString read(const QString &key) override { return secrets_.value(key); }
    bool write(const QString &key, const QString &secret) override
    {
        secrets_[key] = secret;
        return true;
    }
    void remove(const QString &key) override { secrets_.remove(key); }

private:
    QMap<QString, QString> secrets_;
};

// The system's secret service through QtKeychain; never falls back to plain files.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service);
    bool available() override;
    QString read(const QString &key) override;
    bool write(const QString &key, const QString &secret) override;
    void remove(const QString &key) override;

private:
    QString service_;
    int availability_ = -1; // -1 not probed, 0 no, 1 yes
};

// The store of the process: the keychain unless a test installed another.
SecretStore &secretStore();
void setSecretStore(std::unique_ptr<SecretStore> store);

// Keys of the secrets the client keeps.
inline const QString RememberedPasswordKey = QStringLiteral("RemberPWD");
inline const QString ServerVerifyCodeKey = QStringLiteral("Server.PWD");

} // namespace xh::localdb
