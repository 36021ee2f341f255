/*
 * Turns a caught exception into a log code and a text, writes one entry to the error log and, in
 * the report functions, also asks for the information box. The functions that take an exception
 * split it with CallFailureCode and CallFailureText and hand the parts to logFailure or
 * reportFailure, so a failure kept as code and text ends in the same entry.
 */
#include "client/foundation/helpers/CallFailure.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "common/localclock.h"
#include "platform/transport/ServerConnection.h"

#include <QDateTime>

namespace xh::client {

using xh::transport::CallError;

QString CallFailureCode(const std::exception &failure)
{
    // The pointer form of the cast gives null for another kind of exception; the reference form
    // would throw from inside the caller's catch block.
    const auto *call = dynamic_cast<const CallError *>(&failure);
    if (!call)
        return ErrorCode::Other;
    switch (call->kind()) {
    case CallError::Kind::NotConnected:
        return ErrorCode::NotConnected;
    case CallError::Kind::Connection:
        return ErrorCode::Connection;
    case CallError::Kind::Timeout:
        return ErrorCode::Timeout;
    case CallError::Kind::Server:
        return ErrorCode::Refused;
    case CallError::Kind::Malformed:
        return ErrorCode::Malformed;
    }
    return ErrorCode::Other;
}

QString CallFailureText(const std::exception &failure)
{
    if (const auto *call = dynamic_cast<const CallError *>(&failure))
        return call->text();
    return QString::fromUtf8(failure.what());
}

bool IsServerRefusal(const std::exception &failure)
{
    const auto *call = dynamic_cast<const CallError *>(&failure);
    // A refusal with a blank text does not count, as it would leave the operator nothing to read.
    return call && call->kind() == CallError::Kind::Server && !call->text().trimmed().isEmpty();
}

void logFailure(const QString &formWords, const QString &code, const QString &text)
{
    QString message = formWords;
    // The space only ever separates two parts: empty words leave the text alone, without a leading
    // space.
    if (!text.isEmpty())
        message += (message.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    WriteErrorLog(FormatErrorLogEntry(xh::localNow(), code, message));
}

void reportFailure(const QString &formWords, const QString &code, const QString &text)
{
    // Logged first, so the entry does not depend on the box.
    logFailure(formWords, code, text);
    ShowInfo(formWords, text);
}

void logCallFailure(const QString &formWords, const std::exception &failure)
{
    logFailure(formWords, CallFailureCode(failure), CallFailureText(failure));
}

void reportCallFailure(const QString &formWords, const std::exception &failure)
{
    reportFailure(formWords, CallFailureCode(failure), CallFailureText(failure));
}

} // namespace xh::client
