// 业务开单's lines added by hand and its column buttons, offscreen against the real server
// with the demo data: 新增 through the product basket (fields, outsourcer rules, designer,
// totals), 历史业务 (copied fields, skipped lines, no customer), a post refused or failing
// inside the add loop, and every column button with its picker, including the quote
// variant and the operator who may not see outsourcer prices.
#include "listticks.h"
#include "orderentryfixture.h"
#include "pickinput.h"

#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/lists/SortedListView.h"
#include "client/frames/lookups/Aa_onefld_select1.h"
#include "client/masterdata/customers/Aa_customer_history.h"
#include "client/orders/entry/OrderLineAdding.h"
#include "client/orders/entry/OrderLineButtons.h"
#include "client/pickers/Aa_calctype_select1.h"
#include "client/pickers/Aa_goods_select4.h"
#include "client/pickers/Aa_price_select2.h"
#include "client/pickers/Aa_provider_select1.h"
#include "client/pickers/Aa_provider_select3.h"
#include "client/pickers/StaffPickers.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"

#include "core/database.h"
#include "modal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

using namespace xh::client;
using xh::data::ClientDataSet;

namespace {

// The columns of the line grid with a button on every picker column.
QList<LineColumn> addingColumns()
{
    using M = ColumnEditMode;
    // Each column is field, caption, width and edit mode; a column without a mode takes the type's
    // default. The order matters to the tests: 制作内容 stands at index 1 with width 100, and the
    // basket test reads that width back through columnWidth(1) to show the layout outlived the
    // adding.
    return {
        LineColumn(QStringLiteral("by_goodsno"), QStringLiteral("编号"), 80, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("content"), QStringLiteral("制作内容"), 100, M::EditableButton),
        LineColumn(QStringLiteral("by_calctype"), QStringLiteral("计算方式"), 90, M::ReadOnlyButton),
        LineColumn(QStringLiteral("width"), QStringLiteral("宽"), 60),
        LineColumn(QStringLiteral("height"), QStringLiteral("高"), 60),
        LineColumn(QStringLiteral("price"), QStringLiteral("单价"), 70, M::EditableButton),
        LineColumn(QStringLiteral("texture"), QStringLiteral("材料类型"), 90, M::EditableButton),
        LineColumn(QStringLiteral("ck_condition"), QStringLiteral("工艺要求"), 90, M::EditableButton),
        LineColumn(QStringLiteral("bd_condition"), QStringLiteral("装订要求"), 90, M::EditableButton),
        LineColumn(QStringLiteral("by_design"), QStringLiteral("设计人员"), 80, M::ReadOnlyButton),
        LineColumn(QStringLiteral("by_expresser"), QStringLiteral("送货员"), 80, M::ReadOnlyButton),
        LineColumn(QStringLiteral("by_installer"), QStringLiteral("安装员"), 80, M::ReadOnlyButton),
        LineColumn(QStringLiteral("by_provider"), QStringLiteral("外协厂商"), 100, M::ReadOnlyButton),
        LineColumn(QStringLiteral("outprice"), QStringLiteral("外协单价"), 70, M::EditableButton),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 80, M::EditableButton),
    };
}

// Reads a cell straight from the line data set by row number, so a test can look at a line without
// moving the cursor or depending on what the grid paints.
QVariant addingLineAt(const SsBillForm &form, int row, const char *field)
{
    const ClientDataSet *ds = form.ClientDataSet2;
    const int f = ds->fieldIndex(QString::fromLatin1(field));
    // A misspelt field gives a marker text instead of a null QVariant. With a null, the tests that
    // expect an empty column through isNull() would pass for a field that does not exist.
    if (f < 0)
        return QStringLiteral("<no field %1>").arg(QLatin1String(field));
    return ds->valueAt(row, f);
}

// The ellipsis button of the cell pressed as its user presses it: the cell clicked (scrolled
// into view first), where the cursor is not in it already, and the button it then shows
// clicked.
void addingPress(SsBillForm &form, int row, const QString &field)
{
    // The QVERIFY and QCOMPARE checks in this helper return from the helper alone, not from the
    // test that called it. Callers therefore still check their own "seen" flag or the line's value
    // afterwards.
    BillLineGrid *grid = form.DBGridEh2;
    const QModelIndex cell = grid->model()->index(row, grid->columnOf(field));
    QVERIFY2(cell.isValid(), qPrintable(field));
    // A cell that is already current is not clicked again. For any other cell the scrolling comes
    // first, because the click position is worked out from where the cell lies in the viewport at
    // that moment.
    if (grid->currentIndex() != cell) {
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, xh::test::lineCellCentre(grid, row, field));
        QCOMPARE(grid->currentIndex(), cell);
    }
    QToolButton *button = grid->ellipsisButton();
    // The button belongs to the current cell, so it is looked at after the cell has become
    // current. A column whose edit mode has no button fails here with the field's name.
    QVERIFY2(button->isVisible(), qPrintable(field));
    QTest::mouseClick(button, Qt::LeftButton);
}

// A line of the product as the program adds one, posted.
void addingLine(SsBillForm &form, int goodsId, const std::function<void(ClientDataSet &)> &more = {})
{
    // Lines go in through the grid's appendLine, since the data set's own append() is refused on
    // this form, as the test of a failed post shows. The callback fills the new line before it is
    // posted.
    QVERIFY(form.DBGridEh2->appendLine(
        [&](ClientDataSet &ds) {
            ds.setValue(QStringLiteral("goodsid"), goodsId);
            // The quantity of 1 is set before the caller's own values, so "more" can overwrite it,
            // and a test that leaves it alone gets an amount equal to one unit.
            ds.setValue(QStringLiteral("qty"), 1.0);
            if (more)
                more(ds);
        },
        true));
}

// Compares the text the picker shows for a field, so numbers are passed as text, such as "8" for a
// providerid. The first match wins, and -1 means that no listed row has the text; callers check
// for it before selecting.
int addingPickerRow(const ListFrame &picker, const QString &field, const QString &text)
{
    for (int r = 0; r < picker.listRowCount(); ++r)
        if (picker.fieldText(r, field) == text)
            return r;
    return -1;
}

// In 选择项目和配件: chooses the products by code and sets what the operator would type in
// the basket (width, height, qty per code).
void addingFillBasket(TForm_AA_Goods_Select4 *picker, const QStringList &codes, const QHash<QString, QList<double>> &sizes = {})
{
    // Products are chosen one at a time through the same slot a double click on the list runs. A
    // code missing from the list stops the helper by name before anything is selected for it.
    for (const QString &code : codes) {
        const int row = addingPickerRow(*picker, QStringLiteral("tablecode"), code);
        QVERIFY2(row >= 0, qPrintable(code));
        picker->selectRow(row);
        picker->ListView1DblClick();
    }
    ClientDataSet *basket = picker->ClientDataSet2;
    // One basket row is expected for each code, so the codes passed in should be distinct and the
    // basket empty when the picker opens.
    QCOMPARE(basket->recordCount(), codes.size());
    for (int r = 0; r < basket->recordCount(); ++r) {
        basket->moveTo(r);
        // Sizes are looked up by code and not by position, so the basket's row order does not
        // matter. A code without an entry yields an empty list and keeps the values the picker
        // gave it; an entry must hold all three numbers, as they are read by index.
        const QList<double> s = sizes.value(basket->asString(QStringLiteral("tablecode")));
        if (s.isEmpty())
            continue;
        // Each basket row needs its own edit and post: moveTo makes the row current, and the
        // values are set on the current row.
        QVERIFY(basket->edit());
        basket->setValue(QStringLiteral("width"), s.at(0));
        basket->setValue(QStringLiteral("height"), s.at(1));
        basket->setValue(QStringLiteral("qty"), s.at(2));
        QVERIFY(basket->post());
    }
    // Accepts the basket and so closes the picker. The form's adding of lines runs after this,
    // once the modal call in the form returns, which is why the lines cannot be checked from
    // inside the picker's handler.
    QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
}

// Puts SQL back when the test ends.
struct AddingRestore {
    // A reference, so the database must outlive this object. The tests take it from the fixture,
    // which lives until the last test is over.
    xh::server::Database &db;
    QString sql;
    // Running the script from the destructor covers the early return of a failed QCOMPARE too, so
    // a failing test does not leave changed prices or rows for the ones after it.
    ~AddingRestore() { db.execScript(sql); }
};

} // namespace

// All tests share one fixture with its database and the global sign-in state, while each test
// builds its own form. A test that alters demo rows therefore has to put them back, and one that
// alters sign-in settings relies on init() and cleanup() to reset them.
class TstOrderLineAdding : public QObject {
    Q_OBJECT

private:
    // Created before the first test and released after the last. Forms are locals of the tests, so
    // they are gone before the fixture they work against.
    std::unique_ptr<xh::test::OrderEntryFixture> f;

    // Opens an order form with the test columns in place of its own, so that each picker column
    // has a button to press. Customer 0 leaves the customer box empty, which the tests without a
    // customer use. The name set here is just a label made from the id, not the name on file.
    std::unique_ptr<TForm_SS_Reg2> openWithCustomer(int customerId = 1)
    {
        auto form = f->openForm();
        form->DBGridEh2->setLineColumns(addingColumns());
        if (customerId != 0)
            form->setLookupValue(form->BoxCustomer, customerId, QStringLiteral("客户%1").arg(customerId));
        return form;
    }

private slots:
    void initTestCase() { f = std::make_unique<xh::test::OrderEntryFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        // The reset comes first and the settings after it, otherwise it would wipe them. A test
        // that signs in a restricted operator is undone here before the next one starts.
        xh::test::OrderEntryFixture::resetSignIn();
        auto &s = signIn();
        s.DefaultDesign = false;
        // The expected figures in the tests depend on these two. With two places for amounts, 3 ×
        // 1.1111 = 3.3333 becomes 3.33; three places for areas are enough for 0.5 to come out
        // exact.
        s.AmtPoint = 2;
        s.AcreagePoint = 3;
        s.OutPriceToItemCostPrice = false;
        s.UseNewPrice = false;
    }
    void cleanup()
    {
        // QtTest runs this after failed tests as well, so each path through the adding loops is
        // checked for leaving the insert flag down. A flag left up would carry over into later
        // tests, because the sign-in state is global.
        QVERIFY(!signIn().ProgrammaticInsert);
        signIn().DefaultDesign = false;
    }

    // --- 新增 ---------------------------------------------------------------------------------

    void basketRowsBecomePostedLines()
    {
        AddingRestore restore{f->db(), QStringLiteral("update aa_company set disc=1 where companyid=1;")};
        // A discount other than 1 makes the price rule visible: 15 becomes 12, 380 becomes 304 and
        // 200 becomes 160. Without it the list price and the customer's price would be the same
        // number.
        f->db().exec(QStringLiteral("update aa_company set disc=0.8 where companyid=1"));
        auto form = openWithCustomer(1);
        QVERIFY(form->SpBtAdd->isEnabled());
        int posts = 0;
        // The form's own rule is kept and called from the replacement, because it works out the
        // amounts and totals checked further down. Replacing it outright would leave those unset.
        const auto rule = form->ClientDataSet2->events.afterPost;
        form->ClientDataSet2->events.afterPost = [&](ClientDataSet &ds) {
            ++posts;
            // Each line is posted with the flag up and the grid not repainting.
            QVERIFY(signIn().ProgrammaticInsert);
            QVERIFY(!form->DBGridEh2->updatesEnabled());
            if (rule)
                rule(ds);
        };
        bool seen = false;
        // The handler has to be registered before the click, since the click does not return until
        // the modal picker has closed. The "seen" flag then proves that it ran; without that check
        // a picker that did not open would skip all the checks inside unnoticed.
        xh::test::whenModalOpens<TForm_AA_Goods_Select4>(
            [&](TForm_AA_Goods_Select4 *picker) {
                QCOMPARE(picker->PriceCaption, QStringLiteral("参考售价"));
                QCOMPARE(picker->CustomerId, 1);
                // CP0001 gets 1000 by 500 with quantity 2 and CP0004 gets 2 by 1 with quantity 3.
                // CP0022 is left out on purpose of the sizes and comes through with quantity 1.
                addingFillBasket(picker, {QStringLiteral("CP0001"), QStringLiteral("CP0004"), QStringLiteral("CP0022")},
                           {{QStringLiteral("CP0001"), {1000, 500, 2}}, {QStringLiteral("CP0004"), {2, 1, 3}}});
            },
            &seen);
        QTest::mouseClick(form->SpBtAdd, Qt::LeftButton);
        QVERIFY(seen);
        // Put back before the test ends, because the replacement refers to the local counter,
        // which is destroyed before the form is.
        form->ClientDataSet2->events.afterPost = rule;
        QCOMPARE(posts, 3);
        QCOMPARE(form->ClientDataSet2->recordCount(), 3);
        // Back on the grid, the last line current.
        QVERIFY(form->DBGridEh2->dataSet() == form->ClientDataSet2);
        QVERIFY(form->DBGridEh2->updatesEnabled());
        QCOMPARE(form->DBGridEh2->lineModel()->rowCount(), 3);
        QCOMPARE(form->ClientDataSet2->currentRow(), 2);
        QCOMPARE(form->DBGridEh2->currentIndex().row(), 2);
        // The second column still has its width of 100 after the grid was taken off the data set
        // and put back, so the operator's column layout is not reset by adding lines.
        QCOMPARE(form->DBGridEh2->columnWidth(1), 100);

        // 户外喷绘: made in-house although the product names an outsourcer: none, price 0.
        QCOMPARE(addingLineAt(*form, 0, "goodsid").toInt(), 1);
        QCOMPARE(addingLineAt(*form, 0, "by_goodsno").toString(), QStringLiteral("CP0001"));
        QCOMPARE(addingLineAt(*form, 0, "by_goodsname").toString(), QStringLiteral("户外喷绘"));
        QCOMPARE(addingLineAt(*form, 0, "calctype").toInt(), 2);
        QCOMPARE(addingLineAt(*form, 0, "price").toDouble(), 12.0); // 15 × 0.8
        QCOMPARE(addingLineAt(*form, 0, "outprice").toDouble(), 0.0);
        QCOMPARE(addingLineAt(*form, 0, "providerid").toInt(), 0);
        QCOMPARE(addingLineAt(*form, 0, "by_provider").toString(), QString());
        QCOMPARE(addingLineAt(*form, 0, "myprocess").toBool(), true);
        QCOMPARE(addingLineAt(*form, 0, "texture").toString(), QStringLiteral("户外喷绘布"));
        QCOMPARE(addingLineAt(*form, 0, "ck_condition").toString(), QStringLiteral("打扣眼"));
        QCOMPARE(addingLineAt(*form, 0, "installcostprice").toDouble(), 2.0);
        QCOMPARE(addingLineAt(*form, 0, "dispatch_ds").toBool(), true);
        QCOMPARE(addingLineAt(*form, 0, "number").toDouble(), 0.0);
        // DefaultDesign is off in init(), so a new line has no designer at all: null and not 0.
        QVERIFY(addingLineAt(*form, 0, "designid").isNull());
        // 亚克力发光字: made outside by its default outsourcer at his price.
        QCOMPARE(addingLineAt(*form, 1, "providerid").toInt(), 10);
        QCOMPARE(addingLineAt(*form, 1, "by_provider").toString(), QStringLiteral("福州华艺亚克力加工厂"));
        QCOMPARE(addingLineAt(*form, 1, "outprice").toDouble(), 350.0);
        QCOMPARE(addingLineAt(*form, 1, "costprice").toDouble(), 300.0);
        // 380 × 0.8 = 304. The customer's discount touches the sale price alone; the outsourcer's
        // price of 350 and the cost of 300 on the same line stay whole.
        QCOMPARE(addingLineAt(*form, 1, "price").toDouble(), 304.0);
        QCOMPARE(addingLineAt(*form, 1, "myprocess").toBool(), false);
        // 安装服务: in-house, by quantity, only the installer's commission.
        QCOMPARE(addingLineAt(*form, 2, "by_goodsname").toString(), QStringLiteral("安装服务"));
        QCOMPARE(addingLineAt(*form, 2, "calctype").toInt(), 0);
        QCOMPARE(addingLineAt(*form, 2, "dispatch_ds").toBool(), false);
        QCOMPARE(addingLineAt(*form, 2, "dispatch_is").toBool(), true);

        // The posting rule ran for each: area, amounts and the bill's totals.
        QCOMPARE(addingLineAt(*form, 0, "acreage").toDouble(), 0.5);
        // Calculation type 2 charges by area: 1000 × 500 in millimetres is 0.5 square metres, then
        // times the quantity and the price. Type 3 on the next line takes its sizes in metres and
        // charges the longer side.
        QCOMPARE(addingLineAt(*form, 0, "amt").toDouble(), 12.0);   // 0.5 × 2 × 12
        QCOMPARE(addingLineAt(*form, 1, "amt").toDouble(), 1824.0); // long side 2 × 3 × 304
        QCOMPARE(addingLineAt(*form, 2, "amt").toDouble(), 160.0);  // 1 × 200 × 0.8
        QCOMPARE(addingLineAt(*form, 0, "costprice").toDouble(), 8.0);
        // 12 + 1824 + 160 = 1996, and the quantities 2 + 3 + 1 give 6. The totals come from the
        // posting rule, so a line that had slipped past it would be missing here.
        QCOMPARE(form->Edit12->text(), QStringLiteral("1996"));
        QCOMPARE(form->TotalQty, 6.0);
        // The change log holds three inserts.
        QCOMPARE(form->ClientDataSet2->changeCount(), 3);
    }

    // A list price of 1.2345 at the customer's discount of 0.9, picked with a quantity of 3: the
    // line holds 1.1111 (1.11105 rounded half away from zero, as the books round a product;
    // doubles make 1.1110) and 3.33, and 保存新增 stores them.
    void aDiscountedPriceToFourPlaces()
    {
        AddingRestore restore{f->db(), QStringLiteral("update aa_company set disc=1 where companyid=1;")};
        // The product is made for this case: 1.2345 × 0.9 = 1.11105 lies exactly halfway at the
        // fourth place, where binary doubles fall just below the half. Calculation type 0 charges
        // by quantity, so the amount is 3 × 1.1111 = 3.3333, kept as 3.33.
        f->db().execScript(QStringLiteral(
            "update aa_company set disc=0.9 where companyid=1;"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, calctype, sprice, unitid) values (7861, 'ZK7861', '折扣条', 1, 0, 1.2345, 1);"));
        auto form = openWithCustomer(1);
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select4>(form->SpBtAdd, QStringLiteral("ZK7861"), QStringLiteral("3")));
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        // Taken before the save is clicked, so the first comparison concerns the line as the
        // operator saw it and the second what the database stored. Both must give the same text.
        const QString line = xh::test::lineFigures(*form->ClientDataSet2, 0, {QStringLiteral("price"), QStringLiteral("amt")});
        xh::test::Boxes boxes;
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("保存成功！业务单已转入业务确认中！")});
        QCOMPARE(line, QStringLiteral("1.1111 3.33"));
        // Joining the two columns to text in SQL compares the stored digits themselves, with no
        // tolerance for a value such as 1.1110 as a comparison of doubles might allow.
        QCOMPARE(f->scalar(QStringLiteral("select price || ' ' || amt from ss_servicedetail where goodsid=7861")).toString(),
                 QStringLiteral("1.1111 3.33"));
    }

    // The cost the posting rule reads for each in-house line comes from one read for the
    // whole basket: one call however many lines, the server's costs on the lines, a product
    // it does not know at 0, and the form's lookup as it was afterwards.
    void basketCostsAreReadInOneCall()
    {
        AddingRestore restore{f->db(), QStringLiteral("update aa_goods set itemcostprice=8 where goodsid=1;"
                                                      "update aa_goods set itemcostprice=80 where goodsid=22;")};
        // The server's costs are moved away from their usual 8 and 80, so the figures on the lines
        // can only match if they were read from the server during this test.
        f->db().exec(QStringLiteral("update aa_goods set itemcostprice=7.25 where goodsid=1"));
        f->db().exec(QStringLiteral("update aa_goods set itemcostprice=61.5 where goodsid=22"));
        auto form = openWithCustomer(1);
        // Each basket row carries an itemcostprice of 3, which differs from both server costs. The
        // cost on a finished line thus tells its source: 61.5 or 7.25 from the server, 3 from the
        // basket.
        const auto row = [](int goodsId, bool inHouse) {
            return QVariantMap{{QStringLiteral("goodsid"), goodsId},     {QStringLiteral("qty"), 1.0},
                               {QStringLiteral("price"), 10.0},          {QStringLiteral("itemcostprice"), 3.0},
                               {QStringLiteral("myprocess"), inHouse},   {QStringLiteral("calctype"), 0}};
        };
        QList<QVariantMap> basket;
        // Thirty in-house rows alternate between products 22 and 1, beginning with 22. They are
        // followed by product 4 made outside and by 99999, which does not exist, so duplicates, an
        // outside line and an unknown product are all in one basket.
        for (int i = 0; i < 30; ++i)
            basket << row(i % 2 ? 1 : 22, true);
        basket << row(4, false) << row(99999, true);
        QStringList calls;
        // Set after the form is open, so the calls made while opening it are not counted. The
        // observer notes the method name and the sixth entry of the first parameter, which here is
        // the filter text.
        f->dm.ShareConn().setCallObserver([&calls](const QString &method, const QJsonArray &params) {
            calls << method + QLatin1Char(' ') + params.at(0).toArray().at(5).toString();
        });
        AddBasketLines(*form, basket);
        // The observer refers to the local list, so it is taken off as soon as the basket is in.
        // It also keeps later calls out of the count.
        f->dm.ShareConn().setCallObserver({});
        // Fifteen rows each of 22 and 1 shrink to one id apiece, in the order they first appear.
        // Product 4 is absent because a line made outside keeps the basket's cost, and 99999 is
        // asked for because it is marked in-house.
        QCOMPARE(calls, QStringList{QStringLiteral("AA_GetDataSet goodsid in (22,1,99999)")});
        QCOMPARE(form->ClientDataSet2->recordCount(), 32);
        QCOMPARE(addingLineAt(*form, 0, "costprice").toDouble(), 61.5);
        QCOMPARE(addingLineAt(*form, 1, "costprice").toDouble(), 7.25);
        QCOMPARE(addingLineAt(*form, 30, "costprice").toDouble(), 3.0); // made outside: the basket's own
        QCOMPARE(addingLineAt(*form, 31, "costprice").toDouble(), 0.0);  // no such product
        using ServerLookup = ItemCostRead (*)(qint64);
        // std::function::target gives a pointer only when the stored callable has exactly the
        // named type, so this shows that the plain server lookup is back in place and not a
        // wrapper holding the costs of the basket.
        QVERIFY(form->ItemCost.target<ServerLookup>() && *form->ItemCost.target<ServerLookup>() == &SsBillForm::ServerItemCost);

        // A form with a lookup of its own keeps it: nothing is read from the server.
        form->ItemCost = [](qint64 goodsId) { return ItemCostRead::of(double(goodsId) / 100); };
        calls.clear();
        f->dm.ShareConn().setCallObserver([&calls](const QString &method, const QJsonArray &) { calls << method; });
        // Product 22 would cost 61.5 on the server; the form's own lookup gives 22 / 100 = 0.22.
        // The new line has row number 32, as the form already holds 32 lines.
        AddBasketLines(*form, {row(22, true)});
        f->dm.ShareConn().setCallObserver({});
        QCOMPARE(calls, QStringList());
        QCOMPARE(addingLineAt(*form, 32, "costprice").toDouble(), 0.22);
    }

    // The sample letters sold by the metre of their long side come out of the basket at their
    // own size in metres: lines a shop would recognise.
    void sampleLongSideProductsMakeShopSizedLines()
    {
        auto form = openWithCustomer(1);
        bool seen = false;
        // No sizes are passed, so both rows keep what the basket proposes. That is the point here:
        // the sizes on the lines come from the product's own data.
        xh::test::whenModalOpens<TForm_AA_Goods_Select4>(
            [&](TForm_AA_Goods_Select4 *picker) { addingFillBasket(picker, {QStringLiteral("CP0004"), QStringLiteral("CP0005")}); }, &seen);
        form->SpBtAddClick();
        QVERIFY(seen);
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        QCOMPARE(addingLineAt(*form, 0, "calctype").toInt(), 3);
        QCOMPARE(addingLineAt(*form, 0, "width").toDouble(), 0.6);
        QCOMPARE(addingLineAt(*form, 0, "height").toDouble(), 0.6);
        QCOMPARE(addingLineAt(*form, 0, "qty").toDouble(), 1.0);
        QCOMPARE(addingLineAt(*form, 0, "price").toDouble(), 380.0);
        QCOMPARE(addingLineAt(*form, 0, "amt").toDouble(), 228.0); // 0.6 m × 1 × 380
        QCOMPARE(addingLineAt(*form, 1, "width").toDouble(), 0.5);
        // The expected amount is worked out from the line's own price, so the check holds the long
        // side rule, 0.5 × 1 × price, without fixing the list price of CP0005.
        QCOMPARE(addingLineAt(*form, 1, "amt").toDouble(), 0.5 * addingLineAt(*form, 1, "price").toDouble());
    }

    // Opened without a customer, which 新增 permits, unlike 历史业务. The picker is then given customer
    // 0, and the designer is filled from the sign-in state on each line.
    void defaultDesignNamesTheOperator()
    {
        signIn().DefaultDesign = true;
        auto form = openWithCustomer(0);
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Goods_Select4>(
            [&](TForm_AA_Goods_Select4 *picker) {
                QCOMPARE(picker->CustomerId, 0);
                addingFillBasket(picker, {QStringLiteral("CP0009"), QStringLiteral("CP0007")});
            },
            &seen);
        form->SpBtAddClick();
        QVERIFY(seen);
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(addingLineAt(*form, r, "designid").toInt(), signIn().CurrentOperatorId);
            QCOMPARE(addingLineAt(*form, r, "by_design").toString(), signIn().CurrentOperatorName);
        }
        // 名片 by copies: number 0, so no amount until the copies are typed.
        QCOMPARE(addingLineAt(*form, 0, "calctype").toInt(), 1);
        QCOMPARE(addingLineAt(*form, 0, "number").toDouble(), 0.0);
        QCOMPARE(addingLineAt(*form, 0, "amt").toDouble(), 0.0);
    }

    // Three things are checked at once: the form's unposted edit is saved before the picker opens,
    // a product already chosen in the basket is dropped when the picker is left, and the grid is
    // still attached afterwards.
    void closingThePickerAddsNothing()
    {
        auto form = openWithCustomer(1);
        addingLine(*form, 7);
        // A pending edit is posted before the picker opens.
        QVERIFY(form->ClientDataSet2->edit());
        form->ClientDataSet2->setValue(QStringLiteral("remark"), QStringLiteral("待发"));
        bool seen = false;
        bool editPostedFirst = false;
        xh::test::whenModalOpens<TForm_AA_Goods_Select4>(
            [&](TForm_AA_Goods_Select4 *picker) {
                // Noted in a variable and checked after the picker has closed, because a failing
                // check inside the handler would return before the picker is closed and leave the
                // modal call waiting.
                editPostedFirst = form->ClientDataSet2->state() == xh::data::DataSetState::Browse;
                // Chosen, then 退出: nothing taken.
                picker->selectRow(0);
                picker->ListView1DblClick();
                QTest::mouseClick(picker->ToolButton4, Qt::LeftButton);
            },
            &seen);
        form->SpBtAddClick();
        QVERIFY(seen);
        QVERIFY(editPostedFirst);
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        QCOMPARE(addingLineAt(*form, 0, "remark").toString(), QStringLiteral("待发"));
        QVERIFY(form->DBGridEh2->dataSet() == form->ClientDataSet2);
    }

    // A post refused inside the loop drops that line only; a failure that leaves the loop
    // is reported, and either way the flag is down and the grid shows the lines again.
    void aFailedPostInTheLoopLeavesTheGuardClearAndTheGridAttached_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<int>("linesLeft");
        QTest::addColumn<QStringList>("boxes");
        // The basket is 7, 4, 8 and the post of product 4 fails. A refusal drops only 4, leaving 7
        // and 8; an exception ends the loop at 4, so 7 alone stays and 8 is not reached.
        QTest::newRow("post refused") << false << 2 << QStringList();
        QTest::newRow("exception in the post") << true << 1 << QStringList{QStringLiteral("程序发生错误")};
    }
    void aFailedPostInTheLoopLeavesTheGuardClearAndTheGridAttached()
    {
        QFETCH(bool, throws);
        QFETCH(int, linesLeft);
        QFETCH(QStringList, boxes);
        xh::test::Boxes shown;
        auto form = openWithCustomer(1);
        // The form's own rule is saved and still called for the other products, so their lines are
        // posted in the normal way. It is put back before the checks, which add one more line.
        const auto rule = form->ClientDataSet2->events.beforePost;
        form->ClientDataSet2->events.beforePost = [&](ClientDataSet &ds) {
            if (ds.asInteger(QStringLiteral("goodsid")) == 4) {
                if (throws)
                    throw std::runtime_error("写入失败");
                // AbortAction is the data set's quiet way to refuse a post: no message is shown
                // and the loop goes on. The std::runtime_error above leaves the loop and comes out
                // as one error box.
                throw xh::data::AbortAction();
            }
            if (rule)
                rule(ds);
        };
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Goods_Select4>(
            [&](TForm_AA_Goods_Select4 *picker) {
                addingFillBasket(picker, {QStringLiteral("CP0007"), QStringLiteral("CP0004"), QStringLiteral("CP0008")});
            },
            &seen);
        QTest::mouseClick(form->SpBtAdd, Qt::LeftButton);
        QVERIFY(seen);
        form->ClientDataSet2->events.beforePost = rule;
        QCOMPARE(shown.shown, boxes);
        QVERIFY(!signIn().ProgrammaticInsert);
        QCOMPARE(form->ClientDataSet2->state(), xh::data::DataSetState::Browse);
        QCOMPARE(form->ClientDataSet2->recordCount(), linesLeft);
        // The last line names the way the loop ended: product 8 when it went on after the refusal,
        // product 7 when the exception stopped it.
        QCOMPARE(addingLineAt(*form, linesLeft - 1, "goodsid").toInt(), throws ? 7 : 8);
        QVERIFY(form->DBGridEh2->dataSet() == form->ClientDataSet2);
        QVERIFY(form->DBGridEh2->updatesEnabled());
        QCOMPARE(form->DBGridEh2->lineModel()->rowCount(), linesLeft);
        // The grid still takes no rows of its own, and the program's still go in.
        form->DBGridEh2->setFocus();
        // The cursor is put on the last line first, since that is where Down in an editable grid
        // would start a new row. Neither Down nor Insert may add one.
        form->DBGridEh2->selectCell(linesLeft - 1, QStringLiteral("width"));
        QTest::keyClick(form->DBGridEh2, Qt::Key_Down);
        QTest::keyClick(form->DBGridEh2, Qt::Key_Insert);
        QCOMPARE(form->ClientDataSet2->recordCount(), linesLeft);
        // A direct append is refused while no program insert is under way, which also shows that
        // the guard was not left open by the failure. The helper on the next line goes through
        // appendLine and must succeed.
        QVERIFY(!form->ClientDataSet2->append());
        addingLine(*form, 9);
        QCOMPARE(form->ClientDataSet2->recordCount(), linesLeft + 1);
    }

    // --- 历史业务 -----------------------------------------------------------------------------

    void historyNeedsACustomer()
    {
        xh::test::Boxes shown;
        auto form = openWithCustomer(0);
        QVERIFY(form->SpeedButton1->isEnabled());
        // If the picker did open, this would close it at once, so a regression shows up as a count
        // of 1 and not as a test that hangs in a modal dialog.
        xh::test::ModalWatch<TForm_AA_Customer_History> watch([](TForm_AA_Customer_History *d) { d->reject(); });
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QCOMPARE(shown.shown, QStringList{QStringLiteral("请先选择客户！")});
        QCOMPARE(watch.seen, 0);
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
    }

    // The same past lines are copied twice, and only the source of the designer differs: the past
    // line's own designer, or the signed-in operator when DefaultDesign is on.
    void historyCopiesTickedLines_data()
    {
        QTest::addColumn<bool>("defaultDesign");
        QTest::newRow("designer of the past line") << false;
        QTest::newRow("DefaultDesign: the operator") << true;
    }
    void historyCopiesTickedLines()
    {
        QFETCH(bool, defaultDesign);
        signIn().DefaultDesign = defaultDesign;
        // Past lines of customer 1 with commission flags, installation cost, a deliverer; one
        // more line that is gone by the time it is read.
        AddingRestore restore{f->db(), QStringLiteral("update ss_servicedetail set dispatch_ds=0, dispatch_wk=0, dispatch_ex=0, "
                                                      "dispatch_is=0, installcostprice=null, expresserid=null where serviceid=1;"
                                                      "delete from ss_servicedetail where servicedetailid=9001;")};
        // The fields that must not be copied are given values here first. Left at their empty
        // defaults, the checks for 0 and null below would pass even if the copying took them
        // along.
        f->db().execScript(QStringLiteral("update ss_servicedetail set dispatch_ds=1, dispatch_wk=1, dispatch_ex=1, dispatch_is=1, "
                                          "installcostprice=30, expresserid=7, texture='亚克力板', remark='加急' where serviceid=1;"
                                          "insert into ss_servicedetail (servicedetailid, serviceid, goodsid, content, qty, price, amt, calctype) "
                                          "values (9001, 1, 9, '会被删除', 1, 30, 30, 1);"));
        auto form = openWithCustomer(1);
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Customer_History>(
            [&](TForm_AA_Customer_History *picker) {
                QCOMPARE(picker->CustomerId, 1);
                // Ticks are set for each row, on for service 1 and off for the rest, so the choice
                // does not depend on the state the picker starts with. That gives two demo lines
                // and 9001.
                for (int r = 0; r < picker->listRowCount(); ++r)
                    picker->setTicked(r, picker->serviceIdAt(r) == 1);
                QCOMPARE(picker->TickedDetailIds().size(), 3);
                // Deleted after it was ticked and before the picker is confirmed, so the form asks
                // for three ids and gets two lines back. The missing one is skipped without a
                // message or an empty line.
                f->db().exec(QStringLiteral("delete from ss_servicedetail where servicedetailid=9001"));
                QTest::mouseClick(picker->SpeedButton4, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(!signIn().ProgrammaticInsert);
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        QVERIFY(form->DBGridEh2->dataSet() == form->ClientDataSet2);
        QCOMPARE(form->ClientDataSet2->currentRow(), 1);
        // The luminous letters' line: price, sizes, content, outsourcer, texts kept.
        const int letters = addingLineAt(*form, 0, "goodsid").toInt() == 4 ? 0 : 1;
        // The order of the two copied lines is not taken for granted: the index is chosen by
        // looking at the first line, and this check confirms that the other one really is product
        // 4 when the first is not.
        QCOMPARE(addingLineAt(*form, letters, "goodsid").toInt(), 4);
        QCOMPARE(addingLineAt(*form, letters, "price").toDouble(), 380.0);
        QCOMPARE(addingLineAt(*form, letters, "content").toString(), QStringLiteral("闽江饮料 门头发光字"));
        QCOMPARE(addingLineAt(*form, letters, "width").toDouble(), 1.5); // metres of its long side
        QCOMPARE(addingLineAt(*form, letters, "number").toDouble(), 8.0);
        QCOMPARE(addingLineAt(*form, letters, "qty").toDouble(), 8.0);
        QCOMPARE(addingLineAt(*form, letters, "providerid").toInt(), 10);
        QCOMPARE(addingLineAt(*form, letters, "by_provider").toString(), QStringLiteral("福州华艺亚克力加工厂"));
        QCOMPARE(addingLineAt(*form, letters, "outprice").toDouble(), 350.0);
        QCOMPARE(addingLineAt(*form, letters, "costprice").toDouble(), 300.0);
        QCOMPARE(addingLineAt(*form, letters, "by_goodsname").toString(), QStringLiteral("亚克力发光字"));
        QCOMPARE(addingLineAt(*form, letters, "texture").toString(), QStringLiteral("亚克力板"));
        QCOMPARE(addingLineAt(*form, letters, "remark").toString(), QStringLiteral("加急"));
        // Not copied: commission flags, installation cost, deliverer.
        for (int r = 0; r < 2; ++r) {
            for (const char *flag : {"dispatch_ds", "dispatch_wk", "dispatch_ex", "dispatch_is"})
                QVERIFY2(!addingLineAt(*form, r, flag).toBool(), flag);
            QCOMPARE(addingLineAt(*form, r, "installcostprice").toDouble(), 0.0);
            QCOMPARE(addingLineAt(*form, r, "expresserid").toInt(), 0);
            // A copy is a new line, so it must not carry the key of the past one; the key stays
            // null until the line is stored.
            QVERIFY(addingLineAt(*form, r, "servicedetailid").isNull());
        }
        if (defaultDesign) {
            QCOMPARE(addingLineAt(*form, letters, "designid").toInt(), signIn().CurrentOperatorId);
            QCOMPARE(addingLineAt(*form, letters, "by_design").toString(), signIn().CurrentOperatorName);
        } else {
            // Staff 3 is the designer on the past line. His name is read from the staff table, so
            // the id and the name on the copy are shown to belong together.
            QCOMPARE(addingLineAt(*form, letters, "designid").toInt(), 3);
            QCOMPARE(addingLineAt(*form, letters, "by_design").toString(),
                     f->db().scalar(QStringLiteral("select name from aa_staff where staffid=3")).toString());
        }
        // The amount worked out again: long side 1.5 m × 8 × 380, as the past order had it.
        QCOMPARE(addingLineAt(*form, letters, "amt").toDouble(), 4560.0);
    }

    void historyWithNothingTickedAddsNothing()
    {
        auto form = openWithCustomer(1);
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Customer_History>(
            [&](TForm_AA_Customer_History *picker) {
                // A list with rows in it makes the case meaningful: the operator had lines to tick
                // and ticked none.
                QVERIFY(picker->listRowCount() > 0);
                QTest::mouseClick(picker->SpeedButton4, Qt::LeftButton);
                // The picker accepts an empty choice, so it is up to the form to cope with a
                // confirmed picker that brings no ids.
                QVERIFY(picker->Accepted);
            },
            &seen);
        form->SpeedButton1Click();
        QVERIFY(seen);
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
    }

    // --- Column buttons -----------------------------------------------------------------------

    void buttonsDoNothingWithoutALine()
    {
        auto form = openWithCustomer(1);
        xh::test::ModalWatch<QDialog> watch([](QDialog *d) { d->reject(); });
        // The buttons' handler is called directly, because with no line there is no cell whose
        // button could be pressed. Each column is tried, those without a button included.
        for (const LineColumn &c : addingColumns())
            LineColumnButton(*form, c.field);
        // Work put off to the event loop is run before the count is read, so a dialog opened with
        // a delay would still be caught.
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(watch.seen, 0);
    }

    // The field decides both the kind of price list and whose it is: 单价 asks for kind 2 with the
    // bill's customer 1, 外协单价 for kind 3 with the line's outsourcer 10.
    void pricesFromTheHistory_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("partner");
        QTest::addColumn<QString>("title");
        QTest::newRow("单价: the customer's sale prices") << "price" << 2 << 1 << "最近50次销售价格";
        QTest::newRow("外协单价: the outsourcer's prices") << "outprice" << 3 << 10 << "最近50次外协价格";
    }
    void pricesFromTheHistory()
    {
        QFETCH(QString, field);
        QFETCH(int, kind);
        QFETCH(int, partner);
        QFETCH(QString, title);
        auto form = openWithCustomer(1);
        // Both prices start at 1, so the chosen 380 or 350 is plainly a change. Calculation type 0
        // with the quantity of 1 makes the amount equal to the price, which is why the bill's
        // total reads 380 afterwards.
        addingLine(*form, 4, [](ClientDataSet &ds) {
            ds.setValue(QStringLiteral("providerid"), 10);
            ds.setValue(QStringLiteral("calctype"), 0);
            ds.setValue(QStringLiteral("price"), 1.0);
            ds.setValue(QStringLiteral("outprice"), 1.0);
        });
        bool seen = false;
        double chosen = 0;
        xh::test::whenModalOpens<TForm_AA_Price_Select2>(
            [&](TForm_AA_Price_Select2 *picker) {
                QCOMPARE(picker->GoodsId, 4);
                QCOMPARE(picker->SelectMode, kind);
                QCOMPARE(picker->PartnerId, partner);
                QCOMPARE(picker->windowTitle(), title);
                QVERIFY(picker->listRowCount() > 0);
                picker->selectRow(0);
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
                chosen = picker->SelectedPrice;
            },
            &seen);
        addingPress(*form, 0, field);
        QVERIFY(seen);
        QCOMPARE(chosen, field == QLatin1String("price") ? 380.0 : 350.0);
        QCOMPARE(addingLineAt(*form, 0, field.toLatin1().constData()).toDouble(), chosen);
        // Browse state means the handler posted the line itself. The operator need not leave the
        // row before the new value counts.
        QCOMPARE(form->ClientDataSet2->state(), xh::data::DataSetState::Browse);
        // Posted: the amount follows the chosen price.
        if (field == QLatin1String("price"))
            QCOMPARE(form->Edit12->text(), QStringLiteral("380"));
    }

    // The mode numbers select the list of standard texts for the column. The last case confirms
    // the picker with nothing chosen, which is a choice too: it empties the field.
    void standardTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("材料类型") << "texture" << 2 << QStringList{"亚克力板", "铝塑板"};
        QTest::newRow("工艺要求") << "ck_condition" << 3 << QStringList{"裁切"};
        QTest::newRow("装订要求 emptied") << "bd_condition" << 4 << QStringList();
    }
    void standardTexts()
    {
        QFETCH(QString, field);
        QFETCH(int, mode);
        QFETCH(QStringList, names);
        auto form = openWithCustomer(1);
        // The line starts with a text of its own, so the test can tell replacing from appending:
        // the old text must be gone in all three cases.
        addingLine(*form, 9, [&](ClientDataSet &ds) { ds.setValue(field, QStringLiteral("旧的")); });
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_OneFld_Select1>(
            [&](TForm_AA_OneFld_Select1 *picker) {
                QCOMPARE(picker->SelectMode, mode);
                for (const QString &name : names) {
                    int row = -1;
                    for (int r = 0; r < picker->ListView1->rowCountShown(); ++r)
                        if (picker->ListView1->textAt(r, 0) == name)
                            row = r;
                    QVERIFY2(row >= 0, qPrintable(name));
                    xh::test::doubleClick(picker->ListView1->viewport(),
                                          picker->ListView1->visualRect(picker->ListView1->model()->index(row, 0)).center());
                }
                QTest::mouseClick(picker->SpBtOk, Qt::LeftButton);
            },
            &seen);
        addingPress(*form, 0, field);
        QVERIFY(seen);
        // Several choices are joined by a comma in the order they were picked, giving 亚克力板,铝塑板. An
        // empty list joins to an empty text, which is what the third case expects.
        QCOMPARE(addingLineAt(*form, 0, field.toLatin1().constData()).toString(), names.join(QLatin1Char(',')));
        QCOMPARE(form->ClientDataSet2->state(), xh::data::DataSetState::Browse);
    }

    // The same person is used for the deliverer and the installer, so those two cases differ just
    // in the picker's mode and in the id field that is written. A mix-up of the two fields would
    // show.
    void staffOfTheLine_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idField");
        QTest::newRow("设计人员") << "by_design" << 2 << "王小红" << "designid";
        QTest::newRow("送货员") << "by_expresser" << 0 << "刘送货" << "expresserid";
        QTest::newRow("安装员") << "by_installer" << 1 << "刘送货" << "installerid";
    }
    void staffOfTheLine()
    {
        QFETCH(QString, field);
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, idField);
        auto form = openWithCustomer(1);
        addingLine(*form, 7);
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Staff_Select1>(
            [&](TForm_AA_Staff_Select1 *picker) {
                QCOMPARE(picker->SelectMode, mode);
                const int row = addingPickerRow(*picker, QStringLiteral("name"), name);
                QVERIFY2(row >= 0, qPrintable(name));
                picker->selectRow(row);
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
            },
            &seen);
        addingPress(*form, 0, field);
        QVERIFY(seen);
        QCOMPARE(addingLineAt(*form, 0, field.toLatin1().constData()).toString(), name);
        // The column shows a name but the line stores an id beside it. The id is looked up by name
        // in the staff table, so both halves are checked against the same record.
        QCOMPARE(addingLineAt(*form, 0, idField.toLatin1().constData()).toInt(),
                 f->db().scalar(QStringLiteral("select staffid from aa_staff where name=?1"), {name}).toInt());
        // Closing the picker without a choice keeps the line.
        seen = false;
        xh::test::whenModalOpens<TForm_AA_Staff_Select1>([](TForm_AA_Staff_Select1 *picker) { picker->reject(); }, &seen);
        addingPress(*form, 0, field);
        QVERIFY(seen);
        QCOMPARE(addingLineAt(*form, 0, field.toLatin1().constData()).toString(), name);
    }

    // An outsourcer of the product's price list brings his price; the restricted operator's
    // line keeps the price unknown rather than 0.
    void outsourcerWithHisPrice_data()
    {
        QTest::addColumn<bool>("restricted");
        QTest::newRow("operator who sees prices") << false;
        QTest::newRow("restriction 2001702") << true;
    }
    // Follows one choice through to the database: the line gets outsourcer 8, the insert text is
    // built from the data set's changes, and that text is run against the table to see which price
    // ends up stored.
    void outsourcerWithHisPrice()
    {
        QFETCH(bool, restricted);
        // The rights are set before the form is opened, so the form works with the restricted
        // operator from the start.
        if (restricted)
            xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("0400103,2001702"));
        auto form = openWithCustomer(1);
        // The line begins with outsourcer 10 at 350. Picking outsourcer 8, whose price is 380,
        // must change both the id and the price; for the restricted operator the 350 must go as
        // well and not stay behind as the new outsourcer's price.
        addingLine(*form, 4, [](ClientDataSet &ds) {
            ds.setValue(QStringLiteral("myprocess"), false);
            ds.setValue(QStringLiteral("providerid"), 10);
            ds.setValue(QStringLiteral("outprice"), 350.0);
        });
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Provider_Select3>(
            [&](TForm_AA_Provider_Select3 *picker) {
                QCOMPARE(picker->GoodsId, 4);
                const int row = addingPickerRow(*picker, QStringLiteral("providerid"), QStringLiteral("8"));
                QVERIFY(row >= 0);
                picker->selectRow(row);
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
            },
            &seen);
        addingPress(*form, 0, QStringLiteral("by_provider"));
        QVERIFY(seen);
        QCOMPARE(addingLineAt(*form, 0, "providerid").toInt(), 8);
        QCOMPARE(addingLineAt(*form, 0, "by_provider").toString(),
                 f->db().scalar(QStringLiteral("select name from aa_company where companyid=8")).toString());
        if (restricted)
            QVERIFY2(addingLineAt(*form, 0, "outprice").isNull(), qPrintable(addingLineAt(*form, 0, "outprice").toString()));
        else
            QCOMPARE(addingLineAt(*form, 0, "outprice").toDouble(), 380.0);
        // Stored as a save stores the line's insert: with the outsourcer's real price either way.
        DetailChanges changes;
        CollectDetailChanges(*form->ClientDataSet2, QStringLiteral("servicedetailid"), changes);
        // One inserted line makes five entries in the list. The first two are used here: the
        // column names joined by commas and the matching values.
        QCOMPARE(changes.InsertSqlList.size(), 5);
        // For the restricted operator the price column is left out of the insert altogether. A
        // stored 0 would read as a real price, while a missing one lets the database fill in the
        // outsourcer's price, as the select below shows.
        QCOMPARE(changes.InsertSqlList.at(0).split(QLatin1Char(',')).contains(QStringLiteral("outprice")), !restricted);
        AddingRestore restore{f->db(), QStringLiteral("delete from ss_servicedetail where content='外协价格';")};
        // The content text serves as a marker, so that the following statements and the restoring
        // delete find exactly this row.
        f->db().exec(QStringLiteral("insert into ss_servicedetail (%1,serviceid,content) values (%2,1,'外协价格')")
                         .arg(changes.InsertSqlList.at(0), changes.InsertSqlList.at(1)));
        QCOMPARE(f->db().scalar(QStringLiteral("select outprice from ss_servicedetail where content='外协价格'")).toDouble(), 380.0);
        // Another outsourcer chosen later the same way takes his price too.
        f->db().exec(QStringLiteral("update ss_servicedetail set providerid=10, outprice=null where content='外协价格'"));
        QCOMPARE(f->db().scalar(QStringLiteral("select outprice from ss_servicedetail where content='外协价格'")).toDouble(), 350.0);
    }

    void outsourcerFromTheSupplierListKeepsThePrice()
    {
        // 易拉宝 has no outsourcer prices; the line is made outside at 20.
        auto form = openWithCustomer(1);
        addingLine(*form, 7, [](ClientDataSet &ds) {
            ds.setValue(QStringLiteral("myprocess"), false);
            ds.setValue(QStringLiteral("outprice"), 20.0);
        });
        bool seen = false;
        // A product without outsourcer prices opens the general supplier list, whereas product 4,
        // which has them, opens the picker of its own price list. The wrong dialog type would
        // leave "seen" false.
        xh::test::whenModalOpens<TForm_AA_Provider_Select1>(
            [&](TForm_AA_Provider_Select1 *picker) {
                const int row = addingPickerRow(*picker, QStringLiteral("name"), QStringLiteral("福州宏达灯箱制作部"));
                QVERIFY(row >= 0);
                picker->selectRow(row);
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
            },
            &seen);
        addingPress(*form, 0, QStringLiteral("by_provider"));
        QVERIFY(seen);
        QCOMPARE(addingLineAt(*form, 0, "providerid").toInt(), 13);
        QCOMPARE(addingLineAt(*form, 0, "by_provider").toString(), QStringLiteral("福州宏达灯箱制作部"));
        // The supplier list has no price to offer for the product, so the 20 entered on the line
        // must survive the change of outsourcer.
        QCOMPARE(addingLineAt(*form, 0, "outprice").toDouble(), 20.0);
    }

    // A name typed whole into the keyword box of the picker a line's button opens, then 确定
    // clicked at once, without 查询: the row of that very name is the choice when one row has it;
    // when none has, 确定 is refused in the picker's own words, the picker open with the name in
    // its box and the line as it was; when two have, the picker lists the two and waits for a
    // pick, which 确定 then takes. Never the row that happened to be selected.
    void aNameTypedIntoALinePicker_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("goods");   // 7 易拉宝 has no outsourcer prices, 4 亚克力发光字 has
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");    // of that name: 0 refused, 1 taken, 2 listed for a pick
        QTest::addColumn<QString>("idField");
        QTest::addColumn<int>("id");      // what the line holds in the end
        QTest::addColumn<QString>("refusal");
        QTest::newRow("设计人员 named whole") << "by_design" << 7 << "王小红" << 1 << "designid" << 6 << "";
        // 刘送货 is on the staff but is no designer, so this picker refuses him although the next
        // deliverer case accepts the same name.
        QTest::newRow("设计人员 who designs nothing") << "by_design" << 7 << "刘送货" << 0 << "designid" << 0 << "该设计员不存在，请重新选择！";
        // The expected id is 9, the second of the two, since a form that silently took the first
        // match would end with 6.
        QTest::newRow("设计人员 two of one name") << "by_design" << 7 << "王小红" << 2 << "designid" << 9 << "";
        QTest::newRow("送货员 named whole") << "by_expresser" << 7 << "刘送货" << 1 << "expresserid" << 7 << "";
        QTest::newRow("外协厂商 named whole") << "by_provider" << 7 << "福州宏达灯箱制作部" << 1 << "providerid" << 13 << "";
        QTest::newRow("外协厂商 not on file") << "by_provider" << 7 << "福州无此厂" << 0 << "providerid" << 0 << "该厂商不存在，请重新选择！";
        QTest::newRow("外协厂商 of the product's prices") << "by_provider" << 4 << "福州华艺亚克力加工厂" << 1 << "providerid" << 10 << "";
        // This supplier exists, as the case above that ends with id 13 shows, but has no price for
        // product 4. The product's own price list therefore does not know him.
        QTest::newRow("外协厂商 without a price of the product") << "by_provider" << 4 << "福州宏达灯箱制作部" << 0 << "providerid" << 0
                                                        << "该外协厂商不存在，请重新选择！";
    }
    void aNameTypedIntoALinePicker()
    {
        QFETCH(QString, field);
        QFETCH(int, goods);
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QFETCH(QString, idField);
        QFETCH(int, id);
        QFETCH(QString, refusal);
        // Declared for all cases; where no second 王小红 was added, the delete simply finds nothing.
        AddingRestore restore{f->db(), QStringLiteral("delete from aa_staff where staffid=9;")};
        if (rows == 2)
            f->db().exec(QStringLiteral("insert into aa_staff (staffid, tablecode, name, namecode, departmentid, design, useflag) "
                                        "values (9, '009', '王小红', 'WXH', 1, 1, 0)"));
        auto form = openWithCustomer(1);
        addingLine(*form, goods, [](ClientDataSet &ds) {
            ds.setValue(QStringLiteral("myprocess"), false); // made outside
            ds.setValue(QStringLiteral("outprice"), 20.0);
        });
        xh::test::Boxes boxes;
        bool seen = false;
        // Typed, then 确定 clicked; what the picker shows when it waits, and what the operator
        // does next (checked once the picker is closed).
        bool waited = false;
        QString box;
        QStringList listed;
        QStringList said;
        QWidget *focus = nullptr;
        QLineEdit *keywordBox = nullptr;
        // One routine drives all three pickers through their keyword box and confirm button. A
        // picker that has closed after the click took the name, and nothing more is noted; one
        // still open is recorded as waiting, with its box text, messages, focus and rows.
        const auto confirmTyped = [&](ListFrame *picker, QLineEdit *keyword, QToolButton *ok) {
            keywordBox = keyword;
            xh::test::typeOver(keyword, typed, false);
            QTest::mouseClick(ok, Qt::LeftButton);
            if (!picker->isVisible())
                return;
            waited = true;
            box = keyword->text();
            said = boxes.shown;
            focus = picker->focusWidget();
            listed = xh::test::fieldsOf(*picker, QStringLiteral("tablecode"));
            const int second = addingPickerRow(*picker, QStringLiteral("tablecode"), QStringLiteral("009"));
            // The refused cases end here with Escape. So does a case that should list two rows but
            // does not, because a picker left open would keep the test inside its modal loop.
            if (rows != 2 || second < 0) {
                QTest::keyClick(keyword, Qt::Key_Escape);
                QVERIFY(!picker->isVisible());
                return;
            }
            // The row of code 009 is clicked on purpose: it is the second row, so a picker that
            // ignored the click and used its first row would be found out by the id.
            xh::test::clickRow(picker->ListView1, second);
            QTest::mouseClick(ok, Qt::LeftButton);
        };
        if (field == QLatin1String("by_provider") && goods == 4)
            xh::test::whenModalOpens<TForm_AA_Provider_Select3>(
                [&](TForm_AA_Provider_Select3 *p) { confirmTyped(p, p->Edit3, p->ToolButton1); }, &seen);
        else if (field == QLatin1String("by_provider"))
            xh::test::whenModalOpens<TForm_AA_Provider_Select1>(
                [&](TForm_AA_Provider_Select1 *p) { confirmTyped(p, p->Edit3, p->ToolButton1); }, &seen);
        else
            xh::test::whenModalOpens<TForm_AA_Staff_Select1>(
                [&](TForm_AA_Staff_Select1 *p) { confirmTyped(p, p->Edit3, p->ToolButton1); }, &seen);
        addingPress(*form, 0, field);
        QVERIFY(seen);
        // The picker closes at once for exactly one match; with none or with two it must stay
        // open.
        QCOMPARE(waited, rows != 1);
        if (rows != 1)
            QCOMPARE(box, typed);
        QCOMPARE(said, rows == 0 ? QStringList{refusal} : QStringList());
        if (rows == 0)
            QCOMPARE(focus, static_cast<QWidget *>(keywordBox));
        if (rows == 2)
            QCOMPARE(listed, (QStringList{QStringLiteral("006"), QStringLiteral("009")}));
        // The messages are compared a second time after the picker has closed. The earlier copy
        // holds what was said while it waited, and this one shows that leaving it or picking the
        // row added no further box.
        QCOMPARE(boxes.shown, rows == 0 ? QStringList{refusal} : QStringList());
        // A refused name leaves the id unset, which reads as 0, so the expected 0 stands for a
        // line that was not touched.
        QCOMPARE(addingLineAt(*form, 0, idField.toLatin1().constData()).toInt(), id);
        if (id != 0)
            QCOMPARE(addingLineAt(*form, 0, field.toLatin1().constData()).toString(), typed);
    }

    void outsourcerButtonOfAnInHouseLineDoesNothing()
    {
        auto form = openWithCustomer(1);
        // The button is still shown on an in-house line, as addingPress requires it to be visible;
        // it is the press that must have no effect. An in-house line has no outsourcer to choose.
        addingLine(*form, 4, [](ClientDataSet &ds) { ds.setValue(QStringLiteral("myprocess"), true); });
        xh::test::ModalWatch<QDialog> watch([](QDialog *d) { d->reject(); });
        addingPress(*form, 0, QStringLiteral("by_provider"));
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(watch.seen, 0);
        QCOMPARE(addingLineAt(*form, 0, "providerid").toInt(), 0);
    }

    void calculationTypeGivesTheArea()
    {
        auto form = openWithCustomer(1);
        // Sizes are on the line from the start, but type 0 charges by quantity and gives an area
        // of 0. The area can therefore only appear once the type is changed.
        addingLine(*form, 7, [](ClientDataSet &ds) {
            ds.setValue(QStringLiteral("calctype"), 0);
            ds.setValue(QStringLiteral("width"), 1000.0);
            ds.setValue(QStringLiteral("height"), 500.0);
            ds.setValue(QStringLiteral("price"), 10.0);
        });
        QCOMPARE(addingLineAt(*form, 0, "acreage").toDouble(), 0.0);
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Calctype_Select1>(
            [&](TForm_AA_Calctype_Select1 *picker) {
                SortedListView *list = picker->ListView1;
                // The third row of the list stands for calculation type 2. The new type must bring
                // the area along: 1000 × 500 in millimetres is 0.5, and 0.5 × 1 × 10 gives the
                // amount of 5.
                const QRect cell = list->visualRect(list->model()->index(2, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseClick(picker->BitBtn4, Qt::LeftButton);
            },
            &seen);
        addingPress(*form, 0, QStringLiteral("by_calctype"));
        QVERIFY(seen);
        QCOMPARE(addingLineAt(*form, 0, "calctype").toInt(), 2);
        QCOMPARE(addingLineAt(*form, 0, "acreage").toDouble(), 0.5);
        QCOMPARE(addingLineAt(*form, 0, "amt").toDouble(), 5.0);
    }

    void contentFromAChosenFile()
    {
        // The content is the file name without its folders and its last suffix. Backslash paths
        // count too, an inner dot as in "门头设计.final" stays, and a dot in a folder name is not
        // taken for the start of a suffix.
        QCOMPARE(LineContentOfFile(QStringLiteral("D:\\设计\\门头设计.final.jpg")), QStringLiteral("门头设计.final"));
        QCOMPARE(LineContentOfFile(QStringLiteral("/tmp/a.b/说明")), QStringLiteral("说明"));
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("门头设计.final.jpg"));
        QFile file(path);
        // A real file is made in a temporary folder, so the dialog has an existing file to select;
        // the folder is removed when the test ends.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("jpg");
        file.close();
        auto form = openWithCustomer(1);
        addingLine(*form, 7);
        bool seen = false;
        xh::test::whenModalOpens<QFileDialog>(
            [&](QFileDialog *dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("OpenDialog1"));
                dialog->setDirectory(dir.path());
                dialog->selectFile(path);
                // QFileDialog::accept is protected, while QDialog::accept is public. The cast
                // reaches the same virtual function, so the file dialog's own acceptance still
                // runs.
                static_cast<QDialog *>(dialog)->accept();
            },
            &seen);
        addingPress(*form, 0, QStringLiteral("content"));
        QVERIFY(seen);
        QCOMPARE(addingLineAt(*form, 0, "content").toString(), QStringLiteral("门头设计.final"));
        QCOMPARE(form->ClientDataSet2->state(), xh::data::DataSetState::Browse);
        // Cancelled: the content stays.
        seen = false;
        xh::test::whenModalOpens<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); }, &seen);
        addingPress(*form, 0, QStringLiteral("content"));
        QVERIFY(seen);
        QCOMPARE(addingLineAt(*form, 0, "content").toString(), QStringLiteral("门头设计.final"));
    }

    // The quote forms: quoted prices for the price button, no deliverer or installer.
    void quoteLines()
    {
        AddingRestore restore{f->db(), QStringLiteral("update ss_quotedetail set price=380 where quoteid=2;")};
        // Quoted at 366 while the sale price is 380, so the price taken from the picker shows
        // which history was read.
        f->db().exec(QStringLiteral("update ss_quotedetail set price=366 where quoteid=2"));
        // The quote variant is derived from the order form's configuration, so this form runs the
        // same code with other line fields. It is built here directly and not through
        // openWithCustomer, which opens an order form.
        SsBillConfig c = QuoteLinesConfig(TForm_SS_Reg2::Config());
        c.title = QStringLiteral("报价开单");
        SsBillForm form(c);
        form.show();
        // The line data set is opened without a bill before its fields are looked at. The quote
        // lines have a key field of their own and no deliverer field, hence the index of -1.
        form.OpenEmptyLines();
        QVERIFY(form.ClientDataSet2->fieldIndex(QStringLiteral("quotedetailid")) >= 0);
        QCOMPARE(form.ClientDataSet2->fieldIndex(QStringLiteral("expresserid")), -1);
        form.DBGridEh2->setLineColumns(addingColumns());
        form.setLookupValue(form.BoxCustomer, 1, QStringLiteral("客户1"));
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Goods_Select4>(
            [&](TForm_AA_Goods_Select4 *picker) { addingFillBasket(picker, {QStringLiteral("CP0004")}); }, &seen);
        form.SpBtAddClick();
        QVERIFY(seen);
        QCOMPARE(form.ClientDataSet2->recordCount(), 1);
        QCOMPARE(addingLineAt(form, 0, "providerid").toInt(), 10);

        seen = false;
        xh::test::whenModalOpens<TForm_AA_Price_Select2>(
            [&](TForm_AA_Price_Select2 *picker) {
                // The same column button asks for kind 4 on a quote and kind 2 on an order, so the
                // operator is shown earlier quotes and not earlier sales.
                QCOMPARE(picker->SelectMode, 4);
                QCOMPARE(picker->windowTitle(), QStringLiteral("最近50次报价价格"));
                picker->selectRow(0);
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
            },
            &seen);
        addingPress(form, 0, QStringLiteral("price"));
        QVERIFY(seen);
        QCOMPARE(addingLineAt(form, 0, "price").toDouble(), 366.0);

        xh::test::ModalWatch<QDialog> watch([](QDialog *d) { d->reject(); });
        // Called directly, as in the test without a line, but here a line does exist: it is the
        // quote's missing deliverer and installer that must keep the pickers shut.
        LineColumnButton(form, QStringLiteral("by_expresser"));
        LineColumnButton(form, QStringLiteral("by_installer"));
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(watch.seen, 0);
    }
};

// Supplies main() with the application object that the widgets need and runs the private slots as
// tests. The class with Q_OBJECT is declared in this source file, so its moc output has to be
// included after it.
QTEST_MAIN(TstOrderLineAdding)
#include "tst_orderlineadding.moc"
