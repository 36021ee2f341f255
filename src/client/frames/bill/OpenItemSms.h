// 短信催款: the SMS reminder of one open receivable, sent from 未结应收应付 (its receivables'
// pop-up) and from the navigation page's 到/过期应收款. It goes under 未结应收应付's 导出, the
// right the server asks for the reminder (OA_Mysms kind 10): without it the refusal in its words
// and no dialog; with it the SMS dialog about the item (ShowSmsSend 1/3), or, where the program
// has none, "本系统未安装短信功能，无法发送短信催款！".
//
//     if (RemindOpenItemBySms(item, this))
//         RewriteRecord(item, false); // sent or not, the row as the item is now
#pragma once

#include <QtGlobal>

class QWidget;

namespace xh::client {

// False when the operator lacks the right (told, nothing else done); true when the dialog was
// offered, after it closed: the item may have been reminded.
bool RemindOpenItemBySms(qint64 counteractId, QWidget *owner);

} // namespace xh::client
