// One server call in a form's words (ServerCalls.h) against the real server on loopback: a
// write the server does, one it refuses in its own words, and a call that fails on the way,
// each told as the helper promises; a failure only logged shows nothing and leaves its
// entry; packed rows read into a data set, which a failed read leaves closed.
#include "signedclient.h"
#include "testday.h"
#include "testserver.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace xh::client;
using xh::transport::textArray;

class TstServerCalls : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::TestServer> srv;
    std::unique_ptr<TShareDM1> dm;
    QList<DialogRequest> shown;

    static QJsonArray idleMinutes(int minutes)
    {
        const QString staff = QStringLiteral("staffid=%1").arg(signIn().CurrentOperatorId);
        return textArray({QStringLiteral("aa_staff"), QStringLiteral("idlemin=%1").arg(minutes), staff,
                          QStringLiteral("staffid=0"), staff});
    }

private slots:
    void init()
    {
        srv = std::make_unique<xh::test::TestServer>();
        dm = std::make_unique<TShareDM1>();
        QCOMPARE(xh::test::signInDataModule(*dm, *srv), QStringLiteral("0"));
        shown.clear();
    }
    void cleanup()
    {
        dm.reset();
        srv.reset();
    }

    void doneRefusedAndFailed()
    {
        ScopedDialogAnswerer answers([this](const DialogRequest &r) {
            shown << r;
            return true;
        });

        // Done: the reply comes back, nothing is shown.
        QVERIFY(CallDone(QStringLiteral("保存失败！"), [](auto &proxy) { return proxy.AA_Update1(idleMinutes(7)); }));
        QVERIFY(shown.isEmpty());
        const std::optional<xh::DataSet> row =
            FetchDataSet(0, QStringLiteral("aa_staff"), QStringLiteral("idlemin"), QStringLiteral("staffid asc"), 1,
                         QStringLiteral("staffid=%1").arg(signIn().CurrentOperatorId));
        QVERIFY(row && row->rowCount() == 1);
        QCOMPARE(row->value(0, QStringLiteral("idlemin")).toInt(), 7);

        // Refused by the server in its own words: shown as it is, nothing given.
        const QJsonArray refusedWrite =
            textArray({QStringLiteral("ss_service"), QStringLiteral("remark='x'"), QStringLiteral("serviceid=1"),
                       QStringLiteral("serviceid=0"), QStringLiteral("serviceid=1")});
        QVERIFY(!CallAccepted(QStringLiteral("保存失败！"), [&](auto &proxy) { return proxy.AA_Update1(refusedWrite); }));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains(QStringLiteral("只能通过单据保存修改")));
        QVERIFY(shown[0].details.isEmpty());

        // Failed on the way: the form's words, the failure's text as details.
        srv->server().stop();
        QVERIFY(!CallDone(QStringLiteral("保存失败！"), [](auto &proxy) { return proxy.AA_Update1(idleMinutes(8)); }));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, QStringLiteral("保存失败！"));
        QVERIFY(!shown[1].details.isEmpty());
        // The same through CallReply: nothing given.
        QVERIFY(!CallReply(QStringLiteral("删除失败！"), [](auto &proxy) { return proxy.AA_Update1(idleMinutes(9)); }));
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[2].text, QStringLiteral("删除失败！"));
    }

    void loggedFailuresAndPackedReads()
    {
        ScopedDialogAnswerer answers([this](const DialogRequest &r) {
            shown << r;
            return true;
        });
        QTemporaryDir appDir;
        signIn().AppDir = appDir.path();
        const auto logText = [&] {
            QFile f(ErrorLogFilePath(appDir.path(), xh::test::testDay()));
            if (!f.open(QIODevice::ReadOnly))
                return QString();
            const QByteArray bytes = f.readAll();
            return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2)
                .remove(QChar(0xFEFF));
        };
        const auto staffRows = [](auto &proxy) {
            proxy.AA_GetPackData(TableQuery(0, QStringLiteral("aa_staff"), QStringLiteral("staffid,name"),
                                            QStringLiteral("staffid asc"), 1, QStringLiteral("staffid>0")));
        };

        // Read: the set opens with the rows, nothing shown or logged.
        xh::data::ClientDataSet set;
        QVERIFY(ReadPacked(set, ReadFailedText, staffRows));
        QVERIFY(set.isActive());
        QVERIFY(set.recordCount() > 0);
        QVERIFY(set.fieldIndex(QStringLiteral("name")) >= 0);
        QVERIFY(shown.isEmpty());
        QVERIFY(logText().isEmpty());

        // A request the server refuses: told in the form's words, the set left closed, never
        // passed off as an empty read.
        QVERIFY(!ReadPacked(set, ReadFailedText, [](auto &proxy) {
            proxy.AA_GetPackData(TableQuery(0, QStringLiteral("no_such_table"), QStringLiteral("*"), QString(), 1, QString()));
        }));
        QVERIFY(!set.isActive());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, ReadFailedText);
        QVERIFY(logText().contains(QStringLiteral("错误信息：读取数据失败！")));

        // Only logged: nothing shown, the entry written in the form's words; the result untouched.
        srv->server().stop();
        int reached = 0;
        QVERIFY(!RunCall(
            QStringLiteral("读取系统提醒失败！"),
            [&](auto &proxy) {
                proxy.XT_GetUserInfo();
                reached = 1;
            },
            CallFailureTold::Logged));
        QCOMPARE(reached, 0);
        QVERIFY(!ReadPacked(set, ReadFailedText, staffRows, CallFailureTold::Logged));
        QCOMPARE(shown.size(), 1);
        QVERIFY(logText().contains(QStringLiteral("错误信息：读取系统提醒失败！")));
        QVERIFY(!set.isActive());
        signIn().AppDir.clear();
    }
};

QTEST_MAIN(TstServerCalls)
#include "tst_servercalls.moc"
