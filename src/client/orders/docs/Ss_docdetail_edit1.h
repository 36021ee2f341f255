// 图文信息: adds one picture or document to a business order, or changes one the order has,
// and then writes the row of the caller's 图文 list (a list frame over v_ss_docdetail keyed
// by docdetailid). The caller sets ServiceId, DocMode, DocList and DocItem, shows the dialog
// modally and frees it; it reads nothing back.
//
// The stored name, type and size of a file are made when it is chosen with 选择图文>>; a path
// typed by hand that differs from the last chosen file (and from the record's) counts as a
// new choice, made at save. A change without a new file sends no bytes and equal stored
// names; a change of nothing makes no call.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class ListFrame;

class TForm_SS_Docdetail_Edit1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_SS_Docdetail_Edit1(QWidget *parent = nullptr);

    // Set by the caller.
    int DocMode = 0;            // 0 add, 1 change the record of DocItem
    qint64 ServiceId = 0;       // the order (in change mode replaced by the record's)
    ListFrame *DocList = nullptr;
    int DocItem = -1;           // the record's row in DocList, as shown

    QToolButton *SpeedButton1;  // 选择图文>>
    QLineEdit *Edit3;           // full path
    QLineEdit *Edit1;           // 图文名称
    QLineEdit *Edit4;           // 备注
    QPushButton *BitBtn1;       // 保存(&S)
    QPushButton *BitBtn2;       // 取消(&C)

    qint64 recordId() const { return recordId_; }

public slots:
    void FormShow();
    void SpeedButton1Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Makes a new choice of the file: stored name, type and size; false when it is missing.
    void chooseFile(const QString &path);
    void writeListRow(const QString &opDate);

    qint64 recordId_ = 0;
    QString newStoredName_, oldStoredName_;
    QString newType_, oldType_;
    QString newSize_, oldSize_;
    QString loadedPath_, loadedName_, loadedRemark_;
    QString chosenPath_;   // the path of the last file chosen in this dialog
    qint64 loadedOpId_ = 0;
    QString loadedOpDate_;
    bool shown_ = false;
};

} // namespace xh::client
