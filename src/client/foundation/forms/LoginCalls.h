// The requests of the sign-in: XT_LoginUser to sign an operator in (the login dialog's
// modes) and to sign him out (the login dialog's 退出 while locked, the changes of
// account set and server, the close of the main window). Pure functions, tested.
#pragma once

#include <QJsonArray>
#include <QString>

namespace xh::client {

// [mode, the operator replaced (mode 2) or the one signing in, the one signing in,
// password, account set, session id]; mode 1 sign in, 2 change operator, 3 unlock.
QJsonArray LoginRequest(int mode, int replacedOperatorId, int operatorId, const QString &password, int accountSetId,
                        const QString &sessionId);
// ["-1", operator, operator, "", account set, session id].
QJsonArray LogoutRequest(int operatorId, int accountSetId, const QString &sessionId);

} // namespace xh::client
