#include "client/foundation/helpers/ServerCalls.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"

#include "platform/transport/ServerProxy.h"

#include <exception>
#include <stdexcept>

namespace xh::client {

std::optional<QJsonArray> CallReply(const QString &formWords, const ServerCall &call)
{
    try {
        if (!ShareDM1)
            throw std::runtime_error("no data module");
        return call(ShareDM1->ServerProxy());
    } catch (const std::exception &e) {
        reportCallFailure(formWords, e);
        return std::nullopt;
    }
}

std::optional<QJsonArray> CallAccepted(const QString &formWords, const ServerCall &call)
{
    std::optional<QJsonArray> reply = CallReply(formWords, call);
    if (!reply)
        return std::nullopt;
    const QString refusal = xh::transport::replyText(*reply, 0);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return std::nullopt;
    }
    return reply;
}

bool CallDone(const QString &formWords, const ServerCall &call)
{
    return CallAccepted(formWords, call).has_value();
}

} // namespace xh::client
