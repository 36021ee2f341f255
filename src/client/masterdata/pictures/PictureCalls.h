// The server requests of the picture window (TForm_AA_Picconfig): the rows of an owner's
// pictures, the AA_Doc headers of an added, replaced and deleted picture, the size text, the
// stored name and the export path. Pure
// functions, tested against the exact texts.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <optional>

namespace xh::client {

// PictureOwnerKind: 0 staff pictures, 1 product pictures.
struct PictureKind {
    QString caption;     // 员工图片, 产品图片
    QString table;       // aa_staffpic, aa_goodspic
    QString keyColumn;   // staffpicid, goodspicid
    QString ownerColumn; // staffid, goodsid
};
PictureKind PictureKindOf(int ownerKind);

// "staffid=<id>" / "goodsid=<id>".
QString PictureCondition(int ownerKind, qint64 ownerId);
// AA_GetPackData: ["0", table, "*", "<key> asc", "1", condition].
QJsonArray PictureLoadRequest(int ownerKind, qint64 ownerId);

// The size text of a file: whole kilobytes, truncated, and "K" (1023 bytes "0K", 2048 "2K").
QString PictureSizeText(qint64 bytes);
// A new stored name: a new GUID in braces, upper case, and ".zipx".
QString NewPictureStoredName();

// A picked local file as it is recorded.
struct PictureFile {
    QString path;      // the full local path
    QString fileName;  // without its folder: the picture's name (username)
    QString extension; // with its dot, as picked (".jpg")
    QString sizeText;  // PictureSizeText of its length
};
PictureFile PictureFileOf(const QString &path, qint64 bytes);

// The nine-text headers of AA_Doc; every text in a value or SET list is quoted.
QJsonArray PictureAddHeader(int ownerKind, qint64 ownerId, int operatorId, const QString &storedName, const PictureFile &file,
                            const QString &now);
QJsonArray PictureReplaceHeader(int ownerKind, qint64 ownerId, int operatorId, const QString &storedName,
                                const QString &oldStoredName, qint64 rowId, const PictureFile &file);
QJsonArray PictureDeleteHeader(int ownerKind, qint64 ownerId, int operatorId, const QString &oldStoredName, qint64 rowId);

// Where an exported picture is written: the chosen path, with ".jpg" appended unless it
// already ends in .jpg or .jpeg (any case).
QString PictureExportPath(const QString &chosen);

} // namespace xh::client
