// The product editor (产品资料) against the real server, offscreen: a new product saved with
// warehouses, a commission range and an outsourcer price in one call, the warehouse and
// outsourcer grids (pickers, duplicates skipped, deletes, rows only from the program, Enter),
// the commission method's fields and the range lines, the number boxes, the lookups, the
// restriction on outsourcer prices and a detail table that cannot be read; a box refused from
// another tab brought forward with the focus; a commission box left for the check box beside it
// refused at once.
#include "../customers/supplierfixture.h"
#include "../../foundation/guiinput.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/lookups/Aa_two_select1.h"
#include "client/frames/lookups/Aa_one_select1.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "client/pickers/Aa_provider_select2.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "client/masterdata/products/Aa_goods.h"
#include "client/masterdata/products/Aa_goods_edit1.h"
#include "client/pickers/GoodsEditorOpener.h"
#include "client/masterdata/products/Aa_goods_edit2.h"
#include "client/masterdata/products/ProductsRegistration.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"
#include "common/money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace xh::client;
using xh::test::IdListCaller;
using xh::test::SupplierFixture;
using xh::test::whenModalOpens;

namespace {

QString goodsFocusName()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

QStringList goodsColumn(const xh::data::ClientDataSet *ds, const char *field)
{
    QStringList out;
    const int f = ds->fieldIndex(QString::fromLatin1(field));
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->valueAt(r, f).toString();
    return out;
}

// Keys as the window system delivers them, each to the widget that has the focus then.
void goodsTypeKeys(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
}

// The text a grid shows in a cell.
QString goodsCell(BillLineGrid *grid, int row, const char *field)
{
    return grid->model()->index(row, grid->columnOf(QString::fromLatin1(field))).data().toString();
}

} // namespace

class TstGoodsEditor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SupplierFixture> fx;
    QList<DialogRequest> shown;
    DialogAnswer answer = DialogAnswer::No;
    std::unique_ptr<ScopedDialogAnswerer> answerer;

    std::unique_ptr<TForm_AA_Goods_Edit1> openOn(IdListCaller &caller, int editMode = 1, int typeId = 0, const QString &typeName = {})
    {
        auto ed = std::make_unique<TForm_AA_Goods_Edit1>();
        ed->setOpening({editMode, editMode ? caller.listKeyAt(caller.current) : 0, &caller, typeId, typeName});
        ed->show();
        ed->activateWindow();
        if (!QTest::qWaitForWindowActive(ed.get()))
            qWarning("editor not active");
        return ed;
    }
    // A calling list holding the one product.
    static IdListCaller oneProduct(int goodsId)
    {
        IdListCaller c;
        c.keys = {goodsId};
        c.current = 0;
        return c;
    }
    QStringList infos() const
    {
        QStringList t;
        for (const DialogRequest &r : shown)
            if (r.kind == DialogKind::Information || r.kind == DialogKind::Error)
                t << r.text;
        return t;
    }
    QStringList questions() const
    {
        QStringList t;
        for (const DialogRequest &r : shown)
            if (r.kind == DialogKind::Question || r.kind == DialogKind::QuestionWithCancel)
                t << r.text;
        return t;
    }
    int count(const QString &sql, const QVariantList &args = {}) { return fx->scalar(sql, args).toInt(); }

private slots:
    void init()
    {
        fx = std::make_unique<SupplierFixture>();
        shown.clear();
        answer = DialogAnswer::No;
        answerer = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            shown << r;
            return answer;
        });
    }
    void cleanup()
    {
        answerer.reset();
        fx.reset();
    }

    void newProductOpensBlank();
    void oneSaveLinksAllThreeTables();
    void addingWarehousesSkipsListedOnes();
    void deletingAWarehouse_data();
    void deletingAWarehouse();
    void gridsTakeNoTypedRowsAndEnterWalks();
    void aGridFigureOfTooManyPlacesIsRefusedByItsColumn();
    void commissionFieldsFollowTheMethod();
    void rangeLinesInWords();
    void rangeLineDelete_data();
    void rangeLineDelete();
    void oneRangeOnlyForMethods17To20();
    void rangeLineDialog();
    void numberBoxes_data();
    void numberBoxes();
    void numbersCheckedAtSave();
    void aNumberLeftForACheckBoxIsRefusedAtOnce_data();
    void aNumberLeftForACheckBoxIsRefusedAtOnce();
    void providerLookupAndMissingColor();
    void restrictedOperatorSeesNoPrices();
    void failedDetailReadIsReported();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void productListOpensTheEditor();
    void enterChain_data();
    void enterChain();
    void copyOfAStockedProduct();
    void namesInLookupBoxesAtSave_data();
    void namesInLookupBoxesAtSave();
    void aRefusalBringsItsTabForward_data();
    void aRefusalBringsItsTabForward();
};

void TstGoodsEditor::newProductOpensBlank()
{
    IdListCaller caller = oneProduct(1);
    auto ed = openOn(caller, 0, 3, QStringLiteral("灯箱展架"));
    QCOMPARE(ed->windowTitle(), QStringLiteral("产品资料"));
    QCOMPARE(ed->PageControl1->count(), 5);
    QVERIFY(ed->PageControl1->isTabVisible(1));
    for (xh::data::ClientDataSet *ds : {ed->ClientDataSet1, ed->ClientDataSet2, ed->ClientDataSet3}) {
        QVERIFY(ds->isActive());
        QCOMPARE(ds->recordCount(), 0);
    }
    QCOMPARE(ed->BoxType->currentText(), QStringLiteral("灯箱展架"));
    QCOMPARE(ed->BoxGoodsFlag->currentText(), QStringLiteral("项目"));
    QCOMPARE(ed->BoxGoodCalctype->currentText(), QStringLiteral("数量x单价"));
    QVERIFY(ed->CheckBox1->isChecked() && ed->CheckBox2->isChecked() && !ed->CheckBox5->isChecked());
    QVERIFY(ed->Edit5->isReadOnly() && ed->Edit6->isReadOnly());
    // The word lists came from the server: an empty first item, then the names.
    QVERIFY(ed->ComboBox1->count() > 1);
    QCOMPARE(ed->ComboBox1->itemText(0), QString());
    ed->close();
    QVERIFY(!ed->isVisible());
    QVERIFY(shown.isEmpty());
}

void TstGoodsEditor::oneSaveLinksAllThreeTables()
{
    IdListCaller caller = oneProduct(1);
    auto ed = openOn(caller, 0);
    ed->Edit1->setText(QStringLiteral("测试灯箱"));

    bool seen = false;
    whenModalOpens<TForm_AA_Store_Select1>(
        [](TForm_AA_Store_Select1 *p) {
            for (int r = 0; r < p->listRowCount(); ++r)
                p->setTicked(r, true);
            p->ToolButton1Click();
        },
        &seen);
    ed->PageControl1->setCurrentWidget(ed->TabSheet3);
    QTest::mouseClick(ed->SpeedButton3, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(ed->ClientDataSet1->recordCount(), 3); // every warehouse is offered, the stopped 旧仓库 too

    whenModalOpens<TForm_AA_Goods_Edit2>(
        [](TForm_AA_Goods_Edit2 *d) {
            d->Edit1->setText(QStringLiteral("0"));
            d->Edit2->setText(QStringLiteral("100"));
            d->Edit3->setText(QStringLiteral("5"));
            d->BitBtn2->click();
        },
        &seen);
    ed->PageControl1->setCurrentWidget(ed->TabSheet4);
    QTest::mouseClick(ed->SpeedButton34, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(ed->ClientDataSet2->recordCount(), 1);

    whenModalOpens<TForm_AA_Provider_Select2>(
        [](TForm_AA_Provider_Select2 *p) {
            p->setTicked(0, true);
            p->ToolButton1Click();
        },
        &seen);
    ed->PageControl1->setCurrentWidget(ed->TabSheet2);
    QTest::mouseClick(ed->SpeedButton4, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(ed->ClientDataSet3->recordCount(), 1);

    ed->BitBtn2->click();
    QVERIFY2(!ed->isVisible(), qPrintable(infos().join(QLatin1Char('|'))));
    const int id = count(QStringLiteral("select goodsid from aa_goods where name='测试灯箱'"));
    QVERIFY(id > 22);
    QCOMPARE(caller.refreshed, QList<int>{id});
    QCOMPARE(count(QStringLiteral("select count(*) from aa_partstore where goodsid=?1 and stock=0"), {id}), 3);
    QCOMPARE(count(QStringLiteral("select count(*) from aa_goodsdispatchcfg where goodsid=?1 and endamt=100 and dispatchamt=5"), {id}), 1);
    QCOMPARE(count(QStringLiteral("select count(*) from aa_goodsproviderprice where goodsid=?1"), {id}), 1);
    QCOMPARE(fx->scalar(QStringLiteral("select tablecode from aa_goods where goodsid=?1"), {id}).toString(), QStringLiteral("CP0023"));
}

void TstGoodsEditor::addingWarehousesSkipsListedOnes()
{
    // CP0007 is kept in 主仓库; 主仓库 and 材料仓 ticked add 材料仓 only.
    IdListCaller caller = oneProduct(7);
    auto ed = openOn(caller);
    QCOMPARE(goodsColumn(ed->ClientDataSet1, "by_store"), QStringList{QStringLiteral("主仓库")});
    bool seen = false;
    QStringList offered;
    whenModalOpens<TForm_AA_Store_Select1>(
        [&offered](TForm_AA_Store_Select1 *p) {
            for (int r = 0; r < p->listRowCount(); ++r) {
                const QString name = p->fieldText(r, QStringLiteral("name"));
                offered << name;
                if (name == QStringLiteral("主仓库") || name == QStringLiteral("材料仓"))
                    p->setTicked(r, true);
            }
            p->ToolButton1Click();
        },
        &seen);
    ed->PageControl1->setCurrentWidget(ed->TabSheet3);
    QTest::mouseClick(ed->SpeedButton3, Qt::LeftButton);
    QVERIFY(seen);
    offered.sort();
    // Every warehouse is offered, the stopped 旧仓库 too.
    QCOMPARE(offered, (QStringList{QStringLiteral("主仓库"), QStringLiteral("旧仓库"), QStringLiteral("材料仓")}));
    QCOMPARE(goodsColumn(ed->ClientDataSet1, "by_store"), (QStringList{QStringLiteral("主仓库"), QStringLiteral("材料仓")}));
    QCOMPARE(goodsColumn(ed->ClientDataSet1, "stock").last(), QStringLiteral("0"));
    QCOMPARE(goodsColumn(ed->ClientDataSet1, "maxstock").last(), QStringLiteral("0"));
    // A cancelled picker adds nothing.
    whenModalOpens<TForm_AA_Store_Select1>([](TForm_AA_Store_Select1 *p) { p->reject(); }, &seen);
    QTest::mouseClick(ed->SpeedButton3, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(ed->ClientDataSet1->recordCount(), 2);
    ed->BitBtn2->click();
    QVERIFY(!ed->isVisible());
    QCOMPARE(count(QStringLiteral("select count(*) from aa_partstore where goodsid=7")), 2);
}

void TstGoodsEditor::deletingAWarehouse_data()
{
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("answerYes");
    QTest::addColumn<QStringList>("infoTexts");
    QTest::addColumn<QStringList>("questionTexts");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("stock 5: refused, nothing asked") << 5 << 1 << QStringList{QStringLiteral("只有当库存为零时才能删除！")}
                                                    << QStringList{} << 1;
    QTest::newRow("stock 0, Yes: that row goes") << 0 << 1 << QStringList{} << QStringList{QStringLiteral("是否确定删除数据？")} << 0;
    QTest::newRow("stock 0, No: it stays") << 0 << 0 << QStringList{} << QStringList{QStringLiteral("是否确定删除数据？")} << 1;
}

void TstGoodsEditor::deletingAWarehouse()
{
    QFETCH(int, stock);
    QFETCH(int, answerYes);
    QFETCH(QStringList, infoTexts);
    QFETCH(QStringList, questionTexts);
    QFETCH(int, rowsLeft);
    fx->db().exec(QStringLiteral("update aa_partstore set stock=?1 where goodsid=7"), {stock});
    IdListCaller caller = oneProduct(7);
    auto ed = openOn(caller);
    answer = answerYes ? DialogAnswer::Yes : DialogAnswer::No;
    ed->PageControl1->setCurrentWidget(ed->TabSheet3);
    QTest::mouseClick(ed->SpeedButton5, Qt::LeftButton);
    QCOMPARE(infos(), infoTexts);
    QCOMPARE(questions(), questionTexts);
    QCOMPARE(ed->ClientDataSet1->recordCount(), rowsLeft);
}

void TstGoodsEditor::gridsTakeNoTypedRowsAndEnterWalks()
{
    // CP0017 is kept in 主仓库 and 材料仓.
    IdListCaller caller = oneProduct(17);
    auto ed = openOn(caller);
    ed->PageControl1->setCurrentWidget(ed->TabSheet3);
    BillLineGrid *grid = ed->DBGridEh1;
    QCOMPARE(ed->ClientDataSet1->recordCount(), 2);
    grid->setFocus();
    grid->selectCell(1, QStringLiteral("maxstock"));
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(ed->ClientDataSet1->recordCount(), 2);

    grid->selectCell(0, QStringLiteral("maxstock"));
    goodsTypeKeys(QStringLiteral("100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(grid->currentField(), QStringLiteral("minstock"));
    QCOMPARE(grid->currentIndex().row(), 0);
    goodsTypeKeys(QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(grid->currentField(), QStringLiteral("by_store"));
    QCOMPARE(ed->ClientDataSet1->valueAt(0, ed->ClientDataSet1->fieldIndex(QStringLiteral("maxstock"))).toDouble(), 100.0);
    QCOMPARE(ed->ClientDataSet1->valueAt(0, ed->ClientDataSet1->fieldIndex(QStringLiteral("minstock"))).toDouble(), 7.0);
    // A limit takes no minus sign: refused in its column's title, the text kept in its cell,
    // the limit as it was until a figure is typed.
    grid->selectCell(1, QStringLiteral("minstock"));
    const double minBefore = ed->ClientDataSet1->valueAt(1, ed->ClientDataSet1->fieldIndex(QStringLiteral("minstock"))).toDouble();
    goodsTypeKeys(QStringLiteral("-5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(infos(), QStringList{QStringLiteral("最小库存不能小于0，请重新输入！")});
    QVERIFY(grid->isEditing());
    QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), QStringLiteral("-5"));
    QCOMPARE(ed->ClientDataSet1->valueAt(1, ed->ClientDataSet1->fieldIndex(QStringLiteral("minstock"))).toDouble(), minBefore);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    goodsTypeKeys(QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(ed->ClientDataSet1->valueAt(1, ed->ClientDataSet1->fieldIndex(QStringLiteral("minstock"))).toDouble(), 5.0);
    // The warehouse and its stock are not typed into.
    grid->selectCell(1, QStringLiteral("stock"));
    QTest::keyClicks(grid, QStringLiteral("9"));
    QVERIFY(!grid->isEditing());

    // The outsourcer grid: codes and names are not typed into, Insert adds nothing.
    ed->PageControl1->setCurrentWidget(ed->TabSheet2);
    QCOMPARE(ed->ClientDataSet3->recordCount(), 0);
    ed->DBGridEh3->setFocus();
    QTest::keyClick(ed->DBGridEh3, Qt::Key_Insert);
    QCOMPARE(ed->ClientDataSet3->recordCount(), 0);

    ed->BitBtn2->click();
    QVERIFY2(!ed->isVisible(), qPrintable(infos().join(QLatin1Char('|'))));
    // 主仓库's stock stays the demo's: 1800 opened, 300 moved to 材料仓, 12 received.
    QCOMPARE(count(QStringLiteral("select count(*) from aa_partstore where goodsid=17 and storeid=1 and maxstock=100 and minstock=7 "
                                  "and stock=1512")),
             1);
    QCOMPARE(count(QStringLiteral("select count(*) from aa_partstore where goodsid=17 and storeid=2 and minstock=5")), 1);
}

// A limit typed into 存放仓库 with more places than a figure keeps is refused as the cell is
// left, in its column's title, the text kept in the open cell; a save refuses it again in the
// same words and sends nothing (never in the words of the server naming a column:
// "maxstock的值不正确：…").
void TstGoodsEditor::aGridFigureOfTooManyPlacesIsRefusedByItsColumn()
{
    IdListCaller caller = oneProduct(17);
    auto ed = openOn(caller);
    QTest::mouseClick(ed->PageControl1->tabBar(), Qt::LeftButton, {},
                      ed->PageControl1->tabBar()->tabRect(ed->PageControl1->indexOf(ed->TabSheet3)).center());
    QCOMPARE(ed->PageControl1->currentWidget(), ed->TabSheet3);
    BillLineGrid *grid = ed->DBGridEh1;
    const QRect cell = grid->visualRect(grid->model()->index(0, grid->columnOf(QStringLiteral("maxstock"))));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_VERIFY(grid->hasFocus());
    goodsTypeKeys(QStringLiteral("100.12345"));
    const int before = count(QStringLiteral("select count(*) from aa_partstore where goodsid=17 and maxstock=100.12345"));
    const QString refusal = QStringLiteral("最大库存最多保留4位小数，请重新输入！");
    const auto keptInItsCell = [&] {
        QVERIFY(grid->isEditing());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("100.12345"));
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(grid->currentField(), QStringLiteral("maxstock"));
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(infos(), QStringList{refusal});
    keptInItsCell();
    QTest::mouseClick(ed->BitBtn2, Qt::LeftButton);
    QVERIFY2(infos() == (QStringList{refusal, refusal}), qPrintable(infos().join(QLatin1Char('|'))));
    QVERIFY(ed->isVisible());
    QCOMPARE(ed->PageControl1->currentWidget(), ed->TabSheet3);
    keptInItsCell();
    QCOMPARE(count(QStringLiteral("select count(*) from aa_partstore where goodsid=17 and maxstock=100.12345")), before);
}

void TstGoodsEditor::commissionFieldsFollowTheMethod()
{
    fx->db().exec(QStringLiteral("update aa_goods set dispatchflag=12, dispatchamount=5, dispatchrate=0.1 where goodsid=7"));
    IdListCaller caller = oneProduct(7);
    auto ed = openOn(caller);
    QCOMPARE(ed->BoxDispatchFlag->currentText(), QStringLiteral("按数量区间"));
    for (QLineEdit *e : {ed->Edit5, ed->Edit6}) {
        QCOMPARE(e->text(), QStringLiteral("0"));
        QVERIFY(e->isReadOnly());
        QCOMPARE(e->palette().color(QPalette::Text), QColor(Qt::gray));
    }
    QCOMPARE(ed->Label5->palette().color(QPalette::WindowText), QColor(Qt::gray));

    // 按固定金额*数量 opens the amount; 按金额比例 zeroes it again and opens the rate.
    ed->BoxDispatchFlag->setCurrentIndex(1);
    ed->BoxDispatchFlagChange();
    QVERIFY(!ed->Edit5->isReadOnly() && ed->Edit6->isReadOnly());
    ed->Edit5->setText(QStringLiteral("5"));
    ed->BoxDispatchFlag->setCurrentIndex(5);
    ed->BoxDispatchFlagChange();
    QCOMPARE(ed->Edit5->text(), QStringLiteral("0"));
    QVERIFY(ed->Edit5->isReadOnly() && !ed->Edit6->isReadOnly());
    ed->BoxDispatchFlag->setCurrentIndex(1);
    ed->BoxDispatchFlagChange();
    QCOMPARE(ed->Edit5->text(), QStringLiteral("0"));

    // Back to the loaded method: nothing changed, nothing asked.
    ed->BoxDispatchFlag->setCurrentIndex(12);
    ed->BoxDispatchFlagChange();
    ed->close();
    QVERIFY(!ed->isVisible());
    QVERIFY(shown.isEmpty());
}

void TstGoodsEditor::rangeLinesInWords()
{
    fx->db().exec(QStringLiteral("delete from aa_goodsdispatchcfg where goodsid=1"));
    fx->db().exec(QStringLiteral("insert into aa_goodsdispatchcfg (goodsid, typeflag, startamt, endamt, dispatchamt, dispatchrate, "
                                 "remark, roletype, useqty) values (1, 1, 0, 10, 0, 0.1, '送货', 4, 1), "
                                 "(1, 0, 20, 30, 2, 0, '未知角色', 9, 0)"));
    IdListCaller caller = oneProduct(1);
    auto ed = openOn(caller);
    ed->PageControl1->setCurrentWidget(ed->TabSheet4);
    BillLineGrid *grid = ed->DBGridEh2;
    QCOMPARE(ed->ClientDataSet2->recordCount(), 2);
    QCOMPARE((QStringList{goodsCell(grid, 0, "by_typeflag"), goodsCell(grid, 0, "by_roletype"), goodsCell(grid, 0, "by_useqty")}),
             (QStringList{QStringLiteral("按比例金额"), QStringLiteral("送货员"), QStringLiteral("√")}));
    QCOMPARE((QStringList{goodsCell(grid, 1, "by_typeflag"), goodsCell(grid, 1, "by_roletype"), goodsCell(grid, 1, "by_useqty")}),
             (QStringList{QStringLiteral("按固定金额"), QString(), QString()}));
    // The range grid is read only.
    grid->setFocus();
    grid->selectCell(0, QStringLiteral("remark"));
    QTest::keyClicks(grid, QStringLiteral("x"));
    QVERIFY(!grid->isEditing());
    QCOMPARE(ed->ClientDataSet2->changeCount(), 0);
}

void TstGoodsEditor::rangeLineDelete_data()
{
    QTest::addColumn<int>("answerYes");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("Yes deletes the current line only") << 1 << 2;
    QTest::newRow("No keeps them") << 0 << 3;
}

void TstGoodsEditor::rangeLineDelete()
{
    QFETCH(int, answerYes);
    QFETCH(int, rowsLeft);
    IdListCaller caller = oneProduct(1);
    auto ed = openOn(caller);
    answer = answerYes ? DialogAnswer::Yes : DialogAnswer::No;
    ed->PageControl1->setCurrentWidget(ed->TabSheet4);
    QCOMPARE(ed->ClientDataSet2->recordCount(), 3);
    QTest::mouseClick(ed->SpeedButton36, Qt::LeftButton);
    QCOMPARE(questions(), QStringList{QStringLiteral("是否确定删除数据？")});
    QCOMPARE(ed->ClientDataSet2->recordCount(), rowsLeft);
}

void TstGoodsEditor::oneRangeOnlyForMethods17To20()
{
    // CP0004 uses 按固定金额+数量区间 with one range; a second one is refused before anything is sent.
    IdListCaller caller = oneProduct(4);
    auto ed = openOn(caller);
    QCOMPARE(ed->BoxDispatchFlag->currentIndex(), 17);
    bool seen = false;
    whenModalOpens<TForm_AA_Goods_Edit2>(
        [](TForm_AA_Goods_Edit2 *d) {
            d->Edit1->setText(QStringLiteral("100"));
            d->Edit2->setText(QStringLiteral("200"));
            d->BitBtn2->click();
        },
        &seen);
    ed->PageControl1->setCurrentWidget(ed->TabSheet4);
    QTest::mouseClick(ed->SpeedButton34, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(ed->ClientDataSet2->recordCount(), 2);
    ed->BitBtn2->click();
    QVERIFY(ed->isVisible());
    QCOMPARE(infos(), QStringList{QStringLiteral("该提成方式只能设一个区间！")});
    QCOMPARE(count(QStringLiteral("select count(*) from aa_goodsdispatchcfg where goodsid=4")), 1);
    // With a method of many ranges the same lines are saved.
    ed->BoxDispatchFlag->setCurrentIndex(12);
    ed->BoxDispatchFlagChange();
    ed->BitBtn2->click();
    QVERIFY2(!ed->isVisible(), qPrintable(infos().join(QLatin1Char('|'))));
    QCOMPARE(count(QStringLiteral("select count(*) from aa_goodsdispatchcfg where goodsid=4")), 2);
}

void TstGoodsEditor::rangeLineDialog()
{
    IdListCaller caller = oneProduct(1);
    auto ed = openOn(caller);
    xh::data::ClientDataSet *lines = ed->ClientDataSet2;
    QCOMPARE(lines->recordCount(), 3);

    // 保存新增 twice with the same entries appends two lines.
    {
        TForm_AA_Goods_Edit2 d(ed.get());
        d.setDataSet(lines);
        d.EditMode = 0;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (int i = 0; i < 2; ++i) {
            d.ComboBox2->setCurrentIndex(4);
            d.Edit1->setText(QStringLiteral("0"));
            d.Edit2->setText(QStringLiteral("50"));
            d.Edit3->setText(QStringLiteral("2"));
            d.BitBtn1->click();
        }
        QCOMPARE(lines->recordCount(), 5);
        QCOMPARE(d.Edit2->text(), QStringLiteral("0")); // cleared for the next line
        d.close();
        QVERIFY(!d.isVisible());
    }
    QCOMPARE(goodsColumn(lines, "roletype").mid(3), (QStringList{QStringLiteral("4"), QStringLiteral("4")}));
    QVERIFY(shown.isEmpty());

    // A start above the end is refused; a text that is no number left for another box is kept and
    // refused in the box's caption, the focus back in it; switching the type zeroes.
    {
        TForm_AA_Goods_Edit2 d(ed.get());
        d.setDataSet(lines);
        d.EditMode = 0;
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.Edit1->setText(QStringLiteral("80"));
        d.Edit2->setText(QStringLiteral("50"));
        d.BitBtn1->click();
        QCOMPARE(infos(), QStringList{QStringLiteral("起始值不能大于截止值！")});
        QCOMPARE(lines->recordCount(), 5);
        d.Edit3->setFocus();
        QTest::keyClicks(d.Edit3, QStringLiteral("-3"));
        d.Edit5->setFocus();
        QCOMPARE(d.Edit3->text(), QStringLiteral("0-3"));
        QCOMPARE(infos().last(), QStringLiteral("提成金额必须是不小于0的数字！"));
        QCOMPARE(QApplication::focusWidget(), d.Edit3);
        d.Edit3->setText(QStringLiteral("9"));
        d.ComboBox1->setCurrentIndex(1);
        d.ComboBox1Change();
        QCOMPARE(d.Edit3->text(), QStringLiteral("0"));
        QVERIFY(d.Edit3->isReadOnly() && !d.Edit4->isReadOnly());

        // Esc after a change asks; Cancel stays with the entries, No closes writing nothing.
        shown.clear();
        answer = DialogAnswer::Cancel;
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(questions(), QStringList{QStringLiteral("当前数据已更改，是否保存？")});
        QVERIFY(d.isVisible());
        QCOMPARE(d.Edit1->text(), QStringLiteral("80"));
        answer = DialogAnswer::No;
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(lines->recordCount(), 5);
    }
}

void TstGoodsEditor::numberBoxes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::newRow("negative") << "-3" << "-3" << "参考进价必须是不小于0的数字！";
    QTest::newRow("letters") << "abc" << "abc" << "参考进价必须是不小于0的数字！";
    QTest::newRow("five places") << "12.34567" << "12.34567" << "参考进价最多保留4位小数，请重新输入！";
    QTest::newRow("emptied") << "" << "0" << "";
    QTest::newRow("12.50 kept as typed") << "12.50" << "12.50" << "";
    QTest::newRow("grouped in thousands") << "1,012.5" << "1012.5" << "";
    QTest::newRow("0 kept") << "0" << "0" << "";
    // A price no purchase or stock-in line may carry is none to propose for them.
    QTest::newRow("50,000") << "50,000" << "50,000" << "参考进价超出范围（须小于50000），请重新输入！";
    QTest::newRow("60000") << "60000" << "60000" << "参考进价超出范围（须小于50000），请重新输入！";
    QTest::newRow("just below the bound of prices") << "49999.9999" << "49999.9999" << "";
}

void TstGoodsEditor::numberBoxes()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(QString, refusal);
    IdListCaller caller = oneProduct(17);
    auto ed = openOn(caller);
    ed->Edit9->setFocus();
    ed->Edit9->selectAll();
    if (typed.isEmpty())
        QTest::keyClick(ed->Edit9, Qt::Key_Delete);
    else
        QTest::keyClicks(ed->Edit9, typed);
    ed->Edit10->setFocus();
    QCOMPARE(ed->Edit9->text(), left);
    QCOMPARE(infos(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QCOMPARE(QApplication::focusWidget(), refusal.isEmpty() ? static_cast<QWidget *>(ed->Edit10) : ed->Edit9);
}

void TstGoodsEditor::numbersCheckedAtSave()
{
    // 1.50 over a loaded 1.5 is no change: closing asks nothing.
    IdListCaller caller = oneProduct(17);
    {
        auto ed = openOn(caller);
        QCOMPARE(ed->Edit10->text(), QStringLiteral("1.5"));
        ed->Edit10->setText(QStringLiteral("1.50"));
        ed->close();
        QVERIFY(!ed->isVisible());
        QVERIFY(shown.isEmpty());
    }
    // Letters still in the box when Esc is answered Yes (the box never left) are refused: nothing
    // is sent and the dialog stays open.
    auto ed = openOn(caller);
    ed->Edit9->setFocus();
    ed->Edit9->selectAll();
    QTest::keyClicks(ed->Edit9, QStringLiteral("1a"));
    answer = DialogAnswer::Yes;
    QTest::keyClick(ed->Edit9, Qt::Key_Escape);
    QCOMPARE(questions(), QStringList{QStringLiteral("当前数据已更改，是否保存？")});
    QCOMPARE(infos(), QStringList{QStringLiteral("参考进价必须是不小于0的数字！")});
    QCOMPARE(ed->Edit9->text(), QStringLiteral("1a"));
    QVERIFY(ed->isVisible());
    QCOMPARE(goodsFocusName(), QStringLiteral("Edit9"));
    QCOMPARE(fx->scalar(QStringLiteral("select pprice from aa_goods where goodsid=17")).toDouble(), 0.8);
    // A number is written as the number it is.
    ed->Edit9->setText(QStringLiteral("12.50"));
    ed->BitBtn2->click();
    QVERIFY(!ed->isVisible());
    QCOMPARE(fx->scalar(QStringLiteral("select pprice from aa_goods where goodsid=17")).toDouble(), 12.5);
}

// A commission box left by a click on the check box beside it (安装提成 for 安装员提成标志, 送货提成
// for 送货员提成标志) is checked at once as any box left for another field: a text that is no
// figure it takes is refused in its caption there, the text kept and the focus back in it, and
// nothing is saved while it stands; a figure it takes is left alone and saved as typed.
void TstGoodsEditor::aNumberLeftForACheckBoxIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::newRow("安装提成 -5") << "Edit24" << "CheckBox7" << "installamt" << "-5" << "安装提成必须是不小于0的数字！";
    QTest::newRow("安装提成 95%") << "Edit24" << "CheckBox7" << "installamt" << "95%" << "安装提成必须是不小于0的数字！";
    QTest::newRow("安装提成 1.23456") << "Edit24" << "CheckBox7" << "installamt" << "1.23456" << "安装提成最多保留4位小数，请重新输入！";
    QTest::newRow("送货提成 1,5") << "Edit3" << "CheckBox4" << "deliveramt" << "1,5" << "送货提成必须是不小于0的数字！";
    QTest::newRow("安装提成 2.675") << "Edit24" << "CheckBox7" << "installamt" << "2.675" << "";
    QTest::newRow("送货提成 1,000") << "Edit3" << "CheckBox4" << "deliveramt" << "1,000" << "";
}

void TstGoodsEditor::aNumberLeftForACheckBoxIsRefusedAtOnce()
{
    QFETCH(QString, box);
    QFETCH(QString, flag);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    IdListCaller caller = oneProduct(17);
    auto ed = openOn(caller);
    auto *edit = ed->findChild<QLineEdit *>(box);
    auto *check = ed->findChild<QCheckBox *>(flag);
    QVERIFY(edit && check);
    const QVariant stored = fx->scalar(QStringLiteral("select %1 from aa_goods where goodsid=17").arg(column));
    // The tab that holds them, clicked.
    QTabBar *tabs = ed->PageControl1->tabBar();
    for (int i = 0; i < ed->PageControl1->count(); ++i)
        if (ed->PageControl1->widget(i)->isAncestorOf(edit))
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    QTRY_VERIFY(edit->isVisible());
    QVERIFY(check->isVisible() && check->isEnabled());
    xh::test::typeOver(edit, typed, false);
    QTest::mouseClick(check, Qt::LeftButton);
    // A figure grouped in thousands shows as read once left; any other text as typed.
    QCOMPARE(edit->text(), refusal.isEmpty() ? QString(typed).remove(QLatin1Char(',')) : typed);
    if (refusal.isEmpty()) {
        QCOMPARE(infos(), QStringList());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(check));
        QTest::mouseClick(ed->BitBtn2, Qt::LeftButton);
        QVERIFY(!ed->isVisible());
        QCOMPARE(xh::Money::fromStored(fx->scalar(QStringLiteral("select %1 from aa_goods where goodsid=17").arg(column))),
                 xh::Money::parse(QString(typed).remove(QLatin1Char(','))));
        return;
    }
    QCOMPARE(infos(), QStringList{refusal});
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
    // 保存 refuses it in the same words and saves nothing.
    shown.clear();
    QTest::mouseClick(ed->BitBtn2, Qt::LeftButton);
    QCOMPARE(infos(), QStringList{refusal});
    QVERIFY(ed->isVisible());
    QCOMPARE(edit->text(), typed);
    QCOMPARE(fx->scalar(QStringLiteral("select %1 from aa_goods where goodsid=17").arg(column)), stored);
}

void TstGoodsEditor::providerLookupAndMissingColor()
{
    for (int i = 0; i < 12; ++i)
        fx->db().exec(QStringLiteral("insert into aa_company (tablecode, name, namecode, phone, provider, outflag, customer, useflag) "
                                     "values (?1, ?2, ?3, ?4, 0, 1, 0, 0)"),
                      {QStringLiteral("WX%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("外协%1").arg(i),
                       QStringLiteral("WX%1").arg(i), QStringLiteral("0591-7777%1").arg(i, 4, 10, QLatin1Char('0'))});
    IdListCaller caller = oneProduct(1);
    auto ed = openOn(caller, 0);
    auto *lookups = ed->findChild<LookupBoxes *>();
    QVERIFY(lookups);

    // Twelve outsourcers answer "7777": ten are shown.
    ed->BoxProvider->setFocus();
    QTest::keyClicks(ed->BoxProvider->lineEdit(), QStringLiteral("7777"));
    QVERIFY(lookups->isOpen(ed->BoxProvider));
    QCOMPARE(lookups->twoColumnFrame()->ClientDataSet1->recordCount(), 10);
    // Part of a phone finds the one outsourcer; Enter takes him and goes on to 默认外协价.
    ed->BoxProvider->lineEdit()->selectAll();
    QTest::keyClicks(ed->BoxProvider->lineEdit(), QStringLiteral("83995678"));
    QCOMPARE(lookups->twoColumnFrame()->ClientDataSet1->recordCount(), 1);
    QTest::keyClick(ed->BoxProvider, Qt::Key_Return);
    QCOMPARE(ed->BoxProvider->currentText(), QStringLiteral("福州鑫源不锈钢制品厂"));
    QCOMPARE(lookups->id(ed->BoxProvider), 11);
    QCOMPARE(goodsFocusName(), QStringLiteral("Edit11"));
    // A supplier that is no outsourcer is never offered.
    ed->BoxProvider->setFocus();
    ed->BoxProvider->lineEdit()->selectAll();
    QTest::keyClicks(ed->BoxProvider->lineEdit(), QStringLiteral("87113344"));
    QCOMPARE(lookups->twoColumnFrame()->ClientDataSet1->recordCount(), 0);

    // Enter on a colour frame that found nothing.
    ed->BoxColor->setFocus();
    QTest::keyClicks(ed->BoxColor->lineEdit(), QStringLiteral("zz"));
    QVERIFY(lookups->isOpen(ed->BoxColor));
    QTest::keyClick(ed->BoxColor, Qt::Key_Return);
    QCOMPARE(infos(), QStringList{QStringLiteral("该颜色不存在，请重新选择！")});
    QCOMPARE(goodsFocusName(), QStringLiteral("BoxColor"));
    QCOMPARE(lookups->id(ed->BoxColor), 0);
}

void TstGoodsEditor::restrictedOperatorSeesNoPrices()
{
    fx->signInAsOperator({QStringLiteral("0100703"), QStringLiteral("0100704"), QStringLiteral("0100705"), QStringLiteral("2001702")});
    IdListCaller caller = oneProduct(4);
    auto ed = openOn(caller);
    QVERIFY(ed->pricesHidden());
    QVERIFY(!ed->PageControl1->isTabVisible(ed->PageControl1->indexOf(ed->TabSheet2)));
    QVERIFY(ed->PageControl1->isTabVisible(ed->PageControl1->indexOf(ed->TabSheet3)));
    // No price rows were read; 默认外协价 is blank and cannot be typed into.
    QVERIFY(!ed->ClientDataSet3->isActive());
    QVERIFY(ed->ClientDataSet1->isActive() && ed->ClientDataSet2->isActive());
    QCOMPARE(ed->Edit11->text(), QString());
    QVERIFY(ed->Edit11->isReadOnly());
    // The save goes through: it carries no prices (the server refuses any from him).
    ed->Edit8->setText(QStringLiteral("外协价不可见"));
    ed->BitBtn2->click();
    QVERIFY2(!ed->isVisible(), qPrintable(infos().join(QLatin1Char('|'))));
    QCOMPARE(fx->scalar(QStringLiteral("select remark from aa_goods where goodsid=4")).toString(), QStringLiteral("外协价不可见"));
    QCOMPARE(fx->scalar(QStringLiteral("select outprice from aa_goods where goodsid=4")).toDouble(), 350.0);
    QCOMPARE(count(QStringLiteral("select count(*) from aa_goodsproviderprice where goodsid=4")), 2);
    // A new product of his is saved without them too.
    auto fresh = openOn(caller, 0);
    fresh->Edit1->setText(QStringLiteral("限制下新增"));
    fresh->BitBtn2->click();
    QVERIFY2(!fresh->isVisible(), qPrintable(infos().join(QLatin1Char('|'))));
    QCOMPARE(count(QStringLiteral("select count(*) from aa_goods where name='限制下新增'")), 1);
}

void TstGoodsEditor::failedDetailReadIsReported()
{
    // The warehouse rows cannot be read: the operator is told so instead of seeing an empty grid.
    fx->db().exec(QStringLiteral("drop view v_aa_partstorelist"));
    IdListCaller caller = oneProduct(17);
    auto ed = openOn(caller);
    QVERIFY(!ed->ClientDataSet1->isActive());
    QVERIFY(ed->ClientDataSet2->isActive());
    QVERIFY(infos().contains(QStringLiteral("读取数据失败！")));
    // Adding warehouses to rows that were never read does nothing.
    ed->PageControl1->setCurrentWidget(ed->TabSheet3);
    QTest::mouseClick(ed->SpeedButton3, Qt::LeftButton);
    QVERIFY(!ed->ClientDataSet1->isActive());
}

void TstGoodsEditor::checksBeforeSaving_data()
{
    QTest::addColumn<int>("editMode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("new, a name of blanks") << 0 << "   " << "" << "产品名称不能为空！" << "Edit1";
    QTest::newRow("new, no name") << 0 << "" << "X1" << "产品名称不能为空！" << "Edit1";
    QTest::newRow("existing, the code emptied") << 1 << "LED模组" << "" << "产品编号不能为空！" << "Edit2";
    QTest::newRow("existing, a code of blanks") << 1 << "LED模组" << "  " << "产品编号不能为空！" << "Edit2";
}

void TstGoodsEditor::checksBeforeSaving()
{
    QFETCH(int, editMode);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    IdListCaller caller = oneProduct(17);
    auto ed = openOn(caller, editMode);
    const int before = count(QStringLiteral("select count(*) from aa_goods"));
    ed->Edit1->setText(name);
    ed->Edit2->setText(code);
    ed->BitBtn2->click();
    QCOMPARE(infos(), QStringList{message});
    QVERIFY(ed->isVisible());
    QCOMPARE(goodsFocusName(), focus);
    QCOMPARE(count(QStringLiteral("select count(*) from aa_goods")), before);
    QCOMPARE(fx->scalar(QStringLiteral("select tablecode from aa_goods where goodsid=17")).toString(), QStringLiteral("CP0017"));
}

void TstGoodsEditor::productListOpensTheEditor()
{
    FormRegistry &r = Forms();
    RegisterProductForms(r);
    TForm_AA_Goods list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.SpBtAdd->isEnabled() && list.SpBtEdit->isEnabled());
    int row = -1;
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.listKeyAt(r) == 17)
            row = r;
    QVERIFY(row >= 0);
    list.selectRow(row);
    bool seen = false;
    qint64 openedOn = 0;
    whenModalOpens<TForm_AA_Goods_Edit1>(
        [&](TForm_AA_Goods_Edit1 *ed) {
            openedOn = ed->CurrentId;
            ed->Edit8->setText(QStringLiteral("从目录修改"));
            ed->BitBtn2->click();
        },
        &seen);
    QTest::mouseClick(list.SpBtEdit, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(openedOn, qint64(17));
    QCOMPARE(fx->scalar(QStringLiteral("select remark from aa_goods where goodsid=17")).toString(), QStringLiteral("从目录修改"));
    QCOMPARE(list.listKeyAt(list.listCurrentRow()), 17);
    r.remove(Openable::Product);
}

void TstGoodsEditor::enterChain_data()
{
    QTest::addColumn<QStringList>("rights"); // empty: the administrator
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("walk");
    QTest::newRow("the name to the basic page") << QStringList{} << "Edit1"
                                               << QStringList{"Edit17", "Edit2", "Edit19", "BoxType", "BoxGoodsFlag", "BoxGoodCalctype",
                                                              "Edit14", "Edit15", "ComboBox1", "Edit16"};
    QTest::newRow("prices to the commission, read-only boxes included")
        << QStringList{} << "Edit10" << QStringList{"BoxProvider", "Edit11", "Edit12", "Edit13", "BoxDispatchFlag", "Edit5", "Edit6", "Edit3"};
    QTest::newRow("备注 to 保存新增") << QStringList{} << "Edit8" << QStringList{"BitBtn1"};
    QTest::newRow("备注 without save rights to 取消退出")
        << QStringList{QStringLiteral("0100703")} << "Edit8" << QStringList{"BitBtn3"};
    QTest::newRow("the custom page") << QStringList{} << "ZDY4" << QStringList{"ZDY5", "BitBtn1"};
}

void TstGoodsEditor::enterChain()
{
    QFETCH(QStringList, rights);
    QFETCH(QString, start);
    QFETCH(QStringList, walk);
    if (!rights.isEmpty())
        fx->signInAsOperator(rights);
    IdListCaller caller = oneProduct(17);
    auto ed = openOn(caller, 0);
    auto *from = ed->findChild<QWidget *>(start);
    QVERIFY(from);
    if (start.startsWith(QLatin1String("ZDY")))
        ed->PageControl1->setCurrentWidget(ed->TabSheet5);
    else if (start == QLatin1String("Edit1"))
        ed->PageControl1->setCurrentWidget(ed->TabSheet3); // Enter from the code brings 基本信息 back
    else
        ed->PageControl1->setCurrentWidget(ed->TabSheet1);
    from->setFocus();
    QCOMPARE(goodsFocusName(), start);
    QStringList walked;
    for (int i = 0; i < walk.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << goodsFocusName();
    }
    QCOMPARE(walked, walk);
    QVERIFY(shown.isEmpty());
}

void TstGoodsEditor::copyOfAStockedProduct()
{
    // 保存新增 on CP0017 (stock in 主仓库 and 材料仓) stores a copy with the same warehouses and
    // limits; their stock is the server's, so the copy starts at 0 and the original keeps its own.
    IdListCaller caller = oneProduct(17);
    auto ed = openOn(caller);
    ed->Edit1->setText(QStringLiteral("LED模组（复制）"));
    ed->Edit2->clear();
    ed->BitBtn1->click();
    QVERIFY2(infos().isEmpty(), qPrintable(infos().join(QLatin1Char('|'))));
    const int copy = count(QStringLiteral("select goodsid from aa_goods where name='LED模组（复制）'"));
    QVERIFY(copy > 21);
    QCOMPARE(count(QStringLiteral("select count(*) from aa_partstore where goodsid=?1 and stock=0"), {copy}), 2);
    QCOMPARE(count(QStringLiteral("select count(*) from aa_partstore where goodsid=?1 and maxstock=5000 and minstock=500"), {copy}), 1);
    QCOMPARE(count(QStringLiteral("select sum(stock) from aa_partstore where goodsid=17")), 2012);
    // The dialog goes on with a blank new product.
    QCOMPARE(ed->EditMode, 0);
    QCOMPARE(ed->Edit1->text(), QString());
    QCOMPARE(ed->ClientDataSet1->recordCount(), 0);
}

// What a lookup box holds when the product is saved is what is stored. A name typed or pasted
// whole is taken as if picked from the box's list, whether 保存退出 is clicked with the mouse or
// pressed by its accelerator (the box left on the way, as the focus moves to the button either
// way) or by the program with the text still in the box; a name that is not in the list (none
// such, or stopped) is refused in the box's own words, the text still in the box, and nothing
// is saved: on a new product, and typed over an existing product's unit, which stays as stored.
void TstGoodsEditor::namesInLookupBoxesAtSave_data()
{
    QTest::addColumn<int>("product"); // 0: a new one
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("entry");  // "typed" or "pasted"
    QTest::addColumn<QString>("press");  // "mouse", "key" (Alt+A) or "program"
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("stored");     // 0: refused
    QTest::addColumn<QString>("refusal");
    QTest::newRow("单位 typed, 保存 clicked") << 0 << "BoxUnit" << "平方米" << "typed" << "mouse" << "unitid" << 1 << "";
    QTest::newRow("单位 typed, Alt+A") << 0 << "BoxUnit" << "平方米" << "typed" << "key" << "unitid" << 1 << "";
    QTest::newRow("单位 typed, 保存 pressed") << 0 << "BoxUnit" << "平方米" << "typed" << "program" << "unitid" << 1 << "";
    QTest::newRow("单位 pasted, 保存 pressed") << 0 << "BoxUnit" << "平方米" << "pasted" << "program" << "unitid" << 1 << "";
    QTest::newRow("单位 米, also the end of 平方米") << 0 << "BoxUnit" << "米" << "typed" << "key" << "unitid" << 2 << "";
    QTest::newRow("品牌") << 0 << "BoxBand" << "飞利浦" << "pasted" << "program" << "brandid" << 3 << "";
    QTest::newRow("颜色") << 0 << "BoxColor" << "红色" << "typed" << "mouse" << "colorid" << 2 << "";
    QTest::newRow("默认仓库") << 0 << "BoxStock1" << "材料仓" << "typed" << "program" << "storeid" << 2 << "";
    QTest::newRow("默认外协") << 0 << "BoxProvider" << "福州鑫源不锈钢制品厂" << "pasted" << "key" << "providerid" << 11 << "";
    QTest::newRow("类别, a lower level") << 0 << "BoxType" << "发光字" << "typed" << "program" << "goodstypeid" << 6 << "";
    QTest::newRow("类别 typed, 保存 clicked") << 0 << "BoxType" << "材料" << "typed" << "mouse" << "goodstypeid" << 4 << "";
    QTest::newRow("单位 not on file, pressed") << 0 << "BoxUnit" << "平米" << "pasted" << "program" << "unitid" << 0 << "该单位不存在，请重新选择！";
    QTest::newRow("单位 not on file, clicked") << 0 << "BoxUnit" << "件" << "typed" << "mouse" << "unitid" << 0 << "该单位不存在，请重新选择！";
    QTest::newRow("单位 not on file, Alt+A") << 0 << "BoxUnit" << "件" << "pasted" << "key" << "unitid" << 0 << "该单位不存在，请重新选择！";
    QTest::newRow("单位 typed over as 米个, Alt+A") << 1 << "BoxUnit" << "米个" << "typed" << "key" << "unitid" << 0
                                              << "该单位不存在，请重新选择！";
    QTest::newRow("单位 typed over as 米个, clicked") << 1 << "BoxUnit" << "米个" << "typed" << "mouse" << "unitid" << 0
                                                << "该单位不存在，请重新选择！";
    QTest::newRow("a stopped warehouse, clicked") << 0 << "BoxStock1" << "旧仓库" << "typed" << "mouse" << "storeid" << 0
                                                 << "该仓库不存在，请重新选择！";
    QTest::newRow("颜色 not on file, Alt+A") << 1 << "BoxColor" << "金色" << "typed" << "key" << "colorid" << 0
                                          << "该颜色不存在，请重新选择！";
    QTest::newRow("类别 not on file, clicked") << 0 << "BoxType" << "灯箱类" << "typed" << "mouse" << "goodstypeid" << 0
                                           << "该产品类别不存在，请重新选择！";
}

void TstGoodsEditor::namesInLookupBoxesAtSave()
{
    QFETCH(int, product);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, entry);
    QFETCH(QString, press);
    QFETCH(QString, column);
    QFETCH(int, stored);
    QFETCH(QString, refusal);
    IdListCaller caller = oneProduct(product ? product : 1);
    auto ed = openOn(caller, product ? 1 : 0);
    const QString row = product ? QStringLiteral("goodsid=%1").arg(product) : QStringLiteral("name='即存产品'");
    const QString saved = QStringLiteral("select %1 from aa_goods where %2").arg(column, row);
    const QVariant before = fx->scalar(saved);
    if (!product)
        ed->Edit1->setText(QStringLiteral("即存产品"));
    auto *combo = ed->findChild<QComboBox *>(box);
    QVERIFY(combo);
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    xh::test::enterText(combo, text, entry != QLatin1String("typed"));
    QCOMPARE(combo->currentText(), text);
    if (press == QLatin1String("program"))
        ed->BitBtn2->click();
    else
        xh::test::press(ed->BitBtn2, press == QLatin1String("key") ? xh::test::PressedBy::Key : xh::test::PressedBy::Mouse);
    if (stored != 0) {
        QTRY_VERIFY2(!ed->isVisible(), qPrintable(infos().join(QLatin1Char('|'))));
        QVERIFY(infos().isEmpty());
        QCOMPARE(fx->scalar(saved).toInt(), stored);
    } else {
        QTRY_COMPARE(infos(), QStringList{refusal});
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(infos(), QStringList{refusal});
        QVERIFY(ed->isVisible());
        QCOMPARE(goodsFocusName(), box);
        QCOMPARE(combo->currentText(), text);
        if (product)
            QCOMPARE(fx->scalar(saved), before);
        else
            QCOMPARE(count(QStringLiteral("select count(*) from aa_goods where name='即存产品'")), 0);
    }
}

// A box of 基本信息 refused while the operator is on 存放仓库 (its tab clicked): the refusal brings
// 基本信息 forward with the focus in the box, by a click on 保存退出 and by Alt+A alike, and the
// next key typed lands in the box after its text; nothing is saved.
void TstGoodsEditor::aRefusalBringsItsTabForward_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("类别, clicked") << "BoxType" << "喷绘" << false << "该产品类别不存在，请重新选择！";
    QTest::newRow("默认仓库 stopped, Alt+A") << "BoxStock1" << "旧仓库" << true << "该仓库不存在，请重新选择！";
    // A number box: the figure stays as typed, the refusal names the box's caption.
    QTest::newRow("参考售价 of five places, clicked") << "Edit10" << "12.34567" << false << "参考售价最多保留4位小数，请重新输入！";
    QTest::newRow("参考进价 no figure, Alt+A") << "Edit9" << "1,5" << true << "参考进价必须是不小于0的数字！";
}

void TstGoodsEditor::aRefusalBringsItsTabForward()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, byKey);
    QFETCH(QString, refusal);
    IdListCaller caller = oneProduct(1);
    auto ed = openOn(caller, 0);
    xh::test::typeOver(ed->Edit1, QStringLiteral("即存产品"), false);
    auto *combo = ed->findChild<QComboBox *>(box);
    auto *edit = ed->findChild<QLineEdit *>(box);
    QVERIFY(combo || edit);
    QVERIFY(ed->TabSheet1->isAncestorOf(combo ? static_cast<QWidget *>(combo) : edit));
    if (combo) {
        xh::test::clickInto(combo);
        xh::test::enterText(combo, text, false);
    } else {
        xh::test::typeOver(edit, text, false);
    }
    QTabBar *tabs = ed->PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(ed->PageControl1->indexOf(ed->TabSheet3)).center());
    QTRY_COMPARE(ed->PageControl1->currentWidget(), ed->TabSheet3);
    xh::test::press(ed->BitBtn2, byKey ? xh::test::PressedBy::Key : xh::test::PressedBy::Mouse);
    QTRY_COMPARE(infos(), QStringList{refusal});
    QVERIFY(xh::test::runQueuedWork());
    QCOMPARE(infos(), QStringList{refusal});
    QVERIFY(ed->isVisible());
    QCOMPARE(ed->PageControl1->currentWidget(), ed->TabSheet1);
    QCOMPARE(goodsFocusName(), box);
    // What he types next goes into the box he is told of.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_8);
    QCOMPARE(combo ? combo->currentText() : edit->text(), text + QStringLiteral("8"));
    QCOMPARE(count(QStringLiteral("select count(*) from aa_goods where name='即存产品'")), 0);
}

// Under the client's own application object: an accelerator acts as a click.
XH_TEST_MAIN_APP(TstGoodsEditor, Application)
#include "tst_goodseditor.moc"
