// 引用采购订单 and taking its lines, against a real server: only open lines of audited orders that
// are neither terminated nor stopped are listed; the keyword is sent quoted in all eight
// terms; 确定 on an empty list takes nothing; a line of 10 of which 4 were received is taken
// as 6 with its warehouse, its order line as reference and the order's supplier; taking it
// again adds nothing.
#include "dictionaryfixture.h"

#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/purchasing/PpTakeLines.h"
#include "client/purchasing/Pp_order_select1.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace xh::client;

class TstPpOrderSelect : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    int provider = 0;
    int goods = 0;
    int store = 0;

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        provider = f->scalar(QStringLiteral("select min(companyid) from aa_company where provider=1")).toInt();
        goods = f->scalar(QStringLiteral("select min(goodsid) from aa_goods")).toInt();
        store = f->scalar(QStringLiteral("select min(storeid) from aa_store")).toInt();
        QVERIFY(provider > 0 && goods > 0 && store > 0);
        f->db().exec(QStringLiteral("delete from pp_order"));
        // 501 audited: an open line (10, 4 received), a stopped line, a line received in full;
        // 502 pending; 503 audited but terminated.
        f->db().exec(QStringLiteral("insert into pp_order (orderid, billcode, billstate, termflag, billdate, opid, providerid, departmentid, salesmanid) values "
                                    "(501, 'CG-501', 1, 0, '2026-05-01', 1, ?1, 1, 2), (502, 'CG-502', 0, 0, '2026-05-01', 1, ?1, null, null), "
                                    "(503, 'CG-503', 1, 1, '2026-05-01', 1, ?1, null, null)"),
                     {provider});
        f->db().exec(QStringLiteral("insert into pp_orderdetail (orderdetailid, orderid, goodsid, storeid, qty, referqty, notqty, price, amt, stopflag, remark) values "
                                    "(601, 501, ?1, ?2, 10, 4, 6, 3.5, 35, 0, '加急'), (602, 501, ?1, ?2, 5, 0, 5, 3.5, 17.5, 1, null), "
                                    "(603, 501, ?1, ?2, 2, 2, 0, 3.5, 7, 0, null), (604, 502, ?1, ?2, 1, 0, 1, 3.5, 3.5, 0, null), "
                                    "(605, 503, ?1, ?2, 1, 0, 1, 3.5, 3.5, 0, null)"),
                     {goods, store});
    }
    void cleanupTestCase() { f.reset(); }

    void listsOpenLinesAndSearches()
    {
        TForm_PP_Order_Select1 picker;
        picker.show();
        QCOMPARE(picker.listRowCount(), 1);
        QCOMPARE(picker.fieldValue(0, QStringLiteral("orderdetailid")).toLongLong(), 601);
        QCOMPARE(picker.StatusBar1->panelText(0), QStringLiteral("总记录：1"));
        picker.Edit1->setText(QStringLiteral("O'K"));
        QTest::mouseClick(picker.SpeedButton3, Qt::LeftButton);
        QCOMPARE(picker.ListCondition,
                 QStringLiteral("1=1 and (a.billcode like '%O''K%' or a.by_provider like '%O''K%' or a.by_goodsno like '%O''K%' or "
                                "a.by_goodsname like '%O''K%' or a.by_goodsmodal like '%O''K%' or a.by_goodsbrand like '%O''K%' or "
                                "a.remark like '%O''K%' or a.by_salesman like '%O''K%')"));
        QCOMPARE(picker.listRowCount(), 0);
        // 确定 on an empty list takes nothing.
        QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
        QVERIFY(!picker.Accepted);
        QVERIFY(ChosenSourceLines(picker, 1).isEmpty());
    }

    void takingAnOrderLine()
    {
        TForm_PP_Order_Select1 picker;
        picker.show();
        picker.Edit1->setText(QStringLiteral("CG-501"));
        QTest::mouseClick(picker.SpeedButton3, Qt::LeftButton);
        QCOMPARE(picker.listRowCount(), 1);
        picker.setTicked(0, true);
        QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
        QVERIFY(picker.Accepted);
        const QList<PpSourceLine> chosen = ChosenSourceLines(picker, 1);
        QCOMPARE(chosen.size(), 1);
        const PpTaking taken = TakeSourceLines(chosen, 1, {});
        QCOMPARE(taken.lines.size(), 1);
        const QVariantMap &l = taken.lines.first();
        QCOMPARE(l.value(QStringLiteral("qty")).toDouble(), 6.0);
        QCOMPARE(l.value(QStringLiteral("referbillid")).toLongLong(), 601);
        QCOMPARE(l.value(QStringLiteral("referbilltype")).toInt(), 1);
        QCOMPARE(l.value(QStringLiteral("by_referbillcode")).toString(), QStringLiteral("CG-501"));
        QCOMPARE(l.value(QStringLiteral("storeid")).toInt(), store);
        QVERIFY(!l.value(QStringLiteral("by_goodsstore")).toString().isEmpty());
        QCOMPARE(l.value(QStringLiteral("goodsid")).toInt(), goods);
        QCOMPARE(l.value(QStringLiteral("price")).toDouble(), 3.5);
        QCOMPARE(l.value(QStringLiteral("remark")).toString(), QStringLiteral("加急"));
        QVERIFY(taken.header.provider && taken.header.provider->first == provider);
        QVERIFY(taken.header.department && taken.header.department->first == 1);
        QVERIFY(taken.header.salesman && taken.header.salesman->first == 2);
        // Taking it again: the bill holds it, nothing is added and the header stays.
        const PpTaking again = TakeSourceLines(chosen, 1, {601});
        QVERIFY(again.lines.isEmpty());
        QVERIFY(!again.header.provider);
    }
};

QTEST_MAIN(TstPpOrderSelect)
#include "tst_pporderselect.moc"
