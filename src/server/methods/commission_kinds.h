#pragma once

namespace xh::server {
struct Registries;
// CO_EditBill's sources 0 (business orders) and 20 (the staff commission list).
void registerCommissionKinds(Registries &r);
} // namespace xh::server
