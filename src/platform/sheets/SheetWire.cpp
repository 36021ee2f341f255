/*
 * Encodes and decodes the helper's replies as one binary message: marker, version, kind, body and
 * the marker again. The three encoders share sheetWireMessage and differ only in kind and body.
 * DecodeSheetReply reads the fields in the same order and gives nothing unless all of them fit, so
 * both sides must change together.
 */
#include "platform/sheets/SheetWire.h"

#include <QDataStream>
#include <QIODevice>
#include <functional>

namespace xh::sheets {

namespace {

constexpr quint32 SheetWireMagic = 0x58485348; // "XHSH"
// Must be raised when the layout of a body changes, as the decoder accepts only an equal version.
constexpr quint32 SheetWireVersion = 1;
enum class SheetWireKind : quint8 { Failure = 0, Names = 1, Sheet = 2 };

QByteArray sheetWireMessage(SheetWireKind kind, const std::function<void(QDataStream &)> &body)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // Fixes how Qt lays out strings and lists; the decoder must set the same value.
    s.setVersion(QDataStream::Qt_6_4);
    s << SheetWireMagic << SheetWireVersion << quint8(kind);
    body(s);
    s << SheetWireMagic; // the end: a reply cut short lacks it
    return out;
}

} // namespace

QByteArray EncodeSheetNames(const QStringList &names)
{
    return sheetWireMessage(SheetWireKind::Names, [&](QDataStream &s) { s << names; });
}

QByteArray EncodeSheet(const Sheet &sheet)
{
    return sheetWireMessage(SheetWireKind::Sheet, [&](QDataStream &s) {
        // The row count goes first because the rows carry no end mark of their own.
        s << sheet.header << quint32(sheet.rows.size());
        for (const QStringList &row : sheet.rows)
            s << row;
    });
}

QByteArray EncodeSheetFailure(const QString &text)
{
    return sheetWireMessage(SheetWireKind::Failure, [&](QDataStream &s) { s << text; });
}

std::optional<SheetReply> DecodeSheetReply(const QByteArray &bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    quint8 kind = 0;
    s >> magic >> version >> kind;
    if (s.status() != QDataStream::Ok || magic != SheetWireMagic || version != SheetWireVersion)
        return std::nullopt;
    SheetReply reply;
    switch (SheetWireKind(kind)) {
    case SheetWireKind::Failure: {
        QString text;
        s >> text;
        reply.failure = text;
        break;
    }
    case SheetWireKind::Names:
        s >> reply.names;
        break;
    case SheetWireKind::Sheet: {
        quint32 rows = 0;
        s >> reply.sheet.header >> rows;
        // Each row holds at least its length: a count beyond the bytes left is no reply.
        if (s.status() != QDataStream::Ok || qint64(rows) > qint64(bytes.size()) / 4)
            return std::nullopt;
        // Reserved only after the count was checked: a message of 400 bytes can announce at most
        // 100 rows.
        reply.sheet.rows.reserve(rows);
        for (quint32 r = 0; r < rows && s.status() == QDataStream::Ok; ++r) {
            QStringList row;
            s >> row;
            reply.sheet.rows << row;
        }
        break;
    }
    default:
        return std::nullopt;
    }
    quint32 end = 0;
    s >> end;
    // Also refuses bytes left over after the end marker.
    if (s.status() != QDataStream::Ok || end != SheetWireMagic || !s.atEnd())
        return std::nullopt;
    return reply;
}

} // namespace xh::sheets
