// 总库存, 分仓库存 and 在途量明细 against a real server: a purchase receipt and a stock-out bill
// audited through the books show as each product's stock and value, in all warehouses and in
// one; an audited purchase order's open quantity stands in transit until receipts take it;
// the totals stay apart from the rows (never sorted among them, never selected, never read as
// goodsid 0); hidden zero stock, the filters through the window, 高级查询 and the rights.
#include "dictionaryfixture.h"
#include "modal.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "client/frames/lists/SortedListView.h"
#include "client/purchasing/Pp_order.h"
#include "client/purchasing/PurchasingRegistration.h"
#include "client/frames/report/ReportFrame.h"
#include "client/reports/ReportsRegistration.h"
#include "client/stock/St_inout.h"
#include "client/stock/St_orderqtydetail1.h"
#include "client/stock/St_partstock.h"
#include "client/stock/St_stockgroupcondition.h"
#include "client/stock/St_totalstock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::TestClient;

namespace {

const QString StockPurchaseCols = QStringLiteral("billdate,opid,billtype,providerid,totalqty,totalamt,payamt,chargetypeid");
const QString StockPurchaseLineCols = QStringLiteral("storeid,goodsid,qty,price,amt,referbilltype,referbillid");

// A purchase receipt as its entry window sends it, audited at once: lines of
// StockPurchaseLineCols values.
QJsonArray stockReceiptRequest(const QStringList &lines)
{
    QStringList ins;
    for (const QString &l : lines)
        ins << StockPurchaseLineCols << l << QStringLiteral("purchasedetailid=0") << QString() << QStringLiteral("purchasedetailid");
    return {TestClient::texts({"0", "1", "1", "0", "purchaseid", StockPurchaseCols, "'2026-05-02',1,0,77,1,1,0,0", "1", "1", "0", "1"}),
            TestClient::texts({QString::number(lines.size())}), TestClient::texts(ins), TestClient::texts({"0"}),
            QJsonValue(QJsonValue::Null), TestClient::texts({"0"}), QJsonValue(QJsonValue::Null)};
}

// The list's 审核 of a purchase order.
QJsonArray stockOrderAuditRequest(int orderId)
{
    QJsonArray a{TestClient::texts({"0", "0", "0", QString::number(orderId), "orderid", "", "", "1", "1", "0", "0"})};
    for (int i = 0; i < 6; ++i)
        a.append(QJsonValue(QJsonValue::Null));
    return a;
}

} // namespace

class TstStockInquiry : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    std::unique_ptr<TestClient> http;
    QStringList storeReads; // conditions of the per-warehouse reads of 总库存's lower list

    void send(const QString &method, const QJsonArray &params)
    {
        const auto r = http->call(method, params);
        QVERIFY2(r.status == 200 && r.at(0).isEmpty(), qPrintable(method + QStringLiteral(": ") + r.at(0)));
    }
    template <class W>
    std::unique_ptr<W> openInquiry()
    {
        auto w = std::make_unique<W>();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("the window was not shown");
        return w;
    }
    static void search(ListFrame &w, int mode, const QString &text)
    {
        w.ComboBox1->setCurrentIndex(mode);
        w.Edit1->setText(text);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    }
    // "code stock amt" of every row as shown.
    static QStringList stockRows(const ListFrame &w, const QString &codeField)
    {
        QStringList out;
        for (int r = 0; r < w.listRowCount(); ++r)
            out << w.fieldText(r, codeField) + QLatin1Char(' ') + QString::number(w.fieldValue(r, QStringLiteral("stock")).toDouble()) +
                       QLatin1Char(' ') + QString::number(w.fieldValue(r, QStringLiteral("amt")).toDouble());
        return out;
    }
    static int rowOfCode(const ListFrame &w, const QString &field, const QString &code)
    {
        for (int r = 0; r < w.listRowCount(); ++r)
            if (w.fieldText(r, field) == code)
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        // Two materials and a part without stock in category 材料 (4.), a supplier, and a
        // pending purchase order of 10 of the first.
        f->db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, customer) values (77, 'GY0077', '宏达材料', 1, 0);"
            "insert into aa_goods (goodsid, tablecode, name, namecode, goodsflag, goodstypeid, unitid, pprice) values "
            "(901, 'KC901', '库存甲', 'KCJ', 2, 4, 1, 4), (902, 'KC902', '库存乙', 'KCY', 2, 4, 1, 2.5), (903, 'KC903', '库存丙', 'KCB', 0, 4, 1, 1);"
            "insert into pp_order (orderid, billcode, billstate, billdate, opid, providerid) values (501, 'CG-T501', 0, '2026-05-01', 1, 77);"
            "insert into pp_orderdetail (orderdetailid, orderid, goodsid, qty, referqty, notqty, price, amt) values (601, 501, 901, 10, 0, 10, 4, 40);"));
        http = std::make_unique<TestClient>(f->srv.port());
        QCOMPARE(http->login(f->srv.demo().adminStaffId, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            const QJsonArray query = params.at(0).toArray();
            if (method == QLatin1String("AA_GetDataSet") && query.at(1).toString() == QLatin1String("v_aa_partstorelist"))
                storeReads << query.at(5).toString();
        });
        // 在途量明细's 单据 opens purchase orders and bills through the catalogue of bill kinds.
        RegisterPurchasingForms(Forms());
    }
    void cleanupTestCase()
    {
        Forms().remove(BillTables::PurchaseOrder);
        Forms().remove(BillTables::Purchase);
        f->dm.ShareConn().setCallObserver({});
        http.reset();
        f.reset();
    }
    void init()
    {
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
        signIn().HideZeroStock = false;
        storeReads.clear();
    }

    // A receipt of 10 + 5 of KC901 (price 4) and 8 of KC902 (2.5), then a stock-out bill of 3
    // of KC901 from 主仓库 audited in its entry window: 总库存 shows 12 worth 48 and 8 worth
    // 20 with their totals, the lower list KC901 per warehouse; 分仓库存 each warehouse's share.
    void auditedBillsShowAsStock()
    {
        const auto auditedOut = [&] { return f->scalar(QStringLiteral("select count(*) from st_inout where billstate=1 and billtype=1")).toInt(); };
        const int outBefore = auditedOut();
        send(QStringLiteral("AA_EditBill"), stockReceiptRequest({"1,901,10,4,40,0,0", "2,901,5,4,20,0,0", "2,902,8,2.5,20,0,0"}));
        {
            xh::test::Boxes boxes;
            TForm_ST_Inout out;
            out.show();
            QApplication::processEvents();
            out.BoxBillType->setCurrentIndex(1);
            out.setLookupValue(out.BoxInouttype, 6, QStringLiteral("其他出库"));
            out.AddBasketRow({{QStringLiteral("goodsid"), 901}, {QStringLiteral("storeid"), 1}, {QStringLiteral("store"), QStringLiteral("主仓库")},
                              {QStringLiteral("qty"), 3}, {QStringLiteral("price"), 4}});
            QTest::mouseClick(out.BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList());
        }
        QCOMPARE(auditedOut(), outBefore + 1);

        auto total = openInquiry<TForm_ST_TotalStock>();
        search(*total, int(GoodsSearchMode::Code), QStringLiteral("KC9"));
        QCOMPARE(total->ListCondition, QStringLiteral(" a.tablecode like '%KC9%'"));
        QCOMPARE(stockRows(*total, QStringLiteral("tablecode")), (QStringList{"KC901 12 48", "KC902 8 20", "KC903 0 0"}));
        // 编号 名称 规格型号 单位 品牌 良品库存 库存价值 废品库存 占用库存 在途量: the pending order is not in transit.
        QCOMPARE(total->TotalsBar->texts(), (QStringList{"-", "-", "-", "-", "-", "20", "68", "0", "0", "0"}));
        total->selectRow(rowOfCode(*total, QStringLiteral("tablecode"), QStringLiteral("KC901")));
        QCOMPARE(total->CurrentGoodsId, 901);
        QCOMPARE(total->ListView2->rowCountShown(), 2);
        QCOMPARE(total->ListView2->rowTexts(0) + total->ListView2->rowTexts(1), (QStringList{"主仓库", "7", "材料仓", "5"}));

        auto part = openInquiry<TForm_ST_PartStock>();
        QCOMPARE(part->ComboBox2->itemText(0), QStringLiteral("主仓库"));
        QCOMPARE(part->CurrentStoreId, 1);
        search(*part, int(GoodsSearchMode::Code), QStringLiteral("KC9"));
        QCOMPARE(stockRows(*part, QStringLiteral("by_goodsno")), QStringList{"KC901 7 28"});
        part->ComboBox2->setCurrentIndex(1);
        emit part->ComboBox2->activated(1);
        // Another warehouse drops the search.
        QCOMPARE(part->ListCondition, QStringLiteral("1=1"));
        search(*part, int(GoodsSearchMode::Code), QStringLiteral("KC9"));
        QCOMPARE(stockRows(*part, QStringLiteral("by_goodsno")), (QStringList{"KC901 5 20", "KC902 8 20"}));
        // 编号 名称 规格型号 单位 品牌 库存 库存价值 占用库存: every right-aligned column summed.
        QCOMPARE(part->TotalsBar->texts(), (QStringList{"-", "-", "-", "-", "-", "13", "40", "0"}));
    }

    // A cost price of four decimals and the stock's value: shown as read, with at least the
    // account's amount decimals (3757.0911 as 3757.0911, the total too: never a figure unlike the
    // one read); 自动 shows them as read.
    void costsAndAmountsInTheAccountsDecimals()
    {
        f->db().execScript(QStringLiteral(
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, goodstypeid, unitid, costprice) values "
            "(904, 'KD904', '成本丁', 2, 4, 1, 178.9091);"
            "insert into aa_partstore (goodsid, storeid, stock) values (904, 1, 21);"));
        const int before = signIn().AmtPoint;
        const auto restore = qScopeGuard([before] { signIn().AmtPoint = before; });
        const auto shown = [](const ListFrame &w, const QString &field) {
            const int column = w.ColumnSlots.indexOf(field);
            return column < 0 ? QStringLiteral("no column") : w.shownModel()->index(0, column).data().toString();
        };
        signIn().AmtPoint = 2;
        {
            auto total = openInquiry<TForm_ST_TotalStock>();
            search(*total, int(GoodsSearchMode::Code), QStringLiteral("KD904"));
            QCOMPARE(total->listRowCount(), 1);
            QCOMPARE(shown(*total, QStringLiteral("amt")), QStringLiteral("3757.0911"));
            QCOMPARE(total->fieldValue(0, QStringLiteral("amt")).toDouble(), 21 * 178.9091);
            QCOMPARE(total->TotalsBar->texts().value(total->ColumnSlots.indexOf(QStringLiteral("amt"))), QStringLiteral("3757.0911"));
            // The stock is a quantity: as read.
            QCOMPARE(shown(*total, QStringLiteral("stock")), QStringLiteral("21"));
            auto part = openInquiry<TForm_ST_PartStock>();
            search(*part, int(GoodsSearchMode::Code), QStringLiteral("KD904"));
            QCOMPARE(part->listRowCount(), 1);
            QCOMPARE(shown(*part, QStringLiteral("amt")), QStringLiteral("3757.0911"));
        }
        signIn().AmtPoint = -1;
        auto total = openInquiry<TForm_ST_TotalStock>();
        search(*total, int(GoodsSearchMode::Code), QStringLiteral("KD904"));
        QCOMPARE(shown(*total, QStringLiteral("amt")), QStringLiteral("3757.0911"));
        f->db().execScript(QStringLiteral("delete from aa_partstore where goodsid=904; delete from aa_goods where goodsid=904;"));
    }

    // The order audited: its 10 stand in transit, in 总库存 and in 在途量明细 with their totals;
    // 单据 shows the order read-only; receipts of 4 and then 6 take it, and nothing is left.
    void inTransitUntilReceived()
    {
        send(QStringLiteral("AA_EditBill"), stockOrderAuditRequest(501));
        QCOMPARE(f->scalar(QStringLiteral("select billstate from pp_order where orderid=501")).toInt(), 1);
        auto total = openInquiry<TForm_ST_TotalStock>();
        const auto transit = [&]() {
            search(*total, int(GoodsSearchMode::Code), QStringLiteral("KC901"));
            return total->listRowCount() == 1 ? total->fieldValue(0, QStringLiteral("by_orderstock")).toDouble() : -1.0;
        };
        // The detail's rows as "type code quantity", its status panels and totals.
        const auto detail = [&](QStringList *rows, QStringList *totals, QString *records) {
            bool seen = false;
            xh::test::whenModalOpens<TForm_ST_OrderqtyDetail1>(
                [&](TForm_ST_OrderqtyDetail1 *d) {
                    for (int r = 0; r < d->listRowCount(); ++r)
                        *rows << d->fieldText(r, QStringLiteral("by_billtype")) + QLatin1Char(' ') + d->fieldText(r, QStringLiteral("by_billcode")) +
                                     QLatin1Char(' ') + QString::number(d->fieldValue(r, QStringLiteral("by_orderqty")).toDouble());
                    *totals = d->TotalsBar->texts();
                    *records = d->StatusBar1->panelText(0);
                    if (d->listRowCount() > 0) {
                        // 单据 on the order's row: the order, read-only.
                        int orderShown = 0, viewOnly = 0;
                        QString caption;
                        xh::test::ModalWatch<TForm_PP_Order> viewer([&](TForm_PP_Order *e) {
                            orderShown = e->BillId;
                            viewOnly = e->ViewOnly;
                            caption = e->windowTitle();
                            e->close();
                        });
                        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
                        QCOMPARE(viewer.seen, 1);
                        QCOMPARE(orderShown, 501);
                        QCOMPARE(viewOnly, 1);
                        QCOMPARE(caption, QStringLiteral("单据明细"));
                    }
                    d->reject();
                },
                &seen);
            total->N3->trigger();
            QVERIFY(seen);
        };

        QCOMPARE(transit(), 10.0);
        QStringList rows, totals;
        QString records;
        detail(&rows, &totals, &records);
        QCOMPARE(rows, QStringList{"采购订单 CG-T501 10"});
        QCOMPARE(records, QStringLiteral("总记录：1"));
        // 业务类型 单据编号 预计到货 产品编号 名称 规格型号 单位 在途量
        QCOMPARE(totals, (QStringList{"-", "-", "-", "-", "-", "-", "-", "10"}));

        send(QStringLiteral("AA_EditBill"), stockReceiptRequest({"1,901,4,4,16,1,601"}));
        QCOMPARE(transit(), 6.0);
        rows.clear();
        detail(&rows, &totals, &records);
        QCOMPARE(rows, QStringList{"采购订单 CG-T501 6"});
        QCOMPARE(totals.last(), QStringLiteral("6"));

        send(QStringLiteral("AA_EditBill"), stockReceiptRequest({"2,901,6,4,24,1,601"}));
        QCOMPARE(transit(), 0.0);
        rows.clear();
        detail(&rows, &totals, &records);
        QCOMPARE(rows, QStringList());
        QCOMPARE(totals, QStringList());
        QCOMPARE(records, QStringLiteral("总记录：0"));
    }

    // The totals are no row: the rows are the records, a sort by any column keeps only
    // products in the list, every row selected names its product, and no warehouse read asks
    // for goodsid 0.
    void totalsStayApartFromTheRows()
    {
        auto total = openInquiry<TForm_ST_TotalStock>();
        search(*total, int(GoodsSearchMode::Code), QStringLiteral("KC9"));
        QCOMPARE(total->listRowCount(), 3);
        QCOMPARE(total->StatusBar1->panelText(0), QStringLiteral("总记录：3"));
        QCOMPARE(total->shownModel()->rowCount(), 3);
        const QStringList before = total->TotalsBar->texts();
        for (int column : {0, 5, 5, 6}) {
            total->ListView1ColumnClick(column);
            for (int r = 0; r < total->listRowCount(); ++r) {
                total->selectRow(r);
                QVERIFY(total->keyAt(r) >= 901);
                QCOMPARE(total->CurrentGoodsId, total->keyAt(r));
            }
            QCOMPARE(total->TotalsBar->texts(), before);
        }
        QVERIFY(!storeReads.isEmpty());
        for (const QString &where : storeReads)
            QVERIFY2(where != QLatin1String("goodsid=0"), qPrintable(where));
        // A page without rows: no totals, an empty lower list, row 0.
        search(*total, int(GoodsSearchMode::Code), QStringLiteral("无此编号"));
        QCOMPARE(total->listRowCount(), 0);
        QVERIFY(total->TotalsBar->isHidden());
        QCOMPARE(total->ListView2->rowCountShown(), 0);
        QCOMPARE(total->CurrentRow, 0);
    }

    // 出入库明细 of KC901: the movements' drill-down of the reports (2/9) with every movement the
    // books posted, in 总库存 over all warehouses, in 分仓库存 those of the chosen warehouse; what
    // leaves counts negative, and the total row sums the quantities.
    void movementsOfAProduct()
    {
        RegisterReportForms(Forms());
        // "kind warehouse quantity" of each movement, and the total row's quantity.
        const auto moves = [](QAction *entry, QStringList *rows, QStringList *totals, QString *condition) {
            bool seen = false;
            xh::test::whenModalOpens<ReportDrillDown>(
                [&](ReportDrillDown *drill) {
                    const ReportFrame &d = *drill->Frame;
                    *condition = d.ReportWhere;
                    const auto field = [&d](int r, const char *name) { return d.rowTexts(r).value(d.ColumnSlots.indexOf(QString::fromLatin1(name))); };
                    for (int r = 0; r + 1 < d.rowCount(); ++r)
                        *rows << QStringList{field(r, "by_billtype"), field(r, "by_store"), field(r, "qty")}.join(QLatin1Char(' '));
                    *totals = QStringList{field(d.rowCount() - 1, "qty")};
                    drill->reject();
                },
                &seen);
            entry->trigger();
            QVERIFY(seen);
        };
        auto total = openInquiry<TForm_ST_TotalStock>();
        search(*total, int(GoodsSearchMode::Code), QStringLiteral("KC901"));
        QStringList rows, totals;
        QString condition;
        moves(total->N2, &rows, &totals, &condition);
        QCOMPARE(condition, QStringLiteral(" and a.goodsid=901"));
        QCOMPARE(rows, (QStringList{"采购入库 主仓库 10", "采购入库 材料仓 5", "其它出库 主仓库 -3", "采购入库 主仓库 4", "采购入库 材料仓 6"}));
        QCOMPARE(totals, QStringList{"22"}); // the stock the inquiry shows for KC901

        auto part = openInquiry<TForm_ST_PartStock>();
        search(*part, int(GoodsSearchMode::Code), QStringLiteral("KC901"));
        rows.clear();
        moves(part->N4, &rows, &totals, &condition);
        QCOMPARE(condition, QStringLiteral(" and a.storeid=1 and a.goodsid=901"));
        QCOMPARE(rows, (QStringList{"采购入库 主仓库 10", "其它出库 主仓库 -3", "采购入库 主仓库 4"}));
        QCOMPARE(totals, QStringList{"11"});
    }

    // Zero stock hidden by the account set: the opening and every filter leave out KC903;
    // 高级查询 with 库存 from 1 to 10 finds KC902 only, 停用标志 cannot be ticked.
    void hiddenZeroStockAndCombinedConditions()
    {
        signIn().HideZeroStock = true;
        auto total = openInquiry<TForm_ST_TotalStock>();
        QCOMPARE(total->ListCondition, QStringLiteral(" 1=1 and a.stock<>0"));
        search(*total, int(GoodsSearchMode::Name), QStringLiteral("库存"));
        QCOMPARE(total->ListCondition, QStringLiteral(" (a.name like '%库存%' or a.namecode like '%库存%') and (a.stock<>0)"));
        // KC901: 12 and the two receipts of the order, 10 more at 4.
        QCOMPARE(stockRows(*total, QStringLiteral("tablecode")), (QStringList{"KC901 22 88", "KC902 8 20"}));
        bool seen = false;
        xh::test::whenModalOpens<ConditionPanelDialog>(
            [](ConditionPanelDialog *d) {
                QVERIFY(!d->box("CheckBox24")->isEnabled());
                d->box("CheckBox7")->setChecked(true);
                d->edit("Edit1")->setText(QStringLiteral("库存"));
                d->box("CheckBox19")->setChecked(true);
                d->edit("Edit5")->setText(QStringLiteral("1"));
                d->edit("Edit4")->setText(QStringLiteral("10"));
                d->BitBtn2Click();
            },
            &seen);
        QTest::mouseClick(total->SpeedButton4, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(total->ListCondition,
                 QStringLiteral("1=1 and (a.name like '%库存%') and (a.stock>=1 and a.stock<=10) and (a.stock<>0)"));
        QCOMPARE(stockRows(*total, QStringLiteral("tablecode")), QStringList{"KC902 8 20"});
    }

    // 查看图片 and 导出Excel without their rights: the refusal in the system's words.
    void rightsOfTheInquiries()
    {
        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1500103,1500203"));
        xh::test::Boxes boxes;
        auto total = openInquiry<TForm_ST_TotalStock>();
        search(*total, int(GoodsSearchMode::Code), QStringLiteral("KC901"));
        total->N1->trigger();
        total->ExportAction->trigger();
        auto part = openInquiry<TForm_ST_PartStock>();
        search(*part, int(GoodsSearchMode::Code), QStringLiteral("KC901"));
        part->N1->trigger();
        part->ExportAction->trigger();
        const QString prefix = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->仓库管理->");
        QCOMPARE(boxes.shown, (QStringList{prefix + "总库存中添加【修改】权限！", prefix + "总库存中添加【导出】权限！",
                                           prefix + "分仓库存中添加【修改】权限！", prefix + "分仓库存中添加【导出】权限！"}));
    }
};

QTEST_MAIN(TstStockInquiry)
#include "tst_stockinquiry.moc"
