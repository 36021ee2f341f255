// The purchase reports (family 0) and the outsourcing reports (family 5) of RE_AllReport over
// real HTTP, against bills made as their windows make them: purchase orders, receipts taking
// part of them, a return, outsourcing bills; some left unaudited. Every summary row equals the
// sums worked out here from the seeded lines; every row's drill-down sums to it; per order line
// 订货量 − 到货量 = 未到量, the arrival being what the audited receipts took of it. A receipts
// report never lists a return whatever the condition says. 确认收货 (SO_EditBill 3) and
// 反收货 (4) need their own right, move only an audited bill, and the receipt date they write
// is what 外协业务明细表's 收货日期 condition finds. Each report needs the right of its windows.
#include "orderfixture.h"

#include "common/dataset.h"
#include "common/money.h"
#include "testday.h"

#include <QMap>
#include <QTest>

using namespace xh::test;
using xh::Money;

// Named, not anonymous: the test shares its unity batch with the other server tests.
namespace supplyreports {

Money qtyOf(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

QString storedText(const QVariant &v)
{
    const std::optional<Money> x = Money::fromStored(v.isNull() ? QVariant(0) : v);
    return x ? x->toString() : QStringLiteral("?");
}

// A bill line as seeded: product, quantity, price, amount.
struct BillLine {
    int goods;
    const char *qty;
    const char *price;
    const char *amt;
};

// Quantity and amount summed per key.
struct LineSums {
    Money qty, amt;
};
using SumsByKey = QMap<qint64, LineSums>;

QString sumsText(const SumsByKey &s)
{
    QStringList out;
    for (auto it = s.begin(); it != s.end(); ++it)
        out << QStringLiteral("%1:%2/%3").arg(it.key()).arg(it->qty.toString(), it->amt.toString());
    return out.join(QLatin1Char(' '));
}

// The rows of a report as "key:qty/amt", in key order.
QString sumsText(const xh::DataSet &ds, const QString &qty = QStringLiteral("qty"), const QString &amt = QStringLiteral("amt"))
{
    SumsByKey s;
    for (int r = 0; r < ds.rowCount(); ++r) {
        LineSums &x = s[ds.value(r, QStringLiteral("by_id")).toLongLong()];
        x.qty += *Money::fromStored(ds.value(r, qty));
        x.amt += *Money::fromStored(ds.value(r, amt));
    }
    return sumsText(s);
}

// LineSums of columns over every row of a data set, as text.
QString columnSums(const xh::DataSet &ds, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns) {
        Money s;
        for (int r = 0; r < ds.rowCount(); ++r)
            s += *Money::fromStored(ds.value(r, c).isNull() ? QVariant(0) : ds.value(r, c));
        out << s.toString();
    }
    return out.join(QLatin1Char(' '));
}
QString rowValues(const xh::DataSet &ds, int row, const QStringList &columns)
{
    QStringList out;
    for (const QString &c : columns)
        out << storedText(ds.value(row, c));
    return out.join(QLatin1Char(' '));
}

const QStringList orderSixFigures{"qty", "amt", "arriveqty", "arriveamt", "notqty", "notamt"};

} // namespace supplyreports

using namespace supplyreports;

class TstServerSupplyReports : public QObject, public OrderFixture {
    Q_OBJECT

    // Outsourcing bills: processor, lines, audited; their ids.
    struct OutBill {
        int provider;
        QList<BillLine> lines;
        bool audited;
    };
    const QList<OutBill> outBills{
        {50, {{4, "2", "10", "20"}, {12, "3", "7.5", "22.5"}}, true},
        {51, {{4, "1.5", "3.3", "4.95"}}, true},
        {50, {{4, "100", "1", "100"}}, false},
        {51, {{13, "0.1", "0.1", "0.01"}, {12, "1", "0.07", "0.07"}}, true},
    };
    QList<int> outIds;

    // Purchase orders: supplier, lines (product, qty, price, amt), audited.
    struct Order {
        int provider;
        QList<BillLine> lines;
        bool audited;
    };
    const QList<Order> orders{
        {77, {{12, "10", "5", "50"}, {13, "3", "10.5", "31.5"}}, true},
        {79, {{12, "4", "5.25", "21"}}, true},
        {77, {{12, "100", "1", "100"}}, false},
    };
    QList<QList<int>> orderLineIds; // per order, its lines' ids

    // Purchase bills: kind (0 receipt, 1 return), supplier, lines with what each takes
    // (an order line: order index and line index; a return: the receipt line taken).
    struct Taken {
        int order = -1, line = -1; // an order line
        int bill = -1, billLine = -1; // a return: the receipt's line
    };
    struct PurchaseLine {
        BillLine line;
        int store;
        Taken taken;
    };
    struct Purchase {
        int kind;
        int provider;
        QList<PurchaseLine> lines;
        bool audited;
    };
    const QList<Purchase> purchases{
        {0, 77, {{{12, "6", "5", "30"}, 71, {0, 0}}, {{13, "2", "10", "20"}, 72, {}}}, true},
        {0, 79, {{{12, "4", "5.25", "21"}, 71, {1, 0}}}, true},
        {0, 77, {{{12, "1", "5", "5"}, 71, {0, 0}}}, false},
        {1, 77, {{{12, "2", "5", "10"}, 71, {-1, -1, 0, 0}}}, true},
        {0, 77, {{{13, "1.5", "10.5", "15.75"}, 71, {0, 1}}}, true},
    };
    QList<QList<int>> purchaseLineIds;

    HttpReply ask(TestClient &c, int family, int code, const QString &where1)
    {
        return c.call(QStringLiteral("RE_AllReport"),
                      QJsonArray{arr({QString::number(family), QString::number(code), "", "", where1, "", "0", "0"})});
    }
    xh::DataSet report(int family, int code, const QString &where1 = {})
    {
        const HttpReply r = ask(*admin, family, code, where1);
        if (r.status != 200)
            qFatal("report %d/%d refused: %s", family, code, qPrintable(r.error()));
        return xh::dataSetFromJson(r.result().toObject());
    }
    HttpReply edit(const QStringList &header, const QStringList &inserts)
    {
        return admin->call(QStringLiteral("AA_EditBill"),
                           {arr(header), arr({QString::number(inserts.size() / 5)}), arr(inserts), arr({"0"}), null(), arr({"0"}), null()});
    }
    QList<int> linesOf(const QString &table, const QString &key, const QString &parent, int id)
    {
        QList<int> out;
        for (const QVariantList &r : db().query(QStringLiteral("select %1 from %2 where %3=%4 order by %1").arg(key, table, parent).arg(id)).rows)
            out << r.value(0).toInt();
        return out;
    }
    HttpReply receive(TestClient &c, int action, int id)
    {
        const QString me = &c == admin.get() ? QStringLiteral("1") : QString::number(idOf(c));
        return c.call(QStringLiteral("SO_EditBill"), {arr({"1", "0", "", "", QString::number(action), QString::number(id), "0", me}), null(), null(),
                                                      null(), null(), null(), null()});
    }

    void seed()
    {
        outIds.clear();
        orderLineIds.clear();
        purchaseLineIds.clear();
        for (const OutBill &b : outBills) {
            QStringList ins;
            for (const BillLine &l : b.lines)
                ins << QStringLiteral("goodsid,content,qty,price,amt,calctype,width,height,number,acreage")
                    << QStringLiteral("%1,'活',%2,%3,%4,0,0,0,0,0").arg(l.goods).arg(QLatin1String(l.qty), QLatin1String(l.price), QLatin1String(l.amt))
                    << QStringLiteral("outdetailid=0") << QString() << QStringLiteral("outdetailid");
            const HttpReply r = so({"1", "1", "billdate,providerid,opid,rv_orderdate", QStringLiteral("'2026-11-05',%1,1,'2026-11-09'").arg(b.provider),
                                    b.audited ? "1" : "0", "0", "1", "1"},
                                   {ins, {}, {}});
            if (!r.at(0).isEmpty())
                qFatal("outsourcing bill refused: %s", qPrintable(r.at(0)));
            outIds << r.at(1).toInt();
        }
        for (const Order &o : orders) {
            QStringList ins;
            for (const BillLine &l : o.lines)
                ins << QStringLiteral("goodsid,qty,referqty,notqty,price,amt")
                    << QStringLiteral("%1,%2,0,%2,%3,%4").arg(l.goods).arg(QLatin1String(l.qty), QLatin1String(l.price), QLatin1String(l.amt))
                    << QStringLiteral("orderdetailid=0") << QString() << QStringLiteral("orderdetailid");
            const HttpReply r = edit({"0", "0", "1", "0", "orderid", "billdate,opid,providerid,revdate",
                                      QStringLiteral("'2026-11-03',1,%1,'2026-11-20'").arg(o.provider), "1", o.audited ? "1" : "0", "0", "1"},
                                     ins);
            if (!r.at(0).isEmpty())
                qFatal("purchase order refused: %s", qPrintable(r.at(0)));
            orderLineIds << linesOf(QStringLiteral("pp_orderdetail"), QStringLiteral("orderdetailid"), QStringLiteral("orderid"), r.at(1).toInt());
        }
        for (const Purchase &p : purchases) {
            QStringList ins;
            for (const PurchaseLine &l : p.lines) {
                int type = 0, refer = 0;
                if (l.taken.order >= 0)
                    type = 1, refer = orderLineIds[l.taken.order][l.taken.line];
                else if (l.taken.bill >= 0)
                    type = 2, refer = purchaseLineIds[l.taken.bill][l.taken.billLine];
                ins << QStringLiteral("storeid,goodsid,qty,price,amt,referbilltype,referbillid")
                    << QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                           .arg(l.store)
                           .arg(l.line.goods)
                           .arg(QLatin1String(l.line.qty), QLatin1String(l.line.price), QLatin1String(l.line.amt))
                           .arg(type)
                           .arg(refer)
                    << QStringLiteral("purchasedetailid=0") << QString() << QStringLiteral("purchasedetailid");
            }
            const HttpReply r = edit({"0", "1", "1", "0", "purchaseid", "billdate,opid,billtype,providerid",
                                      QStringLiteral("'2026-11-04',1,%1,%2").arg(p.kind).arg(p.provider), "1", p.audited ? "1" : "0", "0", "1"},
                                     ins);
            if (!r.at(0).isEmpty())
                qFatal("purchase bill refused: %s", qPrintable(r.at(0)));
            purchaseLineIds << linesOf(QStringLiteral("pp_purchasedetail"), QStringLiteral("purchasedetailid"), QStringLiteral("purchaseid"),
                                       r.at(1).toInt());
        }
    }

    // The expected sums of the audited purchase bills of a kind, per product (byProduct) or
    // per supplier.
    SumsByKey expectedPurchases(int kind, bool byProduct) const
    {
        SumsByKey s;
        for (const Purchase &p : purchases)
            if (p.audited && p.kind == kind)
                for (const PurchaseLine &l : p.lines) {
                    LineSums &x = s[byProduct ? l.line.goods : p.provider];
                    x.qty += qtyOf(l.line.qty), x.amt += qtyOf(l.line.amt);
                }
        return s;
    }
    SumsByKey expectedOutsourcing(bool byItem) const
    {
        SumsByKey s;
        for (const OutBill &b : outBills)
            if (b.audited)
                for (const BillLine &l : b.lines) {
                    LineSums &x = s[byItem ? l.goods : b.provider];
                    x.qty += qtyOf(l.qty), x.amt += qtyOf(l.amt);
                }
        return s;
    }

private slots:
    void init()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, outflag, provider) values (50, 'WX50', '快印外协', 1, 0), "
            "(51, 'WX51', '彩印外协', 1, 0), (77, 'GY77', '宏达材料', 0, 1), (79, 'GY79', '另一厂商', 0, 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2), (13, 'CP0013', '亚克力板', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓'), (72, '二号仓');"));
        seed();
    }
    void cleanup() { stop(); }

    // 采购入库/退货 汇总表 per product and per supplier equal the audited bills' lines of their
    // kind; each row's lines (明细表 under the row's key) sum to it, and list only that kind.
    void purchaseSummariesAndTheirLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("byProduct");
        QTest::newRow("receipts per product (0/4)") << 0 << true;
        QTest::newRow("receipts per supplier (0/5)") << 0 << false;
        QTest::newRow("returns per product (0/6)") << 1 << true;
        QTest::newRow("returns per supplier (0/7)") << 1 << false;
    }
    void purchaseSummariesAndTheirLines()
    {
        QFETCH(int, kind);
        QFETCH(bool, byProduct);
        const QString where = QStringLiteral(" and a.billtype=%1").arg(kind);
        const xh::DataSet total = report(0, 4 + 2 * kind + (byProduct ? 0 : 1), where);
        QCOMPARE(sumsText(total), sumsText(expectedPurchases(kind, byProduct)));
        for (int r = 0; r < total.rowCount(); ++r) {
            const QString key = total.value(r, QStringLiteral("by_id")).toString();
            const xh::DataSet lines = report(0, 8 + kind, where + (byProduct ? QStringLiteral(" and b.goodsid=") : QStringLiteral(" and a.providerid=")) + key);
            QVERIFY(lines.rowCount() > 0);
            QCOMPARE(columnSums(lines, {"qty", "amt"}), rowValues(total, r, {"qty", "amt"}));
            for (int l = 0; l < lines.rowCount(); ++l)
                QCOMPARE(lines.value(l, QStringLiteral("by_billtype")).toString(), kind == 0 ? QStringLiteral("采购入库") : QStringLiteral("采购退货"));
        }
        // The kind is the report's own: asked for the other kind's bills it finds none.
        QCOMPARE(report(0, 4 + 2 * kind, QStringLiteral(" and a.billtype=%1").arg(1 - kind)).rowCount(), 0);
        QCOMPARE(report(0, 8 + kind, QStringLiteral(" and a.billtype=%1").arg(1 - kind)).rowCount(), 0);
    }

    // The lines report shows what the server keeps of each line: a receipt line's quantity
    // already returned (已引用数量) and the code of the bill it took from.
    void purchaseLinesCarryWhatWasTaken()
    {
        const xh::DataSet receipts = report(0, 8);
        QStringList seen;
        for (int r = 0; r < receipts.rowCount(); ++r)
            seen << QStringLiteral("%1 %2 %3 %4").arg(receipts.value(r, QStringLiteral("goodscode")).toString(), storedText(receipts.value(r, QStringLiteral("qty"))),
                                                      storedText(receipts.value(r, QStringLiteral("referqty"))),
                                                      receipts.value(r, QStringLiteral("by_referbillcode")).toString().isEmpty() ? QStringLiteral("-")
                                                                                                                                : QStringLiteral("order"));
        QCOMPARE(seen.join(QLatin1Char(',')), QStringLiteral("CP0012 6 2 order,CP0013 2 0 -,CP0012 4 0 order,CP0013 1.5 0 order"));
    }

    // 采购订单汇总表 and 明细表: the audited orders' lines; 到货量 is what the audited receipts took
    // of each line, 订货量 − 到货量 = 未到量 on every line, 未到金额 = 订货金额 − 到货金额; every
    // summary row's drill-down sums to it.
    void orderReports()
    {
        // Worked out here: per order line, ordered and arrived.
        QMap<int, std::pair<Money, Money>> byLine; // line id -> ordered, arrived
        QMap<qint64, LineSums> ordered;                 // per product: ordered qty and amount
        for (int o = 0; o < orders.size(); ++o)
            if (orders[o].audited)
                for (int l = 0; l < orders[o].lines.size(); ++l) {
                    byLine[orderLineIds[o][l]].first = qtyOf(orders[o].lines[l].qty);
                    LineSums &x = ordered[orders[o].lines[l].goods];
                    x.qty += qtyOf(orders[o].lines[l].qty), x.amt += qtyOf(orders[o].lines[l].amt);
                }
        for (const Purchase &p : purchases)
            if (p.audited && p.kind == 0)
                for (const PurchaseLine &l : p.lines)
                    if (l.taken.order >= 0)
                        byLine[orderLineIds[l.taken.order][l.taken.line]].second += qtyOf(l.line.qty);

        const xh::DataSet lines = report(0, 3);
        QCOMPARE(lines.rowCount(), byLine.size());
        QStringList got, want;
        for (int r = 0; r < lines.rowCount(); ++r) {
            const Money qty = *Money::fromStored(lines.value(r, QStringLiteral("qty")));
            const Money arrived = *Money::fromStored(lines.value(r, QStringLiteral("arriveqty")));
            const Money open = *Money::fromStored(lines.value(r, QStringLiteral("notqty")));
            QCOMPARE((qty - arrived).toString(), open.toString());
            QCOMPARE((*Money::fromStored(lines.value(r, QStringLiteral("amt"))) - *Money::fromStored(lines.value(r, QStringLiteral("arriveamt")))).toString(),
                     storedText(lines.value(r, QStringLiteral("notamt"))));
            got << QStringLiteral("%1/%2").arg(qty.toString(), arrived.toString());
        }
        for (auto it = byLine.begin(); it != byLine.end(); ++it)
            want << QStringLiteral("%1/%2").arg(it->first.toString(), it->second.toString());
        got.sort(), want.sort();
        QCOMPARE(got, want);

        // A line wholly arrived has arrived with its whole amount: the second order's.
        const xh::DataSet full = report(0, 3, QStringLiteral(" and a.providerid=79"));
        QCOMPARE(rowValues(full, 0, orderSixFigures), QStringLiteral("4 21 4 21 0 0"));
        QCOMPARE(storedText(full.value(0, QStringLiteral("arriverate"))), QStringLiteral("100"));

        const xh::DataSet total = report(0, 2);
        QCOMPARE(sumsText(total), sumsText(ordered));
        for (int r = 0; r < total.rowCount(); ++r) {
            const xh::DataSet drill = report(0, 3, QStringLiteral(" and b.goodsid=") + total.value(r, QStringLiteral("by_id")).toString());
            QCOMPARE(columnSums(drill, orderSixFigures), rowValues(total, r, orderSixFigures));
        }
    }

    // The due reminder's condition on the line report: open lines only (a stopped line, or one
    // wholly arrived, is not listed however late its order).
    void dueOrderLines()
    {
        db().exec(QStringLiteral("update pp_order set revdate=?1"), {xh::test::testDay().addDays(-1).toString(Qt::ISODate)});
        const QString due = QStringLiteral(" and b.useflag=0 and ((datediff(d,convert(nvarchar,getdate(),23),a.revdate) between 0 and 3) or "
                                           "(datediff(d,convert(nvarchar,getdate(),23),a.revdate)<0)) and b.notqty>0");
        auto listed = [&] {
            QStringList out;
            const xh::DataSet ds = report(0, 3, due);
            for (int r = 0; r < ds.rowCount(); ++r)
                out << ds.value(r, QStringLiteral("goodscode")).toString() + QLatin1Char('/') + storedText(ds.value(r, QStringLiteral("notqty")));
            return out.join(QLatin1Char(','));
        };
        QCOMPARE(listed(), QStringLiteral("CP0012/4,CP0013/1.5"));
        db().exec(QStringLiteral("update pp_orderdetail set stopflag=1 where orderdetailid=%1").arg(orderLineIds[0][1]));
        QCOMPARE(listed(), QStringLiteral("CP0012/4"));
        db().exec(QStringLiteral("update pp_order set revdate=?1"), {xh::test::testDay().addDays(4).toString(Qt::ISODate)});
        QCOMPARE(listed(), QString());
    }

    // 外协业务汇总表 per item and per processor equal the audited bills' lines; each row's
    // 外协明细 sums to it.
    void outsourcingSummariesAndTheirLines_data()
    {
        QTest::addColumn<bool>("byItem");
        QTest::newRow("per item (5/0)") << true;
        QTest::newRow("per processor (5/1)") << false;
    }
    void outsourcingSummariesAndTheirLines()
    {
        QFETCH(bool, byItem);
        const xh::DataSet total = report(5, byItem ? 0 : 1);
        QCOMPARE(sumsText(total), sumsText(expectedOutsourcing(byItem)));
        for (int r = 0; r < total.rowCount(); ++r) {
            const QString key = total.value(r, QStringLiteral("by_id")).toString();
            const xh::DataSet lines = report(5, 2, (byItem ? QStringLiteral(" and p.goodsid=") : QStringLiteral(" and a.providerid=")) + key);
            QCOMPARE(columnSums(lines, {"qty", "amt"}), rowValues(total, r, {"qty", "amt"}));
        }
        QCOMPARE(report(5, 2).rowCount(), 5);
    }

    // 确认收货 marks an audited bill received today: 外协业务明细表's 收货日期 condition finds it
    // (and the reminder's condition no longer does); 反收货 takes it back. An unaudited bill, or
    // one received already, is refused; so is an operator without the right, changing nothing.
    void receiptConfirmation()
    {
        const QString today = xh::test::testDay().toString(Qt::ISODate);
        const QString received = QStringLiteral(" and convert(nvarchar,a.rv_rvdate,23)>='%1' and convert(nvarchar,a.rv_rvdate,23)<='%1'").arg(today);
        auto unreceived = [&] {
            return number(QStringLiteral("select count(*) from v_ot_out a where a.billstate=1 and rv_rvdate is null"));
        };
        QCOMPARE(report(5, 2, received).rowCount(), 0);
        QCOMPARE(unreceived(), 3);

        auto clerk = operatorWith({"1300103", "1300109"});
        const QString before = rowsOf(QStringLiteral("ot_out"));
        const HttpReply refused = receive(*clerk, 3, outIds[1]);
        QCOMPARE(refused.at(0), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->外协查询中添加【收货】权限！"));
        QCOMPARE(receive(*clerk, 4, outIds[1]).at(0), refused.at(0));
        QCOMPARE(rowsOf(QStringLiteral("ot_out")), before);

        auto keeper = operatorWith({"1300110"});
        QCOMPARE(receive(*keeper, 3, outIds[1]).at(0), QString());
        QCOMPARE(text(QStringLiteral("select billstate||' '||substr(rv_rvdate,1,10)||' '||rv_opid from ot_out where outid=%1").arg(outIds[1])),
                 QStringLiteral("2 %1 %2").arg(today).arg(idOf(*keeper)));
        QCOMPARE(unreceived(), 2);
        const xh::DataSet found = report(5, 2, received);
        QCOMPARE(found.rowCount(), 1);
        QCOMPARE(found.value(0, QStringLiteral("by_id")).toInt(), outIds[1]);

        QVERIFY(receive(*keeper, 3, outIds[1]).at(0).contains(QStringLiteral("已收货")));
        QVERIFY(receive(*keeper, 3, outIds[2]).at(0).contains(QStringLiteral("未审核")));
        QVERIFY(receive(*keeper, 4, outIds[0]).at(0).contains(QStringLiteral("未收货")));

        QCOMPARE(receive(*keeper, 4, outIds[1]).at(0), QString());
        QCOMPARE(text(QStringLiteral("select billstate||' '||ifnull(rv_rvdate,'-')||' '||ifnull(rv_opid,'-') from ot_out where outid=%1").arg(outIds[1])),
                 QStringLiteral("1 - -"));
        QCOMPARE(unreceived(), 3);
        QCOMPARE(report(5, 2, received).rowCount(), 0);
    }

    // Each report needs the browse right of a window that shows it; without one: the
    // refusal, nothing of the rows.
    void eachReportNeedsItsRight_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("place");
        QTest::newRow("0/2") << 0 << 2 << QStringList{"1800903"} << "采购订单汇总表";
        QTest::newRow("0/3") << 0 << 3 << QStringList{"1801003", "1800903", "1400203"} << "采购订单明细表";
        QTest::newRow("0/4") << 0 << 4 << QStringList{"1801103"} << "采购入库汇总表";
        QTest::newRow("0/5") << 0 << 5 << QStringList{"1801103"} << "采购入库汇总表";
        QTest::newRow("0/6") << 0 << 6 << QStringList{"1801303"} << "采购退货汇总表";
        QTest::newRow("0/7") << 0 << 7 << QStringList{"1801303"} << "采购退货汇总表";
        QTest::newRow("0/8") << 0 << 8 << QStringList{"1801203", "1801103"} << "采购入库明细表";
        QTest::newRow("0/9") << 0 << 9 << QStringList{"1801403", "1801303"} << "采购退货明细表";
        QTest::newRow("5/0") << 5 << 0 << QStringList{"1800703"} << "外协业务汇总表";
        QTest::newRow("5/1") << 5 << 1 << QStringList{"1800703"} << "外协业务汇总表";
        QTest::newRow("5/2") << 5 << 2 << QStringList{"1800803", "1800703"} << "外协业务明细表";
    }
    void eachReportNeedsItsRight()
    {
        QFETCH(int, family);
        QFETCH(int, code);
        QFETCH(QStringList, rights);
        QFETCH(QString, place);
        QStringList others;
        for (const char *c : {"1800703", "1800803", "1800903", "1801003", "1801103", "1801203", "1801303", "1801403"})
            if (!rights.contains(QLatin1String(c)))
                others << QLatin1String(c);
        // The line report of the purchase orders is also the navigation page's reminder of due
        // lines, which everyone reads whom 查看采购订单提醒 does not hold.
        const bool reminder = family == 0 && code == 3;
        if (reminder) {
            others << QStringLiteral("2000602");
            auto unrestricted = operatorWith({});
            QCOMPARE(ask(*unrestricted, family, code, {}).status, 200);
        }
        auto without = operatorWith(others);
        const HttpReply refused = ask(*without, family, code, {});
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.error(), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->统计报表->%1中添加【浏览】权限！").arg(place));
        const int rows = report(family, code).rowCount();
        QVERIFY(rows > 0);
        for (const QString &right : rights) {
            auto with = operatorWith({right});
            const HttpReply r = ask(*with, family, code, {});
            QCOMPARE(r.status, 200);
            QCOMPARE(xh::dataSetFromJson(r.result().toObject()).rowCount(), rows);
        }
    }
};

QTEST_GUILESS_MAIN(TstServerSupplyReports)
#include "tst_server_supplyreports.moc"
