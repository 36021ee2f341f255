/*
 * Runs the long server tasks and the clock synchronisation that menu items start. A server task
 * works under a busy hint and only carries its outcome out of that block, either a text or the
 * caught exception, so the dialog opens after the hint is gone. The synchronisation takes its host
 * and port from config.ini and its clock setter from shared static state, then hands them to
 * SyncStandardTime. Registration ties the menu item names to these runs.
 */
#include "RefreshCommands.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/forms/FormRegistry.h"
#include "Sntp.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/Xt_myhint.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/transport/ServerProxy.h"

#include <exception>
#include <stdexcept>

namespace xh::client {

namespace {

constexpr int TimeServerTimeoutMs = 10000;

// Reports a failure caught under the busy hint, once the hint is gone.
void reportFailureOf(const QString &words, const std::exception_ptr &failure)
{
    // An exception_ptr cannot be inspected directly, so the failure is thrown again to reach it as
    // a std::exception. The callers store only exceptions of that type, so this one handler is
    // enough.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        reportCallFailure(words, e);
    }
}

std::function<bool(qint64)> &clockSetter()
{
    // Created on first use and empty until SetClockSetter fills it; SyncStandardTime takes an
    // empty function as the order to set the system clock.
    static std::function<bool(qint64)> setter;
    return setter;
}

} // namespace

void RunRefresh(int kind)
{
    QString shown;
    std::exception_ptr failure;
    {
        BusyHint hint(QStringLiteral("正在刷新数据，请稍候......"));
        try {
            // Thrown inside the try, so a missing connection takes the same road to the operator
            // as a failed call.
            if (!ShareDM1 || !ShareDM1->hasProxy())
                throw xh::transport::CallError(xh::transport::CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
            // Position 0 of the reply holds the server's error text; empty means the run
            // succeeded.
            const QString err = xh::transport::replyText(ShareDM1->ServerProxy().XT_Refresh(kind, signIn().CurrentOperatorId), 0);
            shown = err.isEmpty() ? QStringLiteral("刷新成功！") : err;
        } catch (const std::exception &) {
            failure = std::current_exception();
        }
    }
    if (failure)
        reportFailureOf(QStringLiteral("刷新失败！"), failure);
    else
        ShowInfo(shown);
}

void RunBackup()
{
    QString shown;
    std::exception_ptr failure;
    {
        BusyHint hint(QStringLiteral("正在备份数据，请稍候......"));
        try {
            if (!ShareDM1 || !ShareDM1->hasProxy())
                throw xh::transport::CallError(xh::transport::CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
            const SignInState &s = signIn();
            const QJsonArray reply = ShareDM1->ServerProxy().XT_BakMyData(
                xh::transport::textArray({QString::number(s.CurrentAccountSetId), s.CurrentOperatorName}));
            // Position 1, the backup's path, is read only when position 0 brings no error.
            const QString err = xh::transport::replyText(reply, 0);
            shown = err.isEmpty() ? QStringLiteral("备份成功！已备份到服务器电脑上：") + xh::transport::replyText(reply, 1) : err;
        } catch (const std::exception &) {
            failure = std::current_exception();
        }
    }
    if (failure)
        reportFailureOf(QStringLiteral("备份失败！"), failure);
    else
        ShowInfo(shown);
}

QString TimeServerHost()
{
    const QString host = xh::localdb::ConfigIni(signIn().AppDir).value(QStringLiteral("Time/Server")).trimmed();
    return host.isEmpty() ? DefaultTimeServer : host;
}

quint16 TimeServerPort()
{
    // A setting that gives no whole number becomes 0 and so falls to the default below, as do
    // negative and too large ones: 8123 stays 8123, 70000 becomes 123.
    const qint64 port = StoredWhole(xh::localdb::ConfigIni(signIn().AppDir).value(QStringLiteral("Time/Port"))).value_or(0);
    return port > 0 && port <= 65535 ? quint16(port) : quint16(123);
}

bool RunSyncStandardTime()
{
    QString report;
    bool set = false;
    {
        BusyHint hint(QStringLiteral("正在同步时间，请稍候......"));
        set = SyncStandardTime(TimeServerHost(), TimeServerPort(), TimeServerTimeoutMs, &report, clockSetter());
    }
    ShowInfo(report);
    return set;
}

void SetClockSetter(std::function<bool(qint64)> setter) { clockSetter() = std::move(setter); }

void RegisterRefreshCommands(FormRegistry &r)
{
    const struct {
        const char *item;
        int kind;
    } runs[] = {
        {"N64", RefreshViews},          {"N300", RefreshKeyValues},     {"N69", RefreshNameCodes},
        {"N94", RefreshCustomerCodes},  {"N95", RefreshSupplierCodes},  {"N96", RefreshStaffCodes},
        {"N97", RefreshProductCodes},
    };
    for (const auto &run : runs) {
        // Copied for the lambda to capture by value: the table is a local that is gone when the
        // menu item is used.
        const int kind = run.kind;
        r.addAction(QString::fromLatin1(run.item), [kind](FormHost &) { RunRefresh(kind); });
    }
    r.addAction(QStringLiteral("N98"), [](FormHost &) { RunBackup(); });
    r.addAction(QStringLiteral("N124"), [](FormHost &) { RunSyncStandardTime(); });
}

} // namespace xh::client
