/*
 * Runs server calls through ShareDM1's proxy and turns their exceptions into a result the form can
 * test. RunCall holds the only catch; CallReply, CallAccepted and CallDone each narrow the answer
 * of the one before, and ReadPacked adds the opening of a data set.
 */
#include "client/foundation/helpers/ServerCalls.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"

#include <exception>
#include <stdexcept>

namespace xh::client {

bool RunCall(const QString &formWords, const ServerAction &action, CallFailureTold told)
{
    try {
        // Raised inside the try, so a missing data module is told like a failed call.
        if (!ShareDM1)
            throw std::runtime_error("no data module");
        action(ShareDM1->ServerProxy());
        return true;
    } catch (const std::exception &e) {
        if (told == CallFailureTold::Shown)
            reportCallFailure(formWords, e);
        else
            logCallFailure(formWords, e);
        return false;
    }
}

std::optional<QJsonArray> CallReply(const QString &formWords, const ServerCall &call, CallFailureTold told)
{
    QJsonArray reply;
    if (!RunCall(formWords, [&](xh::transport::TServerMethods1Client &proxy) { reply = call(proxy); }, told))
        return std::nullopt;
    return reply;
}

std::optional<QJsonArray> CallAccepted(const QString &formWords, const ServerCall &call, CallFailureTold told)
{
    std::optional<QJsonArray> reply = CallReply(formWords, call, told);
    if (!reply)
        return std::nullopt;
    const QString refusal = xh::transport::replyText(*reply, 0);
    // A refusal is shown even with CallFailureTold::Logged, which governs failures alone.
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return std::nullopt;
    }
    return reply;
}

bool CallDone(const QString &formWords, const ServerCall &call, CallFailureTold told)
{
    return CallAccepted(formWords, call, told).has_value();
}

bool ReadPacked(xh::data::ClientDataSet &set, const QString &formWords, const ServerAction &request, CallFailureTold told)
{
    set.close();
    const bool read = RunCall(
        formWords,
        [&](xh::transport::TServerMethods1Client &proxy) {
            // Both steps share one RunCall, so a failure of the request or of the opening is told
            // alike.
            request(proxy);
            set.openFromProvider(ShareDM1->ShareConn());
        },
        told);
    // An opening that raised partway must not leave the set open.
    if (!read)
        set.close();
    return read;
}

} // namespace xh::client
