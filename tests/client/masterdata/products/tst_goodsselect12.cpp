// 选择配件和材料 of the purchase and stock bills, and of one warehouse, against the real
// server with the demo products: their conditions and prices, 隐藏零库存, the 仓库 column,
// one basket row per product, the stock per warehouse and where its warehouse goes, the
// warehouse's own rows and cost prices, and the first header click.
#include "goodsfixture.h"
#include "pickerbill.h"

#include "client/pickers/Aa_goods_select1.h"
#include "client/pickers/Aa_goods_select2.h"

#include "client/frames/bill/BillLineGrid.h"
#include "client/foundation/helpers/SignInState.h"
#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::GoodsFixture;
using xh::test::PickerBill;

namespace {

int partsRow(const ListFrame &picker, const QString &codeField, const QString &code)
{
    for (int r = 0; r < picker.listRowCount(); ++r)
        if (picker.fieldText(r, codeField) == code)
            return r;
    return -1;
}

void chooseParts(ProductPicker &picker, const QString &codeField, const QString &code)
{
    const int row = partsRow(picker, codeField, code);
    QVERIFY2(row >= 0, qPrintable(code));
    picker.selectRow(row);
    picker.ListView1DblClick();
}

QVariantMap basketRowOf(const ProductPicker &picker, int goodsId)
{
    for (const QVariantMap &row : picker.BasketRows())
        if (row.value(QStringLiteral("goodsid")).toInt() == goodsId)
            return row;
    return {};
}

} // namespace

class TstGoodsSelect12 : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GoodsFixture> f;
    QString mainStore, materialStore;

private slots:
    void initTestCase()
    {
        f = std::make_unique<GoodsFixture>();
        mainStore = f->db().scalar(QStringLiteral("select name from aa_store where storeid=1")).toString();
        materialStore = f->db().scalar(QStringLiteral("select name from aa_store where storeid=2")).toString();
        // The LED power supply runs out.
        f->db().exec(QStringLiteral("update aa_partstore set stock=0 where goodsid=18"));
    }
    void cleanupTestCase() { f.reset(); }
    void cleanup() { signIn().HideZeroStock = false; }

    void partsConditionsAndPrices_data()
    {
        QTest::addColumn<bool>("hideZeroStock");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("rows");
        // No projects; the stopped CP0021 neither.
        QTest::newRow("every part") << false << "useflag=0 and goodsflag<>1" << 9;
        QTest::newRow("in stock") << true << "useflag=0 and (stock<>0) and goodsflag<>1" << 8;
    }
    void partsConditionsAndPrices()
    {
        QFETCH(bool, hideZeroStock);
        QFETCH(QString, condition);
        QFETCH(int, rows);
        signIn().HideZeroStock = hideZeroStock;
        TForm_AA_Goods_Select1 picker;
        picker.PriceCaption = QStringLiteral("参考进价");
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择配件和材料"));
        QCOMPARE(picker.CheckBox1->isChecked(), hideZeroStock);
        QCOMPARE(picker.PriceField, QStringLiteral("pprice"));
        QVERIFY2(picker.ListFieldList.startsWith(QStringLiteral("goodsid,by_goodspic,tablecode,name,goodsmodal,by_goodsunit,"
                                                                "by_goodsbrand,by_goodscolor,useflag,storeid,by_store,"
                                                                "itemcostprice,stock,pprice")),
                 qPrintable(picker.ListFieldList));
        QCOMPARE(picker.ListCondition, condition);
        QCOMPARE(picker.listRowCount(), rows);
        // The basket price is the list price of the column, no discount.
        chooseParts(picker, QStringLiteral("tablecode"), QStringLiteral("CP0013"));
        QCOMPARE(basketRowOf(picker, 13).value(QStringLiteral("price")).toDouble(), 260.0);
        // 6 opened, 6 and 4 received.
        QCOMPARE(basketRowOf(picker, 13).value(QStringLiteral("stock")).toDouble(), 16.0);
        // Ticking 隐藏零库存 loads nothing; the next load takes it.
        const int before = picker.listRowCount();
        picker.CheckBox1->setChecked(!hideZeroStock);
        QCOMPARE(picker.listRowCount(), before);
        picker.SpeedButton3->click();
        QCOMPARE(picker.listRowCount(), hideZeroStock ? 9 : 8);
    }

    void warehouseColumn_data()
    {
        QTest::addColumn<int>("chooseWarehouse");
        QTest::newRow("purchase order") << 0;
        QTest::newRow("purchase receipt") << 1;
    }
    void warehouseColumn()
    {
        QFETCH(int, chooseWarehouse);
        TForm_AA_Goods_Select1 picker;
        picker.ChooseWarehouse = chooseWarehouse;
        picker.show();
        QCOMPARE(picker.DBGridEh2->isColumnHidden(picker.DBGridEh2->columnOf(QStringLiteral("store"))), chooseWarehouse == 0);

        // One row per product: chosen twice it has quantity 2; 全选 raises it once more.
        chooseParts(picker, QStringLiteral("tablecode"), QStringLiteral("CP0017"));
        chooseParts(picker, QStringLiteral("tablecode"), QStringLiteral("CP0017"));
        QCOMPARE(picker.ClientDataSet2->recordCount(), 1);
        QCOMPARE(basketRowOf(picker, 17).value(QStringLiteral("qty")).toDouble(), 2.0);
        QCOMPARE(basketRowOf(picker, 17).value(QStringLiteral("store")).toString(), mainStore);

        // 分仓库存 of another product (CP0018, kept in 主仓库 only): its stock is shown, but a
        // double click finds no basket row of it, and CP0017's warehouse stays.
        picker.selectRow(partsRow(picker, QStringLiteral("tablecode"), QStringLiteral("CP0018")));
        picker.PageControl2->setCurrentWidget(picker.TabSheet3);
        QCOMPARE(picker.ListView2->rowCount(), 1);
        QCOMPARE(picker.ListView2->item(0, 0)->text(), mainStore);
        picker.ListView2->setCurrentCell(0, 0);
        picker.ListView2DblClick();
        QCOMPARE(basketRowOf(picker, 17).value(QStringLiteral("store")).toString(), mainStore);
        QCOMPARE(picker.PageControl2->currentWidget(), picker.TabSheet3);

        // 分仓库存 of CP0017 (主仓库 and 材料仓): 材料仓 chosen goes to its row, where the
        // bill's opener takes it, and 已选择 comes back.
        picker.selectRow(partsRow(picker, QStringLiteral("tablecode"), QStringLiteral("CP0017")));
        QCOMPARE(picker.ListView2->rowCount(), 2);
        int materialRow = -1;
        for (int r = 0; r < 2; ++r)
            if (picker.ListView2->item(r, 0)->text() == materialStore)
                materialRow = r;
        QVERIFY(materialRow >= 0);
        // 200 opened there and 300 moved in from 主仓库.
        QCOMPARE(picker.ListView2->item(materialRow, 1)->text(), QStringLiteral("500"));
        picker.ListView2->setCurrentCell(materialRow, 0);
        picker.ListView2DblClick();
        const QVariantMap row = basketRowOf(picker, 17);
        QCOMPARE(row.value(QStringLiteral("store")).toString(), chooseWarehouse ? materialStore : mainStore);
        QCOMPARE(row.value(QStringLiteral("storeid")).toInt(), chooseWarehouse ? 2 : 1);
        QCOMPARE(picker.PageControl2->currentWidget() == picker.TabSheet2, chooseWarehouse != 0);

        // 全选 raises the product already chosen and adds the others once.
        picker.N1->trigger();
        QCOMPARE(picker.ClientDataSet2->recordCount(), picker.listRowCount());
        QCOMPARE(basketRowOf(picker, 17).value(QStringLiteral("qty")).toDouble(), 3.0);
        // A new page empties 分仓库存.
        picker.SpeedButton3->click();
        QCOMPARE(picker.ListView2->rowCount(), 0);
    }

    void oneWarehouse()
    {
        TForm_AA_Goods_Select2 picker;
        picker.WarehouseId = 2;
        picker.show();
        QVERIFY(!picker.ToolButton7);
        QVERIFY(picker.ListFieldList.startsWith(
            QStringLiteral("goodsid,by_goodspic,by_costprice,by_goodsno,by_goodsname,by_goodsmodal,by_goodsunit,stock")));
        QCOMPARE(picker.ListCondition, QStringLiteral("storeid=2"));
        // 材料仓 holds CP0012..CP0017.
        QCOMPARE(picker.listRowCount(), 6);
        // A search under the root never leaves the warehouse.
        picker.Edit3->setText(QStringLiteral("LED"));
        picker.SpeedButton3->click();
        QVERIFY2(picker.ListCondition.startsWith(QStringLiteral("storeid=2 and 1=1 and (a.by_goodsno like '%LED%' or ")),
                 qPrintable(picker.ListCondition));
        QCOMPARE(picker.listRowCount(), 1);
        QCOMPARE(picker.fieldText(0, QStringLiteral("by_goodsno")), QStringLiteral("CP0017"));
        // The warehouse's cost price and stock; chosen twice, quantity 2.
        chooseParts(picker, QStringLiteral("by_goodsno"), QStringLiteral("CP0017"));
        chooseParts(picker, QStringLiteral("by_goodsno"), QStringLiteral("CP0017"));
        QCOMPARE(picker.ClientDataSet2->recordCount(), 1);
        const QVariantMap row = basketRowOf(picker, 17);
        QCOMPARE(row.value(QStringLiteral("qty")).toDouble(), 2.0);
        QCOMPARE(row.value(QStringLiteral("price")).toDouble(), 0.8);
        QCOMPARE(row.value(QStringLiteral("stock")).toDouble(), 500.0);
        QCOMPARE(row.value(QStringLiteral("tablecode")).toString(), QStringLiteral("CP0017"));
        QVERIFY(row.value(QStringLiteral("store")).toString().isEmpty());

        // The first header click sorts a text column Z to A.
        picker.Edit3->clear();
        picker.SpeedButton3->click();
        const int column = picker.ColumnSlots.indexOf(QStringLiteral("by_goodsno"));
        QVERIFY(column >= 0);
        picker.ListView1ColumnClick(column);
        QCOMPARE(picker.fieldText(0, QStringLiteral("by_goodsno")), QStringLiteral("CP0017"));
        QCOMPARE(picker.fieldText(5, QStringLiteral("by_goodsno")), QStringLiteral("CP0012"));
    }

    // The cost price as stored, with at least the account's amount decimals: the list shows the
    // figure the basket takes (178.9091, never 178.91 beside a basket of 178.9091).
    void costPriceInTheAccountsDecimals()
    {
        const int before = signIn().AmtPoint;
        const double cost = f->db().scalar(QStringLiteral("select costprice from aa_goods where goodsid=17")).toDouble();
        const auto restore = qScopeGuard([this, before, cost] {
            signIn().AmtPoint = before;
            f->db().exec(QStringLiteral("update aa_goods set costprice=?1 where goodsid=17"), {cost});
        });
        signIn().AmtPoint = 2;
        f->db().exec(QStringLiteral("update aa_goods set costprice=178.9091 where goodsid=17"));
        TForm_AA_Goods_Select2 picker;
        picker.WarehouseId = 2;
        picker.show();
        picker.Edit3->setText(QStringLiteral("CP0017"));
        picker.SpeedButton3->click();
        QCOMPARE(picker.listRowCount(), 1);
        const int column = picker.ColumnSlots.indexOf(QStringLiteral("by_costprice"));
        QVERIFY(column >= 0);
        QCOMPARE(picker.shownModel()->index(0, column).data().toString(), QStringLiteral("178.9091"));
        chooseParts(picker, QStringLiteral("by_goodsno"), QStringLiteral("CP0017"));
        QCOMPARE(basketRowOf(picker, 17).value(QStringLiteral("price")).toDouble(), 178.9091);
    }

    void oneWarehouseInStockAndContract()
    {
        f->db().exec(QStringLiteral("update aa_partstore set stock=0 where goodsid=15 and storeid=2"));
        signIn().HideZeroStock = true;
        PickerBill bill;
        QVERIFY(bill.PickStoreParts(2, [](TForm_AA_Goods_Select2 *p) {
            QCOMPARE(p->ListCondition, QStringLiteral("storeid=2 and stock<>0"));
            QCOMPARE(p->listRowCount(), 5);
            chooseParts(*p, QStringLiteral("by_goodsno"), QStringLiteral("CP0013"));
            p->ToolButton1->click();
        }));
        QCOMPARE(bill.Lines.recordCount(), 1);
        bill.Lines.first();
        QCOMPARE(bill.Lines.asString(QStringLiteral("name")), QStringLiteral("背胶PP纸"));
        QCOMPARE(bill.Lines.asFloat(QStringLiteral("price")), 255.0);
        f->db().exec(QStringLiteral("update aa_partstore set stock=3 where goodsid=15 and storeid=2"));
    }
};

QTEST_MAIN(TstGoodsSelect12)
#include "tst_goodsselect12.moc"
