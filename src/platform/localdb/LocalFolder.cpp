#include "LocalFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtEndian>

namespace xh::localdb {

namespace {
// Splits a seed script at the semicolons that end statements (outside quotes).
QStringList statements(const QString &script)
{
    QStringList out;
    QString cur;
    bool inString = false;
    for (const QString &rawLine : script.split(QLatin1Char('\n'))) {
        const QString line = inString ? rawLine : (rawLine.trimmed().startsWith(QLatin1String("--")) ? QString() : rawLine);
        for (QChar c : line) {
            if (c == QLatin1Char('\''))
                inString = !inString;
            if (c == QLatin1Char(';') && !inString) {
                if (!cur.trimmed().isEmpty())
                    out << cur.trimmed();
                cur.clear();
            } else {
                cur += c;
            }
        }
        cur += QLatin1Char('\n');
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

// The seed scripts of a database file, in the order they run: its own, and for config.mdb
// the shipped list layouts after it.
QStringList seedScripts(const QString &file)
{
    QStringList out{QStringLiteral(":/localdb/") + QString(file).replace(QLatin1String(".mdb"), QLatin1String(".sql"))};
    if (file == QLatin1String("config.mdb"))
        out << QStringLiteral(":/localdb/grids.sql");
    return out;
}

// The stamp of a set of seed scripts: a number (never 0, the stamp of a new file) that
// changes with their text.
int seedStamp(const QList<QByteArray> &scripts)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QByteArray &s : scripts) {
        hash.addData(s);
        hash.addData(QByteArrayView("\0", 1));
    }
    const QByteArray digest = hash.result();
    const int stamp = int(qFromBigEndian<quint32>(digest.constData()) & 0x7fffffff);
    return stamp == 0 ? 1 : stamp;
}

QString runSeedText(QSqlDatabase &db, const QByteArray &script)
{
    QSqlQuery q(db);
    for (const QString &st : statements(QString::fromUtf8(script)))
        if (!q.exec(st))
            return q.lastError().text();
    return {};
}

// Runs the scripts in one transaction and stamps the file with them; nothing is kept when
// one fails.
QString runSeedsStamped(QSqlDatabase &db, const QList<QByteArray> &scripts, int stamp)
{
    if (!db.transaction())
        return db.lastError().text();
    QString error;
    for (const QByteArray &script : scripts) {
        error = runSeedText(db, script);
        if (!error.isEmpty())
            break;
    }
    if (error.isEmpty()) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("pragma user_version=%1").arg(stamp)))
            error = q.lastError().text();
    }
    if (!error.isEmpty()) {
        db.rollback();
        return error;
    }
    return db.commit() ? QString() : db.lastError().text();
}

int storedSeedStamp(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("pragma user_version")) && q.next() ? q.value(0).toInt() : 0;
}
} // namespace

QString runSeed(const QString &connectionName, const QString &resource)
{
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("缺少数据文件：%1").arg(resource);
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.transaction())
        return db.lastError().text();
    const QString error = runSeedText(db, f.readAll());
    if (!error.isEmpty()) {
        db.rollback();
        return error;
    }
    return db.commit() ? QString() : db.lastError().text();
}

QString prepareApplicationFolder(const QString &appDir)
{
    QDir dir(appDir);
    if (!dir.exists() && !QDir().mkpath(appDir))
        return QStringLiteral("无法创建程序目录：%1").arg(appDir);
    for (const QString &sub : Subfolders)
        if (!dir.mkpath(sub))
            return QStringLiteral("无法创建目录：%1").arg(dir.filePath(sub));
    for (const QString &file : DatabaseFiles) {
        QList<QByteArray> scripts;
        for (const QString &resource : seedScripts(file)) {
            QFile f(resource);
            if (!f.open(QIODevice::ReadOnly))
                return QStringLiteral("缺少数据文件：%1").arg(resource);
            scripts << f.readAll();
        }
        const int stamp = seedStamp(scripts);
        const QString name = QStringLiteral("xh_prepare_") + QUuid::createUuid().toString(QUuid::Id128);
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath(file));
            if (!db.open())
                error = QStringLiteral("无法打开本地数据库 %1：%2").arg(file, db.lastError().text());
            // A file made or last brought up to date by these same scripts is left alone;
            // otherwise its tables and the shipped rows (the list layouts among them) are
            // brought up to this client's, all in one transaction.
            else if (storedSeedStamp(db) != stamp)
                error = runSeedsStamped(db, scripts, stamp);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace xh::localdb
