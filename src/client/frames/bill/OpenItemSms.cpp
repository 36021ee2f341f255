/*
 * Checks the operator's right before it offers the SMS dialog for one open item; the result tells
 * the caller whether the right was there.
 */
#include "client/frames/bill/OpenItemSms.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "common/rightcodes.h"

namespace xh::client {

namespace {

constexpr int OpenItemTarget = 1;  // the company of the item
constexpr int OpenItemSubKind = 3; // an open receivable

} // namespace

bool RemindOpenItemBySms(qint64 counteractId, QWidget *owner)
{
    if (!HasRight(rights::right("未结应收应付", "导出").text())) {
        ShowInfo(RightToAddText(QStringLiteral("账款管理->未结应收应付"), QStringLiteral("导出")));
        return false;
    }
    if (!ShowSmsSend(OpenItemTarget, OpenItemSubKind, counteractId, owner))
        ShowInfo(QStringLiteral("本系统未安装短信功能，无法发送短信催款！"));
    // Also reached after the notice that no SMS function is installed, so true does not prove a
    // message went out.
    return true;
}

} // namespace xh::client
