/*
 * Runs a real server inside the test process and talks to it over HTTP on loopback. The
 * constructor copies a demo data folder into the server's own temporary directory, settles the
 * configuration and starts listening; fixtures then write to the database through a separate
 * connection, while a client sends calls to the port. Restarting closes that connection and
 * replaces the server object, so references taken from db() or server() before a restart must not
 * be used after it. Setup failures end the process through qFatal, whereas a failed call comes
 * back as a reply with status 0.
 */
#include "testserver.h"

#include "common/protocol.h"
#include "core/passwords.h"
#include "methods/serversetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUuid>
#include <httplib.h>
#include <optional>
#include <sodium.h>
#include <stdexcept>
#include <utility>

namespace xh::test {

namespace {

// The demo data folder is made once per test process (with test hashing) and copied for
// every server: a copy costs a few milliseconds, making it anew a good part of a test case.
const xh::server::DemoInfo &copyDemo(const QString &to)
{
    static QTemporaryDir made;
    // The initialiser runs on the first call only and writes into the folder declared above it,
    // which therefore has to be constructed first. Later servers get the same DemoInfo, which
    // holds for them because their files are copies.
    static const xh::server::DemoInfo demo = [] {
        if (!made.isValid())
            qFatal("cannot create a temporary folder");
        return xh::server::initDemo(made.path(), AdminPassword);
    }();
    // The catalogue and account-set databases, with their write-ahead logs if any are left.
    const QDir from(made.path());
    for (const QString &name : from.entryList({QStringLiteral("*.db"), QStringLiteral("*.db-wal")}, QDir::Files)) {
        if (!QFile::copy(from.filePath(name), QDir(to).filePath(name)))
            qFatal("cannot copy the demo data folder");
    }
    return demo;
}

// The ports of XH_TEST_PORTS ("40100" or "40100-40199"); nothing when unset. A value that is
// no port or range ends the run: tests asked for ports must not fall back to others.
std::optional<std::pair<int, int>> portsAsked()
{
    const QString asked = qEnvironmentVariable("XH_TEST_PORTS").trimmed();
    if (asked.isEmpty())
        return std::nullopt;
    const QStringList ends = asked.split(QLatin1Char('-'));
    bool ok1 = false, ok2 = true;
    const int first = ends.value(0).trimmed().toInt(&ok1);
    // With "40100" the split gives one part, so last equals first and ok2 keeps its initial true.
    // With "-5" the first part is empty, toInt fails and the run ends.
    const int last = ends.size() == 2 ? ends[1].trimmed().toInt(&ok2) : first;
    if (ends.size() > 2 || !ok1 || !ok2 || first < 1 || last > 65535 || last < first)
        qFatal("XH_TEST_PORTS is not a port or a range of ports: %s", qPrintable(asked));
    return std::pair{first, last};
}

} // namespace

TestServer::TestServer(const std::function<void(xh::server::ServerConfig &)> &tweak)
{
    if (!dir_.isValid())
        qFatal("cannot create a temporary folder");
    // Has to come before copyDemo(), whose first call hashes the administrator's password while
    // making the demo data.
    xh::server::setTestPasswordHashing(true);
    demo_ = copyDemo(dir_.path());
    config_.dataDir = dir_.path();
    config_.port = 0;
    config_.clock = testNow;
    // Kept-alive connections of clients still open end soon, so that a test's server stops
    // quickly; XH_TEST_KEEPALIVE sets another time (benchmarks use the server's own).
    config_.keepAliveSeconds = qEnvironmentVariableIsSet("XH_TEST_KEEPALIVE") ? qEnvironmentVariableIntValue("XH_TEST_KEEPALIVE") : 1;
    // Runs after the defaults so that it can override them, and before the port is chosen: a
    // nonzero port set here keeps XH_TEST_PORTS from being read.
    if (tweak)
        tweak(config_);
    const std::optional<std::pair<int, int>> range = config_.port == 0 ? portsAsked() : std::nullopt;
    if (!range) {
        server_ = std::make_unique<xh::server::AppServer>(config_, xh::server::standardServerSetup());
        port_ = server_->start();
        return;
    }
    // Test processes running side by side start at different ports of the range and take
    // the first one free from there.
    const int count = range->second - range->first + 1;
    // For the range 40100-40199 and process id 12345, count is 100 and offset 45: the tries run
    // from 40145 to 40199, then wrap to 40100 and end at 40144.
    const int offset = int(QCoreApplication::applicationPid() % count);
    for (int i = 0; i < count; ++i) {
        config_.port = range->first + (offset + i) % count;
        server_ = std::make_unique<xh::server::AppServer>(config_, xh::server::standardServerSetup());
        // Only start() is inside the try: a runtime_error from it moves on to the next port, while
        // an exception from building the server leaves the constructor.
        try {
            port_ = server_->start();
            return;
        } catch (const std::runtime_error &) {
            server_.reset();
        }
    }
    qFatal("no free port in XH_TEST_PORTS (%d-%d)", range->first, range->second);
}

TestServer::~TestServer()
{
    db_.reset();
    server_->stop();
}

xh::server::Database &TestServer::db()
{
    // Opened on first use and kept until restart() or the destructor drops it; the next call after
    // a restart opens a new one from the new server's catalogue.
    if (!db_)
        db_ = server_->catalog().openConnection(demo_.accountSetId);
    return *db_;
}

void TestServer::restart(const std::function<void(xh::server::ServerConfig &)> &tweak,
                         const std::function<void(const QString &dataDir)> &whileStopped)
{
    // The test's connection goes first, then the server, so neither holds the database files open
    // when whileStopped changes them.
    db_.reset();
    server_.reset();
    if (whileStopped)
        whileStopped(dir_.path());
    // Starts from the settings the constructor left, its tweak included. This is a copy, so what
    // the tweak given here changes lasts until the next restart only. Taking port_ lets existing
    // TestClients reach the new server.
    xh::server::ServerConfig cfg = config_;
    cfg.port = port_;
    if (tweak)
        tweak(cfg);
    server_ = std::make_unique<xh::server::AppServer>(cfg, xh::server::standardServerSetup());
    port_ = server_->start();
}

int TestServer::addAccountSetCopy(const QString &name)
{
    const int first = demo_.accountSetId;
    const int copy = server_->catalog().createAccountSet(name);
    // createAccountSet() has to run before this, as it needs the live server and gives the number
    // used in the file name. If that is 2, accountset2.db and its -wal and -shm files are removed:
    // QFile::copy does not overwrite, and a leftover log must not be paired with the copied
    // database.
    restart({}, [&](const QString &dir) {
        const QDir d(dir);
        for (const char *tail : {"", "-wal", "-shm"})
            QFile::remove(d.filePath(QStringLiteral("accountset%1.db%2").arg(copy).arg(QLatin1String(tail))));
        if (!QFile::copy(d.filePath(QStringLiteral("accountset%1.db").arg(first)), d.filePath(QStringLiteral("accountset%1.db").arg(copy))))
            qFatal("cannot copy the account set");
    });
    return copy;
}

int TestServer::addOperator(const QString &name, const QString &password, bool admin)
{
    auto &d = db();
    d.exec(QStringLiteral("insert into aa_staff (tablecode, name, namecode, departmentid, loginflag, useflag, pwdhash) "
                          "values (?1, ?2, '', 2, 1, 0, ?3)"),
           {QStringLiteral("T%1").arg(d.scalar(QStringLiteral("select count(*) from aa_staff")).toInt() + 1), name,
            xh::server::hashPassword(password)});
    // Read before the next insert, which would replace it with the id of the aa_staffauthority
    // row.
    const int id = int(d.lastInsertId());
    if (admin)
        d.exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, 1)"), {id});
    return id;
}

int TestServer::addOperatorWith(const QString &name, const QString &password, int groupId, const QString &group, const QStringList &codes)
{
    auto &d = db();
    // Added without admin, so the group made below is the only one this function gives the
    // operator. The reference d stays good because addOperator() uses the same connection.
    const int staff = addOperator(name, password);
    d.exec(QStringLiteral("insert into xt_authority (authorityid, name) values (?1, ?2)"), {groupId, group});
    for (const QString &code : codes)
        d.exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {groupId, code});
    d.exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {staff, groupId});
    return staff;
}

void TestServer::setInteractivePasswordHash(int staffId, const QString &password)
{
    char hash[crypto_pwhash_STRBYTES];
    const QByteArray pw = password.toUtf8();
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure. The string crypto_pwhash_str writes is ASCII and carries its own salt and cost
    // settings, so the one column holds all that a check needs.
    if (sodium_init() < 0
        || crypto_pwhash_str(hash, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                             crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        qFatal("cannot hash a password");
    db().exec(QStringLiteral("update aa_staff set pwdhash=?1 where staffid=?2"), {QString::fromLatin1(hash), staffId});
}

TestClient::TestClient(int port, QString sessionId) : port_(port), sessionId_(std::move(sessionId))
{
    if (sessionId_.isEmpty())
        sessionId_ = QUuid::createUuid().toString().toUpper();
}

QJsonArray TestClient::texts(const QStringList &items)
{
    QJsonArray a;
    for (const QString &s : items)
        a.append(s);
    return a;
}

HttpReply TestClient::send(const char *verb, const QString &path, const QByteArray &body, const std::function<void()> &replyBegins)
{
    // Each call makes a new HTTP client; what ties calls together is the session id, sent as the
    // user name of the basic authentication.
    httplib::Client cli("127.0.0.1", port_);
    cli.set_basic_auth(sessionId_.toStdString(), "PC[<test> <linux> <()(Build2017080401)>]");
    // A call is waited for as long as a busy machine may take (a long condition took over
    // half a minute beside a full load); a server that never answers ends the test at CTest's
    // time limit instead.
    cli.set_read_timeout(300, 0);
    cli.set_write_timeout(300, 0);
    if (!source_.isEmpty())
        cli.set_interface(source_.toStdString());
    httplib::Request req;
    req.method = verb;
    req.path = path.toStdString();
    if (req.method == "POST") {
        req.body = body.toStdString();
        req.set_header("Content-Type", "application/json");
    }
    if (replyBegins)
        req.response_handler = [&replyBegins](const httplib::Response &) {
            replyBegins();
            // Returning true lets httplib go on to read the body; false would cancel the request.
            return true;
        };
    httplib::Result res = cli.send(req);
    HttpReply r;
    if (!res)
        return r;
    r.status = res->status;
    // A body that is not a JSON object becomes an empty one, so error() is then empty too and a
    // test has to look at status or result() as well.
    r.body = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    return r;
}

HttpReply TestClient::call(const QString &method, const QJsonArray &params)
{
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("params"), params}}).toJson(QJsonDocument::Compact);
    return send("POST", xh::protocol::MethodPath + method, body);
}

HttpReply TestClient::call(const QString &method, const QJsonArray &params, const std::function<void()> &replyBegins)
{
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("params"), params}}).toJson(QJsonDocument::Compact);
    return send("POST", xh::protocol::MethodPath + method, body, replyBegins);
}

HttpReply TestClient::provider()
{
    return send("GET", xh::protocol::ProviderPath, {});
}

HttpReply TestClient::login(int staffId, const QString &password, int accountSetId)
{
    const HttpReply open = call(QStringLiteral("XT_LoginAccout"), QJsonArray{accountSetId});
    // A nonempty first text counts as a refusal. That reply is returned as it is, and the user
    // login is not tried.
    if (open.status != 200 || !open.at(0).isEmpty())
        return open;
    return call(QStringLiteral("XT_LoginUser"),
                QJsonArray{texts({QStringLiteral("1"), QString::number(staffId), QString::number(staffId), password,
                                  QString::number(accountSetId), sessionId_})});
}

} // namespace xh::test
