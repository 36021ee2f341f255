// The SMS gateway: the server's work beside its calls that takes the send queue (oa_sms) of every
// account set to the SMS daemon and reads back what became of each message.
//
// Each round (smsPollInterval):
// - the daemon, when the server runs it, is started or started again (a failure is logged once,
//   the next try waits longer);
// - the daily sending rule (到/过期应收款) runs when the day changed, and at most hourly besides;
// - with sending on for the account set (the setting smssend), waiting rows are claimed: each gets
//   the name of its file in the daemon's outbox, committed before the file is written, so that
//   a message is written under one name only, whatever happens in between;
// - rows claimed and not finished are looked for by that name: still in the outbox (the daemon
//   has not sent it), in the sent folder (已发送, sent at the file's time, the device, the message
//   reference the daemon logged), in the error folder (发送失败, the daemon's reason from its log),
//   or nowhere: never written, so written now;
// - delivery reports the daemon stored are tied to the one sent row they name (number and
//   message reference) and give its time of receipt; a report that names none (or more than
//   one) is removed ten minutes after it was read.
// A message waiting in the outbox longer than smsStallTime makes the server's log say once
// that the daemon is not sending, and once again when it sends. Every time the gateway reckons
// with is the server's clock (ServerConfig::clock).
#pragma once

#include "core/appserver.h"

#include <QtGlobal>
#include <memory>
#include <optional>

namespace xh::server::sms {

// The gateway of a server (ServerSetup::task).
std::unique_ptr<ServerTask> makeSmsGateway(AppServer &server);

// What a server's gateway keeps in memory, as of its last round: each bounded by what the
// daemon's folders hold, however long the server runs.
struct SmsGatewayFigures {
    qint64 rounds = 0;              // rounds run since the gateway started
    qsizetype inboxNamesKept = 0;   // names of the inbox's files read, no more than it holds
    qsizetype reportsWaiting = 0;   // delivery reports not tied to a message yet
    qsizetype logOutcomesKept = 0;  // what the daemon's log said of messages not followed yet
};
// The figures of the server's gateway; nothing while the server has none.
std::optional<SmsGatewayFigures> smsGatewayFigures(const AppServer &server);

} // namespace xh::server::sms
