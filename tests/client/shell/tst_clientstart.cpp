// The client's start as the demo starts it (scripts/run-client) with the environment of a
// fresh machine, as root included: the navigation page's view comes up in the web engine. Without
// the launcher's sandbox switch as root the web engine cannot run: the page comes up in the
// plain view saying why; so it does after the web engine's page process has ended. In every
// case the process lives on and shows the page.
#include "testdesktop.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <unistd.h>

class TstClientStart : public QObject {
    Q_OBJECT

private:
    // The environment of a shell on a fresh machine: none of the test run's web engine
    // switches, no display, no Chinese locale.
    static QProcessEnvironment freshEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_TIME"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    struct Outcome {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QStringList lines;
        QString line(const char *what) const
        {
            for (const QString &l : lines)
                if (l.startsWith(QLatin1String(what) + QLatin1String(": ")))
                    return l.mid(int(qstrlen(what)) + 2);
            return lines.join(QLatin1Char('|'));
        }
    };
    static Outcome run(const QString &program, const QStringList &args, const QProcessEnvironment &env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        Outcome o;
        if (!p.waitForStarted() || !p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished();
            return o;
        }
        o.exitCode = p.exitCode();
        o.status = p.exitStatus();
        o.lines = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
        return o;
    }
    static QString launcher() { return qEnvironmentVariable("XH_SOURCE_DIR") + QStringLiteral("/scripts/run-client"); }

private slots:
    // The demo's start: the page in the web engine; and when the web engine's page process
    // ends, the page again, in the plain view with the reason.
    void demoLauncherShowsTheWebPage()
    {
        QVERIFY2(QFile::exists(launcher()), qPrintable(launcher()));
        const Outcome o = run(launcher(), {QStringLiteral(CLIENTSTART_PROBE), QStringLiteral("kill")}, freshEnvironment());
        QCOMPARE(o.status, QProcess::NormalExit);
        QCOMPARE(o.exitCode, 0);
        QCOMPARE(o.lines.size(), 2);
        QCOMPARE(o.lines[0], QStringLiteral("view: web loaded "));
        QVERIFY2(o.lines[1].startsWith(QStringLiteral("view: text loaded ")), qPrintable(o.lines[1]));
        QVERIFY2(o.lines[1].contains(QStringLiteral("网页组件意外退出")), qPrintable(o.lines[1]));
    }

    // A link of the page meant for a new window (target="_blank") is offered to the program's
    // link handler, which decides what it does, rather than dropped by the web engine.
    void aNewWindowLinkReachesTheLinkHandler()
    {
        const Outcome o = run(launcher(), {QStringLiteral(CLIENTSTART_PROBE), QStringLiteral("blank")}, freshEnvironment());
        QCOMPARE(o.status, QProcess::NormalExit);
        QCOMPARE(o.exitCode, 0);
        QVERIFY2(o.line("view").startsWith(QStringLiteral("web loaded")), qPrintable(o.line("view")));
        QCOMPARE(o.line("offered"), QStringLiteral("https://www.example.invalid/message/"));
    }

    // Under an X server without a graphics card (Xvfb: its OpenGL is Mesa's software
    // renderer) the page is drawn without OpenGL: composited through a software OpenGL, the
    // whole window was drawn by the processor at every frame. And a window lying over the
    // page's hides the page from the web engine, which then draws nothing, until it goes.
    void withoutAGraphicsCardThePageIsDrawnWithoutOpenGlAndNotWhenCovered()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            // CI, whose machine scripts/setup made, must not pass this test unchecked.
            if (qEnvironmentVariableIsSet("XH_TESTS_NEED_DESKTOP"))
                QFAIL("Xvfb is not installed (scripts/setup installs it)");
            QSKIP("Xvfb is not installed");
        }
        xh::test::TestDesktop desktop(QSize(1024, 768));
        const QString failed = desktop.start(false);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QProcessEnvironment env = freshEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), desktop.display());
        const Outcome o = run(launcher(), {QStringLiteral(CLIENTSTART_PROBE), QStringLiteral("drawing")}, env);
        QCOMPARE(o.status, QProcess::NormalExit);
        QCOMPARE(o.exitCode, 0);
        QVERIFY2(o.line("view").startsWith(QStringLiteral("web loaded")), qPrintable(o.line("view")));
        QCOMPARE(o.line("graphics"), QStringLiteral("software"));
        QCOMPARE(o.line("covered"), QStringLiteral("hidden"));
        QCOMPARE(o.line("uncovered"), QStringLiteral("shown"));
    }

    void rootWithoutTheSandboxSwitchFallsBackToThePlainView()
    {
        if (geteuid() != 0)
            QSKIP("only root meets the web engine's sandbox refusal");
        const Outcome o = run(QStringLiteral(CLIENTSTART_PROBE), {}, freshEnvironment());
        QCOMPARE(o.status, QProcess::NormalExit);
        QCOMPARE(o.exitCode, 0);
        const QString view = o.line("view");
        QVERIFY2(view.startsWith(QStringLiteral("text loaded ")), qPrintable(view));
        QVERIFY2(view.contains(QStringLiteral("root")) && view.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")), qPrintable(view));
    }
};

QTEST_GUILESS_MAIN(TstClientStart)
#include "tst_clientstart.moc"
