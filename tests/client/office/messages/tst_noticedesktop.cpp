// The new-message pop-up on a real desktop: an X server (Xvfb) with a window manager (openbox),
// two xhclient programs signed in one after the other against a real server, the administrator
// first and the salesman second, as a shop's first days have them. Each main window opens
// maximised on the screen's work area; a message the administrator sends reaches the salesman
// as the pop-up, mapped, on top of both main windows and within the work area, within one poll.
// The desktop is this test's own (a free display number), the clients are driven with the keys
// an operator types (xdotool) and looked at as the window manager has them (xprop, xwininfo).
#include "testdesktop.h"
#include "testserver.h"

#include "client/office/messages/NoticeCalls.h"
#include "platform/localdb/ConfigIni.h"

#include <QDir>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace xh::test;

namespace {

const QStringList DesktopPrograms{QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"),
                                  QStringLiteral("xprop"), QStringLiteral("xwininfo")};

// A window as the window manager has placed it: its frame on the screen and its state.
struct DesktopWindow {
    QString id;
    QString title;
    QRect client;
    QRect frame;
    QStringList state; // _NET_WM_STATE
};

// The test's own desktop (an X server on a free display number, openbox managing it) and what
// the window manager says of its windows.
class Desktop : public TestDesktop {
public:
    // The screen's work area (_NET_WORKAREA of the first desktop).
    QRect workArea() const
    {
        const QString text = tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
        const QStringList n = text.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        return n.size() >= 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
    }

    // The windows of a process that the window manager manages and that are mapped.
    QList<DesktopWindow> windowsOf(qint64 pid) const
    {
        QList<DesktopWindow> out;
        const QStringList managed = stacking();
        const QStringList ids = tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                 QStringLiteral("--pid"), QString::number(pid), QStringLiteral(".*")})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &id : ids)
            if (managed.contains(id))
                if (const auto w = window(id))
                    out << *w;
        return out;
    }

    std::optional<DesktopWindow> window(const QString &id) const
    {
        const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        if (!info.contains(QLatin1String("IsViewable")))
            return std::nullopt;
        const auto number = [&info](const char *label) {
            const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
            return re.match(info).captured(1).toInt();
        };
        DesktopWindow w;
        w.id = id;
        w.title = tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).trimmed();
        w.client = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
        const QString props = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS"),
                                                             QStringLiteral("_NET_WM_STATE")});
        const QStringList extents = props.section(QStringLiteral("_NET_FRAME_EXTENTS(CARDINAL) ="), 1)
                                        .section(QLatin1Char('\n'), 0, 0)
                                        .split(QLatin1Char(','), Qt::SkipEmptyParts);
        w.frame = extents.size() == 4 ? w.client.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(), extents[3].toInt())
                                      : w.client;
        for (const QString &s : props.section(QStringLiteral("_NET_WM_STATE(ATOM) ="), 1).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(',')))
            if (!s.trimmed().isEmpty())
                w.state << s.trimmed();
        return w;
    }

    // The managed windows from the bottom of the stack to its top.
    QStringList stacking() const
    {
        const QString text = tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        QStringList ids;
        for (const QString &id : text.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << QString::number(id.trimmed().toULongLong(nullptr, 16));
        return ids;
    }

    // Keys typed into the window that has the focus, as an operator types them.
    void type(const QStringList &keys, const QString &text = QString()) const
    {
        if (!keys.isEmpty())
            tool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys);
        if (!text.isEmpty())
            tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
};

QString describe(const DesktopWindow &w)
{
    return QStringLiteral("%1 frame %2,%3 %4x%5 state [%6]")
        .arg(w.title)
        .arg(w.frame.x())
        .arg(w.frame.y())
        .arg(w.frame.width())
        .arg(w.frame.height())
        .arg(w.state.join(QLatin1Char(' ')));
}

} // namespace

class TstNoticeDesktop : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> server;
    std::unique_ptr<Desktop> desktop;
    QTemporaryDir folders;
    int salesman = 0;

    // Starts xhclient with an application folder of its own and signs the operator in through
    // the login dialog: his place in the operator list with the arrow keys, Enter, the password,
    // Enter. Returns the client's process, its main window once it is mapped.
    QProcess *signIn(const QString &name, int staffId, const QString &password, DesktopWindow *main)
    {
        const QString appDir = folders.filePath(name);
        QDir().mkpath(appDir);
        xh::localdb::ConfigIni(appDir).setKnowsFlag(0);
        QProcessEnvironment env = desktop->environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XH_INSTANCE_DIR"), folders.filePath(name + QStringLiteral("-instance")));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        QProcess *client = desktop->launch(QStringLiteral(XHCLIENT_PROGRAM),
                                           {QStringLiteral("--appdir"), appDir, QStringLiteral("--server"),
                                            QStringLiteral("127.0.0.1:%1").arg(server->port())},
                                           env);
        const qint64 pid = client->processId();
        DesktopWindow login;
        if (!QTest::qWaitFor([&] {
                for (const DesktopWindow &w : desktop->windowsOf(pid))
                    if (w.title.startsWith(QStringLiteral("系统登陆"))) {
                        login = w;
                        return true;
                    }
                return false;
            },
                             90000))
            return nullptr;
        // The operator's place in the dialog's list, which is in the order of the staff codes.
        const auto rows = server->db()
                              .query(QStringLiteral("select staffid from aa_staff where loginflag=1 and useflag=0 order by tablecode asc"))
                              .rows;
        int place = 0;
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r][0].toInt() == staffId)
                place = r;
        desktop->tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), login.id});
        // Nothing is chosen at first, and the list holds an empty entry before the operators.
        QStringList keys;
        for (int i = 0; i < place + 2; ++i)
            keys << QStringLiteral("Down");
        desktop->type(keys << QStringLiteral("Return"), password);
        desktop->type({QStringLiteral("Return")});
        if (!QTest::qWaitFor([&] {
                const QList<DesktopWindow> windows = desktop->windowsOf(pid);
                for (const DesktopWindow &w : windows)
                    if (w.client.width() >= 835 && !w.title.startsWith(QStringLiteral("系统登陆"))) {
                        *main = w;
                        return true;
                    }
                return false;
            },
                             90000))
            return nullptr;
        // As the window manager has it once two looks in a row agree (it has placed the window
        // and Qt has stopped changing it); when they never do, the last look.
        static_cast<void>(QTest::qWaitFor([&] {
            const auto now = desktop->window(main->id);
            const bool same = now && now->frame == main->frame && now->state == main->state;
            if (now)
                *main = *now;
            return same;
        },
                                          10000));
        return client;
    }

private slots:
    void initTestCase()
    {
        for (const QString &program : DesktopPrograms)
            if (QStandardPaths::findExecutable(program).isEmpty()) {
                const QString missing = program + QStringLiteral(" is not installed (scripts/setup installs it)");
                // CI, whose machine scripts/setup made, must not pass this test unchecked.
                if (qEnvironmentVariableIsSet("XH_TESTS_NEED_DESKTOP"))
                    QFAIL(qPrintable(missing));
                QSKIP(qPrintable(missing));
            }
        QVERIFY(folders.isValid());
        desktop = std::make_unique<Desktop>();
        const QString failed = desktop->start(true);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        server = std::make_unique<TestServer>();
        salesman = server->addOperator(QStringLiteral("张业务"), QStringLiteral("Ywy-pw1"));
    }
    void cleanupTestCase()
    {
        desktop.reset(); // the clients go with their desktop
        server.reset();
    }

    // A program on its way into the desktop is not dropped when the X server's last client
    // leaves. An X server resets itself by default when its last client goes, and drops the
    // connections it has taken but not yet set up: openbox, whose connection came in while a
    // look at the root window (the wait for the window manager itself, xprop) was leaving, lost
    // it and ended, and the desktop never came up. Here a connection made but not yet set up,
    // as a program's between its connect and its first words, and two such looks.
    void aProgramOnItsWayInOutlivesTheLastClientLeaving()
    {
        TestDesktop bare;
        const QString failed = bare.start(false);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        const auto closeFd = qScopeGuard([fd] { ::close(fd); });
        // The server's socket in the abstract namespace, where X clients look first.
        const QByteArray name = "/tmp/.X11-unix/X" + bare.display().mid(1).toLatin1();
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        QVERIFY(size_t(name.size()) + 1 < sizeof(at.sun_path));
        std::memcpy(at.sun_path + 1, name.constData(), size_t(name.size()));
        QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr *>(&at), socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()))), 0);
        for (int look = 0; look < 2; ++look) {
            const QString said = bare.tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
            QVERIFY2(said.contains(QLatin1String("_NET_WORKAREA")), qPrintable(QStringLiteral("look %1 got no answer").arg(look + 1)));
        }
        // The connection's setup (little-endian, protocol 11.0, no authorization); the server
        // answers 1 when it takes the client.
        const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        const bool sent = ::send(fd, setup, sizeof setup, MSG_NOSIGNAL) == ssize_t(sizeof setup);
        pollfd answer{fd, POLLIN, 0};
        char status = 0;
        const bool answered = sent && ::poll(&answer, 1, 30000) == 1 && ::recv(fd, &status, 1, 0) == 1;
        QVERIFY2(answered, "the X server dropped the connection on its way in");
        QCOMPARE(int(status), 1);
    }

    void theSalesmansPopUpIsOnTheScreenWithinOnePoll()
    {
        DesktopWindow adminMain, salesmanMain;
        QVERIFY(signIn(QStringLiteral("admin"), 1, AdminPassword, &adminMain));
        QProcess *salesmanClient = signIn(QStringLiteral("salesman"), salesman, QStringLiteral("Ywy-pw1"), &salesmanMain);
        QVERIFY(salesmanClient);
        const QRect work = desktop->workArea();
        QVERIFY(work.isValid());
        // Both open maximised, on the work area.
        for (const DesktopWindow &w : {adminMain, salesmanMain})
            QVERIFY2(work.contains(w.frame), qPrintable(describe(w)));
        for (const DesktopWindow &w : {adminMain, salesmanMain}) {
            QVERIFY2(w.state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"))
                         && w.state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")),
                     qPrintable(describe(w)));
        }

        // The administrator's message, over his own connection.
        TestClient adminLine(server->port());
        QCOMPARE(adminLine.login(1, AdminPassword).at(0), QStringLiteral("0"));
        const HttpReply sent = adminLine.call(
            QStringLiteral("OA_OPnotice"),
            QJsonArray{xh::client::NoticeSendHeader(1, QStringLiteral("开会"), QStringLiteral("三点开会"), 1), xh::client::NoticeOperatorIds({salesman})});
        QCOMPARE(sent.at(6), QString());
        // Within one poll (30 s) and the machine's slack, while it lives (15 s).
        DesktopWindow popUp;
        QVERIFY2(QTest::qWaitFor([&] {
                     for (const DesktopWindow &w : desktop->windowsOf(salesmanClient->processId()))
                         if (w.title.startsWith(QStringLiteral("新消息"))) {
                             popUp = w;
                             return true;
                         }
                     return false;
                 },
                                 45000),
                 "no pop-up was mapped");
        QCOMPARE(server->db().scalar(QStringLiteral("select announced from oa_notice where recerid=?1 and flag=1"), {salesman}).toInt(), 1);
        QVERIFY2(work.contains(popUp.frame), qPrintable(describe(popUp)));
        QCOMPARE(popUp.client.size(), QSize(294, 175));
        // Above both main windows.
        const QStringList stack = desktop->stacking();
        const auto at = [&stack](const DesktopWindow &w) { return stack.indexOf(QString::number(w.id.toULongLong())); };
        QVERIFY2(at(popUp) > at(adminMain) && at(popUp) > at(salesmanMain), qPrintable(stack.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TstNoticeDesktop)
#include "tst_noticedesktop.moc"
