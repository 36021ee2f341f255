/*
 * Gives each server method a C++ function: its arguments are packed by position into one JSON
 * array, sent over a ServerConnection held by pointer, and the reply's outer shape is checked
 * before it is returned. Replies that are arrays pass through arrayReply, datasets through
 * dataSetReply, and a file's bytes come straight from callForBytes. A call blocks until its reply
 * is read, and failures reach the caller as CallError. What the elements of a returned array mean
 * is left to the caller, who can read them with replyText and replyInteger.
 */
#include "ServerProxy.h"

#include <QJsonObject>
#include <stdexcept>

namespace xh::transport {

namespace {

// An absent array travels as null and an empty one as [], so the server can tell the two apart.
QJsonValue arg(const RequestArray &a)
{
    return a ? QJsonValue(*a) : QJsonValue(QJsonValue::Null);
}

// Each array becomes one nested element and is not spread out: a single [1,2] gives [[1,2]], a
// single absent one [null]. Absent arrays keep their place, so later parameters don't shift.
QJsonArray args(std::initializer_list<RequestArray> arrays)
{
    QJsonArray out;
    for (const RequestArray &a : arrays)
        out.append(arg(a));
    return out;
}

} // namespace

// An empty list gives [], which as a request array is present, not null.
QJsonArray textArray(const QStringList &items)
{
    QJsonArray a;
    for (const QString &s : items)
        a.append(s);
    return a;
}

// Reads one element leniently, whichever JSON type it came in. An index past the end yields an
// undefined value, which falls through to the null string just as null, an array or an object
// does; a caller can't tell these cases apart here.
QString replyText(const QJsonArray &reply, int i)
{
    const QJsonValue v = reply.at(i);
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // A whole number is written without fraction or exponent, so 12.0 gives "12", which
        // replyInteger can parse. Others get 17 significant digits, enough to read the same double
        // back.
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

// Goes through the text form, so 42, "42" and " 42 " all give 42 and true gives 1. A missing
// element, null, empty text or 2.5 raises Malformed; there is no default value. The message counts
// elements from one, while i counts from zero.
qint64 replyInteger(const QJsonArray &reply, int i)
{
    bool ok = false;
    const qint64 n = replyText(reply, i).trimmed().toLongLong(&ok);
    if (!ok)
        throw CallError(CallError::Kind::Malformed,
                        QStringLiteral("回复的第%1个元素不是整数：%2").arg(i + 1).arg(replyText(reply, i)), 200);
    return n;
}

// The connection is not owned and must outlive this object. Only the pointer is checked: with a
// connection that was not opened, construction succeeds and the first call raises NotConnected.
TServerMethods1Client::TServerMethods1Client(ServerConnection *connection) : connection_(connection)
{
    if (!connection_)
        throw std::logic_error("Connection cannot be nil.  Make sure the connection has been opened.");
}

// The method name becomes the end of the request path, so the literals passed below are part of
// the protocol and must stay spelt as the server knows them. The request is not repeated when the
// connection breaks before the reply, so after such an error the caller can't know whether the
// server carried it out.
QJsonValue TServerMethods1Client::invoke(const char *method, const QJsonArray &params, const ServerConnection::ByteParams &bytes)
{
    return connection_->call(QString::fromLatin1(method), params, bytes);
}

// Only the outer type is checked, not the length or the elements. A reply without any result has
// already been refused by the connection.
QJsonArray TServerMethods1Client::arrayReply(const char *method, const QJsonArray &params, const ServerConnection::ByteParams &bytes)
{
    const QJsonValue v = invoke(method, params, bytes);
    if (!v.isArray())
        throw CallError(CallError::Kind::Malformed,
                        QStringLiteral("%1 的回复不是数组").arg(QString::fromLatin1(method)), 200);
    return v.toArray();
}

// Bypasses invoke because the connection builds the dataset from the reply's text, without a
// QJsonValue in between; a result that is no dataset raises Malformed there.
xh::DataSet TServerMethods1Client::dataSetReply(const char *method, const QJsonArray &params)
{
    return connection_->callForDataSet(QString::fromLatin1(method), params);
}

QString TServerMethods1Client::EchoString(const QString &value)
{
    const QJsonValue v = invoke("EchoString", QJsonArray{value});
    if (!v.isString())
        throw CallError(CallError::Kind::Malformed, QStringLiteral("EchoString 的回复不是文本"), 200);
    return v.toString();
}

QJsonArray TServerMethods1Client::AA_GetPackData(RequestArray q) { return arrayReply("AA_GetPackData", args({q})); }
xh::DataSet TServerMethods1Client::AA_GetDataSet(RequestArray q) { return dataSetReply("AA_GetDataSet", args({q})); }
QJsonArray TServerMethods1Client::AA_GetRowsPages(RequestArray q) { return arrayReply("AA_GetRowsPages", args({q})); }
QJsonArray TServerMethods1Client::AA_Insert1(RequestArray r) { return arrayReply("AA_Insert1", args({r})); }
QJsonArray TServerMethods1Client::AA_Insert2(RequestArray r) { return arrayReply("AA_Insert2", args({r})); }
QJsonArray TServerMethods1Client::AA_Update1(RequestArray r) { return arrayReply("AA_Update1", args({r})); }
QJsonArray TServerMethods1Client::AA_Delete1(RequestArray r) { return arrayReply("AA_Delete1", args({r})); }

QJsonArray TServerMethods1Client::XT_CheckSrvState(const QString &verifyCode)
{
    return arrayReply("XT_CheckSrvState", QJsonArray{verifyCode});
}

QJsonArray TServerMethods1Client::XT_GetUserInfo() { return arrayReply("XT_GetUserInfo", {}); }
QJsonArray TServerMethods1Client::XT_LoginUser(RequestArray r) { return arrayReply("XT_LoginUser", args({r})); }

// A plain value is a parameter by itself, not wrapped in an array: 3 goes out as [3], where args
// would give [[3]].
QJsonArray TServerMethods1Client::XT_LoginAccout(int accountSetId)
{
    return arrayReply("XT_LoginAccout", QJsonArray{accountSetId});
}

xh::DataSet TServerMethods1Client::XT_GetAccout() { return dataSetReply("XT_GetAccout", {}); }

QJsonArray TServerMethods1Client::AA_Tree1(int op, RequestArray node)
{
    // A number beside an array doesn't fit args, so the list is built by hand; arg still turns an
    // absent node into null, as in [2,null].
    return arrayReply("AA_Tree1", QJsonArray{op, arg(node)});
}

QJsonArray TServerMethods1Client::AA_MutliTB(RequestArray control, RequestArray numbering, RequestArray masterInsert,
                                             RequestArray masterUpdate, RequestArray detailTables,
                                             RequestArray insertCounts, RequestArray insertSql,
                                             RequestArray updateCounts, RequestArray updateSql,
                                             RequestArray deleteCounts, RequestArray deleteSql)
{
    // Eleven parameters told apart by position alone and all of one type, so the compiler won't
    // notice two swapped.
    return arrayReply("AA_MutliTB", args({control, numbering, masterInsert, masterUpdate, detailTables, insertCounts,
                                          insertSql, updateCounts, updateSql, deleteCounts, deleteSql}));
}

QJsonArray TServerMethods1Client::XT_LoginPWD(RequestArray r) { return arrayReply("XT_LoginPWD", args({r})); }
// The result is the bytes themselves, decoded as the reply arrives when it has the server's usual
// form; a reply that holds no file raises Malformed.
QByteArray TServerMethods1Client::AA_RecFile(RequestArray r)
{
    return connection_->callForBytes(QStringLiteral("AA_RecFile"), args({r}));
}
QJsonArray TServerMethods1Client::XT_RemeberQuery(RequestArray r) { return arrayReply("XT_RemeberQuery", args({r})); }

// SO_EditBill and CO_EditBill send the same seven positions under their own method names, so a
// change to this layout has to be weighed for each of the three.
QJsonArray TServerMethods1Client::AA_EditBill(RequestArray header, RequestArray insertCounts, RequestArray insertSql,
                                              RequestArray updateCounts, RequestArray updateSql,
                                              RequestArray deleteCounts, RequestArray deleteSql)
{
    return arrayReply("AA_EditBill",
                      args({header, insertCounts, insertSql, updateCounts, updateSql, deleteCounts, deleteSql}));
}

QJsonArray TServerMethods1Client::XT_Refresh(int kind, int operatorId)
{
    return arrayReply("XT_Refresh", QJsonArray{kind, operatorId});
}

QJsonArray TServerMethods1Client::AA_BigFld(RequestArray r) { return arrayReply("AA_BigFld", args({r})); }

QJsonArray TServerMethods1Client::XT_Toolbarcfg(RequestArray header, RequestArray rows)
{
    return arrayReply("XT_Toolbarcfg", args({header, rows}));
}

QJsonArray TServerMethods1Client::XT_Authority1(RequestArray r) { return arrayReply("XT_Authority1", args({r})); }

QJsonArray TServerMethods1Client::XT_Authority2(RequestArray header, RequestArray granted, RequestArray revoked)
{
    return arrayReply("XT_Authority2", args({header, granted, revoked}));
}

QJsonArray TServerMethods1Client::AA_InputData(RequestArray first, RequestArray second, RequestArray third)
{
    return arrayReply("AA_InputData", args({first, second, third}));
}

QJsonArray TServerMethods1Client::PR_Print(RequestArray r) { return arrayReply("PR_Print", args({r})); }
QJsonArray TServerMethods1Client::XT_ColCfg(RequestArray r) { return arrayReply("XT_ColCfg", args({r})); }
QJsonArray TServerMethods1Client::XT_ColCopy(RequestArray r) { return arrayReply("XT_ColCopy", args({r})); }

QJsonArray TServerMethods1Client::AA_Doc(RequestArray header, RequestBytes fileBytes, RequestBytes secondBytes)
{
    // The files' bytes are written straight as Base64 strings; params holds null in their places.
    ServerConnection::ByteParams bytes;
    // The keys are positions in the parameter list, where 0 is the header. An absent file is not
    // inserted and stays null, while a present but empty one still goes out as a string.
    if (fileBytes)
        bytes.insert(1, *fileBytes);
    if (secondBytes)
        bytes.insert(2, *secondBytes);
    // The two nullopts keep the list three long. The request body is written by walking this list,
    // so bytes keyed to a position beyond its end would never be sent.
    return arrayReply("AA_Doc", args({header, std::nullopt, std::nullopt}), bytes);
}

QJsonArray TServerMethods1Client::XT_CreateBill(RequestArray r) { return arrayReply("XT_CreateBill", args({r})); }
QJsonArray TServerMethods1Client::AA_NoPassDelBill(RequestArray r) { return arrayReply("AA_NoPassDelBill", args({r})); }
QJsonArray TServerMethods1Client::TT_Tmp(RequestArray r) { return arrayReply("TT_Tmp", args({r})); }

QJsonArray TServerMethods1Client::SO_EditBill(RequestArray header, RequestArray insertCounts, RequestArray insertSql,
                                              RequestArray updateCounts, RequestArray updateSql,
                                              RequestArray deleteCounts, RequestArray deleteSql)
{
    return arrayReply("SO_EditBill",
                      args({header, insertCounts, insertSql, updateCounts, updateSql, deleteCounts, deleteSql}));
}

QJsonArray TServerMethods1Client::OA_OPnotice(RequestArray header, RequestArray operatorIds)
{
    return arrayReply("OA_OPnotice", args({header, operatorIds}));
}

QJsonArray TServerMethods1Client::OA_Mysms(RequestArray header, RequestArray recipients)
{
    return arrayReply("OA_Mysms", args({header, recipients}));
}

QJsonArray TServerMethods1Client::AA_InsertStore(RequestArray r) { return arrayReply("AA_InsertStore", args({r})); }

QJsonArray TServerMethods1Client::CO_EditBill(RequestArray header, RequestArray insertCounts, RequestArray insertSql,
                                              RequestArray updateCounts, RequestArray updateSql,
                                              RequestArray deleteCounts, RequestArray deleteSql)
{
    return arrayReply("CO_EditBill",
                      args({header, insertCounts, insertSql, updateCounts, updateSql, deleteCounts, deleteSql}));
}

// The report's rows come back as a dataset, so unlike its neighbours this call doesn't accept a
// plain array of values.
xh::DataSet TServerMethods1Client::RE_AllReport(RequestArray r) { return dataSetReply("RE_AllReport", args({r})); }
QJsonArray TServerMethods1Client::XT_BakMyData(RequestArray r) { return arrayReply("XT_BakMyData", args({r})); }

} // namespace xh::transport
