/*
 * Ties the SMS windows to the form registry in two ways: window codes get a factory that returns a
 * new window for the given owner, and the message dialogs get openers that run them modally on the
 * stack. An opener copies the request into the dialog's fields before exec, since the recipients
 * are made when the dialog is shown.
 */
#include "client/office/sms/SmsRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/office/sms/Oa_sms_query1.h"
#include "client/office/sms/Oa_sms_send1.h"
#include "client/office/sms/Oa_sms_send2.h"
#include "client/office/sms/Oa_sms_send3.h"
#include "client/office/sms/SmsTables.h"

namespace xh::client {

namespace {

int OpenRecordMessage(const OpenRequest &request)
{
    TForm_OA_Sms_Send3 dialog(request.owner);
    // A missing detail reads as 0; target 0 with sub-kind 0 is the order's customer.
    dialog.SmsTarget = request.details.value(QStringLiteral("target")).toInt();
    dialog.SmsSubKind = request.details.value(QStringLiteral("subkind")).toInt();
    dialog.SmsBillId = request.id;
    dialog.exec();
    return 0;
}

Opener ListMessages(int mode)
{
    // The mode is captured by value because the opener is called long after ListMessages has
    // returned.
    return [mode](const OpenRequest &request) {
        TForm_OA_Sms_Send2 dialog(request.owner);
        dialog.SmsListMode = mode;
        dialog.SourceIds = request.ids;
        dialog.exec();
        return 0;
    };
}

} // namespace

void RegisterSmsForms(FormRegistry &r)
{
    r.add(QStringLiteral("N106"), [](QWidget *owner) -> QWidget * { return new TForm_OA_SmsCase(owner); });
    r.add(QStringLiteral("N107"), [](QWidget *owner) -> QWidget * { return new TForm_OA_SmsRule(owner); });
    r.add(QStringLiteral("N108"), [](QWidget *owner) -> QWidget * { return new TForm_OA_Sms_Send1(owner); });
    r.add<TForm_OA_Sms_Query1>(QStringLiteral("N110"));
    r.addOpener(Openable::RecordMessage, {OpenMode::New}, OpenRecordMessage);
    r.addOpener(Openable::CustomerMessages, {OpenMode::New}, ListMessages(0));
    r.addOpener(Openable::StaffMessages, {OpenMode::New}, ListMessages(1));
}

} // namespace xh::client
