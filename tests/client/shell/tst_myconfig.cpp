// 我的配置: the lock minutes saved in the operator's staff record, the one check of the
// box (leaving it, Enter and 保存 alike), and a refused save.
#include "shellsession.h"

#include "client/foundation/helpers/Program.h"
#include "client/shell/Xt_myconfig.h"
#include "platform/localdb/SecretStore.h"

using namespace xh::client;
using namespace shelltest;

namespace {

// Reads the figure straight from the server's database, past the client, so a test sees what was
// really saved and not what the client believes.
int storedMinutes(xh::test::TestServer &srv, int staffId)
{
    return srv.db().scalar(QStringLiteral("select idlemin from aa_staff where staffid=?1"), {staffId}).toInt();
}

} // namespace

// Every form test signs an operator in first, and those that save or refuse put 25 minutes both in
// the staff record and in the sign-in state. After the action they check the boxes shown, whether
// the form closed, and both copies of the figure.
class TestMyConfig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set once, before a test signs in, so that the sessions keep their secrets in memory and
        // nothing outlives the test run.
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes"); // -1: refused
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("plain") << "15" << 15;
        // A leading zero does not make the figure octal: "010" is 10 and not 8.
        QTest::newRow("leading zeros") << "010" << 10;
        QTest::newRow("blanks") << " 7 " << 7;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("negative") << "-3" << -1;
        QTest::newRow("decimal") << "2.5" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("digits then letters") << "12a" << -1;
        // The grouping comma is dropped, so "1,000" is 1000, while "1e3" for the same number is
        // refused below.
        QTest::newRow("grouped") << "1,000" << 1000;
        QTest::newRow("a percentage") << "95%" << -1;
        QTest::newRow("an exponent") << "1e3" << -1;
        // The figure is larger than a 32-bit int can hold (2147483647) and has to be refused, not
        // wrapped to some other number of minutes.
        QTest::newRow("too large") << "99999999999" << -1;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        const TypedFigure n = ReadTypedFigure(text, LockMinutesRule());
        // The value is counted in parts of kUnit, so the division gives whole minutes. It is read
        // only when the text was taken; a refusal is shown as -1, which no accepted row uses.
        QCOMPARE(n.taken() ? int(n.value.units() / xh::Money::kUnit) : -1, minutes);
    }

    void lockMinutesRequest()
    {
        QStringList got;
        // toString gives an empty string for a JSON value that is not a string, so a figure sent
        // as a number would fail the comparison.
        for (const QJsonValue &v : LockMinutesRequest(7, 15))
            got << v.toString();
        QCOMPARE(got, (QStringList{"aa_staff", "idlemin=15", "staffid=7", "staffid=0", "staffid=7"}));
    }

    void saves_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<int>("saved");
        QTest::newRow("010 by button") << "010" << false << 10;
        QTest::newRow("010 by Enter") << "010" << true << 10;
        // 0 is a figure like any other here: it is accepted and saved, unlike an empty box.
        QTest::newRow("0 switches the lock off") << "0" << false << 0;
    }
    void saves()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(int, saved);
        Session s;
        s.start();
        const int op = s.srv->addOperator(QStringLiteral("小王"), QStringLiteral("pw-1234"));
        s.login(op, QStringLiteral("pw-1234"));
        // Written behind the client's back after the login, so the next line gives the sign-in
        // state the same 25. No row of the table saves 25, so an old value cannot pass for a saved
        // one.
        s.srv->db().exec(QStringLiteral("update aa_staff set idlemin=25 where staffid=?1"), {op});
        signIn().AutoLockMinutes = 25;
        Boxes boxes;
        TForm_XT_MyConfig f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("我的配置"));
        QCOMPARE(f.Edit1->text(), QStringLiteral("25"));
        f.Edit1->setText(typed);
        if (byEnter)
            QTest::keyClick(f.Edit1, Qt::Key_Return);
        else
            f.BitBtn1->click();
        QVERIFY(boxes.texts.isEmpty());
        // The form was opened with show and not exec, so the test runs on, and result tells that
        // the form closed itself as accepted.
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // A save has to change both copies, the one the running client uses and the one in the
        // staff record.
        QCOMPARE(signIn().AutoLockMinutes, saved);
        QCOMPARE(storedMinutes(*s.srv, op), saved);
        s.stop();
    }

    void refusedTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("how"); // 0 保存, 1 Enter, 2 Tab onto 保存 and Space
        QTest::newRow("abc by button") << "abc" << 0;
        QTest::newRow("abc by Enter") << "abc" << 1;
        QTest::newRow("abc leaving") << "abc" << 2;
        QTest::newRow("-3 by button") << "-3" << 0;
        QTest::newRow("-3 by Enter") << "-3" << 1;
        QTest::newRow("-3 leaving") << "-3" << 2;
        QTest::newRow("2.5 by Enter") << "2.5" << 1;
        QTest::newRow("1e3 leaving") << "1e3" << 2;
        // An empty box is refused and not read as 0, which would switch the lock off.
        QTest::newRow("empty by button") << "" << 0;
    }
    void refusedTexts()
    {
        QFETCH(QString, typed);
        QFETCH(int, how);
        Session s;
        s.start();
        const int op = s.srv->addOperator(QStringLiteral("小王"), QStringLiteral("pw-1234"));
        s.login(op, QStringLiteral("pw-1234"));
        s.srv->db().exec(QStringLiteral("update aa_staff set idlemin=25 where staffid=?1"), {op});
        signIn().AutoLockMinutes = 25;
        Boxes boxes;
        TForm_XT_MyConfig f;
        f.show();
        f.activateWindow();
        // Focus and the Tab key work only in an active window, so the test waits for it before it
        // touches the box.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Edit1->setFocus();
        QVERIFY(f.Edit1->hasFocus());
        f.Edit1->setText(typed);
        if (how == 0)
            f.BitBtn1->click();
        else if (how == 1)
            QTest::keyClick(f.Edit1, Qt::Key_Return);
        else {
            // Tab goes on to 保存, a button that acts: the box says nothing, the button refuses.
            QTest::keyClick(f.Edit1, Qt::Key_Tab);
            QCOMPARE(boxes.texts, QStringList());
            // Space is sent to the button directly, so only this line proves that Tab really went
            // there.
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.BitBtn1));
            QTest::keyClick(f.BitBtn1, Qt::Key_Space);
        }
        // Exactly one box in each of the three ways: leaving the field and then pressing the
        // button must not show the refusal twice.
        QCOMPARE(boxes.texts, QStringList{LockMinutesRefusedText});
        QVERIFY(f.isVisible());
        QCOMPARE(f.result(), 0);
        // The focus may come back only after further events have run, so this check is retried.
        // The typed text stays in the box to be corrected.
        QTRY_VERIFY(f.Edit1->hasFocus());
        QCOMPARE(f.Edit1->text(), typed);
        QCOMPARE(signIn().AutoLockMinutes, 25);
        QCOMPARE(storedMinutes(*s.srv, op), 25);
        s.stop();
    }

    void leavingWithAGoodNumberSaysNothing()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        TForm_XT_MyConfig f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Edit1->setFocus();
        f.Edit1->setText(QStringLiteral("5"));
        QTest::keyClick(f.Edit1, Qt::Key_Tab);
        QVERIFY(boxes.texts.isEmpty());
        QVERIFY(f.isVisible());
        s.stop();
    }

    void refusedSave_data()
    {
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server refuses") << false << "保存失败：不许改";
        QTest::newRow("call fails") << true << "保存失败！";
    }
    void refusedSave()
    {
        QFETCH(bool, serverDown);
        QFETCH(QString, shown);
        Session s;
        s.start();
        const int op = s.srv->addOperator(QStringLiteral("小王"), QStringLiteral("pw-1234"));
        s.login(op, QStringLiteral("pw-1234"));
        s.srv->db().exec(QStringLiteral("update aa_staff set idlemin=25 where staffid=?1"), {op});
        // Makes SQLite refuse every later update of idlemin with this text. It has to come after
        // the update to 25 above, which it would otherwise stop as well.
        s.srv->db().exec(QStringLiteral(
            "create trigger no_idlemin before update of idlemin on aa_staff begin select raise(abort, '不许改'); end"));
        signIn().AutoLockMinutes = 25;
        Boxes boxes;
        TForm_XT_MyConfig f;
        f.show();
        f.Edit1->setText(QStringLiteral("40"));
        // The server goes away only after the login and with the form already open, so the save
        // itself is the call that fails. From here on s.srv is null, which is why the stored
        // minutes are read only in the other row.
        if (serverDown)
            s.srv.reset();
        f.BitBtn1->click();
        QCOMPARE(boxes.texts.size(), 1);
        // Only the start is compared, because more text may follow. The colon or the exclamation
        // mark after 保存失败 tells the two failures apart.
        QVERIFY2(boxes.texts.first().startsWith(shown), qPrintable(boxes.texts.first()));
        QVERIFY(f.isVisible());
        QCOMPARE(f.result(), 0);
        // The sign-in state may change only once the server has accepted the figure; otherwise the
        // client would go by 40 while the record says 25.
        QCOMPARE(signIn().AutoLockMinutes, 25);
        if (!serverDown)
            QCOMPARE(storedMinutes(*s.srv, op), 25);
        s.stop();
    }
};

QTEST_MAIN(TestMyConfig)
#include "tst_myconfig.moc"
