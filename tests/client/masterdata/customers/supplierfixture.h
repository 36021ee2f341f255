// For the supplier windows' tests: the customer fixture (a real server on loopback, the
// shipped seeds, signed in as the demo administrator) with the demo's sample data
// (suppliers and outsourcers of both categories, one stopped, one a customer too, contact
// persons, outsourcer prices, bills that name some of them), and a calling list of record ids.
#pragma once

#include "customerfixture.h"
#include "editorfixture.h"

#include "demo/demo.h"
#include "testday.h"

#include <QDate>
#include <QDir>

namespace xh::test {

class SupplierFixture : public CustomerFixture {
public:
    SupplierFixture()
    {
        xh::server::addDemoSamples(srv.server().catalog(), srv.demo().accountSetId, testDay());
    }

    QVariant scalar(const QString &sql, const QVariantList &args = {}) { return db().scalar(sql, args); }
};

} // namespace xh::test
