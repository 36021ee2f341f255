// For the supplier windows' tests: the customer fixture (a real server on loopback, the
// shipped seeds, signed in as the demo administrator) with the demo's sample data
// (suppliers and outsourcers of both categories, one stopped, one a customer too, contact
// persons, outsourcer prices, bills that name some of them), a way to sign in again as an
// operator of one permission group, and a calling list of record ids.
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

    // Signs the data module in again, on a session of its own, as a new operator who is no
    // administrator and holds the rights given (one permission group); returns his staffid.
    int signInAsOperator(const QStringList &rights)
    {
        const QString password = QStringLiteral("pw-op");
        const int staffId = srv.addOperator(QStringLiteral("操作员%1").arg(++operators_), password);
        const int group = 100 + operators_;
        db().exec(QStringLiteral("insert into xt_authority (authorityid, name) values (?1, ?2)"), {group, QStringLiteral("测试组%1").arg(group)});
        for (const QString &code : rights)
            db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {group, code});
        db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {staffId, group});
        const QString status = signInDataModule(dm, srv, staffId, password, QStringLiteral("操作员"), QStringLiteral("测试组%1").arg(group));
        if (status != QLatin1String("0") && status != QLatin1String("1"))
            qFatal("operator login refused");
        auto &s = client::signIn();
        s.CurrentOperatorRights = rights.join(QLatin1Char(','));
        return staffId;
    }

private:
    int operators_ = 0;
};

} // namespace xh::test
