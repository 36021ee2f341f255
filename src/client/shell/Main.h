// The main window: the one long-lived window of the client, made after the login and
// kept until the program ends. Every business window runs inside it, as an MDI child
// with a tab in the tab strip PageControlEx, or as a dialog it owns.
//
// Tabs: a child's tab reads its caption and six blanks, the navigation page's tab
// "导航窗口" alone (NavTabTitle); sub-windows carry the same text as their title, which is
// how SelectOrCloseNavTab finds them. One window per caption.
//
// Commands: every menu item (MenuTable.h) runs through RunCommand, which tests the
// command's right, refuses in the table's words, and opens what the form registry
// (FormRegistry.h) makes for the item; the tool bar and the navigation page call it too.
//
// Timers: MailTM polls OA_OPnotice every 30 s, LockTM compares the idle time with the
// operator's lock minutes every 10 s. They always run or stop together.
#pragma once

#include "IdleClock.h"

#include "client/foundation/forms/FormRegistry.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace xh::client {

class ChildTabBar;
class PanelStatusBar;
struct MenuCommand;

class TForm_main : public QMainWindow, public FormHost {
    Q_OBJECT
public:
    explicit TForm_main(QWidget *parent = nullptr);
    ~TForm_main() override;

    QMenuBar *MainMenu1;
    QMenu *N66; // 窗口(&C): lists the open child windows
    QToolBar *ToolBar1;
    QMenu *PopupMenu1; // the tool bar's pop-up menu
    ChildTabBar *PageControlEx;
    QToolButton *SpdClose;
    QMdiArea *MdiClient;
    PanelStatusBar *StatusBar1;
    QTimer *MailTM;
    QTimer *LockTM;

    QPointer<QWidget> NavigationForm; // the navigation page made by ResetWorkspace
    int NewTabSheet = -1;             // the tab last made by AddChildTab
    // Set once an upgrade has been started: closing then asks nothing and leaves the
    // temporary folder to the setup program.
    bool QuietClose = false;

    // Brings the open child with this caption forward (a minimised one comes back
    // maximised) and selects its tab; true when a tab or a child was found.
    bool ActivateChild(const QString &caption) override;
    // Gives the sub-window (the current one when none is given) its tab, or selects the
    // tab it has.
    void AddChildTab(QMdiSubWindow *sub = nullptr);
    // Closes the active child unless it is the navigation page.
    void CloseActiveChild();
    // Puts a made form into the area as a maximised child with its tab; its caption is
    // the form's window title (the caption given when the form has none).
    QMdiSubWindow *OpenChild(QWidget *form, const QString &caption = QString()) override;
    // The open children, in the order they were made.
    QList<QMdiSubWindow *> Children() const;
    // The caption of a child (its form's window title).
    static QString ChildCaption(const QMdiSubWindow *sub);

    // Navigation page, tabs, timers, menu rights, tool bar and status bar afresh.
    void ResetWorkspace();
    void ApplyMenuRights();
    void BuildToolbar();
    // Builds the tool bar's buttons (the toolbar configuration installs it); without one
    // the tool bar stays empty and hidden.
    static void SetToolbarBuilder(std::function<void(TForm_main &)> builder);

    // Runs a menu command by its item name: the right first (refusals are shown), then
    // what it opens. False when refused, unknown or not available.
    bool RunCommand(const QString &item) override;
    // The command can run here: an operation of the main window or a registered window.
    bool CommandAvailable(const QString &item) const override;
    QWidget *HostWindow() override { return this; }
    // The menu item (or submenu) of an item name; nullptr for an unknown name.
    QAction *MenuItem(const QString &item) const;

    void StartTimers();
    void StopTimers();
    bool TimersRunning() const;
    // Where the idle check reads its ticks (the application's input by default).
    void setIdleTickSource(IdleTickSource source) { idleTicks_ = std::move(source); }

    // The open-items query opens a receipt (kind 0) or payment (kind 1) bill window, or brings
    // the one its command made forward, and hands it the open items (the importer its
    // registration gives, FormRegistry::addImporter); false when the window cannot be opened
    // or imports nothing.
    bool OpenChargeBillImport(int kind, const OpenItemImport &import) override;

    // "请先关闭除【导航窗口】外的所有子窗口！" when a child other than the navigation page
    // is open; true then.
    bool RefuseWhileChildrenOpen();

public slots:
    void FormShow();
    void MailTMTimer();
    void LockTMTimer();
    // A call was refused for a session nobody is signed in on (queued from the transport).
    void SignInLost();
    void PageControlExChange(int index);
    void SpdCloseClick();
    void MenuItemClick();
    // 系统
    void N182Click(); // 服务器配置
    void N14Click();  // 更换操作员
    void N227Click(); // 更换帐套
    void N15Click();  // 离开锁定
    void N5Click();   // 退出系统
    // 工具
    void N171Click(); // 安装目录
    void N172Click(); // 计算器
    // 窗口
    void N27Click();  // 层叠
    void N125Click(); // 平铺
    void N126Click(); // 排列图标
    void N127Click(); // 全部关闭
    void N129Click(); // 全部最小化
    // 帮助
    void N181Click(); // 在线升级
    void N177Click(); // 帮助文件
    void N12Click();  // 常见问题
    void N2Click();   // 自述文件
    void N136Click(); // 最新功能
    void N134Click(); // 官方网站
    void N17Click();  // 在线反馈

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildWindowList();
    void updateCommandAvailability();
    void writeStatusBar();
    // NoticePopupLeft and NoticePopupTop from the screen the window is on now.
    void placeNoticePopups();
    bool openCommand(const MenuCommand &row);
    void syncTabs();
    void subWindowActivated(QMdiSubWindow *sub);

    QHash<QString, QAction *> items_;
    QHash<QString, std::function<void()>> builtIn_;
    QSet<QMdiSubWindow *> watched_;
    // The MDI windows made by menu commands, by item, while they are open.
    QHash<QString, QPointer<QWidget>> commandChildren_;
    IdleTickSource idleTicks_;
    bool shown_ = false;
    bool followingArea_ = false;
    bool signInLostQueued_ = false;
};

// The main window of the process; nullptr before it is made and after it is gone.
extern TForm_main *Form_main;

} // namespace xh::client
