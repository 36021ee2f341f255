#pragma once

namespace xh::server {
struct Registries;
// SO_EditBill's business orders (kind 0) and quotes (kind 2): the saves of the entry forms
// and the editors, the confirmation of a new or waiting order, and their print data sets.
void registerOrderKinds(Registries &r);
// Their print data sets (5/0 to 5/5 an order's bill and stage sheets, 5/6 quotes): 0 the header,
// 1 the lines, 2 of the 制作单 the materials.
void registerOrderPrints(Registries &r);
} // namespace xh::server
