/*
 * Reads the daemon's INI file into an SmsdConfig, and writes such a file for Gammu's dummy phone.
 * On reading, the text becomes a table of section, key and value; folder values are then made
 * absolute and brought to one spelling, so that the closing checks can compare them as plain
 * strings. Trouble is not thrown: the first check that fails sets the problem text, while the
 * fields read so far stay filled. A caller therefore looks at the problem before using the
 * folders.
 */
#include "smsdconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

namespace xh::server::sms {

namespace {

// Gammu's INI form: "[section]" lines, "key = value" lines, comments after # or ; at the start
// of a line; section and key names in any case. Keys of the two sections the server reads.
using Section = QHash<QString, QString>;

// Names are stored in lower case, so lookups must use lower case too. A key given twice keeps its
// last value, and a section opened again adds to the same table. Keys above the first section line
// land under the empty name.
QHash<QString, Section> readIni(QFile &f)
{
    QHash<QString, Section> sections;
    QString current;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        // Only the first = splits, so a value may hold more of them. Lines with no = or with
        // nothing before it are dropped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // A lone quote both starts and ends with one; the length check keeps it as it stands
        // instead of stripping it to nothing.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        sections[current].insert(line.left(eq).trimmed().toLower(), value);
    }
    return sections;
}

// A folder of the configuration as the daemon started in `base` reads it, with its separator.
QString folderOf(const QString &value, const QDir &base)
{
    // An unset folder must stay empty: resolved against the base it would become the base folder
    // itself and pass for a set one.
    if (value.isEmpty())
        return {};
    // With base /etc/sms, both "out" and "./out/" give "/etc/sms/out/", so two roles sharing a
    // folder are found equal.
    return QDir::cleanPath(base.absoluteFilePath(value)) + QLatin1Char('/');
}

} // namespace

SmsdConfig readSmsdConfig(const QString &file)
{
    SmsdConfig c;
    c.file = QFileInfo(file).absoluteFilePath();
    QFile f(c.file);
    if (!f.open(QIODevice::ReadOnly)) {
        c.problem = QStringLiteral("短信猫配置文件无法读取：%1").arg(c.file);
        return c;
    }
    const QHash<QString, Section> ini = readIni(f);
    const Section smsd = ini.value(QStringLiteral("smsd"));
    const Section gammu = ini.value(QStringLiteral("gammu"));
    const QDir base = QFileInfo(c.file).absoluteDir();
    c.outbox = folderOf(smsd.value(QStringLiteral("outboxpath")), base);
    c.sent = folderOf(smsd.value(QStringLiteral("sentsmspath")), base);
    c.error = folderOf(smsd.value(QStringLiteral("errorsmspath"), smsd.value(QStringLiteral("sentsmspath"))), base);
    c.inbox = folderOf(smsd.value(QStringLiteral("inboxpath")), base);
    const QString log = smsd.value(QStringLiteral("logfile"));
    if (!log.isEmpty() && log != QLatin1String("syslog") && log != QLatin1String("stdout") && log != QLatin1String("stderr"))
        c.log = QDir::cleanPath(base.absoluteFilePath(log));
    c.deliveryReports = smsd.value(QStringLiteral("deliveryreport")).compare(QLatin1String("sms"), Qt::CaseInsensitive) == 0;
    c.detailedInbox = smsd.value(QStringLiteral("inboxformat")).compare(QLatin1String("detail"), Qt::CaseInsensitive) == 0;
    // The first value that is not empty wins: no phoneid, model "dummy" and connection "none" give
    // "dummy".
    for (const QString &d : {smsd.value(QStringLiteral("phoneid")), gammu.value(QStringLiteral("model")), gammu.value(QStringLiteral("connection"))})
        if (!d.isEmpty()) {
            c.device = d.left(20);
            break;
        }

    // The server follows each message by the folder it is in: the three must be set, apart.
    if (smsd.value(QStringLiteral("service")).compare(QLatin1String("files"), Qt::CaseInsensitive) != 0)
        c.problem = QStringLiteral("短信猫须使用文件方式（[smsd] Service = files）：%1").arg(c.file);
    else if (c.outbox.isEmpty() || c.sent.isEmpty() || c.error.isEmpty())
        c.problem = QStringLiteral("短信猫配置须设置 OutboxPath、SentSMSPath 和 ErrorSMSPath：%1").arg(c.file);
    else if (c.outbox == c.sent || c.outbox == c.error || c.sent == c.error)
        c.problem = QStringLiteral("短信猫的待发、已发和失败目录须各不相同：%1").arg(c.file);
    else if (!QFileInfo(c.outbox).isDir() || !QFileInfo(c.outbox).isWritable())
        c.problem = QStringLiteral("短信猫待发目录不存在或不可写：%1").arg(c.outbox);
    return c;
}

// An existing smsdrc in the folder is overwritten; an empty string comes back when the file cannot
// be opened for writing.
QString writeDummySmsdConfig(const QString &folder)
{
    const QDir dir(QFileInfo(folder).absoluteFilePath());
    for (const char *sub : {"phone", "inbox", "outbox", "sent", "error"})
        dir.mkpath(QLatin1String(sub));
    const QString file = dir.filePath(QStringLiteral("smsdrc"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    const auto path = [&dir](const char *sub) { return dir.filePath(QLatin1String(sub)) + QLatin1Char('/'); };
    // Declared after the file and so destroyed before it: the buffered text reaches the file while
    // it is still open, and is sure to be there only once the function has returned.
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    out << "# The SMS daemon (gammu-smsd) with Gammu's dummy phone: it takes every message as sent\n"
           "# without a network. For a real GSM modem set [gammu] (see README.md).\n"
           "[gammu]\n"
           "model = dummy\n"
           "connection = none\n"
        << "device = " << path("phone") << "\n\n"
        << "[smsd]\n"
           "service = files\n"
        << "logfile = " << dir.filePath(QStringLiteral("smsd.log")) << "\n"
        << "debuglevel = 1\n"
        << "inboxpath = " << path("inbox") << "\n"
        << "outboxpath = " << path("outbox") << "\n"
        << "sentsmspath = " << path("sent") << "\n"
        << "errorsmspath = " << path("error") << "\n"
        << "inboxformat = detail\n"
           "transmitformat = auto\n"
           "deliveryreport = sms\n"
           "commtimeout = 1\n"
           "receivefrequency = 1\n"
           "statusfrequency = 0\n";
    return file;
}

} // namespace xh::server::sms
