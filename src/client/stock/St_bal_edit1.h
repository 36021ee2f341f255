// 修改单据 of a stocktaking bill (title 盘点单): the editor twin of 盘点开单 (TForm_ST_Bal),
// opened modally by 盘点查询 (editable) and by the movement reports (ViewOnly, caption
// 单据明细) with the bill's id in BillId. The counted warehouse is shown and stays; 保存
// (1500705) sends the changed 日期 (by its day), 业务部门, 经办人 and 备注 with the line
// changes, 审核 (1500708) the same with the audit. The editor imports nothing.
#pragma once

#include "client/stock/St_bal.h"

namespace xh::client {

class TForm_ST_Bal_Edit1 : public TForm_ST_Bal {
    Q_OBJECT
public:
    explicit TForm_ST_Bal_Edit1(QWidget *parent = nullptr);
};

} // namespace xh::client
