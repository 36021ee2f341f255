// The server as xhserver runs it: every method family and every registered kind. main and
// the test and benchmark servers build their AppServer from this.
#pragma once

#include "core/appserver.h"

namespace xh::server {

// Method families; each lives in its own file here.
void registerSessionMethods(MethodRegistry &r);
void registerRowMethods(MethodRegistry &r);
void registerOperatorMethods(MethodRegistry &r);
void registerBillMethods(MethodRegistry &r);
void registerRecordMethods(MethodRegistry &r);
void registerFileMethods(MethodRegistry &r);
void registerSystemMethods(MethodRegistry &r);
void registerOfficeMethods(MethodRegistry &r);
void registerImportMethods(MethodRegistry &r);
void registerSmsMethods(MethodRegistry &r);
// The sending rules on the occasions SO_EditBill makes (业务开单, 设计派工, 外协开单, 报价开单).
void registerSmsRules(Registries &r);

// aa_staff.loginstate: whether the operator is signed in (在线 in the recipients of a
// message); kept by sign-in, sign-out and a session's end by idling.
void MarkSignedIn(Database &db, qint64 staffId, bool on);

// Every method and every kind (a new Registries each time: servers never share one).
ServerSetup standardServerSetup();

} // namespace xh::server
