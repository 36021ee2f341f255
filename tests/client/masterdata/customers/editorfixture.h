// For the customer editor's tests: a real server on loopback with the demo data, an
// application folder made from the shipped seeds, the shared forms, and the data module
// signed in as the demo administrator; a small list of customer ids in place of a calling
// list; and a way to act on a modal dialog once it is open.
#pragma once

#include "modal.h"

#include "testserver.h"

#include "client/foundation/Program.h"
#include "client/foundation/ShareDM1.h"
#include "client/foundation/SharedForms.h"
#include "client/foundation/SignInState.h"
#include "client/masterdata/ListCaller.h"
#include "platform/localdb/LocalFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtTest>
#include <functional>

namespace xh::test {

class EditorFixture {
public:
    EditorFixture()
    {
        if (!appDir.isValid() || !xh::localdb::prepareApplicationFolder(appDir.path()).isEmpty())
            qFatal("cannot prepare the application folder");
        dm.setLocalFolder(appDir.path());
        xh::transport::ConnectionParams p;
        p.port = srv.port();
        p.sessionId = QUuid::createUuid().toString().toUpper();
        p.signature = xh::transport::clientSignature(QString(), 2017080401);
        auto &proxy = dm.connectServer(p);
        proxy.XT_LoginAccout(srv.demo().accountSetId);
        const QJsonArray r = proxy.XT_LoginUser(xh::transport::textArray(
            {"1", QString::number(srv.demo().adminStaffId), QString::number(srv.demo().adminStaffId), AdminPassword, "1", p.sessionId}));
        if (xh::transport::replyText(r, 0) != QLatin1String("0"))
            qFatal("login refused");
        auto &s = client::signIn();
        s.AppDir = appDir.path();
        s.SessionId = p.sessionId;
        s.CurrentOperatorId = srv.demo().adminStaffId;
        s.CurrentOperatorName = QStringLiteral("系统管理员");
        s.CurrentOperatorRoles = QStringLiteral("系统管理员");
        s.CurrentOperatorRights.clear();
        s.PageSize = 20;
        s.MainClientWidth = 1100;
        s.MainClientHeight = 640;
        client::SetProgramEndHandler([] {});
        client::CreateSharedForms();
    }
    ~EditorFixture()
    {
        client::DestroySharedForms();
        auto &s = client::signIn();
        s.CurrentOperatorId = 0;
        s.CurrentOperatorRoles.clear();
        s.CurrentOperatorRights.clear();
        s.AppDir.clear();
    }

    xh::server::Database &db() { return srv.db(); }
    QVariant scalar(const QString &sql, const QVariantList &args = {}) { return db().scalar(sql, args); }

    TestServer srv;
    QTemporaryDir appDir;
    client::TShareDM1 dm;
};

// A calling list of record ids: what an editor walks and appends to.
class IdListCaller : public client::ListCaller {
public:
    QList<int> keys;
    int current = -1;
    QList<int> refreshed; // every listRefreshRecord, in order

    int listRowCount() const override { return int(keys.size()); }
    int listCurrentRow() const override { return current; }
    void setListCurrentRow(int row) override { current = row; }
    int listKeyAt(int row) const override { return keys.value(row); }
    void listRefreshRecord(int key) override
    {
        refreshed << key;
        int row = int(keys.indexOf(key));
        if (row < 0) {
            keys << key;
            row = int(keys.size()) - 1;
        }
        current = row;
    }
};

} // namespace xh::test
