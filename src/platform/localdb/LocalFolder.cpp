#include "LocalFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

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
} // namespace

QString runSeed(const QString &connectionName, const QString &resource)
{
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("缺少数据文件：%1").arg(resource);
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    QSqlQuery q(db);
    for (const QString &st : statements(QString::fromUtf8(f.readAll())))
        if (!q.exec(st))
            return q.lastError().text();
    return {};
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
        const QString name = QStringLiteral("xh_prepare_") + QUuid::createUuid().toString(QUuid::Id128);
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath(file));
            if (!db.open())
                error = QStringLiteral("无法打开本地数据库 %1：%2").arg(file, db.lastError().text());
            else
                error = runSeed(name, QStringLiteral(":/localdb/") + QString(file).replace(QLatin1String(".mdb"), QLatin1String(".sql")));
            // The shipped list layouts are brought up to this client's at every start.
            if (error.isEmpty() && file == QLatin1String("config.mdb"))
                error = runSeed(name, QStringLiteral(":/localdb/grids.sql"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace xh::localdb
