// A real server on loopback, an application folder made from the shipped seeds with a
// few grids' rows in config.mdb, and the data module signed in as one of the operators.
#pragma once

#include "signedclient.h"
#include "testserver.h"

#include "client/frames/lists/ListColumnLayout.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "platform/localdb/LocalFolder.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QTest>

namespace xh::test {

// Columns a customer list offers and shows by default; "业务通用主项" stands for the
// stage windows' shared offer.
inline client::ListColumnLayouts customerColumns()
{
    const QList<std::tuple<QString, QString, int>> cols = {
        {QStringLiteral("客户编号"), QStringLiteral("tablecode"), 90}, {QStringLiteral("客户名称"), QStringLiteral("name"), 150},
        {QStringLiteral("联系电话"), QStringLiteral("phone"), 100},    {QStringLiteral("联系人"), QStringLiteral("linkman"), 80},
        {QStringLiteral("地址"), QStringLiteral("adr"), 200},          {QStringLiteral("备注"), QStringLiteral("remark"), 120},
    };
    client::ListColumnLayouts out;
    for (const auto &[caption, field, width] : cols)
        out << client::ListColumnLayout{int(out.size()), caption, caption, width, field, 0};
    return out;
}

class ColumnLayoutFixture {
public:
    ColumnLayoutFixture()
    {
        prepareAppFolder(appDir);
        dm.setLocalFolder(appDir.path());
        client::signIn().AppDir = appDir.path();
        const client::ListColumnLayouts offered = customerColumns();
        addLocalRows(QStringLiteral("g_config"), QStringLiteral("测试目录"), offered);
        addLocalRows(QStringLiteral("g_default"), QStringLiteral("测试目录"), offered.mid(0, 4));
        addLocalRows(QStringLiteral("g_config"), QStringLiteral("业务通用主项"), offered.mid(4, 2));
        addLocalRows(QStringLiteral("g_default"), QStringLiteral("送货安装主项"), offered.mid(1, 2));
    }
    ~ColumnLayoutFixture()
    {
        client::signIn().CurrentOperatorId = 0;
        client::signIn().CurrentOperatorRoles.clear();
        client::signIn().CurrentOperatorRights.clear();
        client::signIn().AppDir.clear();
    }

    // The grid's rows of the local table become these (in place of any the client ships).
    void addLocalRows(const QString &table, const QString &grid, const client::ListColumnLayouts &rows)
    {
        QSqlQuery q(dm.configDb());
        q.prepare(QStringLiteral("delete from %1 where gridname=?").arg(table));
        q.addBindValue(grid);
        if (!q.exec())
            qFatal("cannot clear the local rows");
        for (const client::ListColumnLayout &c : rows) {
            q.prepare(QStringLiteral("insert into %1 (gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) "
                                     "values (?, ?, ?, ?, ?, ?, ?)").arg(table));
            for (const QVariant &v : QVariantList{grid, c.colno, c.defaultcaption, c.colcaption, c.colwidth, c.colname, c.alignment})
                q.addBindValue(v);
            if (!q.exec())
                qFatal("cannot add a local row");
        }
        client::ForgetShippedColumnLayouts();
    }

    // Signs the data module in as the operator (the demo administrator by default).
    void login(int staffId = 0, const QString &password = AdminPassword, bool admin = true)
    {
        if (signInDataModule(dm, srv, staffId, password, QString(), admin ? QStringLiteral("系统管理员") : QStringLiteral("业务员"))
            != QLatin1String("0"))
            qFatal("login refused");
    }

    // An operator's rows of a grid as the server keeps them, in column order.
    client::ListColumnLayouts serverLayout(int staffId, const QString &grid)
    {
        const xh::DataSet ds = srv.db().query(
            QStringLiteral("select colno, defaultcaption, colcaption, colwidth, colname, alignment from aa_stafflvcfg "
                           "where staffid=?1 and gridname=?2 order by colno"),
            {staffId, grid});
        client::ListColumnLayouts out;
        for (const QVariantList &r : ds.rows)
            out << client::ListColumnLayout{r[0].toInt(), r[1].toString(), r[2].toString(), r[3].toInt(), r[4].toString(), r[5].toInt()};
        return out;
    }

    static QStringList colnames(const client::ListColumnLayouts &columns)
    {
        QStringList out;
        for (const auto &c : columns)
            out << c.colname;
        return out;
    }

    TestServer srv;
    QTemporaryDir appDir;
    client::TShareDM1 dm;
};

} // namespace xh::test
