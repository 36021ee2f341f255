// A 2 MB picture through the picture window's calls: stored with AA_Doc (the packed bytes
// written as Base64, sent, read, checked and written by the server with its record) and
// read back with AA_RecFile (read, sent as Base64, turned back into bytes), each beside
// its floor in the same run: the same packed bytes copied as a file through HTTP on loopback
// (a POST whose body is written to a file as the server writes one, a GET of that file).
// Packing and unpacking, which the window does around the calls, are timed on their own.
// Not part of the test command: run build/bench/picture_transfer/bench_picture_transfer
// [--port N] (the server's port; the file copy's server takes a free one).
#include "benchport.h"
#include "benchtiming.h"
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/masterdata/pictures/PictureCalls.h"
#include "common/packedfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <algorithm>
#include <httplib.h>
#include <thread>

using namespace xh::client;

namespace {
constexpr int PictureBytes = 2 * 1024 * 1024;
constexpr int Runs = 15;

// The floor's server: stores a POST's body under its name, hands a stored file back.
class FileCopyServer {
public:
    explicit FileCopyServer(const QString &folder) : folder_(folder)
    {
        http_.Post("/file/([0-9a-f]+)", [this](const httplib::Request &req, httplib::Response &res) {
            QSaveFile f(QDir(folder_).filePath(QString::fromStdString(req.matches[1].str())));
            if (!f.open(QIODevice::WriteOnly) || f.write(req.body.data(), qint64(req.body.size())) != qint64(req.body.size()) || !f.commit())
                res.status = 500;
        });
        http_.Get("/file/([0-9a-f]+)", [this](const httplib::Request &req, httplib::Response &res) {
            QFile f(QDir(folder_).filePath(QString::fromStdString(req.matches[1].str())));
            if (!f.open(QIODevice::ReadOnly)) {
                res.status = 404;
                return;
            }
            const QByteArray bytes = f.readAll();
            res.set_content(bytes.constData(), size_t(bytes.size()), "application/octet-stream");
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FileCopyServer()
    {
        http_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    QString folder_;
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
    xh::bench::SetUpBenchServer(argc, argv);
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    xh::test::TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << Qt::endl;
    TShareDM1 dm;
    if (xh::test::signInDataModule(dm, srv) != QLatin1String("0")) {
        out << "login failed\n";
        return 1;
    }
    QTemporaryDir copies;
    FileCopyServer copyServer(copies.path());
    httplib::Client copyClient("127.0.0.1", copyServer.port());
    copyClient.set_keep_alive(true);
    copyClient.set_tcp_nodelay(true);

    // A JPEG's bytes barely compress: random bytes after its start marker stand for one.
    QByteArray picture(PictureBytes, Qt::Uninitialized);
    QRandomGenerator rng(20241230);
    rng.fillRange(reinterpret_cast<quint32 *>(picture.data()), PictureBytes / 4);
    picture[0] = char(0xFF);
    picture[1] = char(0xD8);

    QList<double> pack, unpack, store, read, copyIn, copyOut;
    qsizetype packedSize = 0;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        const QByteArray packed = xh::PackFileStream(picture);
        pack << xh::bench::MsSince(t);
        packedSize = packed.size();

        const QString name = NewPictureStoredName();
        const PictureFile file = PictureFileOf(QStringLiteral("/tmp/bench.jpg"), picture.size());
        t.restart();
        const QJsonArray stored = xh::transport::TServerMethods1Client(&dm.ShareConn())
                                      .AA_Doc(PictureAddHeader(0, 3, 1, name, file, QStringLiteral("2024-12-30 09:30:00")), packed,
                                              QByteArray());
        store << xh::bench::MsSince(t);
        if (!xh::transport::replyText(stored, 0).isEmpty()) {
            out << "store refused: " << xh::transport::replyText(stored, 0) << "\n";
            return 1;
        }

        t.restart();
        const QByteArray received =
            xh::transport::TServerMethods1Client(&dm.ShareConn()).AA_RecFile(xh::transport::textArray({QStringLiteral("0"), name}));
        read << xh::bench::MsSince(t);

        t.restart();
        const QByteArray back = xh::UnpackFileStream(received);
        unpack << xh::bench::MsSince(t);
        if (received != packed || back != picture) {
            out << "the picture came back changed\n";
            return 1;
        }

        // The floor: the same packed bytes as a file through HTTP, there and back.
        const std::string path = "/file/" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
        t.restart();
        const auto put = copyClient.Post(path, packed.constData(), size_t(packed.size()), "application/octet-stream");
        copyIn << xh::bench::MsSince(t);
        t.restart();
        const auto got = copyClient.Get(path);
        copyOut << xh::bench::MsSince(t);
        if (!put || put->status != 200 || !got || got->status != 200 || got->body.size() != size_t(packed.size())) {
            out << "the file copy failed\n";
            return 1;
        }
    }
    using xh::bench::Median;
    const double st = Median(store), rd = Median(read), ci = Median(copyIn), co = Median(copyOut);
    out << QStringLiteral("2 MB picture (%1 bytes packed), median of %2 runs\n").arg(packedSize).arg(Runs);
    out << QStringLiteral("%1 %2 %3 %4\n").arg(QString(), -22).arg(QStringLiteral("call ms"), 9).arg(QStringLiteral("file copy ms"), 13)
               .arg(QStringLiteral("ratio"), 7);
    const auto line = [&out](const QString &what, double call, double copy) {
        out << QStringLiteral("%1 %2 %3 %4\n").arg(what, -22).arg(call, 9, 'f', 1).arg(copy, 13, 'f', 1).arg(call / copy, 7, 'f', 1);
    };
    line(QStringLiteral("store (AA_Doc)"), st, ci);
    line(QStringLiteral("read (AA_RecFile)"), rd, co);
    line(QStringLiteral("round trip"), st + rd, ci + co);
    out << QStringLiteral("around the calls, in the window: pack %1 ms, unpack %2 ms\n").arg(Median(pack), 0, 'f', 1).arg(Median(unpack), 0, 'f', 1);
    return 0;
}
