// 发送短信 about one business order or one open receivable (TForm_OA_Sms_Send3), opened only
// through ShowSmsSend (Openable::RecordMessage) by windows that test their own right first:
//
//     ShowSmsSend(0, 0, serviceId, this);     // the order's customer (kind 5)
//     ShowSmsSend(1, 5, serviceId, this);     // its installers (kind 8)
//     ShowSmsSend(1, 3, counteractId, this);  // the partner of an open receivable (kind 10)
//
// When shown it reads its recipients from the order or the item (only numbers that pass
// FilterMobileNumber) and the values of the template placeholders; a template chosen under
// 模板名称 is filled with them, followed by the signature, and replaces the content.
#pragma once

#include "client/office/sms/SmsListDialog.h"

class QComboBox;

namespace xh::client {

class TForm_OA_Sms_Send3 : public SmsListDialog {
    Q_OBJECT
public:
    explicit TForm_OA_Sms_Send3(QWidget *owner);

    int SmsTarget = 0;
    int SmsSubKind = 0;
    qint64 SmsBillId = 0;

    // The values the placeholders are filled with, by slot (SmsPlaceholders).
    QStringList PlaceholderValues;

    QComboBox *ComboBox4; // 模板名称: an empty entry, then the templates in use

public slots:
    void ComboBox4DropDown();
    void ComboBox4Change(int index);

protected:
    int Kind() const override { return SmsKindOf(SmsTarget, SmsSubKind); }
    void Load() override;

private:
    void LoadOrder(bool withCustomer);
    void LoadStandIns();
    void LoadStaff();
    void LoadOpenItem();
};

} // namespace xh::client
