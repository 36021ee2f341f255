// xhclient started on an application folder that has been used before, timed from the
// start of the process to its login dialog painted (wall and CPU time of the process),
// beside the floor: a bare Qt dialog program started and painted the same way, once with
// Latin texts and once with Chinese ones (a font with Chinese glyphs loaded). Both run
// offscreen and end at their first paint (XH_EXIT_AT_FIRST_PAINT); the rounds alternate,
// so that both meet the same load. The client talks to a real server on loopback. Not part
// of the test command: run build/bench/client_start/bench_client_start [--port N].
#include "benchcore.h"
#include "benchport.h"
#include "benchtiming.h"
#include "testserver.h"

#include "platform/localdb/LocalFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

constexpr int Rounds = 15;

struct StartRun {
    double wallMs = 0;
    double cpuMs = 0;
    QString painted; // the first window's object name
};

// Starts the program, waits for it to end and reads what it wrote to stderr. A program
// ended at its first paint leaves its single-instance lock behind; it is taken away first,
// as a program that ended normally leaves none.
StartRun startOnce(const QString &program, const QStringList &args, const QString &errFile)
{
    const QDir instances = QFileInfo(errFile).dir();
    for (const QString &lock : instances.entryList({QStringLiteral("*.lock*")}, QDir::Files))
        QFile::remove(instances.filePath(lock));
    std::vector<QByteArray> keep{program.toLocal8Bit()};
    for (const QString &a : args)
        keep.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &k : keep)
        argv.push_back(k.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const QByteArray err = errFile.toLocal8Bit();
    posix_spawn_file_actions_addopen(&files, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", argv[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        qFatal("lost %s", argv[0]);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&files);
    StartRun run;
    run.wallMs = std::chrono::duration<double, std::milli>(end - begin).count();
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    QFile f(errFile);
    const QString text = f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    const qsizetype at = text.lastIndexOf(QStringLiteral("first window painted: "));
    if (at >= 0)
        run.painted = text.mid(at + 22).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.painted.isEmpty())
        qFatal("%s ended without painting a window (status %d):\n%s", argv[0], status, qPrintable(text));
    return run;
}

struct Series {
    QList<double> wall, cpu;
    void add(const StartRun &r)
    {
        wall << r.wallMs;
        cpu << r.cpuMs;
    }
};

} // namespace

int main(int argc, char **argv)
{
    xh::bench::SetUpBenchServer(argc, argv);
    // The server, the client and the bare dialog on one processor (the programs started
    // inherit it).
    const int core = xh::bench::PinBench();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    xh::test::TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << "; server, client and bare dialog on processor " << core
        << " (XH_BENCH_CORE); load " << xh::bench::LoadAverage() << Qt::endl;

    // An application folder as a first start leaves it, with this server's address.
    QTemporaryDir appDir, instanceDir;
    if (const QString e = xh::localdb::prepareApplicationFolder(appDir.path()); !e.isEmpty())
        qFatal("%s", qPrintable(e));
    {
        QSqlDatabase local = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_local"));
        local.setDatabaseName(QDir(appDir.path()).filePath(QStringLiteral("local.mdb")));
        if (!local.open() || !QSqlQuery(local).exec(QStringLiteral("insert into Server (ConType, ServerIP, Port, PWD) values (0, '127.0.0.1', %1, '')")
                                                         .arg(srv.port())))
            qFatal("cannot write the server address: %s", qPrintable(local.lastError().text()));
        local.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_local"));

    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XH_EXIT_AT_FIRST_PAINT", "1");
    qputenv("XH_INSTANCE_DIR", instanceDir.path().toLocal8Bit());
    const QString err = QDir(instanceDir.path()).filePath(QStringLiteral("stderr.txt"));
    const QString client = QStringLiteral(XHCLIENT_PATH), bare = QStringLiteral(BARE_DIALOG_PATH);
    const QStringList clientArgs{QStringLiteral("--appdir"), appDir.path()};

    // The first start of each program loads its files into the page cache; it is not counted.
    const StartRun first = startOnce(client, clientArgs, err);
    if (first.painted != QLatin1String("TForm_XT_UserLogin"))
        qFatal("the client's first window was %s, not the login dialog", qPrintable(first.painted));
    startOnce(bare, {}, err);
    startOnce(bare, {QStringLiteral("--cjk")}, err);

    Series c, b, bc;
    for (int i = 0; i < Rounds; ++i) {
        c.add(startOnce(client, clientArgs, err));
        b.add(startOnce(bare, {}, err));
        bc.add(startOnce(bare, {QStringLiteral("--cjk")}, err));
    }
    using xh::bench::Median;
    out << QStringLiteral("start to the first window painted, median of %1 starts each\n").arg(Rounds);
    out << QStringLiteral("%1 %2 %3\n").arg(QString(), -44).arg(QStringLiteral("wall ms"), 9).arg(QStringLiteral("CPU ms"), 9);
    const auto line = [&out](const QString &what, const Series &s) {
        out << QStringLiteral("%1 %2 %3\n").arg(what, -44).arg(Median(s.wall), 9, 'f', 1).arg(Median(s.cpu), 9, 'f', 1);
    };
    line(QStringLiteral("xhclient, login dialog"), c);
    line(QStringLiteral("floor: bare Qt dialog"), b);
    line(QStringLiteral("bare Qt dialog with Chinese texts"), bc);
    out << QStringLiteral("ratio to the floor: wall %1, CPU %2 (to the Chinese one: wall %3, CPU %4)\n")
               .arg(Median(c.wall) / Median(b.wall), 0, 'f', 2)
               .arg(Median(c.cpu) / Median(b.cpu), 0, 'f', 2)
               .arg(Median(c.wall) / Median(bc.wall), 0, 'f', 2)
               .arg(Median(c.cpu) / Median(bc.cpu), 0, 'f', 2);
    return 0;
}
