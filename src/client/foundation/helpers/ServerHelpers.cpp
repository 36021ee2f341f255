#include "client/foundation/helpers/ServerHelpers.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

namespace xh::client {

using xh::transport::replyInteger;
using xh::transport::replyText;
using xh::transport::textArray;

QString NewBillCode(int billKind, int second)
{
    try {
        return replyText(ShareDM1->ServerProxy().XT_CreateBill(
                             textArray({QString::number(billKind), QString::number(second), QString::number(signIn().CurrentOperatorId)})),
                         0);
    } catch (const std::exception &e) {
        logCallFailure(QStringLiteral("取单据编号失败！"), e);
        return {};
    }
}

int RememberQueryField(int op, const QString &formCaption, int index)
{
    try {
        return int(replyInteger(ShareDM1->ServerProxy().XT_RemeberQuery(textArray(
                                    {QString::number(op), QString::number(signIn().CurrentOperatorId), formCaption, QString::number(index)})),
                                0));
    } catch (const std::exception &e) {
        logCallFailure(QStringLiteral("读取查询字段失败！"), e);
        return 0;
    }
}

} // namespace xh::client
