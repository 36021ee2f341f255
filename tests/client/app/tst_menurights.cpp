// Every entry of the main window's menu and of the navigation page opened through its own path
// (the menu bar's QAction, the page's link), as xhclient registers its windows, against a real
// server on loopback with the demo's data: by the administrator, and by an operator holding
// exactly that entry's rights (every action of its function but 隐藏; none for an entry open to
// everyone, such as 价格查询, 我的配置 and the navigation page's reminders). The window opens and
// loads with nothing refused: no box is shown and no failed call is logged. The server decides
// what each reads (docs/RIGHTS.md): this walk finds a window whose reads its own rights do not
// open.
#include "shellsession.h"

#include "client/app/Forms.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/Program.h"
#include "client/shell/Main.h"
#include "client/shell/MenuTable.h"
#include "client/shell/PermissionCatalogue.h"
#include "client/shell/Welcome.h"
#include "platform/localdb/SecretStore.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

using namespace xh::client;
using namespace shelltest;

namespace {

// Who walks an entry.
enum class Walker { Administrator, Holder };

// The windows the menu opens (actions of the main window aside) and the navigation page's
// links that open a window of their own.
struct WalkEntry {
    QString item;    // a menu item, or a link of the navigation page
    QString caption;
    bool link = false;
};

QList<WalkEntry> walkEntries()
{
    QList<WalkEntry> out;
    for (const MenuCommand &row : MenuCommands()) {
        if (row.level == 0 || (row.open != MenuOpen::Mdi && row.open != MenuOpen::Modal && row.open != MenuOpen::Modeless))
            continue;
        out.append({row.itemName(), row.captionText(), false});
    }
    for (const char *link : {"ShowForm_DQSH", "ShowForm_CQSH", "ShowForm_DQAZ", "ShowForm_CQAZ", "ShowForm_DQWX", "ShowForm_DQCGDD",
                             "ShowForm_DYZXKC", "ShowForm_GYZDKC", "ShowForm_DQYSK", "ShowForm_DQYFK", "ShowForm_YGSR", "ShowForm_KHSR"})
        out.append({QString::fromLatin1(link), NavigationLinkCaption(QString::fromLatin1(link)), true});
    return out;
}

// An entry's rights: every action of the function its browse right names, 隐藏 aside; nothing
// for an entry that tests no right (or a restriction, which an operator without it passes).
QStringList rightsOf(const MenuCommand &row)
{
    if (row.test != MenuTest::Browse)
        return {};
    const auto code = ReadRightCode(row.testCode.text());
    QStringList codes;
    for (int a = FirstActionNumber + 1; code && a < FirstActionNumber + ActionCount(code->group); ++a)
        codes << MakeRightCode(code->group, code->function, a);
    return codes;
}

} // namespace

class TstMenuRights : public QObject {
    Q_OBJECT

private:
    Session session;
    QPointer<TForm_main> main;
    std::unique_ptr<Boxes> boxes;
    int operators = 0;

    // An operator of a permission group holding the codes, signed in through the login dialog.
    int operatorWith(const QStringList &codes)
    {
        const int group = 100 + ++operators;
        auto &db = session.srv->db();
        db.exec(QStringLiteral("insert into xt_authority (authorityid, name) values (?1, ?2)"), {group, QStringLiteral("逐项%1").arg(group)});
        for (const QString &code : codes)
            db.exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {group, code});
        const int staff = session.srv->addOperator(QStringLiteral("逐项%1").arg(group), QStringLiteral("pw"));
        db.exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {staff, group});
        return staff;
    }
    // The main window, made once; each walker signs in on it through the login dialog, as
    // 更换操作员 does (the server then serves the session as his).
    void signInAs(int staffId, const QString &password)
    {
        session.login(staffId, password);
        if (!main) {
            main = new TForm_main;
            main->show();
            QVERIFY(QTest::qWaitForWindowExposed(main));
        }
    }
    QString errorLog() const
    {
        QFile f(ErrorLogFilePath(signIn().AppDir, QDate::currentDate()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf16(reinterpret_cast<const char16_t *>(f.readAll().constData())) : QString();
    }

    // Opens the entry through its own path and closes what it opened; the text of every box
    // shown and every failure logged while it opened and loaded, and whether it opened.
    struct Walked {
        bool opened = false;
        QStringList refusals;
    };
    Walked walk(const WalkEntry &e)
    {
        Walked out;
        const QString logBefore = errorLog();
        boxes->texts.clear();
        const QList<QMdiSubWindow *> before = main->Children();
        const QWidgetList topBefore = QApplication::topLevelWidgets();
        // A modal window is closed once it has shown (and loaded) for a few turns of the loop.
        int turns = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || ++turns < 3)
                return;
            out.opened = true;
            turns = 0;
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                modal->close();
        });
        closer.start(20);
        if (e.link) {
            auto *page = qobject_cast<TForm_Welcome *>(main->NavigationForm.data());
            if (page)
                page->DispatchLink(e.item);
        } else if (QAction *action = main->MenuItem(e.item)) {
            action->trigger();
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        closer.stop();
        for (QMdiSubWindow *sub : main->Children())
            if (!before.contains(sub)) {
                out.opened = true;
                sub->close();
            }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!topBefore.contains(w) && w->isVisible() && w != main) {
                out.opened = true;
                w->close();
            }
        QCoreApplication::processEvents();
        out.refusals = boxes->texts;
        const QString logged = errorLog().mid(logBefore.size()).trimmed();
        if (!logged.isEmpty())
            out.refusals << logged;
        return out;
    }

private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
        RegisterApplicationForms(Forms());
        session.start();
        boxes = std::make_unique<Boxes>();
        boxes->yes = false;
    }
    void cleanupTestCase()
    {
        delete main.data();
        boxes.reset();
        session.stop();
        delete ShareDM1;
    }

    void everyEntryOpensAndLoads_data()
    {
        QTest::addColumn<int>("walker");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("link");
        int menuWindows = 0;
        for (const WalkEntry &e : walkEntries()) {
            menuWindows += e.link ? 0 : 1;
            QTest::newRow(qPrintable(QStringLiteral("administrator %1 %2").arg(e.item, e.caption)))
                << int(Walker::Administrator) << e.item << e.link;
        }
        for (const WalkEntry &e : walkEntries()) {
            // The administrator's own windows (系统设置, 系统日志, 权限组) refuse everyone else.
            const MenuCommand *row = e.link ? nullptr : FindMenuCommand(e.item);
            if (row && row->test == MenuTest::Administrator)
                continue;
            QTest::newRow(qPrintable(QStringLiteral("holder %1 %2").arg(e.item, e.caption))) << int(Walker::Holder) << e.item << e.link;
        }
        QVERIFY2(menuWindows >= 80, qPrintable(QString::number(menuWindows)));
    }
    void everyEntryOpensAndLoads()
    {
        QFETCH(int, walker);
        QFETCH(QString, item);
        QFETCH(bool, link);
        const MenuCommand *row = link ? nullptr : FindMenuCommand(item);
        if (Walker(walker) == Walker::Administrator) {
            if (!main)
                signInAs(1, xh::test::AdminPassword);
        } else {
            signInAs(operatorWith(row ? rightsOf(*row) : QStringList{}), QStringLiteral("pw"));
            QVERIFY(!signIn().CurrentOperatorRoles.contains(QStringLiteral("系统管理员")));
        }
        const Walked w = walk({item, QString(), link});
        QVERIFY2(w.opened, qPrintable(item + QStringLiteral(" opened nothing")));
        QVERIFY2(w.refusals.isEmpty(), qPrintable(item + QStringLiteral(": ") + w.refusals.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(TstMenuRights)
#include "tst_menurights.moc"
