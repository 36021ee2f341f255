// What an idle client costs where the machine has no graphics card: xhclient started as the
// demo starts it (scripts/run-client), under an X server without one (Xvfb: its OpenGL is
// Mesa's software renderer) and a window manager (openbox), signed in as the administrator
// through its login dialog (keys typed by xdotool) against a real server on loopback, and
// then left alone on the navigation page, whose announcement marquee scrolls. The processor
// time of the client with its web engine processes (QtWebEngineProcess, the client's children
// and theirs; their share apart), and of the X server, over stretches of wall time: with the
// main window shown; under a child window maximized over the navigation page (员工目录, opened
// from the menu with its keys), then again with the child's focus moved off its text box,
// whose blinking cursor is the child's own cost; shown again once that window is closed;
// minimized; behind another window. The floor, measured first in the same run: the X server
// and its window manager alone, before the client starts; beside it the same client with its
// page not drawn (minimized: its clock, its message poll), which a page nobody can see should
// cost, and a bare Qt window shown on the same display. Everything runs on one processor. Not
// part of the test command: run build/bench/idle_client/bench_idle_client [--port N]
// [--rounds N] [--seconds N]; it needs Xvfb, openbox, xdotool and xprop (scripts/setup).
#include "benchcore.h"
#include "benchport.h"
#include "benchtiming.h"
#include "testdesktop.h"
#include "testserver.h"

#include "platform/localdb/LocalFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <time.h>

namespace {

// Ends the benchmark: thrown up to main(), so that the programs it started are ended on the way.
[[noreturn]] void Fail(const QString &why)
{
    throw std::runtime_error(why.toStdString());
}

QString Need(const char *program)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
    if (path.isEmpty())
        Fail(QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(QLatin1String(program)));
    return path;
}

// Runs a helper program to its end; its output, trimmed. ok: it ended with 0.
QString RunTool(const QString &program, const QStringList &args, bool *ok = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool ended = p.waitForFinished(60000);
    if (ok)
        *ok = ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString Xdotool(const QStringList &args, bool *ok = nullptr)
{
    static const QString xdotool = Need("xdotool");
    return RunTool(xdotool, args, ok);
}

// The first visible window whose name matches the pattern, empty when there is none.
QString FindWindow(const QString &namePattern)
{
    return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern})
        .section(QLatin1Char('\n'), 0, 0);
}

// Waits for such a window for up to the given time.
QString WaitForWindow(const QString &namePattern, int ms)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        const QString w = FindWindow(namePattern);
        if (!w.isEmpty() || t.elapsed() > ms)
            return w;
        QThread::msleep(100);
    }
}

void Focus(const QString &window)
{
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    // The first key after the focus moved may go to the window that had it.
    QThread::msleep(300);
}

QList<qint64> ProcessTree(qint64 pid)
{
    QList<qint64> all{pid};
    for (int i = 0; i < all.size(); ++i) {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(all[i]));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(tasks.filePath(task + QStringLiteral("/children")));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &child : f.readAll().split(' '))
                if (const qint64 c = child.trimmed().toLongLong(); c > 0 && !all.contains(c))
                    all << c;
        }
    }
    return all;
}

// Nanoseconds the process has run, all its threads, those that have ended too (its processor
// clock); 0 for a process that has gone.
qint64 ProcessCpuNs(qint64 pid)
{
    clockid_t clock{};
    timespec t{};
    if (clock_getcpuclockid(pid_t(pid), &clock) != 0 || clock_gettime(clock, &t) != 0)
        return 0;
    return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_nsec);
}

// The run time of each process of the tree.
QHash<qint64, qint64> TreeCpuNs(qint64 pid)
{
    QHash<qint64, qint64> ns;
    for (qint64 p : ProcessTree(pid))
        ns.insert(p, ProcessCpuNs(p));
    return ns;
}

QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The program a process runs, by its file's name.
QString ProgramOf(qint64 pid)
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
}

// The web engine's page process: forked by one of its zygotes (the client's children), it
// bears the zygote's command line.
bool HasRenderer(qint64 pid)
{
    QList<qint64> children = ProcessTree(pid);
    children.removeFirst();
    for (qint64 zygote : children)
        if (ProcessTree(zygote).size() > 1)
            return true;
    return false;
}

// The processes counted as the client's: the client, then its descendants by program.
QString CountedProcesses(qint64 pid)
{
    QList<qint64> tree = ProcessTree(pid);
    QStringList parts{QStringLiteral("%1 (%2)").arg(ProgramOf(pid)).arg(pid)};
    tree.removeFirst();
    QMap<QString, QStringList> byProgram;
    for (qint64 p : tree)
        byProgram[ProgramOf(p)] << QString::number(p);
    for (auto it = byProgram.cbegin(); it != byProgram.cend(); ++it)
        parts << QStringLiteral("%1 × %2 (%3)").arg(it.key()).arg(it.value().size()).arg(it.value().join(QLatin1Char(' ')));
    return parts.join(QStringLiteral(", "));
}

struct Share {
    double measured = 0; // % of one core: the process and its descendants
    double descendants = 0; // of which its descendants (the client's: its web engine processes)
    double xserver = 0;
};

// The processor time of the process tree (a process that started within the stretch counted
// from its start) and of the X server over `seconds` of wall time, as % of one core.
Share Measure(qint64 pid, qint64 xserver, int seconds)
{
    const QHash<qint64, qint64> p0 = TreeCpuNs(pid);
    const qint64 x0 = ProcessCpuNs(xserver);
    QElapsedTimer t;
    t.start();
    QThread::sleep(seconds);
    const QHash<qint64, qint64> p1 = TreeCpuNs(pid);
    const qint64 x1 = ProcessCpuNs(xserver);
    const double wall = double(t.nsecsElapsed());
    qint64 all = 0, descendants = 0;
    for (auto it = p1.cbegin(); it != p1.cend(); ++it) {
        const qint64 ns = it.value() - p0.value(it.key(), 0);
        all += ns;
        if (it.key() != pid)
            descendants += ns;
    }
    return {100.0 * double(all) / wall, 100.0 * double(descendants) / wall, 100.0 * double(x1 - x0) / wall};
}

// A program started on the benchmark's display, ended with the benchmark.
struct Started {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    Started(const QString &program, const QStringList &args, const QProcessEnvironment &env, const QString &errFile = QString())
    {
        process->setProcessEnvironment(env);
        if (!errFile.isEmpty())
            process->setStandardErrorFile(errFile);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program, args);
        if (!process->waitForStarted())
            Fail(QStringLiteral("cannot start %1").arg(program));
    }
    ~Started()
    {
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished();
        }
    }
    qint64 pid() const { return process->processId(); }
};

// A measured case: its figures, one a round.
struct Case {
    explicit Case(const QString &what) : what(what) {}
    QString what;
    QList<Share> rounds;
    double median(double Share::*field) const
    {
        QList<double> values;
        for (const Share &s : rounds)
            values << s.*field;
        return xh::bench::Median(values);
    }
};

// What the X window shows now, grabbed by the bare window's program.
QImage Grab(const QString &window)
{
    static const QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("grab.png"));
    QFile::remove(file);
    bool ok = false;
    RunTool(QStringLiteral(IDLE_WINDOW_PATH), {QStringLiteral("--grab"), window, file}, &ok);
    QImage image;
    if (!ok || !image.load(file))
        Fail(QStringLiteral("the main window could not be grabbed"));
    return image;
}

// The share of the pixels (of every fourth row and column) that differ between two pictures
// of a window; 1 when their sizes differ.
double Differing(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1;
    qint64 all = 0, differ = 0;
    for (int y = 0; y < a.height(); y += 4)
        for (int x = 0; x < a.width(); x += 4, ++all)
            differ += a.pixel(x, y) != b.pixel(x, y);
    return all > 0 ? double(differ) / double(all) : 0;
}

// Waits up to 30 s for the window to show what is wanted, against a picture of the window on
// the navigation page: most of it changed (a child window over the page), or little (the page
// again: its announcements scroll).
bool WaitForPicture(const QString &window, const QImage &onThePage, bool childOver)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        const double d = Differing(onThePage, Grab(window));
        if (childOver ? d > 0.3 : d < 0.15)
            return true;
        if (t.elapsed() > 30000)
            return false;
        QThread::msleep(300);
    }
}

// Opens 员工目录 as a user does from the menu with the keys: 基础数据 (Alt+I), 部门员工 (the
// second entry, opened to the right), 员工目录 (its third). It opens as a child window
// maximized over the navigation page: the main window then shows a list instead of the page.
void OpenStaffList(const QString &mainWindow, const QImage &onThePage)
{
    Focus(mainWindow);
    Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("200"), QStringLiteral("alt+i"), QStringLiteral("Down"),
             QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    if (!WaitForPicture(mainWindow, onThePage, true))
        Fail(QStringLiteral("员工目录 did not open over the navigation page"));
}

// Closes the child window that has the focus with its key (Escape): the page shows again.
void CloseChild(const QString &mainWindow, const QImage &onThePage)
{
    Focus(mainWindow);
    Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    if (!WaitForPicture(mainWindow, onThePage, false))
        Fail(QStringLiteral("the child window did not close: the navigation page does not show"));
}

} // namespace

int Run(int argc, char **argv);

int main(int argc, char **argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int Run(int argc, char **argv)
{
    xh::bench::SetUpBenchServer(argc, argv);
    int rounds = 3, seconds = 10;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, std::atoi(argv[i + 1]));
    }
    // The X server, the window manager, the server, the client and the floor on one
    // processor (the programs started inherit it).
    const int core = xh::bench::PinBench();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    Need("Xvfb");
    Need("openbox");
    Need("xdotool");
    Need("xprop");
    // The X server on a free display, with its window manager.
    xh::test::TestDesktop desktop(QSize(1600, 900));
    if (const QString failed = desktop.start(true); !failed.isEmpty())
        Fail(failed);
    const QString display = desktop.display();
    QProcessEnvironment env = desktop.environment();
    for (const char *name : {"QT_QPA_PLATFORM", "QT_QUICK_BACKEND", "QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINE_DISABLE_SANDBOX"})
        env.remove(QString::fromLatin1(name));
    qputenv("DISPLAY", display.toLatin1());
    const qint64 xserver = desktop.serverPid();

    // The floor: the X server and its window manager alone, before the client starts.
    QThread::sleep(2);
    QList<double> floorX, floorWm;
    for (int r = 0; r < rounds; ++r) {
        const Share s = Measure(desktop.windowManagerPid(), xserver, seconds);
        floorX << s.xserver;
        floorWm << s.measured;
    }

    xh::test::TestServer srv;
    QTemporaryDir appDir, instanceDir;
    if (const QString e = xh::localdb::prepareApplicationFolder(appDir.path()); !e.isEmpty())
        Fail(e);
    env.insert(QStringLiteral("XH_INSTANCE_DIR"), instanceDir.path());
    out << "xhclient as the demo starts it, under Xvfb " << display << " (1600x900, no graphics card) and openbox; server on 127.0.0.1:"
        << srv.port() << "; all on processor " << core << " (XH_BENCH_CORE); load " << xh::bench::LoadAverage() << Qt::endl;

    // The client, signed in through its login dialog.
    const QString clientErr = QDir(instanceDir.path()).filePath(QStringLiteral("client-stderr.txt"));
    Started client(QStringLiteral(XH_SOURCE_DIR "/scripts/run-client"),
                   {QStringLiteral(XHCLIENT_PATH), QStringLiteral("--appdir"), appDir.path(), QStringLiteral("--server"),
                    QStringLiteral("127.0.0.1:%1").arg(srv.port())},
                   env, clientErr);
    const QString mainPattern = QStringLiteral("^翔衡客户端6.1$");
    QString mainWindow;
    for (int attempt = 0; attempt < 5 && mainWindow.isEmpty(); ++attempt) {
        const QString login = WaitForWindow(QStringLiteral("^系统登陆"), 60000);
        if (login.isEmpty())
            Fail(QStringLiteral("no login dialog; the client said:\n") + ReadText(clientErr));
        Focus(login);
        // The operator box has the focus: its first operator (系统管理员), then the password.
        Xdotool({QStringLiteral("key"), QStringLiteral("Home"), QStringLiteral("Down"), QStringLiteral("Return")});
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), xh::test::AdminPassword});
        Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            mainWindow = FindWindow(mainPattern);
            if (!mainWindow.isEmpty())
                break;
            // A message on the way (a refusal, or a notice the sign-in shows) is closed.
            if (const QString box = FindWindow(QStringLiteral("^提示")); !box.isEmpty()) {
                Focus(box);
                Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            }
            QThread::msleep(100);
        }
    }
    if (mainWindow.isEmpty())
        Fail(QStringLiteral("the client did not sign in"));
    // The tip of the day shown after the sign-in is closed.
    if (const QString tip = WaitForWindow(QStringLiteral("^每日一贴"), 15000); !tip.isEmpty()) {
        Focus(tip);
        Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    }
    QElapsedTimer pageWait;
    pageWait.start();
    while (!HasRenderer(client.pid()) && pageWait.elapsed() < 60000)
        QThread::msleep(100);
    if (!HasRenderer(client.pid()))
        Fail(QStringLiteral("the navigation page's web engine did not start"));
    QThread::sleep(5);

    const QString bare = QStringLiteral(IDLE_WINDOW_PATH);
    const auto restore = [&] {
        Focus(mainWindow);
        QThread::sleep(2);
    };
    Case shown{QStringLiteral("xhclient on the navigation page, shown")},
        underChild{QStringLiteral("under a child window maximized over it (员工目录)")},
        underStillChild{QStringLiteral("the same, its focus off its text box (nothing blinks)")},
        shownAgain{QStringLiteral("shown again, the child window closed")}, minimized{QStringLiteral("minimized (its page not drawn)")},
        behind{QStringLiteral("behind another window")}, bareWindow{QStringLiteral("a bare Qt window, shown, the client minimized")};
    QString counted;
    for (int r = 0; r < rounds; ++r) {
        restore();
        const QImage onThePage = Grab(mainWindow);
        shown.rounds << Measure(client.pid(), xserver, seconds);
        if (counted.isEmpty())
            counted = CountedProcesses(client.pid());

        OpenStaffList(mainWindow, onThePage);
        QThread::sleep(3);
        underChild.rounds << Measure(client.pid(), xserver, seconds);
        // The child's own cost apart: its 条件 box has the focus, and its blinking cursor is
        // drawn twice a second; Tab moves the focus to the button beside it.
        Xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
        QThread::sleep(2);
        underStillChild.rounds << Measure(client.pid(), xserver, seconds);
        CloseChild(mainWindow, onThePage);
        QThread::sleep(2);
        shownAgain.rounds << Measure(client.pid(), xserver, seconds);

        Xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), mainWindow});
        QThread::sleep(2);
        minimized.rounds << Measure(client.pid(), xserver, seconds);
        {
            // Alone on the screen (the client still minimized): a bare Qt window.
            Started idle(bare, {}, env);
            if (WaitForWindow(QStringLiteral("^bare window$"), 20000).isEmpty())
                Fail(QStringLiteral("the bare window did not show"));
            QThread::sleep(2);
            bareWindow.rounds << Measure(idle.pid(), xserver, seconds);
        }

        restore();
        {
            Started cover(bare, {QStringLiteral("--cover")}, env);
            if (WaitForWindow(QStringLiteral("^cover$"), 20000).isEmpty())
                Fail(QStringLiteral("the covering window did not show"));
            QThread::sleep(2);
            behind.rounds << Measure(client.pid(), xserver, seconds);
        }
    }

    const QRegularExpressionMatch gl = QRegularExpression(QStringLiteral("GL Type: (\\S+)")).match(ReadText(clientErr));
    const QString glType = gl.hasMatch() ? gl.captured(1) : QStringLiteral("(not reported)");
    using xh::bench::Median;
    out << QStringLiteral("the web engine's GL: %1; processor time per second of wall time, % of one core, median of %2 rounds of %3 s\n")
               .arg(glType)
               .arg(rounds)
               .arg(seconds);
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QString(), -52)
               .arg(QStringLiteral("client"), 9)
               .arg(QStringLiteral("web engine"), 11)
               .arg(QStringLiteral("X server"), 9)
               .arg(QStringLiteral("to minimized"), 13);
    out << QStringLiteral("%1 %2 %3 %4 %5  (openbox %6)\n")
               .arg(QStringLiteral("floor: the X server and openbox alone, no client"), -52)
               .arg(QStringLiteral("-"), 9)
               .arg(QStringLiteral("-"), 11)
               .arg(Median(floorX), 9, 'f', 3)
               .arg(QStringLiteral("-"), 13)
               .arg(Median(floorWm), 0, 'f', 3);
    const double least = minimized.median(&Share::measured);
    const auto line = [&](const Case &c, bool client) {
        const double measured = c.median(&Share::measured);
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(c.what, -52)
                   .arg(measured, 9, 'f', 3)
                   .arg(client ? QString::number(c.median(&Share::descendants), 'f', 3) : QStringLiteral("-"), 11)
                   .arg(c.median(&Share::xserver), 9, 'f', 3)
                   .arg(client && least > 0 ? QString::number(measured / least, 'f', 2) : QStringLiteral("-"), 13);
    };
    for (const Case *c : {&shown, &underChild, &underStillChild, &shownAgain, &minimized, &behind})
        line(*c, true);
    line(bareWindow, false);
    out << QStringLiteral("counted as the client's: %1\n").arg(counted);
    out << QStringLiteral("each round's client figures (shown / under the child window / its focus off its text box / shown again / "
                          "minimized / behind):");
    for (int r = 0; r < rounds; ++r)
        out << QStringLiteral(" %1/%2/%3/%4/%5/%6")
                   .arg(shown.rounds[r].measured, 0, 'f', 3)
                   .arg(underChild.rounds[r].measured, 0, 'f', 3)
                   .arg(underStillChild.rounds[r].measured, 0, 'f', 3)
                   .arg(shownAgain.rounds[r].measured, 0, 'f', 3)
                   .arg(minimized.rounds[r].measured, 0, 'f', 3)
                   .arg(behind.rounds[r].measured, 0, 'f', 3);
    out << Qt::endl;
    return 0;
}
