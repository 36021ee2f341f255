// A real server on loopback and a data module signed in on it as one operator, with the
// sign-in state's operator fields filled as the login dialog leaves them.
#pragma once

#include "testserver.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include <QtTest>
#include <memory>

namespace xh::test {

struct SignedClient {
    std::unique_ptr<TestServer> server = std::make_unique<TestServer>();
    std::unique_ptr<xh::client::TShareDM1> dm = std::make_unique<xh::client::TShareDM1>();

    // Connects the data module and logs the operator in (the demo administrator by default).
    // Returns false when the server refused the login.
    bool signInAs(int staffId = 0, const QString &name = QString(), const QString &password = AdminPassword)
    {
        if (staffId == 0)
            staffId = server->demo().adminStaffId;
        xh::transport::ConnectionParams p;
        p.port = server->port();
        p.sessionId = QStringLiteral("{5A1D0C2E-7777-4C2B-9D3E-ABCDEFABCDEF}");
        p.signature = xh::transport::clientSignature(QString(), 2017080401);
        auto &proxy = dm->connectServer(p);
        proxy.XT_LoginAccout(server->demo().accountSetId);
        const QJsonArray r = proxy.XT_LoginUser(xh::transport::textArray(
            {"1", QString::number(staffId), QString::number(staffId), password, "1", p.sessionId}));
        const QString status = xh::transport::replyText(r, 0);
        if (status != QStringLiteral("0") && status != QStringLiteral("1"))
            return false;
        auto &s = xh::client::signIn();
        s.SessionId = p.sessionId;
        s.CurrentOperatorId = staffId;
        s.CurrentOperatorName = name.isEmpty() ? QStringLiteral("系统管理员") : name;
        s.CurrentAccountSetId = server->demo().accountSetId;
        return true;
    }

    // A fresh login of another connection: true when the server takes the password
    // (status 0, or 1: signed in with the notice of an empty password).
    bool passwordWorks(int staffId, const QString &password)
    {
        TestClient other(server->port());
        const HttpReply r = other.login(staffId, password, server->demo().accountSetId);
        return r.status == 200 && (r.at(0) == QStringLiteral("0") || r.at(0) == QStringLiteral("1"));
    }
};

} // namespace xh::test
