// The connection settings of local.mdb (table Server) and the secrets that go with them,
// as the start-up, the server dialog and the login dialog read and write them.
#pragma once

#include <QString>

namespace xh::client {

struct ServerSettings {
    bool stored = false; // the table holds a row
    int conType = 0;
    QString serverIp;
    int port = 8106;
    QString verifyCode;
};

// Reads the Server row (verification code from the secret store).
ServerSettings ReadServerSettings();
// Writes the Server row (verification code to the secret store); empty or the error.
QString WriteServerSettings(const ServerSettings &settings);

// The remembered login password (secret store); empty when none.
QString ReadRememberedPassword();
// Remembers or forgets the password; false when the secret store cannot keep it.
bool WriteRememberedPassword(const QString &password);
bool CanRememberPasswords();

} // namespace xh::client
