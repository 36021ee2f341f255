// The production stage's detail saves and its stock-out bill through SO_EditBill over real HTTP:
// the materials (action 7, slot 1) and the production staff (action 25, slot 4) round-trip as
// the editors send them, reach no row of another kind or order, and are refused with nothing
// changed when a row is bad; a batch sends the same staff rows to several orders; 生成出库单
// (107) makes one unaudited stock-out bill from the materials, refuses a second one and needs
// its right; auditing that bill in the stock list takes the materials out of stock.
#include "orderfixture.h"

#include "books/stockcalls.h"

#include <QTest>
#include <tuple>

using namespace xh::test;

class TstServerOrderProduction : public QObject, public OrderFixture {
    Q_OBJECT

    static QStringList material(const QString &vals)
    {
        return inserted(QStringLiteral("goodsdetailid"), QStringLiteral("storeid,goodsid,qty,price,amt,remark"), vals);
    }
    static QStringList staff(int staffId, const QString &remark, int typeflag = 2)
    {
        return inserted(QStringLiteral("staffdetailid"), QStringLiteral("typeflag,staffid,remark"),
                        QStringLiteral("%1,%2,'%3'").arg(typeflag).arg(staffId).arg(remark));
    }
    static QStringList updated(const QString &key, qint64 id, const QString &set)
    {
        const QString cond = QStringLiteral("%1=%2").arg(key).arg(id);
        return {set, cond, key + QStringLiteral("=0"), cond};
    }

    HttpReply materials(int id, const Lines &l) { return detailSave(*admin, 7, id, 2, 1, l); }
    HttpReply productionStaff(int id, const Lines &l) { return detailSave(*admin, 25, id, 5, 4, l); }

    QString materialsOf(int id)
    {
        return text(QStringLiteral("select group_concat(x, ' ') from (select by_goodsstore || ':' || by_goodsname || ':' || qty || ':' || "
                                   "price || ':' || amt || ':' || coalesce(remark, '') || ':' || usetype as x from v_ss_goodsdetail "
                                   "where serviceid=%1 order by goodsdetailid)")
                        .arg(id));
    }
    QString staffOf(int id)
    {
        return text(QStringLiteral("select group_concat(x, ' ') from (select typeflag || ':' || by_staffname || ':' || coalesce(remark, '') "
                                   "as x from v_ss_staffdetail where serviceid=%1 order by staffdetailid)")
                        .arg(id));
    }
    int staffNo(int n) { return number(QStringLiteral("select staffid from aa_staff order by staffid limit 1 offset %1").arg(n)); }
    QString staffName(int n) { return text(QStringLiteral("select name from aa_staff order by staffid limit 1 offset %1").arg(n)); }
    qint64 firstId(const QString &table, const QString &key, int id)
    {
        return db().scalar(QStringLiteral("select min(%1) from %2 where serviceid=%3").arg(key, table).arg(id)).toLongLong();
    }
    // An audited stock-in (期初入库) of the lines, each "storeid,goodsid,qty,price,amt".
    void stockIn(const char *day, const QStringList &lines)
    {
        QList<QStringList> rows;
        for (const QString &l : lines)
            rows << stocktest::stockLine(0, "storeid,goodsid,qty,price,amt", l);
        const HttpReply r = admin->call(QStringLiteral("AA_EditBill"),
                                        stocktest::stockNewBill(0, "billdate,opid,billtype,inouttypeid", QStringLiteral("%1,1,0,1").arg(QLatin1String(day)),
                                                                rows, true)
                                            .params());
        if (!r.at(0).isEmpty())
            qFatal("stock-in refused: %s", qPrintable(r.at(0)));
    }
    QString stockOutBills(int id)
    {
        return text(QStringLiteral("select group_concat(x, ' ') from (select billtype || '/' || billstate || '/' || referbilltype || '/' || "
                                   "by_billstate as x from v_st_inout where referbillid=%1 and referbilltype=22 order by inoutid)")
                        .arg(id));
    }

private slots:
    void init()
    {
        start();
        stocktest::addStockFixture(*srv);
    }
    void cleanup() { stop(); }

    // Added, changed and deleted rows of slot 1 land on the order's materials of use type 0,
    // and nowhere else: not on another order, not on rows of another use type.
    void materialsRoundTripThroughSlotOne()
    {
        // Costed at the products' cost prices (materialsAreCostedByTheServer).
        db().execScript(QStringLiteral("update aa_goods set costprice=3.5 where goodsid=1; update aa_goods set costprice=0.8 where goodsid=2;"));
        const int id = orderIn(2);
        const int other = orderIn(2);
        db().exec(QStringLiteral("insert into ss_goodsdetail (serviceid, usetype, storeid, goodsid, qty) values (?1, 1, 1, 1, 9)"), {id});
        const qint64 foreign = firstId(QStringLiteral("ss_goodsdetail"), QStringLiteral("goodsdetailid"), id);
        QCOMPARE(materials(id, {material("2,1,3,3.5,10.5,'喷绘布'") + material("1,2,4,0.8,3.2,null"), {}, {}}).array(),
                 arr({"", QString::number(id)}));
        QCOMPARE(materialsOf(id), QStringLiteral("主仓库:户外喷绘布:9:0:0::1 材料仓:户外喷绘布:3:3.5:10.5:喷绘布:0 主仓库:LED模组:4:0.8:3.2::0"));
        QCOMPARE(materialsOf(other), QString());
        const qint64 first = foreign + 1;
        QCOMPARE(materials(id, {{}, updated(QStringLiteral("goodsdetailid"), first, "qty=5,amt=17.5"), {QStringLiteral("goodsdetailid=%1").arg(first + 1)}})
                     .at(0),
                 QString());
        QCOMPARE(materialsOf(id), QStringLiteral("主仓库:户外喷绘布:9:0:0::1 材料仓:户外喷绘布:5:3.5:17.5:喷绘布:0"));
        // The row of use type 1 is not the editor's: neither changed nor deleted through it.
        const QString before = everything();
        QVERIFY(materials(id, {{}, {}, {QStringLiteral("goodsdetailid=%1").arg(foreign)}}).at(0).startsWith(QStringLiteral("要删除的明细记录不存在")));
        QVERIFY(materials(id, {{}, updated(QStringLiteral("goodsdetailid"), foreign, "qty=1"), {}}).at(0).startsWith(QStringLiteral("要修改的明细记录不存在")));
        // Nor a row of another order.
        QVERIFY(materials(other, {{}, {}, {QStringLiteral("goodsdetailid=%1").arg(first)}}).at(0).startsWith(QStringLiteral("要删除的明细记录不存在")));
        QCOMPARE(everything(), before);
        // 使用材料 keeps the order where it is.
        QCOMPARE(stageOf(id), 2);
    }

    void badMaterialsAreRefusedWithNothingChanged_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("error");
        const QStringList h{"0", "0", "", "", "7", "{id}", "2", "1"};
        QTest::newRow("no warehouse") << 2 << h << material("null,1,3,3.5,10.5,null") << 1 << "使用仓库不能为空，请添加！";
        QTest::newRow("a warehouse that is none") << 2 << h << material("99,1,3,3.5,10.5,null") << 1
                                                  << "使用仓库不存在或已被删除，请重新选择！";
        QTest::newRow("a product that is none") << 2 << h << material("1,99,3,3.5,10.5,null") << 1
                                                << "使用材料的产品不存在或已被删除，请重新选择！";
        QTest::newRow("a negative quantity") << 2 << h << material("1,1,-3,3.5,-10.5,null") << 1 << "使用材料的数量和单价不能为负数！";
        // A material's quantity is one of stock, its price the cost price the window copies, which
        // the books make at most 50,000.
        QTest::newRow("a quantity beyond the bound of stock") << 2 << h << material("1,1,1000000,3.5,3500000,null") << 1
                                                              << "使用材料CP0012的数量超出范围（绝对值须小于1000000）！";
        QTest::newRow("a price beyond the bound of prices") << 2 << h << material("1,1,3,50000.0001,150000,null") << 1
                                                            << "使用材料CP0012的单价超出范围（绝对值不能大于50000）！";
        QTest::newRow("a quantity typed as text") << 2 << h << material("1,1,'3 m',3.5,10.5,null") << 1 << "明细第1行的数量不正确：'3 m'";
        QTest::newRow("a column the editor does not write")
            << 2 << h << inserted(QStringLiteral("goodsdetailid"), QStringLiteral("storeid,goodsid,usetype"), QStringLiteral("1,1,1")) << 1
            << "明细不能写入列：usetype";
        QTest::newRow("order lines along") << 2 << h << orderLine("加", "1") << 0 << "使用材料只能修改第2组明细！";
        QTest::newRow("a SET list along") << 2 << QStringList{"0", "2", "", "remark='x'", "7", "{id}", "2", "1"}
                                          << material("1,1,3,3.5,10.5,null") << 1 << "使用材料不修改单据表头，请求中不能带表头内容！";
        QTest::newRow("an order in 送货安装") << 3 << h << material("1,1,3,3.5,10.5,null") << 1 << "业务单不在加工制作中，不能使用材料！";
    }
    void badMaterialsAreRefusedWithNothingChanged()
    {
        QFETCH(int, stage);
        QFETCH(QStringList, header);
        QFETCH(QStringList, row);
        QFETCH(int, slot);
        QFETCH(QString, error);
        const int id = orderIn(stage);
        header.replaceInStrings(QStringLiteral("{id}"), QString::number(id));
        const QString before = everything();
        const HttpReply r = admin->call(QStringLiteral("SO_EditBill"),
                                        {arr(header), arr(slot == 1 ? QStringList{"0", "1"} : QStringList{"1", "0"}), arr(row),
                                         arr({"0", "0"}), null(), arr({"0", "0"}), null()});
        QCOMPARE(r.array(), arr({error, "0"}));
        QCOMPARE(everything(), before);
    }

    // Slot 4 holds the production staff: rows of kind 2 whatever a row says, the delivery
    // staff of the same order out of reach.
    void productionStaffRoundTripThroughSlotFour()
    {
        const int id = orderIn(2);
        db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid, remark) values (?1, 0, ?2, '送货')"), {id, staffNo(0)});
        const qint64 delivery = firstId(QStringLiteral("ss_staffdetail"), QStringLiteral("staffdetailid"), id);
        QCOMPARE(productionStaff(id, {staff(staffNo(1), "主做") + staff(staffNo(2), "", 0), {}, {}}).array(), arr({"", QString::number(id)}));
        QCOMPARE(staffOf(id), QStringLiteral("0:%1:送货 2:%2:主做 2:%3:").arg(staffName(0), staffName(1), staffName(2)));
        QCOMPARE(productionStaff(id, {{}, updated(QStringLiteral("staffdetailid"), delivery + 2, "remark='贴膜'"),
                                      {QStringLiteral("staffdetailid=%1").arg(delivery + 1)}})
                     .at(0),
                 QString());
        QCOMPARE(staffOf(id), QStringLiteral("0:%1:送货 2:%2:贴膜").arg(staffName(0), staffName(2)));
        const QString before = everything();
        QVERIFY(productionStaff(id, {{}, {}, {QStringLiteral("staffdetailid=%1").arg(delivery)}}).at(0).startsWith(QStringLiteral("要删除的明细记录不存在")));
        QCOMPARE(productionStaff(id, {staff(987654, ""), {}, {}}).at(0), QStringLiteral("制作员不存在，请重新选择！"));
        // A delivery slot along is refused.
        QCOMPARE(detailSave(*admin, 25, id, 5, 2, {staff(staffNo(1), ""), {}, {}}).at(0), QStringLiteral("制作员只能修改第5组明细！"));
        QCOMPARE(everything(), before);
    }

    // 批量添加制作员: the same rows to each ticked order, each staff member once per order;
    // with no rows at all the requests change nothing.
    void batchAddsTheSameRowsToEveryOrder()
    {
        const int first = orderIn(2);
        const int second = orderIn(2);
        QCOMPARE(productionStaff(first, {staff(staffNo(1), ""), {}, {}}).at(0), QString());
        const Lines batch{staff(staffNo(1), "") + staff(staffNo(2), "夜班"), {}, {}};
        for (int id : {first, second})
            QCOMPARE(productionStaff(id, batch).array(), arr({"", QString::number(id)}));
        const QString expected = QStringLiteral("2:%1: 2:%2:夜班").arg(staffName(1), staffName(2));
        QCOMPARE(staffOf(first), expected);
        QCOMPARE(staffOf(second), expected);
        const QString before = text(QStringLiteral("select group_concat(staffdetailid || ':' || serviceid || ':' || staffid) from ss_staffdetail"));
        for (int id : {first, second})
            QCOMPARE(productionStaff(id, {}).at(0), QString());
        QCOMPARE(text(QStringLiteral("select group_concat(staffdetailid || ':' || serviceid || ':' || staffid) from ss_staffdetail")), before);
    }

    // 生成出库单: one unaudited stock-out bill of the materials (待审核), stock unchanged; a
    // second is refused; auditing it in the stock list takes the quantities out of stock.
    void stockOutBillFromTheMaterials()
    {
        // Opening stock: 100 of 户外喷绘布 in 材料仓, 500 of LED模组 in 主仓库.
        stockIn("'2026-05-01'", {"2,1,100,3.5,350", "1,2,500,0.8,400"});
        const int id = orderIn(2);
        QCOMPARE(materials(id, {material("2,1,30,3.5,105,null") + material("1,2,4,0.8,3.2,'模组'") + material("1,2,0,0.8,0,null"), {}, {}}).at(0),
                 QString());
        QCOMPARE(move(107, id).array(), arr({"", QString::number(id)}));
        QCOMPARE(stockOutBills(id), QStringLiteral("1/0/22/待审核"));
        const qint64 bill = db().scalar(QStringLiteral("select inoutid from st_inout where referbilltype=22 and referbillid=?1"), {id}).toLongLong();
        const QString code = text(QStringLiteral("select billcode from st_inout where inoutid=%1").arg(bill));
        // The lines of a quantity above 0, the order's department and salesman.
        QCOMPARE(text(QStringLiteral("select group_concat(storeid || ':' || goodsid || ':' || qty || ':' || price, ' ') from "
                                     "(select * from st_inoutdetail where inoutid=%1 order by inoutdetailid)")
                          .arg(bill)),
                 QStringLiteral("2:1:30:3.5 1:2:4:0.8"));
        QCOMPARE(text(QStringLiteral("select departmentid || '/' || salesmanid from st_inout where inoutid=%1").arg(bill)), QStringLiteral("1/2"));
        QCOMPARE(stocktest::stockOf(*srv, 1, 2), 100.0);
        QCOMPARE(stocktest::stockOf(*srv, 2, 1), 500.0);
        QCOMPARE(stageOf(id), 2);
        // Sent again (a second click, a second window): refused, still one bill.
        QCOMPARE(move(107, id).array(), arr({QStringLiteral("该业务单已生成出库单（%1），不能重复生成！").arg(code), "0"}));
        QCOMPARE(stockOutBills(id), QStringLiteral("1/0/22/待审核"));
        // The stock list's 审核 posts it.
        QCOMPARE(admin->call(QStringLiteral("AA_EditBill"), stocktest::stockListAudit(0, bill).params()).at(0), QString());
        QCOMPARE(stockOutBills(id), QStringLiteral("1/1/22/已审核"));
        QCOMPARE(stocktest::stockOf(*srv, 1, 2), 70.0);
        QCOMPARE(stocktest::stockOf(*srv, 2, 1), 496.0);
        QCOMPARE(text(QStringLiteral("select group_concat(distinct movetype) from st_move where billtable='st_inout' and billid=%1").arg(bill)),
                 QStringLiteral("业务领料"));
        QCOMPARE(move(107, id).at(0), QStringLiteral("该业务单已生成出库单（%1），不能重复生成！").arg(code));
        // An order without materials gets no bill.
        const int bare = orderIn(2);
        QCOMPARE(move(107, bare).array(), arr({"该业务单没有使用材料，不能生成出库单！", "0"}));
        QCOMPARE(stockOutBills(bare), QString());
    }

    // A material costs what the books take it out of stock at: the product's cost price when
    // the line is saved, whatever the request says. A salesman under 查看库存总价值 (2001102)
    // sees no cost price and sends 0 (or anything else): the line is stored at the cost price,
    // its amount at the account set's places, the order's 材料成本 and 毛利 follow, all hidden
    // from him and shown to the administrator; a change of quantity costs the line again at the
    // cost price of then, a change of its remark leaves it; the stock-out bill made from the
    // materials carries their cost, and its audit posts what they say.
    void materialsAreCostedByTheServer()
    {
        stockIn("'2026-05-01'", {"2,1,100,3.5,350", "1,2,500,0.8,400"});
        const int id = orderIn(2);
        db().exec(QStringLiteral("update ss_service set factamt=200, taxamt=10, othercostamt=5 where serviceid=?1"), {id});
        auto salesman = operatorWith({"0700103", "0700105", "2001102"});
        // What he sees of the materials and of the order's costs, through his own requests.
        const auto seenBy = [&](TestClient &c) {
            QStringList out;
            for (const auto &[view, fields, order] : {std::tuple{"v_ss_goodsdetail", "goodsid, price, amt", "goodsdetailid asc"},
                                                      std::tuple{"v_ss_service", "serviceid, goodscostamt, profitamt", "serviceid asc"}}) {
                const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"),
                                           QJsonArray{arr({"0", QString::fromLatin1(view), QString::fromLatin1(fields), QString::fromLatin1(order), "1",
                                                           QStringLiteral("serviceid=%1").arg(id)})});
                if (r.status != 200)
                    return QStringLiteral("refused: ") + r.error();
                for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray()) {
                    QStringList cells;
                    for (const QJsonValue &v : row.toArray())
                        cells << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble()));
                    out << cells.join(QLatin1Char('/'));
                }
            }
            return out.join(QLatin1Char(' '));
        };
        // As his window sends them: the picker's cost price arrives as 0; and one line with a
        // price of his own.
        QCOMPARE(detailSave(*salesman, 7, id, 2, 1, {material("2,1,30,0,0,null") + material("1,2,4,0,0,'模组'") + material("1,2,1,99,99,null"), {}, {}},
                            idOf(*salesman))
                     .at(0),
                 QString());
        QCOMPARE(materialsOf(id), QStringLiteral("材料仓:户外喷绘布:30:3.5:105::0 主仓库:LED模组:4:0.8:3.2:模组:0 主仓库:LED模组:1:0.8:0.8::0"));
        QCOMPARE(seenBy(*admin), QStringLiteral("1/3.5/105 2/0.8/3.2 2/0.8/0.8 %1/109/76").arg(id));
        QCOMPARE(seenBy(*salesman), QStringLiteral("1/-/- 2/-/- 2/-/- %1/-/-").arg(id));

        // The cost price of 户外喷绘布 rises to 4.5 (100 more at 5.5).
        stockIn("'2026-05-02'", {"2,1,100,5.5,550"});
        const qint64 first = firstId(QStringLiteral("ss_goodsdetail"), QStringLiteral("goodsdetailid"), id);
        QCOMPARE(detailSave(*salesman, 7, id, 2, 1, {{}, updated(QStringLiteral("goodsdetailid"), first, "remark='写真'"), {}}, idOf(*salesman)).at(0),
                 QString());
        QCOMPARE(materialsOf(id).section(QLatin1Char(' '), 0, 0), QStringLiteral("材料仓:户外喷绘布:30:3.5:105:写真:0"));
        QCOMPARE(detailSave(*salesman, 7, id, 2, 1, {{}, updated(QStringLiteral("goodsdetailid"), first, "qty=20,amt=0"), {QStringLiteral("goodsdetailid=%1").arg(first + 2)}},
                            idOf(*salesman))
                     .at(0),
                 QString());
        QCOMPARE(materialsOf(id), QStringLiteral("材料仓:户外喷绘布:20:4.5:90:写真:0 主仓库:LED模组:4:0.8:3.2:模组:0"));
        QCOMPARE(seenBy(*admin), QStringLiteral("1/4.5/90 2/0.8/3.2 %1/93.2/91.8").arg(id));

        // His 生成出库单: the bill carries the materials' cost; its audit posts it.
        QCOMPARE(move(*salesman, 107, id).at(0), QString());
        const qint64 bill = db().scalar(QStringLiteral("select inoutid from st_inout where referbilltype=22 and referbillid=?1"), {id}).toLongLong();
        QCOMPARE(text(QStringLiteral("select group_concat(goodsid || ':' || qty || ':' || price || ':' || amt, ' ') from "
                                     "(select * from st_inoutdetail where inoutid=%1 order by inoutdetailid)")
                          .arg(bill)),
                 QStringLiteral("1:20:4.5:90 2:4:0.8:3.2"));
        QCOMPARE(admin->call(QStringLiteral("AA_EditBill"), stocktest::stockListAudit(0, bill).params()).at(0), QString());
        QCOMPARE(text(QStringLiteral("select group_concat(goodsid || ':' || qty || ':' || costprice || ':' || stockamt, ' ') from "
                                     "(select * from st_move where billtable='st_inout' and billid=%1 order by moveid)")
                          .arg(bill)),
                 QStringLiteral("1:20:4.5:-90 2:4:0.8:-3.2"));
        // The books after it: stock the sum of the movements, each value the sum of theirs.
        QCOMPARE(text(QStringLiteral("select group_concat(p.goodsid || '/' || p.storeid || '=' || p.stock || ':' || (select sum(case m.inoutflag when 0 then m.qty "
                                     "else -m.qty end) from st_move m where m.goodsid=p.goodsid and m.storeid=p.storeid), ' ') from aa_partstore p "
                                     "where p.goodsid in (1, 2)")),
                 QStringLiteral("1/2=180:180 2/1=496:496"));
        QCOMPARE(text(QStringLiteral("select group_concat(v.goodsid || '=' || v.stockamt || ':' || (select sum(m.stockamt) from st_move m where m.goodsid=v.goodsid), ' ') "
                                     "from st_goodsvalue v where v.goodsid in (1, 2)")),
                 QStringLiteral("1=810:810 2=396.8:396.8"));
    }

    // Parts issued down to their last pieces keep the value of what is left, and so a cost price
    // of it, never below zero (6,000 in at 0.012 and 3,000 at 0.011, 3,000, 3,000 and 2,999
    // out, 10 in at 0.012: 11 pieces worth 0.1317 at 0.012): materials of them are costed at
    // it, their stock-out bill carries that cost, and its audit takes the share of the value
    // the 5 pieces carry (0.1317 × 5 ÷ 11).
    void materialsOfPartsIssuedToTheLastAreCostedAtTheirCostPrice()
    {
        stockIn("'2026-05-01'", {"1,3,6000,0.012,72"});
        stockIn("'2026-05-02'", {"1,3,3000,0.011,33"});
        for (const char *qty : {"3000", "3000", "2999"})
            QCOMPARE(admin->call(QStringLiteral("AA_EditBill"),
                                 stocktest::stockNewBill(0, "billdate,opid,billtype,inouttypeid", "'2026-05-03',1,1,4",
                                                         {stocktest::stockLine(0, "storeid,goodsid,qty,price", QStringLiteral("1,3,%1,0").arg(QLatin1String(qty)))}, true)
                                     .params())
                         .at(0),
                     QString());
        stockIn("'2026-05-04'", {"1,3,10,0.012,0.12"});
        const QString product = QStringLiteral("select (select sum(stock) from aa_partstore where goodsid=3) || '/' || "
                                               "(select stockamt from st_goodsvalue where goodsid=3) || '/' || costprice from aa_goods where goodsid=3");
        QCOMPARE(text(product), QStringLiteral("11/0.1317/0.012"));
        const int id = orderIn(2);
        auto salesman = operatorWith({"0700103", "0700105", "2001102"});
        QCOMPARE(detailSave(*salesman, 7, id, 2, 1, {material("1,3,5,0,0,null"), {}, {}}, idOf(*salesman)).at(0), QString());
        QCOMPARE(materialsOf(id), QStringLiteral("主仓库:亚克力板:5:0.012:0.06::0"));
        QCOMPARE(move(*salesman, 107, id).at(0), QString());
        const qint64 bill = db().scalar(QStringLiteral("select inoutid from st_inout where referbilltype=22 and referbillid=?1"), {id}).toLongLong();
        QCOMPARE(text(QStringLiteral("select group_concat(qty || ':' || price || ':' || amt, ' ') from st_inoutdetail where inoutid=%1").arg(bill)),
                 QStringLiteral("5:0.012:0.06"));
        QCOMPARE(admin->call(QStringLiteral("AA_EditBill"), stocktest::stockListAudit(0, bill).params()).at(0), QString());
        QCOMPARE(text(QStringLiteral("select qty || ':' || costprice || ':' || stockamt from st_move where billtable='st_inout' and billid=%1").arg(bill)),
                 QStringLiteral("5:0.012:-0.0599"));
        QCOMPARE(text(product), QStringLiteral("6/0.0718/0.012"));
    }

    // A salesman from whom the cost price is hidden (2001102) saves materials he cannot price:
    // the server costs them. Whether a quantity is taken turns on the quantity alone, never on
    // the cost price it is costed at: by bisection he finds the same bound, with the same
    // replies, for a product costing 3.4706 and one costing 31.42.
    void materialsAreBoundByTheirQuantityAlone()
    {
        stockIn("'2026-05-01'", {"2,1,100,3.4706,347.06", "2,3,100,31.42,3142"});
        const int id = orderIn(2);
        auto salesman = operatorWith({"0700103", "0700105", "2001102"});
        const auto bound = [&](int goods, QStringList &replies) {
            const auto taken = [&](qint64 qty) {
                const QString before = materialsOf(id);
                const HttpReply r = detailSave(*salesman, 7, id, 2, 1, {material(QStringLiteral("2,%1,%2,0,0,null").arg(goods).arg(qty)), {}, {}},
                                               idOf(*salesman));
                if (r.status != 200)
                    qFatal("materials: HTTP %d %s", r.status, qPrintable(r.error()));
                replies << QString(r.at(0)).replace(goods == 1 ? QStringLiteral("CP0012") : QStringLiteral("CP0014"), QStringLiteral("{product}"));
                if (!r.at(0).isEmpty())
                    return false;
                db().exec(QStringLiteral("delete from ss_goodsdetail where serviceid=?1 and usetype=0"), {id});
                if (materialsOf(id) != before)
                    qFatal("materials: not taken back");
                return true;
            };
            return stocktest::largestTaken(taken);
        };
        QStringList cheap, dear;
        QCOMPARE(bound(1, cheap), qint64(999'999));
        QCOMPARE(bound(3, dear), qint64(999'999));
        QCOMPARE(cheap, dear);
        QCOMPARE(cheap.value(1), QStringLiteral("使用材料{product}的数量超出范围（绝对值须小于1000000）！"));
    }

    // A material's 单价 is typed: the line keeps the price its writer sent, its amount reckoned
    // by the server from it (quantity × price at the account set's places, whatever amount
    // came), and a change of quantity reckons the amount again at that price. Only whom the
    // material's price is hidden from (查看库存总价值 2001102, and 查看入库价 2001202, since a
    // cost price is made of what goods came in at) has his lines costed at the product's cost
    // price whatever he sent. 材料成本 and 毛利 are made of the lines as stored.
    void materialsKeepTheTypedPriceOfWhomTheCostIsShown_data()
    {
        QTest::addColumn<QStringList>("restrictions"); // none: the administrator
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("order");             // serviceid/goodscostamt/profitamt
        QTest::addColumn<QString>("changed");           // after the quantity of the first line is 4
        const QString typed = QStringLiteral("材料仓:户外喷绘布:3:7.25:21.75::0 主仓库:LED模组:2:1.5:3::0");
        const QString costed = QStringLiteral("材料仓:户外喷绘布:3:3.5:10.5::0 主仓库:LED模组:2:0.8:1.6::0");
        QTest::newRow("the administrator") << QStringList{} << typed << "24.75/160.25" << "材料仓:户外喷绘布:4:7.25:29::0";
        QTest::newRow("an operator who sees cost prices") << QStringList{"0700103", "0700105"} << typed << "24.75/160.25"
                                                          << "材料仓:户外喷绘布:4:7.25:29::0";
        QTest::newRow("under 查看库存总价值") << QStringList{"0700103", "0700105", "2001102"} << costed << "12.1/172.9"
                                        << "材料仓:户外喷绘布:4:3.5:14::0";
        QTest::newRow("under 查看入库价") << QStringList{"0700103", "0700105", "2001202"} << costed << "12.1/172.9"
                                      << "材料仓:户外喷绘布:4:3.5:14::0";
    }
    void materialsKeepTheTypedPriceOfWhomTheCostIsShown()
    {
        QFETCH(QStringList, restrictions);
        QFETCH(QString, stored);
        QFETCH(QString, order);
        QFETCH(QString, changed);
        stockIn("'2026-05-01'", {"2,1,100,3.5,350", "1,2,500,0.8,400"});
        const int id = orderIn(2);
        db().exec(QStringLiteral("update ss_service set factamt=200, taxamt=10, othercostamt=5 where serviceid=?1"), {id});
        std::unique_ptr<TestClient> made = restrictions.isEmpty() ? nullptr : operatorWith(restrictions);
        TestClient &writer = made ? *made : *admin;
        const int me = made ? idOf(*made) : 1;
        // 单价 typed, 金额 as a client might send it (not the product).
        QCOMPARE(detailSave(writer, 7, id, 2, 1, {material("2,1,3,7.25,0,null") + material("1,2,2,1.5,99,null"), {}, {}}, me).array(),
                 arr({"", QString::number(id)}));
        QCOMPARE(materialsOf(id), stored);
        QCOMPARE(text(QStringLiteral("select goodscostamt || '/' || profitamt from v_ss_service where serviceid=%1").arg(id)), order);
        const qint64 first = firstId(QStringLiteral("ss_goodsdetail"), QStringLiteral("goodsdetailid"), id);
        QCOMPARE(detailSave(writer, 7, id, 2, 1, {{}, updated(QStringLiteral("goodsdetailid"), first, "qty=4"), {}}, me).at(0), QString());
        QCOMPARE(materialsOf(id).section(QLatin1Char(' '), 0, 0), changed);
    }

    // The server tests each right itself, whatever the window tested.
    void productionActionsNeedTheirRights_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("使用材料") << 7 << "0700105" << "使用材料";
        QTest::newRow("制作员") << 25 << "0700104" << "制作员";
        QTest::newRow("生成出库单") << 107 << "0700105" << "使用材料";
    }
    void productionActionsNeedTheirRights()
    {
        QFETCH(int, action);
        QFETCH(QString, code);
        QFETCH(QString, name);
        const int id = orderIn(2);
        db().exec(QStringLiteral("insert into ss_goodsdetail (serviceid, usetype, storeid, goodsid, qty, price, amt) values (?1, 0, 2, 1, 1, 1, 1)"),
                  {id});
        QStringList others{"0700103", "0700104", "0700105", "0700106", "0700107", "0700108", "0700111"};
        others.removeAll(code);
        auto without = operatorWith(others);
        // With it and the window's 浏览, which opens the window and what it reads.
        auto with = operatorWith({code, "0700103"});
        const Lines rows = action == 7 ? Lines{material("2,1,3,3.5,10.5,null"), {}, {}}
                                       : action == 25 ? Lines{staff(staffNo(1), ""), {}, {}} : Lines{};
        auto send = [&](TestClient &c) {
            return action == 107 ? move(c, action, id) : detailSave(c, action, id, action == 7 ? 2 : 5, action == 7 ? 1 : 4, rows, idOf(c));
        };
        const QString before = everything() + stockOutBills(id);
        QCOMPARE(send(*without).array(),
                 arr({QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->加工制作中添加【%1】权限！").arg(name), "0"}));
        QCOMPARE(everything() + stockOutBills(id), before);
        QCOMPARE(send(*with).at(0), QString());
        QVERIFY(everything() + stockOutBills(id) != before);
    }
};

QTEST_GUILESS_MAIN(TstServerOrderProduction)
#include "tst_server_orderproduction.moc"
