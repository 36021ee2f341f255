// What the main window does to the session rather than open a window: changing the
// server, the operator or the account set, locking, the close sequence with the logout,
// the online upgrade, and the help and tool commands.
//
// Every change runs with both timers stopped. A change that is cancelled or fails leaves
// the window as it was, timers running; a successful one rebuilds the workspace.
#pragma once

#include <QString>

namespace xh::client {

class TForm_main;

// 服务器配置: refused while a child other than the navigation page is open; asks; shows
// the server dialog (mode 2). When no new connection was made the old one is taken up
// again with its login. Otherwise the operator is logged out of the old server and signs
// in through the login dialog (mode 4).
void ChangeServer(TForm_main &main);
// 更换操作员: the login dialog in mode 2; the server then holds the new operator in place
// of the previous one.
void ChangeOperator(TForm_main &main);
// 更换帐套: asks, logs out, the login dialog in mode 4.
void ChangeAccountSet(TForm_main &main);
// 离开锁定: the login dialog in mode 3; the timers run again after the unlock.
void LockClient(TForm_main &main);
// The server refused a call because nobody is signed in on this session any more (it
// expired, or a restarted server did not keep it): with the timers stopped, the operator
// is told, the account set is opened again for the session and the login dialog asks
// for the password in its unlock mode (3); the timers run again after the login. Does
// nothing while the timers are stopped (a sign-in dialog is already up).
void RecoverLostLogin(TForm_main &main);

// The logout of the signed-in operator (XT_LoginUser mode -1); failures are ignored.
void SendLogout();

// The end of the session when the main window closes: every child but the navigation
// page closed (last first), the logout, the connection closed and, unless keepTmp, the
// folder Tmp removed. Failures are ignored.
void CloseSession(TForm_main &main, bool keepTmp);

// Deletes everything under the folder and the folder itself; what cannot be deleted
// stays. Nothing happens for an empty path or a folder that does not exist.
void DeleteFolderTree(const QString &folder);
// The folder Tmp under the application folder.
QString TmpFolder();

// 在线升级: looks for a newer client, tells when there is none or the check failed, asks,
// downloads and checks the setup program and starts it. True when the setup runs.
bool RunOnlineUpgrade();

// 帮助文件: a help of the shop's own in the application folder (帮助.html, .htm or .CHM),
// else the program's help (Chinese HTML, written to Help/帮助.html as this version has it),
// opened in the system's browser.
void OpenHelpFile();
// Writes the program's help into the folder unless it is there unchanged; its path, empty
// when it cannot be written.
QString InstallProgramHelp(const QString &folder);
// 自述文件: the program's read-me (Chinese text, resources/readme), written to 自述文件.txt of
// the application folder as this version has it and opened with the desktop's program for it.
void OpenReadMeFile();
// Writes the program's read-me into the folder unless it is there unchanged; its path, empty
// when it cannot be written.
QString InstallProgramReadMe(const QString &folder);
// The maker's web pages under its web site (MakerWebsite); without one, NoMakerWebsiteText.
void OpenMakerPage(const QString &path);

// The maker's web pages the program offers: the 帮助 menu's 常见问题, 在线反馈, 官方网站 and
// 最新功能 and the navigation page's links 官方网站, 常见问题, 在线反馈 and 联系我们. One row
// decides what an entry opens wherever it is offered: the page's link of the name and the
// menu item run OpenMakerPage with its path.
struct MakerPage {
    const char *caption;
    const char *item; // the menu item, nullptr for a page the menu does not offer
    const char *link; // the navigation page's link, nullptr for one the page does not offer
    const char *path; // on the maker's web site
};
// The row of a menu item or of a link of the navigation page; nullptr for any other name.
const MakerPage *FindMakerPage(const QString &itemOrLink);
// Opens the page of the menu item or link (OpenMakerPage); false for a name of no maker's page.
bool OpenMakerPageOf(const QString &itemOrLink);
// The calculator program: config.ini Tools/Calculator, else a calculator found on the
// system; empty when there is none.
QString CalculatorProgram();
void StartCalculator();

} // namespace xh::client
