// Fetches 100-row pages of a 1,000,000-row table through the server (HTTP, JSON,
// the guard and the dialect adapter) and the same query straight on SQLite, in one
// run, and prints the per-call times near the start and the end of the table and
// their ratio. Not part of the test command: run build/bench/server_paging/bench_server_paging.
#include "testserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>

using namespace xh::test;

namespace {
constexpr int Rows = 1000000;
constexpr int PageSize = 100;
constexpr int Repeats = 5;

const QString Table = QStringLiteral("bench_goods");
const QString Fields = QStringLiteral("goodsid,tablecode,name,price,createdate");
const QString Order = QStringLiteral("goodsid asc");
const QString Where = QStringLiteral("useflag=0");

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    TestServer srv;
    auto &db = srv.db();
    QElapsedTimer fill;
    fill.start();
    db.execScript(QStringLiteral(
        "create table bench_goods (goodsid integer primary key, tablecode text, name text, price numeric, "
        "createdate datetime, useflag boolean not null default 0);"
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into bench_goods (goodsid, tablecode, name, price, createdate) "
        "select i, printf('G%07d', i), '产品' || i, (i % 1000) / 10.0, '2017-08-01 14:05:00' from n;"
        "update xt_accountset set cfgvalues='%2' where cfgkey='pagesize';")
                      .arg(Rows)
                      .arg(PageSize));
    out << "table of " << Rows << " rows made in " << fill.elapsed() << " ms\n";

    TestClient client(srv.port());
    if (client.login(srv.demo().adminStaffId, AdminPassword).at(0) != QLatin1String("0")) {
        out << "login failed\n";
        return 1;
    }
    const int lastPage = Rows / PageSize;
    const QList<int> pages = {1, 2, 3, lastPage - 2, lastPage - 1, lastPage};

    out << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("page"), 8).arg(QStringLiteral("server ms"), 12)
               .arg(QStringLiteral("sqlite ms"), 12).arg(QStringLiteral("ratio"), 8);
    QList<double> ratios;
    for (int page : pages) {
        QList<double> viaServer, direct;
        for (int r = 0; r < Repeats; ++r) {
            QElapsedTimer t;
            t.start();
            const HttpReply reply = client.call(QStringLiteral("AA_GetDataSet"),
                                                QJsonArray{TestClient::texts({QStringLiteral("1"), Table, Fields, Order,
                                                                              QString::number(page), Where})});
            viaServer << t.nsecsElapsed() / 1e6;
            const int got = reply.result().toObject().value(QStringLiteral("rows")).toArray().size();
            if (got != PageSize) {
                out << "page " << page << " returned " << got << " rows: " << reply.error() << "\n";
                return 1;
            }
            t.restart();
            const xh::DataSet ds = db.query(QStringLiteral("select %1 from %2 where %3 order by %4 limit %5 offset %6")
                                                .arg(Fields, Table, Where, Order)
                                                .arg(PageSize)
                                                .arg(qint64(page - 1) * PageSize));
            direct << t.nsecsElapsed() / 1e6;
            if (ds.rowCount() != PageSize)
                return 1;
        }
        const double s = median(viaServer), d = median(direct);
        ratios << s / d;
        out << QStringLiteral("%1 %2 %3 %4\n").arg(page, 8).arg(s, 12, 'f', 3).arg(d, 12, 'f', 3).arg(s / d, 8, 'f', 2);
    }
    // Page counts of the whole table.
    QElapsedTimer t;
    t.start();
    const HttpReply counts = client.call(QStringLiteral("AA_GetRowsPages"),
                                         QJsonArray{TestClient::texts({QStringLiteral("2"), Table, QStringLiteral("*"), Order,
                                                                       QStringLiteral("1"), Where})});
    out << "page counts " << counts.at(0) << "/" << counts.at(1) << " in " << QString::number(t.nsecsElapsed() / 1e6, 'f', 3) << " ms\n";
    out << "median ratio server/sqlite: " << QString::number(median(ratios), 'f', 2) << "\n";
    return 0;
}
