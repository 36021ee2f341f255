// The server functions that the client's fragments name with the dbo. prefix and that read
// the account set's own tables (dbo.aa_getnewprice). Registered on every connection that
// runs translated SQL, with the dialect's functions (registerDialectFunctions).
#pragma once

struct sqlite3;

namespace xh::server::sql {

// aa_getnewprice(goodsid): the product's latest purchase price (the price of the newest line
// of a purchase receipt, by bill date and then line), else its reference purchase price
// (aa_goods.pprice), else null. Null for a null id.
void registerServerFunctions(sqlite3 *db);

} // namespace xh::server::sql
