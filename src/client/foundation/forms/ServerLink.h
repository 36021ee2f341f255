// Connecting to the application server: the client signature, the host by connection
// type (address as typed, host name lookup, or the address registered under an account
// name at the lookup endpoint), and ConnectToServer, which opens the connection and asks
// the server whether it will serve this client.
#pragma once

#include <QString>

namespace xh::client {

// "major.minor.release.build" with the build as four digits; "()" when unknown.
QString GetExeVersion();
// "<host> <os> <version(Build n)>".
QString GetClientSignature();
// First IPv4 address of the name, "0.0.0.0" when it cannot be resolved.
QString ResolveHostIp(const QString &hostName);
// The body of an HTTP GET with 3000 ms time-outs; empty on any failure.
QString HttpGetText(const QString &url);
// Percent-encoding of a text for a URL (UTF-8).
QString UrlPathEncode(const QString &text);
// The server address registered under the account name ServerAddress at the lookup
// endpoint of the settings; empty when none. Only a plain address or host name is taken.
QString GetWanIp();

// The long message shown when the server cannot be reached.
QString ConnectionFailedText();

// Opens the connection with the sign-in state's settings and checks the server's state;
// says why not (no server at the address, a server that has not started its service, a
// verification code it refuses; a server that asks for nothing to be said stays silent); true
// when connected and accepted.
bool ConnectToServer();

} // namespace xh::client
