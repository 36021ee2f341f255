/*
 * Checks what a signed-in operator may do and the wording of refusals, driven by tables of cases.
 * The rights functions take no operator argument: they read the roles and rights held in the
 * shared state behind signIn(), so a test fills that state first and asks afterwards. Roles and
 * rights are plain text that the functions search, and many rows pin down how loose that search
 * is. The refusal texts need no sign-in state and are compared as finished strings.
 */
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"

#include <QTest>

using namespace xh::client;

class TestRights : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row as well as each test, so roles or rights set by one row can't
    // decide the next.
    void init() { signIn() = SignInState(); }
    void cleanupTestCase() { signIn() = SignInState(); }

    void hasRight_data();
    void hasRight();
    void outsourcerPricesHidden_data();
    void outsourcerPricesHidden();
    void refusalTexts_data();
    void refusalTexts();
};

void TestRights::hasRight_data()
{
    QTest::addColumn<QString>("roles");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("granted");
    const QString admin = QStringLiteral("系统管理员");
    QTest::newRow("empty code, administrator") << admin << QString() << QString() << true << true;
    // A plain substring search would find an empty code in "0400103" and grant it, so this row
    // holds the rule that an empty code is refused to a non-administrator.
    QTest::newRow("empty code, operator") << QStringLiteral("业务员") << QStringLiteral("0400103")
                                          << QString() << false << false;
    QTest::newRow("administrator without codes") << QStringLiteral("业务员,系统管理员") << QString()
                                                 << QStringLiteral("0400103") << true << true;
    // The administrator check is a substring match on the roles text: a longer role name that
    // contains 系统管理员 counts, while the shorter 系统管理 in the next row does not.
    QTest::newRow("role name inside a longer one") << QStringLiteral("超级系统管理员组") << QString()
                                                   << QStringLiteral("0400103") << true << true;
    QTest::newRow("part of the role name") << QStringLiteral("系统管理") << QString()
                                           << QStringLiteral("0400103") << false << false;
    QTest::newRow("code present") << QStringLiteral("业务员") << QStringLiteral("0400102,0400103")
                                  << QStringLiteral("0400103") << false << true;
    // Codes are not split at commas before matching: 0400103 is found between the leading 12 and
    // the trailing 990, and the right is granted.
    QTest::newRow("inside a run of digits") << QStringLiteral("业务员") << QStringLiteral("120400103990")
                                            << QStringLiteral("0400103") << false << true;
    QTest::newRow("code absent") << QStringLiteral("业务员") << QStringLiteral("0400102")
                                 << QStringLiteral("0400103") << false << false;
    QTest::newRow("case-sensitive") << QStringLiteral("业务员") << QStringLiteral("abc")
                                    << QStringLiteral("ABC") << false << false;
    QTest::newRow("no rights at all") << QString() << QString() << QStringLiteral("2002002") << false
                                      << false;
}

void TestRights::hasRight()
{
    QFETCH(QString, roles);
    QFETCH(QString, rights);
    QFETCH(QString, code);
    QFETCH(bool, admin);
    QFETCH(bool, granted);
    // Both fields must be set before the calls below, since HasRight takes just the code and gets
    // the operator from the shared state.
    signIn().CurrentOperatorRoles = roles;
    signIn().CurrentOperatorRights = rights;
    QCOMPARE(IsAdministrator(), admin);
    QCOMPARE(HasRight(code), granted);
}

void TestRights::outsourcerPricesHidden_data()
{
    QTest::addColumn<QString>("roles");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("hidden");
    // Unlike an ordinary right, holding 2001702 takes something away: the prices become hidden.
    QTest::newRow("restricted operator") << QStringLiteral("业务员") << QStringLiteral("0100903,2001702") << true;
    // The administrator role outweighs the restriction, so the same code hides nothing here.
    QTest::newRow("restricted administrator") << QStringLiteral("系统管理员") << QStringLiteral("2001702") << false;
    QTest::newRow("operator without the restriction") << QStringLiteral("业务员") << QStringLiteral("0100903") << false;
    QTest::newRow("administrator") << QStringLiteral("系统管理员") << QString() << false;
}

void TestRights::outsourcerPricesHidden()
{
    QFETCH(QString, roles);
    QFETCH(QString, rights);
    QFETCH(bool, hidden);
    signIn().CurrentOperatorRoles = roles;
    signIn().CurrentOperatorRights = rights;
    QCOMPARE(OutsourcerPricesHidden(), hidden);
}

// Every refusal is made by the two makers, word for word as the windows show them.
void TestRights::refusalTexts_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("text");
    // The text is made while the rows are being built, so the test itself merely compares two
    // finished strings.
    QTest::newRow("a right to add, one place") << RightToAddText(QStringLiteral("外协查询"), QStringLiteral("打印"))
                                               << "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->外协查询中添加【打印】权限！";
    QTest::newRow("a right to add, group and window")
        << RightToAddText(QStringLiteral("仓库管理->出入库开单"), QStringLiteral("新增"))
        << "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->仓库管理->出入库开单中添加【新增】权限！";
    QTest::newRow("a restriction to lift") << RestrictionToLiftText(QStringLiteral("其它->表格列配置"))
                                           << "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->其它->表格列配置中取消【限制】权限！";
}

void TestRights::refusalTexts()
{
    QFETCH(QString, made);
    QFETCH(QString, text);
    QCOMPARE(made, text);
    // Both kinds of refusal must begin with the shared prefix, so a change to either maker's
    // opening words has to be made in the constant too.
    QVERIFY(made.startsWith(kRightDeniedPrefix));
}

QTEST_APPLESS_MAIN(TestRights)
#include "tst_rights.moc"
