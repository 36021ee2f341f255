// The server functions that the client's fragments name with the dbo. prefix and that read
// the account set's own tables (dbo.aa_getnewprice). Registered on every connection that
// runs translated SQL, with the dialect's functions (registerDialectFunctions). A function
// reads under its caller's guard (guard.h, ServerFunctionScope): its statements are prepared
// and run while the caller's statement steps, held to his read rights as a statement of his:
// a table he may not read refuses the caller's statement, a value hidden from him reads as null.
#pragma once

struct sqlite3;

namespace xh::server::sql {

// aa_getnewprice(goodsid): the product's latest purchase price (the price of the newest line
// of a purchase receipt, by bill date and then line), else its reference purchase price
// (aa_goods.pprice), else null. Null for a null id. It reads pp_purchasedetail, pp_purchase
// and aa_goods.
void registerServerFunctions(sqlite3 *db);

} // namespace xh::server::sql
