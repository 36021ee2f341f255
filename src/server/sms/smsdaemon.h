// The SMS daemon (gammu-smsd) as a child of the server: started in its configuration file's
// folder (the folders the file names without a leading / are of that folder), stopped with the
// server. Should the server end without stopping it (killed), the system ends the daemon too;
// its pid file keeps a second daemon off the same folders.
#pragma once

#include <QString>
#include <sys/types.h>

namespace xh::server::sms {

class SmsDaemon {
public:
    // program: the daemon's executable, looked up in PATH when it has no folder. The files are
    // taken relative to the current folder, and given to the daemon by their full paths.
    SmsDaemon(QString program, const QString &configFile, const QString &pidFile);
    ~SmsDaemon(); // stops the daemon
    SmsDaemon(const SmsDaemon &) = delete;
    SmsDaemon &operator=(const SmsDaemon &) = delete;

    // Starts the daemon unless it runs; false (with why()) when it cannot be started. Call it
    // from the thread that lives as long as the daemon should: the daemon is ended when that
    // thread ends.
    bool start();
    // True while the daemon runs; notes its end (with its exit status in why()) once it ended.
    bool running();
    // Asks the daemon to end (SIGTERM) and waits for it; kills it after a few seconds.
    void stop();
    QString why() const { return why_; }
    pid_t pid() const { return pid_; }

private:
    QString program_;
    QString config_;
    QString pidFile_;
    pid_t pid_ = 0;
    QString why_;
};

} // namespace xh::server::sms
