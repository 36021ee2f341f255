/*
 * Checks the packed form of a file, a little-endian 32-bit length followed by a zlib stream, in
 * both directions. Data is packed and unpacked in memory and through devices, and the layout is
 * compared byte by byte and read back by zlib itself. Helpers build files whose stated length
 * disagrees with their stream, and these must be refused by unpacking and checking alike. The last
 * tests fix what callers can count on: an adjustable size bound, device positions afterwards, and
 * a destination left alone on failure.
 */
#include "common/packedfile.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtEndian>
#include <QTest>

#include <zlib.h>

using namespace xh;

namespace {

// Bytes that compress a little but not to nothing.
QByteArray sampleBytes(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    // The seed is fixed, so equal sizes give equal bytes and a shorter sample is the beginning of
    // a longer one.
    QRandomGenerator gen(20170804);
    // Every seventh byte is random; the others are letters from a to e that change every 13
    // positions.
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char(i % 7 == 0 ? gen.bounded(256) : 'a' + (i / 13) % 5);
    return b;
}

// A packed file put together by hand from a length field and any bytes.
QByteArray withLength(quint32 length, const QByteArray &stream)
{
    // The length is written as given and not compared with the stream, which is what lets the rows
    // below state a false one.
    QByteArray out(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(length, out.data());
    return out + stream;
}

// Takes the packer's own stream without its four length bytes, so a row built from it is wrong
// only in the length it states.
QByteArray zlibStream(const QByteArray &data)
{
    return PackFileStream(data).mid(4);
}

} // namespace

class TestPackedFile : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void layoutOfMillionBytes();
    void layoutOfEmptyData();
    void rejected_data();
    void rejected();
    void boundIsConfigurable();
    void streamsReadWholeSourceAndReplaceDestination();
    void failedUnpackLeavesDestinationUnchanged();
};

void TestPackedFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QByteArray all(256, Qt::Uninitialized);
    // Includes zero and the bytes above 127, so the data cannot be treated as text anywhere on the
    // way.
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    QTest::newRow("every byte value") << all;
    QTest::newRow("200 KiB mixed") << sampleBytes(200 * 1024);
}

void TestPackedFile::roundTrip()
{
    QFETCH(QByteArray, data);
    const QByteArray packed = PackFileStream(data);
    // The length field is read on its own, because an error made alike in packing and unpacking
    // would cancel out in the round trip.
    QCOMPARE(qFromLittleEndian<quint32>(packed.constData()), quint32(data.size()));
    QCOMPARE(UnpackFileStream(packed), data);
}

void TestPackedFile::layoutOfMillionBytes()
{
    const QByteArray data = sampleBytes(1000000);
    const QByteArray packed = PackFileStream(data);
    // 1000000 is 0x0F4240, lowest byte first 40 42 0F 00; 78 DA is the zlib header for the best
    // compression.
    QCOMPARE(packed.left(6), QByteArray("\x40\x42\x0F\x00\x78\xDA", 6));

    // The rest is a plain zlib stream that zlib itself reads back, with nothing after it.
    QByteArray inflated(data.size(), Qt::Uninitialized);
    uLongf inflatedSize = uLongf(inflated.size());
    // Goes in as the number of bytes available and comes back as the number used, which is how
    // bytes after the stream would show.
    uLong consumed = uLong(packed.size() - 4);
    QCOMPARE(uncompress2(reinterpret_cast<Bytef *>(inflated.data()), &inflatedSize,
                         reinterpret_cast<const Bytef *>(packed.constData() + 4), &consumed),
             Z_OK);
    QCOMPARE(qsizetype(inflatedSize), data.size());
    QCOMPARE(qsizetype(consumed), packed.size() - 4);
    QCOMPARE(inflated, data);
}

void TestPackedFile::layoutOfEmptyData()
{
    const QByteArray packed = PackFileStream(QByteArray());
    QCOMPARE(packed.left(6), QByteArray("\x00\x00\x00\x00\x78\xDA", 6));
    // zlib's stream of no data at level 9: header, an empty final block, Adler-32 of nothing.
    QCOMPARE(packed.mid(4), QByteArray("\x78\xDA\x03\x00\x00\x00\x00\x01", 8));
    QCOMPARE(UnpackFileStream(packed), QByteArray());
}

void TestPackedFile::rejected_data()
{
    QTest::addColumn<QByteArray>("packed");
    const QByteArray fifty = sampleBytes(50);
    const QByteArray hundredFifty = sampleBytes(150);
    const QByteArray good = PackFileStream(sampleBytes(5000));

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("three bytes") << QByteArray("\x05\x00\x00", 3);
    QTest::newRow("length only") << withLength(5, QByteArray());
    QTest::newRow("states 100, holds 50") << withLength(100, zlibStream(fifty));
    // Filling the stated 100 bytes is not enough to succeed: the stream has to end there too.
    QTest::newRow("states 100, holds 150") << withLength(100, zlibStream(hundredFifty));
    QTest::newRow("states 0, holds 50") << withLength(0, zlibStream(fifty));
    QTest::newRow("states 200 MiB, holds 50") << withLength(200u << 20, zlibStream(fifty));
    // This is -1 when read as a signed 32-bit number, so a signed length would slip below an upper
    // bound.
    QTest::newRow("states 4 GiB") << withLength(0xFFFFFFFFu, zlibStream(fifty));
    QTest::newRow("truncated stream") << good.left(good.size() - 10);
    // A zlib stream ends with its four-byte Adler-32. Without it all the data can still be
    // inflated, but the stream never reaches its end.
    QTest::newRow("trailer missing") << good.left(good.size() - 4);
    QByteArray damaged = good;
    // XOR with a nonzero value always changes the byte, so this row can never equal the good file.
    damaged[damaged.size() / 2] = char(damaged.at(damaged.size() / 2) ^ 0x5A);
    QTest::newRow("damaged stream") << damaged;
    QByteArray badChecksum = good;
    // The last byte belongs to the checksum, so the data itself inflates correctly and only the
    // final comparison can fail.
    badChecksum[badChecksum.size() - 1] = char(badChecksum.at(badChecksum.size() - 1) ^ 1);
    QTest::newRow("wrong checksum") << badChecksum;
    QTest::newRow("bytes after the stream") << good + QByteArray("junk");
    QTest::newRow("not zlib at all") << withLength(4, QByteArray("abcdefgh"));
}

void TestPackedFile::rejected()
{
    QFETCH(QByteArray, packed);
    QVERIFY_THROWS_EXCEPTION(PackedFileError, UnpackFileStream(packed));
    // The server's check, which keeps nothing of what it unpacks, refuses the same.
    QVERIFY_THROWS_EXCEPTION(PackedFileError, CheckPackedFile(packed));
}

void TestPackedFile::boundIsConfigurable()
{
    const QByteArray packed = PackFileStream(sampleBytes(1000));
    // The bound is inclusive: 1000 bytes pass at 1000 and fail at 999.
    QCOMPARE(UnpackFileStream(packed, 1000).size(), 1000);
    QCOMPARE(CheckPackedFile(packed, 1000), 1000);
    QVERIFY_THROWS_EXCEPTION(PackedFileError, CheckPackedFile(packed, 999));
    // Caught by hand rather than with the macro, because the message is examined as well: it has
    // to name the bound.
    try {
        UnpackFileStream(packed, 999);
        QFAIL("a file above the bound was unpacked");
    } catch (const PackedFileError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("999")), qPrintable(e.text()));
    }
}

void TestPackedFile::streamsReadWholeSourceAndReplaceDestination()
{
    const QByteArray data = sampleBytes(3000);
    QBuffer source;
    source.setData(data);
    QVERIFY(source.open(QIODevice::ReadOnly));
    // The packer has to go back to the start by itself; reading on from here would pack nothing.
    source.seek(source.size()); // at its end, as after writing it

    QBuffer packed;
    packed.setData("old content that must go away");
    QVERIFY(packed.open(QIODevice::ReadWrite));
    packed.seek(5);
    PackFileStream(source, packed);
    QCOMPARE(source.pos(), source.size());
    // The packed device is left at its start, while the source is left at its end.
    QCOMPARE(packed.pos(), 0);
    QCOMPARE(packed.data(), PackFileStream(data));

    QBuffer unpacked;
    unpacked.setData("previous");
    QVERIFY(unpacked.open(QIODevice::ReadWrite));
    unpacked.seek(3);
    UnpackFileStream(packed, unpacked);
    QCOMPARE(unpacked.pos(), 0);
    QCOMPARE(unpacked.readAll(), data);
}

void TestPackedFile::failedUnpackLeavesDestinationUnchanged()
{
    QBuffer source;
    // The shortfall shows only when the stream ends, after 50 bytes have been inflated, so output
    // written along the way would already have replaced the old content.
    source.setData(withLength(100, zlibStream(sampleBytes(50))));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QBuffer destination;
    destination.setData("keep me");
    QVERIFY(destination.open(QIODevice::ReadWrite));
    QVERIFY_THROWS_EXCEPTION(PackedFileError, UnpackFileStream(source, destination));
    QCOMPARE(destination.data(), QByteArray("keep me"));
}

QTEST_APPLESS_MAIN(TestPackedFile)
#include "tst_packedfile.moc"
