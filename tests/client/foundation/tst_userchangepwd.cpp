// 更改登陆密码 against the real server: the client refuses a repetition that differs,
// shows the server's refusal of a wrong old password, and a change or a reset to empty
// really changes what the next login needs.
#include "guiinput.h"
#include "signedclient.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/forms/Xt_userchangepwd.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace xh::client;

// The tests drive the dialog through typed text and clicks. They judge it by the requests
// collected in shown, by whether it stays open, and by which password the server accepts
// afterwards.
class TstUserChangePwd : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::SignedClient> client;
    int staffId = 0;
    // Requests in the order they came since the last clear, so when one click raises a question
    // and then a result, the result is shown[1].
    QList<DialogRequest> shown;
    // Read at the moment a dialog asks, because the answerer captures this; a test can flip it
    // between two clicks.
    bool answerYes = true;
    std::unique_ptr<ScopedDialogAnswerer> answerer;

    // A dialog shown and active, the old and new passwords typed.
    void fill(TForm_XT_UserChangePWD &dlg, const QString &oldPwd, const QString &newPwd, const QString &repeated)
    {
        dlg.show();
        // Focus exists only in an active window, so the wait comes before any typing.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        xh::test::typeText(dlg.MaskEdit1, oldPwd);
        xh::test::typeText(dlg.MaskEdit2, newPwd);
        xh::test::typeText(dlg.MaskEdit3, repeated);
    }

private slots:
    void init()
    {
        // Qt Test runs init before every test and every data row, so a password changed by one
        // never reaches the next.
        client = std::make_unique<xh::test::SignedClient>();
        staffId = client->server->addOperator(QStringLiteral("刘出纳"), QStringLiteral("old-pw"));
        QVERIFY(client->signInAs(staffId, QStringLiteral("刘出纳"), QStringLiteral("old-pw")));
        // One test object serves all the tests and keeps its members. A resetToEmpty stopped by a
        // failed check could leave answerYes false and old requests in the list.
        shown.clear();
        answerYes = true;
        answerer = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            shown << r;
            return answerYes;
        });
    }

    void cleanup()
    {
        answerer.reset();
        client.reset();
    }

    void showsTheOperatorAndStartsAtTheOldPassword()
    {
        TForm_XT_UserChangePWD dlg;
        dlg.show();
        // Without activation the hasFocus check below would fail, whatever the tab order.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("更改登陆密码"));
        QCOMPARE(dlg.ComboBox1->text(), QStringLiteral("刘出纳"));
        QVERIFY(dlg.ComboBox1->isReadOnly());
        QVERIFY(dlg.MaskEdit1->hasFocus());
        for (QLineEdit *e : {dlg.MaskEdit1, dlg.MaskEdit2, dlg.MaskEdit3}) {
            QCOMPARE(e->echoMode(), QLineEdit::Password);
            QCOMPARE(e->maxLength(), 50);
        }
    }

    void differingRepetitionIsRefusedOnTheClient_data()
    {
        QTest::addColumn<QString>("newPwd");
        QTest::addColumn<QString>("repeated");

        QTest::newRow("other text") << "new-pw" << "new-pq";
        // Guards against a comparison that ignores case: such a check would accept New-Pw with
        // new-pw, and no dialog would appear.
        QTest::newRow("only the letter case differs") << "New-Pw" << "new-pw";
        QTest::newRow("repetition missing") << "new-pw" << "";
    }

    void differingRepetitionIsRefusedOnTheClient()
    {
        QFETCH(QString, newPwd);
        QFETCH(QString, repeated);
        TForm_XT_UserChangePWD dlg;
        // The old password is right, so the differing repetition is the only reason left for a
        // refusal.
        fill(dlg, QStringLiteral("old-pw"), newPwd, repeated);
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("提示"));
        QCOMPARE(shown[0].text, QStringLiteral("两次新密码不一致，请重新输入！"));
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.MaskEdit2->hasFocus());
        // Nothing was sent: the old password still signs in.
        QVERIFY(client->passwordWorks(staffId, QStringLiteral("old-pw")));
    }

    void wrongOldPasswordShowsTheServersText()
    {
        TForm_XT_UserChangePWD dlg;
        // Both new entries match, which takes the request past the client's own check and leaves
        // the refusal to the server.
        fill(dlg, QStringLiteral("not-it"), QStringLiteral("new-pw"), QStringLiteral("new-pw"));
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("旧密码不正确，请重新输入！"));
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.MaskEdit1->hasFocus());
        QVERIFY(client->passwordWorks(staffId, QStringLiteral("old-pw")));
        // Checked along with the old password, since a server that refused in words but stored the
        // new one would pass the checks on the dialog.
        QVERIFY(!client->passwordWorks(staffId, QStringLiteral("new-pw")));
    }

    void rightOldPasswordChangesItAndClosesSilently()
    {
        TForm_XT_UserChangePWD dlg;
        // Text outside ASCII also shows that typing, sending and a later login agree on the
        // characters.
        fill(dlg, QStringLiteral("old-pw"), QStringLiteral("新密码-2026"), QStringLiteral("新密码-2026"));
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        // A change succeeds without a message, unlike the reset, which reports its success.
        QVERIFY(shown.isEmpty());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(client->passwordWorks(staffId, QStringLiteral("新密码-2026")));
        QVERIFY(!client->passwordWorks(staffId, QStringLiteral("old-pw")));
    }

    void emptyNewPasswordIsTheServersToDecide()
    {
        TForm_XT_UserChangePWD dlg;
        // Two empty entries are equal, so the repetition check lets them through; a new password
        // with an empty repetition is refused instead.
        fill(dlg, QStringLiteral("old-pw"), QString(), QString());
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        QVERIFY(shown.isEmpty());
        QVERIFY(client->passwordWorks(staffId, QString()));
    }

    void resetToEmpty()
    {
        TForm_XT_UserChangePWD dlg;
        dlg.show();
        // Answered No: nothing happens.
        answerYes = false;
        // No box has been filled: the reset asks for confirmation, not for the old password.
        QTest::mouseClick(dlg.SpeedButton1, Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, DialogKind::Question);
        QCOMPARE(shown[0].text, QStringLiteral("是否确定重置登陆密码为空？"));
        QVERIFY(client->passwordWorks(staffId, QStringLiteral("old-pw")));
        // Yes: reset, told so, and the dialog stays.
        answerYes = true;
        shown.clear();
        QTest::mouseClick(dlg.SpeedButton1, Qt::LeftButton);
        // The question is shown[0] and the success message shown[1].
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, QStringLiteral("重置密码成功！"));
        QVERIFY(dlg.isVisible());
        QVERIFY(client->passwordWorks(staffId, QString()));
        QVERIFY(!client->passwordWorks(staffId, QStringLiteral("old-pw")));
    }

    void failedCallsUseTheDialogsOwnWords()
    {
        TForm_XT_UserChangePWD dlg;
        fill(dlg, QStringLiteral("old-pw"), QStringLiteral("x"), QStringLiteral("x"));
        // Stopped only after sign-in and typing, so the clicks are the first calls to fail. With
        // no server left to try a login, the test looks at messages, visibility and focus only.
        client->server->server().stop();
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("修改密码失败！"));
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.MaskEdit1->hasFocus());
        shown.clear();
        // answerYes is still true from init, so the reset gets past its question and the failure
        // text comes second.
        QTest::mouseClick(dlg.SpeedButton1, Qt::LeftButton);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, QStringLiteral("重置密码失败！"));
    }

    void escapeClosesWithoutSending()
    {
        TForm_XT_UserChangePWD dlg;
        // The entries would make a valid change, so if Escape sent them the old password would
        // stop working.
        fill(dlg, QStringLiteral("old-pw"), QStringLiteral("x"), QStringLiteral("x"));
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QVERIFY(shown.isEmpty());
        QVERIFY(client->passwordWorks(staffId, QStringLiteral("old-pw")));
    }
};

// The Q_OBJECT class is declared in this .cpp, so its moc output must be included here as well.
QTEST_MAIN(TstUserChangePwd)
#include "tst_userchangepwd.moc"
