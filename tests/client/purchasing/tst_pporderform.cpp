// 采购订单 offscreen against the real server: 保存新增 stores the order and its lines (the open
// quantity the quantity) and resets the window; 审核 stores it audited; a product picked again
// adds to its line; the checks that send nothing (supplier, lines, a missing right); a
// salesman refused at the save keeps the focus in 业务员, by a click and by Alt+S.
#include "dictionaryfixture.h"
#include "guiinput.h"
#include "pickinput.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/purchasing/Pp_order.h"
#include "client/pickers/Aa_goods_select1.h"
#include "client/pickers/Aa_price_select2.h"
#include "platform/dataset/ClientDataSet.h"
#include "testday.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace xh::client;

namespace {

QVariantMap ppProduct(int goodsId, double qty, double price)
{
    return {{QStringLiteral("goodsid"), goodsId}, {QStringLiteral("tablecode"), QStringLiteral("CP%1").arg(goodsId)},
            {QStringLiteral("name"), QStringLiteral("产品%1").arg(goodsId)}, {QStringLiteral("qty"), qty},
            {QStringLiteral("price"), price}};
}

} // namespace

class TstPpOrderForm : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    int provider = 0;
    int goods = 0;
    int goods2 = 0;

    std::unique_ptr<TForm_PP_Order> openForm()
    {
        auto form = std::make_unique<TForm_PP_Order>();
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the purchase order window did not become active");
        return form;
    }
    int orders() { return f->count(QStringLiteral("pp_order")); }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        provider = f->scalar(QStringLiteral("select min(companyid) from aa_company where provider=1")).toInt();
        goods = f->scalar(QStringLiteral("select min(goodsid) from aa_goods")).toInt();
        goods2 = f->scalar(QStringLiteral("select min(goodsid) from aa_goods where goodsid > %1").arg(goods)).toInt();
        QVERIFY(provider > 0 && goods > 0 && goods2 > 0);
        // A supplier of its own and a material at a purchase price of 5, for the decimal
        // quantities below.
        f->db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, customer) values (7704, 'GY7704', '订货厂商', 1, 0);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, pprice) values (7751, 'CG7751', '订货小料', 2, 5);"));
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
    }

    // 保存新增: one AA_EditBill with the new order's lists; the server's row; a fresh window.
    void saveStoresTheOrder()
    {
        xh::test::Boxes boxes;
        QList<QJsonArray> saves;
        f->dm.ShareConn().setCallObserver([&](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill"))
                saves << params;
        });
        auto form = openForm();
        QVERIFY(!form->Edit1->text().isEmpty());
        QVERIFY(form->MaskEdit1->isBlank());
        form->setLookupValue(form->BoxProvider, provider, QStringLiteral("厂商"));
        QVERIFY(form->AddProductLine(ppProduct(goods, 2, 3.5)));
        QVERIFY(form->AddProductLine(ppProduct(goods2, 1, 10)));
        QVERIFY(form->AddProductLine(ppProduct(goods, 2, 99))); // picked again: 4 at the first price
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        QCOMPARE(form->LB_Qty->text(), QStringLiteral("总数量：5"));
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：24"));
        const int before = orders();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        f->dm.ShareConn().setCallObserver({});
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(saves.size(), 1);
        const QJsonArray head = saves[0][0].toArray();
        QCOMPARE(head[5].toString(), QStringLiteral("billdate,opid,totalamt,totalqty,providerid"));
        QCOMPARE(head[6].toString(), QStringLiteral("'%1',%2,24,5,%3")
                                         .arg(xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")))
                                         .arg(signIn().CurrentOperatorId)
                                         .arg(provider));
        QVERIFY(saves[0][4].isNull());
        QCOMPARE(orders(), before + 1);
        const QString id = f->scalar(QStringLiteral("select max(orderid) from pp_order")).toString();
        QCOMPARE(f->scalar(QStringLiteral("select billstate || '/' || totalamt || '/' || providerid from pp_order where orderid=") + id)
                     .toString(),
                 QStringLiteral("0/24/%1").arg(provider));
        QCOMPARE(f->scalar(QStringLiteral("select group_concat(goodsid || 'x' || qty || '~' || notqty || '@' || price, ' ') from "
                                          "(select * from pp_orderdetail where orderid=%1 order by orderdetailid)").arg(id))
                     .toString(),
                 QStringLiteral("%1x4~4@3.5 %2x1~1@10").arg(goods).arg(goods2));
        // The next order starts empty.
        QCOMPARE(form->ProviderId, 0);
        QCOMPARE(form->BoxProvider->currentText(), QString());
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：0"));
    }

    // 审核 stores the order audited; its lines are then in transit.
    void auditStoresItAudited()
    {
        xh::test::Boxes boxes;
        auto form = openForm();
        form->setLookupValue(form->BoxProvider, provider, QStringLiteral("厂商"));
        QVERIFY(form->AddProductLine(ppProduct(goods2, 5, 2)));
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(f->scalar(QStringLiteral("select billstate from pp_order where orderid=(select max(orderid) from pp_order)")).toInt(), 1);
        QVERIFY(f->scalar(QStringLiteral("select transitqty from v_pp_ordertransit where goodsid=%1").arg(goods2)).toDouble() >= 5);
    }

    // The 单价 ellipsis: the product's last purchase-order prices, newest first; the price
    // chosen goes into the line and the amount and totals follow. The 数量 cell has no popup.
    void priceHistoryFillsThePrice()
    {
        f->db().exec(QStringLiteral("insert into pp_order (orderid, billcode, billstate, billdate, opid, providerid) values (9001, 'PH1', 1, '2026-01-02', 1, ?1)"),
                     {provider});
        f->db().exec(QStringLiteral("insert into pp_orderdetail (orderid, goodsid, qty, price, amt, notqty) values (9001, ?1, 1, 4.25, 4.25, 1), "
                                    "(9001, ?1, 1, 6.5, 6.5, 1)"),
                     {goods2});
        auto form = openForm();
        form->setLookupValue(form->BoxProvider, provider, QStringLiteral("厂商"));
        QVERIFY(form->AddProductLine(ppProduct(goods2, 4, 1)));
        bool seen = false;
        QStringList prices;
        xh::test::whenModalOpens<TForm_AA_Price_Select2>(
            [&](TForm_AA_Price_Select2 *picker) {
                QCOMPARE(picker->GoodsId, goods2);
                QCOMPARE(picker->SelectMode, 0);
                for (int r = 0; r < picker->listRowCount(); ++r)
                    prices << picker->fieldText(r, QStringLiteral("price"));
                picker->selectRow(1);
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
            },
            &seen);
        form->DBGridEh2->selectCell(0, QStringLiteral("price"));
        QVERIFY(form->DBGridEh2->ellipsisButton()->isVisible());
        QTest::mouseClick(form->DBGridEh2->ellipsisButton(), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(prices.mid(0, 2), (QStringList{"6.5", "4.25"}));
        QCOMPARE(form->ClientDataSet2->asFloat(QStringLiteral("price")), 4.25);
        QCOMPARE(form->ClientDataSet2->asFloat(QStringLiteral("amt")), 17.0);
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：17"));
        // Another column: nothing opens.
        form->DBGridEh2EditButtonClick(QStringLiteral("qty"));
        QCOMPARE(form->ClientDataSet2->asFloat(QStringLiteral("price")), 4.25);
        f->db().exec(QStringLiteral("delete from pp_order where orderid=9001"));
    }

    // 修改单据: the loaded order; 保存 sends what changed and closes with Saved; an audited order
    // opens with both saves disabled; 审核 with nothing changed audits it.
    void editorSavesChanges()
    {
        xh::test::Boxes boxes;
        const int before = orders();
        {
            auto form = openForm();
            form->setLookupValue(form->BoxProvider, provider, QStringLiteral("厂商"));
            QVERIFY(form->AddProductLine(ppProduct(goods, 2, 3.5)));
            form->Edit2->setText(QStringLiteral("原备注"));
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        }
        QCOMPARE(orders(), before + 1);
        const int id = f->scalar(QStringLiteral("select max(orderid) from pp_order")).toInt();
        QList<QJsonArray> saves;
        f->dm.ShareConn().setCallObserver([&](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill"))
                saves << params;
        });
        {
            TForm_PP_Order editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            QApplication::processEvents();
            QCOMPARE(editor.Edit2->text(), QStringLiteral("原备注"));
            QCOMPARE(editor.ProviderId, provider);
            QCOMPARE(editor.ClientDataSet2->recordCount(), 1);
            QVERIFY(editor.BitBtn1->isEnabled());
            QApplication::setActiveWindow(&editor);
            QVERIFY(QTest::qWaitForWindowActive(&editor));
            xh::test::typeOver(editor.Edit2, QStringLiteral("it's"));
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            QCOMPARE(editor.Saved, 1);
        }
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves[0][0].toArray()[2].toString(), QStringLiteral("2"));
        QCOMPARE(saves[0][0].toArray()[6].toString(), QStringLiteral("remark='it''s'"));
        QCOMPARE(f->scalar(QStringLiteral("select remark from pp_order where orderid=%1").arg(id)).toString(), QStringLiteral("it's"));
        {
            // Nothing changed: 保存 sends nothing; 审核 sends mode 0 with the audit.
            TForm_PP_Order editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            QApplication::processEvents();
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            QCOMPARE(editor.Saved, 1);
            QCOMPARE(saves.size(), 1);
        }
        {
            TForm_PP_Order editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            QApplication::processEvents();
            QTest::mouseClick(editor.BitBtn2, Qt::LeftButton);
            QCOMPARE(editor.Saved, 1);
        }
        f->dm.ShareConn().setCallObserver({});
        QCOMPARE(saves.size(), 2);
        QCOMPARE(saves[1][0].toArray()[2].toString(), QStringLiteral("0"));
        QCOMPARE(saves[1][0].toArray()[8].toString(), QStringLiteral("1"));
        QCOMPARE(f->scalar(QStringLiteral("select billstate from pp_order where orderid=%1").arg(id)).toInt(), 1);
        {
            TForm_PP_Order editor(OpenMode::Edit);
            editor.BillId = id;
            editor.ViewOnly = 1;
            editor.show();
            QApplication::processEvents();
            QVERIFY(!editor.BitBtn1->isEnabled());
            QVERIFY(!editor.BitBtn2->isEnabled());
            QCOMPARE(editor.windowTitle(), QStringLiteral("单据明细"));
        }
        {
            // The editor has no "..." and no quick add: a name no supplier has stays as typed,
            // unasked, and names no supplier.
            TForm_PP_Order editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            QVERIFY(!editor.SpBCustomer1->isVisible());
            xh::test::typeNameAndLeave(editor.BoxProvider, QStringLiteral("无此厂商"));
            QCOMPARE(editor.ProviderId, 0);
        }
        QCOMPARE(boxes.shown, QStringList());
    }

    // What sends nothing: no supplier, no lines, 审核 without its right (even with 新增).
    void refusalsSendNothing()
    {
        auto form = openForm();
        const int before = orders();
        {
            xh::test::Boxes boxes;
            QVERIFY(form->AddProductLine(ppProduct(goods, 1, 1)));
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("厂商名称不能为空，请重新选择！")});
        }
        {
            xh::test::Boxes boxes;
            form->setLookupValue(form->BoxProvider, provider, QStringLiteral("厂商"));
            form->DeleteAllLinesClick();
            QCOMPARE(form->ClientDataSet2->recordCount(), 0);
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown.value(boxes.shown.size() - 1), QStringLiteral("明细不能为空，请新增！"));
        }
        {
            xh::test::Boxes boxes;
            xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1400104"));
            QVERIFY(form->AddProductLine(ppProduct(goods, 1, 1)));
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->采购管理->采购订单中添加【审核】权限！")});
        }
        {
            // A quantity far beyond every bound held by a line stops the save in the quantity
            // column's title: the column declares the server's bound of stock (a quantity below
            // 1000000), which the save holds every line to before anything is read from it, so
            // the line's amount is never reckoned from it; nothing is sent.
            xh::test::Boxes boxes;
            signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
            xh::data::ClientDataSet *lines = form->ClientDataSet2;
            lines->first();
            lines->edit();
            lines->setValue(QStringLiteral("qty"), 1e308);
            lines->setValue(QStringLiteral("price"), 10);
            lines->post();
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("数量超出范围（须小于1000000），请重新输入！")});
        }
        QCOMPARE(orders(), before);
    }

    // A figure typed into an order's line is read by its column's rule, the one the server holds
    // an order line to (a quantity above 0 and below the bound of stock, a price not below 0 and
    // below the bound of prices, four places at most): refused at the cell in the column's title
    // with the text kept, and again by 保存新增, which sends nothing; one it takes is stored as
    // typed, the open quantity with it.
    void aLineFigureIsTakenOrRefusedAtTheCell_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::addColumn<QString>("stored");  // taken: totalqty and the line's qty/notqty/price/amt
        QTest::newRow("数量 99999999999") << "qty" << "99999999999" << "数量超出范围（须小于1000000），请重新输入！" << "";
        QTest::newRow("数量 1.23456") << "qty" << "1.23456" << "数量最多保留4位小数，请重新输入！" << "";
        QTest::newRow("数量 -5") << "qty" << "-5" << "数量必须大于0，请重新输入！" << "";
        QTest::newRow("单价 50000") << "price" << "50000" << "单价超出范围（须小于50000），请重新输入！" << "";
        QTest::newRow("单价 1e3") << "price" << "1e3" << "单价不是有效的数字，请重新输入！" << "";
        QTest::newRow("数量 1,000") << "qty" << "1,000" << "" << "1000 1000/1000/5/5000";
    }
    void aLineFigureIsTakenOrRefusedAtTheCell()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        const xh::test::AmountPlaces places(2);
        auto form = openForm();
        xh::test::typeNameAndLeave(form->BoxProvider, QStringLiteral("订货厂商"));
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select1>(form->SpeedButton1, QStringLiteral("CG7751"), QString()));
        const int before = orders();
        xh::test::Boxes boxes;
        xh::test::typeIntoLineCell(form->DBGridEh2, 0, field, typed);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.shown, QStringList());
            xh::test::clickWithNoBox<xh::test::Boxes>(form->BitBtn1);
            QCOMPARE(orders(), before + 1);
            QCOMPARE(f->scalar(QStringLiteral("select totalqty || ' ' || (select qty || '/' || notqty || '/' || price || '/' || amt from "
                                              "pp_orderdetail d where d.orderid = o.orderid) from pp_order o where orderid = "
                                              "(select max(orderid) from pp_order)"))
                         .toString(),
                     stored);
            return;
        }
        xh::test::refusedInItsCellAndBySave(form->DBGridEh2, form->BitBtn1, boxes, typed, refusal);
        QCOMPARE(orders(), before);
    }

    // A product picked twice into an order, 0.1 then 0.2: one line of 0.3 (1.5 at 5), all of it
    // open, which 保存新增 stores and 审核 stores audited.
    void orderOfAProductPickedTwice_data()
    {
        xh::test::addSavedAndAuditedRows();
    }
    void orderOfAProductPickedTwice()
    {
        QFETCH(bool, audit);
        const xh::test::AmountPlaces places(2);
        auto form = openForm();
        xh::test::typeNameAndLeave(form->BoxProvider, QStringLiteral("订货厂商"));
        QString total;
        xh::test::pickTwiceAndPress<TForm_AA_Goods_Select1, xh::test::Boxes>(*form, QStringLiteral("CG7751"), audit, &total);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(total, QStringLiteral("总数量：0.3/总金额：1.5"));
        QCOMPARE(f->scalar(QStringLiteral("select billstate || '/' || totalqty || '/' || totalamt || '/' || (select group_concat(qty || '~' "
                                          "|| notqty || '=' || amt) from pp_orderdetail d where d.orderid = o.orderid) from pp_order o "
                                          "where orderid = (select max(orderid) from pp_order where providerid = 7704)"))
                     .toString(),
                 QStringLiteral("%1/0.3/1.5/0.3~0.3=1.5").arg(audit ? 1 : 0));
    }

    // 业务部门 财务部 and 业务员 赵会计 (no salesman) typed, saved by a click on 保存新增 or by Alt+S
    // straight from 业务员: "该业务员不存在…" with the focus in 业务员, never in 厂商名称; the
    // correction typed there (the name emptied) leaves the supplier as chosen, and the order
    // is then stored with him, the department and no salesman.
    void aSalesmanRefusedKeepsTheFocusInHisBox_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("clicked") << false;
        QTest::newRow("Alt+S") << true;
    }
    void aSalesmanRefusedKeepsTheFocusInHisBox()
    {
        QFETCH(bool, byKey);
        auto form = openForm();
        xh::test::typeNameAndLeave(form->BoxProvider, QStringLiteral("订货厂商"));
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select1>(form->SpeedButton1, QStringLiteral("CG7751"), QStringLiteral("2")));
        xh::test::typeNameAndLeave(form->BoxDepartment, QStringLiteral("财务部"));
        xh::test::clickInto(form->BoxSalesman);
        xh::test::enterText(form->BoxSalesman, QStringLiteral("赵会计"), false);
        const int before = orders();
        xh::test::Boxes boxes(DialogAnswer::No);
        xh::test::press(form->BitBtn1, byKey ? xh::test::PressedBy::Key : xh::test::PressedBy::Mouse);
        QTRY_COMPARE(boxes.shown, QStringList{QStringLiteral("该业务员不存在，请重新选择！")});
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("该业务员不存在，请重新选择！")});
        QCOMPARE(orders(), before);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->BoxSalesman));
        QCOMPARE(form->BoxSalesman->currentText(), QStringLiteral("赵会计"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(form->BoxSalesman->currentText(), QString());
        QCOMPARE(form->BoxProvider->currentText(), QStringLiteral("订货厂商"));
        QCOMPARE(form->ProviderId, 7704);
        xh::test::press(form->BitBtn1, byKey ? xh::test::PressedBy::Key : xh::test::PressedBy::Mouse);
        QTRY_COMPARE(orders(), before + 1);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(f->scalar(QStringLiteral("select providerid || '/' || departmentid || '/' || ifnull(salesmanid, '-') from pp_order "
                                          "where orderid=(select max(orderid) from pp_order)"))
                     .toString(),
                 QStringLiteral("7704/4/-"));
    }
};

// Under the client's own application object: an accelerator acts as a click.
XH_TEST_MAIN_APP(TstPpOrderForm, Application)
#include "tst_pporderform.moc"
