// The data module: the three local databases of the application folder, the server
// connection and its proxy against the real server, and the sign-in state's
// ProgrammaticInsert flag letting code add rows to guarded datasets.
#include "testserver.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace xh::client;

namespace {

// A local database file with one table and row, made outside the data module.
void makeLocalDb(const QString &path, const QString &table)
{
    // A named connection leaves Qt's default connection alone and gives removeDatabase its key.
    const QString name = QStringLiteral("seed_") + table;
    {
        // The inner block ends the life of the query and the connection object before
        // removeDatabase, which Qt requires to be called with neither still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A failed QVERIFY marks the test as failed but returns only from this helper; the caller
        // goes on.
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("create table %1 (v text)").arg(table)));
        // The table's name is also its only value, so reading it back shows that the right file
        // was opened.
        QVERIFY(q.exec(QStringLiteral("insert into %1 values ('%1')").arg(table)));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Gives a marker both for a missing table and for one without rows, so neither can pass for an
// empty value. The handle is passed by value, but its copies share one connection.
QString firstValue(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select v from %1").arg(table)) || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

} // namespace

// The tests build their modules on the stack. The global ShareDM1 keeps to the first live module,
// so one that outlived its test would stand in the way of the next.
class TstShareDM1 : public QObject {
    Q_OBJECT

private slots:
    void localDatabasesOpenByPath()
    {
        QTemporaryDir dir;
        // These are SQLite files whatever their ending says. Each holds a different table, so
        // opening the wrong one would read as the marker.
        makeLocalDb(dir.filePath(QStringLiteral("config.mdb")), QStringLiteral("g_default"));
        makeLocalDb(dir.filePath(QStringLiteral("local.mdb")), QStringLiteral("Server"));
        TShareDM1 dm;
        QCOMPARE(ShareDM1, &dm);
        QVERIFY_THROWS_EXCEPTION(LocalDatabaseError, dm.localDb()); // no folder yet
        dm.setLocalFolder(dir.path());
        QCOMPARE(firstValue(dm.configDb(), QStringLiteral("g_default")), QStringLiteral("g_default"));
        QCOMPARE(firstValue(dm.localDb(), QStringLiteral("Server")), QStringLiteral("Server"));
        // print.mdb is missing: an error, and no empty file made in its place.
        QVERIFY_THROWS_EXCEPTION(LocalDatabaseError, dm.printDb());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("print.mdb"))));
        // The same module is asked again after its failure: once the file exists it opens, so the
        // earlier error does not stick.
        makeLocalDb(dir.filePath(QStringLiteral("print.mdb")), QStringLiteral("PrintConfig"));
        QCOMPARE(firstValue(dm.printDb(), QStringLiteral("PrintConfig")), QStringLiteral("PrintConfig"));
    }

    void secondModuleDoesNotReplaceTheFirst()
    {
        TShareDM1 first;
        {
            TShareDM1 second;
            QCOMPARE(ShareDM1, &first);
        }
        // Destroying a module that is not the registered one must leave the pointer alone.
        QCOMPARE(ShareDM1, &first);
    }

    void connectsThroughANewProxy()
    {
        xh::test::TestServer srv;
        TShareDM1 dm;
        QVERIFY(!dm.hasProxy());
        // Before connectServer there is no proxy to hand out, and asking for one raises instead of
        // giving a null.
        QVERIFY_THROWS_EXCEPTION(xh::transport::CallError, dm.ServerProxy());
        xh::transport::ConnectionParams p;
        p.port = srv.port();
        p.sessionId = QStringLiteral("{8D2F5A3C-4444-4C2B-9D3E-ABCDEFABCDEF}");
        p.signature = xh::transport::clientSignature(QString(), 2017080401);
        xh::transport::TServerMethods1Client &proxy = dm.connectServer(p);
        // Addresses are compared: connectServer returns the very proxy the module keeps, not a
        // copy.
        QCOMPARE(&dm.ServerProxy(), &proxy);
        // The password is the signature in a wrapper; a signature of abc would give PC[abc].
        QCOMPARE(dm.ShareConn().password(), QStringLiteral("PC[") + p.signature + "]");
        // A real round trip, since the checks above look only at local objects.
        const QJsonArray state = dm.ServerProxy().XT_CheckSrvState(QString());
        QCOMPARE(xh::transport::replyText(state, 0), QStringLiteral("1"));
        QCOMPARE(xh::transport::replyText(state, 1), QStringLiteral("1"));
    }

    void signInFlagAllowsProgrammaticInserts()
    {
        TShareDM1 dm;
        xh::data::ClientDataSet &lines = dm.CltPrint(1);
        xh::DataSet data;
        data.columns = {{QStringLiteral("id"), xh::ColumnType::Int}};
        // Opened with one column and no rows, because append needs an active data set.
        lines.open(data);
        lines.setProgrammaticInsertOnly(true);
        // The guarded set refuses by returning false, not by raising.
        QVERIFY(!lines.append());
        signIn().ProgrammaticInsert = true;
        const bool appended = lines.append();
        // The flag is shared by the whole process, so it is cleared before the result is checked.
        // A failed QVERIFY returns at once and would leave it set for later tests.
        signIn().ProgrammaticInsert = false;
        QVERIFY(appended);
        // Drops the row still being inserted.
        lines.cancel();
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, dm.CltPrint(6));
    }
};

QTEST_MAIN(TstShareDM1)
#include "tst_sharedm1.moc"
