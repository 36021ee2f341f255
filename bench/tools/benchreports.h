// The measure of a report of RE_AllReport against its own SQL: the whole call through the
// server (request, right, guard, dialect, statement, rows, JSON, reply read by a kept-alive
// client) beside the statement the engine translated and ran, read whole straight on SQLite
// with every value fetched. Medians of the runs, the two sides taking turns to go first; the
// ratio is server / SQLite from the same run. Links xh_testclient and PkgConfig::SQLITE3.
#pragma once

#include "benchclient.h"
#include "benchcore.h"
#include "benchrawdb.h"
#include "benchtiming.h"
#include "testserver.h"

#include "methods/report_engine.h"
#include "sql/dialect.h"
#include "sql/rights.h"
#include "sql/rowscope.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <sqlite3.h>

namespace xh::bench {

// Reads every row of the statement, every value, as a client of SQLite would; the rows
// (negative when no value was read at all).
inline qint64 ReadAllRows(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        qFatal("%s: %s", text.constData(), sqlite3_errmsg(db));
    qint64 rows = 0;
    size_t bytes = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                bytes += size_t(sqlite3_column_int64(st, i) & 1);
                break;
            case SQLITE_FLOAT:
                bytes += size_t(sqlite3_column_double(st, i) > 0);
                break;
            case SQLITE_TEXT:
                bytes += size_t(sqlite3_column_bytes(st, i));
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    return bytes > 0 ? rows : -rows;
}

// One report request (all eight elements) through the server and its statement on SQLite,
// written for the administrator (no row scopes); prints a line and gives the ratio.
inline double CompareReport(QTextStream &out, xh::test::TestServer &srv, RawClient &client, sqlite3 *raw,
                            const QList<xh::server::ReportDef> &defs, const QString &what, const QStringList &request, int repeats)
{
    QString sql;
    {
        const xh::server::sql::CallerScope caller(srv.demo().adminStaffId, true);
        for (const xh::server::ReportDef &d : defs)
            if (QString::number(d.family) == request.value(0) && QString::number(d.code) == request.value(1)) {
                QElapsedTimer t;
                t.start();
                sql = xh::server::reportStatement(d, request);
                out << "  (translated in " << MsSince(t) << " ms, " << sql.size() << " characters)\n";
            }
    }
    size_t replySize = 0;
    const auto viaServer = [&] {
        QElapsedTimer t;
        t.start();
        const std::string reply = client.call(QStringLiteral("RE_AllReport"), QJsonArray{xh::test::TestClient::texts(request)});
        const double ms = MsSince(t);
        replySize = reply.size();
        if (reply.find("\"rows\"") == std::string::npos)
            qFatal("no rows: %s", reply.substr(0, 300).c_str());
        return ms;
    };
    qint64 rows = 0;
    const auto viaSqlite = [&] {
        QElapsedTimer t;
        t.start();
        rows = ReadAllRows(raw, sql);
        return MsSince(t);
    };
    viaServer();
    viaSqlite();
    QList<double> server, sqlite;
    for (int i = 0; i < repeats; ++i) {
        if (i % 2) {
            server << viaServer();
            sqlite << viaSqlite();
        } else {
            sqlite << viaSqlite();
            server << viaServer();
        }
    }
    const double s = Median(server), q = Median(sqlite);
    out << QStringLiteral("%1: %2 rows (%6 KB of JSON); server %3 ms, SQLite %4 ms, ratio %5\n")
               .arg(what)
               .arg(rows)
               .arg(s, 0, 'f', 1)
               .arg(q, 0, 'f', 1)
               .arg(s / q, 0, 'f', 2)
               .arg(replySize / 1024);
    out.flush();
    return s / q;
}

// A benchmark of one family of reports: the data it seeds, what it counts of it, and the
// cases, each a whole request of RE_AllReport.
struct ReportBenchCase {
    QString what;
    QStringList request;
};
struct ReportBench {
    QString seed;      // run on the server's database
    QString countSql;  // a count of what the seed made, printed with `counted`
    QString counted;   // " stock movements of 2025"
    QList<xh::server::ReportDef> defs;
    QList<ReportBenchCase> cases;
};

// Runs a report benchmark as shipped: pinned to one processor (benchcore.h), a test server
// on XH_BENCH_PORT or a free port, its data seeded and copied for raw SQLite with the
// functions the translated statements call; each case compared (CompareReport) XH_REPEATS
// times (7), only the report code XH_ONLY when set; the largest ratio printed last.
inline int RunReportBench(int argc, char **argv, const ReportBench &b)
{
    const int core = PinBench();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    SetUpBenchServer(argc, argv);
    xh::test::TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << "; server, client and raw SQL on processor " << core
        << " (XH_BENCH_CORE); load " << LoadAverage() << Qt::endl;
    srv.db().execScript(b.seed);
    out << srv.db().scalar(b.countSql).toLongLong() << b.counted << "\n";

    const QString copy = QDir(srv.dataDir()).filePath(QStringLiteral("raw.db"));
    sqlite3 *raw = OpenRawCopy(srv, copy);
    // The functions the translated statements call, as on the server's connections.
    xh::server::sql::registerDialectFunctions(raw, {});
    xh::server::sql::registerRowScopeFunctions(raw);

    xh::test::TestClient login(srv.port());
    if (login.login(srv.demo().adminStaffId, xh::test::AdminPassword).at(0) != QLatin1String("0")) {
        out << "login failed\n";
        return 1;
    }
    RawClient client(srv.port(), login.sessionId());
    const int repeats = qEnvironmentVariableIsSet("XH_REPEATS") ? qEnvironmentVariableIntValue("XH_REPEATS") : 7;
    double worst = 0;
    for (const ReportBenchCase &c : b.cases) {
        if (qEnvironmentVariableIsSet("XH_ONLY") && c.request.value(1) != qEnvironmentVariable("XH_ONLY"))
            continue;
        worst = std::max(worst, CompareReport(out, srv, client, raw, b.defs, c.what, c.request, repeats));
    }
    out << QStringLiteral("largest ratio %1 (goal: 2)\n").arg(worst, 0, 'f', 2);
    sqlite3_close(raw);
    QFile::remove(copy);
    return 0;
}

} // namespace xh::bench
