// A 2 MB picture through the picture window's calls: stored with AA_Doc (packed, written as
// one JSON number per byte, sent, checked and written by the server) and read back with
// AA_RecFile (read, sent as JSON numbers, turned back into bytes and unpacked), each beside
// packing (or unpacking) the same bytes locally in the same run. Not part of the test
// command: run build/bench/picture_transfer/bench_picture_transfer.
#include "benchtiming.h"
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/masterdata/pictures/PictureCalls.h"
#include "common/packedfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <QUuid>
#include <algorithm>

using namespace xh::client;

namespace {
constexpr int PictureBytes = 2 * 1024 * 1024;
constexpr int Runs = 15;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    xh::test::TestServer srv;
    TShareDM1 dm;
    if (xh::test::signInDataModule(dm, srv) != QLatin1String("0")) {
        out << "login failed\n";
        return 1;
    }

    // A JPEG's bytes barely compress: random bytes after its start marker stand for one.
    QByteArray picture(PictureBytes, Qt::Uninitialized);
    QRandomGenerator rng(20241230);
    rng.fillRange(reinterpret_cast<quint32 *>(picture.data()), PictureBytes / 4);
    picture[0] = char(0xFF);
    picture[1] = char(0xD8);

    QList<double> packLocal, store, unpackLocal, read;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        const QByteArray packed = xh::PackFileStream(picture);
        packLocal << xh::bench::MsSince(t);

        t.restart();
        const QString name = NewPictureStoredName();
        const PictureFile file = PictureFileOf(QStringLiteral("/tmp/bench.jpg"), picture.size());
        const QJsonArray stored = xh::transport::TServerMethods1Client(&dm.ShareConn())
                                      .AA_Doc(PictureAddHeader(0, 3, 1, name, file, QStringLiteral("2024-12-30 09:30:00")),
                                              PictureByteArray(xh::PackFileStream(picture)), QJsonArray());
        store << xh::bench::MsSince(t);
        if (!xh::transport::replyText(stored, 0).isEmpty()) {
            out << "store refused: " << xh::transport::replyText(stored, 0) << "\n";
            return 1;
        }

        t.restart();
        const QByteArray back = xh::UnpackFileStream(packed);
        unpackLocal << xh::bench::MsSince(t);

        t.restart();
        const QJsonArray reply = xh::transport::TServerMethods1Client(&dm.ShareConn())
                                     .AA_RecFile(xh::transport::textArray({QStringLiteral("0"), name}));
        const QByteArray received = xh::UnpackFileStream(BytesOfPictureReply(reply).value_or(QByteArray()));
        read << xh::bench::MsSince(t);
        if (received != picture || back != picture) {
            out << "the picture came back changed\n";
            return 1;
        }
    }
    const double pack = xh::bench::Median(packLocal), unpack = xh::bench::Median(unpackLocal), st = xh::bench::Median(store), rd = xh::bench::Median(read);
    out << QStringLiteral("2 MB picture, median of %1 runs\n").arg(Runs);
    out << QStringLiteral("store (AA_Doc)     %1 ms   pack locally   %2 ms   ratio %3\n")
               .arg(st, 8, 'f', 1).arg(pack, 7, 'f', 1).arg(st / pack, 6, 'f', 1);
    out << QStringLiteral("read (AA_RecFile)  %1 ms   unpack locally %2 ms   ratio %3\n")
               .arg(rd, 8, 'f', 1).arg(unpack, 7, 'f', 1).arg(rd / unpack, 6, 'f', 1);
    out << QStringLiteral("round trip         %1 ms   pack locally   %2 ms   ratio %3\n")
               .arg(st + rd, 8, 'f', 1).arg(pack, 7, 'f', 1).arg((st + rd) / pack, 6, 'f', 1);
    return 0;
}
