// One server call in a form's words: the call, its failure and the server's refusal handled
// in one place, so that a form writes only what it asks and what it does with the answer.
//
//     if (!CallDone(QStringLiteral("删除失败！"),
//                   [&](auto &proxy) { return proxy.AA_Delete1(DictionaryDeleteRequest(*member_, key)); }))
//         return;
//
// A call that fails (no connection, the server refusing or failing it, a lost or malformed
// reply) is reported in the form's words with the failure's text as details and written to
// the error log (reportCallFailure); a reply whose element 0 holds a text is the server's
// refusal in its own words and is shown as it is (ShowInfo).
#pragma once

#include <QJsonArray>
#include <QString>
#include <functional>
#include <optional>

namespace xh::transport {
class TServerMethods1Client;
}

namespace xh::client {

using ServerCall = std::function<QJsonArray(xh::transport::TServerMethods1Client &proxy)>;

// The reply of the call; nothing when it failed (reported in the form's words).
std::optional<QJsonArray> CallReply(const QString &formWords, const ServerCall &call);
// The reply of a call whose element 0 is the server's refusal ("" when done): the reply when
// done; nothing when the call failed (reported) or the server refused (its text shown).
std::optional<QJsonArray> CallAccepted(const QString &formWords, const ServerCall &call);
// The same where only done or not counts.
bool CallDone(const QString &formWords, const ServerCall &call);

} // namespace xh::client
