/*
 * Packs bytes behind a length field and unpacks them with that length as a hard limit.
 * UnpackFileStream and CheckPackedFile both run inflatePacked and differ in whether they keep the
 * chunks it hands over, so under one limit they apply the same checks. The device overloads read
 * the source whole, convert it in memory and replace the destination last, so a failed conversion
 * leaves it untouched.
 */
#include "packedfile.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <limits>

namespace xh {

namespace {

constexpr qsizetype kHeaderSize = 4;
constexpr qsizetype kInflateChunk = 64 * 1024;
constexpr qint64 kDeflateMaxRatio = 1032;

QByteArray readWhole(QIODevice &source)
{
    if (!source.isOpen() || !source.isReadable())
        throw PackedFileError(QStringLiteral("压缩文件：源数据不可读"));
    // A sequential device cannot seek, so it is read from where it stands and no position is
    // restored.
    if (source.isSequential())
        return source.readAll();
    const qint64 saved = source.pos();
    source.seek(0);
    QByteArray all = source.readAll();
    source.seek(saved);
    return all;
}

void replaceContent(QBuffer &destination, QByteArray bytes)
{
    destination.buffer() = std::move(bytes);
    // Writing through buffer() does not move the position, so an open buffer is rewound to the
    // start of its new content.
    if (destination.isOpen())
        destination.seek(0);
}

} // namespace

QByteArray PackFileStream(QByteArrayView data)
{
    if (quint64(data.size()) > std::numeric_limits<quint32>::max())
        throw PackedFileError(QStringLiteral("压缩文件：文件过大，无法打包"));

    // compressBound gives the worst case for the allocation. compress2 then overwrites packedSize
    // with the real length, to which the result is cut below.
    uLongf packedSize = compressBound(uLong(data.size()));
    QByteArray out(kHeaderSize + qsizetype(packedSize), Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(data.size()), out.data());
    const int rc = compress2(reinterpret_cast<Bytef *>(out.data() + kHeaderSize), &packedSize,
                             reinterpret_cast<const Bytef *>(data.data()), uLong(data.size()),
                             Z_BEST_COMPRESSION);
    if (rc != Z_OK)
        throw PackedFileError(QStringLiteral("压缩文件：打包失败（zlib %1）").arg(rc));
    out.resize(kHeaderSize + qsizetype(packedSize));
    return out;
}

std::optional<qint64> PackedFileStatedSize(QByteArrayView packed)
{
    if (packed.size() < kHeaderSize)
        return std::nullopt;
    return qint64(qFromLittleEndian<quint32>(packed.data()));
}

namespace {

// Inflates a packed file chunk by chunk, handing each chunk to take(pointer, length), with
// every check of UnpackFileStream; returns the unpacked length.
template <typename Take>
qint64 inflatePacked(QByteArrayView packed, qint64 maxSize, Take take)
{
    if (packed.size() < kHeaderSize)
        throw PackedFileError(QStringLiteral("压缩文件：数据不足4字节，缺少长度字段"));
    const qint64 expected = qFromLittleEndian<quint32>(packed.data());
    if (expected > maxSize)
        throw PackedFileError(QStringLiteral("压缩文件：声明的长度 %1 字节超过上限 %2 字节")
                                  .arg(expected).arg(maxSize));

    // zlib counts its input in a uInt; a larger size would be cut short when assigned to avail_in.
    if (quint64(packed.size() - kHeaderSize) > std::numeric_limits<uInt>::max())
        throw PackedFileError(QStringLiteral("压缩文件：压缩数据过大"));

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw PackedFileError(QStringLiteral("压缩文件：无法初始化解压"));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data() + kHeaderSize));
    zs.avail_in = uInt(packed.size() - kHeaderSize);

    // Never more than the stated length plus one byte is asked of the stream, so a lying
    // length field cannot make us take in what the data does not hold.
    QByteArray chunkBuffer(kInflateChunk, Qt::Uninitialized);
    qint64 total = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const qint64 room = expected - total;
        // The extra byte shows whether the content goes on. With 10 bytes stated and 10 received,
        // the chunk is 1: a byte written there proves the content too long, while none lets
        // inflate reach the end of the stream. It also keeps the output room above zero for empty
        // content.
        const qsizetype chunk = qsizetype(qMin<qint64>(kInflateChunk, room + 1));
        zs.next_out = reinterpret_cast<Bytef *>(chunkBuffer.data());
        zs.avail_out = uInt(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        const qsizetype got = chunk - qsizetype(zs.avail_out);
        total += got;
        // Tested before take is called, so take never receives more than the stated length in
        // total. Each throw in this loop is preceded by inflateEnd, which frees zlib's state.
        if (total > expected) {
            inflateEnd(&zs);
            throw PackedFileError(QStringLiteral("压缩文件：内容长于声明的 %1 字节").arg(expected));
        }
        take(chunkBuffer.constData(), got);
        if (rc == Z_STREAM_END)
            break;
        // Z_BUF_ERROR means that inflate could make no progress. There is always output room, so
        // with no input left the stream was cut off.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            inflateEnd(&zs);
            throw PackedFileError(QStringLiteral("压缩文件：数据不完整"));
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            const QString detail = zs.msg ? QString::fromLatin1(zs.msg) : QString::number(rc);
            inflateEnd(&zs);
            throw PackedFileError(QStringLiteral("压缩文件：数据已损坏（%1）").arg(detail));
        }
    }
    // Input that inflate left unread after the end of the stream is data appended to the file.
    const uInt trailing = zs.avail_in;
    inflateEnd(&zs);
    if (total != expected)
        throw PackedFileError(QStringLiteral("压缩文件：内容为 %1 字节，与声明的 %2 字节不符")
                                  .arg(total).arg(expected));
    if (trailing != 0)
        throw PackedFileError(QStringLiteral("压缩文件：压缩数据之后还有 %1 字节").arg(trailing));
    return total;
}

} // namespace

QByteArray UnpackFileStream(QByteArrayView packed, qint64 maxSize)
{
    // Room for the stated length at once, but never more than the packed bytes can hold
    // (deflate packs at most about 1032 to 1), so a lying length field cannot make us
    // allocate what the data does not hold.
    QByteArray out;
    // With 100 bytes after the header the reservation stops at 100 × 1032 + 65536 = 168,736 bytes,
    // whatever length is stated. A missing header or too large a length only skips the
    // reservation; inflatePacked then throws for it.
    if (const std::optional<qint64> stated = PackedFileStatedSize(packed); stated && *stated <= maxSize)
        out.reserve(qsizetype(qMin<qint64>(*stated, (qint64(packed.size()) - kHeaderSize) * kDeflateMaxRatio + kInflateChunk)));
    inflatePacked(packed, maxSize, [&out](const char *p, qsizetype n) { out.append(p, n); });
    return out;
}

qint64 CheckPackedFile(QByteArrayView packed, qint64 maxSize)
{
    return inflatePacked(packed, maxSize, [](const char *, qsizetype) {});
}

void PackFileStream(QIODevice &source, QBuffer &destination)
{
    replaceContent(destination, PackFileStream(readWhole(source)));
}

void UnpackFileStream(QIODevice &source, QBuffer &destination, qint64 maxSize)
{
    replaceContent(destination, UnpackFileStream(readWhole(source), maxSize));
}

} // namespace xh
