// Offset bills (应收应付对冲单): AA_EditBill module 3, kind 7.
#pragma once

namespace xh::server {

struct Registries;

void registerOffsetKinds(Registries &r);

} // namespace xh::server
