// Client updates: reads the update information file at the configured address, and
// downloads the setup program it offers. A downloaded program is handed out only when
// its detached signature checks against the public key from the settings; nothing is
// ever run from here.
//
// The information file (INI, UTF-8):
//   [Update]
//   Build=2017090101            build number of the offered client
//   Version=6.1.1               shown to the user
//   Setup=cltupdate.exe         address of the setup program, relative to the file's
//   Signature=<base64>          Ed25519 detached signature of the setup program (libsodium)
//   Message=...                 what changed, "\n" for line breaks
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

namespace xh::update {

struct UpdateOffer {
    int build = 0;
    QString version;
    QString message;
    QUrl setupUrl;
    QByteArray signature;
};

// HTTP GET with connect and read time-out; empty with the error text on failure.
QByteArray httpGet(const QUrl &url, std::chrono::milliseconds timeout, QString *error);

class Updater {
public:
    Updater(QString infoUrl, QString publicKeyBase64);

    // The offer of the information file when it is newer than currentBuild; nullopt with
    // an empty error when nothing newer is offered, or with the reason when the check failed.
    std::optional<UpdateOffer> check(int currentBuild, QString *error) const;

    // Downloads the setup program into the folder and checks its signature; the path of
    // the checked file, or empty with the reason.
    QString download(const UpdateOffer &offer, const QString &folder, QString *error) const;

    // True when the signature of the data checks against the public key.
    bool verify(const QByteArray &data, const QByteArray &signature) const;

private:
    QString infoUrl_;
    QByteArray publicKey_;
};

} // namespace xh::update
