/*
 * Signs an operator in against a test server by the same calls as the login dialog, and copies the
 * outcome into the process-wide sign-in state. That state is written only once the server has
 * accepted, so a refused login leaves the previous operator in it.
 */
#include "signedclient.h"

#include "client/foundation/helpers/SignInState.h"
#include "platform/localdb/LocalFolder.h"

#include <QUuid>

namespace xh::test {

QString signInDataModule(client::TShareDM1 &dm, TestServer &srv, int staffId, const QString &password, const QString &name,
                         const QString &roles, QString sessionId)
{
    if (staffId == 0)
        staffId = srv.demo().adminStaffId;
    // A caller that passes its own id keeps it; the same id goes into the connection, the login
    // call and the sign-in state, which have to agree.
    if (sessionId.isEmpty())
        sessionId = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    xh::transport::ConnectionParams p;
    p.port = srv.port();
    p.sessionId = sessionId;
    p.signature = xh::transport::clientSignature(QString(), 2017080401);
    auto &proxy = dm.connectServer(p);
    proxy.XT_LoginAccout(srv.demo().accountSetId);
    const QJsonArray r = proxy.XT_LoginUser(xh::transport::textArray(
        {"1", QString::number(staffId), QString::number(staffId), password, QString::number(srv.demo().accountSetId), sessionId}));
    const QString status = xh::transport::replyText(r, 0);
    if (status != QLatin1String("0") && status != QLatin1String("1"))
        return status;
    auto &s = client::signIn();
    s.SessionId = sessionId;
    s.CurrentOperatorId = staffId;
    s.CurrentOperatorName = name.isEmpty() ? QStringLiteral("系统管理员") : name;
    s.CurrentAccountSetId = srv.demo().accountSetId;
    // Without roles, those of an earlier sign-in stay in place along with their rights.
    if (!roles.isEmpty()) {
        s.CurrentOperatorRoles = roles;
        s.CurrentOperatorRights.clear();
    }
    return status;
}

void prepareAppFolder(const QTemporaryDir &dir)
{
    // An empty text from prepareApplicationFolder means success; anything else ends the test
    // program.
    if (!dir.isValid() || !xh::localdb::prepareApplicationFolder(dir.path()).isEmpty())
        qFatal("cannot prepare the application folder");
}

bool SignedClient::signInAs(int staffId, const QString &name, const QString &password)
{
    // The session id is fixed, so signing in again reuses it.
    const QString status = signInDataModule(*dm, *server, staffId, password, name, QString(),
                                            QStringLiteral("{5A1D0C2E-7777-4C2B-9D3E-ABCDEFABCDEF}"));
    return status == QLatin1String("0") || status == QLatin1String("1");
}

bool SignedClient::passwordWorks(int staffId, const QString &password)
{
    // A client of its own, so neither dm nor the sign-in state changes.
    TestClient other(server->port());
    const HttpReply r = other.login(staffId, password, server->demo().accountSetId);
    return r.status == 200 && (r.at(0) == QStringLiteral("0") || r.at(0) == QStringLiteral("1"));
}

} // namespace xh::test
