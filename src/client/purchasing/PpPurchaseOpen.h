// Opening a stored purchase receipt or return (采购入库 / 采购退货) from another window: 采购查询's
// 修改单据 and double click, the stock in/out editor's 查看引用的原始单据>>, the open items and
// the reports.
#pragma once

class QWidget;

namespace xh::client {

// Shows the purchase bill purchaseId modally in 修改单据 (TForm_PP_Purchase_Edit1) and frees it.
// viewOnly false: the editor; 保存 and 审核 are enabled only while the bill is pending (an
// audited or vanished bill is only shown), and each tests its right when clicked. viewOnly
// true: the viewer (caption 单据明细, nothing can be saved). Gives 1 when a save or 审核 stored
// the bill (the caller reads its rows again), else 0.
int OpenPurchaseBill(QWidget *owner, int purchaseId, bool viewOnly);

} // namespace xh::client
