// One server call in a form's words: the call, its failure and the server's refusal handled
// in one place, so that a form writes only what it asks and what it does with the answer.
//
//     if (!CallDone(QStringLiteral("删除失败！"),
//                   [&](auto &proxy) { return proxy.AA_Delete1(DictionaryDeleteRequest(*member_, key)); }))
//         return;
//
// A call that fails (no connection, the server refusing or failing it, a lost or malformed
// reply) is reported in the form's words with the failure's text as details and written to
// the error log (reportCallFailure); where the failure must not interrupt the operator (a
// background read, a count the page shows without) it is written to the error log alone
// (CallFailureTold::Logged). A reply whose element 0 holds a text is the server's refusal in
// its own words and is shown as it is (ShowInfo).
//
// Rows the server lays aside for the connection (AA_GetPackData, TT_Tmp) are read into a
// client data set by ReadPacked:
//
//     if (!ReadPacked(*ClientDataSet1, ReadFailedText,
//                     [&](auto &proxy) { proxy.AA_GetPackData(TableQuery(0, table, fields, orderBy, 1, where)); }))
//         return; // told; the set stays closed
#pragma once

// The calls are written against the proxy's methods, so its declaration comes along.
#include "platform/transport/ServerProxy.h"

#include <QJsonArray>
#include <QString>
#include <functional>
#include <optional>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

// How a failed call is told: shown in the form's words (and logged), or logged alone.
enum class CallFailureTold { Shown, Logged };

using ServerCall = std::function<QJsonArray(xh::transport::TServerMethods1Client &proxy)>;
using ServerAction = std::function<void(xh::transport::TServerMethods1Client &proxy)>;

// Runs the action through ShareDM1's proxy; false when it failed (told as asked).
bool RunCall(const QString &formWords, const ServerAction &action, CallFailureTold told = CallFailureTold::Shown);
// The reply of the call; nothing when it failed (told as asked).
std::optional<QJsonArray> CallReply(const QString &formWords, const ServerCall &call,
                                    CallFailureTold told = CallFailureTold::Shown);
// The reply of a call whose element 0 is the server's refusal ("" when done): the reply when
// done; nothing when the call failed (told as asked) or the server refused (its text shown).
std::optional<QJsonArray> CallAccepted(const QString &formWords, const ServerCall &call,
                                       CallFailureTold told = CallFailureTold::Shown);
// The same where only done or not counts.
bool CallDone(const QString &formWords, const ServerCall &call, CallFailureTold told = CallFailureTold::Shown);

// Closes the set, runs the request that lays rows aside and opens the set with them; false
// when the call failed (told as asked), the set then closed.
bool ReadPacked(xh::data::ClientDataSet &set, const QString &formWords, const ServerAction &request,
                CallFailureTold told = CallFailureTold::Shown);

} // namespace xh::client
