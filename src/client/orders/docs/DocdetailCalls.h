// The server requests of an order's pictures and documents (图文): the AA_Doc headers of an
// added and a changed record and of a batch row, the SET of a change, the record's read, the
// size text and the stored name. Pure functions, tested against the exact texts.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

namespace xh::client {

// The document kind of order pictures and documents in AA_Doc.
inline constexpr int OrderDocKind = 2;

// Whole kilobytes, truncated, and "K" (1,500 bytes: "1K"; 1,023: "0K").
QString DocSizeText(qint64 bytes);
// A new stored name: a GUID in braces, upper case, and ".zipx".
QString NewDocStoredName();
// The extension of a file with its dot, as the file system spells it ("" for none).
QString DocFileType(const QString &path);

// The record as the dialog writes it.
struct DocRecord {
    qint64 serviceId = 0;
    int opId = 0;
    QString opDate;     // yyyy-mm-dd hh:mm:ss
    QString fileName;   // the stored name
    QString fileType;
    QString fileSize;
    QString filePath;
    QString remark;
    QString userName;
};

// Add: columns serviceid,opid,opdate,filename,filetype,filesize,filepath,remark,username.
QJsonArray DocAddHeader(const DocRecord &r, qint64 recordId);
// A batch row: columns opid,opdate,filename,filetype,filesize,serviceid,filepath,remark,username.
QJsonArray DocBatchHeader(const DocRecord &r);

// The loaded record against what the dialog holds now.
struct DocChange {
    QString loadedPath, path;
    QString loadedName, name;
    QString oldStoredName, newStoredName;
    QString oldType, newType;
    QString oldSize, newSize;
    QString loadedRemark, remark;
    bool any() const;
    bool newFile() const { return newStoredName != oldStoredName; }
};
// The SET of the changed items (filepath, username, filename, filetype, filesize, remark).
QString DocChangeSet(const DocChange &c);
QJsonArray DocChangeHeader(const DocChange &c, qint64 recordId, qint64 serviceId, int opId);

// AA_GetDataSet of one record of v_ss_docdetail.
QJsonArray DocRecordRequest(qint64 recordId);

// The delete of a record (op 2): its stored name, record and order; no columns, no values.
QJsonArray DocDeleteHeader(const QString &storedName, qint64 recordId, qint64 serviceId, int opId);

} // namespace xh::client
