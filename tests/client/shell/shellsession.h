// The client side of the shell tests: a real server on loopback, a fresh application
// folder, the data module connected to the server, and an operator signed in through
// the login dialog; plus the helpers the tests drive dialogs with.
#pragma once

#include "modal.h"
#include "testserver.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/LocalSettings.h"
#include "client/foundation/forms/ServerLink.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/Xt_userlogin.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/localdb/LocalFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QTest>

namespace shelltest {

using namespace xh::client;

// Records every box the dialogs facade would show and answers questions with `yes`.
struct Boxes {
    QStringList texts;
    bool yes = true;
    std::unique_ptr<ScopedDialogAnswerer> scope;
    Boxes()
    {
        scope = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            texts << r.text;
            return yes;
        });
    }
};

using xh::test::ModalWatch;

// Chooses the operator in an open login dialog, types the password and confirms.
inline void signInWith(TForm_XT_UserLogin *login, int staffId, const QString &password)
{
    login->BoxOp->setCurrentIndex(login->BoxOp->findData(staffId));
    login->MaskEdit1->setText(password);
    login->BitBtn1->click();
}

struct Session {
    std::unique_ptr<xh::test::TestServer> srv;
    std::unique_ptr<QTemporaryDir> appDir;
    std::unique_ptr<TShareDM1> dm;

    // Server, folder (tips off at start unless asked) and connection; nobody signed in.
    void start(bool tipsAtStart = false)
    {
        srv = std::make_unique<xh::test::TestServer>();
        appDir = std::make_unique<QTemporaryDir>();
        QCOMPARE(xh::localdb::prepareApplicationFolder(appDir->path()), QString());
        if (!tipsAtStart)
            xh::localdb::ConfigIni(appDir->path()).setKnowsFlag(0);
        dm = std::make_unique<TShareDM1>();
        dm->setLocalFolder(appDir->path());
        SignInState &s = signIn();
        s = SignInState();
        s.AppDir = appDir->path();
        s.SessionId = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        s.ServerAddress = QStringLiteral("127.0.0.1");
        s.ServerPort = srv->port();
        QCOMPARE(WriteServerSettings({true, 0, s.ServerAddress, s.ServerPort, QString()}), QString());
        QVERIFY(ConnectToServer());
    }
    // Signs the operator in through the login dialog (mode 1).
    void login(int staffId, const QString &password)
    {
        TForm_XT_UserLogin dialog;
        dialog.show();
        signInWith(&dialog, staffId, password);
        QVERIFY(signIn().LoggedIn);
    }
    void stop()
    {
        dm.reset();
        srv.reset();
        appDir.reset();
    }
    int logLines(const QString &content)
    {
        return srv->db().scalar(QStringLiteral("select count(*) from xt_log where opcontent=?1"), {content}).toInt();
    }
    // A new operator (password "pw") in a permission group of his own that holds the codes; his
    // staffid.
    int operatorWith(const QStringList &codes)
    {
        const int group = 100 + ++groups;
        auto &db = srv->db();
        db.exec(QStringLiteral("insert into xt_authority (authorityid, name) values (?1, ?2)"), {group, QStringLiteral("逐项%1").arg(group)});
        for (const QString &code : codes)
            db.exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {group, code});
        const int staff = srv->addOperator(QStringLiteral("逐项%1").arg(group), QStringLiteral("pw"));
        db.exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {staff, group});
        return staff;
    }
    int groups = 0;
};

} // namespace shelltest
