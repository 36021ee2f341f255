// The supplier pickers against the real server: 选择厂商 (partners in use, the category
// searched by its prefix, a partner added and confirmed at once), 选择外协厂商 with ticks,
// and the outsourcer price picker for an administrator and for an operator from whom the
// prices are hidden.
#include "supplierfixture.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/masterdata/customers/Aa_provider_edit1.h"
#include "client/masterdata/customers/SuppliersRegistration.h"
#include "client/pickers/Aa_provider_select1.h"
#include "client/pickers/Aa_provider_select2.h"
#include "client/pickers/Aa_provider_select3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;
using xh::test::SupplierFixture;
using xh::test::whenModalOpens;

namespace {

// Reads the display text through the shown model from the top row down, so the result follows the
// present sort order. An empty list gives an empty QStringList.
QStringList columnShown(const ListFrame &list, int column)
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.shownModel()->index(r, column).data().toString();
    return out;
}

// Reads a field by its name, so the result does not depend on the column layout. The price picker
// keeps the partner's code in by_providerno, and its tests pass that name.
QStringList codesListed(const ListFrame &list, const QString &field = QStringLiteral("tablecode"))
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, field);
    return out;
}

// Picks a category as a click would: the node becomes the current one first, then the click
// handler is called directly.
void clickNode(ListFrame &list, const QString &name)
{
    // MatchRecursive goes down into the subcategories. With no other match flag the name has to be
    // equal, not merely contained, and the search stops at one hit.
    const QModelIndexList found =
        list.TreeView1->model()->match(list.TreeView1->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchRecursive);
    // QVERIFY leaves this helper when no node has the name, so first() is not reached with an
    // empty list. It does not end the calling test function.
    QVERIFY(!found.isEmpty());
    list.TreeView1->setCurrentIndex(found.first());
    list.TreeView1Click();
}

} // namespace

// The tests change the data, and their expected lists count on the new fixture that init builds
// before each of them. pricePickerForAnAdministrator adds a price for GY0003, for example, and the
// test after it expects only GY0002 and GY0006 for the same product.
class TstProviderPickers : public QObject {
    Q_OBJECT

private:
    // The pickers are locals of the test functions, so they are destroyed before cleanup resets
    // this.
    std::unique_ptr<SupplierFixture> f;

private slots:
    // The supplier editor as the product registers it.
    void initTestCase() { RegisterSupplierForms(Forms()); }
    void init() { f = std::make_unique<SupplierFixture>(); }
    void cleanup() { f.reset(); }

    void supplierPickerOffersPartnersInUse()
    {
        // A category whose level code holds the code of category 1 ("1.") inside it.
        f->db().exec(QStringLiteral("insert into aa_providertype (providertypeid, parentid, tablecode, name, namecode, levelcode) "
                                    "values (21, 2, '0201', '钣金', 'BJ', '2.21.')"));
        // Partner 11 (GY0004) moves into the new category. Its level code 2.21. ends in "1.", so a
        // search by '%1.%' would list it under category 1. The prefix '1.%' leaves it out, and
        // '2.%' still finds it below category 2.
        f->db().exec(QStringLiteral("update aa_company set providertypeid=21 where companyid=11"));
        TForm_AA_Provider_Select1 picker;
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择厂商"));
        // No node has been clicked yet, so the condition holds no category and is the same as for
        // the root further down.
        QCOMPARE(picker.ListCondition, QStringLiteral("useflag=0"));
        // GY0005 is stopped.
        QCOMPARE(codesListed(picker), (QStringList{"GY0001", "GY0002", "GY0003", "GY0004", "GY0006", "GY0007"}));

        clickNode(picker, QStringLiteral("材料供应商")); // 1.
        QCOMPARE(picker.ListCondition, QStringLiteral(" (levelcode like '1.%') and useflag=0"));
        QCOMPARE(codesListed(picker), QStringList{"GY0001"});
        // The keyword under that category: its subtree only, not every level code holding "1.".
        picker.Edit3->setText(QString());
        // An empty keyword still adds its group of like '%%' terms, and the category stays in
        // front of it in brackets.
        picker.SpeedButton3->click();
        QVERIFY(picker.ListCondition.startsWith(QStringLiteral("(levelcode like '1.%' and useflag=0) and (tablecode like '%%'")));
        QCOMPARE(codesListed(picker), QStringList{"GY0001"});
        clickNode(picker, QStringLiteral("外协加工厂")); // 2. and 2.21.
        picker.Edit3->setText(QStringLiteral("福州"));
        picker.SpeedButton3->click();
        QCOMPARE(codesListed(picker), (QStringList{"GY0002", "GY0003", "GY0004", "GY0006"}));
        // The root: every partner in use again.
        clickNode(picker, QStringLiteral("全部"));
        // Edit3 still holds 福州 here. A click in the tree builds the condition from the node alone
        // and drops the keyword.
        QCOMPARE(picker.ListCondition, QStringLiteral("useflag=0"));
        QCOMPARE(picker.listRowCount(), 6);
    }

    void supplierPickerConfirms()
    {
        TForm_AA_Provider_Select1 picker;
        picker.show();
        // Rows count from 0, so row 1 is the second partner in the list, GY0002, whose companyid
        // is 8.
        picker.selectRow(1);
        QCOMPARE(picker.SelectedId(), 8);
        picker.ToolButton1Click();
        QVERIFY(picker.Accepted);
        // 确定 without a selected row: not accepted.
        TForm_AA_Provider_Select1 empty;
        empty.show();
        empty.Edit3->setText(QStringLiteral("没有这个厂商"));
        // The keyword matches nobody. That empties the list, so 确定 has no row to take.
        empty.SpeedButton3->click();
        QCOMPARE(empty.listRowCount(), 0);
        empty.ToolButton1Click();
        QVERIFY(!empty.Accepted);
    }

    void aPartnerAddedInThePickerIsConfirmedAtOnce()
    {
        TForm_AA_Provider_Select1 picker;
        picker.show();
        clickNode(picker, QStringLiteral("外协加工厂"));
        bool seen = false;
        QString category;
        // The handler has to be in place before ToolButton7 is clicked, because the editor is
        // filled in and closed within that click. The seen flag proves that it ran; without it the
        // checks inside could be passed over unnoticed.
        whenModalOpens<TForm_AA_Provider_Edit1>(
            [&](TForm_AA_Provider_Edit1 *ed) {
                // Read before anything is entered, so this is the category the editor was opened
                // with: the node clicked in the picker's tree.
                category = ed->BoxType->currentText();
                ed->Edit1->setText(QStringLiteral("福州新开外协厂"));
                ed->CheckBox5->setChecked(true);
                ed->BitBtn2->click();
            },
            &seen);
        picker.ToolButton7->click();
        QVERIFY(seen);
        QCOMPARE(category, QStringLiteral("外协加工厂"));
        // The id is given out when the partner is saved, so the test looks it up by the name it
        // typed.
        const int id = f->scalar(QStringLiteral("select companyid from aa_company where name='福州新开外协厂'")).toInt();
        QVERIFY(id > 0);
        // The new partner is already the selected row before 确定 is clicked, and the picker has not
        // been searched again.
        QCOMPARE(picker.SelectedId(), id);
        picker.ToolButton1Click();
        QVERIFY(picker.Accepted);
        QCOMPARE(picker.SelectedId(), id);
    }

    void supplierPickerRights()
    {
        f->signInAsOperator({QStringLiteral("0100903")});
        TForm_AA_Provider_Select1 picker;
        picker.show();
        picker.selectRow(0);
        QStringList texts;
        // The answerer records each text and answers false for as long as it is in scope. Both
        // buttons have to be clicked while it lives.
        ScopedDialogAnswerer answerer([&](const DialogRequest &r) {
            texts << r.text;
            return false;
        });
        picker.ToolButton7->click();
        picker.ToolButton8->click();
        // The exact list checks the order and the number of messages as well: one for 新增 from
        // ToolButton7, then one for 修改 from ToolButton8.
        QCOMPARE(texts, (QStringList{
                            QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->厂商目录中添加【新增】权限！"),
                            QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->厂商目录中添加【修改】权限！")}));
        QVERIFY(picker.isVisible());
    }

    void outsourcerMultiPicker()
    {
        f->db().exec(QStringLiteral("update aa_company set useflag=1 where companyid=11")); // a stopped outsourcer
        TForm_AA_Provider_Select2 picker;
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择外协厂商"));
        QCOMPARE(picker.ListCondition, QStringLiteral(" outflag=1"));
        // GY0004 was stopped above and is still listed, since this picker filters by outflag
        // alone. The supplier picker, with useflag=0, would leave it out.
        QCOMPARE(codesListed(picker), (QStringList{"GY0002", "GY0003", "GY0004", "GY0006"}));
        QCOMPARE(picker.ListView1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("外协厂商"));

        picker.setTicked(0, true);
        picker.setTicked(2, true);
        // Ticked rows come back in list order. Rows 0 and 2 are GY0002 and GY0004, so entry 1 of
        // the result is partner 11.
        QCOMPARE(picker.TickedRows().size(), 2);
        QCOMPARE(picker.TickedRows().at(1).id, 11);
        QCOMPARE(picker.TickedRows().at(1).code, QStringLiteral("GY0004"));
        QCOMPARE(picker.TickedRows().at(1).name, QStringLiteral("福州鑫源不锈钢制品厂"));
        // A search loads again: the ticks are gone.
        picker.Edit3->setText(QStringLiteral("福州"));
        picker.SpeedButton3->click();
        QCOMPARE(picker.ListCondition,
                 QStringLiteral("outflag=1 and (name like '%福州%' or namecode like '%福州%' or tablecode like '%福州%' or phone like '%福州%')"));
        // All four rows are back after the search, so the empty tick list below comes from the
        // loading and not from rows that went missing.
        QCOMPARE(picker.listRowCount(), 4);
        QVERIFY(picker.TickedRows().isEmpty());
        // 确定 with rows and none ticked: accepted, nothing chosen.
        picker.ToolButton1Click();
        // Accepted alone does not mean that somebody was chosen; TickedRows can be empty beside
        // it.
        QVERIFY(picker.Accepted);
        QVERIFY(picker.TickedRows().isEmpty());

        // 确定 on an empty list: not accepted.
        TForm_AA_Provider_Select2 none;
        none.show();
        none.Edit3->setText(QStringLiteral("没有"));
        none.SpeedButton3->click();
        QCOMPARE(none.listRowCount(), 0);
        none.ToolButton1Click();
        QVERIFY(!none.Accepted);
    }

    void pricePickerForAnAdministrator()
    {
        // A third price for product 1. With 12, 100 and 11.5 the order by number differs from the
        // order by text.
        f->db().exec(QStringLiteral("insert into aa_goodsproviderprice (goodsid, providerid, price) values (1, 10, 100)"));
        TForm_AA_Provider_Select3 picker;
        // The product is set before show, which already loads the list with goodsid=1.
        picker.GoodsId = 1;
        picker.show();
        QVERIFY(picker.ShowPrices);
        QCOMPARE(picker.ListCondition, QStringLiteral("goodsid=1"));
        QCOMPARE(codesListed(picker, QStringLiteral("by_providerno")), (QStringList{"GY0002", "GY0003", "GY0006"}));
        QCOMPARE(columnShown(picker, 2), (QStringList{"12", "100", "11.5"}));
        // 单价 sorts as numbers (as text "100" would come before "11.5").
        picker.ListView1ColumnClick(2);
        QCOMPARE(columnShown(picker, 2), (QStringList{"11.5", "12", "100"}));
        picker.ListView1ColumnClick(2);
        QCOMPARE(columnShown(picker, 2), (QStringList{"100", "12", "11.5"}));
        // Row 1 is taken in the order now shown, 100, 12, 11.5. It is therefore the partner with
        // price 12, and the double click has to return his id, name and price.
        picker.selectRow(1);
        picker.ListView1DblClick();
        QVERIFY(picker.Accepted);
        QCOMPARE(picker.SelectedId, 8);
        QCOMPARE(picker.SelectedName, QStringLiteral("福州精工标识加工厂"));
        QCOMPARE(picker.SelectedPrice, 12.0);
        // A search within the product.
        TForm_AA_Provider_Select3 search;
        search.GoodsId = 1;
        search.show();
        search.Edit3->setText(QStringLiteral("灯箱"));
        search.SpeedButton3->click();
        QCOMPARE(codesListed(search, QStringLiteral("by_providerno")), QStringList{"GY0006"});
    }

    void pricePickerHidesPricesFromARestrictedOperator()
    {
        // An operator of 业务开单 (whose lines open the picker) under 查看外协价格.
        f->signInAsOperator({QStringLiteral("0400103"), QStringLiteral("2001702")});
        TForm_AA_Provider_Select3 picker;
        picker.GoodsId = 1;
        picker.show();
        QVERIFY(!picker.ShowPrices);
        QCOMPARE(codesListed(picker, QStringLiteral("by_providerno")), (QStringList{"GY0002", "GY0006"}));
        QCOMPARE(columnShown(picker, 2), (QStringList{"0", "0"}));
        // The reply holds no price at all, only the 0 that stands in for it.
        QVERIFY(!picker.ListFieldList.split(QLatin1Char(',')).contains(QStringLiteral("price")));
        const xh::DataSet &rows = picker.rowsModel()->rows();
        // The column is still there under its old name, because the field list asks for "0 as
        // price". Split at the commas, that entry is not equal to "price", which is what the check
        // above relies on.
        const int price = rows.columnIndex(QStringLiteral("price"));
        QVERIFY(price >= 0);
        for (const QVariantList &row : rows.rows)
            QCOMPARE(row.at(price).toDouble(), 0.0);
        picker.selectRow(0);
        picker.ToolButton1Click();
        QVERIFY(picker.Accepted);
        QCOMPARE(picker.SelectedId, 8);
        // The hidden price reaches the caller as 0 too, although a partner was chosen.
        QCOMPARE(picker.SelectedPrice, 0.0);
    }
};

// The test class is declared in this .cpp, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(TstProviderPickers)
#include "tst_providerpickers.moc"
