/*
 * Owns the server connection with its proxy, three named SQLite connections and the print
 * datasets. The first instance built publishes itself as ShareDM1 and binds the sign-in state's
 * insert flag, and its destructor undoes both. setLocalFolder must run before a local database is
 * asked for; it only registers the connections, and localDb opens each on demand.
 */
#include "client/foundation/helpers/ShareDM1.h"

#include "client/foundation/helpers/SignInState.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>

namespace xh::client {

TShareDM1 *ShareDM1 = nullptr;

namespace {
const char *const LocalFiles[3] = {"config.mdb", "local.mdb", "print.mdb"};
}

TShareDM1::TShareDM1(QObject *parent) : QObject(parent)
{
    // Qt keeps connection names process-wide; the object's address in the name keeps two live
    // modules from sharing one.
    const QString tag = QString::number(quintptr(this), 16);
    connectionNames_ = {QStringLiteral("xh_config_") + tag, QStringLiteral("xh_local_") + tag,
                        QStringLiteral("xh_print_") + tag};
    for (auto &ds : print_)
        ds = std::make_unique<xh::data::ClientDataSet>();
    if (!ShareDM1) {
        ShareDM1 = this;
        // Code that sets the sign-in state's flag may add rows to guarded datasets.
        xh::data::ProgrammaticInsertScope::bindFlag(&signIn().ProgrammaticInsert);
    }
}

TShareDM1::~TShareDM1()
{
    removeLocalConnections();
    // A later instance never took the global pointer or bound the flag, so it must leave both
    // alone.
    if (ShareDM1 == this) {
        ShareDM1 = nullptr;
        xh::data::ProgrammaticInsertScope::bindFlag(nullptr);
    }
}

xh::transport::TServerMethods1Client &TShareDM1::connectServer(const xh::transport::ConnectionParams &params)
{
    // The proxy points at conn_, so it goes before the connection changes. If open() throws,
    // hasProxy() stays false and ServerProxy() raises NotConnected.
    proxy_.reset();
    conn_.setParams(params);
    conn_.open();
    proxy_ = std::make_unique<xh::transport::TServerMethods1Client>(&conn_);
    return *proxy_;
}

xh::transport::TServerMethods1Client &TShareDM1::ServerProxy()
{
    if (!proxy_)
        throw xh::transport::CallError(xh::transport::CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
    return *proxy_;
}

void TShareDM1::removeLocalConnections()
{
    for (const QString &name : connectionNames_) {
        if (!QSqlDatabase::contains(name))
            continue;
        {
            // The inner block ends this handle's life before removeDatabase, which Qt requires to
            // run with no handle to the connection left. The false keeps the lookup from opening
            // the database.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

void TShareDM1::setLocalFolder(const QString &appDir)
{
    // Copies handed out by localDb earlier must not be used after this, since their connections
    // are removed.
    removeLocalConnections();
    folder_ = appDir;
    for (int i = 0; i < 3; ++i) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionNames_[i]);
        db.setDatabaseName(QDir(appDir).filePath(QString::fromLatin1(LocalFiles[i])));
    }
}

QSqlDatabase TShareDM1::localDb(int which)
{
    const QString name = connectionNames_[which];
    if (!QSqlDatabase::contains(name))
        throw LocalDatabaseError(QStringLiteral("本地数据库未设置：%1").arg(QString::fromLatin1(LocalFiles[which])));
    // Looked up without opening, so that the file check below comes first.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen())
        return db;
    // SQLite would make an empty file for a missing one; a missing database is an error.
    if (!QFileInfo(db.databaseName()).isFile())
        throw LocalDatabaseError(QStringLiteral("找不到本地数据库：%1").arg(QDir::toNativeSeparators(db.databaseName())));
    if (!db.open())
        throw LocalDatabaseError(QStringLiteral("打开本地数据库失败：%1（%2）")
                                     .arg(QDir::toNativeSeparators(db.databaseName()), db.lastError().text()));
    return db;
}

xh::data::ClientDataSet &TShareDM1::CltPrint(int k)
{
    if (k < 1 || k > int(print_.size()))
        throw std::out_of_range("print data set number out of range");
    // Numbers start at 1: k = 5 is the last element, index 4.
    return *print_[k - 1];
}

} // namespace xh::client
