// 采购开单 and its 修改单据 offscreen against the real server. Taking order lines through 引用单据 ->
// 引用采购订单 (the real picker): a line of 10 of which 4 were received becomes a line of 6, taking
// it again adds nothing, another supplier's lines only after the question. The checks that
// send nothing, each with its text. 审核 of a receipt from the window posts stock at each
// line's warehouse, the order's taken quantity, the payable with 本次现结 settled of it and
// the cash;
// 审核 of a partial return from the window reverses that part; unauditing both restores all.
// The editor: the stored bill, 保存 of what changed, the viewer and an audited bill locked; the
// stock editor's 查看引用的原始单据>> opens the purchase bill; basket rows merge by product and
// warehouse; an order line without a warehouse stays without one until the operator gives it
// one; the print styles of receipts and returns offered together, whatever the bill type.
#include "dictionaryfixture.h"
#include "listticks.h"
#include "modal.h"
#include "pickinput.h"
#include "posteddebt.h"
#include "providertaken.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/bill/BillLineStores.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/pickers/Aa_company_edit1.h"
#include "client/pickers/Aa_goods_select1.h"
#include "client/purchasing/Pp_order_select1.h"
#include "client/purchasing/Pp_purchase.h"
#include "client/purchasing/Pp_purchase_select1.h"
#include "client/purchasing/PurchasingRegistration.h"
#include "client/stock/St_inout.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace xh::client;

namespace {

// The ids of this test's own rows.
constexpr int ppSupplier = 7701, ppOtherSupplier = 7702, ppGoods = 7712, ppGoods2 = 7713, ppStore = 7771, ppStore2 = 7772;
constexpr int ppOrderLine = 7601, ppOtherOrderLine = 7602;

QVariantMap ppBasketRow(int goodsId, int storeId, const QString &store, double qty, double price)
{
    return {{QStringLiteral("goodsid"), goodsId}, {QStringLiteral("storeid"), storeId}, {QStringLiteral("store"), store},
            {QStringLiteral("tablecode"), QStringLiteral("CP%1").arg(goodsId)}, {QStringLiteral("name"), QStringLiteral("产品%1").arg(goodsId)},
            {QStringLiteral("qty"), qty}, {QStringLiteral("price"), price}};
}

} // namespace

class TstPpPurchaseForm : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    QList<QJsonArray> saves;

    std::unique_ptr<TForm_PP_Purchase> openForm()
    {
        auto form = std::make_unique<TForm_PP_Purchase>();
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the purchase bill window did not become active");
        return form;
    }
    QString text(const QString &sql) { return f->scalar(sql).toString(); }
    int bills() { return f->count(QStringLiteral("pp_purchase")); }
    // Everything the bills move: stock of the two products per warehouse, the order line's
    // taken and open quantities, what is open of the supplier's payables, the cash account, the
    // in/out bills.
    QString books()
    {
        return text(QStringLiteral(
            "select 'stock ' || coalesce((select group_concat(s, ',') from (select goodsid || '@' || storeid || '=' || (stock * 1.0) as s "
            "from aa_partstore where goodsid in (7712, 7713) and stock <> 0 order by goodsid, storeid)), '') "
            "|| ' order ' || (select (referqty * 1.0) || '/' || (notqty * 1.0) from pp_orderdetail where orderdetailid = 7601) "
            "|| ' payable ' || coalesce((select group_concat(t, ',') from (select ((totalamt - referamt) * 1.0) as t from ac_counteract "
            "where companyid = 7701 and billtype = 1 order by counteractid)), '') "
            "|| coalesce(' receivable ' || (select group_concat(t, ',') from (select ((totalamt - referamt) * 1.0) as t from ac_counteract "
            "where companyid = 7701 and billtype = 0 order by counteractid)), '') "
            "|| ' account ' || coalesce((select sum(amt) * 1.0 from ac_accountmove where chargeaccountid = 7771), 0) "
            "|| ' inout ' || (select count(*) from st_inout where referbilltype in (1, 21) and referbillid in (select purchaseid from pp_purchase where providerid = 7701))"));
    }
    // 引用单据 -> 引用采购订单 as its user takes order lines: the entry chosen from 引用单据's
    // menu; in the picker that opens the keyword typed over and searched (查询), every row it
    // lists ticked with a click on its check box, 确定.
    void takeFromOrders(TForm_PP_Purchase &form, const QString &keyword, bool *seen)
    {
        xh::test::whenModalOpens<TForm_PP_Order_Select1>(
            [keyword](TForm_PP_Order_Select1 *picker) {
                xh::test::typeOver(picker->Edit1, keyword, false);
                QTest::mouseClick(picker->SpeedButton3, Qt::LeftButton);
                for (int r = 0; r < picker->listRowCount(); ++r)
                    QTest::mouseClick(picker->ListView1->viewport(), Qt::LeftButton, {}, xh::test::checkBoxOfRow(picker->ListView1, r));
                QCOMPARE(picker->TickedCount(), picker->listRowCount());
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
            },
            seen);
        xh::test::chooseFromMenu(form.SpdOperator, QStringLiteral("引用采购订单"));
    }
    void unaudit(qint64 id)
    {
        const QJsonArray r = ShareDM1->ServerProxy().AA_NoPassDelBill(
            QJsonArray{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QString::number(id), QString::number(signIn().CurrentOperatorId)});
        QCOMPARE(r.at(0).toString(), QString());
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        f->db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, customer) values (7701, 'GY7701', '宏达材料', 1, 0), "
            "(7702, 'GY7702', '另一厂商', 1, 0);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (7712, 'CP7712', '户外喷绘布', 2), (7713, 'CP7713', '亚克力板', 2);"
            "insert into aa_store (storeid, name) values (7771, '一号仓'), (7772, '二号仓');"
            "insert into aa_chargeaccount (chargeaccountid, name) values (7771, '采购现金');"
            "insert into aa_chargetype (chargetypeid, name, chargeaccountid) values (7771, '采购现结', 7771);"
            "insert into pp_order (orderid, billcode, billstate, termflag, billdate, opid, providerid) values "
            " (7501, 'CG-7501', 1, 0, '2026-05-01', 1, 7701), (7502, 'CG-7502', 1, 0, '2026-05-01', 1, 7702);"
            "insert into pp_orderdetail (orderdetailid, orderid, goodsid, storeid, qty, referqty, notqty, price, amt, stopflag) values "
            " (7601, 7501, 7712, 7771, 10, 4, 6, 5, 50, 0), (7602, 7502, 7713, null, 3, 0, 3, 2, 6, 0);"
            // A supplier of its own and a material kept in 一号仓 at a purchase price of 5, for
            // the decimal quantities below.
            "insert into aa_company (companyid, tablecode, name, provider, customer) values (7703, 'GY7703', '小料厂商', 1, 0);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, storeid, pprice) values (7741, 'CG7741', '采购小料', 2, 7771, 5);"
            // Its order of 1, of which 0.9 came in.
            "insert into pp_order (orderid, billcode, billstate, termflag, billdate, opid, providerid) values "
            " (7509, 'CG-7509', 1, 0, '2026-05-01', 1, 7703);"
            "insert into pp_orderdetail (orderdetailid, orderid, goodsid, storeid, qty, referqty, notqty, price, amt, stopflag) values "
            " (7609, 7509, 7741, 7771, 1, 0.9, 0.1, 5, 5, 0);"));
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
    }

    // The menu entry 采购开单 (N73) makes this window.
    void menuEntryMakesTheEntry()
    {
        FormRegistry r;
        RegisterPurchasingForms(r);
        const FormEntry *entry = r.find(QStringLiteral("N73"));
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        auto *form = qobject_cast<TForm_PP_Purchase *>(made.get());
        QVERIFY(form);
        QVERIFY(!form->IsEditor());
        QCOMPARE(form->windowTitle(), QStringLiteral("采购开单"));
    }

    // 引用采购订单: 10 with 4 received is taken as 6 at the order line's warehouse and price,
    // with the order's supplier; taking it again adds nothing.
    void takingAnOrderLine()
    {
        xh::test::Boxes boxes;
        auto form = openForm();
        QVERIFY(!form->MenuItem2->isEnabled());
        bool seen = false;
        takeFromOrders(*form, QStringLiteral("CG-7501"), &seen);
        QVERIFY(seen);
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QCOMPARE(lines.recordCount(), 1);
        lines.first();
        QCOMPARE(lines.value(QStringLiteral("qty")).toDouble(), 6.0);
        QCOMPARE(lines.value(QStringLiteral("amt")).toDouble(), 30.0);
        QCOMPARE(lines.value(QStringLiteral("referbillid")).toInt(), ppOrderLine);
        QCOMPARE(lines.value(QStringLiteral("referbilltype")).toInt(), 1);
        QCOMPARE(lines.value(QStringLiteral("storeid")).toInt(), ppStore);
        QCOMPARE(lines.value(QStringLiteral("by_goodsstore")).toString(), QStringLiteral("一号仓"));
        QCOMPARE(lines.value(QStringLiteral("by_referbillcode")).toString(), QStringLiteral("CG-7501"));
        QCOMPARE(form->ProviderId, ppSupplier);
        QCOMPARE(form->BoxProvider->currentText(), QStringLiteral("宏达材料"));
        QCOMPARE(form->LB_Qty->text(), QStringLiteral("总数量：6"));
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：30"));
        takeFromOrders(*form, QStringLiteral("CG-7501"), &seen);
        QVERIFY(seen);
        QCOMPARE(lines.recordCount(), 1);
        QCOMPARE(form->LB_Qty->text(), QStringLiteral("总数量：6"));
        QCOMPARE(boxes.shown, QStringList());
    }

    // An order line that names no warehouse stays without one, whatever the product's default
    // warehouse: 保存新增 asks for it ("明细中仓库不能为空，请添加！") with the line's 仓库 cell current
    // and the focus in the lines, and sends nothing; the warehouse chosen through the cell's
    // button (选择仓库, its name typed and 确定), the bill saves with it.
    void anOrderLineWithoutAWarehouseStaysWithout()
    {
        f->db().execScript(QStringLiteral(
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, storeid) values (7714, 'CP7714', '铝型材', 2, 7772);"
            "insert into pp_order (orderid, billcode, billstate, termflag, billdate, opid, providerid) values "
            " (7503, 'CG-7503', 1, 0, '2026-05-01', 1, 7701);"
            "insert into pp_orderdetail (orderdetailid, orderid, goodsid, storeid, qty, referqty, notqty, price, amt, stopflag) values "
            " (7603, 7503, 7714, null, 4, 0, 4, 3, 12, 0);"));
        xh::test::Boxes boxes;
        auto form = openForm();
        bool seen = false;
        takeFromOrders(*form, QStringLiteral("CG-7503"), &seen);
        QVERIFY(seen);
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QCOMPARE(lines.recordCount(), 1);
        lines.first();
        QCOMPARE(lines.value(QStringLiteral("storeid")).toInt(), 0);
        QCOMPARE(lines.value(QStringLiteral("by_goodsstore")).toString(), QString());
        QCOMPARE(lines.value(QStringLiteral("qty")).toDouble(), 4.0);
        const int before = bills();
        QApplication::setActiveWindow(form.get()); // back on the window the picker closed over
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("明细中仓库不能为空，请添加！")});
        QCOMPARE(bills(), before);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->DBGridEh2));
        QCOMPARE(form->DBGridEh2->currentIndex().row(), 0);
        QCOMPARE(form->DBGridEh2->currentField(), QStringLiteral("by_goodsstore"));
        xh::test::whenModalOpens<TForm_AA_Store_Select2>(
            [](TForm_AA_Store_Select2 *picker) {
                xh::test::typeOver(picker->Edit3, QStringLiteral("一号仓"), false);
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
            },
            &seen);
        QTRY_VERIFY(form->DBGridEh2->ellipsisButton()->isVisible());
        QTest::mouseClick(form->DBGridEh2->ellipsisButton(), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(lines.value(QStringLiteral("by_goodsstore")).toString(), QStringLiteral("一号仓"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(bills(), before + 1);
        QCOMPARE(text(QStringLiteral("select storeid from pp_purchasedetail where goodsid=7714")), QString::number(ppStore));
    }

    // Lines of another supplier's order replace the chosen supplier only after the question.
    void anotherSuppliersLinesAsk()
    {
        auto form = openForm();
        form->setLookupValue(form->BoxProvider, ppSupplier, QStringLiteral("宏达材料"));
        const QString question = QStringLiteral("询问|引用单据的厂商（另一厂商）与当前厂商（宏达材料）不同，是否替换当前厂商？");
        bool seen = false;
        {
            xh::test::Boxes no(DialogAnswer::No);
            takeFromOrders(*form, QStringLiteral("CG-7502"), &seen);
            QVERIFY(seen);
            QCOMPARE(no.shown, QStringList{question});
            QCOMPARE(form->ClientDataSet2->recordCount(), 0);
            QCOMPARE(form->ProviderId, ppSupplier);
        }
        {
            xh::test::Boxes yes(DialogAnswer::Yes);
            takeFromOrders(*form, QStringLiteral("CG-7502"), &seen);
            QCOMPARE(yes.shown, QStringList{question});
            QCOMPARE(form->ClientDataSet2->recordCount(), 1);
            QCOMPARE(form->ProviderId, ppOtherSupplier);
        }
        // That order line names no warehouse: the save asks for one and sends nothing.
        xh::test::Boxes boxes;
        const int before = bills();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("明细中仓库不能为空，请添加！")});
        QCOMPARE(bills(), before);
    }

    // A supplier name that no supplier has: 新增资料 after the question, the new supplier
    // chosen with no debt; the editor empties the name instead.
    void unknownSupplierQuickAdd()
    {
        auto form = openForm();
        const QString name = QStringLiteral("新到厂商甲");
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Company_Edit1>(
            [](TForm_AA_Company_Edit1 *dialog) {
                QVERIFY(dialog->CheckBox2->isChecked());
                QVERIFY(!dialog->CheckBox2->isEnabled());
                QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
            },
            &seen);
        xh::test::Boxes boxes(DialogAnswer::Yes);
        form->BoxProvider->setFocus();
        // Typed through the input method, as Chinese is.
        QInputMethodEvent typed;
        typed.setCommitString(name);
        QApplication::sendEvent(form->BoxProvider->lineEdit(), &typed);
        QCOMPARE(form->BoxProvider->currentText(), name);
        form->Edit2->setFocus();
        QApplication::processEvents();
        QVERIFY(seen);
        QCOMPARE(boxes.shown.value(0), QStringLiteral("询问|该厂商资料不存在，是否新增？"));
        const int added = f->scalar(QStringLiteral("select companyid from aa_company where name=?1 and provider=1"), {name}).toInt();
        QVERIFY(added > 0);
        QCOMPARE(form->ProviderId, added);
        QCOMPARE(form->BoxProvider->currentText(), name);
        QCOMPARE(form->Edit6->text(), QStringLiteral("0"));
    }

    // 厂商欠款 of a supplier taken typed into 厂商名称 or through the picker is what the books
    // say he is owed (his ap), not the 往来余款 that nothing keeps.
    void theSuppliersDebtIsWhatTheBooksKeep_data()
    {
        QTest::addColumn<bool>("picker");
        QTest::newRow("typed") << false;
        QTest::newRow("picker") << true;
    }
    void theSuppliersDebtIsWhatTheBooksKeep()
    {
        QFETCH(bool, picker);
        f->db().exec(QStringLiteral("insert or ignore into aa_company (companyid, tablecode, name, provider, balance) values "
                                    "(7703, 'GY7703', '欠款厂商', 1, -3)"));
        const xh::test::PostedDebt debt(f->db(), 7703, 1, "66.5");
        auto form = openForm();
        xh::test::takeProvider(form->BoxProvider, form->SpBCustomer1, QStringLiteral("GY7703"), picker);
        QCOMPARE(form->ProviderId, 7703);
        QCOMPARE(form->Edit6->text(), QStringLiteral("66.5"));
    }

    // The checks before a save, in order; each shows its text and sends nothing.
    void checksRefuse_data()
    {
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("chargeType");
        QTest::addColumn<bool>("chargeDate");
        QTest::addColumn<int>("lines"); // 0 none, 1 with a warehouse, 2 the second without
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("audit");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no supplier") << false << "0" << false << false << 1 << "" << false << "厂商名称不能为空，请重新选择！";
        QTest::newRow("paid now above the total") << true << "50" << true << true << 1 << "" << false << "本次现结金额(50)大于总金额(40)！";
        QTest::newRow("paid now without a settlement type") << true << "10" << false << true << 1 << "" << false << "结算方式不能为空！";
        QTest::newRow("paid now without a settlement date") << true << "10" << true << false << 1 << "" << true << "结算日期不能为空！";
        QTest::newRow("no line") << true << "0" << false << false << 0 << "" << false << "明细不能为空，请新增！";
        QTest::newRow("a line without warehouse") << true << "0" << false << false << 2 << "" << false << "明细中仓库不能为空，请添加！";
        QTest::newRow("no right to add") << true << "0" << false << false << 1 << "1400308" << false
                                         << "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->采购管理->采购开单中添加【新增】权限！";
        QTest::newRow("no right to audit") << true << "0" << false << false << 1 << "1400304" << true
                                           << "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->采购管理->采购开单中添加【审核】权限！";
    }
    void checksRefuse()
    {
        QFETCH(bool, supplier);
        QFETCH(QString, paid);
        QFETCH(bool, chargeType);
        QFETCH(bool, chargeDate);
        QFETCH(int, lines);
        QFETCH(QString, rights);
        QFETCH(bool, audit);
        QFETCH(QString, refusal);
        auto form = openForm();
        if (supplier)
            form->setLookupValue(form->BoxProvider, ppSupplier, QStringLiteral("宏达材料"));
        if (lines >= 1)
            QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods, ppStore, QStringLiteral("一号仓"), 4, 10)));
        if (lines == 2)
            QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods2, 0, QString(), 1, 0)));
        QTest::mouseClick(form->Edit3, Qt::LeftButton);
        form->Edit3->selectAll();
        QTest::keyClicks(form->Edit3, paid);
        if (chargeType)
            form->setLookupValue(form->BoxChargetype, 7771, QStringLiteral("采购现结"));
        if (chargeDate)
            form->MaskEdit1->setDateText(QStringLiteral("2026-05-02"));
        if (!rights.isEmpty())
            xh::test::DictionaryFixture::operatorWithRights(rights);
        saves.clear();
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill"))
                saves << params;
        });
        xh::test::Boxes boxes;
        QTest::mouseClick(audit ? form->BitBtn2 : form->BitBtn1, Qt::LeftButton);
        f->dm.ShareConn().setCallObserver({});
        QCOMPARE(boxes.shown, QStringList{refusal});
        QCOMPARE(saves.size(), 0);
        // Nothing on screen is lost.
        QCOMPARE(form->ClientDataSet2->recordCount(), lines);
    }

    // The total the paid-now check compares with is the lines' exact sum: lines of 0.1 and 0.7
    // make 0.8 (their doubles add to 0.7999…), so 0.8 paid now is no more than the total.
    void paidNowUpToTheExactTotal()
    {
        // Amounts kept to cents, as the account set keeps them.
        const int places = signIn().AmtPoint;
        signIn().AmtPoint = 2;
        const auto restore = qScopeGuard([places] { signIn().AmtPoint = places; });
        auto form = openForm();
        form->setLookupValue(form->BoxProvider, ppSupplier, QStringLiteral("宏达材料"));
        QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods, ppStore, QStringLiteral("一号仓"), 1, 0.1)));
        QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods2, ppStore, QStringLiteral("一号仓"), 1, 0.7)));
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：0.8"));
        QCOMPARE(form->TotalAmt, 0.8);
        form->Edit3->setText(QStringLiteral("0.8"));
        form->setLookupValue(form->BoxChargetype, 7771, QStringLiteral("采购现结"));
        form->MaskEdit1->setDateText(QStringLiteral("2026-05-02"));
        const int before = bills();
        xh::test::Boxes boxes;
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(bills(), before + 1);
        QCOMPARE(text(QStringLiteral("select (totalamt * 1.0) || '/' || (payamt * 1.0) from pp_purchase where purchaseid=(select max(purchaseid) from pp_purchase)")),
                 QStringLiteral("0.8/0.8"));
    }

    // A paid-now text is never replaced when the box is left for another: one that is no amount of
    // at least 0 is kept and refused in the box's caption, the focus back in it; an amount grouped
    // in thousands is read as meant; an emptied box holds 0.
    void paidNowLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("negative") << "-5" << "-5" << "本次现结不能小于0，请重新输入！";
        QTest::newRow("no number") << "abc" << "abc" << "本次现结不是有效的金额，请重新输入！";
        QTest::newRow("grouped in thousands") << "1,000" << "1000" << "";
        QTest::newRow("emptied") << "" << "0" << "";
    }
    void paidNowLeft()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, refusal);
        auto form = openForm();
        xh::test::Boxes boxes;
        QTest::mouseClick(form->Edit3, Qt::LeftButton);
        QTRY_VERIFY(form->Edit3->hasFocus());
        form->Edit3->selectAll();
        QTest::keyClick(form->Edit3, Qt::Key_Delete);
        QTest::keyClicks(form->Edit3, typed);
        QTest::keyClick(form->Edit3, Qt::Key_Tab);
        QCOMPARE(form->Edit3->text(), kept);
        QCOMPARE(boxes.shown, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        if (refusal.isEmpty())
            QVERIFY(!form->Edit3->hasFocus());
        else
            QTRY_VERIFY(form->Edit3->hasFocus());
    }

    // A figure typed into a line is read by its column's rule, the one the server holds the line
    // to: a quantity above 0 and below the bound of stock, a price not below 0 and below the bound
    // of prices (a receipt's, the price stock enters at, as a return's), four places at most. A figure the column
    // refuses is refused at the cell in the column's title with the text kept, and again by
    // 保存新增, which sends nothing (never "totalqty的值不正确…" from the server); one it takes is
    // stored as typed, the bill's totals with it.
    void aLineFigureIsTakenOrRefusedAtTheCell_data()
    {
        QTest::addColumn<int>("billType"); // 0 采购入库, 1 采购退货
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::addColumn<QString>("stored");  // taken: totalqty/totalamt and the line's qty/price/amt
        QTest::newRow("数量 1.23456") << 0 << "qty" << "1.23456" << "数量最多保留4位小数，请重新输入！" << "";
        QTest::newRow("数量 99999999999") << 0 << "qty" << "99999999999" << "数量超出范围（须小于1000000），请重新输入！" << "";
        QTest::newRow("数量 -5") << 0 << "qty" << "-5" << "数量必须大于0，请重新输入！" << "";
        QTest::newRow("数量 1,5") << 0 << "qty" << "1,5" << "数量不是有效的数字，请重新输入！" << "";
        QTest::newRow("单价 50000") << 0 << "price" << "50000" << "单价超出范围（须小于50000），请重新输入！" << "";
        QTest::newRow("单价 95%") << 0 << "price" << "95%" << "单价不是有效的数字，请重新输入！" << "";
        QTest::newRow("退货 单价 -1") << 1 << "price" << "-1" << "单价不能小于0，请重新输入！" << "";
        QTest::newRow("数量 1,000") << 0 << "qty" << "1,000" << "" << "1000/10000 1000/10/10000";
        QTest::newRow("数量 0.1") << 0 << "qty" << "0.1" << "" << "0.1/1 0.1/10/1";
        QTest::newRow("单价 2.675") << 0 << "price" << "2.675" << "" << "4/10.7 4/2.675/10.7";
        // A return's price is held to the bound of prices as a receipt's is, so that no check of
        // a colleague's return turns on a price hidden from him (docs/BOOKS.md).
        QTest::newRow("退货 单价 50000") << 1 << "price" << "50000" << "单价超出范围（须小于50000），请重新输入！" << "";
        QTest::newRow("退货 单价 49999.9999") << 1 << "price" << "49999.9999" << "" << "4/200000 4/49999.9999/200000";
    }
    void aLineFigureIsTakenOrRefusedAtTheCell()
    {
        QFETCH(int, billType);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        const xh::test::AmountPlaces places(2);
        auto form = openForm();
        if (billType == 1)
            xh::test::chooseItem(form->BoxBillType, QStringLiteral("采购退货"));
        form->setLookupValue(form->BoxProvider, ppSupplier, QStringLiteral("宏达材料"));
        QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods, ppStore, QStringLiteral("一号仓"), 4, 10)));
        saves.clear();
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill"))
                saves << params;
        });
        const auto unobserved = qScopeGuard([this] { f->dm.ShareConn().setCallObserver({}); });
        xh::test::Boxes boxes;
        xh::test::typeIntoLineCell(form->DBGridEh2, 0, field, typed);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.shown, QStringList());
            xh::test::clickWithNoBox<xh::test::Boxes>(form->BitBtn1);
            QCOMPARE(saves.size(), 1);
            QCOMPARE(text(QStringLiteral("select totalqty || '/' || totalamt || ' ' || (select qty || '/' || price || '/' || amt from "
                                         "pp_purchasedetail d where d.purchaseid = p.purchaseid) from pp_purchase p where purchaseid = "
                                         "(select max(purchaseid) from pp_purchase)")),
                     stored);
            return;
        }
        xh::test::refusedInItsCellAndBySave(form->DBGridEh2, form->BitBtn1, boxes, typed, refusal);
        QCOMPARE(saves.size(), 0);
    }

    // 新增 before a supplier is chosen, on a receipt and on a return (its type chosen first, as
    // its user chooses it), with the focus in the lines: "请先选择厂商名称！" on the real box,
    // answered by Return, and the focus then in 厂商名称 (once the window is back, on a desktop
    // as offscreen), nothing added; the supplier typed where the focus is, 新增 again opens the
    // picker and its product is the bill's line.
    void addingALineAsksForTheSupplierFirst_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("采购入库") << QStringLiteral("采购入库");
        QTest::newRow("采购退货") << QStringLiteral("采购退货");
    }
    void addingALineAsksForTheSupplierFirst()
    {
        QFETCH(QString, type);
        auto form = openForm();
        if (form->BoxBillType->currentText() != type)
            xh::test::chooseItem(form->BoxBillType, type);
        QCOMPARE(form->BoxBillType->currentText(), type);
        QTest::mouseClick(form->DBGridEh2->viewport(), Qt::LeftButton, {}, form->DBGridEh2->viewport()->rect().center());
        QTRY_VERIFY(form->DBGridEh2->hasFocus());
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("请先选择厂商名称！")});
        }
        QTRY_VERIFY2(QApplication::focusWidget() == form->BoxProvider->lineEdit() || QApplication::focusWidget() == form->BoxProvider,
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("no focus")));
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        xh::test::enterText(form->BoxProvider, QStringLiteral("小料厂商"), false);
        QTest::keyClick(form->BoxProvider->lineEdit(), Qt::Key_Tab);
        QTRY_COMPARE(form->ProviderId, 7703);
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select1>(form->SpeedButton1, QStringLiteral("CG7741"), QStringLiteral("2")));
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        form->ClientDataSet2->first();
        QCOMPARE(form->ClientDataSet2->value(QStringLiteral("goodsid")).toInt(), 7741);
        QCOMPARE(form->ClientDataSet2->value(QStringLiteral("qty")).toDouble(), 2.0);
        QCOMPARE(form->BillType(), type == QStringLiteral("采购退货") ? 1 : 0);
    }

    // A basket row of a product on the bill in another warehouse is a line of its own; in the
    // same warehouse it adds to the line.
    void basketMergesByWarehouse()
    {
        auto form = openForm();
        form->setLookupValue(form->BoxProvider, ppSupplier, QStringLiteral("宏达材料"));
        QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods, ppStore, QStringLiteral("一号仓"), 2, 2)));
        QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods, ppStore2, QStringLiteral("二号仓"), 3, 2)));
        QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods, ppStore, QStringLiteral("一号仓"), 2, 9))); // keeps the line's price
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QCOMPARE(lines.recordCount(), 2);
        QStringList got;
        for (int r = 0; r < lines.recordCount(); ++r)
            got << QStringLiteral("%1x%2=%3")
                       .arg(lines.valueAt(r, lines.fieldIndex(QStringLiteral("storeid"))).toInt())
                       .arg(lines.valueAt(r, lines.fieldIndex(QStringLiteral("qty"))).toDouble())
                       .arg(lines.valueAt(r, lines.fieldIndex(QStringLiteral("amt"))).toDouble());
        QCOMPARE(got, (QStringList{QStringLiteral("7771x4=8"), QStringLiteral("7772x3=6")}));
    }

    // 单据类型: the type shown chosen again keeps the lines; a return drops them and offers
    // 引用采购入库单 instead of 引用采购订单; 打印样式 holds the styles of 采购入库单 and 采购退货单
    // together whatever the type (the style chosen decides the template), and keeps the one
    // chosen across a change of the type and a new bill.
    void billTypeSwitch()
    {
        {
            xh::server::Database print(QDir(f->appDir.path()).filePath(QStringLiteral("print.mdb")));
            print.execScript(QStringLiteral(
                "delete from PrintConfig where flag1=0;"
                "insert into PrintConfig (stylename, defaultstyle, PrintFile, curno, flag1, flag2, qty) values "
                "('采购订单', -1, 'pp_order1.fr3', 1, 0, 0, 1), ('采购入库单', -1, 'pp_purchase1.fr3', 2, 0, 1, 1),"
                "('采购退货单', -1, 'pp_purchase2.fr3', 3, 0, 2, 1);"));
        }
        const auto styles = [](const TForm_PP_Purchase &form) {
            QStringList names;
            for (int i = 0; i < form.BoxPrintStyle->count(); ++i)
                names << form.BoxPrintStyle->itemText(i);
            return names;
        };
        const QStringList both{QStringLiteral("采购入库单"), QStringLiteral("采购退货单")};
        auto form = openForm();
        QCOMPARE(styles(*form), both);
        xh::test::chooseItem(form->BoxPrintStyle, QStringLiteral("采购退货单"));
        form->setLookupValue(form->BoxProvider, ppSupplier, QStringLiteral("宏达材料"));
        QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods, ppStore, QStringLiteral("一号仓"), 2, 1.5)));
        // The type shown chosen again from the list: the lines stay.
        form->BoxBillType->showPopup();
        QAbstractItemView *list = form->BoxBillType->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->window()->isVisible());
        QCOMPARE(form->BillType(), 0);
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：3"));
        form->BoxBillType->setFocus();
        QTest::keyClick(form->BoxBillType, Qt::Key_Down);
        QCOMPARE(form->BillType(), 1);
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：0"));
        QVERIFY(!form->MenuItem1->isEnabled());
        QVERIFY(form->MenuItem2->isEnabled());
        QCOMPARE(styles(*form), both);
        QCOMPARE(form->BoxPrintStyle->currentText(), QStringLiteral("采购退货单"));
        QCOMPARE(form->ProviderId, ppSupplier);
        QTest::keyClick(form->BoxBillType, Qt::Key_Up);
        QCOMPARE(form->BillType(), 0);
        QVERIFY(form->MenuItem1->isEnabled());
        QVERIFY(!form->MenuItem2->isEnabled());
        QCOMPARE(styles(*form), both);
        QCOMPARE(form->BoxPrintStyle->currentText(), QStringLiteral("采购退货单"));
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton); // 新单
        QCOMPARE(styles(*form), both);
        QCOMPARE(form->BoxPrintStyle->currentText(), QStringLiteral("采购退货单"));
    }

    // 审核 from the window: a receipt taking 6 of the order line at 一号仓 and 3 of a product at
    // 二号仓, 20 paid now; then a return of 2 of the first line; then both unaudited.
    void receiptAndReturnAudited()
    {
        xh::test::Boxes boxes;
        const QString start = books();
        QCOMPARE(start, QStringLiteral("stock  order 4.0/6.0 payable  account 0 inout 0"));
        qint64 receipt = 0;
        {
            auto form = openForm();
            bool seen = false;
            takeFromOrders(*form, QStringLiteral("CG-7501"), &seen);
            QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods2, ppStore2, QStringLiteral("二号仓"), 3, 10)));
            QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：60"));
            form->Edit3->setText(QStringLiteral("20"));
            form->setLookupValue(form->BoxChargetype, 7771, QStringLiteral("采购现结"));
            form->MaskEdit1->setDateText(QStringLiteral("2026-05-02"));
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList());
            // The window starts the next bill.
            QCOMPARE(form->ClientDataSet2->recordCount(), 0);
            QCOMPARE(form->ProviderId, 0);
            QCOMPARE(form->Edit3->text(), QStringLiteral("0"));
            receipt = f->scalar(QStringLiteral("select max(purchaseid) from pp_purchase")).toLongLong();
        }
        QCOMPARE(text(QStringLiteral("select billtype || '/' || billstate || '/' || (totalamt * 1.0) || '/' || (payamt * 1.0) from pp_purchase where purchaseid=%1").arg(receipt)),
                 QStringLiteral("0/1/60.0/20.0"));
        QCOMPARE(books(), QStringLiteral("stock 7712@7771=6.0,7713@7772=3.0 order 10.0/0.0 payable 40.0 account -20.0 inout 1"));

        const qint64 receiptLine =
            f->scalar(QStringLiteral("select min(purchasedetailid) from pp_purchasedetail where purchaseid=%1").arg(receipt)).toLongLong();
        {
            auto form = openForm();
            form->BoxBillType->setFocus();
            QTest::keyClick(form->BoxBillType, Qt::Key_Down);
            QVERIFY(form->MenuItem2->isEnabled());
            // 引用采购入库单: 引用采购单 searched for the receipt's code, its first line ticked.
            bool seen = false;
            const QString receiptCode = text(QStringLiteral("select billcode from pp_purchase where purchaseid=%1").arg(receipt));
            xh::test::whenModalOpens<TForm_PP_Purchase_Select1>(
                [receiptCode, receiptLine](TForm_PP_Purchase_Select1 *picker) {
                    picker->Edit1->setText(receiptCode);
                    QTest::mouseClick(picker->SpeedButton3, Qt::LeftButton);
                    for (int r = 0; r < picker->listRowCount(); ++r)
                        picker->setTicked(r, picker->fieldValue(r, QStringLiteral("purchasedetailid")).toLongLong() == receiptLine);
                    QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
                },
                &seen);
            form->MenuItem2->trigger();
            QVERIFY(seen);
            xh::data::ClientDataSet &lines = *form->ClientDataSet2;
            QCOMPARE(lines.recordCount(), 1);
            QCOMPARE(lines.value(QStringLiteral("qty")).toDouble(), 6.0);
            QCOMPARE(lines.value(QStringLiteral("referbilltype")).toInt(), 2);
            QCOMPARE(lines.value(QStringLiteral("storeid")).toInt(), ppStore);
            QCOMPARE(form->ProviderId, ppSupplier);
            // Part of it goes back: 2 of the 6.
            lines.edit();
            lines.setValue(QStringLiteral("qty"), 2);
            QVERIFY(lines.post());
            QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：10"));
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList());
        }
        const qint64 ret = f->scalar(QStringLiteral("select max(purchaseid) from pp_purchase")).toLongLong();
        QVERIFY(ret > receipt);
        QCOMPARE(text(QStringLiteral("select billtype || '/' || billstate from pp_purchase where purchaseid=%1").arg(ret)), QStringLiteral("1/1"));
        QCOMPARE(books(), QStringLiteral("stock 7712@7771=4.0,7713@7772=3.0 order 10.0/0.0 payable 40.0 receivable 10.0 account -20.0 inout 2"));

        // The stock in/out bill the server made shows the receipt through 查看引用的原始单据>>, by the
        // window the purchasing registration gives the purchase bill.
        RegisterPurchasingForms(Forms());
        {
            const int inout = f->scalar(QStringLiteral("select min(inoutid) from st_inout where referbilltype=1 and referbillid=%1").arg(receipt)).toInt();
            QVERIFY(inout > 0);
            TForm_ST_Inout stockEditor(OpenMode::ViewOnly);
            stockEditor.BillId = inout;
            stockEditor.show();
            QApplication::processEvents();
            QVERIFY(stockEditor.SpeedButton2->isEnabled());
            QString code, caption;
            bool saveEnabled = true;
            int lineCount = 0;
            xh::test::ModalWatch<TForm_PP_Purchase> watch([&](TForm_PP_Purchase *viewer) {
                code = viewer->Edit1->text();
                caption = viewer->windowTitle();
                saveEnabled = viewer->BitBtn1->isEnabled() || viewer->BitBtn2->isEnabled();
                lineCount = viewer->ClientDataSet2->recordCount();
                viewer->close();
            });
            QTest::mouseClick(stockEditor.SpeedButton2, Qt::LeftButton);
            QCOMPARE(watch.seen, 1);
            QCOMPARE(code, text(QStringLiteral("select billcode from pp_purchase where purchaseid=%1").arg(receipt)));
            QCOMPARE(caption, QStringLiteral("单据明细"));
            QVERIFY(!saveEnabled);
            QCOMPARE(lineCount, 2);
        }
        Forms().remove(BillTables::Purchase);

        unaudit(ret);
        unaudit(receipt);
        QCOMPARE(books(), start);
    }

    // 修改单据: the stored bill; 保存 sends what changed and closes with Saved; an audited bill and a
    // viewer have both saves disabled.
    void editorSavesChanges()
    {
        xh::test::Boxes boxes;
        {
            auto form = openForm();
            form->setLookupValue(form->BoxProvider, ppSupplier, QStringLiteral("宏达材料"));
            QVERIFY(form->AddBasketRow(ppBasketRow(ppGoods2, ppStore2, QStringLiteral("二号仓"), 2, 3.5)));
            form->Edit2->setText(QStringLiteral("原备注"));
            form->Edit4->setText(QStringLiteral("FP-1"));
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        }
        QCOMPARE(boxes.shown, QStringList());
        const int id = f->scalar(QStringLiteral("select max(purchaseid) from pp_purchase")).toInt();
        saves.clear();
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill"))
                saves << params;
        });
        {
            TForm_PP_Purchase editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            QApplication::processEvents();
            QCOMPARE(editor.Edit2->text(), QStringLiteral("原备注"));
            QCOMPARE(editor.Edit4->text(), QStringLiteral("FP-1"));
            QCOMPARE(editor.ProviderId, ppSupplier);
            QCOMPARE(editor.BillType(), 0);
            QVERIFY(!editor.BoxBillType->isEnabled());
            QCOMPARE(editor.ClientDataSet2->recordCount(), 1);
            QCOMPARE(editor.LB_Amt->text(), QStringLiteral("总金额：7"));
            QVERIFY(editor.BitBtn1->isEnabled());
            editor.Edit2->setText(QStringLiteral("it's"));
            xh::data::ClientDataSet &lines = *editor.ClientDataSet2;
            lines.first();
            lines.edit();
            lines.setValue(QStringLiteral("qty"), 4);
            QVERIFY(lines.post());
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            QCOMPARE(editor.Saved, 1);
        }
        QCOMPARE(saves.size(), 1);
        const QJsonArray head = saves[0][0].toArray();
        QCOMPARE(head[1].toString(), QStringLiteral("1"));
        QCOMPARE(head[2].toString(), QStringLiteral("2"));
        QCOMPARE(head[6].toString(), QStringLiteral("totalqty=4,totalamt=14,remark='it''s'"));
        QCOMPARE(saves[0][3].toArray().at(0).toString(), QStringLiteral("1")); // one line updated
        QCOMPARE(text(QStringLiteral("select remark || '/' || (totalamt * 1.0) from pp_purchase where purchaseid=%1").arg(id)),
                 QStringLiteral("it's/14.0"));
        {
            // Nothing changed: 审核 sends mode 0 with the audit.
            TForm_PP_Purchase editor(OpenMode::Edit);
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
        QCOMPARE(f->scalar(QStringLiteral("select billstate from pp_purchase where purchaseid=%1").arg(id)).toInt(), 1);
        for (int viewOnly : {0, 1}) {
            TForm_PP_Purchase editor(OpenMode::Edit);
            editor.BillId = id;
            editor.ViewOnly = viewOnly;
            editor.show();
            QApplication::processEvents();
            QVERIFY(!editor.BitBtn1->isEnabled());
            QVERIFY(!editor.BitBtn2->isEnabled());
            QCOMPARE(editor.windowTitle(), viewOnly ? QStringLiteral("单据明细") : QStringLiteral("修改单据"));
        }
        // The editor's 保存 needs 修改 of 采购开单.
        {
            xh::test::Boxes refused;
            unaudit(id);
            TForm_PP_Purchase editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            QApplication::processEvents();
            xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1400304,1400308"));
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            QCOMPARE(refused.shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->采购管理->采购开单中添加【修改】权限！")});
            QCOMPARE(editor.Saved, 0);
        }
        QCOMPARE(boxes.shown, QStringList());
    }

    // A product picked twice into a receipt, 0.1 then 0.2: one line of 0.3 in its warehouse (1.5
    // at 5), which 保存新增 stores and 审核 brings in.
    void receiptOfAProductPickedTwice_data()
    {
        xh::test::addSavedAndAuditedRows();
    }
    void receiptOfAProductPickedTwice()
    {
        QFETCH(bool, audit);
        const xh::test::AmountPlaces places(2);
        const QString stock = QStringLiteral("select coalesce(sum(stock), 0) from aa_partstore where goodsid=7741 and storeid=7771");
        const double in0 = f->scalar(stock).toDouble();
        auto form = openForm();
        xh::test::typeNameAndLeave(form->BoxProvider, QStringLiteral("小料厂商"));
        QString total;
        xh::test::pickTwiceAndPress<TForm_AA_Goods_Select1, xh::test::Boxes>(*form, QStringLiteral("CG7741"), audit, &total);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(total, QStringLiteral("总数量：0.3/总金额：1.5"));
        QCOMPARE(text(QStringLiteral("select billstate || '/' || totalamt || '/' || (select group_concat(storeid || 'x' || qty || '=' || amt) "
                                     "from pp_purchasedetail d where d.purchaseid = p.purchaseid) from pp_purchase p where purchaseid = "
                                     "(select max(purchaseid) from pp_purchase where providerid = 7703)")),
                 QStringLiteral("%1/1.5/7771x0.3=1.5").arg(audit ? 1 : 0));
        QCOMPARE(f->scalar(stock).toDouble(), audit ? in0 + 0.3 : in0);
    }

    // 引用采购订单 of an order line of 1 of which 0.9 came in: the rest, 0.1 (doubles made
    // 0.09999999999999998), is taken, 审核 receives it and the order line is all in.
    void receiptTakesTheRestOfAnOrderLine()
    {
        const xh::test::AmountPlaces places(2);
        auto form = openForm();
        bool seen = false;
        takeFromOrders(*form, QStringLiteral("CG-7509"), &seen);
        QVERIFY(seen);
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        const QString taken = xh::test::lineFigures(*form->ClientDataSet2, 0, {QStringLiteral("qty")});
        xh::test::clickWithNoBox<xh::test::Boxes>(form->BitBtn2);
        QCOMPARE(taken, QStringLiteral("0.1"));
        QCOMPARE(text(QStringLiteral("select group_concat(qty || '=' || amt) from pp_purchasedetail where referbillid = 7609")),
                 QStringLiteral("0.1=0.5"));
        QCOMPARE(text(QStringLiteral("select referqty || '/' || notqty from pp_orderdetail where orderdetailid = 7609")), QStringLiteral("1/0"));
    }
};

QTEST_MAIN(TstPpPurchaseForm)
#include "tst_pppurchaseform.moc"
