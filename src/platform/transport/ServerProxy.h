// The proxy of the server class TServerMethods1: one C++ method per server method, in
// the order of the server class. Request arrays are taken by value; an array the
// caller did not build (std::nullopt) travels as JSON null. Five methods take plain
// texts or integers. Every method returns the reply or raises CallError.
#pragma once

#include "ServerConnection.h"

#include "common/dataset.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <optional>

namespace xh::transport {

// A request array, or none: std::nullopt goes over the wire as JSON null.
using RequestArray = std::optional<QJsonArray>;
// A file's bytes, or none (JSON null): they travel as a Base64 string.
using RequestBytes = std::optional<QByteArray>;

class TServerMethods1Client {
public:
    // Raises std::logic_error "Connection cannot be nil.  Make sure the connection has been opened."
    // for a null connection.
    explicit TServerMethods1Client(ServerConnection *connection);

    ServerConnection &connection() const { return *connection_; }

    QString EchoString(const QString &value);                                  // 1
    QJsonArray AA_GetPackData(RequestArray tableQuery);                         // 2
    xh::DataSet AA_GetDataSet(RequestArray tableQuery);                         // 3
    QJsonArray AA_GetRowsPages(RequestArray tableQuery);                        // 4
    QJsonArray AA_Insert1(RequestArray insertRequest);                          // 5
    QJsonArray AA_Insert2(RequestArray insertRequest);                          // 6
    QJsonArray AA_Update1(RequestArray updateRequest);                          // 7
    QJsonArray AA_Delete1(RequestArray deleteRequest);                          // 8
    QJsonArray XT_CheckSrvState(const QString &verifyCode);                     // 9
    QJsonArray XT_GetUserInfo();                                                // 10
    QJsonArray XT_LoginUser(RequestArray loginRequest);                         // 11
    QJsonArray XT_LoginAccout(int accountSetId);                                // 12
    xh::DataSet XT_GetAccout();                                                 // 13
    QJsonArray AA_Tree1(int op, RequestArray node);                             // 14
    QJsonArray AA_MutliTB(RequestArray control, RequestArray numbering, RequestArray masterInsert,
                          RequestArray masterUpdate, RequestArray detailTables, RequestArray insertCounts,
                          RequestArray insertSql, RequestArray updateCounts, RequestArray updateSql,
                          RequestArray deleteCounts, RequestArray deleteSql);   // 15
    QJsonArray XT_LoginPWD(RequestArray request);                               // 16
    QByteArray AA_RecFile(RequestArray request);                                // 17: the file's bytes
    QJsonArray XT_RemeberQuery(RequestArray request);                           // 18
    QJsonArray AA_EditBill(RequestArray header, RequestArray insertCounts, RequestArray insertSql,
                           RequestArray updateCounts, RequestArray updateSql, RequestArray deleteCounts,
                           RequestArray deleteSql);                             // 19
    QJsonArray XT_Refresh(int kind, int operatorId);                            // 20
    QJsonArray AA_BigFld(RequestArray request);                                 // 21
    QJsonArray XT_Toolbarcfg(RequestArray header, RequestArray rows);           // 22
    QJsonArray XT_Authority1(RequestArray request);                             // 23
    QJsonArray XT_Authority2(RequestArray header, RequestArray granted, RequestArray revoked); // 24
    QJsonArray AA_InputData(RequestArray first, RequestArray second, RequestArray third);     // 25
    QJsonArray PR_Print(RequestArray request);                                  // 26
    QJsonArray XT_ColCfg(RequestArray request);                                 // 27
    QJsonArray XT_ColCopy(RequestArray request);                                // 28
    QJsonArray AA_Doc(RequestArray header, RequestBytes fileBytes, RequestBytes secondBytes); // 29
    QJsonArray XT_CreateBill(RequestArray request);                             // 30
    QJsonArray AA_NoPassDelBill(RequestArray request);                          // 31
    QJsonArray TT_Tmp(RequestArray request);                                    // 32
    QJsonArray SO_EditBill(RequestArray header, RequestArray insertCounts, RequestArray insertSql,
                           RequestArray updateCounts, RequestArray updateSql, RequestArray deleteCounts,
                           RequestArray deleteSql);                             // 33
    QJsonArray OA_OPnotice(RequestArray header, RequestArray operatorIds);      // 34
    QJsonArray OA_Mysms(RequestArray header, RequestArray recipients);          // 35
    QJsonArray AA_InsertStore(RequestArray request);                            // 36
    QJsonArray CO_EditBill(RequestArray header, RequestArray insertCounts, RequestArray insertSql,
                           RequestArray updateCounts, RequestArray updateSql, RequestArray deleteCounts,
                           RequestArray deleteSql);                             // 37
    xh::DataSet RE_AllReport(RequestArray reportRequest);                       // 38
    QJsonArray XT_BakMyData(RequestArray request);                              // 39

private:
    QJsonValue invoke(const char *method, const QJsonArray &params, const ServerConnection::ByteParams &bytes = {});
    QJsonArray arrayReply(const char *method, const QJsonArray &params, const ServerConnection::ByteParams &bytes = {});
    xh::DataSet dataSetReply(const char *method, const QJsonArray &params);

    ServerConnection *connection_;
};

using ServerProxy = TServerMethods1Client;

// Builds a request array of texts, the form every request array has.
QJsonArray textArray(const QStringList &items);

// Element i of a reply as text (numbers in decimal); empty when absent or null.
QString replyText(const QJsonArray &reply, int i);
// Element i of a reply as an integer; raises CallError (Malformed) when it is not one.
qint64 replyInteger(const QJsonArray &reply, int i);

} // namespace xh::transport
