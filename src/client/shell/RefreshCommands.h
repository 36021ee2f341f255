// The 工具 menu's server and network tasks: the server's maintenance runs (刷新视图 ...
// 刷新产品编号), the backup of the account set on the server computer (备份数据) and the
// clock synchronisation (同步标准时间). Each runs on the main thread under the busy hint
// and reports to the operator through the dialogs facade.
#pragma once

#include <QString>
#include <functional>

namespace xh::client {

class FormRegistry;

// The first argument of XT_Refresh. Kinds 5 to 8 are for administrators only; the menu
// table tests that before the command runs.
enum RefreshKind : int {
    RefreshViews = 0,
    RefreshKeyValues = 1,
    RefreshNameCodes = 2,
    RefreshStartUp = 4,
    RefreshCustomerCodes = 5,
    RefreshSupplierCodes = 6,
    RefreshStaffCodes = 7,
    RefreshProductCodes = 8,
};

// Asks the server for one maintenance run: "刷新成功！", the server's text, or "刷新失败！".
void RunRefresh(int kind);

// 备份数据 (N98Click): "备份成功！已备份到服务器电脑上：" and the server's path, the
// server's text, or "备份失败！".
void RunBackup();

// The time server of 同步标准时间: config.ini [Time] Server (DefaultTimeServer when not
// set) and [Time] Port (123 when not set).
inline const QString DefaultTimeServer = QStringLiteral("pool.ntp.org");
QString TimeServerHost();
quint16 TimeServerPort();

// 同步标准时间: measures the clock against the time server and sets it; shows "同步成功！"
// or why not. True when the clock was set (or already right).
bool RunSyncStandardTime();

// Where the clock is set (ms since the epoch; true when set). The system's own when none
// is given; tests give their own so that the machine's clock never changes.
void SetClockSetter(std::function<bool(qint64)> setter);

// N64, N300, N69, N94..N97, N98 and N124.
void RegisterRefreshCommands(FormRegistry &r);

} // namespace xh::client
