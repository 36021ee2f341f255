// xhserver: the application server of the client. Settings come from the command line
// or from a config file (INI: [server] data, listen, port, verifycode, statementtimeout).
#include "core/appserver.h"
#include "demo/demo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>

using namespace xh::server;

int main(int argc, char **argv)
{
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
    const QCommandLineOption pwOpt(QStringLiteral("admin-password"), QStringLiteral("Administrator password for --init-demo."), QStringLiteral("password"));
    p.addOptions({configOpt, dataOpt, listenOpt, portOpt, codeOpt, timeoutOpt, demoOpt, pwOpt});
    p.process(app);

    try {
        if (p.isSet(demoOpt)) {
            const DemoInfo info = initDemo(p.value(demoOpt), p.value(pwOpt), DemoContent::Samples);
            out << "Demo data created in " << p.value(demoOpt) << "\n";
            if (!p.isSet(pwOpt))
                out << "Administrator: 系统管理员 (staff 001), password: " << info.adminPassword << "\n"
                    << "The password is shown only this once.\n";
            return 0;
        }

        ServerConfig cfg;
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
        AppServer server(cfg);
        const bool served = server.run([&] {
            out << "xhserver listening on " << cfg.listenAddress << ":" << cfg.port << " (data " << cfg.dataDir << ")\n";
            out.flush();
        });
        if (!served) {
            err << "Cannot listen on " << cfg.listenAddress << ":" << cfg.port << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception &e) {
        err << "xhserver: " << e.what() << "\n";
        return 1;
    }
}
