// 修改策略 (TForm_OA_SmsRule_Edit1): a sending rule: its occasion (发送时机, one of five), the
// template it uses (only templates in use are offered, read again at every drop-down) and the
// 停用标志. Opened by the rule list (0 a new rule, 1 the selected one).
#pragma once

#include "client/office/sms/SmsTables.h"

class QCheckBox;
class QComboBox;

namespace xh::client {

class TForm_OA_SmsRule_Edit1 : public SmsRecordEditor {
    Q_OBJECT
public:
    TForm_OA_SmsRule_Edit1(SmsTableDialog &list, int mode);

    // The occasions, after the empty first entry.
    static QStringList Occasions();

    QComboBox *ComboBox2; // 发送时机
    QComboBox *ComboBox1; // 短信模板, each entry with its smscaseid (0 the empty entry)
    QCheckBox *CheckBox1; // 停用标志

    bool LoadRecord(int mode) override;
    bool SaveRecord(int mode) override;
    bool recordChanged() const override;

public slots:
    void ComboBox1DropDown();

private:
    struct Values {
        QString occasion;
        qint64 templateId = 0;
        bool stopped = false;
    };
    Values shown() const;
    Values saved_;
};

} // namespace xh::client
