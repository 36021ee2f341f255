// The connection settings of local.mdb (table Server) and the secrets that go with them,
// as the start-up, the server dialog and the login dialog read and write them; and the
// addresses of the maker this installation knows (config.ini).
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

// The maker's web site (config.ini [About] Website, e.g. "www.xiangheng.example"); empty
// when this installation names none. Its pages, the login dialog's link and the help
// commands use it.
QString MakerWebsite();
// What the help commands and links say when there is no web site to open.
inline const QString NoMakerWebsiteText = QStringLiteral("暂无官方网站地址，请与软件供应商联系。");
// The demonstration server "点击试用" connects to (config.ini [Server] DemoAddress); empty
// when there is none, and the button is not shown.
QString DemoServerAddress();

} // namespace xh::client
