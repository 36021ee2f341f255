// Fuzz target: the packed-file codec. Any bytes either unpack or are refused with a
// PackedFileError; what unpacks packs again to the same content; the device forms agree
// with the array forms; and any content packs and unpacks unchanged.
#include "common/packedfile.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

namespace {
// Smaller than the server's bound, so that a run spends its time on the format, not on memory.
constexpr qint64 kMaxSize = 4 * 1024 * 1024;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    // Any content survives packing.
    if (xh::UnpackFileStream(xh::PackFileStream(input), kMaxSize) != input)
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
