// 外协查询: the outsourcing bills (v_ot_out) as a configuration of the paged bill list, with the
// lines of the selected bill below (their own 表格列配置). It opens on the bills not audited yet
// under 待审核业务, with the wait hint around every page read. 审核, 反审核 and 删除 send
// SO_EditBill kind 1 actions 1, 2 and 5 for every ticked bill (else the selected one) from the
// last row up, whatever state the list shows: the server decides, and each refusal is listed
// by bill code.
#pragma once

#include "client/frames/BillListWindow.h"
#include "client/frames/bill/BillCalls.h"

namespace xh::client {

class FormRegistry;

// The request of a state action (SO_EditBill kind 1): "1", "0", "", "", action, id, "0", operator.
BillListRequest OtOutAction(int action);
// The 17 query fields and 显示全部.
QList<BillQueryField> OtOutQueryFields();
// The settings of the window.
BillListDescriptor OtOutQueryDescriptor();

class TForm_OT_Query1 : public BillListWindow {
    Q_OBJECT
public:
    explicit TForm_OT_Query1(QWidget *parent = nullptr);
};

// Registers 外协开单 (menu entry N61) and 外协查询 (N62) in the form registry, and the
// outsourcing bill in the catalogue of bill kinds with its editor and viewer.
void RegisterOutsourcingForms(FormRegistry &r);

} // namespace xh::client
