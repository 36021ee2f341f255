// The figures typed into a product picker's basket against the real server with the demo
// products, as its user types them: a product searched and double-clicked into the basket, a
// figure typed over a cell of its row and Enter, 确定 clicked. Each cell reads what was typed by
// its column's rule, the rule of the lines the bill makes of it (选择项目和配件: the order lines'
// sizes and counts at two places, none below 0; 选择配件和材料 and the picker of one warehouse: a
// quantity of stock, below the books' bound): a figure it takes is handed to the bill as read,
// any other text is refused in the column's title, kept in the open cell, and 确定 refuses it
// again and hands nothing over.
#include "goodsfixture.h"
#include "pickerbill.h"
#include "pickinput.h"

#include "client/pickers/Aa_goods_select1.h"
#include "client/pickers/Aa_goods_select2.h"
#include "client/pickers/Aa_goods_select4.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/bill/BillLineGrid.h"
#include "platform/dataset/ClientDataSet.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::GoodsFixture;
using xh::test::PickerBill;

namespace {

// Records every box the facade would show.
struct BasketBoxes {
    BasketBoxes()
        : scope([this](const DialogRequest &r) {
              shown << r.text;
              return DialogAnswer::Yes;
          })
    {
    }
    QStringList shown;
    ScopedDialogAnswerer scope;
};

// In an open picker: the product of the code into the basket, typed then typed over a cell of
// its row, 确定 clicked in between. Records what was said and what the cell and the basket
// held at each step.
struct BasketTyping {
    QString field, typed, retyped;
    QStringList shown;           // the boxes, in order
    QStringList openTexts;       // the open cell's text after each refusal
    bool stayedOpen = false;     // the picker still open after 确定 with the refused text
    QString basketValue;         // the row's figure once typed over
};

// A figure a row holds as the books write it ("0.0001"); a double that is none as it stands.
QString basketFigure(double value)
{
    const std::optional<xh::Money> m = xh::Money::fromDouble(value);
    return m ? m->toString() : QString::number(value, 'g', 17);
}

void typeIntoBasket(ProductPicker &picker, const QString &code, BasketTyping &t, BasketBoxes &boxes)
{
    xh::test::doubleClickProduct(picker, code);
    const int line = xh::test::basketLineOf(picker, code);
    QVERIFY2(line >= 0, qPrintable(code));
    BillLineGrid *grid = picker.DBGridEh2;
    xh::test::typeIntoLineCell(grid, line, t.field, t.typed);
    auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (cell && grid->isEditing())
        t.openTexts << cell->text();
    if (!boxes.shown.isEmpty()) {
        // 确定 with the refused text in the cell: refused again, nothing handed over.
        QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
        t.stayedOpen = picker.isVisible() && grid->isEditing();
        cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(cell);
        t.openTexts << cell->text();
        xh::test::typeOverOpenCell(t.retyped);
    }
    const xh::data::ClientDataSet &basket = *picker.ClientDataSet2;
    t.basketValue = basketFigure(basket.valueAt(line, basket.fieldIndex(t.field)).toDouble());
    t.shown = boxes.shown;
    QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
}

} // namespace

class TstBasketFigures : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GoodsFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<GoodsFixture>(); }
    void cleanupTestCase() { f.reset(); }

    void basketFiguresTakenOrRefused_data()
    {
        QTest::addColumn<int>("picker"); // 4 选择项目和配件, 1 选择配件和材料, 2 one warehouse's
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("taken"); // the figure the basket row holds, handed to the bill
        const QString qtyNotANumber = QStringLiteral("数量不是有效的数字，请重新输入！");
        const QString qtyNegative = QStringLiteral("数量不能小于0，请重新输入！");
        QTest::newRow("项目 数量 -5") << 4 << "qty" << "-5" << qtyNegative << "1.005" << "1.01";
        QTest::newRow("项目 数量 1,5") << 4 << "qty" << "1,5" << qtyNotANumber << "1,000" << "1000";
        QTest::newRow("项目 数量 95%") << 4 << "qty" << "95%" << qtyNotANumber << "2.675" << "2.68";
        QTest::newRow("项目 数量 1e3") << 4 << "qty" << "1e3" << qtyNotANumber << "0.1" << "0.1";
        QTest::newRow("项目 数量 lone minus") << 4 << "qty" << "-" << qtyNotANumber << "3" << "3";
        QTest::newRow("项目 数量 lone point") << 4 << "qty" << "." << qtyNotANumber << ".5" << "0.5";
        QTest::newRow("项目 数量 1.23456") << 4 << "qty" << "1.23456" << "数量最多保留4位小数，请重新输入！" << "1.235" << "1.24";
        QTest::newRow("项目 宽 -5") << 4 << "width" << "-5" << "宽不能小于0，请重新输入！" << "1200.555" << "1200.56";
        QTest::newRow("项目 单价 -5") << 4 << "price" << "-5" << "单价不能小于0，请重新输入！" << "12.3456" << "12.3456";
        QTest::newRow("项目 数量 taken") << 4 << "qty" << "2" << "" << "" << "2";
        QTest::newRow("配件 数量 -5") << 1 << "qty" << "-5" << qtyNegative << "0.0001" << "0.0001";
        QTest::newRow("配件 数量 1,5") << 1 << "qty" << "1,5" << qtyNotANumber << "12,345.5" << "12345.5";
        QTest::newRow("配件 数量 at the stock bound") << 1 << "qty" << "1000000" << "数量超出范围（须小于1000000），请重新输入！"
                                                 << "999999.9999" << "999999.9999";
        QTest::newRow("一仓 数量 95%") << 2 << "qty" << "95%" << qtyNotANumber << "2.5" << "2.5";
        QTest::newRow("一仓 数量 -5") << 2 << "qty" << "-5" << qtyNegative << "7" << "7";
    }
    void basketFiguresTakenOrRefused()
    {
        QFETCH(int, picker);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, retyped);
        QFETCH(QString, taken);
        PickerBill bill;
        BasketBoxes boxes;
        BasketTyping t{field, typed, retyped, {}, {}, false, {}};
        bool accepted = false;
        switch (picker) {
        case 4:
            accepted = bill.PickProjects(QStringLiteral("参考售价"), 5, [&](TForm_AA_Goods_Select4 *p) { typeIntoBasket(*p, QStringLiteral("CP0004"), t, boxes); });
            break;
        case 1:
            accepted = bill.PickParts(QStringLiteral("参考进价"), 0, [&](TForm_AA_Goods_Select1 *p) { typeIntoBasket(*p, QStringLiteral("CP0013"), t, boxes); });
            break;
        default:
            accepted = bill.PickStoreParts(2, [&](TForm_AA_Goods_Select2 *p) { typeIntoBasket(*p, QStringLiteral("CP0013"), t, boxes); });
            break;
        }
        QVERIFY(accepted);
        if (refusal.isEmpty()) {
            QCOMPARE(t.shown, QStringList());
        } else {
            QCOMPARE(t.shown, (QStringList{refusal, refusal}));
            QCOMPARE(t.openTexts, (QStringList{typed, typed}));
            QVERIFY(t.stayedOpen);
        }
        QCOMPARE(t.basketValue, taken);
        // What the bill got is the figure read.
        QCOMPARE(bill.Lines.recordCount(), 1);
        if (field == QLatin1String("qty") || field == QLatin1String("price")) {
            bill.Lines.first();
            QCOMPARE(basketFigure(bill.Lines.asFloat(field)), taken);
        }
    }
};

QTEST_MAIN(TstBasketFigures)
#include "tst_basketfigures.moc"
