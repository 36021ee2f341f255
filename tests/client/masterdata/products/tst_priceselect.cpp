// 价格查询 and the price history popup against the real server with the demo orders,
// quotes and purchases: the checks before a search, both texts run by the server over the
// join, the counts of an empty search; the five kinds of history with their columns and
// narrowing, the 50 newest lines, taking a price, and a failed read. The menu command opens
// 价格查询 under its restriction code.
#include "goodsfixture.h"
#include "pickerbill.h"

#include "client/pickers/Aa_price_select1.h"
#include "client/pickers/Aa_price_select2.h"
#include "client/masterdata/products/ProductsRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/shell/MenuRights.h"
#include "client/shell/MenuTable.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::GoodsFixture;
using xh::test::PickerBill;

namespace {

QStringList priceColumnCaptions(const ListFrame &list)
{
    QStringList out;
    for (const ListColumnSlot &s : list.ColumnSlots)
        out << s.colcaption;
    return out;
}

} // namespace

class TstPriceSelect : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GoodsFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<GoodsFixture>(); }
    void cleanupTestCase() { f.reset(); }

    void queryChecks_data()
    {
        QTest::addColumn<bool>("byCustomer");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("byProduct");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("neither box") << false << "甲" << false << "乙" << "请勾选客户信息或项目信息！";
        QTest::newRow("customer empty") << true << "" << true << "乙" << "请输入客户信息！";
        QTest::newRow("product empty") << true << "甲" << true << "" << "请输入项目信息！";
    }
    void queryChecks()
    {
        QFETCH(bool, byCustomer);
        QFETCH(QString, customer);
        QFETCH(bool, byProduct);
        QFETCH(QString, product);
        QFETCH(QString, refusal);
        TForm_AA_Price_Select1 query;
        query.show();
        // Nothing is read before the first search.
        QCOMPARE(query.listRowCount(), 0);
        QCOMPARE(query.StatusBar1->panelText(0), QStringLiteral("总记录："));
        QVERIFY(query.CheckBox1->isChecked() && query.CheckBox2->isChecked());
        query.CheckBox1->setChecked(byCustomer);
        query.Edit1->setText(customer);
        query.CheckBox2->setChecked(byProduct);
        query.Edit2->setText(product);
        QStringList shown;
        ScopedDialogAnswerer answer(DialogAnswerer([&](const DialogRequest &r) {
            shown << r.text;
            return true;
        }));
        query.SpeedButton2->click();
        QCOMPARE(shown, QStringList{refusal});
        QVERIFY(query.ListCondition.isEmpty());
    }

    void queryRunsOnTheServer()
    {
        const QString customer = f->db().scalar(QStringLiteral("select name from aa_company where companyid=1")).toString();
        TForm_AA_Price_Select1 query;
        query.show();
        QCOMPARE(query.windowTitle(), QStringLiteral("价格查询"));
        QCOMPARE(priceColumnCaptions(query), QStringList({"销售时间", "客户名称", "编号", "名称", "型号", "宽", "高", "销售单价",
                                                          "计算方式", "制作内容", "备注"}));
        // Both texts, unqualified names over the join: his order lines of the luminous letters.
        query.Edit1->setText(customer);
        query.Edit2->setText(QStringLiteral("发光字"));
        // Enter in the customer box moves on without searching; Enter in the product box searches.
        QTest::keyClick(query.Edit1, Qt::Key_Return);
        QVERIFY(query.ListCondition.isEmpty());
        QCOMPARE(query.listRowCount(), 0);
        QTest::keyClick(query.Edit2, Qt::Key_Return);
        QCOMPARE(query.ListFieldList, QStringLiteral("a.price,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,"
                                                     "a.by_calctype,a.content,a.remark,b.billdate,b.by_customer,a.serviceid"));
        QCOMPARE(query.listRowCount(), 1);
        QCOMPARE(query.fieldText(0, QStringLiteral("by_goodsno")), QStringLiteral("CP0004"));
        QCOMPARE(query.fieldValue(0, QStringLiteral("price")).toDouble(), 380.0);
        QCOMPARE(query.fieldText(0, QStringLiteral("by_customer")), customer);
        QCOMPARE(query.StatusBar1->panelText(0), QStringLiteral("总记录：1"));
        QCOMPARE(query.StatusBar1->panelText(1), QStringLiteral("当前行：1"));
        // The product alone: every customer's lines of it, newest first.
        query.CheckBox1->setChecked(false);
        query.Edit2->setText(QStringLiteral("CP000"));
        query.SpeedButton2->click();
        QCOMPARE(query.listRowCount(), 5);
        QCOMPARE(query.fieldText(0, QStringLiteral("by_goodsno")), QStringLiteral("CP0009"));
        // Nothing found: both panels 0.
        query.Edit2->setText(QStringLiteral("没有这个项目"));
        query.SpeedButton2->click();
        QCOMPARE(query.listRowCount(), 0);
        QCOMPARE(query.StatusBar1->panelText(0), QStringLiteral("总记录：0"));
        QCOMPARE(query.StatusBar1->panelText(1), QStringLiteral("当前行：0"));
    }

    void menuCommand()
    {
        FormRegistry r;
        RegisterProductForms(r);
        const MenuCommand *row = FindMenuCommand(QStringLiteral("N92"));
        QVERIFY(row);
        QCOMPARE(row->captionText(), QStringLiteral("价格查询"));
        // The restriction is the menu's 2002202 (2002302 is held by no group).
        f->clientRights(QStringLiteral("2002302"));
        QVERIFY(CommandRefusal(*row).isEmpty());
        f->clientRights(QStringLiteral("2002202"));
        QCOMPARE(CommandRefusal(*row), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->其它->查看价格查询中取消【限制】权限！"));
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
        QVERIFY(CommandRefusal(*row).isEmpty());
        const FormEntry *entry = r.find(QStringLiteral("N92"));
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        QVERIFY(qobject_cast<TForm_AA_Price_Select1 *>(made.get()));
        QVERIFY(!made->parentWidget());
    }

    void historyKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("goods");
        QTest::addColumn<int>("partner");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<double>>("prices"); // newest line first
        QTest::newRow("purchase orders") << 0 << 13 << 4 << "最近50次采购订货价格" << 1 << QList<double>{255};
        QTest::newRow("purchases") << 1 << 12 << 99 << "最近50次采购价格" << 1 << QList<double>{3.6, 3.4};
        QTest::newRow("sales of everyone") << 2 << 4 << 0 << "最近50次销售价格" << 11 << QList<double>{380};
        QTest::newRow("sales of his") << 2 << 4 << 1 << "最近50次销售价格" << 11 << QList<double>{380};
        QTest::newRow("sales of another") << 2 << 4 << 2 << "最近50次销售价格" << 11 << QList<double>{};
        QTest::newRow("outsourcing") << 3 << 4 << 10 << "最近50次外协价格" << 11 << QList<double>{350};
        QTest::newRow("outsourcing of another") << 3 << 4 << 8 << "最近50次外协价格" << 11 << QList<double>{};
        QTest::newRow("quotes") << 4 << 5 << 6 << "最近50次报价价格" << 11 << QList<double>{260};
    }
    void historyKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, goods);
        QFETCH(int, partner);
        QFETCH(QString, caption);
        QFETCH(int, columns);
        QFETCH(QList<double>, prices);
        TForm_AA_Price_Select2 popup;
        popup.GoodsId = goods;
        popup.SelectMode = kind;
        popup.PartnerId = partner;
        popup.show();
        QCOMPARE(popup.windowTitle(), caption);
        QCOMPARE(popup.ColumnSlots.count(), columns);
        QList<double> got;
        const QString priceField = kind == 3 ? QStringLiteral("outprice") : QStringLiteral("price");
        for (int r = 0; r < popup.listRowCount(); ++r)
            got << popup.fieldValue(r, priceField).toDouble();
        QCOMPARE(got, prices);
        // No row is selected: 确定 takes nothing.
        QCOMPARE(popup.selectedRow(), -1);
    }

    void historyTakesThePriceOfTheChosenRow()
    {
        // 55 purchase order lines of the acrylic board at prices 1..55: the 50 newest.
        f->db().execScript(QStringLiteral(
            "insert into pp_order (orderid, billcode, billstate, billdate, providerid) values (60, 'CD60', 0, '2017-01-01', 7);"
            "with recursive n(i) as (select 1 union all select i+1 from n where i < 55) "
            "insert into pp_orderdetail (orderid, goodsid, storeid, qty, price) select 60, 14, 2, 1, i from n;"));
        PickerBill bill;
        {
            xh::data::ProgrammaticInsertScope programmatic;
            bill.Lines.append();
            bill.Lines.setValue(QStringLiteral("goodsid"), 14);
            bill.Lines.setValue(QStringLiteral("price"), 1.0);
            bill.Lines.post();
        }
        // 确定 with no row selected: Accepted 0, the line keeps its price.
        QVERIFY(!bill.PickPrice(0, 0, [](TForm_AA_Price_Select2 *p) {
            QCOMPARE(p->listRowCount(), 50);
            QCOMPARE(p->fieldValue(0, QStringLiteral("price")).toDouble(), 55.0);
            QCOMPARE(p->fieldValue(49, QStringLiteral("price")).toDouble(), 6.0);
            p->ToolButton1->click();
        }));
        QCOMPARE(bill.Lines.asFloat(QStringLiteral("price")), 1.0);
        // Escape: nothing either.
        QVERIFY(!bill.PickPrice(0, 0, [](TForm_AA_Price_Select2 *p) { QTest::keyClick(p, Qt::Key_Escape); }));
        // A double click on a row takes its price into the line.
        QVERIFY(bill.PickPrice(0, 0, [](TForm_AA_Price_Select2 *p) {
            p->selectRow(2);
            p->ListView1DblClick();
        }));
        QCOMPARE(bill.Lines.asFloat(QStringLiteral("price")), 53.0);
        // The first header click sorts the first column as text from Z to A ("9" before "55"),
        // the next one from A to Z.
        TForm_AA_Price_Select2 popup;
        popup.GoodsId = 14;
        popup.show();
        popup.ListView1ColumnClick(0);
        QCOMPARE(popup.fieldText(0, QStringLiteral("price")), QStringLiteral("9"));
        QCOMPARE(popup.fieldText(1, QStringLiteral("price")), QStringLiteral("8"));
        popup.ListView1ColumnClick(0);
        QCOMPARE(popup.fieldText(0, QStringLiteral("price")), QStringLiteral("10"));
        f->db().execScript(QStringLiteral("delete from pp_order where orderid=60;"));
    }

    // Last: it breaks the quote views of this server.
    void failedHistoryReadShowsNoRows()
    {
        f->db().execScript(QStringLiteral("drop view v_ss_quotedetail;"));
        QStringList reported;
        ScopedDialogAnswerer answer(DialogAnswerer([&](const DialogRequest &r) {
            reported << r.text;
            return true;
        }));
        TForm_AA_Price_Select2 popup;
        popup.GoodsId = 5;
        popup.SelectMode = 4;
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Price_Select2>(
            [](TForm_AA_Price_Select2 *p) {
                QCOMPARE(p->listRowCount(), 0);
                p->selectRow(0);
                p->ToolButton1->click();
            },
            &seen);
        QVERIFY(!popup.ExecModal());
        QVERIFY(seen);
        QCOMPARE(popup.SelectedPrice, 0.0);
        QCOMPARE(reported, QStringList{QStringLiteral("读取数据失败！")});
    }

    // 价格查询 is every operator's whom 查看价格查询 does not hold: one holding no right at all, on a
    // session of his own, finds the same line with its sale price, customer and date. (Last: the
    // client stays signed in as him.)
    void anOperatorWithNoRightQueriesThePrices()
    {
        const QString customer = f->db().scalar(QStringLiteral("select name from aa_company where companyid=1")).toString();
        f->signInAsOperator({});
        TForm_AA_Price_Select1 query;
        query.show();
        query.Edit1->setText(customer);
        query.Edit2->setText(QStringLiteral("发光字"));
        query.SpeedButton2->click();
        QCOMPARE(query.listRowCount(), 1);
        QCOMPARE(query.fieldText(0, QStringLiteral("by_goodsno")), QStringLiteral("CP0004"));
        QCOMPARE(query.fieldValue(0, QStringLiteral("price")).toDouble(), 380.0);
        QCOMPARE(query.fieldText(0, QStringLiteral("by_customer")), customer);
        QVERIFY(!query.fieldText(0, QStringLiteral("billdate")).isEmpty());
        QVERIFY(!query.fieldText(0, QStringLiteral("content")).isEmpty());
    }
};

QTEST_MAIN(TstPriceSelect)
#include "tst_priceselect.moc"
