// The account-set settings read into the sign-in state from xt_accountset of a real
// server: each key's reading and default, the lowest id winning, no value carried over
// from the account set opened before, a bad value not ending the load, the caption and
// the company data.
#include "shellsession.h"

#include "client/shell/AccountSetConfig.h"
#include "platform/localdb/SecretStore.h"

#include <QWidget>

using namespace xh::client;
using namespace shelltest;

namespace {
// The tests write rows into xt_accountset through the server's own database, call
// LoadAccountSetConfig on one shared window, and compare the sign-in state and the window title
// with what the rows should give. Server, signed-in operator, sign-in state and window live as
// long as the test class, so whatever one test loads is still there when the next begins. A test
// therefore sets its own rows, and any state it depends on, before it loads. The slots run in the
// order they are declared, and the test that drops the table has to stay last because setRows
// needs it.
struct Row {
    int id;
    QString key;
    QString value;
};

// Looks a field up by the name a data row gives it, so that one test body can check numbers, flags
// and texts alike. A field used in values_data needs an entry here: for an unknown name the hash
// returns an empty function, and calling that throws.
QVariant fieldOf(const QString &name)
{
    const SignInState &s = signIn();
    // Built once, on the first call. The readers get the state as an argument and capture nothing,
    // so later calls see the current values.
    static const QHash<QString, std::function<QVariant(const SignInState &)>> fields = {
        {QStringLiteral("PageSize"), [](const SignInState &s) { return QVariant(s.PageSize); }},
        {QStringLiteral("AmtPoint"), [](const SignInState &s) { return QVariant(s.AmtPoint); }},
        {QStringLiteral("AcreagePoint"), [](const SignInState &s) { return QVariant(s.AcreagePoint); }},
        {QStringLiteral("PrintPreview"), [](const SignInState &s) { return QVariant(s.PrintPreview); }},
        {QStringLiteral("HideZeroStock"), [](const SignInState &s) { return QVariant(s.HideZeroStock); }},
        {QStringLiteral("DefaultSalesman"), [](const SignInState &s) { return QVariant(s.DefaultSalesman); }},
        {QStringLiteral("DefaultDesign"), [](const SignInState &s) { return QVariant(s.DefaultDesign); }},
        {QStringLiteral("OutPriceToItemCostPrice"), [](const SignInState &s) { return QVariant(s.OutPriceToItemCostPrice); }},
        {QStringLiteral("SoftName"), [](const SignInState &s) { return QVariant(s.SoftName); }},
        {QStringLiteral("Signature"), [](const SignInState &s) { return QVariant(s.Signature); }},
    };
    return fields.value(name)(s);
}
} // namespace

class TstAccountSetConfig : public QObject {
    Q_OBJECT

private:
    Session session;
    // Never shown; it receives the caption. As a member it is constructed with the test object,
    // which QTEST_MAIN does after creating the application that a widget requires.
    QWidget window;

    // Replaces the whole table, so no row of an earlier test remains. The ids come from the caller
    // because one test depends on which of two rows has the lower id.
    void setRows(const QList<Row> &rows)
    {
        auto &db = session.srv->db();
        db.exec(QStringLiteral("delete from xt_accountset"));
        for (const Row &r : rows)
            db.exec(QStringLiteral("insert into xt_accountset (accountsetid, cfgkey, cfgvalues, name, remark) values (?1, ?2, ?3, '', '')"),
                    {r.id, r.key, r.value});
    }

private slots:
    void initTestCase()
    {
        // Put in place before the session starts, so the connection and the login already run with
        // the in-memory store.
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        session.start();
        session.login(1, xh::test::AdminPassword);
    }
    void cleanupTestCase() { session.stop(); }

    void values_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("operatorAllowed");
        QTest::addColumn<QString>("field");
        // A QVariant, as fieldOf returns one; wrap the expected value in the field's own type:
        // int, bool or QString.
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("page size") << "pagesize" << "50" << true << "PageSize" << QVariant(50);
        QTest::newRow("page size not a number: the server's 30") << "pagesize" << "abc" << true << "PageSize" << QVariant(30);
        QTest::newRow("page size 0: the server's 30") << "pagesize" << "0" << true << "PageSize" << QVariant(30);
        // Keys match exactly: "Pagesize" is not "pagesize", so its 50 is passed over and the
        // default 30 stands.
        QTest::newRow("key in other letter case is ignored") << "Pagesize" << "50" << true << "PageSize" << QVariant(30);
        // -1 is a valid setting here and is kept; text that is no number gives the default 2
        // instead.
        QTest::newRow("amounts unrounded") << "amtpoint" << "-1" << true << "AmtPoint" << QVariant(-1);
        QTest::newRow("amounts 7 decimals") << "amtpoint" << "7" << true << "AmtPoint" << QVariant(7);
        QTest::newRow("amounts not a number") << "amtpoint" << "x" << true << "AmtPoint" << QVariant(2);
        QTest::newRow("areas empty") << "acreagepoint" << "" << true << "AcreagePoint" << QVariant(3);
        // A flag is a number: 2 and -1 both count as true, 0 and text that is no number as false.
        QTest::newRow("flag 2") << "printpreview" << "2" << true << "PrintPreview" << QVariant(true);
        QTest::newRow("flag -1") << "hidezerostock" << "-1" << true << "HideZeroStock" << QVariant(true);
        QTest::newRow("flag 0") << "printpreview" << "0" << true << "PrintPreview" << QVariant(false);
        QTest::newRow("flag not a number") << "outpricetoitemcostprice" << "是" << true << "OutPriceToItemCostPrice" << QVariant(false);
        QTest::newRow("salesman preset allowed") << "defaultsalesman" << "1" << true << "DefaultSalesman" << QVariant(true);
        // The same stored "1" as in the row before; the operator's missing permission alone turns
        // the result to false.
        QTest::newRow("salesman preset not allowed") << "defaultsalesman" << "1" << false << "DefaultSalesman" << QVariant(false);
        QTest::newRow("designer preset not allowed") << "defaultdesign" << "1" << false << "DefaultDesign" << QVariant(false);
        QTest::newRow("text untrimmed") << "softname" << " 我的店 " << true << "SoftName" << QVariant(QStringLiteral(" 我的店 "));
    }
    void values()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, operatorAllowed);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        setRows({{1, key, value}});
        // Set before the load, whose result for the two presets depends on them, and set for every
        // data row, so that a refusal does not leak into the next one.
        signIn().SalesmanDefaultAllowed = operatorAllowed;
        signIn().DesignerDefaultAllowed = operatorAllowed;
        LoadAccountSetConfig(&window);
        QCOMPARE(fieldOf(field), expected);
    }

    void aKeyTheAccountSetLacksTakesItsDefault()
    {
        setRows({{1, QStringLiteral("signature"), QStringLiteral("旧帐套签名")}, {2, QStringLiteral("pagesize"), QStringLiteral("99")},
                 {3, QStringLiteral("amtpoint"), QStringLiteral("4")}});
        // Fills the state with values that differ from the defaults; otherwise the second load
        // could not show that it resets them.
        LoadAccountSetConfig(&window);
        QCOMPARE(signIn().Signature, QStringLiteral("旧帐套签名"));
        // The next account set has a page size and nothing else.
        setRows({{1, QStringLiteral("pagesize"), QStringLiteral("40")}});
        LoadAccountSetConfig(&window);
        QCOMPARE(signIn().PageSize, 40);
        QCOMPARE(signIn().Signature, QString());
        // Back from 4 to the default 2, although no row mentions the key any more.
        QCOMPARE(signIn().AmtPoint, 2);
        QCOMPARE(signIn().AcreagePoint, 3);
    }

    void aBadValueDoesNotEndTheLoad()
    {
        // Emptied so that the name checked at the end can only come from this load.
        signIn().CompanyName.clear();
        // The two unusable values have the lowest ids, ahead of the good ones, so a load that gave
        // up at the first bad value would miss signature and softname.
        setRows({{1, QStringLiteral("printpreview"), QStringLiteral("yes")}, {2, QStringLiteral("pagesize"), QStringLiteral("abc")},
                 {3, QStringLiteral("signature"), QStringLiteral("签名")}, {4, QStringLiteral("softname"), QStringLiteral("店名")}});
        LoadAccountSetConfig(&window);
        QCOMPARE(signIn().PageSize, 30);
        QCOMPARE(signIn().Signature, QStringLiteral("签名"));
        QCOMPARE(window.windowTitle(), QStringLiteral("店名"));
        QCOMPARE(signIn().CompanyName, QStringLiteral("翔衡广告演示公司"));
    }

    void theLowestIdOfAKeyWins()
    {
        // Id 7 is inserted before id 3, so taking the first inserted row would give the wrong
        // text.
        setRows({{7, QStringLiteral("signature"), QStringLiteral("七")}, {3, QStringLiteral("signature"), QStringLiteral("三")}});
        LoadAccountSetConfig(&window);
        QCOMPARE(signIn().Signature, QStringLiteral("三"));
    }

    // A name of nothing but blanks counts as empty and gives the standard caption; any other name
    // is shown with its blanks kept.
    void caption_data()
    {
        QTest::addColumn<QString>("softname");
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty") << QString() << QStringLiteral("翔衡客户端6.1");
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("翔衡客户端6.1");
        QTest::newRow("with blanks around") << QStringLiteral(" 广告店 ") << QStringLiteral(" 广告店 ");
    }
    void caption()
    {
        QFETCH(QString, softname);
        QFETCH(QString, caption);
        setRows({{1, QStringLiteral("softname"), softname}});
        LoadAccountSetConfig(&window);
        QCOMPARE(window.windowTitle(), caption);
    }

    // Last: the table is gone for good.
    void unreadableSettingsChangeNothingButCompanyAndCaption()
    {
        setRows({{1, QStringLiteral("pagesize"), QStringLiteral("77")}, {2, QStringLiteral("softname"), QStringLiteral("店")}});
        LoadAccountSetConfig(&window);
        // A marker the load must overwrite, which shows that the company data is read even when
        // the settings are not.
        signIn().CompanyName = QStringLiteral("旧公司");
        session.srv->db().exec(QStringLiteral("drop table xt_accountset"));
        // Created after the first load, so it records the boxes of the failing load alone.
        shelltest::Boxes boxes;
        LoadAccountSetConfig(&window);
        // The operator is told that the settings could not be read.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("读取帐套设置失败！")});
        // Still 77 and not 30: a failed read keeps the values held, whereas a key missing from a
        // readable table falls back to its default.
        QCOMPARE(signIn().PageSize, 77);
        QCOMPARE(signIn().SoftName, QStringLiteral("店"));
        QCOMPARE(signIn().CompanyName, QStringLiteral("翔衡广告演示公司"));
        QCOMPARE(window.windowTitle(), QStringLiteral("店"));
    }
};

QTEST_MAIN(TstAccountSetConfig)
#include "tst_accountsetconfig.moc"
