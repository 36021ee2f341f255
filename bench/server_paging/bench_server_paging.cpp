// Paging through the server against the same work straight on SQLite, in one run:
//  1. 100-row pages of a 1,000,000-row table near its start and its end, beside the same
//     query read into a dataset on SQLite;
//  2. the customer list over 100,000 customers: a 200-row page and the full list, each
//     beside its floor: the same rows read by the C API and written as the same JSON
//     (rapidjson), no HTTP; and (2b) its page 1 read by an operator whose read rights and
//     hidden values the server decides for the call, beside the administrator;
//  3. paging the customer list by 1 and by 8 clients at once (a 30-row page and its counts
//     a step), beside the same page and count on 1 and 8 raw SQLite connections: the
//     server's 8-to-1 ratio beside SQLite's own on this machine at this moment;
//  4. the page counts of both;
//  5. a 200-row page of each table beside its SELECT read into a dataset on SQLite, many
//     times over, alternating (the ratio the server's fixed cost per call shows in);
//  6. a trivial call (the page counts of a small table) by 8 and by 64 clients at once for a
//     few seconds, calls per second, beside a bare HTTP server of the same library answering
//     a reply of the same size.
// Everything but part 3 runs on one processor (benchcore.h), printed at the start.
// The server side is the whole call over HTTP on loopback: request, guard, dialect,
// statement, JSON, reply received by a kept-alive client. Not part of the test command:
// run build/bench/server_paging/bench_server_paging.
#include "benchclient.h"
#include "benchcore.h"
#include "benchport.h"
#include "benchtiming.h"
#include "testserver.h"

#include "core/fragments.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTextStream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <atomic>
#include <functional>
#include <sqlite3.h>
#include <thread>
#include <vector>

using namespace xh::test;

namespace {
// Rows must stay a multiple of PageSize: 1,000,000 / 100 gives 10,000 full pages, and part 1 ends
// the run with 1 when the last of them does not hold exactly PageSize rows.
constexpr int Rows = 1000000;
constexpr int PageSize = 100;
constexpr int Repeats = 5;
// Large enough for the deepest page asked of the customer list, page 250 of 200 rows, which needs
// 50,000 customers. The random page numbers of part 3 are also derived from it.
constexpr int Customers = 100000;

const QString Table = QStringLiteral("bench_goods");
const QString Fields = QStringLiteral("goodsid,tablecode,name,price,createdate");
const QString Order = QStringLiteral("goodsid asc");
// Matches the whole table: the fill leaves useflag out, so every row takes its default 0, and the
// page count follows from Rows alone.
const QString Where = QStringLiteral("useflag=0");

// The columns the customer list shows.
const QString CustomerFields = QStringLiteral(
    "a.useflag,a.companyid,a.tablecode,a.name,a.linkman,a.phone,a.adr,a.by_area,a.by_salesman,a.by_customertype,a.ar,a.balance,a.startdate");

// The floor: the rows read by the C API and written as the same JSON, nothing else.
size_t floorJson(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    // A statement that does not compile ends the process through qFatal, so there is no error
    // return for callers to check.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        qFatal("%s: %s", text.constData(), sqlite3_errmsg(db));
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    // The column count is known once the statement is prepared, before any row is read. It serves
    // the row loop and the column list written after it, so an empty result still gets its
    // columns.
    const int n = sqlite3_column_count(st);
    w.StartObject();
    w.Key("rows");
    w.StartArray();
    while (sqlite3_step(st) == SQLITE_ROW) {
        w.StartArray();
        for (int i = 0; i < n; ++i) {
            // The type is asked before a value is fetched, because SQLite leaves it undefined once
            // a fetch has converted the value. Integers and floats stay JSON numbers, text becomes
            // a string, and NULL as well as blobs end in the default branch as null.
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                w.Int64(sqlite3_column_int64(st, i));
                break;
            case SQLITE_FLOAT:
                w.Double(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT:
                // The length comes from SQLite, so the writer need not search for the terminator.
                // The text pointer holds until the next step, and by then the writer has put the
                // characters into buf.
                w.String(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), rapidjson::SizeType(sqlite3_column_bytes(st, i)));
                break;
            default:
                w.Null();
            }
        }
        w.EndArray();
    }
    w.EndArray();
    w.Key("columns");
    w.StartArray();
    for (int i = 0; i < n; ++i) {
        w.StartObject();
        w.Key("name");
        w.String(sqlite3_column_name(st, i));
        w.Key("type");
        // The type is a fixed word, whatever the column holds: callers use the size of this JSON
        // and never parse it.
        w.String("text");
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    sqlite3_finalize(st);
    // The size lets the caller check that the floor wrote about as much as the server did. The
    // JSON itself is dropped with buf.
    return buf.GetSize();
}
// Steps of paging made by n workers at once in the given seconds, per second; each worker
// runs step loops until told to stop and returns how many it made.
double pagingSteps(int n, int seconds, const std::function<qint64(int, const std::atomic<bool> &)> &worker)
{
    std::atomic<bool> stop{false};
    // One slot per worker, sized before the threads start: each thread writes its own element, so
    // no lock is needed, and the sums are read after the joins.
    std::vector<qint64> done(size_t(n), 0);
    std::vector<std::thread> threads;
    QElapsedTimer t;
    // The clock starts before the threads and is read after the last join, so steps finished after
    // the stop count in both the total and the time. With 3 s asked, 1220 steps and the last join
    // at 3.05 s, the result is 1220 / 3.05 = 400 steps per second.
    t.start();
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&, i] { done[size_t(i)] = worker(i, stop); });
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread &th : threads)
        th.join();
    const double elapsed = double(t.nsecsElapsed()) / 1e9;
    qint64 total = 0;
    for (const qint64 d : done)
        total += d;
    return double(total) / elapsed;
}

// One client of the list window: a random 30-row page of the customer list and its counts.
qint64 serverPaging(int port, const QString &session, const std::atomic<bool> &stop)
{
    xh::bench::RawClient client(port, session, 120);
    // Seeded from the session, so clients with different sessions walk through different pages
    // instead of asking for the same ones in step.
    QRandomGenerator rng(quint32(qHash(session)));
    qint64 steps = 0;
    // The flag is looked at between steps, so a step that has begun is finished, counts included,
    // and is counted.
    while (!stop) {
        // bounded(3333) gives 0 to 3332, so pages 1 to 3333 are asked for. The last ends at row
        // 99,990, which keeps every page full. This relies on the page size setting being 30, as
        // part 3 sets it before starting the clients: the request carries a page number but no
        // size.
        const QString page = QString::number(1 + rng.bounded(Customers / 30));
        client.call(QStringLiteral("AA_GetDataSet"),
                    QJsonArray{TestClient::texts({QStringLiteral("1"), QStringLiteral("v_aa_customerlist a"), CustomerFields,
                                                  QStringLiteral("companyid asc"), page, QStringLiteral("1=1")})});
        client.call(QStringLiteral("AA_GetRowsPages"),
                    QJsonArray{TestClient::texts({QStringLiteral("2"), QStringLiteral("v_aa_customerlist a"), QStringLiteral("*"),
                                                  QStringLiteral("companyid asc"), page, QStringLiteral("1=1")})});
        ++steps;
    }
    return steps;
}

// The same steps on a raw SQLite connection of its own: the page's rows read, then the count.
qint64 rawPaging(const QString &file, const std::atomic<bool> &stop)
{
    sqlite3 *conn = nullptr;
    // NOMUTEX drops SQLite's lock on the connection, which is allowed because the connection never
    // leaves this thread. A connection shared between workers would need that lock.
    if (sqlite3_open_v2(file.toUtf8().constData(), &conn, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    // The offset is a bound parameter, so the statement is compiled once and the loop measures
    // running it, not parsing it.
    const QByteArray pageSql = QStringLiteral("select %1 from v_aa_customerlist a where 1=1 order by companyid asc limit 30 offset ?1")
                                   .arg(CustomerFields)
                                   .toUtf8();
    // Counts on aa_company itself with customer=1, without going through the view that the page
    // reads.
    const QByteArray countSql = QByteArrayLiteral("select count(*) from aa_company a where a.customer=1");
    sqlite3_stmt *page = nullptr, *count = nullptr;
    if (sqlite3_prepare_v2(conn, pageSql.constData(), -1, &page, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(conn, countSql.constData(), -1, &count, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(conn));
    // Connections open at the same time have different addresses, so the workers get different
    // page sequences. The sequences also differ from run to run.
    QRandomGenerator rng{quint32(reinterpret_cast<quintptr>(conn))};
    qint64 steps = 0;
    size_t bytes = 0;
    while (!stop) {
        // Offsets run from 0 to 3332 * 30 = 99,960, the same range as pages 1 to 3333 in
        // serverPaging.
        sqlite3_bind_int64(page, 1, qint64(rng.bounded(Customers / 30)) * 30);
        // Asking for the byte count makes SQLite produce each value, turning numbers into text on
        // the way. Stepping alone would leave columns unread.
        while (sqlite3_step(page) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(page); ++i)
                bytes += size_t(sqlite3_column_bytes(page, i));
        // The statement must be reset before the next bind, which SQLite refuses on a statement
        // that has been stepped and not reset. Resetting also ends the read that the statement
        // holds open.
        sqlite3_reset(page);
        while (sqlite3_step(count) == SQLITE_ROW)
            bytes += size_t(sqlite3_column_int64(count, 0));
        sqlite3_reset(count);
        ++steps;
    }
    // Both statements go before the connection, since sqlite3_close refuses to close while a
    // statement is left.
    sqlite3_finalize(page);
    sqlite3_finalize(count);
    sqlite3_close(conn);
    // A worker that read nothing reports no steps, so an empty table or view shows as 0 steps per
    // second instead of a very high rate.
    return bytes > 0 ? steps : 0;
}

QString loadAverage()
{
    return xh::bench::LoadAverage();
}

// Calls per second that n clients make at once for the given seconds, each with a kept-alive
// connection of its own sending the same request again and again.
double callsPerSecond(int port, int n, int seconds, const std::string &path, const std::string &body, const std::string &session)
{
    std::atomic<bool> stop{false};
    // Shared by the client threads. Failures are kept apart, so the rate returned covers
    // successful calls alone.
    std::atomic<qint64> calls{0}, failed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&] {
            httplib::Client cli("127.0.0.1", port);
            cli.set_keep_alive(true);
            // Sends small requests at once instead of letting TCP hold them back to merge them, a
            // wait that could outweigh the call being measured.
            cli.set_tcp_nodelay(true);
            cli.set_read_timeout(60, 0);
            // The session id travels as the user name of basic authentication. The bare server of
            // part 6 receives the same header and does not look at it.
            cli.set_basic_auth(session, "PC[<bench>]");
            qint64 mine = 0;
            while (!stop) {
                auto res = cli.Post(path, body, "application/json");
                // A result is empty when the exchange itself failed, so it is tested before its
                // status. Anything but 200 counts as a failure.
                if (res && res->status == 200) {
                    ++mine;
                } else if (++failed <= 3) {
                    qWarning("port %d, %d clients: a call failed: %s", port, n,
                             res ? qPrintable(QStringLiteral("status %1 %2").arg(res->status).arg(QString::fromStdString(res->body)))
                                 : httplib::to_string(res.error()).c_str());
                }
            }
            // Each thread counts in a local variable and adds it once, so the clients do not
            // contend for the shared counter during the run.
            calls += mine;
        });
    QElapsedTimer t;
    t.start();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread &th : threads)
        th.join();
    if (failed > 0)
        qWarning("%lld calls failed", qint64(failed));
    // The time is read after the joins, so it includes the calls still under way when the flag was
    // set.
    return double(calls) / (double(t.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    xh::bench::SetUpBenchServer(argc, argv);
    const int core = xh::bench::PinBench(); // before the server's threads are made
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << "; server, clients and baselines on processor " << core
        << " (XH_BENCH_CORE), but for part 3; load " << loadAverage() << Qt::endl;
    // The test's own connection to the database. The direct queries run on it, and so do the
    // updates of the pagesize setting, by which each part chooses the page size before it sends
    // requests.
    auto &db = srv.db();
    QElapsedTimer fill;
    fill.start();
    // QString::arg takes the %04, %06 and %07 of the SQL printf calls for place markers 4, 6 and
    // 7. Three arguments fill the lowest markers, %1 to %3, and leave those alone; a fourth .arg
    // would overwrite the %04 and spoil the phone numbers. A modulo such as i % 500 is untouched
    // because a space follows the sign.
    db.execScript(QStringLiteral(
        "create table bench_goods (goodsid integer primary key, tablecode text, name text, price numeric, "
        "createdate datetime, useflag boolean not null default 0);"
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into bench_goods (goodsid, tablecode, name, price, createdate) "
        "select i, printf('G%07d', i), '产品' || i, (i % 1000) / 10.0, '2017-08-01 14:05:00' from n;"
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %2) "
        "insert into aa_company (tablecode, name, namecode, linkman, phone, adr, areaid, customertypeid, salesmanid, customer, "
        "disc, ar, balance, startdate) "
        "select printf('KB%06d', i), '客户' || i || '广告有限公司', 'KH' || i, '联系人' || (i % 500), printf('1380000%04d', i % 10000), "
        "'福州市测试路' || i || '号', 1 + i % 4, 2 + i % 4, 2, 1, 1, (i % 977) * 10.5, (i % 313) - 100.25, '2017-08-01' from n;"
        "update xt_accountset set cfgvalues='%3' where cfgkey='pagesize';")
                      .arg(Rows)
                      .arg(Customers)
                      .arg(PageSize));
    out << "tables of " << Rows << " goods and " << Customers << " customers made in " << fill.elapsed() << " ms\n";

    TestClient client(srv.port());
    if (client.login(srv.demo().adminStaffId, AdminPassword).at(0) != QLatin1String("0")) {
        out << "login failed\n";
        return 1;
    }
    // Must come after the login, since it reuses the session id that the login gave to client.
    xh::bench::RawClient raw(srv.port(), client.sessionId(), 120);

    // 1. Pages of the large table.
    const int lastPage = Rows / PageSize;
    // Three pages from each end: 1 to 3, and 9998 to 10,000. SQLite walks over the rows an offset
    // skips, 999,900 of them for the last page, so the two ends show the cheapest and the dearest
    // reads.
    const QList<int> pages = {1, 2, 3, lastPage - 2, lastPage - 1, lastPage};
    out << "\n1. " << PageSize << "-row pages of " << Rows << " rows: server (HTTP) vs the query read into a dataset on SQLite\n";
    out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("page"), 8).arg(QStringLiteral("server ms"), 12)
               .arg(QStringLiteral("sqlite ms"), 12).arg(QStringLiteral("ratio"), 8);
    QList<double> ratios;
    for (int page : pages) {
        QList<double> viaServer, direct;
        // Server and SQLite take turns within each repeat, so a change in the machine's speed
        // during the run falls on both sides.
        for (int r = 0; r < Repeats; ++r) {
            QElapsedTimer t;
            t.start();
            const std::string reply = raw.call(QStringLiteral("AA_GetDataSet"),
                                               QJsonArray{TestClient::texts({QStringLiteral("1"), Table, Fields, Order,
                                                                             QString::number(page), Where})});
            viaServer << xh::bench::MsSince(t);
            // A plausibility check made after the clock is read: 100 rows at 40 bytes or more make
            // at least 4,000 bytes. A shorter reply, such as an error message, ends the run
            // instead of passing for a fast page.
            if (reply.size() < size_t(PageSize) * 40)
                return 1;
            t.restart();
            // The four-string arg fills %1 to %4 in one pass, then the numbers fill %5 and %6. The
            // offset for page 10,000 is 9,999 * 100 = 999,900.
            const xh::DataSet ds = db.query(QStringLiteral("select %1 from %2 where %3 order by %4 limit %5 offset %6")
                                                .arg(Fields, Table, Where, Order)
                                                .arg(PageSize)
                                                .arg(qint64(page - 1) * PageSize));
            direct << xh::bench::MsSince(t);
            if (ds.rowCount() != PageSize)
                return 1;
        }
        const double s = xh::bench::Median(viaServer), d = xh::bench::Median(direct);
        // One ratio per page, from the two medians. The line below the table is the median of
        // these six, so a single odd page does not decide it.
        ratios << s / d;
        out << QStringLiteral("%1 %2 %3 %4\n").arg(page, 8).arg(s, 12, 'f', 3).arg(d, 12, 'f', 3).arg(s / d, 8, 'f', 2);
    }
    out << "median ratio server/sqlite: " << QString::number(xh::bench::Median(ratios), 'f', 2) << "\n";

    // 2. The customer list: a 200-row page and the full list against the C-API floor.
    out << "\n2. customer list of " << Customers << " customers: server (HTTP) vs the C-API floor (same rows, same JSON)\n";
    // A read-only connection of its own to the account set's file, used by floorJson and closed
    // after the last case.
    sqlite3 *floorDb = nullptr;
    sqlite3_open_v2(QDir(srv.dataDir()).filePath(QStringLiteral("accountset1.db")).toUtf8().constData(), &floorDb,
                    SQLITE_OPEN_READONLY, nullptr);
    const QString view = QStringLiteral("v_aa_customerlist a");
    const QString order = QStringLiteral("companyid asc");
    // One row of the table. Mode 1 asks for a page and mode 0 for the whole list. page and the
    // limit and offset inside floorSql are written separately and must describe the same rows.
    struct Case {
        QString name;
        QString mode;
        int page;
        QString floorSql;
    };
    const QString select = QStringLiteral("select %1 from %2 where 1=1 order by %3").arg(CustomerFields, view, order);
    // Has to agree with the limit 200 written in the cases and in the streamRead options below;
    // with another setting the two sides would read different numbers of rows.
    db.exec(QStringLiteral("update xt_accountset set cfgvalues='200' where cfgkey='pagesize'"));
    const QList<Case> cases = {
        {QStringLiteral("200-row page 1"), QStringLiteral("1"), 1, select + QStringLiteral(" limit 200 offset 0")},
        {QStringLiteral("200-row page 250"), QStringLiteral("1"), 250, select + QStringLiteral(" limit 200 offset 49800")},
        {QStringLiteral("full list"), QStringLiteral("0"), 1, select},
    };
    out << QStringLiteral("%1 %2 %3 %4 %5\n").arg(QStringLiteral("call"), -18).arg(QStringLiteral("server ms"), 11)
               .arg(QStringLiteral("floor ms"), 10).arg(QStringLiteral("ratio"), 7).arg(QStringLiteral("reply KB"), 10);
    for (const Case &c : cases) {
        QList<double> viaServer, viaFloor;
        size_t bytes = 0;
        for (int r = 0; r < Repeats; ++r) {
            QElapsedTimer t;
            t.start();
            const std::string reply = raw.call(QStringLiteral("AA_GetDataSet"),
                                               QJsonArray{TestClient::texts({c.mode, view, CustomerFields, order, QString::number(c.page),
                                                                             QStringLiteral("1=1")})});
            viaServer << xh::bench::MsSince(t);
            bytes = reply.size();
            t.restart();
            const size_t floorBytes = floorJson(floorDb, c.floorSql);
            viaFloor << xh::bench::MsSince(t);
            // The sizes must be within a factor of two of each other. A 60,000-byte reply needs a
            // floor between 30,000 and 120,000 bytes, which catches an error reply or a wrong page
            // size while leaving room for differences in the JSON.
            if (floorBytes * 2 < bytes || bytes * 2 < floorBytes)
                qFatal("the floor wrote %zu bytes, the server %zu", floorBytes, bytes);
        }
        // With XH_BENCH_VERBOSE set, the same read is timed twice more with fewer layers: the
        // server's call made in this process, then streamRead alone. The differences show where
        // the time of the full call goes.
        if (qEnvironmentVariableIsSet("XH_BENCH_VERBOSE")) {
            QList<double> inProcess;
            for (int r = 0; r < Repeats; ++r) {
                QElapsedTimer t;
                t.start();
                const auto res = srv.server().call(client.sessionId(), QStringLiteral("PC[<bench>]"), QStringLiteral("AA_GetDataSet"),
                                                   QJsonArray{TestClient::texts({c.mode, view, CustomerFields, order, QString::number(c.page),
                                                                                 QStringLiteral("1=1")})});
                inProcess << xh::bench::MsSince(t);
            }
            out << "  without HTTP: " << xh::bench::Median(inProcess) << " ms\n";
            QList<double> onTestConnection;
            for (int r = 0; r < Repeats; ++r) {
                QElapsedTimer t;
                t.start();
                xh::server::JsonBuffer o;
                xh::server::ReadOptions opt;
                // Without a limit set, the options stay at their defaults, which is the full-list
                // case. select carries no limit of its own, so paging comes from here.
                if (c.mode == QLatin1String("1")) {
                    opt.limit = 200;
                    opt.offset = (c.page - 1) * 200;
                }
                xh::server::streamRead(db, select, opt, o);
                onTestConnection << xh::bench::MsSince(t);
            }
            out << "  streamRead on the test's connection: " << xh::bench::Median(onTestConnection) << " ms\n";
        }
        const double s = xh::bench::Median(viaServer), f = xh::bench::Median(viaFloor);
        out << QStringLiteral("%1 %2 %3 %4 %5\n").arg(c.name, -18).arg(s, 11, 'f', 2).arg(f, 10, 'f', 2).arg(s / f, 7, 'f', 2)
                   .arg(double(bytes) / 1024, 10, 'f', 0);
    }
    sqlite3_close(floorDb);

    // 2b. The same 200-row page 1 read by an operator whose rights the server looks up for the
    // call (客户目录's browse right and 查看往来余款: the tables he may read, the balances he
    // reads as null), beside the administrator, alternating.
    {
        const int clerk = srv.addOperator(QStringLiteral("查询员"), QStringLiteral("pw-b"));
        // Authority 90 ties the parts together: its two detail rows name the rights, and the last
        // insert gives it to the staff id that addOperator returned.
        db.execScript(QStringLiteral("insert into xt_authority (authorityid, name) values (90, '查询'); "
                                     "insert into xt_authoritydetail (authorityid, tablecode) values (90, '0101103'), (90, '2001602'); "
                                     "insert into aa_staffauthority (staffid, authorityid) values (%1, 90);")
                          .arg(clerk));
        TestClient clerkClient(srv.port());
        if (clerkClient.login(clerk, QStringLiteral("pw-b")).at(0) != QLatin1String("0"))
            qFatal("login failed");
        xh::bench::RawClient clerkRaw(srv.port(), clerkClient.sessionId(), 120);
        // Built once and sent by both users, so the session behind the call is the only difference
        // between the two timings.
        const QJsonArray page{TestClient::texts({QStringLiteral("1"), view, CustomerFields, order, QStringLiteral("1"), QStringLiteral("1=1")})};
        QList<double> asAdmin, asClerk;
        for (int r = 0; r < Repeats * 4; ++r) {
            QElapsedTimer t;
            t.start();
            raw.call(QStringLiteral("AA_GetDataSet"), page);
            asAdmin << xh::bench::MsSince(t);
            t.restart();
            const std::string reply = clerkRaw.call(QStringLiteral("AA_GetDataSet"), page);
            asClerk << xh::bench::MsSince(t);
            // 200 rows at 40 bytes make 8,000 bytes. A shorter reply, for instance a refusal,
            // would make the operator look fast, so the run stops.
            if (reply.size() < 200 * 40)
                qFatal("the operator read no page");
        }
        const double a = xh::bench::Median(asAdmin), c = xh::bench::Median(asClerk);
        out << "\n2b. the 200-row page 1 of the customer list, an operator with its rights / the administrator: "
            << QString::number(c, 'f', 2) << " ms / " << QString::number(a, 'f', 2) << " ms = " << QString::number(c / a, 'f', 2) << "\n";
        db.exec(QStringLiteral("update xt_accountset set cfgvalues='200' where cfgkey='pagesize'"));
    }

    // 3. Paging by 1 and by 8 clients at once, beside 1 and 8 raw SQLite connections.
    xh::bench::UnpinBench();
    {
        // XH_BENCH_SECONDS replaces the default of 3 s per measurement. Four measurements follow
        // one after another, so the default part takes about 12 s.
        const int seconds = qEnvironmentVariableIsSet("XH_BENCH_SECONDS") ? qEnvironmentVariableIntValue("XH_BENCH_SECONDS") : 3;
        // Must equal the limit 30 in rawPaging and the 30 that serverPaging divides Customers by.
        db.exec(QStringLiteral("update xt_accountset set cfgvalues='30' where cfgkey='pagesize'"));
        out << "\n3. paging the customer list (a 30-row page and its counts a step) for " << seconds
            << " s: 1 and 8 clients at once, beside 1 and 8 raw SQLite connections running the same page and count\n";
        std::vector<QString> sessions;
        // The eight sessions are made before any measurement, so logins are not timed. Each worker
        // picks its own by index; the run with one client uses the first.
        for (int c = 0; c < 8; ++c) {
            TestClient other(srv.port());
            if (other.login(srv.demo().adminStaffId, AdminPassword).at(0) != QLatin1String("0"))
                qFatal("login failed");
            sessions.push_back(other.sessionId());
        }
        const QString dbFile = QDir(srv.dataDir()).filePath(QStringLiteral("accountset1.db"));
        const double server1 = pagingSteps(1, seconds, [&](int c, const std::atomic<bool> &stop) { return serverPaging(srv.port(), sessions[size_t(c)], stop); });
        const double server8 = pagingSteps(8, seconds, [&](int c, const std::atomic<bool> &stop) { return serverPaging(srv.port(), sessions[size_t(c)], stop); });
        // The worker index is ignored here, because rawPaging opens a connection of its own on
        // every call.
        const double raw1 = pagingSteps(1, seconds, [&](int, const std::atomic<bool> &stop) { return rawPaging(dbFile, stop); });
        const double raw8 = pagingSteps(8, seconds, [&](int, const std::atomic<bool> &stop) { return rawPaging(dbFile, stop); });
        out << QStringLiteral("%1 %2 %3 %4\n").arg(QString(), -16).arg(QStringLiteral("1: steps/s"), 12).arg(QStringLiteral("8: steps/s"), 12)
                   .arg(QStringLiteral("8 / 1"), 8);
        out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("server (HTTP)"), -16).arg(server1, 12, 'f', 1).arg(server8, 12, 'f', 1)
                   .arg(server8 / server1, 8, 'f', 2);
        out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("raw SQLite"), -16).arg(raw1, 12, 'f', 1).arg(raw8, 12, 'f', 1)
                   .arg(raw8 / raw1, 8, 'f', 2);
        // An example with made-up rates: a server going from 400 to 1600 steps/s scales by 4, raw
        // SQLite going from 1000 to 5000 scales by 5, and the line prints 4 / 5 = 0.80.
        out << QStringLiteral("the server's 8-client ratio is %1 of raw SQLite's own (the machine's scaling is the ceiling); load %2\n")
                   .arg((server8 / server1) / (raw8 / raw1), 0, 'f', 2)
                   .arg(loadAverage());
    }

    // Part 3 ran on all processors so that clients could work side by side. The parts from here on
    // return to one, as in parts 1 and 2.
    xh::bench::PinBench();
    // 4. Page counts.
    out << "\n4. page counts (AA_GetRowsPages)\n";
    // The page size setting is still 30 from part 3, so the goods table counts as 33,334 pages
    // here: 33,333 full ones and a last one of 10 rows.
    for (const auto &[table, where] : {std::pair{Table, Where}, std::pair{view, QStringLiteral("1=1")}}) {
        QList<double> times;
        std::string reply;
        for (int r = 0; r < Repeats; ++r) {
            QElapsedTimer t;
            t.start();
            reply = raw.call(QStringLiteral("AA_GetRowsPages"),
                             QJsonArray{TestClient::texts({QStringLiteral("2"), table, QStringLiteral("*"), QString(), QStringLiteral("1"), where})});
            times << xh::bench::MsSince(t);
        }
        out << QStringLiteral("%1 %2 ms  %3\n").arg(table, -22).arg(xh::bench::Median(times), 8, 'f', 2).arg(QString::fromStdString(reply));
    }

    // 5. A 200-row page beside its SELECT.
    {
        // An odd number of runs leaves one middle value for the median. The number is high because
        // these calls are short and single timings scatter.
        constexpr int Runs = 201;
        db.exec(QStringLiteral("update xt_accountset set cfgvalues='200' where cfgkey='pagesize'"));
        out << "\n5. 200-row pages beside their SELECT read into a dataset on SQLite (median of " << Runs
            << " alternating runs, processor " << core << ", load " << loadAverage() << ")\n";
        out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("page"), -32).arg(QStringLiteral("server ms"), 10)
                   .arg(QStringLiteral("SELECT ms"), 10).arg(QStringLiteral("ratio"), 7);
        struct PageCase {
            QString name, table, fields, order, where;
            int page;
        };
        const QList<PageCase> pageCases = {
            {QStringLiteral("goods, page 1"), Table, Fields, Order, Where, 1},
            {QStringLiteral("goods, page 2,500"), Table, Fields, Order, Where, 2500},
            {QStringLiteral("customer list, page 1"), view, CustomerFields, order, QStringLiteral("1=1"), 1},
            {QStringLiteral("customer list, page 100"), view, CustomerFields, order, QStringLiteral("1=1"), 100},
        };
        for (const PageCase &c : pageCases) {
            // Request and SQL are built before the loop, so neither timing includes building them.
            // Both must name the same rows: page 2,500 is offset 2,499 * 200 = 499,800.
            const QJsonArray request{TestClient::texts({QStringLiteral("1"), c.table, c.fields, c.order, QString::number(c.page), c.where})};
            const QString selectSql = QStringLiteral("select %1 from %2 where %3 order by %4 limit 200 offset %5")
                                          .arg(c.fields, c.table, c.where, c.order)
                                          .arg(qint64(c.page - 1) * 200);
            QList<double> viaServer, direct;
            for (int r = 0; r < Runs; ++r) {
                QElapsedTimer t;
                t.start();
                const std::string reply = raw.call(QStringLiteral("AA_GetDataSet"), request);
                viaServer << xh::bench::MsSince(t);
                t.restart();
                const xh::DataSet ds = db.query(selectSql);
                direct << xh::bench::MsSince(t);
                // Checked after both clocks are read. The SELECT must give exactly 200 rows and
                // the reply at least 4,000 bytes, otherwise the ratio would compare different
                // work.
                if (ds.rowCount() != 200 || reply.size() < 200 * 20)
                    qFatal("%s: %lld rows, %zu bytes", qPrintable(c.name), qint64(ds.rowCount()), reply.size());
            }
            const double sv = xh::bench::Median(viaServer), d = xh::bench::Median(direct);
            out << QStringLiteral("%1 %2 %3 %4\n").arg(c.name, -32).arg(sv, 10, 'f', 3).arg(d, 10, 'f', 3).arg(sv / d, 7, 'f', 2);
        }
        out << "(goal: a page within 1.5 times its SELECT)\n";
    }

    // 6. A trivial call's throughput beside a bare HTTP server of the same library.
    {
        const int seconds = qEnvironmentVariableIsSet("XH_BENCH_SECONDS") ? qEnvironmentVariableIntValue("XH_BENCH_SECONDS") : 3;
        // The body is put together here because callsPerSecond posts through httplib directly, not
        // through RawClient. Its parameters have to match those of the sample call below, whose
        // reply the bare server repeats.
        const std::string trivialBody =
            QJsonDocument(QJsonObject{{QStringLiteral("params"),
                                       QJsonArray{TestClient::texts({QStringLiteral("2"), QStringLiteral("aa_department"), QStringLiteral("*"),
                                                                     QString(), QStringLiteral("1"), QString()})}}})
                .toJson(QJsonDocument::Compact)
                .toStdString();
        const std::string trivialPath = "/datasnap/rest/TServerMethods1/AA_GetRowsPages";
        const std::string session = client.sessionId().toStdString();
        // A real reply of the server, taken once, so both servers send a body of the same size.
        // The bare handler refers to it without copying, so it must outlive that server's thread,
        // which is joined at the end of this block.
        const std::string sample = raw.call(QStringLiteral("AA_GetRowsPages"),
                                            QJsonArray{TestClient::texts({QStringLiteral("2"), QStringLiteral("aa_department"),
                                                                          QStringLiteral("*"), QString(), QStringLiteral("1"), QString()})});
        // The bare server: the library's own threads (one per connection at most, as many as
        // there are clients), the same reply for every request.
        httplib::Server bare;
        // A kept-alive connection holds a pool thread while it is open, so the pool must be larger
        // than the 64 clients of the second round; with fewer threads some clients would wait for
        // others to finish. httplib deletes the pool itself.
        bare.new_task_queue = [] { return new httplib::ThreadPool(80); };
        bare.set_tcp_nodelay(true); // as the server's sockets
        bare.set_keep_alive_max_count(1000);
        bare.Post(trivialPath, [&sample](const httplib::Request &, httplib::Response &res) {
            res.set_content(sample, "application/json; charset=utf-8");
        });
        // Binding comes first and on this thread, so the port number is known before the listener
        // starts.
        const int barePort = bare.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        std::thread bareThread([&bare] { bare.listen_after_bind(); });
        // Waits until the listener is really running, so that the first measurement does not
        // include its start.
        while (!bare.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        out << "\n6. a trivial call (AA_GetRowsPages of a small table) by N clients at once for " << seconds
            << " s, calls/s, beside a bare server of the same HTTP library (processor " << core << ", load " << loadAverage() << ")\n";
        out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("clients"), 8).arg(QStringLiteral("server"), 10)
                   .arg(QStringLiteral("bare"), 10).arg(QStringLiteral("ratio"), 7);
        // The two servers are measured in turn, never at once, so they do not compete for the one
        // processor.
        for (const int n : {8, 64}) {
            const double server = callsPerSecond(srv.port(), n, seconds, trivialPath, trivialBody, session);
            const double bareCalls = callsPerSecond(barePort, n, seconds, trivialPath, trivialBody, session);
            out << QStringLiteral("%1 %2 %3 %4\n").arg(n, 8).arg(server, 10, 'f', 0).arg(bareCalls, 10, 'f', 0)
                       .arg(server / bareCalls, 7, 'f', 2);
        }
        // stop makes listen_after_bind return, and the join then ends. Leaving the block with the
        // thread unjoined would terminate the program.
        bare.stop();
        bareThread.join();
    }
    return 0;
}
