// Names and fixed values shared by the client and the application server:
// the build number, the method table, the HTTP paths and the reply keys.
#pragma once

#include <QString>
#include <QStringList>

namespace xh::protocol {

// Build number compared at every connection.
inline constexpr int BuildNumber = 2017080401;

inline constexpr int DefaultPort = 8106;

// POST <MethodPath><name> with {"params":[...]}; the reply is {"result": ...} or {"error": "..."}.
inline const QString MethodPath = QStringLiteral("/datasnap/rest/TServerMethods1/");
// GET hands the rows prepared for this session's provider to the next client dataset.
inline const QString ProviderPath = QStringLiteral("/datasnap/provider/MyDSP");

inline const QString ParamsKey = QStringLiteral("params");
inline const QString ResultKey = QStringLiteral("result");
inline const QString ErrorKey = QStringLiteral("error");
// The refusal of a call whose session nobody is signed in on (HTTP 403); the client then
// asks for the login again.
inline const QString NotSignedInText = QStringLiteral("未登录或登录已失效，请重新登录！");

// The 39 methods of the server class, in its order.
inline const QStringList MethodNames = {
    QStringLiteral("EchoString"),      QStringLiteral("AA_GetPackData"),  QStringLiteral("AA_GetDataSet"),
    QStringLiteral("AA_GetRowsPages"), QStringLiteral("AA_Insert1"),      QStringLiteral("AA_Insert2"),
    QStringLiteral("AA_Update1"),      QStringLiteral("AA_Delete1"),      QStringLiteral("XT_CheckSrvState"),
    QStringLiteral("XT_GetUserInfo"),  QStringLiteral("XT_LoginUser"),    QStringLiteral("XT_LoginAccout"),
    QStringLiteral("XT_GetAccout"),    QStringLiteral("AA_Tree1"),        QStringLiteral("AA_MutliTB"),
    QStringLiteral("XT_LoginPWD"),     QStringLiteral("AA_RecFile"),      QStringLiteral("XT_RemeberQuery"),
    QStringLiteral("AA_EditBill"),     QStringLiteral("XT_Refresh"),      QStringLiteral("AA_BigFld"),
    QStringLiteral("XT_Toolbarcfg"),   QStringLiteral("XT_Authority1"),   QStringLiteral("XT_Authority2"),
    QStringLiteral("AA_InputData"),    QStringLiteral("PR_Print"),        QStringLiteral("XT_ColCfg"),
    QStringLiteral("XT_ColCopy"),      QStringLiteral("AA_Doc"),          QStringLiteral("XT_CreateBill"),
    QStringLiteral("AA_NoPassDelBill"), QStringLiteral("TT_Tmp"),         QStringLiteral("SO_EditBill"),
    QStringLiteral("OA_OPnotice"),     QStringLiteral("OA_Mysms"),        QStringLiteral("AA_InsertStore"),
    QStringLiteral("CO_EditBill"),     QStringLiteral("RE_AllReport"),    QStringLiteral("XT_BakMyData"),
};

// TableQuery element positions (AA_GetDataSet, AA_GetRowsPages, AA_GetPackData).
namespace tq {
inline constexpr int Mode = 0, Table = 1, Fields = 2, OrderBy = 3, Page = 4, Where = 5, Size = 6;
inline constexpr int AllRows = 0, OnePage = 1, PageCounts = 2, Sums = 3;
// An optional seventh element of an AA_GetDataSet page read (mode 1): "1" asks for the page
// counts of the same rows with the page; the reply's dataset then carries them as the
// members "pages" and "records" (integers) beside its columns and rows.
inline constexpr int WithCounts = 6;
inline const QString PagesMember = QStringLiteral("pages"), RecordsMember = QStringLiteral("records");
}

// LoginRequest element positions (XT_LoginUser).
namespace login {
inline constexpr int Mode = 0, OperatorId = 1, StaffId = 2, Password = 3, AccountSetId = 4, SessionId = 5;
inline constexpr int ReplySize = 19;
}

} // namespace xh::protocol
