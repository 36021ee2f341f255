#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"

#include <QTest>

using namespace xh::client;

class TestRights : public QObject {
    Q_OBJECT

private slots:
    void init() { signIn() = SignInState(); }
    void cleanupTestCase() { signIn() = SignInState(); }

    void hasRight_data();
    void hasRight();
    void outsourcerPricesHidden_data();
    void outsourcerPricesHidden();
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
    QTest::newRow("empty code, operator") << QStringLiteral("业务员") << QStringLiteral("0400103")
                                          << QString() << false << false;
    QTest::newRow("administrator without codes") << QStringLiteral("业务员,系统管理员") << QString()
                                                 << QStringLiteral("0400103") << true << true;
    QTest::newRow("role name inside a longer one") << QStringLiteral("超级系统管理员组") << QString()
                                                   << QStringLiteral("0400103") << true << true;
    QTest::newRow("part of the role name") << QStringLiteral("系统管理") << QString()
                                           << QStringLiteral("0400103") << false << false;
    QTest::newRow("code present") << QStringLiteral("业务员") << QStringLiteral("0400102,0400103")
                                  << QStringLiteral("0400103") << false << true;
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
    QTest::newRow("restricted operator") << QStringLiteral("业务员") << QStringLiteral("0100903,2001702") << true;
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

QTEST_APPLESS_MAIN(TestRights)
#include "tst_rights.moc"
