// The server requests of 共享文档 (shared documents, AA_Doc and AA_RecFile kind 3) and the rules
// the list and its editor keep: the keyword search, the AA_Doc headers of an added, a changed
// and a deleted document, the share list by staff id, who may download, and the name a
// download is saved under. Pure functions, tested against the exact texts.
#pragma once

#include "client/orders/docs/DocdetailCalls.h"

#include <QJsonArray>
#include <QList>
#include <QString>

namespace xh::client {

// The document kind of shared documents in AA_Doc and AA_RecFile.
inline constexpr int SharedDocKind = 3;

// The keyword search over the stored name, share list, shown name, remark and uploader: " (filename
// like '%k%' or shareuser like ... or by_opcode like '%k%')", the keyword quoted.
QString SharedDocSearchCondition(const QString &keyword);

// A share list as stored (",3,5,"; empty: everybody) and back.
QString ShareIdsText(const QList<qint64> &staffIds);
QList<qint64> ShareIdsOf(const QString &text);

// Who may download a document: an administrator, its uploader, anyone when its share list is
// empty, else the staff members it lists (by id).
bool SharedDocMayDownload(qint64 uploaderId, const QString &shareIds, qint64 operatorId, bool administrator);

// The file name a download is offered under: the shown name's last part, without folders or
// characters no file name may hold ("共享文档" when nothing is left), with the stored file's
// extension (fileType, ".docx") when the shown name does not end in it.
QString SharedDocDownloadName(const QString &shownName, const QString &fileType = QString());

// The record as the editor writes it.
struct SharedDocRecord {
    qint64 opId = 0;
    QString opDate;     // yyyy-mm-dd hh:mm:ss
    QString fileName;   // the stored name
    QString fileType;
    QString fileSize;
    QString shareUser;  // the names shown
    QString shareIds;   // the ids, ShareIdsText
    QString filePath;
    QString remark;
    QString userName;
};
// Add: columns opid,opdate,filename,filetype,filesize,shareuser,shareids,filepath,remark,username.
QJsonArray SharedDocAddHeader(const SharedDocRecord &r);

// The loaded record against what the editor holds now: the items of an order document's
// record (DocChange) and the share list.
struct SharedDocChange {
    DocChange doc;
    QString loadedShareIds, shareIds;
    QString shareUser; // the names of shareIds
    bool any() const { return doc.any() || shareIds != loadedShareIds; }
    bool newFile() const { return doc.newFile(); }
};
// The SET of the changed items, in the order filepath, username, filename, filetype, filesize,
// remark (DocChangeSet), shareuser with shareids.
QString SharedDocChangeSet(const SharedDocChange &c);
QJsonArray SharedDocChangeHeader(const SharedDocChange &c, qint64 recordId, qint64 opId);

// The delete of a document (op 2): its stored name and id; no columns, no values.
QJsonArray SharedDocDeleteHeader(const QString &storedName, qint64 recordId, qint64 opId);

// AA_RecFile of a stored file.
QJsonArray SharedDocFileRequest(const QString &storedName);

// "文档不能大于20M，请重新选择！": the refusal of a file over the limit, before anything is sent.
QString SharedDocTooLargeText();

// The size of a document as the list shows it: whole K, a part of one counting as one, so that
// only an empty file reads "0K" (41 bytes: "1K", 2048: "2K", 2049: "3K").
QString SharedDocSizeText(qint64 bytes);

} // namespace xh::client
