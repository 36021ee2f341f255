// config.ini of the application folder: section Other (dbid: the default account set,
// myid: the operator whose password is remembered), section Cfg (KnowsFlag: show the
// tips after login), and the update settings of section Update.
#pragma once

#include <QString>

namespace xh::localdb {

class ConfigIni {
public:
    explicit ConfigIni(const QString &appDir);

    int dbid() const;
    void setDbid(int id);
    int myid() const;
    void setMyid(int id);
    int knowsFlag() const; // 1 when missing
    void setKnowsFlag(int flag);

    // Where the update information lives and the key its setup programs are signed with.
    QString updateInfoUrl() const;
    QString updatePublicKey() const; // base64 of a libsodium signing public key
    // The maker's address lookup (connection type 2); empty when not configured.
    QString addressLookupUrl() const;

    QString value(const QString &key, const QString &fallback = QString()) const;
    void setValue(const QString &key, const QString &value);

private:
    int intValue(const QString &key, int fallback) const;
    QString path_;
};

} // namespace xh::localdb
