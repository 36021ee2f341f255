// 发送短信 to the customers (SmsListMode 0, kind 11) or staff members (1, kind 12) ticked in a
// list (TForm_OA_Sms_Send2), opened through Openable::CustomerMessages / StaffMessages with the
// records' ids by lists that test their own right first. Each record's stored phone is read
// when the dialog is shown; a record whose phone is no mobile number is left out.
#pragma once

#include "client/office/sms/SmsListDialog.h"

namespace xh::client {

class TForm_OA_Sms_Send2 : public SmsListDialog {
    Q_OBJECT
public:
    explicit TForm_OA_Sms_Send2(QWidget *owner);

    int SmsListMode = 0;      // 0 customers (companyid), 1 staff (staffid)
    QList<qint64> SourceIds;  // the ticked records, in the list's order

protected:
    int Kind() const override { return SmsListMode == 0 ? SmsKind::CustomerList : SmsKind::StaffList; }
    void Load() override;
};

} // namespace xh::client
