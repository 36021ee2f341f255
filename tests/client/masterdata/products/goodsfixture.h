// The signed-in client of the customer tests (a real server on loopback, the shipped
// application folder, pages of 20 rows) with the demo's sample data: the product
// categories, units, brands, warehouses, the 21 products CP0001..CP0021 (CP0004 with a
// picture, stock in 主仓库 and 材料仓) and the orders and purchases that name some of them.
#pragma once

#include "../customers/customerfixture.h"

#include "demo/demo.h"
#include "testday.h"

#include <QDate>
#include <QDir>

namespace xh::test {

class GoodsFixture : public CustomerFixture {
public:
    GoodsFixture()
    {
        xh::server::addDemoSamples(srv.server().catalog(), srv.demo().accountSetId, testDay());
    }

    // The operator signed in on the client without the administrator's role, holding rights.
    void clientRights(const QString &rights)
    {
        auto &s = client::signIn();
        s.CurrentOperatorRoles = QStringLiteral("业务员");
        s.CurrentOperatorRights = rights;
    }

    int goodsId(const QString &code)
    {
        return db().scalar(QStringLiteral("select goodsid from aa_goods where tablecode=?1"), {code}).toInt();
    }
};

} // namespace xh::test
