// Fuzz target: the packed-file codec. Any bytes either unpack or are refused with a
// PackedFileError; what unpacks packs again to the same content; the device forms agree
// with the array forms; any content packs and unpacks unchanged. Inputs whose first byte is
// odd are read as a content and a damage: the content is packed, then its length field is
// changed, its stream cut short or followed by more bytes, and the codec must refuse it.
#include "common/packedfile.h"

#include <QBuffer>
#include <QtEndian>
#include <cstdint>
#include <cstdlib>

namespace {

// Smaller than the server's bound, so that a run spends its time on the format, not on memory.
constexpr qint64 kMaxSize = 4 * 1024 * 1024;

bool refused(const QByteArray &packed)
{
    try {
        xh::UnpackFileStream(packed, kMaxSize);
        return false;
    } catch (const xh::PackedFileError &) {
        return true;
    }
}

void damaged(const uint8_t *data, size_t size)
{
    if (size < 5)
        return;
    const int damage = (data[0] >> 1) & 3;
    const quint32 number = qFromLittleEndian<quint32>(data + 1);
    const QByteArray content(reinterpret_cast<const char *>(data + 5), qsizetype(size - 5));
    QByteArray packed = xh::PackFileStream(content);
    switch (damage) {
    case 0: { // a length field that lies
        const quint32 stated = number % quint32(2 * content.size() + 2);
        qToLittleEndian<quint32>(stated, packed.data());
        if (refused(packed) != (stated != quint32(content.size())))
            std::abort();
        break;
    }
    case 1: { // a stream cut short
        const qsizetype cut = qsizetype(number % quint32(packed.size()));
        if (!refused(packed.left(cut)))
            std::abort();
        break;
    }
    case 2: // bytes after the stream
        packed.append(QByteArray(1 + int(number % 16), char(number >> 8)));
        if (!refused(packed))
            std::abort();
        break;
    default: { // one byte changed anywhere: refused, or still of the stated length
        const qsizetype at = qsizetype(number % quint32(packed.size()));
        packed[at] = char(packed[at] ^ char(1 + (number >> 24) % 255));
        try {
            const QByteArray out = xh::UnpackFileStream(packed, kMaxSize);
            if (out.size() != qsizetype(qFromLittleEndian<quint32>(packed.constData())))
                std::abort();
        } catch (const xh::PackedFileError &) {
        }
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size > 0 && (data[0] & 1))
        damaged(data, size);

    // Any content survives packing, in the array and the device forms alike.
    const QByteArray packedInput = xh::PackFileStream(input);
    if (xh::UnpackFileStream(packedInput, kMaxSize) != input)
        std::abort();
    QBuffer content;
    content.setData(input);
    content.open(QIODevice::ReadOnly);
    QBuffer packedBuffer;
    xh::PackFileStream(content, packedBuffer);
    if (packedBuffer.data() != packedInput)
        std::abort();

    QByteArray plain;
    bool unpacked = true;
    try {
        plain = xh::UnpackFileStream(input, kMaxSize);
    } catch (const xh::PackedFileError &) {
        unpacked = false;
    }
    QBuffer source;
    source.setData(input);
    source.open(QIODevice::ReadOnly);
    QBuffer destination;
    destination.open(QIODevice::ReadWrite);
    destination.write("left as it was");
    try {
        xh::UnpackFileStream(source, destination, kMaxSize);
        if (!unpacked || destination.data() != plain)
            std::abort();
    } catch (const xh::PackedFileError &) {
        if (unpacked || destination.data() != QByteArray("left as it was"))
            std::abort();
    }
    if (unpacked && xh::UnpackFileStream(xh::PackFileStream(plain), kMaxSize) != plain)
        std::abort();
    return 0;
}
