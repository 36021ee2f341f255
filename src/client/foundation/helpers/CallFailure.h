// How a form tells the operator that a server call failed, and leaves a trace of it.
//
// A form that catches a failed call does not drop what the failure said:
//
//     try {
//         reply = ShareDM1->ServerProxy().AA_Update1(request);
//     } catch (const std::exception &e) {
//         reportCallFailure(QStringLiteral("保存失败！"), e);
//         return;
//     }
//
// reportCallFailure shows the form's own words in the information box ("提示"), the
// failure's text (the server's refusal, the lost connection, ...) as its details, and
// writes one entry to the error log of the day:
//
//     [yyyy-mm-dd hh:mm:ss] TAB 错误代码：<code> TAB 错误信息：<the form's words> <the failure's text> CR LF
//
// Where a failure must not interrupt the operator (a background poll, a batch that lists its
// failed rows), logCallFailure writes the entry alone. The codes:
#pragma once

#include <QString>
#include <exception>

namespace xh::client {

// Error-log codes of failures (the list export keeps its own 90000 and 90001).
namespace ErrorCode {
inline const QString NotConnected = QStringLiteral("90100"); // no connection to call through
inline const QString Connection = QStringLiteral("90101");   // the server could not be reached
inline const QString Timeout = QStringLiteral("90102");      // no reply in time
inline const QString Refused = QStringLiteral("90103");      // the server refused or failed the call
inline const QString Malformed = QStringLiteral("90104");    // the reply was not what the protocol promises
inline const QString Other = QStringLiteral("90109");        // any other failure of a call
inline const QString Unhandled = QStringLiteral("90200");    // an exception no handler caught (see Application.h)
} // namespace ErrorCode

// The code of a failure (one of ErrorCode) and its text: for a failed call the server's
// own words or what failed on the way; for any other exception its message.
QString CallFailureCode(const std::exception &failure);
QString CallFailureText(const std::exception &failure);
// True when the server itself answered with a refusal that has a text (no right, a
// condition it cannot run, ...): a text meant for the operator.
bool IsServerRefusal(const std::exception &failure);

// Writes the error-log entry of a failure; the message is the form's words and the
// failure's text.
void logCallFailure(const QString &formWords, const std::exception &failure);
// Writes the entry and shows the form's words with the failure's text as details.
void reportCallFailure(const QString &formWords, const std::exception &failure);

// The same for a failure already taken apart into its code and text (a failure kept for
// later, FetchFailure).
void logFailure(const QString &formWords, const QString &code, const QString &text);
void reportFailure(const QString &formWords, const QString &code, const QString &text);

} // namespace xh::client
