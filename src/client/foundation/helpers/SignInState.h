// The process-wide sign-in state: connection, company data, the signed-in operator and
// account set, the account set's settings and a few window and form values. Filled at
// connection and login, read everywhere; main thread only.
#pragma once

#include "common/protocol.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace xh::client {

struct SignInState {
    // Connection
    QString AppDir;                        // folder of the program, no trailing separator
    int ClientBuildNumber = xh::protocol::BuildNumber;
    QString SessionId;                     // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", once per process
    QString ServerAddress;                 // IP, host name or account name, as ConnectionType says
    int ServerPort = 8106;
    int ConnectionType = 0;                // 0 IP as typed, 1 host name, 2 looked up by account name
    QString ServerVerifyCode;
    int ServerServiceStarted = 0;          // server-state reply, element 0
    int ServerCodeAccepted = 0;            // element 1
    int ServerBuildNumber = 0;             // element 2
    int ServerStateFlag = 1;               // element 5
    bool Connected = false;
    bool LoggedIn = false;

    // Company data
    QString CompanyName;
    QString CompanyPhone;
    QString CompanyFax;
    QString CompanyAddress;
    QString CompanyPostcode;

    // Operator and account set
    int CurrentAccountSetId = 0;
    QString CurrentAccountSetName;
    int CurrentOperatorId = 0;
    QString CurrentOperatorName;
    QString CurrentOperatorCode;
    QString CurrentOperatorRoles;          // permission group names; "系统管理员" means administrator
    QString CurrentOperatorRights;         // permission codes, searched by HasRight
    int CurrentDepartmentId = 0;
    QString CurrentDepartmentName;
    bool RestrictToOwnDepartments = false;
    int DefaultChargeTypeId = 0;
    QString DefaultChargeTypeName;
    int DefaultInvoiceTypeId = 0;
    QString DefaultInvoiceTypeName;
    int AutoLockMinutes = 0;               // 0 = never lock
    bool SalesmanDefaultAllowed = false;
    bool DesignerDefaultAllowed = false;
    bool AutoAddDeliverer = false;
    bool AutoAddInstaller = false;

    // Account-set settings (xt_accountset)
    int PageSize = 0;
    bool PrintPreview = false;
    bool DefaultPrint = false;
    bool HideZeroStock = false;
    bool DefaultChargeDate = false;
    bool DefaultSalesman = false;
    QString SoftName;
    QString NaviName;
    bool DefaultDesign = false;
    QString Signature;
    bool UseNewPrice = false;
    bool UseAccountName = false;
    int AmtPoint = 0;                      // decimals of amounts; -1 leaves them unrounded
    int AcreagePoint = 0;                  // decimals of areas
    bool OutPriceToItemCostPrice = false;

    // Window and form values
    int MainClientWidth = 0;
    int MainClientHeight = 0;
    int NoticePopupLeft = 0;
    int NoticePopupTop = 0;
    QPointer<QWidget> NoticePopupHandle;
    bool ProgrammaticInsert = false;       // code is appending rows to a client dataset
};

// The one sign-in state of the process.
SignInState &signIn();

} // namespace xh::client
