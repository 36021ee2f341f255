/*
 * Wraps two server requests as plain functions that return a value. Each builds a text array from
 * its arguments and the signed-in operator's id, sends it through the proxy RunCall supplies, and
 * takes the first element of the reply.
 */
#include "client/foundation/helpers/ServerHelpers.h"

#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/transport/ServerProxy.h"

namespace xh::client {

using xh::transport::replyInteger;
using xh::transport::replyText;
using xh::transport::textArray;

QString NewBillCode(int billKind, int second)
{
    // Assigned only inside the call, so it stays empty if no reply is read.
    QString code;
    RunCall(
        QStringLiteral("取单据编号失败！"),
        [&](auto &proxy) {
            code = replyText(proxy.XT_CreateBill(textArray(
                                 {QString::number(billKind), QString::number(second), QString::number(signIn().CurrentOperatorId)})),
                             0);
        },
        CallFailureTold::Logged);
    return code;
}

int RememberQueryField(int op, const QString &formCaption, int index)
{
    // Stays 0 unless a reply is read, and 0 is also the fallback handed to replyInteger.
    int field = 0;
    RunCall(
        QStringLiteral("读取查询字段失败！"),
        [&](auto &proxy) {
            field = int(replyInteger(proxy.XT_RemeberQuery(textArray(
                                         {QString::number(op), QString::number(signIn().CurrentOperatorId), formCaption, QString::number(index)})),
                                     0));
        },
        CallFailureTold::Logged);
    return field;
}

} // namespace xh::client
