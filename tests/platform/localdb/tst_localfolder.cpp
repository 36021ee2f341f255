// The application folder's local databases: a new folder gets every table and the shipped
// rows; a start on a folder already brought up to this client's seeds writes nothing (a row
// changed in between stays as it is); a folder of another client's seeds is brought up to
// these again; a seed that fails leaves its database as it was.
#include "platform/localdb/LocalFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace xh::localdb;

namespace {

// Runs fn on a connection of its own to a database of the folder.
template <typename Fn>
void onLocalDb(const QString &file, Fn fn)
{
    const QString name = QStringLiteral("tst_localfolder");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        fn(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QVariant localScalar(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

const QString LayoutCaption = QStringLiteral("select colcaption from g_default where gridname='客户目录' and colno=0");

} // namespace

class TstLocalFolder : public QObject {
    Q_OBJECT

private slots:
    void aStartOnAPreparedFolderWritesNothing()
    {
        QTemporaryDir dir;
        QCOMPARE(prepareApplicationFolder(dir.path()), QString());
        for (const QString &sub : Subfolders)
            QVERIFY(QFileInfo(QDir(dir.path()).filePath(sub)).isDir());
        const QString config = QDir(dir.path()).filePath(QStringLiteral("config.mdb"));
        QString shipped;
        int stamp = 0;
        onLocalDb(config, [&](QSqlDatabase &db) {
            shipped = localScalar(db, LayoutCaption).toString();
            stamp = localScalar(db, QStringLiteral("pragma user_version")).toInt();
            // Changed behind the client's back: a start that re-applied the seeds would put it back.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("update g_default set colcaption='改过' where gridname='客户目录' and colno=0")));
        });
        QCOMPARE(shipped, QStringLiteral("客户编号"));
        QVERIFY(stamp != 0);
        // The files' times set a day back: a write would bring them to now, however soon it came.
        QHash<QString, QDateTime> written;
        for (const QString &file : DatabaseFiles) {
            QFile f(QDir(dir.path()).filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addDays(-1), QFileDevice::FileModificationTime));
            f.close();
            written[file] = QFileInfo(f.fileName()).lastModified();
        }
        QCOMPARE(prepareApplicationFolder(dir.path()), QString());
        for (const QString &file : DatabaseFiles)
            QCOMPARE(QFileInfo(QDir(dir.path()).filePath(file)).lastModified(), written[file]);
        onLocalDb(config, [&](QSqlDatabase &db) { QCOMPARE(localScalar(db, LayoutCaption).toString(), QStringLiteral("改过")); });

        // Another client's stamp (older seeds): the shipped rows come back.
        onLocalDb(config, [&](QSqlDatabase &db) { QVERIFY(QSqlQuery(db).exec(QStringLiteral("pragma user_version=12345"))); });
        QCOMPARE(prepareApplicationFolder(dir.path()), QString());
        onLocalDb(config, [&](QSqlDatabase &db) {
            QCOMPARE(localScalar(db, LayoutCaption).toString(), shipped);
            QCOMPARE(localScalar(db, QStringLiteral("pragma user_version")).toInt(), stamp);
        });
    }

    void aFailingSeedChangesNothing()
    {
        QTemporaryDir dir;
        const QString seed = QDir(dir.path()).filePath(QStringLiteral("seed.sql"));
        {
            QFile f(seed);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("insert into t values (2);\n-- a comment; with a semicolon\ninsert into t values ('x;y');\ninsert into missing values (3);\n");
        }
        onLocalDb(QDir(dir.path()).filePath(QStringLiteral("a.mdb")), [&](QSqlDatabase &db) {
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("create table t (v)")));
            QVERIFY(!runSeed(db.connectionName(), seed).isEmpty());
            QCOMPARE(localScalar(db, QStringLiteral("select count(*) from t")).toInt(), 0);
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("create table missing (v)")));
            QCOMPARE(runSeed(db.connectionName(), seed), QString());
            QCOMPARE(localScalar(db, QStringLiteral("select group_concat(v, '|') from t")).toString(), QStringLiteral("2|x;y"));
        });
    }
};

QTEST_GUILESS_MAIN(TstLocalFolder)
#include "tst_localfolder.moc"
