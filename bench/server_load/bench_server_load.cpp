// xhserver under many clients, as a process of its own on loopback, over 100,000
// customers. In one run:
//  1. memory: the server's resident size idle, then after eight full customer lists
//     fetched at once on eight connections;
//  2. a trivial call (a signed-in count of a small table) alone, then while eight
//     clients page the customer list (page rows and page counts per step);
//  3. for N = 1, 8, 32, 100 clients: a mix of list pages, counts, single-row reads and
//     master-record saves for a fixed time: throughput, p50 and p99 per N, beside the
//     same mix done by N raw SQLite connections on the same file;
//  4. the trivial call alone, then while 32 strangers (the account set opened, nobody signed
//     in) send near-megabyte conditions again and again; the resident size after it all.
// Not part of the test command: run build/bench/server_load/bench_server_load
// (XH_BENCH_SECONDS sets the seconds per measurement, 5 by default; XH_SERVER_PROGRAM
// runs another xhserver, an older build for instance, over the same data).
#include "benchport.h"
#include "core/database.h"
#include "core/passwords.h"
#include "demo/demo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <sys/prctl.h>
#include <httplib.h>
#include <mutex>
#include <utility>
#include <random>
#include <sqlite3.h>
#include <thread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Seeds a database, starts the server on it as a child process and measures it over HTTP in four
// parts that run one after another. Client wraps a connection with its session, and serverOp and
// RawConnection::op turn the same mix of operations into server calls or plain SQL. runFor drives
// either from worker threads and merges their tallies, and percentile reduces the times to the
// printed figures. Later parts lean on earlier ones: part 4 compares memory with the idle size of
// part 1, and failed calls collect in one shared list that part 3 prints.
constexpr int Customers = 100000;
// Also written into the account set's pagesize setting at seeding and used as the raw connections'
// limit, so that the page numbers drawn at random fit the data on both sides.
constexpr int PageSize = 30;
const QString Password = QStringLiteral("bench-pw");
const QString View = QStringLiteral("v_aa_customerlist a");
const QString Fields = QStringLiteral("a.useflag,a.companyid,a.tablecode,a.name,a.linkman,a.phone,a.adr,a.by_area,a.by_salesman,"
                                      "a.by_customertype,a.ar,a.balance,a.startdate");
const QString Order = QStringLiteral("companyid asc");

int seconds()
{
    // An unset variable or one that is no number reads as 0, so those fall back to 5 together with
    // zero and negative values.
    const int s = qEnvironmentVariableIntValue("XH_BENCH_SECONDS");
    return s > 0 ? s : 5;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // The index is p times the count, rounded down and held to the last element: of 200 values,
    // 0.99 takes index 198, and 1.0 would be index 200, so it takes 199, the maximum.
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Packs the items as JSON strings; numbers go as text too, which is how the calls below pass their
// page numbers and ids.
QJsonArray texts(const QStringList &items)
{
    QJsonArray a;
    for (const QString &s : items)
        a.append(s);
    return a;
}

// The first failed calls of a run, with what came back, so that a run with errors says which.
struct FailureNotes {
    // Worker threads add notes at the same time, so both methods lock.
    std::mutex mutex;
    QStringList notes;
    void add(const QString &note)
    {
        std::lock_guard lock(mutex);
        // Five notes are enough to tell what went wrong, and the cap keeps a run with thousands of
        // failures from filling memory or the output.
        if (notes.size() < 5)
            notes << note;
    }
    QStringList take()
    {
        std::lock_guard lock(mutex);
        // Leaves the list empty, so the notes printed after one client count do not show up again
        // after the next.
        return std::exchange(notes, {});
    }
};

FailureNotes &failureNotes()
{
    static FailureNotes notes;
    return notes;
}

// One client: a kept-alive connection and a session of its own.
class Client {
public:
    // The session id is a fresh UUID that goes as the basic-auth user name with the requests of
    // this client, and login passes the same id among its parameters. An object is used by one
    // thread at a time: the parts below give their workers a client each.
    explicit Client(int port) : cli_("127.0.0.1", port), session_(QUuid::createUuid().toString().toUpper())
    {
        cli_.set_keep_alive(true);
        // Without this, small requests could be held back to be joined with later data, and that
        // wait would show up in the latencies.
        cli_.set_tcp_nodelay(true);
        cli_.set_connection_timeout(30, 0);
        // Generous, because a full list of 100,000 customers or a loaded server may take long to
        // answer.
        cli_.set_read_timeout(120, 0);
        cli_.set_basic_auth(session_.toStdString(), "PC[<bench>]");
    }
    // The reply body, or empty when the call failed (status not 200).
    std::string call(const QString &method, const QJsonArray &params)
    {
        // The parameters travel in order under one key, as {"params":[...]}.
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("params"), params}}).toJson(QJsonDocument::Compact);
        auto res = cli_.Post((QStringLiteral("/datasnap/rest/TServerMethods1/") + method).toStdString(), body.toStdString(),
                             "application/json");
        // A null result means that no reply arrived at all; the note then carries the transport
        // error instead of a status and the start of the body.
        if (!res || res->status != 200) {
            failureNotes().add(res ? QStringLiteral("%1: status %2, %3").arg(method).arg(res->status).arg(QString::fromStdString(res->body).left(200))
                                   : QStringLiteral("%1: %2").arg(method, QString::fromStdString(httplib::to_string(res.error()))));
            return {};
        }
        // Moved rather than copied, since a full customer list is large. Callers take an empty
        // string for failure, so a 200 reply without a body counts as failed as well.
        return std::move(res->body);
    }
    // Opens account set 1 and then signs the staff member in, in that order on the same session.
    // The first reply must contain [""], the second must begin with a result whose first text is
    // "0"; anything else is logged and gives false.
    bool login(int staffId)
    {
        const std::string open = call(QStringLiteral("XT_LoginAccout"), QJsonArray{1});
        if (open.find("[\"\"]") == std::string::npos) {
            qWarning("account set not opened: %s", open.c_str());
            return false;
        }
        const std::string r = call(QStringLiteral("XT_LoginUser"),
                                   QJsonArray{texts({QStringLiteral("1"), QString::number(staffId), QString::number(staffId), Password,
                                                     QStringLiteral("1"), session_})});
        // Searching backwards from position 0 makes this a test of the beginning, without scanning
        // the rest of the reply.
        if (r.rfind("{\"result\":[\"0\"", 0) != 0) {
            qWarning("login refused: %s", r.c_str());
            return false;
        }
        return true;
    }

private:
    httplib::Client cli_;
    QString session_;
};

// A signed-in client's trivial call (the page count of a small table) again and again until
// stop, each one's time in ms.
std::vector<double> timedTrivialCalls(Client &trivial, const std::atomic<bool> &stop)
{
    std::vector<double> ms;
    // The flag is looked at between calls, so a call under way when it is set still finishes and
    // is counted. If the flag is already set on entry, the result is empty.
    while (!stop) {
        QElapsedTimer t;
        t.start();
        trivial.call(QStringLiteral("AA_GetRowsPages"),
                     QJsonArray{texts({QStringLiteral("2"), QStringLiteral("aa_department"), QStringLiteral("*"), QString(),
                                       QStringLiteral("1"), QString()})});
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        // Stands outside the timed span: it spaces the calls out so that this client measures
        // latency without adding much load itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return ms;
}

// The mix: four list pages, two page counts, three single-row reads and one save in ten.
enum class Op { Page, Count, Row, Save };
// Takes a running index and wraps it at ten, so 9, 19 and 29 are saves. runFor starts worker w at
// index w, which keeps the workers from doing the same operation in step.
Op opAt(int i)
{
    static const Op mix[10] = {Op::Page, Op::Count, Op::Row, Op::Page, Op::Row, Op::Page, Op::Count, Op::Row, Op::Page, Op::Save};
    return mix[i % 10];
}

// Times in milliseconds of one worker, or of a whole run once merged. Failed operations are timed
// too and counted in errors besides; reads leaves out the saves and stays empty for the raw
// connections.
struct Tally {
    std::vector<double> all, reads;
    qint64 errors = 0;
    void add(const Tally &o)
    {
        all.insert(all.end(), o.all.begin(), o.all.end());
        reads.insert(reads.end(), o.reads.begin(), o.reads.end());
        errors += o.errors;
    }
};

// Performs one operation of the mix as HTTP calls and tells whether it succeeded. The random
// generator belongs to the calling worker, so no lock is needed.
bool serverOp(Client &c, Op op, int staffId, std::mt19937 &rnd)
{
    // Rounded up so that the last, partly filled page counts: 100,000 rows at 30 a page give 3,334
    // pages, the last with 10 rows.
    const int pages = (Customers + PageSize - 1) / PageSize;
    switch (op) {
    case Op::Page: {
        const std::string r = c.call(QStringLiteral("AA_GetDataSet"),
                                     QJsonArray{texts({QStringLiteral("1"), View, Fields, Order, QString::number(1 + int(rnd() % pages)),
                                                       QStringLiteral("1=1")})});
        return !r.empty();
    }
    case Op::Count:
        return !c.call(QStringLiteral("AA_GetRowsPages"),
                       QJsonArray{texts({QStringLiteral("2"), View, QStringLiteral("*"), Order, QStringLiteral("1"), QStringLiteral("1=1")})})
                    .empty();
    case Op::Row: {
        // The leading "0" asks without paging, as the full lists of part 1 do, and the condition
        // narrows the result to one customer. The ids drawn run from 7 to 100006, the same range
        // as on the raw connections.
        const std::string r = c.call(QStringLiteral("AA_GetDataSet"),
                                     QJsonArray{texts({QStringLiteral("0"), View, QStringLiteral("*"), QString(), QStringLiteral("1"),
                                                       QStringLiteral("a.companyid=%1").arg(7 + int(rnd() % Customers))})});
        return !r.empty();
    }
    case Op::Save: {
        // The customer editor's save of a changed phone number.
        const QString id = QString::number(7 + int(rnd() % Customers));
        const QString me = QString::number(staffId);
        // The phone number is 139 and eight digits padded with zeros, so a draw of 42 gives
        // 13900000042. The padding keeps the length the same for small draws.
        const std::string r = c.call(
            QStringLiteral("AA_MutliTB"),
            {texts({QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}), texts({QStringLiteral("0"), QStringLiteral("1"), me}),
             QJsonValue(QJsonValue::Null),
             texts({QStringLiteral("aa_company"), QStringLiteral("phone='139%1'").arg(rnd() % 100000000, 8, 10, QLatin1Char('0')),
                    QStringLiteral("companyid=") + id, QString(), QStringLiteral("companyid=") + id, QStringLiteral("companyid"), id}),
             texts({QStringLiteral("aa_companyadr")}), texts({QStringLiteral("0")}), QJsonValue(QJsonValue::Null), texts({QStringLiteral("0")}),
             QJsonValue(QJsonValue::Null), texts({QStringLiteral("0")}), QJsonValue(QJsonValue::Null)});
        // A save has gone through when the first text of the result is empty; a reply with status
        // 200 can still carry a refusal there.
        if (r.rfind("{\"result\":[\"\"", 0) == 0)
            return true;
        // An empty reply was already noted by call, so a note is added here just for refusals that
        // came with a body.
        if (!r.empty())
            failureNotes().add(QStringLiteral("AA_MutliTB refused: %1").arg(QString::fromStdString(r).left(200)));
        return false;
    }
    }
    return false;
}

// The same mix on a raw SQLite connection: the statements the server runs, nothing else.
class RawConnection {
public:
    explicit RawConnection(const QString &file)
    {
        // SQLite's own locking on the connection is switched off, which requires that one thread
        // at a time uses it; part 3 gives each worker its own.
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // A writer that finds the file locked waits up to five seconds instead of failing at once,
        // which matters with many connections saving.
        sqlite3_busy_timeout(db_, 5000);
        // Write-ahead logging lets the readers go on while one connection writes.
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    }
    ~RawConnection() { sqlite3_close_v2(db_); }
    // Runs one statement to its end and returns true if it completed. Just the first statement of
    // the text would be compiled, so begin, update and commit are passed separately.
    bool run(const QString &sql)
    {
        sqlite3_stmt *st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            return false;
        int rc;
        const int n = sqlite3_column_count(st);
        // Reading the columns as text makes SQLite produce the values, so that the raw side pays
        // for fetching the rows and not merely for finding them.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            for (int i = 0; i < n; ++i)
                sqlite3_column_text(st, i);
        // Released before the result code is judged, so a failed step leaves no open statement to
        // hold up the connection.
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }
    bool op(Op op, std::mt19937 &rnd)
    {
        const int pages = (Customers + PageSize - 1) / PageSize;
        switch (op) {
        case Op::Page:
            // Pages count from 0 here, so the offset runs from 0 to 3,333 times 30, that is
            // 99,990, the same pages the server is asked for as 1 to 3,334.
            return run(QStringLiteral("select %1 from %2 where 1=1 order by %3 limit %4 offset %5")
                           .arg(Fields, View, Order)
                           .arg(PageSize)
                           .arg(qint64(rnd() % pages) * PageSize));
        case Op::Count:
            return run(QStringLiteral("select count(*) from (select * from (select 1 from %1 where 1=1) limit -1)").arg(View));
        case Op::Row:
            return run(QStringLiteral("select * from %1 where a.companyid=%2").arg(View).arg(7 + int(rnd() % Customers)));
        case Op::Save: {
            // Takes the write lock at the start, so waiting for other writers happens here, under
            // the busy timeout, and not halfway through the save.
            if (!run(QStringLiteral("begin immediate")))
                return false;
            const bool ok = run(QStringLiteral("update aa_company set phone='139%1' where companyid=%2")
                                    .arg(rnd() % 100000000, 8, 10, QLatin1Char('0'))
                                    .arg(7 + int(rnd() % Customers)));
            // The commit stands first in the condition so that it runs even when the update
            // failed; the other way round the transaction would stay open and the connection's
            // next begin would fail.
            return run(QStringLiteral("commit")) && ok;
        }
        }
        return false;
    }

private:
    sqlite3 *db_ = nullptr;
};

// Runs n workers for the given time; each calls step(worker, i, tally) in a loop.
Tally runFor(int n, int secs, const std::function<void(int, int, std::mt19937 &, Tally &)> &step)
{
    // Sized before the first thread starts, so the elements do not move, and each worker writes to
    // its own without a lock.
    std::vector<Tally> tallies(static_cast<size_t>(n));
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    QElapsedTimer clock;
    const qint64 limit = qint64(secs) * 1000;
    for (int w = 0; w < n; ++w)
        threads.emplace_back([&, w] {
            // Seeded from the worker's number alone: worker 0 gets 17, worker 1 gets 7936. The
            // server run and the raw run thus draw from the same streams of numbers.
            std::mt19937 rnd(unsigned(w * 7919 + 17));
            // Holds the workers until the last thread exists; otherwise the first ones would run
            // for a while with less competition than the line claims.
            while (!go)
                std::this_thread::yield();
            // The time is checked before a step, so one that began in time runs to its end and is
            // counted even if it passes the limit.
            for (int i = w; clock.elapsed() < limit; ++i)
                step(w, i, rnd, tallies[size_t(w)]);
        });
    // Started before go is set, because the workers read this clock as soon as they are released.
    clock.start();
    go = true;
    for (std::thread &t : threads)
        t.join();
    // Merged after the joins, when no worker writes to its tally any more.
    Tally all;
    for (const Tally &t : tallies)
        all.add(t);
    return all;
}

// Resident memory of a process in MB: VmRSS and VmHWM (its peak).
std::pair<double, double> residentMb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {0, 0};
    double rss = 0, hwm = 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // Both labels are six characters long, so the rest of the line is the number and its unit:
        // "VmRSS:   204800 kB" gives 204800, which is 200 MB. Other lines are parsed the same way
        // and then ignored.
        const double kb = line.mid(6).trimmed().split(' ').value(0).toDouble();
        if (line.startsWith("VmRSS:"))
            rss = kb / 1024;
        else if (line.startsWith("VmHWM:"))
            hwm = kb / 1024;
    }
    return {rss, hwm};
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().trimmed()) : QString();
}

// Processor time a process has used so far (user and system), in seconds.
double processorSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    // The fields after the command name (which may hold spaces) start after its ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The strangers of part 4 are refused while they still send: their writes meet a closed
    // connection, which is an error of that call, not the end of the benchmark.
    std::signal(SIGPIPE, SIG_IGN);
    QTextStream out(stdout);
    const int secs = seconds();
    // Declared before the server process, so on leaving main the process object goes first and the
    // directory with the database is removed after it.
    QTemporaryDir dir;
    xh::server::initDemo(dir.path(), QStringLiteral("Adm1n-pw"));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("accountset1.db"));
    int staffId = 0;
    {
        // The scope closes this connection before the server is started on the same file.
        xh::server::Database db(file);
        QElapsedTimer t;
        t.start();
        // Row 1 becomes KB000001 with phone 13800000001, ar 10.5 and balance -99.25. The two arg()
        // calls fill the lowest-numbered markers, %1 and %2; the printf formats %06d and %04d pass
        // untouched, but a third arg() would take %04 for a marker.
        db.execScript(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
            "insert into aa_company (tablecode, name, namecode, linkman, phone, adr, areaid, customertypeid, salesmanid, customer, "
            "disc, ar, balance, startdate) "
            "select printf('KB%06d', i), '客户' || i || '广告有限公司', 'KH' || i, '联系人' || (i % 500), printf('1380000%04d', i % 10000), "
            "'福州市测试路' || i || '号', 1 + i % 4, 2 + i % 4, 2, 1, 1, (i % 977) * 10.5, (i % 313) - 100.25, '2017-08-01' from n;"
            "update xt_accountset set cfgvalues='%2' where cfgkey='pagesize';")
                          .arg(Customers)
                          .arg(PageSize));
        // One administrator for every client, its password hashed at the cost the server
        // itself writes and accepts (it refuses cheaper hashes outside test servers).
        const QString hash = xh::server::hashPassword(Password);
        db.exec(QStringLiteral("insert into aa_staff (tablecode, name, namecode, departmentid, loginflag, useflag, pwdhash) "
                               "values ('B01', '压测', '', 1, 1, 0, ?1)"),
                {hash});
        // Has to be read before the next insert, which would replace the id with that of the
        // authority row.
        staffId = int(db.lastInsertId());
        db.exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, 1)"), {staffId});
        // Moves the seeded rows from the write-ahead log into the database file and empties the
        // log, so the server does not begin its measurements with a large log behind it.
        db.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        out << Customers << " customers made in " << t.elapsed() << " ms\n";
    }

    // The port given (--port N or XH_BENCH_PORT), else a free one: bound by a socket of our
    // own, then let go.
    int port = xh::bench::PortGiven(argc, argv);
    if (port == 0) {
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // The port was left at 0 by the initialiser, so the system picks a free one at the bind,
        // and getsockname tells which.
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(probe, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
            || ::getsockname(probe, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
            return 1;
        port = ntohs(addr.sin_port);
        ::close(probe);
    }
    QProcess server;
    server.setProgram(qEnvironmentVariableIsSet("XH_SERVER_PROGRAM") ? qEnvironmentVariable("XH_SERVER_PROGRAM")
                                                                      : QStringLiteral(XHSERVER_PATH));
    server.setArguments({QStringLiteral("--data"), dir.path(), QStringLiteral("--port"), QString::number(port)});
    // What the server writes to its error output appears on the benchmark's own, so a failure to
    // start can be seen.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server ends with the benchmark however the benchmark ends, killed or interrupted
    // included: the system sends it SIGTERM (it stops as xhserver does) when its parent goes.
    server.setChildProcessModifier([parent = getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Covers a parent that ended before the signal was asked for, in which case it would not
        // arrive. This runs in the child before the server program replaces it, hence _exit, which
        // skips the exit handlers inherited from the parent.
        if (::getppid() != parent)
            ::_exit(1);
    });
    server.start();
    if (!server.waitForStarted(5000))
        return 1;
    {
        bool up = false;
        // Waits for the server to listen, with up to 500 tries and 10 ms between them. A reply
        // with whatever status will do, since the result converts to true once a response has
        // arrived.
        for (int i = 0; i < 500 && !up; ++i) {
            httplib::Client c("127.0.0.1", port);
            up = bool(c.Get("/"));
            if (!up)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!up)
            return 1;
    }
    out << server.program() << " (pid " << server.processId() << ") on port " << port << "; load average before: " << loadAverage()
        << "; " << std::thread::hardware_concurrency() << " processors\n";

    out.flush(); // each part shows as soon as it is measured
    // 1. Memory.
    double idleMb = 0;
    {
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < 8; ++i) {
            clients.push_back(std::make_unique<Client>(port));
            if (!clients.back()->login(staffId)) {
                out << "login failed\n";
                return 1;
            }
            // One count per client before the idle reading, so that idle means eight signed-in
            // connections that have already queried the view, and the growth measured later is due
            // to the lists.
            clients.back()->call(QStringLiteral("AA_GetRowsPages"),
                                 QJsonArray{texts({QStringLiteral("2"), View, QStringLiteral("*"), Order, QStringLiteral("1"), QStringLiteral("1=1")})});
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto idle = residentMb(server.processId());
        idleMb = idle.first;
        std::vector<std::thread> threads;
        std::atomic<size_t> bytes{0};
        QElapsedTimer t;
        t.start();
        // Capturing the element by reference is sound because the vector no longer grows and the
        // threads are joined before it goes.
        for (auto &c : clients)
            threads.emplace_back([&c, &bytes] {
                bytes += c->call(QStringLiteral("AA_GetDataSet"),
                                 QJsonArray{texts({QStringLiteral("0"), View, Fields, Order, QStringLiteral("1"), QStringLiteral("1=1")})})
                             .size();
            });
        for (auto &th : threads)
            th.join();
        const double took = double(t.elapsed());
        // Gives the server time to release what the replies took, so the reading shows what it
        // keeps; the peak comes from the kernel's high-water mark and is not affected by the wait.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const auto after = residentMb(server.processId());
        out << "\n1. memory (resident, MB): idle " << QString::number(idle.first, 'f', 1) << "; after 8 full lists at once ("
            << bytes / 8 / 1024 << " KB each, " << took << " ms for all) " << QString::number(after.first, 'f', 1) << ", peak "
            << QString::number(after.second, 'f', 1) << "; after/idle " << QString::number(after.first / idle.first, 'f', 2)
            << " (goal <= 2)\n";
    }

    out.flush();
    // 2. A trivial call, alone and while eight clients page the list.
    {
        Client trivial(port);
        if (!trivial.login(staffId))
            return 1;
        auto trivialCalls = [&](const std::atomic<bool> &stop) { return timedTrivialCalls(trivial, stop); };
        std::atomic<bool> stop{false};
        // The calls run on the main thread while this one raises the flag after the measuring
        // time. It is joined before the flag is used again, or it could end the next measurement
        // early.
        std::thread timer([&] {
            std::this_thread::sleep_for(std::chrono::seconds(secs));
            stop = true;
        });
        const std::vector<double> alone = trivialCalls(stop);
        timer.join();

        std::vector<std::unique_ptr<Client>> pagers;
        for (int i = 0; i < 8; ++i) {
            pagers.push_back(std::make_unique<Client>(port));
            if (!pagers.back()->login(staffId))
                return 1;
        }
        // Lowered before the paging threads start; they would leave their loops at once if they
        // saw it still set.
        stop = false;
        std::atomic<qint64> steps{0};
        std::vector<std::thread> threads;
        for (int w = 0; w < 8; ++w)
            threads.emplace_back([&, w] {
                // The list window's 下一页: the page's rows and the page counts.
                for (int page = 1 + w * 400; !stop; ++page) {
                    pagers[size_t(w)]->call(QStringLiteral("AA_GetDataSet"),
                                            QJsonArray{texts({QStringLiteral("1"), View, Fields, Order, QString::number(page), QStringLiteral("1=1")})});
                    pagers[size_t(w)]->call(QStringLiteral("AA_GetRowsPages"),
                                            QJsonArray{texts({QStringLiteral("2"), View, QStringLiteral("*"), Order, QString::number(page),
                                                              QStringLiteral("1=1")})});
                    ++steps;
                }
            });
        std::thread timer2([&] {
            std::this_thread::sleep_for(std::chrono::seconds(secs));
            stop = true;
        });
        const std::vector<double> loaded = trivialCalls(stop);
        timer2.join();
        // After the joins the step count is final and can be divided by the seconds.
        for (auto &th : threads)
            th.join();
        out << "\n2. trivial call (ms)                  p50      p99     max\n";
        out << QStringLiteral("   alone                         %1 %2 %3\n")
                   .arg(percentile(alone, 0.5), 8, 'f', 2).arg(percentile(alone, 0.99), 8, 'f', 2).arg(percentile(alone, 1.0), 7, 'f', 2);
        out << QStringLiteral("   while 8 clients page the list %1 %2 %3   (goal p99 < 20 ms; %4 page steps/s)\n")
                   .arg(percentile(loaded, 0.5), 8, 'f', 2).arg(percentile(loaded, 0.99), 8, 'f', 2).arg(percentile(loaded, 1.0), 7, 'f', 2)
                   .arg(double(steps) / secs, 0, 'f', 1);
    }

    out.flush();
    // 3. The mix for N clients, and for N raw connections.
    out << "\n3. mix of 4 pages, 2 counts, 3 single rows, 1 save in 10 calls, " << secs << " s per line\n";
    out << "   N  | server: calls/s  reads/s    p50 ms   p99 ms  errors | raw SQLite: calls/s  p50 ms   p99 ms | server/raw\n";
    double readsAt1 = 0, rawAt1 = 0;
    // One client has to come first: the line for eight divides by the rates kept from it.
    for (int n : {1, 8, 32, 100}) {
        Tally s;
        {
            std::vector<std::unique_ptr<Client>> clients;
            for (int i = 0; i < n; ++i) {
                clients.push_back(std::make_unique<Client>(port));
                if (!clients.back()->login(staffId)) {
                    out << "login failed\n";
                    return 1;
                }
            }
            s = runFor(n, secs, [&](int w, int i, std::mt19937 &rnd, Tally &t) {
                const Op op = opAt(i);
                QElapsedTimer c;
                c.start();
                // Worker w uses client w and no other, which keeps each client on a single thread.
                // The time includes building the request and receiving the reply.
                const bool ok = serverOp(*clients[size_t(w)], op, staffId, rnd);
                const double ms = double(c.nsecsElapsed()) / 1e6;
                t.all.push_back(ms);
                if (op != Op::Save)
                    t.reads.push_back(ms);
                if (!ok)
                    ++t.errors;
            });
        } // the clients' connections close before the raw connections run
        // Lets the server finish with the closed connections before the raw side is timed on the
        // same machine and file.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::vector<std::unique_ptr<RawConnection>> raws;
        for (int i = 0; i < n; ++i)
            raws.push_back(std::make_unique<RawConnection>(file));
        const Tally r = runFor(n, secs, [&](int w, int i, std::mt19937 &rnd, Tally &t) {
            const Op op = opAt(i);
            QElapsedTimer c;
            c.start();
            const bool ok = raws[size_t(w)]->op(op, rnd);
            t.all.push_back(double(c.nsecsElapsed()) / 1e6);
            if (!ok)
                ++t.errors;
        });
        // Divided by the nominal seconds: 5,000 calls in a 5-second run make 1,000 a second.
        const double sRate = double(s.all.size()) / secs, sReads = double(s.reads.size()) / secs, rRate = double(r.all.size()) / secs;
        if (n == 1) {
            readsAt1 = sReads;
            rawAt1 = rRate;
        }
        out << QStringLiteral("%1 | %2 %3 %4 %5 %6 | %7 %8 %9 | %10\n")
                   .arg(n, 4)
                   .arg(sRate, 15, 'f', 0)
                   .arg(sReads, 8, 'f', 0)
                   .arg(percentile(s.all, 0.5), 9, 'f', 2)
                   .arg(percentile(s.all, 0.99), 8, 'f', 2)
                   .arg(s.errors, 7)
                   .arg(rRate, 19, 'f', 0)
                   .arg(percentile(r.all, 0.5), 7, 'f', 2)
                   .arg(percentile(r.all, 0.99), 8, 'f', 2)
                   .arg(sRate / rRate, 10, 'f', 2);
        if (n == 8)
            out << "       reads/s at 8 clients / at 1 client: " << QString::number(sReads / readsAt1, 'f', 2)
                << "; raw SQLite's own 8 / 1 connections in the same run (the machine's ceiling): "
                << QString::number(rRate / rawAt1, 'f', 2) << " (goal >= 4)\n";
        if (n == 100)
            out << "       at 100 clients: errors " << s.errors << ", p99/p50 "
                << QString::number(percentile(s.all, 0.99) / percentile(s.all, 0.5), 'f', 2) << " (goal 0 errors, p99 <= 5 x p50)\n";
        if (r.errors)
            out << "       raw SQLite errors: " << r.errors << "\n";
        // Taking the notes empties the list for the next count. Failures noted in parts 1 and 2
        // have not been printed until now, so they come out with the line for one client.
        for (const QString &note : failureNotes().take())
            out << "       failed: " << note << "\n";
        out.flush();
    }

    out.flush();
    // 4. Strangers with near-megabyte conditions beside a signed-in client's trivial calls.
    {
        Client trivial(port);
        if (!trivial.login(staffId))
            return 1;
        // Has its own flag and timer for each use, so the measurement alone and the one beside the
        // strangers share nothing but the signed-in client.
        auto trivialCalls = [&](int forSeconds) {
            std::atomic<bool> stop{false};
            std::thread timer([&] {
                std::this_thread::sleep_for(std::chrono::seconds(forSeconds));
                stop = true;
            });
            std::vector<double> ms = timedTrivialCalls(trivial, stop);
            timer.join();
            return ms;
        };
        const std::vector<double> alone = trivialCalls(secs);
        QString condition = QStringLiteral("1=1");
        // Adds 23 characters a turn until the text reaches 1,024,000, which takes 44,522 clauses.
        // It is built once, before the processor times are read, so its cost is in neither figure.
        while (condition.size() < 1000 * 1024)
            condition += QStringLiteral(" and a.name like '%客户%'");
        const QJsonArray large{texts({QStringLiteral("0"), View, Fields, Order, QStringLiteral("1"), condition})};
        std::atomic<bool> stop{false};
        std::atomic<qint64> sent{0};
        const double serverCpuBefore = processorSeconds(server.processId()), ownCpuBefore = processorSeconds(getpid());
        std::vector<std::thread> strangers;
        for (int i = 0; i < 32; ++i)
            strangers.emplace_back([&] {
                // A stranger takes a new connection and session after at most four large requests,
                // so the server also has to deal with clients that come and go. It opens the
                // account set but does not sign in.
                while (!stop) {
                    Client stranger(port);
                    stranger.call(QStringLiteral("XT_LoginAccout"), QJsonArray{1});
                    for (int k = 0; k < 4 && !stop; ++k) {
                        stranger.call(QStringLiteral("AA_GetDataSet"), large);
                        // Counts requests attempted, whether they were answered or refused.
                        ++sent;
                    }
                }
            });
        const std::vector<double> loaded = trivialCalls(secs);
        // Read before the strangers are told to stop, so the processor time covers the measured
        // seconds and not the winding down.
        const double serverCpu = processorSeconds(server.processId()) - serverCpuBefore, ownCpu = processorSeconds(getpid()) - ownCpuBefore;
        stop = true;
        for (auto &th : strangers)
            th.join();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const auto after = residentMb(server.processId());
        const double base = percentile(alone, 0.5), p50 = percentile(loaded, 0.5);
        out << "\n4. trivial call (ms)                  p50      p99     max\n";
        out << QStringLiteral("   alone                         %1 %2 %3\n")
                   .arg(base, 8, 'f', 2).arg(percentile(alone, 0.99), 8, 'f', 2).arg(percentile(alone, 1.0), 7, 'f', 2);
        out << QStringLiteral("   beside 32 strangers' 1 MB     %1 %2 %3   (%4 large requests/s)\n")
                   .arg(p50, 8, 'f', 2).arg(percentile(loaded, 0.99), 8, 'f', 2).arg(percentile(loaded, 1.0), 7, 'f', 2)
                   .arg(double(sent) / secs, 0, 'f', 1);
        out << "   processor time meanwhile: xhserver " << QString::number(serverCpu, 'f', 2) << " s, this process (the strangers and the caller) "
            << QString::number(ownCpu, 'f', 2) << " s, in " << secs << " s; load average " << loadAverage()
            << "\n";
        // The memory is compared with the idle size of part 1, so this ratio includes whatever the
        // server kept from the parts in between.
        out << "   p50 beside them / alone " << QString::number(p50 / base, 'f', 2) << " (goal <= 2); resident after the run "
            << QString::number(after.first, 'f', 1) << " MB, peak " << QString::number(after.second, 'f', 1) << " MB; after/idle "
            << QString::number(after.first / idleMb, 'f', 2) << " (goal <= 2)\n";
    }

    out.flush();
    // On Unix this sends SIGTERM, which lets the server shut down by itself; the wait of up to 30
    // seconds comes before its exit code is read.
    server.terminate();
    server.waitForFinished(30000);
    out << "\nxhserver ended with exit code " << server.exitCode() << "\n";
    return 0;
}
