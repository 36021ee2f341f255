// Outsourcing bills (SO_EditBill kind 1, ot_out with its lines ot_outdetail): the saves of
// 外协开单 and of the outsourcing bill editor, 审核 (with a save, or alone from 外协查询),
// 反审核 and 删除, each with the right its window tests; at audit the books take the payable
// to the outsourcer of what the bill did not pay at once, and the cash paid now.
#pragma once

namespace xh::server {

struct Registries;

void registerOutsourcingKinds(Registries &r);

} // namespace xh::server
