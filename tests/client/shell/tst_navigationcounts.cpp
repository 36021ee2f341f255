// The navigation page of a signed-in operator against a real server: what the counts show
// once orders, quotes and a customer's birthday are saved at another desk and 刷新 is
// followed, and a first login that leaves nothing in the error log.
#include "shellsession.h"

#include "core/database.h"

#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/Program.h"
#include "client/shell/Welcome.h"
#include "platform/localdb/SecretStore.h"
#include "platform/web/PageView.h"
#include "testday.h"

#include <QFile>

using namespace xh::client;
using namespace shelltest;

class TstNavigationCounts : public QObject {
    Q_OBJECT

private:
    Session session;

    // The page's caption of a box or reminder followed by its count.
    static QString shown(const QString &caption, const QString &count)
    {
        return caption + QStringLiteral("<span class=\"red\">(") + count + QStringLiteral(")</span>");
    }
    static QString errorLogText(const QString &appDir)
    {
        QFile f(ErrorLogFilePath(appDir, xh::test::testDay()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray raw = f.readAll();
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), raw.size() / 2);
    }
    // An order (kind 0) or quote (kind 2) saved as the entry forms save it, by another desk.
    static void saveElsewhere(xh::test::TestClient &desk, const QString &kind, bool confirm)
    {
        const QString key = kind == QLatin1String("0") ? QStringLiteral("servicedetailid") : QStringLiteral("quotedetailid");
        const xh::test::HttpReply r = desk.call(
            QStringLiteral("SO_EditBill"),
            {xh::test::TestClient::texts({kind, "1", "billdate,customerid,opid", "'2026-12-13 10:11:12',1,1", confirm ? "1" : "0", "0", "1", "1"}),
             xh::test::TestClient::texts({"1"}),
             xh::test::TestClient::texts({"goodsid,content,qty,price,amt,myprocess", "4,'门头',1,380,380,1", key + "=0", "", key}),
             xh::test::TestClient::texts({"0"}), QJsonValue(), xh::test::TestClient::texts({"0"}), QJsonValue()});
        QVERIFY2(r.status == 200 && r.at(0).isEmpty(), qPrintable(r.error() + r.at(0)));
    }

private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
        xh::platform::PageView::setDefaultKind(xh::platform::PageView::Kind::Text);
    }
    void init() { session.start(); }
    void cleanup() { session.stop(); }

    void refreshShowsWhatOtherDesksSaved()
    {
        session.login(1, xh::test::AdminPassword);
        TForm_Welcome page;
        for (const char *caption : {"待确认报价单", "业务确认", "设计样图", "客户生日提醒"})
            QVERIFY2(page.PageText().contains(shown(QString::fromUtf8(caption), QStringLiteral("0"))), caption);

        session.srv->db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name) values (4, 'CP0004', '发光字')"));
        xh::test::TestClient desk(session.srv->port());
        QCOMPARE(desk.login(1, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        saveElsewhere(desk, QStringLiteral("0"), false);
        saveElsewhere(desk, QStringLiteral("0"), false);
        saveElsewhere(desk, QStringLiteral("0"), true); // confirmed: on to 设计样图
        saveElsewhere(desk, QStringLiteral("2"), false);
        session.srv->db().exec(QStringLiteral("update aa_company set birthday=?1 where companyid in (select min(companyid) from aa_company where customer=1)"),
                               {QStringLiteral("1990-%1").arg(xh::test::testDay().addDays(1).toString(QStringLiteral("MM-dd")))});

        // The page stays as it was filled until 刷新.
        QVERIFY(page.PageText().contains(shown(QStringLiteral("业务确认"), QStringLiteral("0"))));
        QCOMPARE(page.DispatchLink(QStringLiteral("ShowForm_SX")), LinkOutcome::Refilled);
        QVERIFY2(page.PageText().contains(shown(QStringLiteral("业务确认"), QStringLiteral("2"))), qPrintable(page.PageText()));
        QVERIFY(page.PageText().contains(shown(QStringLiteral("设计样图"), QStringLiteral("1"))));
        QVERIFY(page.PageText().contains(shown(QStringLiteral("待确认报价单"), QStringLiteral("1"))));
        QVERIFY(page.PageText().contains(shown(QStringLiteral("客户生日提醒"), QStringLiteral("1"))));
        QVERIFY(page.PageText().contains(shown(QStringLiteral("加工制作"), QStringLiteral("0"))));

        // Reading the announcements at login left nothing in the error log.
        QVERIFY2(!errorLogText(session.appDir->path()).contains(QStringLiteral("读取内部公告失败")),
                 qPrintable(errorLogText(session.appDir->path())));
    }
};

QTEST_MAIN(TstNavigationCounts)
#include "tst_navigationcounts.moc"
