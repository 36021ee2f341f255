// The start of the client against the real server on loopback, offscreen: connecting,
// the server dialog, the build check, the login dialog in its four modes, the remembered
// password in the secret store, and the upgrade form against a local update stub.
#include "guiinput.h"
#include "modal.h"
#include "testserver.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/LocalSettings.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/forms/LoginCalls.h"
#include "client/foundation/forms/ServerLink.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/forms/Xt_exit.h"
#include "client/foundation/forms/Xt_srvconfig.h"
#include "client/foundation/forms/Xt_userchangepwd.h"
#include "client/foundation/forms/Xt_userlogin.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/localdb/LocalFolder.h"
#include "platform/desktop/DesktopOpen.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/localdb/SecretStore.h"

#include "core/passwords.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <httplib.h>
#include <sodium.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <future>
#include <thread>

using namespace xh::client;

namespace {

// Records every box the dialogs facade would show and answers questions with `yes`.
struct StartupBoxes {
    // Texts in the order the boxes came. Most cases compare the list or its size, so a box nobody
    // expected fails them too.
    QStringList texts;
    // Read anew at each question, so a case may set it after construction, as the upgrade case
    // does.
    bool yes = true;
    // Declared last and so destroyed first: the answerer is gone before the two fields its lambda
    // uses.
    std::unique_ptr<ScopedDialogAnswerer> scope;
    StartupBoxes()
    {
        // The lambda keeps this object's address, so the object has to stay where it was made for
        // as long as the answerer lives.
        scope = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            texts << r.text;
            return yes;
        });
    }
};

// Gives the entries in list order, blank ones included, so a case can check the empty first entry
// as well.
QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Each case builds its own server and application folder, and cleanup takes them down again. Cases
// about a single dialog call connectClient and open the form themselves; cases about the whole
// start call RunStartup, which makes its own data module. The sign-in state, the program end
// request, the secret store and ShareDM1 are shared by the whole process, so init, prepareFolder
// and cleanup reset what a case could leave behind. A dialog that blocks is answered by a watcher
// set up before the call that opens it.
class TstStartup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::TestServer> srv;
    std::unique_ptr<QTemporaryDir> appDir;
    // Held only by cases that make the data module themselves. It is empty while RunStartup runs,
    // whose own module is reached through ShareDM1.
    std::unique_ptr<TShareDM1> dm;

    // A fresh application folder pointing at the test server, connected.
    void connectClient(const std::function<void(xh::server::ServerConfig &)> &tweak = {})
    {
        srv = std::make_unique<xh::test::TestServer>(tweak);
        prepareFolder(srv->port());
        // A failed check here marks the case as failed but returns only from this helper, not from
        // the case that called it.
        QVERIFY(ConnectToServer());
    }
    // Makes a folder, a data module on it and a sign-in state that all name the same server,
    // without connecting. addressLookupByAccountName uses it alone, because it changes the state
    // before it connects.
    void prepareFolder(int port)
    {
        appDir = std::make_unique<QTemporaryDir>();
        QCOMPARE(xh::localdb::prepareApplicationFolder(appDir->path()), QString());
        dm = std::make_unique<TShareDM1>();
        dm->setLocalFolder(appDir->path());
        SignInState &s = signIn();
        // The reference names the state shared by the process, so this assignment wipes what an
        // earlier case signed in as. The fields that follow must be set after it.
        s = SignInState();
        s.AppDir = appDir->path();
        s.SessionId = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        s.ServerAddress = QStringLiteral("127.0.0.1");
        s.ServerPort = port;
        // The stored settings carry the same address and port as the state. The call returns an
        // error text, and an empty one means success.
        QCOMPARE(WriteServerSettings({true, 0, s.ServerAddress, port, QString()}), QString());
    }
    // Counts on the server's side, which tells what a dialog really sent. The text must match
    // whole, and it is bound as a parameter.
    int logLines(const QString &content)
    {
        return srv->db().scalar(QStringLiteral("select count(*) from xt_log where opcontent=?1"), {content}).toInt();
    }

private slots:
    void initTestCase()
    {
        // Kept in memory, so that passwords remembered by these cases never reach the secret store
        // of whoever runs the tests.
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        // With an empty handler a requested end leaves the test process running; the cases ask
        // ProgramEndRequested instead.
        SetProgramEndHandler([] {});
    }
    // The request outlives the case that made it, and a later check for it would otherwise pass or
    // fail on old news.
    void init() { ResetProgramEnd(); }
    // Runs after each case, a failed one too. The client's module goes before the server it talks
    // to, and the folder goes last because the local files lie in it.
    void cleanup()
    {
        dm.reset();
        // Relies on ShareDM1 no longer naming the module that dm has just freed. With nothing left
        // it is null, and deleting null does nothing.
        delete ShareDM1; // one the start-up made
        srv.reset();
        appDir.reset();
    }

    // The heap span made present before the start lies free at the heap's top: what the start
    // allocates next (small blocks, as widgets and fonts take them) lands on its pages instead
    // of faulting fresh pages in one at a time. First of the cases, while this process's heap
    // is young as the client's is at its start.
    void theStartsHeapIsPresentBeforeItIsFilled()
    {
#ifdef XH_SANITIZED
        QSKIP("the address sanitizer's allocator stands in for the C library's heap");
#endif
        const auto page = std::size_t(sysconf(_SC_PAGESIZE));
        // 6 MiB, well above the 4,096,000 bytes the blocks take, so the allocator's own bytes per
        // block fit in as well.
        const std::size_t bytes = 6 << 20;
        const HeapReserve reserve = ReserveStartupHeap(bytes);
        QVERIFY(reserve.begin);
        // The span may lose up to three pages to alignment: with pages of 4096 bytes it must be at
        // least 6291456 - 12288 = 6279168 bytes.
        QVERIFY(reserve.size >= bytes - 3 * page);
        // mincore wants a start on a page boundary and writes one byte per page, whose lowest bit
        // says the page is in memory. The division leaves nothing over only if the span is made of
        // whole pages.
        std::vector<unsigned char> present(reserve.size / page);
        QCOMPARE(mincore(const_cast<char *>(reserve.begin), reserve.size, present.data()), 0);
        QCOMPARE(std::count_if(present.begin(), present.end(), [](unsigned char c) { return (c & 1) != 0; }),
                 qsizetype(present.size()));

        constexpr int Blocks = 4096, BlockSize = 1000; // 4 MB
        std::vector<char *> blocks;
        // Reserved before counting starts: growing the vector in the loop would add page faults of
        // its own and put other allocations between the blocks.
        blocks.reserve(Blocks);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        int inside = 0;
        // Volatile, so that the compiler must really read each block and cannot drop the writes or
        // the allocations.
        volatile char sink = 0;
        for (int i = 0; i < Blocks; ++i) {
            auto *b = static_cast<char *>(std::malloc(BlockSize));
            std::memset(b, i, BlockSize);
            sink = char(sink + b[BlockSize - 1]);
            // Adds 1 only for a block that lies wholly in the span, its last byte included.
            inside += b >= reserve.begin && b + BlockSize <= reserve.begin + reserve.size;
            blocks.push_back(b);
        }
        getrusage(RUSAGE_SELF, &after);
        for (char *b : blocks)
            std::free(b);
        // At least 3072 of the 4096. The rest may come from free pieces elsewhere in the heap,
        // which the allocator is free to use first.
        QVERIFY2(inside >= Blocks * 3 / 4, qPrintable(QStringLiteral("%1 of %2 blocks in the span").arg(inside).arg(Blocks)));
        // Without the span the 4 MB would fault about 1,000 pages in.
        const long faults = after.ru_minflt - before.ru_minflt;
        // The count covers the whole process, so 150 leaves room for faults that have nothing to
        // do with the blocks.
        QVERIFY2(faults < 150, qPrintable(QStringLiteral("%1 page faults").arg(faults)));
    }

    void loginDialogListsAccountSetsAndOperators()
    {
        connectClient();
        TForm_XT_UserLogin login;
        login.show();
        QCOMPARE(items(login.BoxAccount), QStringList{QStringLiteral("演示帐套")});
        // The first entry is blank, so nobody is chosen at first. This is why the other cases pick
        // the administrator with index 1.
        QCOMPARE(items(login.BoxOp), (QStringList{QString(), QStringLiteral("系统管理员")}));
        QCOMPARE(signIn().CurrentAccountSetId, 1);
    }

    void wrongPasswordShowsTheServersMessageAndStays()
    {
        connectClient();
        StartupBoxes boxes;
        TForm_XT_UserLogin login;
        login.show();
        login.BoxOp->setCurrentIndex(1);
        login.MaskEdit1->setText(QStringLiteral("wrong"));
        login.BitBtn1->click();
        // Comparing the whole list also shows that one wrong attempt brings one box and no more.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("密码错误，请重新输入！")});
        QVERIFY(login.isVisible());
        QVERIFY(!signIn().LoggedIn);
        // Nothing chosen is refused on the client.
        login.BoxOp->setCurrentIndex(0);
        // The list still holds the first message, so the case looks at the last one.
        login.BitBtn1->click();
        QCOMPARE(boxes.texts.last(), QStringLiteral("操作员不能为空，请重新选择！"));
    }

    void rightPasswordSignsInAndRemembersIt()
    {
        connectClient();
        // A password with a single quote is remembered and offered again unchanged.
        const QString password = QStringLiteral("it's 密码");
        // Written straight into the server's table, hashed by the server's own function, so the
        // password can be anything the case needs. Staff 1 is the administrator chosen below.
        srv->db().exec(QStringLiteral("update aa_staff set pwdhash=?1 where staffid=1"), {xh::server::hashPassword(password)});
        {
            // The block destroys this dialog before the next is made, so what the second one shows
            // comes from storage and not from widgets still open.
            TForm_XT_UserLogin login;
            login.show();
            login.BoxOp->setCurrentIndex(1);
            login.MaskEdit1->setText(password);
            login.CheckBox1->setChecked(true);
            login.BitBtn1->click();
            QCOMPARE(login.result(), int(QDialog::Accepted));
        }
        const SignInState &s = signIn();
        QVERIFY(s.LoggedIn);
        QCOMPARE(s.CurrentOperatorId, 1);
        QCOMPARE(s.CurrentOperatorName, QStringLiteral("系统管理员"));
        QCOMPARE(s.CurrentDepartmentName, QStringLiteral("业务部"));
        QCOMPARE(s.CurrentAccountSetName, QStringLiteral("演示帐套"));
        QVERIFY(!s.RestrictToOwnDepartments);
        QCOMPARE(xh::localdb::ConfigIni(s.AppDir).myid(), 1);
        // The local table holds no password.
        QSqlQuery q(ShareDM1->localDb());
        // A row must exist, because next() has to succeed, and its PWD must be empty. The password
        // offered again below therefore came from somewhere other than this table.
        QVERIFY(q.exec(QStringLiteral("select PWD from RemberPWD")) && q.next());
        QCOMPARE(q.value(0).toString(), QString());
        TForm_XT_UserLogin again;
        again.show();
        QCOMPARE(again.BoxOp->currentText(), QStringLiteral("系统管理员"));
        QCOMPARE(again.MaskEdit1->text(), password);
        QVERIFY(again.CheckBox1->isChecked());
    }

    // A password reset to empty: the notice, then a password of his own before he goes on.
    void statusOneShowsTheNoticeAndSignsIn()
    {
        connectClient();
        srv->db().exec(QStringLiteral("update aa_staff set pwdhash=?1 where staffid=1"), {xh::server::hashPassword(QString())});
        StartupBoxes boxes;
        TForm_XT_UserLogin login;
        bool seen = false;
        // Set up before the click, because the click does not return until the modal form it opens
        // has been closed. The lambda types the same new password twice and confirms.
        xh::test::whenModalOpens<TForm_XT_UserChangePWD>(
            [](TForm_XT_UserChangePWD *d) {
                d->MaskEdit2->setText(QStringLiteral("Adm1n-new"));
                d->MaskEdit3->setText(QStringLiteral("Adm1n-new"));
                d->BitBtn1->click();
            },
            &seen);
        login.show();
        login.BoxOp->setCurrentIndex(1);
        // Nothing was typed as password: the empty text matches the hash of an empty one, so the
        // sign-in itself succeeds.
        login.BitBtn1->click();
        QVERIFY(seen);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts[0].contains(QStringLiteral("密码为空")));
        QVERIFY(signIn().LoggedIn);
    }

    void unlockCannotChangeAccountSetOrOperatorAndWritesNothing()
    {
        connectClient();
        {
            // An ordinary sign-in comes first, because unlocking works on an operator already
            // signed in. This one leaves the remember box unticked.
            TForm_XT_UserLogin login;
            login.show();
            login.BoxOp->setCurrentIndex(1);
            login.MaskEdit1->setText(xh::test::AdminPassword);
            login.BitBtn1->click();
        }
        xh::localdb::ConfigIni ini(signIn().AppDir);
        // A marker: signing in stores the operator's id, here 1, so a 0 still found after the
        // unlock shows that nothing was written.
        ini.setMyid(0);
        StartupBoxes boxes;
        TForm_XT_UserLogin unlock;
        // The mode is set before show(), and the checks that follow see the dialog as this mode
        // lays it out.
        unlock.LoginMode = 3;
        unlock.show();
        QCOMPARE(unlock.windowTitle(), QStringLiteral("离开锁定"));
        QVERIFY(!unlock.BoxAccount->isEnabled());
        QVERIFY(!unlock.BoxOp->isEnabled());
        QVERIFY(!unlock.SpeedButton1->isEnabled());
        QVERIFY(!unlock.SpeedButton2->isEnabled());
        QVERIFY(unlock.CheckBox1->isHidden());
        // Only the operator signed in is listed, without the blank entry of an ordinary sign-in.
        QCOMPARE(items(unlock.BoxOp), QStringList{QStringLiteral("系统管理员")});
        unlock.MaskEdit1->setText(xh::test::AdminPassword);
        // The user cannot tick a hidden box; the case does it in code to show that even then an
        // unlock remembers no password.
        unlock.CheckBox1->setChecked(true);
        unlock.BitBtn1->click();
        QCOMPARE(unlock.result(), int(QDialog::Accepted));
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(ini.myid(), 0);
        QCOMPARE(ReadRememberedPassword(), QString());
        // Cancelling an unlock logs out and ends the program.
        TForm_XT_UserLogin again;
        again.LoginMode = 3;
        again.show();
        // BitBtn2 cancels. The end of the program is only recorded here, so the log can still be
        // counted afterwards.
        again.BitBtn2->click();
        QVERIFY(ProgramEndRequested());
        QCOMPARE(logLines(QStringLiteral("退出系统")), 1);
    }

    void modeFourSendsModeOneAndModeTwoNamesTheOperatorReplaced()
    {
        connectClient();
        // A second operator to change to. Both are chosen by their id with findData, so the case
        // does not depend on their order in the list.
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        {
            TForm_XT_UserLogin login;
            login.LoginMode = 4;
            login.show();
            login.BoxOp->setCurrentIndex(login.BoxOp->findData(1));
            login.MaskEdit1->setText(xh::test::AdminPassword);
            login.BitBtn1->click();
        }
        // Mode 4 leaves the log entry of an ordinary sign-in; mode 2 below leaves one of its own,
        // which is how the case tells them apart.
        QCOMPARE(logLines(QStringLiteral("登录系统")), 1);
        TForm_XT_UserLogin change;
        change.LoginMode = 2;
        change.show();
        QVERIFY(!change.BoxAccount->isEnabled());
        change.BoxOp->setCurrentIndex(change.BoxOp->findData(clerk));
        change.MaskEdit1->setText(QStringLiteral("pw2"));
        change.BitBtn1->click();
        QCOMPARE(change.result(), int(QDialog::Accepted));
        QCOMPARE(logLines(QStringLiteral("更换操作员")), 1);
        QCOMPARE(signIn().CurrentOperatorId, clerk);
        // A non-administrator with departments is restricted to them.
        QVERIFY(!signIn().RestrictToOwnDepartments);
    }

    void noAccountSetsShowsOneEmptyEntry()
    {
        connectClient();
        // The update has no where, so it takes every account set out of the list. It runs after
        // connecting and before the dialog is made.
        srv->server().catalog().catalogDb().exec(QStringLiteral("update xt_sysinfo set useflag=1"));
        StartupBoxes boxes;
        TForm_XT_UserLogin login;
        login.show();
        // One blank entry, not an empty box: the list has a length of 1 and its text is empty.
        QCOMPARE(items(login.BoxAccount), QStringList{QString()});
        login.BitBtn1->click();
        QCOMPARE(boxes.texts.last(), QStringLiteral("请先选择帐套！"));
    }

    void signInRequests()
    {
        // toString() gives an empty text for a JSON value that is not a string. A field sent as a
        // number would thus show up as a blank and fail the comparison.
        auto texts = [](const QJsonArray &a) {
            QStringList out;
            for (const QJsonValue &v : a)
                out << v.toString();
            return out;
        };
        // The arguments come out in their order, each as text. The apostrophe in the password is
        // not doubled, because the request carries it as data and not as part of an SQL text.
        QCOMPARE(texts(LoginRequest(2, 5, 7, QStringLiteral("p'w"), 1, QStringLiteral("{S}"))),
                 (QStringList{"2", "5", "7", "p'w", "1", "{S}"}));
        // A logout has the same six fields: mode -1, the operator's id 7 in both the second and
        // third place, and an empty password.
        QCOMPARE(texts(LogoutRequest(7, 1, QStringLiteral("{S}"))), (QStringList{"-1", "7", "7", "", "1", "{S}"}));
    }

    // "点击试用" is shown only where a demonstration server is configured, and then fills
    // in its address instead of clearing what was typed; Enter on 确定 confirms.
    void serverDialogTrialAndEnter()
    {
        connectClient();
        {
            TForm_XT_SrvConfig d;
            d.show();
            QVERIFY(!d.SpeedButton1->isVisible());
        }
        // Written between the two dialogs, so the first shows the button hidden without the
        // setting and the second shows it with the setting.
        xh::localdb::ConfigIni(appDir->path()).setValue(QStringLiteral("Server/DemoAddress"), QStringLiteral("demo.xiangheng.invalid"));
        StartupBoxes boxes;
        {
            TForm_XT_SrvConfig d;
            d.show();
            QVERIFY(d.SpeedButton1->isVisible());
            d.Edit1->setText(QStringLiteral("192.168.1.9"));
            QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
            QCOMPARE(d.Edit1->text(), QStringLiteral("demo.xiangheng.invalid"));
            // The port is filled in along with the address, although only the address was
            // configured.
            QCOMPARE(d.Edit2->text(), QStringLiteral("8106"));
            // The click also tries to connect at once, which is why a box appears without 确定 being
            // pressed.
            QCOMPARE(boxes.texts, QStringList{ConnectionFailedText()}); // that address does not answer here
            QVERIFY(d.isVisible());
        }
        // Back to the real server: Enter on 确定 connects and closes the dialog.
        TForm_XT_SrvConfig d;
        d.show();
        d.Edit1->setText(QStringLiteral("127.0.0.1"));
        d.Edit2->setText(QString::number(srv->port()));
        // The key goes to the button itself, so this tests Enter on 确定 and not Enter in one of the
        // text boxes.
        d.BitBtn1->setFocus();
        QTest::keyClick(d.BitBtn1, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(signIn().Connected);
    }

    // The port typed into 端口号 is a whole number from 1 to 65535: another text is refused in
    // the box's caption when the box is left (Enter moves on) and at 确定, the text kept and
    // the focus in it, nothing changed; "8,106" is 8106.
    void serverDialogTakesThePortAsTyped_data()
    {
        // The words server and grouped stand for the test server's port, which is known only once
        // the server runs; the slot puts the number in.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");    // refused as the box is left; empty: nothing said
        QTest::addColumn<QString>("confirm"); // refused at 确定; empty: connected
        QTest::newRow("letters") << "81a6" << "端口号不是有效的整数，请重新输入！" << "端口号不是有效的整数，请重新输入！";
        QTest::newRow("a fraction") << "8106.5" << "端口号不是有效的整数，请重新输入！" << "端口号不是有效的整数，请重新输入！";
        QTest::newRow("negative") << "-1" << "端口号不能小于0，请重新输入！" << "端口号不能小于0，请重新输入！";
        QTest::newRow("too large") << "99999999999" << "端口号超出范围（须小于65536），请重新输入！" << "端口号超出范围（须小于65536），请重新输入！";
        // Zero and an emptied box pass when the box is left and are refused only at 确定. The two
        // columns therefore differ in these rows.
        QTest::newRow("zero") << "0" << "" << "端口号必须是1到65535之间的整数，请重新输入！";
        QTest::newRow("emptied") << "" << "" << "端口号必须是1到65535之间的整数，请重新输入！";
        QTest::newRow("the server's") << "server" << "" << "";
        QTest::newRow("the server's, grouped") << "grouped" << "" << "";
    }
    void serverDialogTakesThePortAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, confirm);
        connectClient();
        // For grouped, the comma goes in before the last three digits, so a port of 45123 is typed
        // as 45,123.
        if (typed == QLatin1String("server"))
            typed = QString::number(srv->port());
        else if (typed == QLatin1String("grouped"))
            typed = QString::number(srv->port()).insert(QString::number(srv->port()).size() - 3, QLatin1Char(','));
        StartupBoxes boxes;
        // A port the dialog must change: only a port taken replaces it.
        const int before = srv->port() == 1 ? 2 : 1;
        signIn().ServerPort = before;
        TForm_XT_SrvConfig d;
        d.show();
        // QApplication::focusWidget() knows only the focus of the active window, so the focus
        // checks below need this dialog to be active.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        xh::test::typeOver(d.Edit1, QStringLiteral("127.0.0.1"), false);
        QTest::mouseClick(d.Edit2, Qt::LeftButton);
        // The box is cleared by keys before typing, so the row that types nothing really leaves it
        // empty.
        QTest::keyClick(d.Edit2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.Edit2, Qt::Key_Delete);
        QTest::keyClicks(d.Edit2, typed);
        QTest::keyClick(d.Edit2, Qt::Key_Return); // on to 验证码
        QCOMPARE(boxes.texts, left.isEmpty() ? QStringList() : QStringList{left});
        // A figure grouped in thousands shows as read once left; any other text as typed.
        QCOMPARE(d.Edit2->text(), left.isEmpty() ? QString(typed).remove(QLatin1Char(',')) : typed);
        // The focus goes on to Edit3 if the text was taken and stays in Edit2 if it was refused.
        // The cast gives both branches one pointer type.
        QCOMPARE(QApplication::focusWidget(), left.isEmpty() ? static_cast<QWidget *>(d.Edit3) : d.Edit2);
        // Cleared so that the boxes counted next are those of 确定 alone.
        boxes.texts.clear();
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        if (confirm.isEmpty()) {
            QCOMPARE(boxes.texts, QStringList());
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(signIn().ServerPort, srv->port());
            return;
        }
        QCOMPARE(boxes.texts, QStringList{confirm});
        QVERIFY(d.isVisible());
        // A refused port must not reach the sign-in state, not even in part.
        QCOMPARE(signIn().ServerPort, before);
        QCOMPARE(d.Edit2->text(), QString(typed).remove(QLatin1Char(',')));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.Edit2));
    }

    // The login dialog's "官方网站：" names the maker's site and opens it; without a site
    // it is not shown.
    void loginDialogLinksTheMakersSite()
    {
        connectClient();
        {
            TForm_XT_UserLogin login;
            login.show();
            QVERIFY(!login.Label5->isVisible());
        }
        xh::localdb::ConfigIni(appDir->path()).setValue(QStringLiteral("About/Website"), QStringLiteral("www.xiangheng.example"));
        // Declared before the handler that refers to it, so the list outlives the handler.
        QList<xh::desktop::OpenRequest> opened;
        // Takes the request in place of the desktop, so no browser opens, and reports it as done.
        xh::desktop::ScopedOpenHandler handler([&opened](const xh::desktop::OpenRequest &r) {
            opened << r;
            return true;
        });
        TForm_XT_UserLogin login;
        login.show();
        QVERIFY(login.Label5->isVisible());
        QCOMPARE(login.Label5->text(), QStringLiteral("官方网站：www.xiangheng.example"));
        // Shown as a link: blue and underlined.
        QCOMPARE(login.Label5->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(login.Label5->font().underline());
        QTest::mouseClick(login.Label5, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].url, QUrl(QStringLiteral("http://www.xiangheng.example")));
    }

    // The banner: "翔衡客户端" in white on a gradient from #1f5fa8 to #5fa0e0, the version in
    // white at its corner, in the regular weight of the dialog's font (drawn heavy from its
    // outline), so that showing the dialog loads no bold face.
    void loginBannerShowsTheCaptionInWhiteOnBlue()
    {
        connectClient();
        TForm_XT_UserLogin login;
        login.show();
        // Waits until the window is on screen, so that layout and styles are settled before sizes
        // are read and the banner is drawn into an image.
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        auto *banner = login.findChild<QLabel *>(QStringLiteral("Image1"));
        QVERIFY(banner);
        QCOMPARE(banner->text(), QStringLiteral("翔衡客户端"));
        QCOMPARE(banner->font().weight(), QFont::Normal);
        QCOMPARE(banner->font().pixelSize(), 20);
        QCOMPARE(login.LB_Ver->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(!login.LB_Ver->font().bold());
        const QImage image = banner->grab().toImage();
        const int y = image.height() / 2;
        // Allows a difference of 8 in each channel, so a red of 0x1f, which is 31, may be 23 to
        // 39. Rounding in the gradient stays within that.
        const auto near = [](QRgb a, QColor b) {
            return qAbs(qRed(a) - b.red()) <= 8 && qAbs(qGreen(a) - b.green()) <= 8 && qAbs(qBlue(a) - b.blue()) <= 8;
        };
        QVERIFY(near(image.pixel(0, y), QColor(0x1f, 0x5f, 0xa8)));
        QVERIFY(near(image.pixel(image.width() - 1, y), QColor(0x5f, 0xa0, 0xe0)));
        // The caption: white strokes in the middle of the banner and nowhere near its ends.
        int white = 0, whiteAtEnds = 0, left = image.width(), right = 0;
        // left starts at the full width and right at 0, so the first white pixel sets both. In a
        // banner 400 wide, a caption from 120 to 279 leaves 120 on either side and counts as
        // centred.
        for (int yy = 0; yy < image.height(); ++yy)
            for (int x = 0; x < image.width(); ++x)
                if (near(image.pixel(x, yy), QColor(Qt::white))) {
                    // The version is white too and would spoil both counts, so its corner is left
                    // out with a margin of 2. Its geometry is used as image coordinates, which
                    // presumes that it is a child of the banner drawn at a scale of one.
                    const bool version = x < login.LB_Ver->geometry().right() + 2 && yy < login.LB_Ver->geometry().bottom() + 2;
                    if (version)
                        continue;
                    ++white;
                    left = qMin(left, x);
                    right = qMax(right, x);
                    // The ends are the outer quarters: in a banner 400 wide, the pixels left of
                    // 100 and right of 300.
                    whiteAtEnds += x < image.width() / 4 || x > image.width() * 3 / 4;
                }
        QVERIFY2(white > 200, qPrintable(QString::number(white)));
        QCOMPARE(whiteAtEnds, 0);
        // Centred: as far from the left edge as from the right, within a few pixels.
        QVERIFY2(qAbs(left - (image.width() - 1 - right)) <= 4, qPrintable(QStringLiteral("%1..%2 of %3").arg(left).arg(right).arg(image.width())));
    }

    void unreachableServerOpensTheServerDialog()
    {
        // Listening for a moment gets a free port from the system; once closed, nothing answers
        // there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int deadPort = probe.serverPort();
        probe.close();
        appDir = std::make_unique<QTemporaryDir>();
        QCOMPARE(xh::localdb::prepareApplicationFolder(appDir->path()), QString());
        {
            // This module serves only to store the address and is gone before RunStartup, which
            // makes its own.
            dm = std::make_unique<TShareDM1>();
            dm->setLocalFolder(appDir->path());
            QCOMPARE(WriteServerSettings({true, 0, QStringLiteral("127.0.0.1"), deadPort, QString()}), QString());
            dm.reset();
        }
        StartupBoxes boxes;
        bool dialogSeen = false;
        // RunStartup stays inside the modal dialog, so the watcher has to be in place beforehand.
        // It reads the box and cancels, which ends the start as NotConnected.
        xh::test::ModalWatch<TForm_XT_SrvConfig> watch([&](TForm_XT_SrvConfig *d) {
            dialogSeen = true;
            QCOMPARE(d->Edit2->text(), QString::number(deadPort));
            d->BitBtn2->click();
        });
        StartupHooks hooks;
        hooks.createMainWindow = []() -> QWidget * { return nullptr; };
        QCOMPARE(RunStartup(appDir->path(), hooks), StartupOutcome::NotConnected);
        QVERIFY(dialogSeen);
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.texts[0], ConnectionFailedText());
    }

    // The demo starts a fresh client with its server's address: no server dialog, and the
    // address is kept once the server accepted the connection.
    void firstStartGoesToTheServerItIsGiven()
    {
        srv = std::make_unique<xh::test::TestServer>();
        // The folder is left bare on purpose: preparing it is part of what RunStartup has to do on
        // a first start.
        appDir = std::make_unique<QTemporaryDir>();
        StartupBoxes boxes;
        bool loginSeen = false;
        // Should the server dialog open after all, this cancels it. The case then fails on its
        // outcome instead of waiting for ever.
        xh::test::ModalWatch<TForm_XT_SrvConfig> noDialog([&](TForm_XT_SrvConfig *d) { d->BitBtn2->click(); });
        xh::test::ModalWatch<TForm_XT_UserLogin> watch([&](TForm_XT_UserLogin *d) {
            loginSeen = true;
            d->BitBtn2->click();
        });
        const auto server = ParseStartupServer(QStringLiteral("127.0.0.1:%1").arg(srv->port()));
        QVERIFY(server);
        StartupHooks hooks;
        QCOMPARE(RunStartup(appDir->path(), hooks, server), StartupOutcome::LoginCancelled);
        QVERIFY(loginSeen);
        QCOMPARE(boxes.texts, QStringList());
        const ServerSettings kept = ReadServerSettings();
        QVERIFY(kept.stored);
        QCOMPARE(kept.serverIp, QStringLiteral("127.0.0.1"));
        QCOMPARE(kept.port, srv->port());
    }

    void startupServerText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // A port of 0 in the table means that the text is refused, which works because 0 is itself
        // not accepted as a port.
        QTest::newRow("address and port") << "127.0.0.1:8106" << "127.0.0.1" << 8106;
        QTest::newRow("host name") << "server.shop.lan:9000" << "server.shop.lan" << 9000;
        QTest::newRow("no port") << "127.0.0.1" << "" << 0;
        QTest::newRow("port 0") << "127.0.0.1:0" << "" << 0;
        QTest::newRow("port too large") << "127.0.0.1:70000" << "" << 0;
        QTest::newRow("no host") << ":8106" << "" << 0;
        QTest::newRow("words") << "本机:端口" << "" << 0;
    }
    void startupServerText()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        const auto parsed = ParseStartupServer(text);
        QCOMPARE(parsed.has_value(), port != 0);
        if (parsed) {
            QCOMPARE(parsed->host, host);
            QCOMPARE(parsed->port, port);
        }
    }

    // A first start whose server does not answer opens the server dialog on the address it
    // tried, not on empty boxes.
    void serverDialogOfAFreshFolderShowsTheAddressTried()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int deadPort = probe.serverPort();
        probe.close();
        appDir = std::make_unique<QTemporaryDir>();
        StartupBoxes boxes;
        QString shown;
        xh::test::ModalWatch<TForm_XT_SrvConfig> watch([&](TForm_XT_SrvConfig *d) {
            // Read while the dialog is open, since it is gone once RunStartup returns.
            shown = d->Edit1->text() + QLatin1Char(':') + d->Edit2->text();
            d->BitBtn2->click();
        });
        StartupHooks hooks;
        QCOMPARE(RunStartup(appDir->path(), hooks, ParseStartupServer(QStringLiteral("127.0.0.1:%1").arg(deadPort))),
                 StartupOutcome::NotConnected);
        QCOMPARE(shown, QStringLiteral("127.0.0.1:%1").arg(deadPort));
        QVERIFY(!ReadServerSettings().stored); // what never worked is not kept
    }

    void buildCheck_data()
    {
        QTest::addColumn<int>("serverBuild");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        // The client's own build is 2017080401, as signatureHasTheClientsParts shows. The numbers
        // are in date order, so 2017090101 is later than the client and 2016010101 earlier.
        QTest::newRow("server newer: upgrade, no login") << 2017090101 << int(StartupOutcome::Upgrading) << QString();
        QTest::newRow("server older: the message")
            << 2016010101 << int(StartupOutcome::ClientNewer)
            << QStringLiteral("您当前使用的客户端版本高于服务器版本，请使用在线升级或下载安装最新的服务器版本！");
    }
    void buildCheck()
    {
        QFETCH(int, serverBuild);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        srv = std::make_unique<xh::test::TestServer>([&](xh::server::ServerConfig &c) { c.buildNumber = serverBuild; });
        appDir = std::make_unique<QTemporaryDir>();
        QCOMPARE(xh::localdb::prepareApplicationFolder(appDir->path()), QString());
        {
            // Stores the address through a module that lives only in this block, because
            // RunStartup makes its own.
            TShareDM1 setup;
            setup.setLocalFolder(appDir->path());
            QCOMPARE(WriteServerSettings({true, 0, QStringLiteral("127.0.0.1"), srv->port(), QString()}), QString());
        }
        StartupBoxes boxes;
        bool loginSeen = false;
        // The login dialog must not open in either row. If it did, this would cancel it and the
        // check of loginSeen would fail instead of the case hanging.
        xh::test::ModalWatch<TForm_XT_UserLogin> watch([&](TForm_XT_UserLogin *d) {
            loginSeen = true;
            d->BitBtn2->click();
        });
        int upgradeForms = 0;
        StartupHooks hooks;
        // Counts the call and returns no form, so the case tests the decision to upgrade without
        // starting a download.
        hooks.createUpgradeForm = [&]() -> QWidget * {
            ++upgradeForms;
            return nullptr;
        };
        QCOMPARE(int(RunStartup(appDir->path(), hooks)), outcome);
        QVERIFY(!loginSeen);
        QCOMPARE(upgradeForms, outcome == int(StartupOutcome::Upgrading) ? 1 : 0);
        QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
        // The company's name is there in both rows, though the start stopped before any login.
        QCOMPARE(signIn().CompanyName, QStringLiteral("翔衡广告演示公司"));
    }

    void addressLookupByAccountName()
    {
        srv = std::make_unique<xh::test::TestServer>();
        httplib::Server lookup;
        // Written on the lookup server's thread and read only after GetWanIp has the answer, so
        // the two do not overlap.
        std::string lastQuery;
        lookup.Get("/api/getwanip.php", [&](const httplib::Request &req, httplib::Response &res) {
            lastQuery = req.get_param_value("accountname");
            res.set_content("ok ip:127.0.0.1", "text/plain");
        });
        // Bound before the thread starts, since the port is needed for the address written to the
        // settings below.
        const int lookupPort = lookup.bind_to_any_port("127.0.0.1");
        std::thread t([&] { lookup.listen_after_bind(); });
        prepareFolder(srv->port());
        xh::localdb::ConfigIni(appDir->path()).setValue(QStringLiteral("Server/LookupUrl"),
                                                         QStringLiteral("http://127.0.0.1:%1/api/getwanip.php?").arg(lookupPort));
        // These two fields are set after prepareFolder, which resets the state. From here on the
        // server's address is an account name and not yet something to connect to.
        signIn().ConnectionType = 2;
        signIn().ServerAddress = QStringLiteral("广告店");
        QCOMPARE(GetWanIp(), QStringLiteral("127.0.0.1"));
        QCOMPARE(QString::fromStdString(lastQuery), QStringLiteral("广告店"));
        // The port is still the test server's, so connecting works only if the name has been
        // turned into 127.0.0.1.
        QVERIFY(ConnectToServer());
        // listen_after_bind returns only after stop(), so the join has to come second.
        lookup.stop();
        t.join();
    }

    void signatureHasTheClientsParts()
    {
        const QString sig = GetClientSignature();
        QVERIFY(sig.startsWith(QLatin1Char('<')));
        QVERIFY(sig.endsWith(QStringLiteral("(Build2017080401)>")));
        // One bracket opens the whole signature, which leaves two inside it.
        QCOMPARE(sig.count(QLatin1Char('<')), 3);
    }

    void upgradeRunsOnlyASignedSetupTheOperatorAccepts_data()
    {
        // Both conditions must hold for the setup to run. Each of the other rows drops one of
        // them, so neither can stand in for the other.
        QTest::addColumn<bool>("signedRight");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<bool>("runs");
        QTest::newRow("signed and accepted") << true << true << true;
        QTest::newRow("signed but declined") << true << false << false;
        QTest::newRow("wrong signature") << false << true << false;
    }
    void upgradeRunsOnlyASignedSetupTheOperatorAccepts()
    {
        QFETCH(bool, signedRight);
        QFETCH(bool, agree);
        QFETCH(bool, runs);
        // sodium_init gives 1 when it was already called in this process, so only a negative
        // result is a failure.
        QVERIFY(sodium_init() >= 0);
        // Each row has a key pair of its own: the public half goes into the client's settings, the
        // secret half signs here.
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        const QByteArray setup("#!/bin/sh\necho new client\n");
        QByteArray data = setup;
        // The signature is made over other bytes than the stub serves. It is well formed and so
        // fails in the check itself, not in decoding.
        if (!signedRight)
            data.append("tampered");
        unsigned char sig[crypto_sign_BYTES];
        // The length is not asked for, since a detached signature is always crypto_sign_BYTES
        // long.
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(data.constData()), quint64(data.size()), sk);
        const QByteArray sigB64 = QByteArray(reinterpret_cast<const char *>(sig), crypto_sign_BYTES).toBase64();

        httplib::Server web;
        web.Get("/c/clt.inf", [&](const httplib::Request &, httplib::Response &res) {
            res.set_content(("[Update]\nBuild=2017090101\nVersion=6.1.1\nSetup=cltupdate.exe\nSignature=" + sigB64.toStdString()
                             + "\nMessage=修正其他细节问题\n"),
                            "text/plain");
        });
        web.Get("/c/cltupdate.exe", [&](const httplib::Request &, httplib::Response &res) {
            res.set_content(setup.toStdString(), "application/octet-stream");
        });
        const int port = web.bind_to_any_port("127.0.0.1");
        std::thread t([&] { web.listen_after_bind(); });

        appDir = std::make_unique<QTemporaryDir>();
        QCOMPARE(xh::localdb::prepareApplicationFolder(appDir->path()), QString());
        signIn() = SignInState();
        signIn().AppDir = appDir->path();
        // Both settings are written before the form is made, which needs the address to ask at and
        // the key to check with.
        xh::localdb::ConfigIni ini(appDir->path());
        ini.setValue(QStringLiteral("Update/InfoUrl"), QStringLiteral("http://127.0.0.1:%1/c/clt.inf").arg(port));
        ini.setValue(QStringLiteral("Update/PublicKey"), QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toBase64()));
        QString ran;
        // Stands in for launching the setup: it notes the path and reports success, so the script
        // is never run.
        TForm_XT_Exit::runSetup = [&](const QString &path) {
            ran = path;
            return true;
        };
        StartupBoxes boxes;
        // Set before the form exists, because the question comes up while the waits below run the
        // event loop.
        boxes.yes = agree;
        {
            TForm_XT_Exit form;
            QTRY_VERIFY_WITH_TIMEOUT(!boxes.texts.isEmpty(), 10000);
            // The download goes on in the event loop after the question, so the case waits until
            // the status no longer says it is downloading.
            QTRY_VERIFY_WITH_TIMEOUT(form.statusText() != QStringLiteral("正在下载升级程序，请稍候......"), 10000);
            QCOMPARE(form.TrayIcon1->toolTip().startsWith(QStringLiteral("客户端升级程序")), true);
            QVERIFY(boxes.texts[0].contains(QStringLiteral("6.1.1")));
            QVERIFY(boxes.texts[0].contains(QStringLiteral("修正其他细节问题")));
            if (!signedRight)
                QVERIFY(form.statusText().contains(QStringLiteral("签名校验失败")));
            // The client asks to end only when the setup was launched; declined or wrongly signed,
            // it stays.
            QCOMPARE(ProgramEndRequested(), runs);
        }
        QCOMPARE(!ran.isEmpty(), runs);
        if (runs) {
            // The file handed over must be byte for byte what the stub served.
            QFile f(ran);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), setup);
        }
        web.stop();
        t.join();
    }

    void upgradeWithoutAnAddressSaysWhy()
    {
        appDir = std::make_unique<QTemporaryDir>();
        QCOMPARE(xh::localdb::prepareApplicationFolder(appDir->path()), QString());
        signIn() = SignInState();
        signIn().AppDir = appDir->path();
        StartupBoxes boxes;
        TForm_XT_Exit form;
        // The message comes from the event loop after the form was made, so it is waited for and
        // not checked at once.
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.texts.isEmpty(), 5000);
        QVERIFY(boxes.texts[0].contains(QStringLiteral("没有设置升级地址")));
        // After the failure the menu entry still works and ends the program.
        form.N4->trigger();
        QVERIFY(ProgramEndRequested());
    }

    // GLib's loop is kept only where Qt's GTK theme could be loaded (its native file dialogs
    // run on GLib's loop)...
    void glibLoopNeeded_data()
    {
        QTest::addColumn<QStringList>("themesPerFolder"); // ';'-separated theme files of each folder
        QTest::addColumn<bool>("needed");
        QTest::newRow("no themes") << QStringList{QString(), QString()} << false;
        QTest::newRow("no folders") << QStringList{} << false;
        QTest::newRow("a portal theme") << QStringList{QStringLiteral("libqxdgdesktopportal.so")} << false;
        QTest::newRow("the GTK theme") << QStringList{QStringLiteral("libqxdgdesktopportal.so;libqgtk3.so")} << true;
        QTest::newRow("the GTK theme in a later folder") << QStringList{QString(), QStringLiteral("libqgtk3.so")} << true;
    }
    void glibLoopNeeded()
    {
        QFETCH(QStringList, themesPerFolder);
        QFETCH(bool, needed);
        QTemporaryDir root;
        QStringList folders;
        for (int i = 0; i < themesPerFolder.size(); ++i) {
            const QString folder = root.filePath(QString::number(i));
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/platformthemes")));
            // An empty entry gives no files, but its platformthemes folder is there. Those rows
            // cover a folder that exists and holds nothing.
            for (const QString &theme : themesPerFolder[i].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                QFile plugin(folder + QStringLiteral("/platformthemes/") + theme);
                // Opening for writing creates an empty file, so the answer has to come from the
                // file's name and not from loading it.
                QVERIFY(plugin.open(QIODevice::WriteOnly));
            }
            folders << folder;
        }
        QCOMPARE(GLibEventLoopNeeded(folders), needed);
    }

    // ... and never against the user's own choice.
    void eventLoopChoice_data()
    {
        QTest::addColumn<QByteArray>("userChoice"); // QT_NO_GLIB before; "-" for unset
        // The dash marks an unset variable, because an empty value is a choice of its own in the
        // next row.
        QTest::newRow("not chosen") << QByteArray("-");
        QTest::newRow("the user keeps GLib") << QByteArray("");
        QTest::newRow("the user leaves GLib") << QByteArray("1");
    }
    void eventLoopChoice()
    {
        QFETCH(QByteArray, userChoice);
        // Both the flag and the value are kept: qgetenv returns an empty array for an unset
        // variable as well as for an empty one.
        const bool wasSet = qEnvironmentVariableIsSet("QT_NO_GLIB");
        const QByteArray was = qgetenv("QT_NO_GLIB");
        const QStringList paths = QCoreApplication::libraryPaths();
        // Plugin folders without a GTK theme, whatever this machine has installed.
        QTemporaryDir plugins;
        QVERIFY(QDir().mkpath(plugins.filePath(QStringLiteral("platformthemes"))));
        QCoreApplication::setLibraryPaths({plugins.path()});
        // A guard, because a failed check returns from the slot at once and would otherwise leave
        // the changed paths and variable to the cases that follow.
        const auto restore = qScopeGuard([&] {
            QCoreApplication::setLibraryPaths(paths);
            if (wasSet)
                qputenv("QT_NO_GLIB", was);
            else
                qunsetenv("QT_NO_GLIB");
        });
        if (userChoice == "-")
            qunsetenv("QT_NO_GLIB");
        else
            qputenv("QT_NO_GLIB", userChoice);

        const bool qtLoop = ChooseEventLoop();
        if (userChoice != "-") {
            // The result says whether this call chose Qt's own loop. With the variable set, even
            // to nothing, it reports false and leaves the value alone.
            QVERIFY(!qtLoop);
            QCOMPARE(qgetenv("QT_NO_GLIB"), userChoice);
        } else {
            QVERIFY(qtLoop);
            // Qt looks at the variable when it creates its event dispatcher, so the choice takes
            // effect only if it is made before the application object exists.
            QCOMPARE(qgetenv("QT_NO_GLIB"), QByteArray("1"));
        }
    }

    // The lock is held while its holder lives, by this process or another copy; a lock file
    // left behind by a copy that ended (however it ended) holds nobody off.
    void theSingleInstanceLockIsHeldWhileItsHolderLives()
    {
        QTemporaryDir lockDir;
        const QString file = QDir(lockDir.path()).filePath(ApplicationTitle + QStringLiteral(".lock"));
        {
            QFile leftBehind(file);
            // The file exists and has content, yet the next step must get the lock: a live hold on
            // the file counts, not the file.
            QVERIFY(leftBehind.open(QIODevice::WriteOnly));
            leftBehind.write("12345\n"); // what an earlier copy may have left
        }
        auto first = AcquireSingleInstance(lockDir.path());
        QVERIFY(first);
        QVERIFY(first->listening());
        QVERIFY(!AcquireSingleInstance(lockDir.path()));
        // Asked a second time because a refused attempt must not loosen the first hold. Record
        // locks made with fcntl, for one, are dropped when the process closes any descriptor of
        // the file.
        QVERIFY(!AcquireSingleInstance(lockDir.path()));
        first.reset();
        auto again = AcquireSingleInstance(lockDir.path());
        QVERIFY(again);
        QVERIFY(!AcquireSingleInstance(lockDir.path()));
    }

    // A second start of the same user asks the holder forward (its windows raised) and ends
    // without starting; a holder that does not answer has the second start say why it does
    // not start; a folder that cannot hold the lock stops nobody.
    void aSecondStartBringsTheFirstForwardOrSaysWhy()
    {
        QTemporaryDir lockDir;
        StartupBoxes boxes;
        SingleInstanceEntry first = EnterSingleInstance(lockDir.path());
        QVERIFY(first.proceed);
        QVERIFY(first.lock);
        int asked = 0;
        // The lambda counts in a local variable, and the lock that sends the signal is released
        // further down in this case.
        QObject::connect(first.lock.get(), &xh::desktop::SingleInstance::forwardRequested, [&] { ++asked; });
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("主窗口"));
        window.show();
        // Minimized, so that being brought forward leaves a trace the case can check.
        window.showMinimized();
        // The second start waits for the answer, which the first gives from its event loop.
        auto second = std::async(std::launch::async, [&] { return xh::desktop::AskHolderForward(lockDir.path(), ApplicationTitle, 10000); });
        // This wait runs the event loop, and only there can the holder answer. Calling get() first
        // would block this thread, and the question would run into its time limit.
        QTRY_COMPARE(asked, 1);
        QVERIFY(second.get());
        QVERIFY(!window.isMinimized());
        QVERIFY(boxes.texts.isEmpty());

        // A holder that takes no question (the lock alone, nothing listening).
        first.lock.reset();
        QTemporaryDir silentDir;
        // Takes the lock file by hand under the name the client uses. The lock is held, but nobody
        // listens for the question.
        const int fd = ::open(QFile::encodeName(QDir(silentDir.path()).filePath(ApplicationTitle + QStringLiteral(".lock"))).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const SingleInstanceEntry refused = EnterSingleInstance(silentDir.path());
        QVERIFY(!refused.proceed);
        // 1 tells this apart from a second start that brought the first one forward, which ends
        // with 0.
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().startsWith(ApplicationTitle + QStringLiteral("已经在运行")), qPrintable(boxes.texts.first()));
        ::close(fd);

        // A lock that cannot be made (a file where its folder should be): the start goes on.
        QTemporaryDir plain;
        QFile notAFolder(QDir(plain.path()).filePath(QStringLiteral("locks")));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        // A plain file is then passed as the folder, so no lock file can be created below it,
        // whatever rights the user has.
        notAFolder.close();
        const SingleInstanceEntry free = EnterSingleInstance(notAFolder.fileName());
        QVERIFY(free.proceed);
        QVERIFY(!free.lock);
    }

    // Two real copies: started a second time by the same user (even with its own application
    // folder) the client brings the first copy forward and ends; the copy of another user
    // (another runtime folder) starts beside them.
    void aSecondCopyOfTheSameUserBringsTheFirstForward()
    {
        QTemporaryDir runtime, otherRuntime;
        QTemporaryDir first, second, third;
        const auto environment = [](const QString &runtimeFolder) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Removed so that the folder for the lock follows from XDG_RUNTIME_DIR alone, whatever
            // the test run itself has set.
            env.remove(QStringLiteral("XH_INSTANCE_DIR"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            return env;
        };
        const QString lockFile = ApplicationTitle + QStringLiteral(".lock");
        // The first copy waits in its connection failure message (no server on its port).
        QProcess a;
        a.setProcessEnvironment(environment(runtime.path()));
        a.start(QStringLiteral(XHCLIENT_PATH), {QStringLiteral("--appdir"), first.path(), QStringLiteral("--server"), QStringLiteral("127.0.0.1:9")});
        QVERIFY(a.waitForStarted());
        // Waits for the socket and not just for the process: from then on the first copy can be
        // asked to come forward.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(runtime.path()).filePath(ApplicationTitle + QStringLiteral(".sock"))), 20000);
        // The second ends by itself once the first answered, its folder untouched: had it gone
        // on, it would wait in its own connection failure message, which nobody answers here.
        QProcess b;
        b.setProcessEnvironment(environment(runtime.path()));
        b.start(QStringLiteral(XHCLIENT_PATH), {QStringLiteral("--appdir"), second.path(), QStringLiteral("--server"), QStringLiteral("127.0.0.1:9")});
        // The first copy is a process of its own and runs its own event loop, so this wait may
        // block here.
        QVERIFY(b.waitForFinished(120'000));
        QCOMPARE(b.exitStatus(), QProcess::NormalExit);
        QCOMPARE(b.exitCode(), 0);
        QVERIFY(!QFile::exists(QDir(second.path()).filePath(QStringLiteral("local.mdb"))));
        QCOMPARE(a.state(), QProcess::Running);
        // Another user's copy has a lock of its own and starts.
        QProcess c;
        c.setProcessEnvironment(environment(otherRuntime.path()));
        c.start(QStringLiteral(XHCLIENT_PATH), {QStringLiteral("--appdir"), third.path(), QStringLiteral("--server"), QStringLiteral("127.0.0.1:9")});
        QVERIFY(c.waitForStarted());
        // The local database appears only when the start goes on past the lock, the opposite of
        // what was checked for the second copy.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(third.path()).filePath(QStringLiteral("local.mdb"))), 60000);
        QVERIFY(QFile::exists(QDir(otherRuntime.path()).filePath(lockFile)));
        QCOMPARE(a.state(), QProcess::Running);
        QCOMPARE(c.state(), QProcess::Running);
        // Both sit in a message that nobody answers, so they are killed. Waiting for them makes
        // sure they have ended before the temporary folders, declared earlier and so destroyed
        // later, are removed.
        for (QProcess *p : {&a, &c}) {
            p->kill();
            p->waitForFinished();
        }
    }
};

// Makes the application object that the dialogs need and runs the slots in the order they are
// declared, which the heap case relies on to be first.
QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
