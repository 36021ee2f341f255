// 修改单据 of a transfer bill (title 调拨单): the editor twin of 调拨开单 (TForm_ST_Allot),
// opened modally by 调拨查询 (editable) and by the movement reports (ViewOnly, caption
// 单据明细) with the bill's id in BillId. 保存 (1500505) sends the header fields that changed
// (日期, 调出仓库, 调入仓库, 业务部门, 业务员, 备注) with the line changes, 审核 (1500508) the
// same with the audit; the bill type is shown and never changed.
#pragma once

#include "client/stock/St_allot.h"

namespace xh::client {

class TForm_ST_Allot_Edit1 : public TForm_ST_Allot {
    Q_OBJECT
public:
    explicit TForm_ST_Allot_Edit1(QWidget *parent = nullptr);
};

} // namespace xh::client
