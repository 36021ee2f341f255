#include "smsdaemon.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace xh::server::sms {

namespace {

// Everything above stderr closed in the child, so that the daemon holds none of the server's
// sockets or database files.
void closeInheritedFiles()
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return;
#endif
    const long max = sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (max > 0 && max < 65536 ? max : 65536); ++fd)
        close(int(fd));
}

} // namespace

// The child starts in the configuration file's folder: a file named relative to the server's own
// folder (a data folder given as `--data shop-data`) would be looked for below that folder.
SmsDaemon::SmsDaemon(QString program, const QString &configFile, const QString &pidFile)
    : program_(std::move(program)), config_(QFileInfo(configFile).absoluteFilePath()), pidFile_(QFileInfo(pidFile).absoluteFilePath())
{
}

SmsDaemon::~SmsDaemon()
{
    stop();
}

bool SmsDaemon::start()
{
    if (running())
        return true;
    const QString path = program_.contains(QLatin1Char('/')) ? program_ : QStandardPaths::findExecutable(program_);
    if (path.isEmpty() || !QFileInfo(path).isExecutable()) {
        why_ = QStringLiteral("找不到短信猫服务程序 %1（请安装 gammu-smsd）").arg(program_);
        return false;
    }
    // Everything the child needs is made before the fork: between fork and exec it may only
    // make system calls.
    const std::string exe = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    const std::string folder = QFile::encodeName(QFileInfo(config_).absolutePath()).toStdString();
    std::vector<std::string> args{exe, "--config", QFile::encodeName(config_).toStdString(), "--pid",
                                  QFile::encodeName(pidFile_).toStdString()};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid < 0) {
        why_ = QStringLiteral("无法启动短信猫服务程序：%1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (pid == 0) {
        // Ended with the thread that started it, should the server die without stopping it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        // The server blocks its stop signals in every thread; the daemon must get them.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &dfl, nullptr);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        closeInheritedFiles();
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    pid_ = pid;
    why_.clear();
    return true;
}

bool SmsDaemon::running()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0)
        return true;
    if (r == pid_) {
        if (WIFEXITED(status))
            why_ = QStringLiteral("短信猫服务程序已退出（退出码 %1）").arg(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            why_ = QStringLiteral("短信猫服务程序已终止（信号 %1）").arg(WTERMSIG(status));
    }
    pid_ = 0;
    return false;
}

void SmsDaemon::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    // The daemon ends its loop within a second or two; one that hangs on its phone is killed.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) != 0) {
            pid_ = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

} // namespace xh::server::sms
