// Every report of 统计报表 over a busy shop's ten years (busyshop.sql: 2,000 customers, 20,000
// products, 200,000 orders with 400,000 lines, 100,000 receipts and payments, 20,000 purchases,
// 1,000,000 stock movements, made by SQL on the demo account set), for a month, a year and ten
// years, each request as its window sends it: through the server (the whole call over HTTP on
// loopback: request, right, guard, dialect, statement, rows, JSON, the reply read by a
// kept-alive client) beside the best plain SQL for the same rows on the same file, read whole
// on SQLite with every value fetched (busycases.cpp). The rows of the two are compared equal
// first; then each side runs XH_REPEATS times (5; 3 when a run takes seconds), taking turns to
// go first, and the medians are printed with their ratio, server / plain SQL. A request whose
// answer would pass the cap of a report is to be refused: its time to the refusal is printed.
// Server, client and plain SQL run on one processor (benchcore.h: XH_BENCH_CORE, else the last
// one), printed at the start with the load.
//
// The data is made once and kept beside the program (busyshop-<key>.db, the key from the SQL
// and the schema), then copied into the test server's folder at every run; the server opens it
// as it opens any account set (the schema brought up to date, the statistics kept).
//
// Not part of the test command: run build/bench/busy_reports/bench_busy_reports. XH_ONLY=<family>
// or <family>/<code> runs those reports alone ("2", "3/11"); XH_REPEATS=<n> sets the runs;
// XH_PLAN=1 prints what SQLite plans for each side instead (2: with the server's statement; 3:
// times the server's count and statement read straight on SQLite beside the plain SQL).
#include "busycases.h"

#include "benchclient.h"
#include "benchcore.h"
#include "benchreports.h"
#include "benchtiming.h"
#include "testserver.h"

#include "methods/report_business.h"
#include "methods/report_money.h"
#include "methods/report_salary.h"
#include "methods/report_stock.h"
#include "methods/report_supply.h"
#include "sql/dialect.h"
#include "sql/rights.h"
#include "sql/rowscope.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <sqlite3.h>

using namespace xh::bench;

namespace {

void rawExec(sqlite3 *db, const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
        qFatal("%s\n%s", err, qPrintable(sql.left(300)));
}

QString generatorSql()
{
    QFile f(QStringLiteral(":/busyshop/busyshop.sql"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("busyshop.sql is not in the program");
    return QString::fromUtf8(f.readAll());
}

void replaceFile(const QString &from, const QString &to)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(suffix));
    if (!QFile::copy(from, to))
        qFatal("cannot copy %s to %s", qPrintable(from), qPrintable(to));
}

// Grows the account set at path by the generator, in one transaction.
void growAccountSet(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    rawExec(db, QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144; BEGIN;"));
    rawExec(db, generatorSql());
    rawExec(db, QStringLiteral("COMMIT; PRAGMA wal_checkpoint(TRUNCATE);"));
    sqlite3_close(db);
}

void signIn(xh::test::TestServer &srv, xh::test::TestClient &client)
{
    if (client.login(srv.demo().adminStaffId, xh::test::AdminPassword).at(0) != QLatin1String("0"))
        qFatal("login failed");
}

// A value of a row as both sides give it: null, a number, a text.
QVariant jsonCell(const QJsonValue &v)
{
    if (v.isNull() || v.isUndefined())
        return {};
    if (v.isDouble())
        return v.toDouble();
    if (v.isBool())
        return v.toBool() ? 1.0 : 0.0;
    return v.toString();
}

QList<QVariantList> serverRows(const std::string &reply)
{
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(reply))
                                .object()
                                .value(QStringLiteral("result"))
                                .toObject()
                                .value(QStringLiteral("rows"))
                                .toArray();
    QList<QVariantList> out;
    out.reserve(rows.size());
    for (const QJsonValue &r : rows) {
        QVariantList cells;
        for (const QJsonValue &c : r.toArray())
            cells << jsonCell(c);
        out << cells;
    }
    return out;
}

sqlite3_stmt *prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        qFatal("%s\n%s", sqlite3_errmsg(db), text.constData());
    return st;
}

QList<QVariantList> plainRows(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *st = prepare(db, sql);
    QList<QVariantList> out;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList cells;
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL:
                cells << QVariant();
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                cells << sqlite3_column_double(st, i);
                break;
            default:
                cells << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
                break;
            }
        }
        out << cells;
    }
    sqlite3_finalize(st);
    return out;
}

// Every row and every value read, as a client of SQLite reads them; the rows.
qint64 readPlain(sqlite3 *db, const QString &sql)
{
    return xh::bench::ReadAllRows(db, sql);
}

QString shown(const QVariantList &row)
{
    QStringList cells;
    for (const QVariant &v : row)
        cells << (v.isValid() ? v.toString() : QStringLiteral("null"));
    return cells.join(QLatin1Char('|')).left(300);
}

// The first difference of the two answers, empty when they are the same.
QString difference(const QList<QVariantList> &server, const QList<QVariantList> &plain)
{
    for (qsizetype r = 0; r < std::min(server.size(), plain.size()); ++r) {
        if (server[r].size() != plain[r].size())
            return QStringLiteral("row %1 has %2 columns from the server, %3 from the plain SQL").arg(r).arg(server[r].size()).arg(plain[r].size());
        for (qsizetype c = 0; c < server[r].size(); ++c) {
            const QVariant &a = server[r][c], &b = plain[r][c];
            const bool same = a.isValid() == b.isValid()
                              && (!a.isValid() || (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double ? a.toDouble() == b.toDouble()
                                                                                                                      : a.toString() == b.toString()));
            if (!same)
                return QStringLiteral("row %1 column %2:\n    server %3\n    plain  %4").arg(r).arg(c).arg(shown(server[r]), shown(plain[r]));
        }
    }
    if (server.size() != plain.size())
        return QStringLiteral("%1 rows from the server, %2 from the plain SQL").arg(server.size()).arg(plain.size());
    return {};
}

// The statement the server runs for a request, as the engine writes it for the administrator
// (rows: the count it runs first, if any).
QString serverStatement(xh::test::TestServer &srv, const QStringList &request, bool rows = false)
{
    static const QList<xh::server::ReportDef> defs = [] {
        QList<xh::server::ReportDef> d = xh::server::stockReports() + xh::server::supplyReports() + xh::server::moneyReports()
                                         + xh::server::businessReports();
        d << xh::server::salaryReport();
        return d;
    }();
    const xh::server::sql::CallerScope caller(srv.demo().adminStaffId, true);
    for (const xh::server::ReportDef &d : defs)
        if (QString::number(d.family) == request.value(0) && QString::number(d.code) == request.value(1))
            return rows ? xh::server::reportRowsStatement(d, request) : xh::server::reportStatement(d, request);
    return {};
}

// What SQLite plans for a statement, one line per step.
QString plan(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *st = prepare(db, QStringLiteral("explain query plan ") + sql);
    QStringList steps;
    while (sqlite3_step(st) == SQLITE_ROW)
        steps << QStringLiteral("    %1 %2").arg(sqlite3_column_int(st, 1)).arg(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))));
    sqlite3_finalize(st);
    return steps.join(QLatin1Char('\n'));
}

struct Outcome {
    double worst = 0;
    int differing = 0;
    int failed = 0;
};

void runCase(QTextStream &out, xh::test::TestServer &srv, RawClient &client, sqlite3 *raw, const BusyCase &c, int repeats, Outcome &outcome)
{
    if (qEnvironmentVariable("XH_PLAN") == QLatin1String("3")) {
        // Where the server's time goes: its count and its statement read straight on SQLite.
        const QString statement = serverStatement(srv, c.request), rows = serverStatement(srv, c.request, true);
        QList<double> count, read, plainRuns;
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer t;
            if (!rows.isEmpty()) {
                t.start();
                readPlain(raw, QStringLiteral("select count(*) from (select 1 from (%1) limit 300001)").arg(rows));
                count << MsSince(t);
            }
            t.start();
            readPlain(raw, statement);
            read << MsSince(t);
            if (!c.plain.isEmpty()) {
                t.start();
                readPlain(raw, c.plain);
                plainRuns << MsSince(t);
            }
        }
        out << QStringLiteral("%1, %2: count %3 ms, statement %4 ms, plain SQL %5 ms\n")
                   .arg(c.report, c.range)
                   .arg(Median(count), 0, 'f', 1)
                   .arg(Median(read), 0, 'f', 1)
                   .arg(Median(plainRuns), 0, 'f', 1);
        out.flush();
        return;
    }
    if (qEnvironmentVariableIsSet("XH_PLAN")) {
        const QString statement = serverStatement(srv, c.request);
        out << c.report << ", " << c.range << ":\n  server:\n" << plan(raw, statement) << "\n";
        if (qEnvironmentVariable("XH_PLAN") == QLatin1String("2"))
            out << "  " << statement << "\n";
        if (const QString rows = serverStatement(srv, c.request, true); !rows.isEmpty())
            out << "  server's count:\n" << plan(raw, QStringLiteral("select count(*) from (select 1 from (%1) limit 300001)").arg(rows)) << "\n";
        if (!c.plain.isEmpty())
            out << "  plain SQL:\n" << plan(raw, c.plain) << "\n";
        out.flush();
        return;
    }
    const QJsonArray params{xh::test::TestClient::texts(c.request)};
    const QString what = QStringLiteral("%1, %2").arg(c.report, c.range);
    int status = 0;
    size_t replySize = 0;
    const auto viaServer = [&] {
        QElapsedTimer t;
        t.start();
        const std::string reply = client.call(QStringLiteral("RE_AllReport"), params, status);
        const double ms = MsSince(t);
        replySize = reply.size();
        return std::pair{ms, reply};
    };
    if (c.plain.isEmpty()) {
        // Refused: more rows than a report answers. How soon, beside the least SQLite decides it
        // with where the case gives it (taking turns to go first)?
        QList<double> runs, floors;
        std::string reply;
        for (int i = 0; i < 3; ++i) {
            const auto floorRun = [&] {
                if (c.floor.isEmpty())
                    return;
                QElapsedTimer t;
                t.start();
                readPlain(raw, c.floor);
                floors << MsSince(t);
            };
            if (i % 2 == 1)
                floorRun();
            auto [ms, r] = viaServer();
            runs << ms;
            reply = r;
            if (i % 2 == 0)
                floorRun();
        }
        const bool refused = status == 413 && reply.find("报表结果超过") != std::string::npos;
        if (!refused)
            ++outcome.failed;
        const QString floor = floors.isEmpty() ? QString()
                                               : QStringLiteral("; its movements counted on SQLite %1 ms, ratio %2")
                                                     .arg(Median(floors), 0, 'f', 1)
                                                     .arg(Median(runs) / Median(floors), 0, 'f', 2);
        out << QStringLiteral("%1: %2 in %3 ms%4 (goal: half a second)\n")
                   .arg(what, refused ? QStringLiteral("refused") : QStringLiteral("NOT REFUSED (%1)").arg(status))
                   .arg(Median(runs), 0, 'f', 1)
                   .arg(floor);
        out.flush();
        return;
    }
    // The rows first, compared; they also warm both sides.
    auto [firstMs, reply] = viaServer();
    if (status != 200) {
        ++outcome.failed;
        out << what << ": FAILED " << status << " " << QString::fromStdString(reply.substr(0, 300)) << "\n";
        out.flush();
        return;
    }
    QElapsedTimer t;
    t.start();
    const QList<QVariantList> plain = plainRows(raw, c.plain);
    const double firstPlainMs = MsSince(t);
    const QString diff = difference(serverRows(reply), plain);
    reply.clear();
    reply.shrink_to_fit();
    if (!diff.isEmpty()) {
        ++outcome.differing;
        out << what << ": ROWS DIFFER, " << diff << "\n";
        out.flush();
        return;
    }
    const int runs = std::max(firstMs, firstPlainMs) > 3000 ? std::min(repeats, 3) : repeats;
    QList<double> server, sqlite;
    qint64 rows = 0;
    const auto viaPlain = [&] {
        QElapsedTimer p;
        p.start();
        rows = readPlain(raw, c.plain);
        return MsSince(p);
    };
    for (int i = 0; i < runs; ++i) {
        if (i % 2) {
            server << viaServer().first;
            sqlite << viaPlain();
        } else {
            sqlite << viaPlain();
            server << viaServer().first;
        }
    }
    const double s = Median(server), q = Median(sqlite);
    outcome.worst = std::max(outcome.worst, s / q);
    out << QStringLiteral("%1: %2 rows (%3 KB); server %4 ms, plain SQL %5 ms, ratio %6\n")
               .arg(what)
               .arg(std::abs(rows))
               .arg(replySize / 1024)
               .arg(s, 0, 'f', 1)
               .arg(q, 0, 'f', 1)
               .arg(s / q, 0, 'f', 2);
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    const int core = PinBench();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    SetUpBenchServer(argc, argv);
    xh::test::TestServer srv([](xh::server::ServerConfig &c) { c.keepAliveSeconds = 60; });
    out << "server on 127.0.0.1:" << srv.port() << "; server, client and plain SQL on processor " << core << " (XH_BENCH_CORE); load "
        << LoadAverage() << Qt::endl;

    // The busy shop: made once for this schema and generator, then copied in.
    const QString schema = srv.db().scalar(QStringLiteral("PRAGMA user_version")).toString();
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash((generatorSql() + schema).toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const QString kept = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("busyshop-%1.db").arg(key));
    const QString accountSet = QDir(srv.dataDir()).filePath(QStringLiteral("accountset1.db"));
    if (!QFile::exists(kept)) {
        QElapsedTimer t;
        t.start();
        srv.restart({}, [&](const QString &) { growAccountSet(accountSet); });
        const double grown = MsSince(t) / 1000;
        // The server opens it once (schema, statistics) before it is kept.
        xh::test::TestClient first(srv.port());
        signIn(srv, first);
        srv.restart({}, [&](const QString &) { replaceFile(accountSet, kept); });
        out << QStringLiteral("made the busy shop in %1 s (opened by the server in %2 s more); kept in %3\n")
                   .arg(grown, 0, 'f', 1)
                   .arg(MsSince(t) / 1000 - grown, 0, 'f', 1)
                   .arg(kept);
    } else {
        srv.restart({}, [&](const QString &) { replaceFile(kept, accountSet); });
        out << "the busy shop from " << kept << "\n";
    }
    xh::test::TestClient login(srv.port());
    signIn(srv, login);
    out << srv.db().scalar(QStringLiteral("select count(*) from st_move")).toLongLong() << " stock movements, "
        << srv.db().scalar(QStringLiteral("select count(*) from ss_service")).toLongLong() << " orders, "
        << srv.db().scalar(QStringLiteral("select count(*) from ac_charge")).toLongLong() << " receipts and payments" << Qt::endl;

    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(accountSet.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(accountSet));
    // The functions the server's statements call, for their plans (XH_PLAN=1 prints them, 2
    // with the statements, instead of measuring).
    xh::server::sql::registerDialectFunctions(raw, {});
    xh::server::sql::registerRowScopeFunctions(raw);
    RawClient client(srv.port(), login.sessionId());
    const int repeats = qEnvironmentVariableIsSet("XH_REPEATS") ? qEnvironmentVariableIntValue("XH_REPEATS") : 5;
    Outcome outcome;
    for (const BusyCase &c : busyCases())
        runCase(out, srv, client, raw, c, repeats, outcome);
    sqlite3_close(raw);
    out << QStringLiteral("largest ratio %1 (goal: 2); %2 with rows that differ, %3 failed; load %4\n")
               .arg(outcome.worst, 0, 'f', 2)
               .arg(outcome.differing)
               .arg(outcome.failed)
               .arg(LoadAverage());
    return outcome.differing || outcome.failed ? 1 : 0;
}
