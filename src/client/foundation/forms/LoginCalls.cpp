/*
 * Builds the argument array of the sign-in call, with the numbers turned into text. Signing out
 * goes through the same builder with mode -1, so one function fixes the element order for both
 * requests.
 */
#include "client/foundation/forms/LoginCalls.h"

#include "platform/transport/ServerProxy.h"

namespace xh::client {

QJsonArray LoginRequest(int mode, int replacedOperatorId, int operatorId, const QString &password, int accountSetId,
                        const QString &sessionId)
{
    return xh::transport::textArray({QString::number(mode), QString::number(replacedOperatorId), QString::number(operatorId), password,
                                     QString::number(accountSetId), sessionId});
}

QJsonArray LogoutRequest(int operatorId, int accountSetId, const QString &sessionId)
{
    return LoginRequest(-1, operatorId, operatorId, QString(), accountSetId, sessionId);
}

} // namespace xh::client
