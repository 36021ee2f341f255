// Packed files: how pictures and documents travel to and from the server and how the
// server stores them. A 4-byte little-endian length of the unpacked bytes, then a zlib
// stream (RFC 1950) of them at level 9 with a 32 KiB window, so its header is 78 DA.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <stdexcept>

class QBuffer;
class QIODevice;

namespace xh {

// Larger unpacked contents are refused before anything is inflated.
inline constexpr qint64 kPackedFileMaxSize = qint64(256) * 1024 * 1024;
// The largest picture (of a staff member or a product) the client sends and the server keeps.
inline constexpr qint64 kPictureMaxSize = qint64(10) * 1024 * 1024;
// The largest shared document (unpacked) the server takes.
inline constexpr qint64 kSharedDocumentMaxSize = qint64(20) * 1024 * 1024;

// The unpacked length a packed file states in its header; nothing when it is shorter than its header.
std::optional<qint64> PackedFileStatedSize(QByteArrayView packed);

struct PackedFileError : std::runtime_error {
    explicit PackedFileError(const QString &message)
        : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// Packs the bytes. Throws PackedFileError for data whose size does not fit the length field.
QByteArray PackFileStream(QByteArrayView data);

// Unpacks a packed file. Throws PackedFileError, without inflating more than the length
// field promises, when the file is shorter than its header, promises more than maxSize
// bytes, holds a damaged stream, inflates to another length than it states, or has
// bytes after its stream.
QByteArray UnpackFileStream(QByteArrayView packed, qint64 maxSize = kPackedFileMaxSize);
// Checks a packed file as UnpackFileStream does, without keeping what it unpacks (one small
// buffer, whatever the size); returns the unpacked length.
qint64 CheckPackedFile(QByteArrayView packed, qint64 maxSize = kPackedFileMaxSize);

// The same between devices: the whole source is read from its beginning (its position is
// restored afterwards); the destination's content is replaced and its position set to 0.
// On failure the destination is left unchanged.
void PackFileStream(QIODevice &source, QBuffer &destination);
void UnpackFileStream(QIODevice &source, QBuffer &destination,
                      qint64 maxSize = kPackedFileMaxSize);

} // namespace xh
