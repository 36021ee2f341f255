// 修改明细 (TForm_AC_Counteract_Edit1): the small modal dialog of 未结应收应付查询 in which the
// operator changes an open item's reminder date (warndate) and remark, each only when its box
// is ticked and its value differs from the one loaded. Everything else of the item is the
// books' (the server refuses it). After a save the caller's row is read again from the list's
// own view and rewritten in place.
//
//     TForm_AC_Counteract_Edit1 editor(this);
//     editor.OpenItemId = id;
//     editor.SourceList = receivables;           // the list holding the item's row, or nullptr
//     editor.exec();
#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace xh::client {

class ListFrame;

class TForm_AC_Counteract_Edit1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AC_Counteract_Edit1(QWidget *owner);

    qint64 OpenItemId = 0;          // counteractid, set before exec()
    ListFrame *SourceList = nullptr; // its row of OpenItemId is rewritten after a save

    // The values as loaded ("yyyy-mm-dd" and the text); empty when the load failed, and the date
    // empty for an item without one (the box then shows today).
    QString LoadedWarnDate;
    QString LoadedRemark;

    // The SET text a save sends: the ticked values that differ from the loaded ones, empty
    // when there is nothing to save.
    QString ChangedValues() const;

    QCheckBox *CheckBox1;           // 修改提醒日期
    QDateEdit *DateTimePicker1;
    QCheckBox *CheckBox2;           // 修改备注
    QLineEdit *Edit1;               // the remark, at most 100 characters
    QPushButton *BitBtn1;           // 保存(&S)
    QPushButton *BitBtn2;           // 取消(&C)

public slots:
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    bool loaded_ = false;
};

} // namespace xh::client
