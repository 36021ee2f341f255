// The product list against the real server with the demo products: what it shows first,
// the picture icon, the twelve search modes as the server runs them, the category tree and
// 显示全部, and the combined query.
#include "goodsfixture.h"

#include "client/masterdata/products/Aa_goods.h"
#include "client/stock/St_stockgroupcondition.h"
#include "client/stock/StockRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;
using xh::test::GoodsFixture;
using xh::test::whenModalOpens;

namespace {

// Reads only the rows of the page now loaded, so with 22 products the unfiltered list gives 20
// codes and page 2 gives two. Sorting makes the comparison independent of row order; a product
// listed twice stays twice and fails the test.
QStringList goodsListCodes(const ListFrame &list)
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, QStringLiteral("tablecode"));
    out.sort();
    return out;
}

// Searches recursively from the first top-level node, so sub-categories are found as well. The
// caption must match in full and the search stops at the first hit; with no hit, value(0) yields
// an invalid index.
QModelIndex goodsListCategory(const QTreeView *tree, const QString &name)
{
    const QModelIndexList found =
        tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// Scrolling has to come first: it opens collapsed parents and brings the node into view, while
// visualRect gives an empty rectangle for a node that is not laid out. The click goes to the
// viewport because the rectangle is in its coordinates.
void clickGoodsNode(QTreeView *tree, const QModelIndex &node)
{
    tree->scrollTo(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(node).center());
}

// Looks through the loaded page only; -1 means the code is not on it, even if the product is on
// another page.
int goodsListRow(const ListFrame &list, const QString &code)
{
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.fieldText(r, QStringLiteral("tablecode")) == code)
            return r;
    return -1;
}

// Keeps the order written, so expected codes must be given in ascending order to equal the sorted
// result of goodsListCodes. The Latin-1 conversion suits plain codes, not Chinese text.
QStringList goodsCodes(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *c : list)
        out << QString::fromLatin1(c);
    return out;
}

} // namespace

// The slots share one fixture and its database, but each test builds its own form, so condition,
// page and selected category start afresh. No test writes products after initTestCase, which is
// why they can rely on fixed codes and counts. Only the last test changes the signed-in operator's
// rights.
class TstGoodsList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GoodsFixture> f;

private slots:
    // The tests read; the marks the search modes look for are set once.
    void initTestCase()
    {
        // Must come before the marks below, which are written through the fixture's database.
        f = std::make_unique<GoodsFixture>();
        // 高级查询 comes from the stock windows through the form registry, as in the program.
        RegisterStockForms(Forms());
        // Each mark is a text to be searched for through one column, so a hit shows which column
        // the server looked in. The unit and brand marks sit in their own tables and reach the
        // products through the list's view: one unit code finds four products. The doubled quote
        // stores O'NEIL.
        f->db().execScript(QStringLiteral("update aa_goods set providerno='QQPROV' where goodsid=3;"
                                          "update aa_goods set producingarea='广州' where goodsid=5;"
                                          "update aa_goods set goodsmodal='O''NEIL' where goodsid=8;"
                                          "update aa_unit set namecode='QQUNIT' where unitid=3;"
                                          "update aa_brand set namecode='QQBRAND' where brandid=4;"));
    }
    void cleanupTestCase() { f.reset(); }

    void firstPageOfEveryProductWithItsPictureIcon()
    {
        TForm_AA_Goods list;
        list.show();
        QCOMPARE(list.windowTitle(), QStringLiteral("产品目录"));
        QCOMPARE(list.minimumSize(), QSize(835, 500));
        // The first read: page 1 of "v_aa_goodslist a" under "goodsid>0", ordered by goodsid.
        QCOMPARE(list.PagingMode, 1);
        QCOMPARE(list.CurrentPage, 1);
        QCOMPARE(list.config().view, QStringLiteral("v_aa_goodslist a"));
        // Only the beginning is compared, so fields may be added at the end of the list without
        // touching this test.
        QVERIFY2(list.ListFieldList.startsWith(QStringLiteral("useflag,goodsid,tablecode,by_goodspic,")), qPrintable(list.ListFieldList));
        QCOMPARE(list.config().orderBy, QStringLiteral("goodsid asc"));
        QCOMPARE(list.ListCondition, QStringLiteral("goodsid>0"));
        QCOMPARE(list.listRowCount(), 20);
        QCOMPARE(list.fieldText(0, QStringLiteral("tablecode")), QStringLiteral("CP0001"));
        QCOMPARE(list.fieldText(19, QStringLiteral("tablecode")), QStringLiteral("CP0020"));
        // The total counts all matching products, not the loaded rows: 22 products at 20 a page
        // make two pages, the second with two rows.
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：22"));
        QCOMPARE(list.StatusBar1->panelText(1), QStringLiteral("总页数：2"));
        // The twelve modes, all in view when the chooser drops down.
        QCOMPARE(list.ComboBox1->count(), 12);
        // A Qt combo box shows ten entries by default and scrolls the rest, so the form has to
        // raise the limit itself.
        QCOMPARE(list.ComboBox1->maxVisibleItems(), 12);
        // Only the product with a picture shows the picture icon, in its first column.
        const QAbstractItemModel *shown = list.ListView1->model();
        // Compares in both directions: CP0004 must have the icon and the other 19 rows must not.
        // Column 1 is checked as well, so an icon returned for every column would fail.
        for (int r = 0; r < list.listRowCount(); ++r) {
            const QVariant icon = shown->index(r, 0).data(Qt::DecorationRole);
            const bool withPicture = list.fieldText(r, QStringLiteral("tablecode")) == QLatin1String("CP0004");
            QVERIFY2(icon.isValid() == withPicture, qPrintable(list.fieldText(r, QStringLiteral("tablecode"))));
            QVERIFY(!shown->index(r, 1).data(Qt::DecorationRole).isValid());
        }
        // The loop above would also pass if CP0004 were missing and no icon shown; this line ties
        // the icon to a row that is there and to its field value.
        QCOMPARE(list.fieldText(goodsListRow(list, QStringLiteral("CP0004")), QStringLiteral("by_goodspic")), QStringLiteral("1"));
        // Page 2 holds the stopped product and the installation service.
        QTest::mouseClick(list.SpBtNext, Qt::LeftButton);
        // The next page replaces the rows instead of adding to them, otherwise 22 codes would come
        // back.
        QCOMPARE(goodsListCodes(list), goodsCodes({"CP0021", "CP0022"}));
    }

    // The mode is the index in ComboBox1. Every expected list is shorter than a page of 20, so the
    // loaded page holds the full result.
    void searchModesAsTheServerRunsThem_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // The text is matched anywhere in the code: CP000 is contained in CP0001 to CP0009, but
        // not in CP0010, which continues with 1 after CP00.
        QTest::newRow("编号") << 0 << "CP000" << goodsCodes({"CP0001", "CP0002", "CP0003", "CP0004", "CP0005", "CP0006", "CP0007", "CP0008", "CP0009"});
        QTest::newRow("原厂编号") << 1 << "QQPROV" << goodsCodes({"CP0003"});
        QTest::newRow("名称 by initials") << 2 << "LED" << goodsCodes({"CP0017", "CP0018", "CP0019"});
        QTest::newRow("产地") << 3 << "广州" << goodsCodes({"CP0005"});
        QTest::newRow("规格 with a quote") << 4 << "O'NEIL" << goodsCodes({"CP0008"});
        // The same mode answers to the unit's code and to its name, so it has a row for each.
        QTest::newRow("单位 by its code") << 5 << "QQUNIT" << goodsCodes({"CP0017", "CP0018", "CP0020", "CP0021"});
        QTest::newRow("单位 by its name") << 5 << "卷" << goodsCodes({"CP0013"});
        QTest::newRow("品牌 by its code") << 6 << "QQBRAND" << goodsCodes({"CP0017", "CP0019"});
        QTest::newRow("条码") << 7 << "690123456790" << goodsCodes({"CP0012"});
        QTest::newRow("备注") << 8 << "华艺" << goodsCodes({"CP0004"});
        // The name's initials and the model's, put together by the server.
        QTest::newRow("名称规格") << 9 << "YKLFGZSZB" << goodsCodes({"CP0004"});
        // The fuzzy mode is not the sum of the others: it looks at the brand code, but not at the
        // unit code or the supplier's number. The two empty results hold that down, since modes 5
        // and 1 do find products by the same texts.
        QTest::newRow("模糊: a brand code") << 10 << "QQBRAND" << goodsCodes({"CP0017", "CP0019"});
        QTest::newRow("模糊: no unit code") << 10 << "QQUNIT" << QStringList();
        QTest::newRow("模糊: no supplier's number") << 10 << "QQPROV" << QStringList();
        QTest::newRow("模糊: a unit name") << 10 << "卷" << goodsCodes({"CP0013"});
        QTest::newRow("模糊: a remark") << 10 << "华艺" << goodsCodes({"CP0004"});
    }
    // Takes the user's path: mode, text, Return. The rows are compared straight after the key
    // press, so the form must have loaded them by then. The cursor has to end up behind the text,
    // for QQPROV at position 6.
    void searchModesAsTheServerRunsThem()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TForm_AA_Goods list;
        list.show();
        list.ComboBox1->setCurrentIndex(mode);
        list.Edit1->setText(typed);
        QTest::keyClick(list.Edit1, Qt::Key_Return);
        QCOMPARE(goodsListCodes(list), found);
        QCOMPARE(list.CurrentPage, 1);
        QCOMPARE(list.Edit1->cursorPosition(), int(typed.size()));
    }

    void anEmptyTextListsTheCategoryWhateverTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("编号") << 0;
        QTest::newRow("显示全部") << 11;
    }
    // The tree click and the empty search give the same five products through different
    // conditions. The tree writes levelcode without an alias; the search starts with 1=1, to which
    // the category can be joined with "and", and uses the alias a.
    void anEmptyTextListsTheCategoryWhateverTheMode()
    {
        QFETCH(int, mode);
        TForm_AA_Goods list;
        list.show();
        clickGoodsNode(list.TreeView1, goodsListCategory(list.TreeView1, QStringLiteral("材料")));
        QCOMPARE(list.ListCondition, QStringLiteral(" (levelcode like '4.%')"));
        list.ComboBox1->setCurrentIndex(mode);
        list.Edit1->clear();
        list.SpeedButton3Click();
        QCOMPARE(list.ListCondition, QStringLiteral(" 1=1 and a.levelcode like '4.%'"));
        QCOMPARE(goodsListCodes(list), goodsCodes({"CP0012", "CP0013", "CP0014", "CP0015", "CP0016"}));
    }

    // The first search, CP001, finds CP0010 to CP0019, ten rows. If the second one were sent,
    // CP002 would give three rows and another condition, so the unchanged ten show that the list
    // was left alone.
    void showAllWithATextSendsNothing()
    {
        TForm_AA_Goods list;
        list.show();
        list.ComboBox1->setCurrentIndex(0);
        list.Edit1->setText(QStringLiteral("CP001"));
        list.SpeedButton3Click();
        const QString condition = list.ListCondition;
        QCOMPARE(list.listRowCount(), 10);
        list.ComboBox1->setCurrentIndex(11);
        // Created after the first search, so its load is not counted and the expected number is
        // zero.
        QSignalSpy loads(&list, &ListFrame::rowsLoaded);
        list.Edit1->setText(QStringLiteral("CP002"));
        QTest::mouseClick(list.SpeedButton3, Qt::LeftButton);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(list.ListCondition, condition);
        QCOMPARE(list.listRowCount(), 10);
    }

    void treeAndShowAllReplaceTheCondition()
    {
        TForm_AA_Goods list;
        list.show();
        // A sub-category: its own products only.
        clickGoodsNode(list.TreeView1, goodsListCategory(list.TreeView1, QStringLiteral("发光字")));
        QCOMPARE(list.ListCondition, QStringLiteral(" (levelcode like '2.6.%')"));
        QCOMPARE(goodsListCodes(list), goodsCodes({"CP0004", "CP0005"}));
        // 显示全部 within it: the level code without the alias.
        list.ComboBox1->setCurrentIndex(11);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it to stand for picking the entry.
        emit list.ComboBox1->activated(11);
        QCOMPARE(list.ListCondition, QStringLiteral("levelcode like '2.6.%'"));
        QCOMPARE(goodsListCodes(list), goodsCodes({"CP0004", "CP0005"}));
        // The root after a query brings back the first condition.
        list.ComboBox1->setCurrentIndex(2);
        list.Edit1->setText(QStringLiteral("LED"));
        list.SpeedButton3Click();
        // The category survives 显示全部 and is joined to the next search. The LED products are in
        // another category, so the result is empty; without the category it would be three rows.
        QCOMPARE(list.ListCondition, QStringLiteral(" (a.name like '%LED%' or a.namecode like '%LED%') and a.levelcode like '2.6.%'"));
        QCOMPARE(list.listRowCount(), 0);
        // The first top-level node is the root. Clicking it drops both the search and the
        // category.
        clickGoodsNode(list.TreeView1, list.TreeView1->model()->index(0, 0));
        QCOMPARE(list.ListCondition, QStringLiteral("goodsid>0"));
        QCOMPARE(list.listRowCount(), 20);
        // 显示全部 at the root: no condition at all.
        list.ComboBox1->setCurrentIndex(11);
        emit list.ComboBox1->activated(11);
        // A null and an empty QString compare equal here. The total is still 22, the same as under
        // goodsid>0.
        QCOMPARE(list.ListCondition, QString());
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：22"));
    }

    void combinedQueryWithoutStockConditions()
    {
        TForm_AA_Goods list;
        list.show();
        clickGoodsNode(list.TreeView1, goodsListCategory(list.TreeView1, QStringLiteral("配件")));
        bool seen = false;
        // The handler is set up before the click because the dialog is modal: the code after the
        // click runs only once the dialog has closed. The flag proves that the dialog did open.
        whenModalOpens<ConditionPanelDialog>(
            [](ConditionPanelDialog *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("高级查询"));
                // The product list has no stock to ask for.
                for (QWidget *w : std::initializer_list<QWidget *>{d->box("CheckBox19"), d->box("CheckBox6"), d->edit("Edit4"), d->edit("Edit5"), d->edit("Edit11"), d->edit("Edit12")})
                    QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
                QVERIFY(d->box("CheckBox24")->isEnabled());
                // setChecked works on a disabled box too, so the box really is ticked here; the
                // condition below must still contain no stock term.
                d->box("CheckBox19")->setChecked(true); // ignored: disabled
                d->box("CheckBox7")->setChecked(true);
                d->edit("Edit1")->setText(QStringLiteral("LED"));
                d->box("CheckBox24")->setChecked(false);
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(list.SpeedButton4, Qt::LeftButton);
        QVERIFY(seen);
        // This dialog searches the name alone, whereas search mode 2 also looks at namecode. The
        // selected category is added at the end, as for a search.
        QCOMPARE(list.ListCondition, QStringLiteral("1=1 and (a.name like '%LED%') and a.levelcode like '5.%'"));
        QCOMPARE(goodsListCodes(list), goodsCodes({"CP0017", "CP0018", "CP0019"}));

        // Cancelled: the list stays as it is.
        whenModalOpens<ConditionPanelDialog>(
            [](ConditionPanelDialog *d) {
                // Ticked before cancelling so that an accepted dialog would show: it would bring
                // a.useflag=1 into the condition.
                d->box("CheckBox24")->setChecked(true);
                QTest::mouseClick(d->BitBtn3, Qt::LeftButton);
            },
            &seen);
        list.SpeedButton4Click();
        QVERIFY(seen);
        QCOMPARE(list.ListCondition, QStringLiteral("1=1 and (a.name like '%LED%') and a.levelcode like '5.%'"));

        // 停用标志 alone at the root: the stopped product.
        clickGoodsNode(list.TreeView1, list.TreeView1->model()->index(0, 0));
        whenModalOpens<ConditionPanelDialog>(
            [](ConditionPanelDialog *d) {
                d->box("CheckBox24")->setChecked(true);
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        list.SpeedButton4Click();
        // Neither the category nor the LED text of the earlier query is carried over.
        QCOMPARE(list.ListCondition, QStringLiteral("1=1 and (a.useflag=1)"));
        QCOMPARE(goodsListCodes(list), goodsCodes({"CP0021"}));
    }

    void exportNeedsItsRight()
    {
        f->clientRights(QStringLiteral("0100703,0100704,0100705,0100706"));
        TForm_AA_Goods list;
        list.show();
        QStringList shown;
        // Answers the message in place of a user for as long as the object lives, and records its
        // text. It is declared after the list it writes to, so it is destroyed first.
        ScopedDialogAnswerer answers([&](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        list.ExportAction->trigger();
        // Comparing with a list of one entry also requires that exactly one message appears.
        QCOMPARE(shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->产品目录中添加【导出】权限！")});
        // The sign-in state outlives the form, so the administrator's role is set again for
        // whatever runs afterwards.
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
    }
};

QTEST_MAIN(TstGoodsList)
#include "tst_goodslist.moc"
