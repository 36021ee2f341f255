// 制作员: who makes a business order, the rows of ss_staffdetail of one staff kind (the
// production window passes 2). In single mode it shows the order's rows, adds staff from the
// staff picker (制作员, each staff member once), deletes the current row, takes a typed 备注,
// and 保存(&S) sends the changes as slot 4 of action 25; saving without a change closes
// without a request. In batch mode (批量添加制作员) it starts empty and 确定(&O) only hands the
// rows back: the window sends them to every ticked order (RunProductionStaffBatch).
//
//     TForm_SS_Work_Edit1 editor(this);
//     editor.ServiceId = SelectedOrderId;
//     editor.exec();
//     if (editor.Saved)
//         reload();
#pragma once

#include "client/orders/stagewindows/OrderDetailEditor.h"

namespace xh::client {

class OrderListWindow;

class TForm_SS_Work_Edit1 : public OrderDetailEditor {
    Q_OBJECT
public:
    explicit TForm_SS_Work_Edit1(QWidget *parent = nullptr);

    // Set before showing (ServiceId 0 in batch mode).
    int StaffKind = 2; // typeflag of the rows
    bool BatchMode = false;

public slots:
    void FormShow() override;
    void SpeedButton1Click() override;
    void BitBtn1Click() override;

protected:
    QJsonArray LoadRequest() const override;
};

// 批量添加制作员 over the window's ticked orders (else the selected one): the question, the
// editor in batch mode, then one request per order with the same rows (also with none), the
// failure lines together at the end; the rows are read again and the lower tab with them.
void RunProductionStaffBatch(OrderListWindow &window);

} // namespace xh::client
