// 文档信息 (TForm_OA_Sharedoc_Edit1): uploads a new shared document (mode 0) or changes one
// (mode 1: its name, remark, share list, or its file replaced), then writes the row of the
// list that opened it. A file over the size limit is refused when it is chosen, before
// anything is sent. The share list is chosen in the staff picker (选择共享对象>>) and kept as
// the staff members' ids; 清空 shares the document with everybody again.
//
//     TForm_OA_Sharedoc_Edit1 editor(list);
//     editor.SharedDocEditMode = 1;
//     editor.DocList = list;
//     editor.DocItem = list->selectedRow();
//     editor.exec();
#pragma once

#include "client/orders/docs/DocFileDialog.h"

#include <QList>

namespace xh::transport {
class TServerMethods1Client;
}

namespace xh::client {

// A proxy of its own on the shared connection for one transfer of a shared document (the
// list's download and delete, the editor's save); throws when not connected.
xh::transport::TServerMethods1Client SharedDocFileProxy();

class TForm_OA_Sharedoc_Edit1 : public DocFileDialog {
    Q_OBJECT
public:
    explicit TForm_OA_Sharedoc_Edit1(QWidget *parent = nullptr);

    int SharedDocEditMode = 0;  // 0 new, 1 change the row DocItem

    QToolButton *SpeedButton2;  // 选择共享对象>>
    QToolButton *SpeedButton3;  // 清空: shared with everybody
    QLineEdit *Edit2;           // 共享对象 (the names; set by the picker)

    qint64 RecordId() const { return recordId_; }
    const QList<qint64> &ShareIds() const { return shareIds_; }

public slots:
    void FormShow() override;
    void SpeedButton1Click() override;
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn1Click() override;

private:
    // Takes the file as the document's new file; false (and told) when it is too large.
    bool chooseFile(const QString &path);
    void writeListRow();

    QString loadedShareIds_;
    QList<qint64> shareIds_;
};

} // namespace xh::client
