// The one data module of the client: the server connection and the proxy of the current
// connection, the three local databases of the application folder, and the client
// datasets of print jobs. Created once at start-up before any form; forms reach the
// server and the local databases only through it.
#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <memory>
#include <stdexcept>

namespace xh::client {

// A local database that is missing or cannot be opened.
class LocalDatabaseError : public std::runtime_error {
public:
    explicit LocalDatabaseError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

class TShareDM1 : public QObject {
    Q_OBJECT
public:
    // Becomes ShareDM1 when none exists yet.
    explicit TShareDM1(QObject *parent = nullptr);
    ~TShareDM1() override;

    // The server connection (ShareConn).
    xh::transport::ServerConnection &ShareConn() { return conn_; }
    // Closes the connection, gives it the parameters, opens it and makes a new proxy;
    // the previous proxy is not used again.
    xh::transport::TServerMethods1Client &connectServer(const xh::transport::ConnectionParams &params);
    // The proxy of the current connection; raises CallError (NotConnected) before the first connection.
    xh::transport::TServerMethods1Client &ServerProxy();
    bool hasProxy() const { return bool(proxy_); }

    // Points the local databases at config.mdb, local.mdb and print.mdb of the folder.
    // Each is opened on first use.
    void setLocalFolder(const QString &appDir);
    QString localFolder() const { return folder_; }
    // config.mdb (what the forms call ConfigQuery1), local.mdb (ConfigQuery2), print.mdb
    // (ConfigQuery3).
    // Raise LocalDatabaseError when the file is missing or does not open.
    QSqlDatabase configDb() { return localDb(0); }
    QSqlDatabase localDb() { return localDb(1); }
    QSqlDatabase printDb() { return localDb(2); }

    // The client datasets of data sets 1 to 5 of a print job (CltPrint1..CltPrint5).
    xh::data::ClientDataSet &CltPrint(int k);

private:
    QSqlDatabase localDb(int which);
    void removeLocalConnections();

    xh::transport::ServerConnection conn_;
    std::unique_ptr<xh::transport::TServerMethods1Client> proxy_;
    QString folder_;
    std::array<QString, 3> connectionNames_;
    std::array<std::unique_ptr<xh::data::ClientDataSet>, 5> print_;
};

// The data module of the process; nullptr before start-up made it.
extern TShareDM1 *ShareDM1;

} // namespace xh::client
