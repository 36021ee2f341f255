// A desktop of its own for the tests and benchmarks that need a real X server: Xvfb on a free
// display number (the server takes the first free one and says which, so that desktops started
// side by side never share one), and openbox managing it when asked. The programs started on
// it end with it, the last started first.
#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace xh::test {

class TestDesktop {
public:
    explicit TestDesktop(QSize screen = QSize(1280, 800)) : screen_(screen) {}
    ~TestDesktop();
    TestDesktop(const TestDesktop &) = delete;
    TestDesktop &operator=(const TestDesktop &) = delete;

    // Starts the X server, then the window manager when asked and waits until it manages the
    // screen (it has set the work area on the root window). Empty when the desktop came up;
    // else why not, with what the program that failed said.
    QString start(bool windowManager);

    QString display() const { return display_; } // ":N"
    // The environment of this process with the desktop's display.
    QProcessEnvironment environment() const;
    qint64 serverPid() const { return server_ ? server_->processId() : 0; }
    qint64 windowManagerPid() const { return windowManager_ ? windowManager_->processId() : 0; }

    // Starts a program, ended with the desktop; its standard error goes to this process's.
    QProcess *launch(const QString &program, const QStringList &args, const QProcessEnvironment &env);
    // What an X tool run on the desktop prints, once it has ended (empty when it does not end
    // within 30 s).
    QString tool(const QString &program, const QStringList &args) const;

private:
    QProcess *started(const QString &program, const QStringList &args, const QProcessEnvironment &env, QProcess::ProcessChannelMode mode);

    QSize screen_;
    QString display_;
    QProcess *server_ = nullptr;
    QProcess *windowManager_ = nullptr;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

} // namespace xh::test
