/*
 * Builds the setup that a server starts from, holding callbacks that run later and one Registries
 * object that is filled at once.
 */
#include "serversetup.h"

#include "bills/registries.h"
#include "sms/smsgateway.h"

namespace xh::server {

ServerSetup standardServerSetup()
{
    ServerSetup setup;
    setup.methods = [](MethodRegistry &r) {
        registerSessionMethods(r);
        registerRowMethods(r);
        registerOperatorMethods(r);
        registerBillMethods(r);
        registerRecordMethods(r);
        registerFileMethods(r);
        registerSystemMethods(r);
        registerOfficeMethods(r);
        registerImportMethods(r);
        registerSmsMethods(r);
    };
    setup.registries = std::make_shared<Registries>();
    registerSystemKinds(*setup.registries);
    // Points at the rowScopes member but shares ownership of the whole Registries, so the scopes
    // cannot outlive the object they sit in.
    setup.rowScopes = std::shared_ptr<const sql::RowScopes>(setup.registries, &setup.registries->rowScopes);
    registerSmsRules(*setup.registries);
    // The send queue handed to the SMS daemon, and the daily sending rule.
    setup.task = [](AppServer &server) { return sms::makeSmsGateway(server); };
    // No sign-out request reaches loginUser when a session idles out, so loginstate is cleared
    // here instead.
    setup.idledOut = [](Database &db, qint64 operatorId) { MarkSignedIn(db, operatorId, false); };
    return setup;
}

} // namespace xh::server
