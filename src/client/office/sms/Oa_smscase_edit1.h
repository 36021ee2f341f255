// 修改模板 (TForm_OA_SmsCase_Edit1): a template's name, its text with the 20 placeholder buttons
// (each puts its placeholder at the caret, over the selection) and the 停用标志. Opened by the
// template list (0 a new template, 1 the selected one).
#pragma once

#include "client/office/sms/SmsTables.h"

class QCheckBox;
class QLineEdit;
class QTextEdit;

namespace xh::client {

class TForm_OA_SmsCase_Edit1 : public SmsRecordEditor {
    Q_OBJECT
public:
    TForm_OA_SmsCase_Edit1(SmsTableDialog &list, int mode);

    static constexpr int NameLength = 50;
    static constexpr int ContentLength = 500;

    QLineEdit *Edit1;  // 名称
    QTextEdit *Memo1;  // 内容
    QCheckBox *CheckBox1; // 停用标志
    QList<QToolButton *> PlaceholderButtons; // in the form's order, row by row

    bool LoadRecord(int mode) override;
    bool SaveRecord(int mode) override;
    bool recordChanged() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Values {
        QString name, content;
        bool stopped = false;
    };
    Values shown() const;
    Values saved_;
};

} // namespace xh::client
