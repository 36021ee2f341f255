// xhserver: the application server of the client. Settings come from the command line
// or from a config file (INI, section [server]: data, listen, port, verifycode,
// statementtimeout; and for larger shops workers, keepalive, readtimeout, writetimeout,
// connections, writewaitseconds, sessionidleminutes, logindelayseconds). SMS (section [sms]):
// smsdconfig, the SMS daemon's (gammu-smsd) configuration file, by default sms/smsdrc of the data
// folder when there is one (none: SMS stay in the queue); daemon, "server" (the default: the
// server runs the daemon as its child) or "service" (the daemon runs on its own, a system
// service). SIGTERM and SIGINT end it cleanly: the calls in progress finish, the sessions are
// written, the SMS daemon is stopped and every database is closed with its write-ahead log
// copied back into the file. --init-demo DIR makes the demo data folder, --init-shop DIR a
// shop's own (its administrator alone; --company names the shop), and the program ends.
#include "core/appserver.h"
#include "methods/serversetup.h"
#include "demo/demo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <csignal>
#include <sqlite3.h>
#include <pthread.h>
#include <thread>

using namespace xh::server;

int main(int argc, char **argv)
{
    // SQLite's count of its memory use takes one global lock on every allocation of every
    // connection; the server does not read the count.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("xhserver"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Application server of the shop management client."));
    p.addHelpOption();
    const QCommandLineOption configOpt(QStringLiteral("config"), QStringLiteral("INI file with the settings."), QStringLiteral("file"));
    const QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("Data folder (catalogue and account sets)."), QStringLiteral("dir"));
    const QCommandLineOption listenOpt(QStringLiteral("listen"), QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("address"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("TCP port (default 8106)."), QStringLiteral("port"));
    const QCommandLineOption codeOpt(QStringLiteral("verify-code"), QStringLiteral("Verification code clients must send."), QStringLiteral("code"));
    const QCommandLineOption timeoutOpt(QStringLiteral("statement-timeout"),
                                        QStringLiteral("Seconds a single SQL statement may run before it is ended (default 30, 0: no limit)."),
                                        QStringLiteral("seconds"));
    const QCommandLineOption demoOpt(QStringLiteral("init-demo"), QStringLiteral("Create a demo data folder and exit."), QStringLiteral("dir"));
    const QCommandLineOption shopOpt(QStringLiteral("init-shop"),
                                     QStringLiteral("Create a shop's own data folder (one account set, its administrator, no sample data) and exit."),
                                     QStringLiteral("dir"));
    const QCommandLineOption companyOpt(QStringLiteral("company"), QStringLiteral("The shop's company name for --init-shop."), QStringLiteral("name"));
    const QCommandLineOption pwOpt(QStringLiteral("admin-password"), QStringLiteral("Administrator password for --init-demo and --init-shop."),
                                   QStringLiteral("password"));
    p.addOptions({configOpt, dataOpt, listenOpt, portOpt, codeOpt, timeoutOpt, demoOpt, shopOpt, companyOpt, pwOpt});
    p.process(app);

    try {
        if (p.isSet(demoOpt) && p.isSet(shopOpt)) {
            err << "Use either --init-demo or --init-shop.\n";
            return 2;
        }
        if (p.isSet(demoOpt) || p.isSet(shopOpt)) {
            const bool demo = p.isSet(demoOpt);
            const QString dir = p.value(demo ? demoOpt : shopOpt);
            const DemoInfo info = demo ? initDemo(dir, p.value(pwOpt), DemoContent::Samples) : initShop(dir, p.value(pwOpt), p.value(companyOpt));
            out << (demo ? "Demo data created in " : "Data folder created in ") << dir << "\n";
            if (!p.isSet(pwOpt))
                out << "Administrator: 系统管理员 (staff 001), password: " << info.adminPassword << "\n"
                    << "The password is shown only this once.\n";
            return 0;
        }

        ServerConfig cfg;
        cfg.ownsProcessMemory = true;
        // Seconds, fractions allowed; false for anything else.
        const auto readTimeout = [&cfg](const QString &text) {
            bool ok = false;
            const double seconds = text.trimmed().toDouble(&ok);
            if (!ok || seconds < 0 || seconds > 24 * 3600)
                return false;
            cfg.statementTimeLimit = std::chrono::milliseconds(qint64(seconds * 1000));
            return true;
        };
        if (p.isSet(configOpt)) {
            QSettings ini(p.value(configOpt), QSettings::IniFormat);
            cfg.dataDir = ini.value(QStringLiteral("server/data")).toString();
            cfg.listenAddress = ini.value(QStringLiteral("server/listen"), cfg.listenAddress).toString();
            cfg.port = ini.value(QStringLiteral("server/port"), cfg.port).toInt();
            cfg.verifyCode = ini.value(QStringLiteral("server/verifycode")).toString();
            const QString timeout = ini.value(QStringLiteral("server/statementtimeout")).toString();
            if (!timeout.isEmpty() && !readTimeout(timeout)) {
                err << "Invalid statementtimeout: " << timeout << "\n";
                return 2;
            }
            auto number = [&ini](const char *key, int fallback, int scale = 1) {
                bool ok = false;
                const int v = ini.value(QStringLiteral("server/") + QLatin1String(key)).toInt(&ok);
                return ok && v > 0 ? v * scale : fallback;
            };
            cfg.workers = number("workers", cfg.workers);
            cfg.keepAliveSeconds = number("keepalive", cfg.keepAliveSeconds);
            cfg.readTimeoutSeconds = number("readtimeout", cfg.readTimeoutSeconds);
            cfg.writeTimeoutSeconds = number("writetimeout", cfg.writeTimeoutSeconds);
            cfg.connectionsPerAccountSet = number("connections", cfg.connectionsPerAccountSet);
            cfg.writeWaitMs = number("writewaitseconds", cfg.writeWaitMs, 1000);
            cfg.sessionIdleSeconds = number("sessionidleminutes", cfg.sessionIdleSeconds, 60);
            cfg.loginDelayMs = number("logindelayseconds", cfg.loginDelayMs, 1000);
            cfg.smsDaemonConfig = ini.value(QStringLiteral("sms/smsdconfig")).toString();
            const QString daemon = ini.value(QStringLiteral("sms/daemon"), QStringLiteral("server")).toString().trimmed();
            if (daemon != QLatin1String("server") && daemon != QLatin1String("service")) {
                err << "Invalid [sms] daemon: " << daemon << " (server or service)\n";
                return 2;
            }
            cfg.smsDaemonIsService = daemon == QLatin1String("service");
        }
        if (p.isSet(dataOpt))
            cfg.dataDir = p.value(dataOpt);
        if (p.isSet(listenOpt))
            cfg.listenAddress = p.value(listenOpt);
        if (p.isSet(portOpt)) {
            bool ok = false;
            cfg.port = p.value(portOpt).toInt(&ok);
            if (!ok || cfg.port < 0 || cfg.port > 65535) {
                err << "Invalid port: " << p.value(portOpt) << "\n";
                return 2;
            }
        }
        if (p.isSet(codeOpt))
            cfg.verifyCode = p.value(codeOpt);
        if (p.isSet(timeoutOpt) && !readTimeout(p.value(timeoutOpt))) {
            err << "Invalid statement timeout: " << p.value(timeoutOpt) << "\n";
            return 2;
        }
        if (cfg.dataDir.isEmpty()) {
            err << "No data folder: use --data DIR or a config file.\n";
            return 2;
        }
        if (cfg.smsDaemonConfig.isEmpty()) {
            const QString standard = QDir(cfg.dataDir).filePath(QStringLiteral("sms/smsdrc"));
            if (QFileInfo::exists(standard))
                cfg.smsDaemonConfig = standard;
        }
        // The stop signals are taken by one thread of their own (blocked everywhere else,
        // also in the server's threads, which inherit the mask).
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGTERM);
        sigaddset(&stopSignals, SIGINT);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        bool listened = false;
        std::string refusal; // why the port could not be bound
        {
            AppServer server(cfg, standardServerSetup());
            std::thread watcher([&server, &stopSignals] {
                int sig = 0;
                sigwait(&stopSignals, &sig);
                server.stop();
            });
            try {
                listened = server.run([&] {
                    out << "xhserver listening on " << cfg.listenAddress << ":" << cfg.port << " (data " << cfg.dataDir << ")\n";
                    out.flush();
                });
            } catch (const std::exception &e) {
                refusal = e.what();
            }
            // Ended by a signal, or the port could not be bound: the watcher ends either way.
            pthread_kill(watcher.native_handle(), SIGTERM);
            watcher.join();
        } // the server writes its sessions and closes its databases here
        if (!refusal.empty()) {
            err << "xhserver: " << QString::fromStdString(refusal) << "\n";
            return 1;
        }
        if (!listened) {
            err << "Cannot listen on " << cfg.listenAddress << ":" << cfg.port << "\n";
            return 1;
        }
        out << "xhserver stopped\n";
        return 0;
    } catch (const std::exception &e) {
        err << "xhserver: " << e.what() << "\n";
        return 1;
    }
}
