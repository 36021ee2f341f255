// 修改单据 of a cost price adjustment bill (title 调价单): the editor twin of 调价开单
// (TForm_ST_Adjust), opened modally by 调价查询 (editable) and by the movement reports
// (ViewOnly, caption 单据明细) with the bill's id in BillId. Its lines are shown as they were
// stored; 保存 (1500905) sends the header fields that changed (日期, 调价比率, 业务部门, 业务员,
// 备注) with the line changes, 审核 (1500908) the same with the audit.
#pragma once

#include "client/stock/St_adjust.h"

namespace xh::client {

class TForm_ST_Adjust_Edit1 : public TForm_ST_Adjust {
    Q_OBJECT
public:
    explicit TForm_ST_Adjust_Edit1(QWidget *parent = nullptr);
};

} // namespace xh::client
