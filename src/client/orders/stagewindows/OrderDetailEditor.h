// What 加工制作's editors (制作员, 使用材料) share: a modal dialog over the rows of one detail
// slot of one business order, read with AA_GetPackData into a client dataset shown in a line
// grid; 新增 (the editor's own picker), 删除 (the current row after "是否确定删除所有数据？",
// sent with the next save), 保存(&S) sending the dataset's changes as the rows of its slot
// (SO_EditBill, ProductionCalls) and closing once the server accepted them, 退出(&C). Saving
// without a change closes without a request and leaves Saved clear; a server's refusal is
// shown and the dialog stays with the operator's rows. Rows that could not be read leave the
// editing controls off, so that they are never saved over as if there were none.
#pragma once

#include "client/frames/bill/BillLineGrid.h"

#include <QDialog>
#include <QJsonArray>

class QPushButton;
class QToolButton;

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class OrderDetailEditor : public QDialog {
    Q_OBJECT
public:
    // Set before showing: the order.
    qint64 ServiceId = 0;
    // After closing: a save the server accepted (the batch mode of 制作员: 确定).
    bool Saved = false;

    QToolButton *SpeedButton1; // 新增
    QToolButton *SpeedButton3; // 删除
    QPushButton *BitBtn1;      // 保存(&S)
    QPushButton *BitBtn3;      // 退出(&C)
    BillLineGrid *DBGridEh2;
    xh::data::ClientDataSet *ClientDataSet2;

public slots:
    virtual void FormShow();
    virtual void SpeedButton1Click() = 0;
    void SpeedButton3Click();
    virtual void BitBtn1Click() = 0;

protected:
    OrderDetailEditor(const QString &name, const QString &caption, const QList<LineColumn> &columns, QWidget *parent);
    // The AA_GetPackData request of the rows.
    virtual QJsonArray LoadRequest() const = 0;
    // Sends the changes as the rows of the slot of the action; accepts when the server did.
    void SaveSlot(int action, int slot, const QString &keyField);
    void showEvent(QShowEvent *event) override;

private:
    bool shown_ = false;
};

} // namespace xh::client
