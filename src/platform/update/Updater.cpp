/*
 * Reads an INI file describing a newer client into an UpdateOffer, then fetches the setup program
 * of that offer and stores it in a folder. Both transfers go through httpGet, whose network code
 * comes from a module loaded on first use. An offer returned by check is passed to download, which
 * calls verify on the received bytes before anything is written to the folder.
 */
#include "Updater.h"

#include "platform/modules/Modules.h"
#include "platform/modules/network/NetworkModule.h"

#include <QDir>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>
#include <sodium.h>

namespace xh::update {

QByteArray httpGet(const QUrl &url, std::chrono::milliseconds timeout, QString *error)
{
    // Qt Network comes with the network module, loaded with the first download.
    static const auto get = xh::platform::ModuleEntryAs<HttpGetOf>(XH_NETWORK_MODULE, HttpGetOfSymbol);
    QByteArray body;
    QString why;
    if (!get)
        why = QStringLiteral("网络模块不能加载");
    else if (!get(url, timeout.count(), &body, &why))
        body.clear();
    // The text is written on success too, as an empty string. A null pointer is accepted here,
    // while check and download need a real one.
    if (error)
        *error = why;
    return body;
}

Updater::Updater(QString infoUrl, QString publicKeyBase64) : infoUrl_(std::move(infoUrl))
{
    // The decoded length is not judged here; download and verify compare it with the size
    // libsodium needs.
    publicKey_ = QByteArray::fromBase64(publicKeyBase64.toLatin1());
}

std::optional<UpdateOffer> Updater::check(int currentBuild, QString *error) const
{
    error->clear();
    if (infoUrl_.trimmed().isEmpty()) {
        *error = QStringLiteral("没有设置升级地址，请联系管理员。");
        return std::nullopt;
    }
    QString fetchError;
    const QByteArray body = httpGet(QUrl(infoUrl_), std::chrono::milliseconds(10000), &fetchError);
    if (body.isEmpty()) {
        *error = QStringLiteral("无法读取升级信息：%1").arg(fetchError.isEmpty() ? QStringLiteral("内容为空") : fetchError);
        return std::nullopt;
    }
    // QSettings reads INI data from a named file only, so the body goes through a temporary one.
    // It is flushed before QSettings opens it by name, and tmp must outlive the reads.
    QTemporaryFile tmp;
    if (!tmp.open()) {
        *error = QStringLiteral("无法读取升级信息");
        return std::nullopt;
    }
    tmp.write(body);
    tmp.flush();
    QSettings ini(tmp.fileName(), QSettings::IniFormat);
    UpdateOffer offer;
    bool ok = false;
    // A missing key gives an empty text, so ok becomes false. 2017090101 fits an int; 2147483648
    // would not and counts as malformed.
    offer.build = ini.value(QStringLiteral("Update/Build")).toString().toInt(&ok);
    if (!ok) {
        *error = QStringLiteral("升级信息格式不正确");
        return std::nullopt;
    }
    if (offer.build <= currentBuild)
        return std::nullopt;
    offer.version = ini.value(QStringLiteral("Update/Version")).toString();
    offer.message = ini.value(QStringLiteral("Update/Message")).toString().replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    // With the information file at /client/update.ini, Setup=cltupdate.exe becomes
    // /client/cltupdate.exe; a full address replaces it entirely.
    offer.setupUrl = QUrl(infoUrl_).resolved(QUrl(ini.value(QStringLiteral("Update/Setup")).toString()));
    offer.signature = QByteArray::fromBase64(ini.value(QStringLiteral("Update/Signature")).toString().toLatin1());
    return offer;
}

bool Updater::verify(const QByteArray &data, const QByteArray &signature) const
{
    if (sodium_init() < 0)
        return false;
    // libsodium takes both as bare pointers without lengths, so a shorter array would be read past
    // its end.
    if (publicKey_.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(data.constData()), quint64(data.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey_.constData()))
           == 0;
}

QString Updater::download(const UpdateOffer &offer, const QString &folder, QString *error) const
{
    error->clear();
    // Tested before the transfer, since without a usable key the program could only be thrown
    // away.
    if (publicKey_.size() != crypto_sign_PUBLICKEYBYTES) {
        *error = QStringLiteral("没有设置升级程序的校验公钥，不能升级。");
        return {};
    }
    QString fetchError;
    const QByteArray program = httpGet(offer.setupUrl, std::chrono::milliseconds(120000), &fetchError);
    if (program.isEmpty()) {
        *error = QStringLiteral("下载升级程序失败：%1").arg(fetchError.isEmpty() ? QStringLiteral("内容为空") : fetchError);
        return {};
    }
    if (!verify(program, offer.signature)) {
        *error = QStringLiteral("升级程序的签名校验失败，已放弃升级。");
        return {};
    }
    QDir().mkpath(folder);
    const QString name = offer.setupUrl.fileName().isEmpty() ? QStringLiteral("cltupdate") : offer.setupUrl.fileName();
    const QString path = QDir(folder).filePath(name);
    // QSaveFile writes to a temporary file and renames it in commit, so a failed or short write
    // leaves an earlier file at this path unchanged.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(program) != program.size() || !f.commit()) {
        *error = QStringLiteral("无法保存升级程序");
        return {};
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace xh::update
