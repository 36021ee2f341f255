// What a server method sees of one call: its session, the data folder, the settings,
// and its parameters read by position; plus the method table.
#pragma once

#include "catalog.h"
#include "session.h"
#include "sql/rights.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>

namespace xh::server {

struct ServerConfig {
    QString dataDir;
    QString listenAddress = QStringLiteral("127.0.0.1");
    int port = 8106;
    QString verifyCode;              // the code XT_CheckSrvState accepts; empty accepts an empty code
    std::function<QDateTime()> clock; // local date and time; the system clock when empty
    int buildNumber = 0;              // build reported to clients; 0: this server's own
    // Longest a single statement may run before it is ended with an error; 0: no limit.
    std::chrono::milliseconds statementTimeLimit{30'000};
};

struct Registries;

// A refused or failed call: the HTTP status and the text the client shows.
struct MethodError : std::runtime_error {
    MethodError(int status, const QString &text) : std::runtime_error(text.toStdString()), status(status) {}
    QString text() const { return QString::fromUtf8(what()); }
    int status;
};

class CallContext {
public:
    CallContext(Session &session, Catalog &catalog, const ServerConfig &config, const Registries &registries, QJsonArray params)
        : session(session), catalog(catalog), config(config), registries(registries), params(std::move(params)) {}

    Session &session;
    Catalog &catalog;
    const ServerConfig &config;
    const Registries &registries;
    QJsonArray params;

    // Parameter i as an array of texts; JSON null (an array the caller did not build) gives
    // an empty list. Numbers become their decimal text.
    QStringList array(int i) const;
    bool isNull(int i) const;
    QString text(int i) const;
    qint64 integer(int i) const;

    // The session's open account set.
    Database &db();
    QDateTime now() const;

    // The acting operator named in a request must be the session's.
    void requireSelf(const QString &claimedOperatorId) const;
    void requireAdmin() const;
    // The session's operator as the writer of client fragments (sql/rights.h).
    sql::Writer writer() const { return {session.operatorId, session.admin}; }
};

// Element i of a request array, or an empty text.
inline QString at(const QStringList &a, int i) { return a.value(i); }
// Element i as an integer; throws MethodError(400) when it is not one.
qint64 intAt(const QStringList &a, int i, const QString &what);

// ["", id]: the write reply; element 1 is always an integer text.
QJsonArray writeReply(const QString &error, qint64 id = 0);
QJsonArray textReply(const QStringList &items);

using MethodFn = std::function<QJsonValue(CallContext &)>;

struct MethodEntry {
    MethodFn fn;
    bool beforeLogin = false; // served to a session nobody has signed in on
};

class MethodRegistry {
public:
    void add(const QString &name, MethodFn fn, bool beforeLogin = false) { methods_[name] = {std::move(fn), beforeLogin}; }
    const MethodEntry *find(const QString &name) const
    {
        auto it = methods_.find(name);
        return it == methods_.end() ? nullptr : &it->second;
    }

private:
    std::map<QString, MethodEntry> methods_;
};

// Method families; each lives in its own file under methods/.
void registerSessionMethods(MethodRegistry &r);
void registerRowMethods(MethodRegistry &r);
void registerOperatorMethods(MethodRegistry &r);
void registerBillMethods(MethodRegistry &r);
void registerRecordMethods(MethodRegistry &r);
void registerFileMethods(MethodRegistry &r);
void registerSystemMethods(MethodRegistry &r);
void registerOfficeMethods(MethodRegistry &r);

// A line of the system log (v_xt_log) by the session's operator.
void writeSystemLog(CallContext &ctx, const QString &content, const QString &billcode = QString());

} // namespace xh::server
