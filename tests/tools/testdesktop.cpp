#include "testdesktop.h"

#include <QTest>

namespace xh::test {

TestDesktop::~TestDesktop()
{
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(10000)) {
            (*it)->kill();
            (*it)->waitForFinished();
        }
    }
}

QString TestDesktop::start(bool windowManager)
{
    // -displayfd: the first free display number, written to the server's standard output once
    // it takes clients. -noreset: by default an X server resets itself whenever its last client
    // leaves, and drops the connections it has taken but not yet set up; a program coming in
    // while another left (the window manager starting while a look at the root window, the
    // wait for it, ended) lost its connection, and a window manager so dropped ends.
    server_ = started(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(screen_.width()).arg(screen_.height()), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-noreset")},
                      QProcessEnvironment::systemEnvironment(), QProcess::SeparateChannels);
    QProcess *x = server_;
    if (!QTest::qWaitFor([x] { return x->canReadLine() || x->state() == QProcess::NotRunning; }, 60000) || !x->canReadLine())
        return QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(x->readAllStandardError()).trimmed();
    display_ = QLatin1Char(':') + QString::fromLatin1(x->readLine()).trimmed();
    if (!windowManager)
        return {};
    windowManager_ = started(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, environment(), QProcess::SeparateChannels);
    QProcess *wm = windowManager_;
    bool up = false;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            up = tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}).contains(QLatin1Char('='));
            return up || wm->state() == QProcess::NotRunning;
        },
        60000));
    if (up)
        return {};
    if (wm->state() == QProcess::NotRunning)
        return QStringLiteral("openbox ended on %1 (exit code %2): %3")
            .arg(display_)
            .arg(wm->exitCode())
            .arg(QString::fromLocal8Bit(wm->readAllStandardError()).trimmed());
    return QStringLiteral("openbox did not come up on ") + display_;
}

QProcessEnvironment TestDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    return env;
}

QProcess *TestDesktop::launch(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    return started(program, args, env, QProcess::ForwardedErrorChannel);
}

QProcess *TestDesktop::started(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                               QProcess::ProcessChannelMode mode)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(mode);
    p->start(program, args);
    p->waitForStarted();
    processes_.push_back(std::move(p));
    return processes_.back().get();
}

QString TestDesktop::tool(const QString &program, const QStringList &args) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(program, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace xh::test
