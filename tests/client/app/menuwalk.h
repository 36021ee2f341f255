// Walking the main window's menu bar and the navigation page's links the way the operator
// does: an entry triggered through its own QAction (or a link followed on the page) and the
// window it showed caught, named by its class and caption, and closed again.
//
// What each entry must show is the menu table's (MenuTable.cpp: the form class each row
// opens) and, for the links of the navigation page, the table below. A walk per operator
// reuses windowShownBy with the entries he may open.
#pragma once

#include "shellsession.h"

#include "client/app/Forms.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Program.h"
#include "client/frames/bill/BillKinds.h"
#include "client/shell/Main.h"
#include "client/shell/MenuTable.h"
#include "client/shell/NoticePoll.h"
#include "client/shell/PermissionCatalogue.h"
#include "client/foundation/forms/Xt_knows.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "common/rightcodes.h"
#include "demo/demo.h"
#include "testday.h"
#include "platform/localdb/SecretStore.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

namespace xh::test {

// Every right of the catalogue but the restrictions (group 20) and the codes that hide entries
// (隐藏): what an operator holding every window's every action is granted.
inline QStringList everyWindowRight()
{
    QStringList codes;
    const auto groups = xh::rights::groups();
    for (int g = 1; g < int(groups.size()); ++g)
        for (int f = 1; f <= int(groups[g - 1].functions.size()); ++f)
            for (int a = 3; a < 2 + int(groups[g - 1].actions.size()); ++a)
                codes << xh::rights::Code(g, f, a).text();
    return codes;
}

// The class of a widget as the code names it (the namespaces left out): the object's own
// class, whether or not it declares Q_OBJECT.
inline QString widgetClass(const QWidget *w)
{
    if (!w)
        return {};
    const char *mangled = typeid(*w).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    const QString name = QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
    return name.section(QStringLiteral("::"), -1);
}

// How a window came: a tab of the main window, a modal window over it, or a window of its own.
enum class ShownAs { Child, Modal, Own };

struct ShownWindow {
    QString type;    // "TForm_AC_Loan"
    QString name;    // its objectName: "Form_AC_Loan"
    QString caption; // the window's caption (a child's: its tab's)
    ShownAs as = ShownAs::Child;

    // The window is the form of that class ("TForm_RE_AC_Month"): an object of the class, or a
    // configuration of a shared frame (a report, a dictionary list) named after the form as the
    // form names itself ("Form_RE_AC_Month").
    bool isForm(const QString &formClass) const
    {
        return type == formClass || (formClass.startsWith(QLatin1Char('T')) && name == formClass.mid(1));
    }
};

// Runs trigger (an entry's QAction, a followed link) and gives the window it showed, then
// closed: a modal window is caught while it is open and closed there, a new tab or a new
// window of its own after trigger returns. Nothing when no window came.
inline std::optional<ShownWindow> windowShownBy(client::TForm_main &main, const std::function<void()> &trigger)
{
    QSet<QMdiSubWindow *> childrenBefore;
    for (QMdiSubWindow *sub : main.MdiClient->subWindowList())
        childrenBefore.insert(sub);
    QSet<QWidget *> windowsBefore;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            windowsBefore.insert(w);

    std::optional<ShownWindow> shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || shown || windowsBefore.contains(modal))
            return;
        shown = ShownWindow{widgetClass(modal), modal->objectName(), modal->windowTitle(), ShownAs::Modal};
        modal->close();
    });
    watch.start(10);
    trigger();
    watch.stop();
    QCoreApplication::processEvents();
    if (shown)
        return shown;

    for (QMdiSubWindow *sub : main.MdiClient->subWindowList()) {
        if (childrenBefore.contains(sub) || !sub->widget())
            continue;
        shown = ShownWindow{widgetClass(sub->widget()), sub->widget()->objectName(), client::TForm_main::ChildCaption(sub), ShownAs::Child};
        sub->close();
        QCoreApplication::processEvents();
        return shown;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || windowsBefore.contains(w) || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
            continue;
        shown = ShownWindow{widgetClass(w), w->objectName(), w->windowTitle(), ShownAs::Own};
        w->close();
        QCoreApplication::processEvents();
        return shown;
    }
    return std::nullopt;
}

// An entry of the menu bar that opens a window: its item, its caption on the menu, the form
// class the menu table names and how the menu opens it.
struct MenuWindowEntry {
    QString item;
    QString caption;
    QString type;
    client::MenuOpen open;
};

// Every such entry of the menu bar, in menu order (the tool bar's pop-up, level 0, is no
// entry of the bar; operations open no window of their own).
inline QList<MenuWindowEntry> MenuWindowEntries()
{
    QList<MenuWindowEntry> out;
    for (const client::MenuCommand &row : client::MenuCommands()) {
        if (row.level == 0 || !row.target)
            continue;
        if (row.open != client::MenuOpen::Mdi && row.open != client::MenuOpen::Modal && row.open != client::MenuOpen::Modeless)
            continue;
        out << MenuWindowEntry{row.itemName(), row.captionText(), QString::fromLatin1(row.target), row.open};
    }
    return out;
}

// The window a menu entry must show, as it must be shown: a tab for a child window, a modal
// window for a modal entry, a window of its own for a modeless one.
inline ShownAs expectedShownAs(client::MenuOpen open)
{
    switch (open) {
    case client::MenuOpen::Modal:
        return ShownAs::Modal;
    case client::MenuOpen::Modeless:
        return ShownAs::Own;
    default:
        return ShownAs::Child;
    }
}

// A link of the navigation page and the window it opens: a process box runs its menu entry
// (the menu's window), a reminder or an announcement opens its list or viewer modally.
struct NavigationLinkEntry {
    QString link;
    QString type;
};

inline QList<NavigationLinkEntry> NavigationLinkEntries()
{
    const char *links[][2] = {
        {"ShowForm_BJKD", "TForm_SS_Reg1"},        {"ShowForm_BJCX", "TForm_SS_Quote_Query1"},
        {"ShowForm_WXKD", "TForm_OT_Reg"},         {"ShowForm_WXCX", "TForm_OT_Query1"},
        {"ShowForm_YWKD", "TForm_SS_Reg2"},        {"ShowForm_YWQR", "TForm_SS_Pass"},
        {"ShowForm_SJYT", "TForm_SS_Design"},      {"ShowForm_JGZZ", "TForm_SS_Work"},
        {"ShowForm_SHAZ", "TForm_SS_Express"},     {"ShowForm_YWJS", "TForm_SS_Charge"},
        {"ShowForm_YWSH", "TForm_SS_Finish1"},     {"ShowForm_YWCX", "TForm_SS_Query1"},
        {"ShowForm_DQSH", "TForm_RE_SS_Detail2"},  {"ShowForm_CQSH", "TForm_RE_SS_Detail2"},
        {"ShowForm_DQAZ", "TForm_RE_SS_Detail2"},  {"ShowForm_CQAZ", "TForm_RE_SS_Detail2"},
        {"ShowForm_DQWX", "TForm_RE_OT_Detail3"},  {"ShowForm_DQCGDD", "TForm_RE_PP_Order_Detail3"},
        {"ShowForm_DYZXKC", "TForm_RE_ST_Detail3"}, {"ShowForm_GYZDKC", "TForm_RE_ST_Detail3"},
        {"ShowForm_DQYSK", "TForm_RE_AC_Detail3"}, {"ShowForm_DQYFK", "TForm_RE_AC_Detail3"},
        {"ShowForm_YGSR", "TForm_AA_Staff_Birthday"}, {"ShowForm_KHSR", "TForm_AA_Customer_Birthday"},
    };
    QList<NavigationLinkEntry> out;
    for (const auto &l : links)
        out << NavigationLinkEntry{QString::fromLatin1(l[0]), QString::fromLatin1(l[1])};
    return out;
}

// An entry's rights: every action of the function its browse right names, 隐藏 aside; nothing
// for an entry that tests no right (or a restriction, which an operator without it passes).
inline QStringList EntryRights(const client::MenuCommand &row)
{
    using namespace client;
    if (row.test != MenuTest::Browse)
        return {};
    const auto code = ReadRightCode(row.testCode.text());
    QStringList codes;
    for (int a = FirstActionNumber + 1; code && a < FirstActionNumber + ActionCount(code->group); ++a)
        codes << MakeRightCode(code->group, code->function, a);
    return codes;
}

// The menu entry of a bill kind's entry form: its own item, else the entry whose browse right is
// the right of the kind's entry form (收款开单 and 付款开单 share a table and name none); empty
// for none.
inline QString EntryItemOf(const client::BillKind &kind)
{
    using namespace client;
    if (!kind.entryItem.isEmpty())
        return kind.entryItem;
    const QString browse = kind.entry.right("浏览");
    for (const MenuCommand &row : MenuCommands())
        if (row.test == MenuTest::Browse && row.testCode.text() == browse && row.open == MenuOpen::Mdi)
            return row.itemName();
    return {};
}

// The client as xhclient starts it, for a walk of its menu: every window registered, the
// remembered password kept in memory, no program end; then the session (a real server on
// loopback, a fresh application folder, nobody signed in yet).
inline void StartClient(shelltest::Session &session)
{
    xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
    client::SetProgramEndHandler([] {});
    client::RegisterApplicationForms(client::Forms());
    session.start();
}

// The client started for a walk of its menu (StartClient) on the demo's sample data (settlement
// accounts, staff, bills of every kind to list, on the test day), the administrator signed in and
// the main window shown; false when it did not show.
inline bool StartOnDemoSamples(shelltest::Session &session, QPointer<client::TForm_main> &main)
{
    StartClient(session);
    server::addDemoSamples(session.srv->server().catalog(), session.srv->demo().accountSetId, testDay());
    session.login(session.srv->demo().adminStaffId, AdminPassword);
    main = new client::TForm_main;
    main->show();
    return QTest::qWaitForWindowExposed(main);
}

// The main window closed, the tip windows it left with it, the notices' prompt let go and the
// session (server, connection, data module) ended: what StartOnDemoSamples began.
inline void StopOnDemoSamples(shelltest::Session &session, QPointer<client::TForm_main> &main)
{
    delete main.data();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<client::TForm_XT_Knows *>(w))
            delete w;
    client::SetNoticePrompt({});
    session.stop();
    delete client::ShareDM1;
}

} // namespace xh::test
