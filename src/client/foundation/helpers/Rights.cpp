#include "client/foundation/helpers/Rights.h"

#include "client/foundation/helpers/SignInState.h"

namespace xh::client {

bool IsAdministrator()
{
    return signIn().CurrentOperatorRoles.contains(kAdministratorRole);
}

bool HasRight(const QString &rightCode)
{
    if (IsAdministrator())
        return true;
    return !rightCode.isEmpty() && signIn().CurrentOperatorRights.contains(rightCode);
}

} // namespace xh::client
