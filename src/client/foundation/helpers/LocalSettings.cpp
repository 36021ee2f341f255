/*
 * Keeps the connection settings in the local database's Server table, but the verification code
 * and the remembered password in the secret store. Reading also moves a code still lying in the
 * table into the store. The two addresses come from the configuration file in the program's
 * directory, read anew at each call.
 */
#include "client/foundation/helpers/LocalSettings.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/localdb/SecretStore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace xh::client {

using xh::localdb::secretStore;

ServerSettings ReadServerSettings()
{
    ServerSettings s;
    QSqlQuery q(ShareDM1->localDb());
    if (q.exec(QStringLiteral("select * from Server")) && q.next()) {
        s.stored = true;
        s.conType = q.value(QStringLiteral("ConType")).toInt();
        s.serverIp = q.value(QStringLiteral("ServerIP")).toString();
        s.port = q.value(QStringLiteral("Port")).toInt();
        s.verifyCode = secretStore().read(xh::localdb::ServerVerifyCodeKey);
        // A code left in the table by an older client moves to the secret store.
        const QString legacy = q.value(QStringLiteral("PWD")).toString();
        // A code already in the store wins; the table's is used only when the store gives none.
        if (s.verifyCode.isEmpty() && !legacy.isEmpty()) {
            s.verifyCode = legacy;
            // The table's copy is blanked only after the store has taken the code, so a failed
            // write leaves it there for the next read.
            if (secretStore().write(xh::localdb::ServerVerifyCodeKey, legacy))
                QSqlQuery(ShareDM1->localDb()).exec(QStringLiteral("update Server set PWD=''"));
        }
    }
    return s;
}

QString WriteServerSettings(const ServerSettings &s)
{
    QSqlQuery q(ShareDM1->localDb());
    q.exec(QStringLiteral("select count(*) from Server"));
    const bool exists = q.next() && q.value(0).toInt() > 0;
    // Both statements leave PWD empty; otherwise a code the user cleared would come back through
    // the legacy branch of ReadServerSettings.
    q.prepare(exists ? QStringLiteral("update Server set ConType=?, ServerIP=?, Port=?, PWD=''")
                     : QStringLiteral("insert into Server (ConType, ServerIP, Port, PWD) values (?, ?, ?, '')"));
    q.addBindValue(s.conType);
    q.addBindValue(s.serverIp);
    q.addBindValue(s.port);
    if (!q.exec())
        return q.lastError().text();
    // The row is already written here, so a failure below concerns the code alone. An empty code
    // removes the stored one.
    if (s.verifyCode.isEmpty())
        secretStore().remove(xh::localdb::ServerVerifyCodeKey);
    else if (!secretStore().write(xh::localdb::ServerVerifyCodeKey, s.verifyCode))
        return QStringLiteral("系统密钥库不可用，验证码未能保存，下次启动时需重新输入。");
    return {};
}

QString ReadRememberedPassword()
{
    return secretStore().read(xh::localdb::RememberedPasswordKey);
}

bool WriteRememberedPassword(const QString &password)
{
    // An empty password means forget, and reports success whatever the removal did.
    if (password.isEmpty()) {
        secretStore().remove(xh::localdb::RememberedPasswordKey);
        return true;
    }
    return secretStore().write(xh::localdb::RememberedPasswordKey, password);
}

bool CanRememberPasswords()
{
    return secretStore().available();
}

QString MakerWebsite()
{
    return xh::localdb::ConfigIni(signIn().AppDir).value(QStringLiteral("About/Website")).trimmed();
}

QString DemoServerAddress()
{
    return xh::localdb::ConfigIni(signIn().AppDir).value(QStringLiteral("Server/DemoAddress")).trimmed();
}

} // namespace xh::client
