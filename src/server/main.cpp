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
// Whatever it tells whoever starts it (its usage, a new folder, every refusal) is in Chinese,
// the language of the shop: the usage is its own text, not the parser's.
#include "core/appserver.h"
#include "core/database.h"
#include "methods/serversetup.h"
#include "demo/demo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <algorithm>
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
    const QCommandLineOption helpOpt({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示本用法并退出。"));
    const QCommandLineOption configOpt(QStringLiteral("config"), QStringLiteral("设置文件（数据目录、监听地址、端口等均可在其中设定）。"), QStringLiteral("文件"));
    const QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("数据目录（帐套目录与各帐套）。"), QStringLiteral("目录"));
    const QCommandLineOption listenOpt(QStringLiteral("listen"), QStringLiteral("监听地址（默认127.0.0.1）。"), QStringLiteral("地址"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("端口（默认8106）。"), QStringLiteral("端口"));
    const QCommandLineOption codeOpt(QStringLiteral("verify-code"), QStringLiteral("客户端须发送的验证码。"), QStringLiteral("验证码"));
    const QCommandLineOption timeoutOpt(QStringLiteral("statement-timeout"), QStringLiteral("一条语句最多执行的秒数，超时即结束（默认30，0为不限）。"),
                                        QStringLiteral("秒"));
    const QCommandLineOption demoOpt(QStringLiteral("init-demo"), QStringLiteral("创建演示数据目录后退出。"), QStringLiteral("目录"));
    const QCommandLineOption shopOpt(QStringLiteral("init-shop"), QStringLiteral("创建本店自己的数据目录（一个帐套，只有管理员，没有示例数据）后退出。"),
                                     QStringLiteral("目录"));
    const QCommandLineOption companyOpt(QStringLiteral("company"), QStringLiteral("--init-shop所建目录的公司名称。"), QStringLiteral("名称"));
    const QCommandLineOption pwOpt(QStringLiteral("admin-password"), QStringLiteral("--init-demo与--init-shop的管理员密码（不给则生成一个并显示一次）。"),
                                   QStringLiteral("密码"));
    const QList<QCommandLineOption> options{configOpt, dataOpt, listenOpt, portOpt, codeOpt, timeoutOpt, demoOpt, shopOpt, companyOpt, pwOpt, helpOpt};
    p.addOptions(options);
    // The usage, in the words of its options: "  --data <目录>" and what it is, in columns (a
    // Chinese character two columns wide on a terminal).
    const auto usage = [&options] {
        const auto columns = [](const QString &text) {
            int n = 0;
            for (const QChar c : text)
                n += c.unicode() >= 0x2e80 ? 2 : 1;
            return n;
        };
        QStringList names;
        int width = 0;
        for (const QCommandLineOption &o : options) {
            QStringList forms;
            for (const QString &n : o.names())
                forms << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
            QString name = forms.join(QStringLiteral(", "));
            if (!o.valueName().isEmpty())
                name += QStringLiteral(" <%1>").arg(o.valueName());
            names << name;
            width = std::max(width, columns(name));
        }
        QString text = QStringLiteral("用法：xhserver [选项]\n广告标识制作店管理系统的应用服务器。\n\n选项：\n");
        for (qsizetype i = 0; i < options.size(); ++i)
            text += QStringLiteral("  %1%2  %3\n").arg(names[i], QString(width - columns(names[i]), QLatin1Char(' ')), options[i].description());
        return text;
    };
    // A command line the parser refuses: the option it names, in words of our own.
    if (!p.parse(app.arguments())) {
        if (!p.unknownOptionNames().isEmpty()) {
            const QString name = p.unknownOptionNames().first();
            err << "未知的选项：" << (name.size() == 1 ? "-" : "--") << name << "\n";
        } else {
            // The parser names the option in quotes: "Missing value after '--data'."
            const QString named = p.errorText().section(QLatin1Char('\''), 1, 1);
            if (p.errorText().startsWith(QLatin1String("Missing value")))
                err << "选项 " << named << " 缺少取值。\n";
            else
                err << "选项 " << named << " 不取值。\n";
        }
        err << "用法见 xhserver --help。\n";
        return 2;
    }
    if (p.isSet(helpOpt)) {
        out << usage();
        return 0;
    }

    try {
        if (p.isSet(demoOpt) && p.isSet(shopOpt)) {
            err << "--init-demo 与 --init-shop 只能选用其一。\n";
            return 2;
        }
        if (p.isSet(demoOpt) || p.isSet(shopOpt)) {
            const bool demo = p.isSet(demoOpt);
            const QString dir = p.value(demo ? demoOpt : shopOpt);
            const DemoInfo info = demo ? initDemo(dir, p.value(pwOpt), DemoContent::Samples) : initShop(dir, p.value(pwOpt), p.value(companyOpt));
            out << (demo ? "演示数据已创建：" : "数据目录已创建：") << dir << "\n";
            if (!p.isSet(pwOpt))
                out << "管理员：系统管理员（工号001），密码：" << info.adminPassword << "\n"
                    << "密码只显示这一次，请记下。\n";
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
                err << "设置文件中的语句时限不正确：" << timeout << "（须为0到86400秒）\n";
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
                err << "设置文件中短信服务程序的运行方式不正确：" << daemon << "（须为server或service）\n";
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
                err << "端口不正确：" << p.value(portOpt) << "\n";
                return 2;
            }
        }
        if (p.isSet(codeOpt))
            cfg.verifyCode = p.value(codeOpt);
        if (p.isSet(timeoutOpt) && !readTimeout(p.value(timeoutOpt))) {
            err << "语句时限不正确：" << p.value(timeoutOpt) << "（须为0到86400秒）\n";
            return 2;
        }
        if (cfg.dataDir.isEmpty()) {
            err << "没有数据目录：请用 --data <目录> 或设置文件（--config）指定。\n";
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
                    out << "xhserver 正在监听 " << cfg.listenAddress << ":" << cfg.port << "（数据目录 " << cfg.dataDir << "）\n";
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
            err << "xhserver：" << QString::fromStdString(refusal) << "\n";
            return 1;
        }
        if (!listened) {
            err << "xhserver：无法在 " << cfg.listenAddress << ":" << cfg.port << " 上监听\n";
            return 1;
        }
        out << "xhserver 已停止\n";
        return 0;
    } catch (const DbError &e) {
        // What the database said beside it (a file, SQLite's own words) helps whoever mends it.
        err << "xhserver：" << QString::fromUtf8(e.what()) << (e.detail().isEmpty() ? QString() : QStringLiteral("（%1）").arg(e.detail())) << "\n";
        return 1;
    } catch (const std::exception &e) {
        err << "xhserver：" << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}
