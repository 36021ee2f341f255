// What an idle client costs where the machine has no graphics card: xhclient started as the
// demo starts it (scripts/run-client), under an X server without one (Xvfb: its OpenGL is
// Mesa's software renderer) and a window manager (openbox), signed in as the administrator
// through its login dialog (keys typed by xdotool) against a real server on loopback, and
// then left alone on the navigation page, whose announcement marquee scrolls. The processor
// time of the client with its web engine processes, and of the X server, over stretches of
// wall time: with the main window shown, minimized, and behind another window. The floor is
// the same client with its page not drawn (minimized: its clock, its message poll); a bare Qt
// window shown on the same display is measured too. Everything runs on one processor. Not
// part of the test command: run build/bench/idle_client/bench_idle_client [--port N]
// [--rounds N] [--seconds N]; it needs Xvfb, openbox, xdotool and xprop (scripts/setup).
#include "benchcore.h"
#include "benchport.h"
#include "benchtiming.h"
#include "testserver.h"

#include "platform/localdb/LocalFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

// Nanoseconds the process and its descendants have run, over every thread alive now.
qint64 TreeCpuNs(qint64 pid)
{
    qint64 ns = 0;
    for (qint64 p : ProcessTree(pid)) {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(p));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(tasks.filePath(task + QStringLiteral("/schedstat")));
            if (f.open(QIODevice::ReadOnly))
                ns += f.readAll().split(' ').value(0).toLongLong();
        }
    }
    return ns;
}

QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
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

struct Share {
    double measured = 0; // % of one core
    double xserver = 0;
};

// The processor time of the process tree and of the X server over `seconds` of wall time,
// as % of one core.
Share Measure(qint64 pid, qint64 xserver, int seconds)
{
    const qint64 p0 = TreeCpuNs(pid), x0 = TreeCpuNs(xserver);
    QElapsedTimer t;
    t.start();
    QThread::sleep(seconds);
    const double wall = double(t.nsecsElapsed());
    return {100.0 * double(TreeCpuNs(pid) - p0) / wall, 100.0 * double(TreeCpuNs(xserver) - x0) / wall};
}

// A program started on the benchmark's display, ended with the benchmark.
struct Started {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    Started(const QString &program, const QStringList &args, const QProcessEnvironment &env, const QString &errFile = QString(),
            bool readOutput = false)
    {
        process->setProcessEnvironment(env);
        if (!errFile.isEmpty())
            process->setStandardErrorFile(errFile);
        if (!readOutput)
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

    const QString xvfb = Need("Xvfb"), openbox = Need("openbox");
    Need("xdotool");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "QT_QUICK_BACKEND", "QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINE_DISABLE_SANDBOX"})
        env.remove(QString::fromLatin1(name));
    // The X server takes a free display and says which on its standard output.
    auto x = std::make_unique<Started>(xvfb, QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                         QStringLiteral("0"), QStringLiteral("1600x900x24"), QStringLiteral("-nolisten"),
                                                         QStringLiteral("tcp")},
                                       env, QString(), true);
    QElapsedTimer xWait;
    xWait.start();
    while (!x->process->canReadLine() && x->process->state() == QProcess::Running && xWait.elapsed() < 30000)
        x->process->waitForReadyRead(1000);
    const QString display = QLatin1Char(':') + QString::fromLatin1(x->process->readLine()).trimmed();
    if (display.size() < 2)
        Fail(QStringLiteral("the X server did not start"));
    env.insert(QStringLiteral("DISPLAY"), display);
    qputenv("DISPLAY", display.toLatin1());
    Started wm(openbox, {}, env);
    {
        // The window manager is up when the root window names its check window.
        static const QString xprop = Need("xprop");
        QElapsedTimer t;
        t.start();
        while (!RunTool(xprop, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).contains(QLatin1String("window id"))) {
            if (t.elapsed() > 20000)
                Fail(QStringLiteral("the window manager did not start"));
            QThread::msleep(100);
        }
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
    QList<double> shown, minimized, behind, bareWindow, xShown, xMinimized, xBehind, xBare;
    for (int r = 0; r < rounds; ++r) {
        restore();
        Share s = Measure(client.pid(), x->pid(), seconds);
        shown << s.measured;
        xShown << s.xserver;

        Xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), mainWindow});
        QThread::sleep(2);
        s = Measure(client.pid(), x->pid(), seconds);
        minimized << s.measured;
        xMinimized << s.xserver;
        {
            // Alone on the screen (the client still minimized): a bare Qt window.
            Started idle(bare, {}, env);
            if (WaitForWindow(QStringLiteral("^bare window$"), 20000).isEmpty())
                Fail(QStringLiteral("the bare window did not show"));
            QThread::sleep(2);
            s = Measure(idle.pid(), x->pid(), seconds);
            bareWindow << s.measured;
            xBare << s.xserver;
        }

        restore();
        {
            Started cover(bare, {QStringLiteral("--cover")}, env);
            if (WaitForWindow(QStringLiteral("^cover$"), 20000).isEmpty())
                Fail(QStringLiteral("the covering window did not show"));
            QThread::sleep(2);
            s = Measure(client.pid(), x->pid(), seconds);
            behind << s.measured;
            xBehind << s.xserver;
        }
    }

    const QRegularExpressionMatch gl = QRegularExpression(QStringLiteral("GL Type: (\\S+)")).match(ReadText(clientErr));
    const QString glType = gl.hasMatch() ? gl.captured(1) : QStringLiteral("(not reported)");
    using xh::bench::Median;
    out << QStringLiteral("the web engine's GL: %1; processor time per second of wall time, % of one core, median of %2 rounds of %3 s\n")
               .arg(glType)
               .arg(rounds)
               .arg(seconds);
    out << QStringLiteral("%1 %2 %3 %4\n").arg(QString(), -50).arg(QStringLiteral("program"), 9).arg(QStringLiteral("X server"), 9).arg(QStringLiteral("to floor"), 9);
    // The floor: the same client, signed in and idle, with its page not drawn.
    const double floor = Median(minimized);
    const auto line = [&](const QString &what, const QList<double> &s, const QList<double> &xs) {
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(what, -50)
                   .arg(Median(s), 9, 'f', 3)
                   .arg(Median(xs), 9, 'f', 3)
                   .arg(floor > 0 ? QString::number(Median(s) / floor, 'f', 2) : QStringLiteral("-"), 9);
    };
    line(QStringLiteral("xhclient on the navigation page, shown"), shown, xShown);
    line(QStringLiteral("floor: xhclient minimized (its page not drawn)"), minimized, xMinimized);
    line(QStringLiteral("xhclient behind another window"), behind, xBehind);
    line(QStringLiteral("a bare Qt window, shown, the client minimized"), bareWindow, xBare);
    out << QStringLiteral("each round's client figures (shown / minimized / behind):");
    for (int r = 0; r < rounds; ++r)
        out << QStringLiteral(" %1/%2/%3").arg(shown[r], 0, 'f', 3).arg(minimized[r], 0, 'f', 3).arg(behind[r], 0, 'f', 3);
    out << Qt::endl;
    return 0;
}
