// 引用采购单 and taking receipt lines into a return, against a real server: only lines of audited
// receipts with quantity not yet returned are listed (not a pending receipt, not a return, not
// a line returned in full); every keyword keeps that restriction and is sent quoted in all
// eight terms; PickPurchaseReceiptLines gives the ticked lines (else the selected one, none when
// left); a line of 5 of which 2 were returned is handed over with 5 and 2 and taken as 3, also
// by 引用采购入库单 of the return window.
#include "dictionaryfixture.h"
#include "modal.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/purchasing/Pp_purchase.h"
#include "client/purchasing/Pp_purchase_select1.h"
#include "client/purchasing/PurchasingRegistration.h"
#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QComboBox>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::whenModalOpens;

class TstPpPurchaseSelect : public QObject {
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
        f->db().exec(QStringLiteral("delete from pp_purchase"));
        // 701 an audited receipt: a line of 5 with 2 returned, a line returned in full; 702 a
        // pending receipt; 703 an audited return.
        f->db().exec(QStringLiteral("insert into pp_purchase (purchaseid, billcode, billtype, billstate, billdate, opid, providerid, departmentid, "
                                    "salesmanid) values (701, 'RK-701', 0, 1, '2026-05-01', 1, ?1, 1, 2), "
                                    "(702, 'RK-702', 0, 0, '2026-05-01', 1, ?1, null, null), (703, 'TH-703', 1, 1, '2026-05-02', 1, ?1, null, null)"),
                     {provider});
        f->db().exec(QStringLiteral("insert into pp_purchasedetail (purchasedetailid, purchaseid, goodsid, storeid, qty, referqty, price, amt, remark) values "
                                    "(801, 701, ?1, ?2, 5, 2, 3.5, 17.5, '破损'), (802, 701, ?1, ?2, 3, 3, 3.5, 10.5, null), "
                                    "(803, 702, ?1, ?2, 4, 0, 3.5, 14, null), (804, 703, ?1, ?2, 2, 0, 3.5, 7, null)"),
                     {goods, store});
    }
    void cleanupTestCase() { f.reset(); }

    void listsReceiptLinesWithQuantityLeft()
    {
        TForm_PP_Purchase_Select1 picker;
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("引用采购单"));
        QCOMPARE(picker.ListCondition, QStringLiteral("billtype=0 and qty>referqty"));
        QCOMPARE(picker.listRowCount(), 1);
        QCOMPARE(picker.fieldValue(0, QStringLiteral("purchasedetailid")).toLongLong(), 801);
        QCOMPARE(picker.fieldValue(0, QStringLiteral("qty")).toDouble(), 5.0);
        QCOMPARE(picker.fieldValue(0, QStringLiteral("referqty")).toDouble(), 2.0);
        QCOMPARE(picker.StatusBar1->panelText(0), QStringLiteral("总记录：1"));
        // A keyword keeps the restriction; its quote is doubled in every term.
        picker.Edit1->setText(QStringLiteral("O'K"));
        QTest::mouseClick(picker.SpeedButton3, Qt::LeftButton);
        QCOMPARE(picker.ListCondition,
                 QStringLiteral("billtype=0 and qty>referqty and (a.billcode like '%O''K%' or a.by_provider like '%O''K%' or "
                                "a.by_goodsno like '%O''K%' or a.by_goodsname like '%O''K%' or a.by_goodsmodal like '%O''K%' or "
                                "a.by_goodsbrand like '%O''K%' or a.remark like '%O''K%' or a.by_salesman like '%O''K%')"));
        QCOMPARE(picker.listRowCount(), 0);
        // A keyword that the pending receipt and the return match lists nothing of them.
        picker.Edit1->setText(QStringLiteral("70"));
        QTest::mouseClick(picker.SpeedButton3, Qt::LeftButton);
        QCOMPARE(picker.listRowCount(), 1);
        QCOMPARE(picker.fieldText(0, QStringLiteral("billcode")), QStringLiteral("RK-701"));
    }

    // What a return window gets: cancelled nothing; 确定 with the selected row that row, taken
    // as the quantity not yet returned, with the receipt's supplier, department and salesman.
    void pickingAndTakingAReceiptLine()
    {
        bool seen = false;
        whenModalOpens<TForm_PP_Purchase_Select1>([](TForm_PP_Purchase_Select1 *p) { QTest::mouseClick(p->SpBtClose, Qt::LeftButton); },
                                                  &seen);
        QVERIFY(PickPurchaseReceiptLines(nullptr).isEmpty());
        QVERIFY(seen);

        whenModalOpens<TForm_PP_Purchase_Select1>([](TForm_PP_Purchase_Select1 *p) { QTest::mouseClick(p->ToolButton1, Qt::LeftButton); },
                                                  &seen);
        const QList<PpSourceLine> chosen = PickPurchaseReceiptLines(nullptr);
        QVERIFY(seen);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0].billCode, QStringLiteral("RK-701"));
        QCOMPARE(chosen[0].qty, 5.0);
        QCOMPARE(chosen[0].referQty, 2.0);
        QCOMPARE(chosen[0].storeId, qint64(store));
        QVERIFY(!chosen[0].storeName.isEmpty());
        const PpTaking taken = TakeSourceLines(chosen, 2, {});
        QCOMPARE(taken.lines.size(), 1);
        const QVariantMap &l = taken.lines.first();
        QCOMPARE(l.value(QStringLiteral("qty")).toDouble(), 3.0);
        QCOMPARE(l.value(QStringLiteral("referbillid")).toLongLong(), 801);
        QCOMPARE(l.value(QStringLiteral("referbilltype")).toInt(), 2);
        QCOMPARE(l.value(QStringLiteral("by_referbillcode")).toString(), QStringLiteral("RK-701"));
        QCOMPARE(l.value(QStringLiteral("remark")).toString(), QStringLiteral("破损"));
        QVERIFY(taken.header.provider && taken.header.provider->first == provider);
        QVERIFY(taken.header.department && taken.header.department->first == 1);
        QVERIFY(taken.header.salesman && taken.header.salesman->first == 2);
    }

    // 引用采购入库单 of a return in 采购开单 opens this picker (as the program registers it) and
    // takes the chosen line.
    void theReturnWindowTakesThroughThePicker()
    {
        RegisterPurchasingForms(Forms());
        TForm_PP_Purchase form;
        form.show();
        form.BoxBillType->setCurrentIndex(1);
        form.BoxBillTypeChange(1);
        QVERIFY(form.MenuItem2->isEnabled());
        bool seen = false;
        whenModalOpens<TForm_PP_Purchase_Select1>([](TForm_PP_Purchase_Select1 *p) {
            p->setTicked(0, true);
            QTest::mouseClick(p->ToolButton1, Qt::LeftButton);
        }, &seen);
        form.MenuItem2->trigger();
        QVERIFY(seen);
        xh::data::ClientDataSet &lines = *form.ClientDataSet2;
        QCOMPARE(lines.recordCount(), 1);
        QCOMPARE(lines.value(QStringLiteral("qty")).toDouble(), 3.0);
        QCOMPARE(lines.value(QStringLiteral("referbillid")).toLongLong(), 801);
        QCOMPARE(lines.value(QStringLiteral("referbilltype")).toInt(), 2);
        QCOMPARE(form.ProviderId, provider);
    }
};

QTEST_MAIN(TstPpPurchaseSelect)
#include "tst_pppurchaseselect.moc"
