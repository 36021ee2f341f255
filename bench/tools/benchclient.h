// The client side of a benchmark that drives windows: an application folder as a first
// start leaves it, the data module signed in to the benchmark's server as the
// administrator, and the sign-in state a main window of 1200 x 700 would set.
#pragma once

#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "platform/localdb/LocalFolder.h"

#include <QString>

namespace xh::bench {

inline bool SignInBenchClient(xh::client::TShareDM1 &dm, xh::test::TestServer &srv, const QString &appDir)
{
    xh::localdb::prepareApplicationFolder(appDir);
    dm.setLocalFolder(appDir);
    if (xh::test::signInDataModule(dm, srv, 0, xh::test::AdminPassword, QString(), QStringLiteral("系统管理员")) != QLatin1String("0"))
        return false;
    xh::client::SignInState &s = xh::client::signIn();
    s.AppDir = appDir;
    s.MainClientWidth = 1200;
    s.MainClientHeight = 700;
    return true;
}

} // namespace xh::bench
