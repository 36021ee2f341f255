// A real server on loopback with the demo customers, an application folder made from the
// shipped seeds (so the customer grid has its shipped layout), the shared forms, and the
// data module signed in as the demo administrator with pages of 20 rows; a way to sign in
// again as an operator of one permission group.
#pragma once

#include "modal.h"

#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListColumnLayout.h"
#include "platform/localdb/LocalFolder.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QTest>
#include <functional>
#include <memory>

namespace xh::test {

class CustomerFixture {
public:
    static constexpr int PageSize = 20;

    // tweak adjusts the server's settings before it starts (its clock, ...).
    explicit CustomerFixture(const std::function<void(xh::server::ServerConfig &)> &tweak = {}) : srv(tweak)
    {
        prepareAppFolder(appDir);
        dm.setLocalFolder(appDir.path());
        db().exec(QStringLiteral("update xt_accountset set cfgvalues='%1' where cfgkey='pagesize'").arg(PageSize));
        if (signInDataModule(dm, srv, 0, AdminPassword, QString(), QStringLiteral("系统管理员")) != QLatin1String("0"))
            qFatal("login refused");
        auto &s = client::signIn();
        s.AppDir = appDir.path();
        s.PageSize = PageSize;
        s.MainClientWidth = 1100;
        s.MainClientHeight = 640;
        client::SetProgramEndHandler([] {});
        client::CreateSharedForms();
    }
    ~CustomerFixture()
    {
        client::DestroySharedForms();
        auto &s = client::signIn();
        s.CurrentOperatorId = 0;
        s.CurrentOperatorRoles.clear();
        s.CurrentOperatorRights.clear();
        s.AppDir.clear();
        s.PageSize = 0;
    }

    xh::server::Database &db() { return srv.db(); }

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

    // Customers KT001, KT002, ... after the six of the demo, in category 5 (个人客户).
    void addCustomers(int count)
    {
        db().exec(QStringLiteral(
                      "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
                      "insert into aa_company (tablecode, name, namecode, linkman, phone, adr, areaid, customertypeid, salesmanid, "
                      "customer, startdate) select printf('KT%03d', i), '测试客户' || i, 'CSKH' || i, '联系人' || i, "
                      "printf('1390000%04d', i), '福州市测试路' || i || '号', 1, 5, 2, 1, '2017-08-01' from n")
                      .arg(count));
    }

    // The operator's own layout of the customer list: (field, caption, alignment) per column.
    void useLayout(const QList<std::tuple<QString, QString, int>> &columns)
    {
        db().exec(QStringLiteral("delete from aa_stafflvcfg where gridname='客户目录'"));
        int no = 0;
        for (const auto &[field, caption, alignment] : columns)
            db().exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, defaultcaption, colcaption, colwidth, "
                                     "colname, alignment) values (?1, '客户目录', ?2, ?3, ?3, 90, ?4, ?5)"),
                      {srv.demo().adminStaffId, no++, caption, field, alignment});
    }

    // The grid offers the column as well as those it ships (a row of g_config in config.mdb):
    // a list takes a saved column only when its grid offers it.
    void offerColumn(const QString &grid, const QString &colname, const QString &caption, int alignment = 0)
    {
        QSqlQuery q(dm.configDb());
        q.prepare(QStringLiteral("insert into g_config (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) "
                                 "values (?, (select coalesce(max(colno), -1) + 1 from g_config where gridname=?), ?, ?, 90, ?, ?)"));
        for (const QVariant &v : QVariantList{grid, grid, caption, caption, colname, alignment})
            q.addBindValue(v);
        if (!q.exec())
            qFatal("cannot offer a column");
        client::ForgetShippedColumnLayouts();
    }

    TestServer srv;
    QTemporaryDir appDir;
    client::TShareDM1 dm;

private:
    int operators_ = 0;
};

} // namespace xh::test
