// The signed-in client every client test starts from: a real server on loopback with the demo
// data, the data module connected to it and an operator signed in the way the login dialog
// does it, with the sign-in state's session and operator fields filled.
#pragma once

#include "testserver.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include <QTemporaryDir>
#include <memory>

namespace xh::test {

// Connects dm to srv and signs the operator in as the login dialog does (XT_LoginAccout, then
// XT_LoginUser in mode 1). Returns the server's status: "0" signed in, "1" signed in with the
// notice of an empty password, anything else refused. When signed in, the sign-in state holds
// the session, the operator (name as given, else the administrator's), the account set, and,
// when roles are given, the permission groups (rights cleared).
QString signInDataModule(client::TShareDM1 &dm, TestServer &srv, int staffId = 0, const QString &password = AdminPassword,
                         const QString &name = QString(), const QString &roles = QString(), QString sessionId = QString());

// An application folder made from the shipped seeds, as the client makes it on first start.
void prepareAppFolder(const QTemporaryDir &dir);

struct SignedClient {
    std::unique_ptr<TestServer> server = std::make_unique<TestServer>();
    std::unique_ptr<client::TShareDM1> dm = std::make_unique<client::TShareDM1>();

    // Connects the data module and logs the operator in (the demo administrator by default).
    // Returns false when the server refused the login.
    bool signInAs(int staffId = 0, const QString &name = QString(), const QString &password = AdminPassword);

    // A fresh login of another connection: true when the server takes the password
    // (status 0, or 1: signed in with the notice of an empty password).
    bool passwordWorks(int staffId, const QString &password);
};

} // namespace xh::test
