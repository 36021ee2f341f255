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

#include "client/orders/docs/DocFileDialog.h"

namespace xh::client {

class TForm_SS_Docdetail_Edit1 : public DocFileDialog {
    Q_OBJECT
public:
    explicit TForm_SS_Docdetail_Edit1(QWidget *parent = nullptr);

    // Set by the caller, with DocList and DocItem.
    int DocMode = 0;            // 0 add, 1 change the record of DocItem
    qint64 ServiceId = 0;       // the order (in change mode replaced by the record's)

    qint64 recordId() const { return recordId_; }

public slots:
    void FormShow() override;
    void SpeedButton1Click() override;
    void BitBtn1Click() override;

private:
    // Makes a new choice of the file: stored name, type and size.
    void chooseFile(const QString &path);
    void writeListRow(const QString &opDate);

    qint64 loadedOpId_ = 0;
    QString loadedOpDate_;
};

} // namespace xh::client
