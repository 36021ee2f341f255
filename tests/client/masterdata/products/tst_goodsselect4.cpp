// 选择项目和配件 against the real server with the demo products: its field list and page
// condition for each price caption, the keyword search as the server runs it, the category
// as a prefix, paging, the basket prices (discount, the customer's last price, one request
// for 全选), the basket's own rules, 新增 through the product editor, and the bill contract.
#include "goodsfixture.h"
#include "guiinput.h"
#include "pickerbill.h"

#include "client/pickers/Aa_goods_select4.h"
#include "client/pickers/GoodsEditorOpener.h"
#include "client/pickers/ProductPickerCalls.h"

#include "client/frames/bill/BillLineGrid.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"
#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;
using xh::test::GoodsFixture;
using xh::test::PickerBill;

namespace {

int select4Row(const ListFrame &picker, const QString &code)
{
    for (int r = 0; r < picker.listRowCount(); ++r)
        if (picker.fieldText(r, QStringLiteral("tablecode")) == code)
            return r;
    return -1;
}

QStringList select4Codes(const ListFrame &picker)
{
    QStringList out;
    for (int r = 0; r < picker.listRowCount(); ++r)
        out << picker.fieldText(r, QStringLiteral("tablecode"));
    out.sort();
    return out;
}

void clickSelect4Node(QTreeView *tree, const QString &name)
{
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    tree->scrollTo(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(found.first()).center());
}

// Chooses the product by a double click on its row.
void chooseSelect4(TForm_AA_Goods_Select4 &picker, const QString &code)
{
    const int row = select4Row(picker, code);
    QVERIFY2(row >= 0, qPrintable(code));
    picker.selectRow(row);
    picker.ListView1DblClick();
}

} // namespace

class TstGoodsSelect4 : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GoodsFixture> f;

private slots:
    void initTestCase()
    {
        f = std::make_unique<GoodsFixture>();
        // A newer purchase of the LED module than its reference price, a discount customer,
        // and a product of list price 18.
        f->db().execScript(QStringLiteral("update pp_purchasedetail set price=0.95 where goodsid=17;"
                                          "update aa_company set disc=0.9 where companyid=5;"
                                          "update aa_goods set sprice=18 where goodsid=19;"
                                          "update aa_goods set goodsmodal='O''NEIL' where goodsid=8;"));
    }
    void cleanupTestCase() { f.reset(); }
    void cleanup()
    {
        Forms().remove(Openable::Product);
        signIn().UseNewPrice = false;
        f->dm.ShareConn().setCallObserver({});
    }

    void fieldsAndFirstPage_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("priceField");
        QTest::addColumn<double>("price17"); // the LED module's price in that column
        QTest::newRow("no caption") << QString() << "sprice" << 1.5;
        QTest::newRow("成本单价") << "成本单价" << "costprice" << 0.8;
        QTest::newRow("参考进价") << "参考进价" << "pprice" << 0.8;
        // The newest purchase line's price, read back under the expression's own text.
        QTest::newRow("最新进价") << "最新进价" << "dbo.aa_getnewprice(goodsid)" << 0.95;
    }
    void fieldsAndFirstPage()
    {
        QFETCH(QString, caption);
        QFETCH(QString, priceField);
        QFETCH(double, price17);
        TForm_AA_Goods_Select4 picker;
        picker.PriceCaption = caption;
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择项目和配件"));
        QCOMPARE(picker.PriceField, priceField);
        const QString own = QStringLiteral(
            "goodsid,by_goodspic,tablecode,name,goodsmodal,by_goodsunit,by_goodsbrand,by_goodscolor,useflag,storeid,by_store,"
            "itemcostprice,installcostprice,myprocess,calctype,providerid,by_provider,outprice,width,height,texture,"
            "textureheight,ck_condition,bd_condition,dispatch_ds,dispatch_wk,dispatch_ex,dispatch_is,");
        QVERIFY2(picker.ListFieldList.startsWith(own + priceField), qPrintable(picker.ListFieldList));
        QCOMPARE(picker.ListWhere, QStringLiteral("useflag=0"));
        QCOMPARE(picker.ListCondition, QStringLiteral("useflag=0 and (goodsflag=0 or goodsflag=1)"));
        // Projects and parts in use: CP0001..CP0011, CP0017..CP0020 and CP0022.
        QCOMPARE(picker.listRowCount(), 16);
        QCOMPARE(select4Row(picker, QStringLiteral("CP0012")), -1);
        QCOMPARE(select4Row(picker, QStringLiteral("CP0021")), -1);
        QCOMPARE(picker.fieldValue(select4Row(picker, QStringLiteral("CP0017")), priceField).toDouble(), price17);
        // No customer: the basket takes the list price of the column.
        chooseSelect4(picker, QStringLiteral("CP0017"));
        QCOMPARE(picker.BasketRows().value(0).value(QStringLiteral("price")).toDouble(), price17);
    }

    void keywordSearchAndCategoryPrefix()
    {
        // A category whose level code starts with the same digit as 喷绘写真's ("11." beside "1."),
        // holding CP0003.
        f->db().execScript(QStringLiteral("insert into aa_goodstype (goodstypeid, parentid, tablecode, name, namecode, levelcode) "
                                          "values (7, -1, '11', '十一类', 'SYL', '11.');"
                                          "update aa_goods set goodstypeid=7 where goodsid=3;"));
        TForm_AA_Goods_Select4 picker;
        picker.show();
        picker.Edit3->setText(QStringLiteral("O'N"));
        picker.SpeedButton3->click();
        QVERIFY(picker.ListWhere.startsWith(QStringLiteral("useflag=0 and (a.tablecode like '%O''N%' or  (a.name like '%O''N%' or ")));
        QCOMPARE(picker.ListWhere, GoodsPickerKeywordCondition(QString(), QStringLiteral("O'N")));
        QCOMPARE(select4Codes(picker), QStringList{QStringLiteral("CP0008")});
        QCOMPARE(picker.Edit3->cursorPosition(), 3);

        // Within 喷绘写真 ("1."), an empty keyword lists its own products, never those of "11.".
        clickSelect4Node(picker.TreeView1, QStringLiteral("喷绘写真"));
        QCOMPARE(picker.ListWhere, QStringLiteral("useflag=0 and (levelcode like '1.%')"));
        const QStringList byTree = select4Codes(picker);
        picker.Edit3->clear();
        picker.SpeedButton3->click();
        QVERIFY2(picker.ListWhere.startsWith(QStringLiteral("(levelcode like '1.%' and useflag=0) and (")), qPrintable(picker.ListWhere));
        QCOMPARE(select4Codes(picker), byTree);
        QVERIFY(!byTree.contains(QStringLiteral("CP0003")));
        QVERIFY(byTree.contains(QStringLiteral("CP0001")));
        // The root removes the category.
        clickSelect4Node(picker.TreeView1, QStringLiteral("全部"));
        QCOMPARE(picker.ListWhere, QStringLiteral("useflag=0"));
        f->db().execScript(QStringLiteral("update aa_goods set goodstypeid=1 where goodsid=3; delete from aa_goodstype where goodstypeid=7;"));
    }

    void paging()
    {
        TForm_AA_Goods_Select4 one;
        one.show();
        // One page: 下一页, 尾页 and 全部 off, and 首页, 上一页 too.
        QCOMPARE(one.PageCount, 1);
        for (QToolButton *b : {one.SpBtFirst, one.SpBtPrior, one.SpBtNext, one.SpBtLast, one.SpBtAll})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));

        f->db().exec(QStringLiteral("update xt_accountset set cfgvalues='4' where cfgkey='pagesize'"));
        signIn().PageSize = 4;
        {
            TForm_AA_Goods_Select4 picker;
            picker.show();
            QCOMPARE(picker.PageCount, 4);
            QCOMPARE(picker.listRowCount(), 4);
            QVERIFY(picker.SpBtNext->isEnabled() && picker.SpBtLast->isEnabled() && picker.SpBtAll->isEnabled());
            picker.SpBtNext->click();
            QCOMPARE(picker.CurrentPage, 2);
            QCOMPARE(picker.fieldText(0, QStringLiteral("tablecode")), QStringLiteral("CP0005"));
            QVERIFY(picker.SpBtFirst->isEnabled() && picker.SpBtPrior->isEnabled());
            picker.SpBtAll->click();
            QCOMPARE(picker.listRowCount(), 16);
            for (QToolButton *b : {picker.SpBtFirst, picker.SpBtPrior, picker.SpBtNext, picker.SpBtLast, picker.SpBtAll})
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            // A search returns to pages.
            picker.SpeedButton3->click();
            QCOMPARE(picker.PagingMode, 1);
            QCOMPARE(picker.listRowCount(), 4);
        }
        f->db().exec(QStringLiteral("update xt_accountset set cfgvalues='%1' where cfgkey='pagesize'").arg(GoodsFixture::PageSize));
        signIn().PageSize = GoodsFixture::PageSize;
    }

    void sortFirstClick_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("first"); // the first row after one click
        QTest::addColumn<QString>("second"); // after a second click
        // Text A to Z, numbers largest first; the next click reverses.
        QTest::newRow("code") << "tablecode" << "CP0001" << "CP0022";
        QTest::newRow("sale price") << "sprice" << "CP0004" << "CP0010";
    }
    void sortFirstClick()
    {
        QFETCH(QString, field);
        QFETCH(QString, first);
        QFETCH(QString, second);
        TForm_AA_Goods_Select4 picker;
        picker.show();
        const int column = picker.ColumnSlots.indexOf(field);
        QVERIFY(column >= 0);
        picker.ListView1ColumnClick(column);
        QCOMPARE(picker.fieldText(0, QStringLiteral("tablecode")), first);
        picker.ListView1ColumnClick(column);
        QCOMPARE(picker.fieldText(0, QStringLiteral("tablecode")), second);
    }

    void prices_data()
    {
        QTest::addColumn<bool>("useNewPrice");
        QTest::addColumn<int>("customer");
        QTest::addColumn<double>("price19"); // the basket price of CP0019 (list price 18)
        QTest::addColumn<double>("price18"); // of CP0018 (list price 80, never sold to him)
        QTest::newRow("no customer") << false << 0 << 18.0 << 80.0;
        QTest::newRow("discount 0.9") << false << 5 << 16.2 << 72.0;
        // His newest line of CP0019 (20), undiscounted; the older one (25) is not taken.
        QTest::newRow("his last price") << true << 5 << 20.0 << 72.0;
        QTest::newRow("another customer's line is not his") << true << 1 << 18.0 << 80.0;
    }
    void prices()
    {
        QFETCH(bool, useNewPrice);
        QFETCH(int, customer);
        QFETCH(double, price19);
        QFETCH(double, price18);
        f->db().execScript(QStringLiteral(
            "delete from ss_service where serviceid=90;"
            "insert into ss_service (serviceid, billcode, billstate, billdate, customerid) values (90, 'T90', 0, '2017-01-01', 5);"
            "insert into ss_servicedetail (servicedetailid, serviceid, goodsid, qty, price) values (900, 90, 19, 1, 25), (901, 90, 19, 1, 20);"));
        signIn().UseNewPrice = useNewPrice;
        // A single choice and 全选 price alike; 全选 asks for the last prices once.
        for (bool all : {false, true}) {
            TForm_AA_Goods_Select4 picker;
            picker.CustomerId = customer;
            picker.show();
            int lastPriceCalls = 0;
            f->dm.ShareConn().setCallObserver([&](const QString &method, const QJsonArray &params) {
                if (method == QLatin1String("AA_GetDataSet") && params.at(0).toArray().at(1).toString().startsWith(QLatin1String("ss_servicedetail aa")))
                    ++lastPriceCalls;
            });
            if (all) {
                picker.N1->trigger();
                QCOMPARE(picker.ClientDataSet2->recordCount(), picker.listRowCount());
                QCOMPARE(lastPriceCalls, useNewPrice ? 1 : 0);
            } else {
                chooseSelect4(picker, QStringLiteral("CP0019"));
                chooseSelect4(picker, QStringLiteral("CP0018"));
                QCOMPARE(lastPriceCalls, useNewPrice ? 2 : 0);
            }
            f->dm.ShareConn().setCallObserver({});
            QCOMPARE(picker.CustomerDisc, customer == 5 ? 0.9 : 1.0);
            double got19 = -1, got18 = -1;
            for (const QVariantMap &row : picker.BasketRows()) {
                if (row.value(QStringLiteral("tablecode")) == QLatin1String("CP0019"))
                    got19 = row.value(QStringLiteral("price")).toDouble();
                if (row.value(QStringLiteral("tablecode")) == QLatin1String("CP0018"))
                    got18 = row.value(QStringLiteral("price")).toDouble();
            }
            QCOMPARE(got19, price19);
            QCOMPARE(got18, price18);
        }
        f->db().execScript(QStringLiteral("delete from ss_service where serviceid=90;"));
    }

    void basketRows()
    {
        TForm_AA_Goods_Select4 picker;
        picker.show();
        QVERIFY(picker.ClientDataSet2->isActive());
        QCOMPARE(picker.ClientDataSet2->recordCount(), 0);
        // One product twice: two rows of quantity 1, with what the order lines read.
        chooseSelect4(picker, QStringLiteral("CP0004"));
        chooseSelect4(picker, QStringLiteral("CP0004"));
        const QList<QVariantMap> rows = picker.BasketRows();
        QCOMPARE(rows.size(), 2);
        for (const QVariantMap &row : rows) {
            QCOMPARE(row.value(QStringLiteral("goodsid")).toInt(), 4);
            QCOMPARE(row.value(QStringLiteral("qty")).toDouble(), 1.0);
            QCOMPARE(row.value(QStringLiteral("price")).toDouble(), 380.0);
            QCOMPARE(row.value(QStringLiteral("calctype")).toInt(), 3);
            QCOMPARE(row.value(QStringLiteral("providerid")).toInt(), 10);
            QCOMPARE(row.value(QStringLiteral("outprice")).toDouble(), 350.0);
            QCOMPARE(row.value(QStringLiteral("width")).toDouble(), 0.6); // metres: sold by its long side
            QCOMPARE(row.value(QStringLiteral("texture")).toString(), QStringLiteral("亚克力板"));
            QCOMPARE(row.value(QStringLiteral("itemcostprice")).toDouble(), 300.0);
            QCOMPARE(row.value(QStringLiteral("dispatch_is")).toBool(), true);
        }
        // Neither Insert nor Down in the last row starts a row.
        BillLineGrid *grid = picker.DBGridEh2;
        grid->setFocus();
        grid->selectCell(1, QStringLiteral("qty"));
        QTest::keyClick(grid, Qt::Key_Insert);
        QTest::keyClick(grid, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(picker.ClientDataSet2->recordCount(), 2);
        // A double click deletes the row, without a question.
        const QRect cell = grid->visualRect(grid->model()->index(0, grid->columnOf(QStringLiteral("name"))));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_COMPARE(picker.ClientDataSet2->recordCount(), 1);
        // 全选 with no row chosen before adds the whole page.
        picker.N1->trigger();
        QCOMPARE(picker.ClientDataSet2->recordCount(), 1 + picker.listRowCount());
    }

    // 确定 with an empty basket takes what the operator did last into it: the row he clicked, or
    // the one product a keyword he typed (and did not search) finds; a keyword of no product is
    // refused in the picker's words, the picker open and the basket empty; a keyword of several
    // lists them for his pick, which the next 确定 takes.
    void anEmptyBasketTakesTheLastChoice_data()
    {
        QTest::addColumn<QString>("typed");   // "" for none
        QTest::addColumn<QString>("clicked"); // the row clicked after it; "" for none
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("picked");  // clicked while the picker waits; "" for none
        QTest::addColumn<QString>("basket");  // the product taken; "" for none
        QTest::newRow("a row clicked") << "" << "CP0007" << "" << "" << "CP0007";
        QTest::newRow("a row clicked after typing") << "无此产品" << "CP0009" << "" << "" << "CP0009";
        QTest::newRow("one product typed") << "O'N" << "" << "" << "" << "CP0008";
        QTest::newRow("no such product") << "无此产品" << "" << "该产品不存在，请重新选择！" << "" << "";
        QTest::newRow("several products") << "CP001" << "" << "" << "CP0017" << "CP0017";
    }
    void anEmptyBasketTakesTheLastChoice()
    {
        QFETCH(QString, typed);
        QFETCH(QString, clicked);
        QFETCH(QString, said);
        QFETCH(QString, picked);
        QFETCH(QString, basket);
        TForm_AA_Goods_Select4 picker;
        picker.show();
        QApplication::setActiveWindow(&picker);
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QStringList shown;
        xh::client::ScopedDialogAnswerer answerer([&shown](const xh::client::DialogRequest &r) {
            shown << r.text;
            return true;
        });
        const auto clickProduct = [&picker](const QString &code) {
            const int row = select4Row(picker, code);
            QVERIFY2(row >= 0, qPrintable(code));
            const QAbstractItemModel *model = picker.ListView1->model();
            const QRect cell = picker.ListView1->visualRect(model->index(row, qMin(1, model->columnCount() - 1)));
            QTest::mouseClick(picker.ListView1->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(picker.selectedRow(), row);
        };
        if (!typed.isEmpty()) {
            QTest::mouseClick(picker.Edit3, Qt::LeftButton);
            xh::test::typeText(picker.Edit3, typed);
        }
        if (!clicked.isEmpty())
            clickProduct(clicked);
        QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
        QCOMPARE(shown, said.isEmpty() ? QStringList() : QStringList{said});
        if (!picked.isEmpty()) {
            QVERIFY(picker.isVisible());
            QCOMPARE(picker.ClientDataSet2->recordCount(), 0);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(picker.ListView1));
            clickProduct(picked);
            QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
        }
        QCOMPARE(picker.isVisible(), basket.isEmpty());
        QCOMPARE(picker.Accepted, !basket.isEmpty());
        QStringList codes;
        for (const QVariantMap &row : picker.BasketRows())
            codes << row.value(QStringLiteral("tablecode")).toString();
        QCOMPARE(codes, basket.isEmpty() ? QStringList() : QStringList{basket});
        if (!said.isEmpty()) {
            QCOMPARE(picker.Edit3->text(), typed);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(picker.Edit3));
        }
    }

    void contract()
    {
        PickerBill bill;
        // 确定 on an empty basket: no choice, nothing copied.
        QVERIFY(!bill.PickProjects(QStringLiteral("参考售价"), 5, [](TForm_AA_Goods_Select4 *p) { p->ToolButton1->click(); }));
        QCOMPARE(bill.Lines.recordCount(), 0);
        // 退出 after choosing: nothing either.
        QVERIFY(!bill.PickProjects(QStringLiteral("参考售价"), 5, [](TForm_AA_Goods_Select4 *p) {
            chooseSelect4(*p, QStringLiteral("CP0007"));
            p->ToolButton4->click();
        }));
        QCOMPARE(bill.Lines.recordCount(), 0);
        // Chosen, a quantity typed, 确定: the lines in basket order.
        QVERIFY(bill.PickProjects(QStringLiteral("参考售价"), 5, [](TForm_AA_Goods_Select4 *p) {
            chooseSelect4(*p, QStringLiteral("CP0007"));
            chooseSelect4(*p, QStringLiteral("CP0009"));
            p->ClientDataSet2->first();
            p->ClientDataSet2->edit();
            p->ClientDataSet2->setValue(QStringLiteral("qty"), 3.0);
            p->ClientDataSet2->post();
            p->ToolButton1->click();
        }));
        QCOMPARE(bill.Lines.recordCount(), 2);
        bill.Lines.first();
        QCOMPARE(bill.Lines.asString(QStringLiteral("tablecode")), QStringLiteral("CP0007"));
        QCOMPARE(bill.Lines.asFloat(QStringLiteral("qty")), 3.0);
        QCOMPARE(bill.Lines.asFloat(QStringLiteral("price")), 108.0); // 120 x 0.9
        bill.Lines.next();
        QCOMPARE(bill.Lines.asString(QStringLiteral("tablecode")), QStringLiteral("CP0009"));
        QCOMPARE(bill.Lines.asFloat(QStringLiteral("price")), 27.0);
    }

    void newProductReadWithThePickersPrice()
    {
        TForm_AA_Goods_Select4 picker;
        picker.PriceCaption = QStringLiteral("成本单价");
        picker.show();
        // No product editor: 新增 and 修改 are off.
        QVERIFY(!picker.ToolButton7->isEnabled());
        QVERIFY(!picker.ToolButton8->isEnabled());

        QList<GoodsEditorRequest> requests;
        Forms().addOpener(Openable::Product, {OpenMode::New, OpenMode::Edit}, [&](const OpenRequest &q) {
            const GoodsEditorRequest r = GoodsEditorRequestOf(q);
            requests << r;
            if (r.editMode == 0) {
                // The editor saves a project with a sale price different from its cost price.
                f->db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, goodsflag, goodstypeid, sprice, costprice) "
                                            "values (40, 'CP0040', '新项目', 1, 2, 99, 7)"));
                r.caller->listRefreshRecord(40);
            }
            return 0;
        });
        TForm_AA_Goods_Select4 withEditor;
        withEditor.PriceCaption = QStringLiteral("成本单价");
        withEditor.CustomerId = 5;
        withEditor.show();
        QVERIFY(withEditor.ToolButton7->isEnabled());
        clickSelect4Node(withEditor.TreeView1, QStringLiteral("标识标牌"));
        withEditor.ToolButton7->click();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].callerKind, 2);
        QCOMPARE(requests[0].editMode, 0);
        QCOMPARE(requests[0].defaultTypeId, 2);
        QCOMPARE(requests[0].defaultTypeName, QStringLiteral("标识标牌"));
        QCOMPARE(requests[0].priceColumn, QStringLiteral("costprice"));
        QCOMPARE(requests[0].columnSlots.count(), withEditor.ColumnSlots.count());
        QCOMPARE(requests[0].columnSlots.at(0).colname, withEditor.ColumnSlots.at(0).colname);
        // The new row is shown and selected, read with this picker's price column.
        const int row = withEditor.selectedRow();
        QCOMPARE(withEditor.fieldText(row, QStringLiteral("tablecode")), QStringLiteral("CP0040"));
        QCOMPARE(withEditor.fieldValue(row, QStringLiteral("costprice")).toDouble(), 7.0);
        withEditor.ListView1DblClick();
        QCOMPARE(withEditor.BasketRows().value(0).value(QStringLiteral("price")).toDouble(), 7 * 0.9);

        // 修改 of the selected row; without the rights, the refusals and no editor.
        withEditor.ToolButton8->click();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[1].editMode, 1);
        QCOMPARE(requests[1].goodsId, 40);
        f->clientRights(QString());
        QStringList shown;
        {
            ScopedDialogAnswerer answer(DialogAnswerer([&](const DialogRequest &r) {
                shown << r.text;
                return true;
            }));
            withEditor.ToolButton7->click();
            withEditor.ToolButton8->click();
        }
        QCOMPARE(requests.size(), 2);
        QCOMPARE(shown, QStringList({kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->基础数据->产品目录中添加【新增】权限！"),
                                     kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->基础数据->产品目录中添加【修改】权限！")}));
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        f->db().exec(QStringLiteral("delete from aa_goods where goodsid=40"));
    }
};

QTEST_MAIN(TstGoodsSelect4)
#include "tst_goodsselect4.moc"
