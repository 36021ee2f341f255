// A basket of 200 products taken into 业务开单 as the picker's 确定 hands it over: the lines
// appended and posted (the posting rule with its cost read for each in-house line, the
// totals), counting the server calls; beside it, in the same run, the same lines appended
// with the cost answered locally (no server call at all). Not part of the test command: run
// build/bench/order_basket/bench_order_basket [--port N].
#include "benchclient.h"
#include "benchport.h"
#include "benchtiming.h"
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/orders/entry/OrderLineAdding.h"
#include "client/orders/entry/Ss_reg2.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

using namespace xh::client;

namespace {
constexpr int Lines = 200;
constexpr int Rounds = 9;

// The basket rows as the picker hands them over: every second product made in-house.
QList<QVariantMap> basketRows()
{
    QList<QVariantMap> rows;
    for (int i = 1; i <= Lines; ++i) {
        QVariantMap r;
        r[QStringLiteral("goodsid")] = 1000 + i;
        r[QStringLiteral("tablecode")] = QStringLiteral("CP%1").arg(1000 + i);
        r[QStringLiteral("name")] = QStringLiteral("户外喷绘布%1").arg(i);
        r[QStringLiteral("goodsunit")] = QStringLiteral("平方米");
        r[QStringLiteral("calctype")] = i % 4;
        r[QStringLiteral("width")] = 1000.0 + i;
        r[QStringLiteral("height")] = 500.0;
        r[QStringLiteral("qty")] = 1.0 + i % 5;
        r[QStringLiteral("price")] = 10.0 + i % 7;
        r[QStringLiteral("itemcostprice")] = 8.0;
        r[QStringLiteral("myprocess")] = i % 2 == 0;
        r[QStringLiteral("providerid")] = 0;
        rows << r;
    }
    return rows;
}
} // namespace

int main(int argc, char **argv)
{
    xh::bench::PrepareClientBench(argc, argv); // as xhclient starts, with no display
    QApplication app(argc, argv);
    xh::client::Application::InstallClientLook(); // the client's look, as xhclient starts
    QTextStream out(stdout);
    xh::test::TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << Qt::endl;
    srv.db().execScript(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into aa_goods (goodsid, tablecode, name, namecode, goodsflag, calctype, itemcostprice, myprocess) "
        "select 1000 + i, 'CP' || (1000 + i), '户外喷绘布' || i, 'HWPHB', 1, i % 4, 5 + i % 9, i % 2 = 0 from n;")
                            .arg(Lines));

    QTemporaryDir appDir;
    TShareDM1 dm;
    if (!xh::bench::SignInBenchClient(dm, srv, appDir.path())) {
        out << "login failed\n";
        return 1;
    }
    SignInState &s = signIn();
    s.AmtPoint = 2;
    s.AcreagePoint = 3;
    CreateSharedForms();

    const QList<QVariantMap> basket = basketRows();
    int calls = 0;
    dm.ShareConn().setCallObserver([&calls](const QString &, const QJsonArray &) { ++calls; });
    QList<double> viaServer, local;
    QList<int> callsPerTake;
    double serverTotal = 0, localTotal = 0;
    TForm_SS_Reg2 form;
    form.show();
    QApplication::processEvents();
    form.setLookupValue(form.BoxCustomer, 1, QStringLiteral("客户"));
    for (int i = 0; i < Rounds; ++i) {
        // As the picker's 确定 hands the basket over: costs read from the server.
        form.OpenEmptyLines();
        calls = 0;
        QElapsedTimer t;
        t.start();
        AddBasketLines(form, basket);
        QApplication::processEvents();
        viaServer << xh::bench::MsSince(t);
        callsPerTake << calls;
        serverTotal = form.ClientDataSet2->recordCount() == Lines ? form.Edit12->text().toDouble() : -1;

        // The floor: the same lines, each cost answered here.
        form.OpenEmptyLines();
        const ItemCostLookup server = form.ItemCost;
        form.ItemCost = [](qint64 goodsId) { return ItemCostRead::of(5 + (goodsId - 1000) % 9); };
        calls = 0;
        t.restart();
        AddBasketLines(form, basket);
        QApplication::processEvents();
        local << xh::bench::MsSince(t);
        form.ItemCost = server;
        localTotal = form.ClientDataSet2->recordCount() == Lines ? form.Edit12->text().toDouble() : -1;
        if (calls != 0) {
            out << "the floor made " << calls << " calls\n";
            return 1;
        }
    }
    if (serverTotal < 0 || serverTotal != localTotal) {
        out << "the lines differ: 项目金额 " << serverTotal << " against " << localTotal << "\n";
        return 1;
    }
    std::sort(callsPerTake.begin(), callsPerTake.end());
    const double v = xh::bench::Median(viaServer), f = xh::bench::Median(local);
    out << QStringLiteral("%1 lines (%2 in-house) taken from the basket, median of %3\n").arg(Lines).arg(Lines / 2).arg(Rounds);
    out << QStringLiteral("%1 %2 ms, %3 server calls\n").arg(QStringLiteral("确定: lines appended, costs from the server"), -44).arg(v, 8, 'f', 2).arg(callsPerTake.last());
    out << QStringLiteral("%1 %2 ms\n").arg(QStringLiteral("floor: the same lines, no server call"), -44).arg(f, 8, 'f', 2);
    out << QStringLiteral("ratio %1, server calls per 确定 %2\n").arg(v / f, 0, 'f', 2).arg(callsPerTake.last());
    dm.ShareConn().setCallObserver({});
    DestroySharedForms();
    return 0;
}
