// A new staff member's first sign-in through the login dialog against the real server: no
// password is stored for him, the empty one signs him in with the server's notice, and he
// sets his own in the password change dialog before he goes on; leaving that dialog leaves
// him signed out and the login dialog open. A shop's own data folder signs its administrator in.
#include "shellsession.h"

#include "core/database.h"
#include "demo/demo.h"

#include "client/foundation/forms/Xt_userchangepwd.h"
#include "client/foundation/helpers/Program.h"
#include "platform/localdb/SecretStore.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>

using namespace xh::client;
using namespace shelltest;

class TstFirstSignIn : public QObject {
    Q_OBJECT

private:
    Session session;
    QStringList boxes;
    std::unique_ptr<ScopedDialogAnswerer> answerer;
    int newcomer = 0;

    // The login dialog with the newcomer chosen and nothing typed, 确定 pressed.
    void signInWithoutPassword(TForm_XT_UserLogin &login)
    {
        login.show();
        const int at = login.BoxOp->findData(newcomer);
        QVERIFY(at > 0);
        login.BoxOp->setCurrentIndex(at);
        login.MaskEdit1->clear();
        login.BitBtn1->click();
    }

private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
    }
    void init()
    {
        session.start();
        // Added as the staff editor adds him and allowed to sign in: no password stored.
        session.srv->db().exec(QStringLiteral("insert into aa_staff (tablecode, name, namecode, departmentid, loginflag, useflag) "
                                              "values ('X01', '新员工', 'XYG', 2, 1, 0)"));
        newcomer = int(session.srv->db().lastInsertId());
        boxes.clear();
        answerer = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            boxes << r.text;
            return true;
        });
    }
    void cleanup()
    {
        answerer.reset();
        session.stop();
    }

    void newcomerSetsHisPasswordBeforeHeGoesOn()
    {
        TForm_XT_UserLogin login;
        bool seen = false;
        QString oldShown;
        bool resetOffered = true;
        QStringList refusals;
        xh::test::whenModalOpens<TForm_XT_UserChangePWD>(
            [&](TForm_XT_UserChangePWD *d) {
                QCOMPARE(d->ComboBox1->text(), QStringLiteral("新员工"));
                oldShown = d->MaskEdit1->isVisible() ? QStringLiteral("old shown") : QString();
                resetOffered = d->SpeedButton1->isVisible();
                // An empty new password is no password.
                d->BitBtn1->click();
                refusals = boxes;
                d->MaskEdit2->setText(QStringLiteral("first-pw"));
                d->MaskEdit3->setText(QStringLiteral("first-pw"));
                d->BitBtn1->click();
            },
            &seen);
        signInWithoutPassword(login);
        QVERIFY(seen);
        QCOMPARE(oldShown, QString()); // his old password is the empty one
        QVERIFY(!resetOffered);
        QCOMPARE(refusals.size(), 2);
        QCOMPARE(refusals[0], QStringLiteral("您的登录密码为空，请尽快在“更改登陆密码”中设置密码！"));
        QCOMPARE(refusals[1], QStringLiteral("新密码不能为空，请重新输入！"));
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(signIn().LoggedIn);
        QCOMPARE(signIn().CurrentOperatorName, QStringLiteral("新员工"));

        // From now on only his password works.
        xh::test::TestClient other(session.srv->port());
        QCOMPARE(other.login(newcomer, QString()).at(0), QStringLiteral("2"));
        QCOMPARE(other.login(newcomer, QStringLiteral("first-pw")).at(0), QStringLiteral("0"));
    }

    // A shop's own data folder (xhserver --init-shop): the login dialog offers its one account
    // set and its administrator alone, who signs in with the password the folder was made
    // with, is told nothing, and works: a department saved and read back through the client's
    // connection.
    void aShopsOwnFolderSignsItsAdministratorIn()
    {
        session.srv->restart({}, [](const QString &dataDir) {
            QDir folder(dataDir);
            for (const QString &name : folder.entryList({QStringLiteral("*.db*")}, QDir::Files))
                QVERIFY(folder.remove(name));
            xh::server::initShop(dataDir, QStringLiteral("Shop-pw1"), QStringLiteral("福州星光广告"));
        });
        TForm_XT_UserLogin login;
        login.show();
        QCOMPARE(login.BoxAccount->count(), 1);
        QCOMPARE(login.BoxAccount->itemText(0), QStringLiteral("主帐套"));
        QCOMPARE(login.BoxOp->count(), 2); // the empty choice and the administrator
        QCOMPARE(login.BoxOp->itemText(1), QStringLiteral("系统管理员"));
        signInWith(&login, 1, QStringLiteral("Shop-pw1"));
        QVERIFY(signIn().LoggedIn);
        QCOMPARE(boxes, QStringList());
        QCOMPARE(signIn().CurrentOperatorName, QStringLiteral("系统管理员"));
        QCOMPARE(ShareDM1->ServerProxy().XT_GetUserInfo().at(0).toString(), QStringLiteral("福州星光广告"));
        QCOMPARE(signIn().CurrentAccountSetName, QStringLiteral("主帐套"));
        const QJsonArray saved = ShareDM1->ServerProxy().AA_Insert1(
            QJsonArray{QStringLiteral("aa_department"), QStringLiteral("tablecode,name,namecode"), QStringLiteral("'01','业务部','YWB'"),
                       QStringLiteral("name='业务部'"), QStringLiteral("部门名称")});
        QCOMPARE(saved.at(0).toString(), QString());
        const xh::DataSet departments = ShareDM1->ServerProxy().AA_GetDataSet(
            QJsonArray{QStringLiteral("0"), QStringLiteral("aa_department"), QStringLiteral("name"), QStringLiteral("name asc"), QStringLiteral("1"), QString()});
        QCOMPARE(departments.rows.size(), 1);
        QCOMPARE(departments.rows[0].value(0).toString(), QStringLiteral("业务部"));
    }

    void leavingThePasswordChangeLeavesHimSignedOut()
    {
        TForm_XT_UserLogin login;
        bool seen = false;
        xh::test::whenModalOpens<TForm_XT_UserChangePWD>([](TForm_XT_UserChangePWD *d) { d->BitBtn2->click(); }, &seen);
        signInWithoutPassword(login);
        QVERIFY(seen);
        QVERIFY(login.isVisible());
        QVERIFY(!signIn().LoggedIn);
        QCOMPARE(boxes.last(), QStringLiteral("请先设置登录密码，再进入系统！"));
        // The server holds no sign-in for this connection either.
        const QJsonArray departments{QStringLiteral("0"), QStringLiteral("aa_department"), QStringLiteral("name"),
                                     QStringLiteral("name asc"), QStringLiteral("1"), QString()};
        QVERIFY_THROWS_EXCEPTION(std::exception, ShareDM1->ServerProxy().AA_GetDataSet(departments));
    }
};

QTEST_MAIN(TstFirstSignIn)
#include "tst_firstsignin.moc"
