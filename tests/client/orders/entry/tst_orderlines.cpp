// The lines and money of 业务开单 offscreen against the real server: the money panel as an
// operator types (live recompute, the leave checks, a negative 实际金额, exponent texts), the
// editors' variants, the posting rule with the server's cost prices, deleting one and all
// lines with their questions, the double-click toggles (and the outsourcing price an
// operator may not see), the clears, the column layout with its edit modes and keys, the
// guard of lines added by code, and the quote variant of the line set.
#include "orderentryfixture.h"

#include "client/pickers/Aa_calctype_select1.h"
#include "modal.h"

#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/lists/Xt_gridconfig.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/records/EnterChain.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::data::ClientDataSet;
using xh::test::typeIntoBox;

namespace {

struct LinesLine {
    qint64 goods = 7;
    int calcType = 0;
    double width = 0, height = 0, number = 0, qty = 1, price = 0;
    bool myProcess = false;
    double outPrice = 0;
    qint64 provider = 0;
    double cost = 0;
};

bool linesAdd(SsBillForm *form, const LinesLine &l)
{
    return form->AppendPostedLine([&](ClientDataSet &ds) {
        ds.setValue(QStringLiteral("goodsid"), l.goods);
        ds.setValue(QStringLiteral("calctype"), l.calcType);
        ds.setValue(QStringLiteral("width"), l.width);
        ds.setValue(QStringLiteral("height"), l.height);
        ds.setValue(QStringLiteral("number"), l.number);
        ds.setValue(QStringLiteral("qty"), l.qty);
        ds.setValue(QStringLiteral("price"), l.price);
        ds.setValue(QStringLiteral("myprocess"), l.myProcess);
        ds.setValue(QStringLiteral("outprice"), l.outPrice);
        ds.setValue(QStringLiteral("costprice"), l.cost);
        if (l.provider != 0) {
            ds.setValue(QStringLiteral("providerid"), l.provider);
            ds.setValue(QStringLiteral("by_provider"), QStringLiteral("外协甲"));
        }
    });
}

double linesValue(SsBillForm *form, int row, const QString &field)
{
    const ClientDataSet *ds = form->ClientDataSet2;
    return ds->valueAt(row, ds->fieldIndex(field)).toDouble();
}

QString linesText(SsBillForm *form, int row, const QString &field)
{
    const ClientDataSet *ds = form->ClientDataSet2;
    return ds->valueAt(row, ds->fieldIndex(field)).toString();
}

// Leaving an edit for another, as the operator tabs on.
void linesLeave(QLineEdit *from, QWidget *to)
{
    from->setFocus(Qt::OtherFocusReason);
    QVERIFY(from->hasFocus());
    to->setFocus(Qt::TabFocusReason);
    QVERIFY(!from->hasFocus());
}

// A box's text replaced as an operator does it (clicked, Ctrl+A, typed key by key, Delete for
// nothing), then another box clicked: the first is left as he leaves it.
void typeOverAndClickAway(QLineEdit *edit, const QString &text, QLineEdit *next)
{
    xh::test::typeOver(edit, text, false);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), text);
    QTest::mouseClick(next, Qt::LeftButton);
}

// The centre of a cell of the line grid.
QPoint linesCell(BillLineGrid *grid, int row, const QString &field)
{
    const QModelIndex index = grid->model()->index(row, grid->columnOf(field));
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

// How many pixels of a cell differ clearly from its most common colour (its text).
int linesInk(BillLineGrid *grid, int row, const QString &field)
{
    const QModelIndex index = grid->model()->index(row, grid->columnOf(field));
    grid->scrollTo(index);
    const QRect r = grid->visualRect(index).adjusted(2, 2, -2, -2);
    if (!grid->viewport()->rect().contains(r))
        return -1;
    const QImage img = grid->viewport()->grab(r).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++counts[img.pixel(x, y)];
    QRgb back = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    int ink = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor c(it.key()), b(back);
        if (qAbs(c.red() - b.red()) + qAbs(c.green() - b.green()) + qAbs(c.blue() - b.blue()) > 120)
            ink += it.value();
    }
    return ink;
}

// A bill form of the family shown and active, for the variants the entry window is not.
std::unique_ptr<SsBillForm> linesForm(const SsBillConfig &config)
{
    auto form = std::make_unique<SsBillForm>(config);
    form->show();
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the bill form did not become active");
    return form;
}

} // namespace

class TstOrderLines : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::OrderEntryFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<xh::test::OrderEntryFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        xh::test::OrderEntryFixture::resetSignIn();
        auto &s = signIn();
        s.AmtPoint = 2;
        s.AcreagePoint = 3;
        s.OutPriceToItemCostPrice = false;
        f->db().exec(QStringLiteral("delete from aa_stafflvcfg where gridname like '业务开单明细%'"));
    }

    // --- The money panel ----------------------------------------------------------------------

    // The money panel as an operator types into it: 实际金额 follows 送货费用, 安装费用 and 优惠金额
    // at every keystroke, only from the figures they hold (an emptied box counting 0). While one
    // holds a text its box refuses ("abc", "1e3", "-5", a lone "-", "1,5", "95%", five places)
    // 实际金额 shows nothing rather than a figure nobody typed, nothing is said while typing, and
    // leaving the box (for another box or a check box) refuses the text in its caption, kept, the
    // focus back in it. A figure grouped in thousands counts as meant and loses its separators
    // once left. 实际金额 itself is shown, never typed into.
    void moneyPanelAsTyped()
    {
        auto form = f->openForm();
        QVERIFY(linesAdd(form.get(), {7, 0, 0, 0, 0, 1, 80}));
        QCOMPARE(form->Edit12->text(), QStringLiteral("80"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("80"));

        // A discount beyond the items: negative, not clamped.
        xh::test::Boxes boxes;
        typeOverAndClickAway(form->Edit14, QStringLiteral("100"), form->Edit12);
        QCOMPARE(form->Edit15->text(), QStringLiteral("-20"));

        struct Typed {
            QString text;
            QString payable; // 实际金额 while the box holds it and once it is left
            QString refusal;
            QString left;    // the box's text once left
            QWidget *leaveFor;
        };
        const QString notAnAmount = QStringLiteral("送货费用不是有效的金额，请重新输入！");
        for (const Typed &t : {Typed{"5", "-15", "", "5", form->Edit16},
                               Typed{"abc", "", notAnAmount, "abc", form->Edit16},
                               Typed{"1e3", "", notAnAmount, "1e3", form->CheckBox1},
                               Typed{"-5", "", "送货费用不能小于0，请重新输入！", "-5", form->CheckBox2},
                               Typed{"-", "", notAnAmount, "-", form->Edit16},
                               Typed{"1,5", "", notAnAmount, "1,5", form->Edit16},
                               Typed{"95%", "", notAnAmount, "95%", form->CheckBox1},
                               Typed{"1.23456", "", "送货费用最多保留4位小数，请重新输入！", "1.23456", form->Edit16},
                               Typed{"2.675", "-17.325", "", "2.675", form->Edit16},
                               Typed{"1,000", "980", "", "1000", form->CheckBox2}}) {
            boxes.shown.clear();
            xh::test::typeOver(form->Edit13, t.text, false);
            QCOMPARE(form->Edit13->text(), t.text);
            QCOMPARE(form->Edit15->text(), t.payable);
            QCOMPARE(boxes.shown, QStringList());
            QTest::mouseClick(t.leaveFor, Qt::LeftButton);
            QCOMPARE(boxes.shown, t.refusal.isEmpty() ? QStringList() : QStringList{t.refusal});
            QCOMPARE(form->Edit13->text(), t.left);
            QCOMPARE(QApplication::focusWidget(), t.refusal.isEmpty() ? t.leaveFor : static_cast<QWidget *>(form->Edit13));
            QCOMPARE(form->Edit15->text(), t.payable);
        }

        // 优惠金额 emptied: 实际金额 counts it 0 at once; left, it shows "0".
        typeOverAndClickAway(form->Edit14, QString(), form->Edit12);
        QCOMPARE(form->Edit14->text(), QStringLiteral("0"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("1080"));
        // 安装费用 at four places counts as typed.
        typeOverAndClickAway(form->Edit10, QStringLiteral("0.0001"), form->Edit12);
        QCOMPARE(form->Edit15->text(), QStringLiteral("1080.0001"));
        typeOverAndClickAway(form->Edit10, QStringLiteral("0"), form->Edit12);
        // 实际金额 takes no typing.
        QVERIFY(form->Edit15->isReadOnly());
        QTest::mouseClick(form->Edit15, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("1080"));
        QCOMPARE(boxes.shown, QStringList());

        // The leave checks of the amounts that do not recompute: a number stays as typed, an
        // emptied box holds 0, anything else is kept and refused in the box's caption, the focus
        // back in it.
        struct Left {
            QLineEdit *edit;
            QString typed;
            QString kept;
            QString refusal;
        };
        for (const Left &l : {Left{form->Edit18, "-5", "-5", "预收金额不能小于0，请重新输入！"},
                              Left{form->Edit16, "x", "x", "应交税额不是有效的金额，请重新输入！"},
                              Left{form->Edit17, "0,billstate=6", "0,billstate=6", "额外成本不是有效的金额，请重新输入！"},
                              Left{form->Edit16, " 2.50 ", " 2.50 ", ""}, Left{form->Edit17, "", "0", ""},
                              Left{form->Edit18, "1,000.5", "1000.5", ""}}) {
            boxes.shown.clear();
            typeOverAndClickAway(l.edit, l.typed, form->Edit12);
            QCOMPARE(l.edit->text(), l.kept);
            QCOMPARE(boxes.shown, l.refusal.isEmpty() ? QStringList() : QStringList{l.refusal});
            QCOMPARE(QApplication::focusWidget(), l.refusal.isEmpty() ? static_cast<QWidget *>(form->Edit12) : l.edit);
            if (!l.refusal.isEmpty())
                typeOverAndClickAway(l.edit, QStringLiteral("0"), form->Edit12); // put right before the next box
        }
        typeOverAndClickAway(form->Edit18, QStringLiteral("0"), form->Edit12);
        QCOMPARE(form->Edit15->text(), QStringLiteral("1080"));

        // Enter walks the panel; from 应交税额 the order goes on to 额外成本, then the save button.
        QCOMPARE(form->Chain->nextOf(form->Edit12), form->Edit13);
        QCOMPARE(form->Chain->nextOf(form->Edit14), form->Edit15);
        QCOMPARE(form->Chain->nextOf(form->Edit15), form->Edit18);
        QCOMPARE(form->Chain->nextOf(form->Edit16), form->Edit17);
        QCOMPARE(form->Chain->nextOf(form->Edit17), form->BitBtn1);
        QTest::mouseClick(form->Edit13, Qt::LeftButton);
        QTest::keyClick(form->Edit13, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->Edit10);

        // A new bill: every amount back to "0".
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
        for (QLineEdit *e : {form->Edit12, form->Edit13, form->Edit10, form->Edit14, form->Edit15, form->Edit18, form->Edit16, form->Edit17})
            QCOMPARE(e->text(), QStringLiteral("0"));
    }

    void editorsAndQuotesVariants()
    {
        SsBillConfig c = OrderLinesConfig({});
        c.title = QStringLiteral("修改单据");
        c.editor = true;
        auto form = linesForm(c);
        // Before the bill is loaded only 安装费用 recomputes.
        form->Edit14->setText(QStringLiteral("30"));
        form->Edit13->setText(QStringLiteral("10"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("0"));
        form->Edit10->setText(QStringLiteral("5"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("-15"));
        form->BillLoaded = true;
        form->Edit14->setText(QStringLiteral("3"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("12"));
        // The editors check 安装费用 and 额外成本 on leaving too: an emptied box holds 0, a text
        // that is no amount is kept and refused.
        xh::test::Boxes boxes;
        form->Edit10->setText(QString());
        linesLeave(form->Edit10, form->Edit12);
        QCOMPARE(form->Edit10->text(), QStringLiteral("0"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("7"));
        typeOverAndClickAway(form->Edit17, QStringLiteral("1;drop table ss_service"), form->Edit12);
        QCOMPARE(form->Edit17->text(), QStringLiteral("1;drop table ss_service"));
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("额外成本不是有效的金额，请重新输入！")});
        QCOMPARE(QApplication::focusWidget(), form->Edit17);

        // Quotes: from 应交税额 straight to the save button.
        SsBillConfig q = QuoteLinesConfig({});
        q.title = QStringLiteral("报价开单");
        auto quote = linesForm(q);
        QPushButton save(QStringLiteral("保存新增(&S)"), quote.get());
        quote->setSaveButton(&save);
        QCOMPARE(quote->Chain->nextOf(quote->Edit16), &save);
        QCOMPARE(quote->Chain->nextOf(quote->Edit17), &save);
    }

    // The marks and the calculation type's caption of opened lines, also when the set opens
    // again with its columns in another order or without some (each is read where it is).
    void openedLinesCalculateTheirMarks()
    {
        auto form = linesForm(OrderLinesConfig({}));
        using xh::ColumnType;
        xh::DataSet rows;
        rows.columns = {{"servicedetailid", ColumnType::Int}, {"myprocess", ColumnType::Bool}, {"dispatch_ds", ColumnType::Bool},
                        {"dispatch_wk", ColumnType::Bool},    {"dispatch_ex", ColumnType::Bool}, {"dispatch_is", ColumnType::Bool},
                        {"calctype", ColumnType::Int},        {"by_myprocess", ColumnType::Text}, {"qty", ColumnType::Float}};
        rows.rows = {{qint64(1), true, false, true, false, true, qint64(2), QStringLiteral("view's"), 1.0},
                     {qint64(2), false, true, false, true, false, QVariant(), QVariant(), 2.0}};
        form->OpenLines(std::move(rows));
        const auto marks = [&form](int row) {
            QStringList m;
            for (const char *f : {"by_myprocess", "by_dispatch_ds", "by_dispatch_wk", "by_dispatch_ex", "by_dispatch_is"})
                m << (linesText(form.get(), row, QString::fromLatin1(f)).isEmpty() ? QStringLiteral("-") : QStringLiteral("v"));
            return m.join(QString()) + QLatin1Char(' ') + linesText(form.get(), row, QStringLiteral("by_calctype"));
        };
        QCOMPARE(marks(0), QStringLiteral("v-v-v 面积x数量x单价"));
        QCOMPARE(marks(1), QStringLiteral("-v-v- ") + BillMoney::calcTypeCaption(0));
        QCOMPARE(linesText(form.get(), 0, "by_myprocess"), QStringLiteral("√"));

        xh::DataSet other;
        other.columns = {{"servicedetailid", ColumnType::Int}, {"calctype", ColumnType::Int}, {"qty", ColumnType::Float},
                         {"dispatch_is", ColumnType::Bool},    {"myprocess", ColumnType::Bool}};
        other.rows = {{qint64(3), qint64(3), 1.0, false, true}};
        form->OpenLines(std::move(other));
        QCOMPARE(marks(0), QStringLiteral("v---- ") + BillMoney::calcTypeCaption(3));
    }

    // --- Posting ------------------------------------------------------------------------------

    void postingWithTheServersCosts()
    {
        auto form = f->openForm();
        // The worked case in the form: area and amount from the rounded area.
        QVERIFY(linesAdd(form.get(), {1, 2, 1200, 500, 0, 2, 35}));
        QCOMPARE(linesValue(form.get(), 0, "acreage"), 0.6);
        QCOMPARE(linesValue(form.get(), 0, "amt"), 42.0);
        QCOMPARE(linesText(form.get(), 0, "by_calctype"), QStringLiteral("面积x数量x单价"));
        // In-house (product 1 costs 8): the outsourcer goes.
        LinesLine inHouse{1, 0, 0, 0, 0, 3, 10, true, 12, 8, 99};
        QVERIFY(linesAdd(form.get(), inHouse));
        QCOMPARE(linesValue(form.get(), 1, "costprice"), 8.0);
        QCOMPARE(linesValue(form.get(), 1, "outprice"), 0.0);
        QCOMPARE(linesValue(form.get(), 1, "providerid"), 0.0);
        QCOMPARE(linesText(form.get(), 1, "by_provider"), QString());
        QCOMPARE(linesText(form.get(), 1, "by_myprocess"), QStringLiteral("√"));
        // In-house without a product row: cost 0.
        QVERIFY(linesAdd(form.get(), {999, 0, 0, 0, 0, 1, 5, true, 0, 0, 4.5}));
        QCOMPARE(linesValue(form.get(), 2, "costprice"), 0.0);
        // Outsourced: the cost stays, or with the setting is the outsourcing price.
        QVERIFY(linesAdd(form.get(), {4, 3, 500, 1200, 0, 2, 0.5, false, 12, 10, 300}));
        QCOMPARE(linesValue(form.get(), 3, "costprice"), 300.0);
        QCOMPARE(linesValue(form.get(), 3, "amt"), 1200.0);
        signIn().OutPriceToItemCostPrice = true;
        QVERIFY(linesAdd(form.get(), {4, 1, 0, 0, 3, 5, 10, false, 12, 10, 300}));
        QCOMPARE(linesValue(form.get(), 4, "costprice"), 12.0);
        QCOMPARE(linesValue(form.get(), 4, "amt"), 30.0);
        // The totals of all five.
        QCOMPARE(form->Edit12->text(), QStringLiteral("1307"));
        QCOMPARE(form->TotalQty, 13.0);
        QCOMPARE(form->Edit15->text(), QStringLiteral("1307"));
    }

    // An item the shop makes itself has no outsourcing price: its 外协单价 cell takes no typing
    // (shown grey), where a figure typed would be replaced by 0 as the line is posted; an
    // outsourced item's takes the figure as typed.
    void anInHouseItemsOutsourcingPriceTakesNoTyping()
    {
        auto form = f->openForm();
        QVERIFY(linesAdd(form.get(), {1, 0, 0, 0, 0, 1, 10, true}));
        QVERIFY(linesAdd(form.get(), {4, 0, 0, 0, 0, 1, 10, false, 0, 10, 0}));
        BillLineGrid *grid = form->DBGridEh2;
        const int column = grid->columnOf(QStringLiteral("outprice"));
        QVERIFY(column >= 0);
        QVERIFY(!grid->takesFiguresAt(0, column));
        QVERIFY(grid->takesFiguresAt(1, column));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        xh::test::Boxes boxes;
        for (const int row : {0, 1}) {
            grid->setFocus();
            grid->selectCell(row, QStringLiteral("outprice"));
            for (const char c : {'1', '2', '.', '5'})
                QTest::keyClick(QApplication::focusWidget(), c);
            QCOMPARE(grid->isEditing(), row == 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(linesValue(form.get(), 0, "outprice"), 0.0);
        QCOMPARE(linesValue(form.get(), 1, "outprice"), 12.5);
    }

    // --- Deleting -----------------------------------------------------------------------------

    void deletingOneAndAllLines()
    {
        auto form = f->openForm();
        ClientDataSet *ds = form->ClientDataSet2;
        {
            // Nothing to delete: nothing asked.
            xh::test::Boxes boxes;
            form->SpBtDelete->click();
            form->DeleteAllItem->trigger();
            QCOMPARE(boxes.shown, QStringList());
        }
        QVERIFY(form->SpBtDelete->isEnabled());
        for (int i = 1; i <= 5; ++i)
            QVERIFY(linesAdd(form.get(), {7, 0, 0, 0, 0, 1, 10.0 * i}));
        QCOMPARE(form->Edit12->text(), QStringLiteral("150"));
        form->DBGridEh2->selectCell(2, QStringLiteral("qty"));
        QCOMPARE(ds->recNo(), 3);
        {
            xh::test::Boxes no(DialogAnswer::No);
            QTest::mouseClick(form->SpBtDelete, Qt::LeftButton);
            QCOMPARE(no.shown, QStringList{QStringLiteral("询问|是否确定删除数据？")});
            QCOMPARE(ds->recordCount(), 5);
        }
        {
            xh::test::Boxes yes;
            QTest::mouseClick(form->SpBtDelete, Qt::LeftButton);
            QCOMPARE(yes.shown, QStringList{QStringLiteral("询问|是否确定删除数据？")});
        }
        QCOMPARE(ds->recordCount(), 4);
        QCOMPARE(ds->recNo(), 3);
        QCOMPARE(form->DBGridEh2->currentIndex().row(), 2);
        QCOMPARE(ds->asFloat(QStringLiteral("price")), 40.0);
        QCOMPARE(form->Edit12->text(), QStringLiteral("120"));
        QCOMPARE(form->TotalQty, 4.0);

        // 全部删除: its own question; the totals fall to 0 and the grid paints again.
        form->Edit13->setText(QStringLiteral("5"));
        {
            xh::test::Boxes yes;
            form->DeleteAllItem->trigger();
            QCOMPARE(yes.shown, QStringList{QStringLiteral("询问|是否确定删除所有数据？")});
        }
        QCOMPARE(ds->recordCount(), 0);
        QCOMPARE(form->Edit12->text(), QStringLiteral("0"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("5"));
        QCOMPARE(form->TotalQty, 0.0);
        QVERIFY(form->DBGridEh2->updatesEnabled());

        // A delete refused half-way stops the loop, and the grid still comes back.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(linesAdd(form.get(), {7, 0, 0, 0, 0, 1, 1}));
        int deletes = 0;
        ds->events.beforeDelete = [&deletes](ClientDataSet &) {
            if (++deletes == 2)
                throw xh::data::AbortAction{};
        };
        {
            xh::test::Boxes yes;
            form->DeleteAllItem->trigger();
        }
        ds->events.beforeDelete = {};
        QCOMPARE(ds->recordCount(), 2);
        QVERIFY(form->DBGridEh2->updatesEnabled());
        QCOMPARE(form->Edit12->text(), QStringLiteral("2"));
    }

    // --- Toggles and clears --------------------------------------------------------------------

    void togglesAndTheHiddenOutsourcingPrice()
    {
        auto form = f->openForm();
        ClientDataSet *ds = form->ClientDataSet2;
        BillLineGrid *grid = form->DBGridEh2;
        // Product 4: outsourced at 350, 项目成本价 300.
        QVERIFY(linesAdd(form.get(), {4, 0, 0, 0, 0, 2, 380, false, 340, 10, 0}));
        QVERIFY(grid->columnOf("by_myprocess") >= 0);
        xh::test::doubleClick(grid->viewport(), linesCell(grid, 0, "by_myprocess"));
        QVERIFY(ds->asBoolean(QStringLiteral("myprocess")));
        QCOMPARE(ds->asFloat(QStringLiteral("outprice")), 0.0);
        QCOMPARE(ds->asInteger(QStringLiteral("providerid")), qint64(0));
        QCOMPARE(ds->asFloat(QStringLiteral("costprice")), 300.0);
        QCOMPARE(grid->model()->index(0, grid->columnOf("by_myprocess")).data().toString(), QStringLiteral("√"));
        // Back to outsourced: the product's outsourcing price.
        xh::test::doubleClick(grid->viewport(), linesCell(grid, 0, "by_myprocess"));
        QVERIFY(!ds->asBoolean(QStringLiteral("myprocess")));
        QCOMPARE(ds->asFloat(QStringLiteral("outprice")), 350.0);
        QCOMPARE(grid->model()->index(0, grid->columnOf("by_myprocess")).data().toString(), QString());

        // The four commission marks.
        for (const char *flag : {"dispatch_ds", "dispatch_wk", "dispatch_ex", "dispatch_is"}) {
            const QString mark = QStringLiteral("by_") + QLatin1String(flag);
            const bool before = ds->asBoolean(QLatin1String(flag));
            xh::test::doubleClick(grid->viewport(), linesCell(grid, 0, mark));
            QCOMPARE(ds->asBoolean(QLatin1String(flag)), !before);
            QCOMPARE(grid->model()->index(0, grid->columnOf(mark)).data().toString(), before ? QString() : QStringLiteral("√"));
        }
        // Elsewhere a double click toggles nothing.
        const QVariantList row = ds->toDataSet().rows.first();
        xh::test::doubleClick(grid->viewport(), linesCell(grid, 0, "by_goodsname"));
        QCOMPARE(ds->toDataSet().rows.first(), row);

        // An operator who may not see outsourcing prices (the server reads them to him as
        // nothing): the line leaves the price unknown rather than 0, the cell shows nothing,
        // and the line as a save stores it holds the product's real price.
        QVERIFY(linesInk(grid, 0, "outprice") > 0);
        xh::test::OrderEntryFixture::operatorWithRights(QStringLiteral("0400103,2001702"));
        form->LoadLineColumns();
        xh::test::doubleClick(grid->viewport(), linesCell(grid, 0, "by_myprocess"));
        xh::test::doubleClick(grid->viewport(), linesCell(grid, 0, "by_myprocess"));
        QVERIFY(!ds->asBoolean(QStringLiteral("myprocess")));
        QVERIFY2(ds->value(QStringLiteral("outprice")).isNull(), qPrintable(ds->value(QStringLiteral("outprice")).toString()));
        QCOMPARE(linesInk(grid, 0, "outprice"), 0);
        QVERIFY(linesInk(grid, 0, "price") > 0);
        {
            DetailChanges changes;
            CollectDetailChanges(*ds, QStringLiteral("servicedetailid"), changes);
            QVERIFY(!changes.InsertSqlList.isEmpty());
            QVERIFY(!changes.InsertSqlList.at(0).split(QLatin1Char(',')).contains(QStringLiteral("outprice")));
            f->db().exec(QStringLiteral("insert into ss_servicedetail (%1,serviceid,content) values (%2,1,'外协切换')")
                             .arg(changes.InsertSqlList.at(0), changes.InsertSqlList.at(1)));
            const double stored =
                f->db().scalar(QStringLiteral("select outprice from ss_servicedetail where content='外协切换'")).toDouble();
            f->db().exec(QStringLiteral("delete from ss_servicedetail where content='外协切换'"));
            QCOMPARE(stored, 350.0);
        }
        // An administrator holding the same restriction reads the price and sees it.
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        form->LoadLineColumns();
        xh::test::doubleClick(grid->viewport(), linesCell(grid, 0, "by_myprocess"));
        xh::test::doubleClick(grid->viewport(), linesCell(grid, 0, "by_myprocess"));
        QCOMPARE(ds->asFloat(QStringLiteral("outprice")), 350.0);
        QVERIFY(linesInk(grid, 0, "outprice") > 0);
    }

    void clearingStaffAndOutsourcer()
    {
        auto form = f->openForm();
        ClientDataSet *ds = form->ClientDataSet2;
        QVERIFY(linesAdd(form.get(), {4, 0, 0, 0, 0, 1, 380, false, 350, 10, 300}));
        QVERIFY(ds->edit());
        ds->setValue(QStringLiteral("designid"), 1);
        ds->setValue(QStringLiteral("by_design"), QStringLiteral("系统管理员"));
        QVERIFY(ds->post());
        QVERIFY(form->AppendPostedLine([](ClientDataSet &d) {
            d.setValue(QStringLiteral("goodsid"), 7);
            d.setValue(QStringLiteral("designid"), 1);
            d.setValue(QStringLiteral("by_design"), QStringLiteral("系统管理员"));
            d.setValue(QStringLiteral("expresserid"), 1);
            d.setValue(QStringLiteral("by_expresser"), QStringLiteral("系统管理员"));
        }));
        struct Clear {
            QAction *item;
            int row;
            QString question, name, id;
        };
        const QList<Clear> clears = {
            {form->ClearProviderItem, 0, "是否确定删除外协厂商？", "by_provider", "providerid"},
            {form->ClearDesignerItem, 1, "是否确定删除设计员？", "by_design", "designid"},
            {form->ClearExpresserItem, 1, "是否确定删除送货员？", "by_expresser", "expresserid"},
        };
        for (const Clear &c : clears) {
            form->DBGridEh2->selectCell(c.row, QStringLiteral("qty"));
            {
                xh::test::Boxes no(DialogAnswer::No);
                c.item->trigger();
                QCOMPARE(no.shown, QStringList{QStringLiteral("询问|") + c.question});
                QVERIFY(ds->asInteger(c.id) != 0);
            }
            xh::test::Boxes yes;
            c.item->trigger();
            QCOMPARE(ds->asInteger(c.id), qint64(0));
            QCOMPARE(ds->asString(c.name), QString());
        }
        // The outsourcer goes, its price stays; the other line is untouched.
        QCOMPARE(linesValue(form.get(), 0, "outprice"), 350.0);
        QCOMPARE(linesValue(form.get(), 0, "designid"), 1.0);
        QCOMPARE(linesText(form.get(), 0, "by_design"), QStringLiteral("系统管理员"));
        QCOMPARE(form->PopupMenu2->actions().size(), 8); // six items, two separators
        // The right button opens the menu over the grid.
        emit form->DBGridEh2->customContextMenuRequested(QPoint(10, 10));
        QTRY_VERIFY(form->PopupMenu2->isVisible());
        form->PopupMenu2->hide();
    }

    // --- Columns and keys ----------------------------------------------------------------------

    void operatorLayoutAndEditModes()
    {
        const int op = signIn().CurrentOperatorId;
        f->db().exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, colname, colcaption, colwidth, alignment) values "
                                    "(?1, '业务开单明细1', 0, 'by_goodsname', '项目', 90, 1),"
                                    "(?1, '业务开单明细1', 1, 'by_calctype', '算法', 100, 3),"
                                    "(?1, '业务开单明细1', 2, 'qty', '件数', 70, 7)"),
                     {op});
        auto form = f->openForm();
        BillLineGrid *grid = form->DBGridEh2;
        QCOMPARE(grid->lineColumns().size(), 3);
        QStringList titles;
        for (int c = 0; c < 3; ++c)
            titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"项目", "算法", "件数"}));
        QCOMPARE(grid->columnWidth(0), 90);

        QVERIFY(linesAdd(form.get(), {1, 0, 0, 0, 0, 1, 10}));
        QVERIFY(linesAdd(form.get(), {7, 0, 0, 0, 0, 2, 5}));
        auto editable = [grid](int row, int col) { return bool(grid->model()->flags(grid->model()->index(row, col)) & Qt::ItemIsEditable); };
        QCOMPARE(grid->lineColumns()[0].mode, ColumnEditMode::ReadOnlyGrey);
        QVERIFY(!editable(0, 0));
        QVERIFY(!editable(0, 1));
        QVERIFY(editable(0, 2));

        // 3: the button shows and reports its field; 1 and 7: no button.
        grid->setFocus();
        QSignalSpy clicked(grid, &BillLineGrid::ellipsisClicked);
        grid->selectCell(1, QStringLiteral("by_calctype"));
        QVERIFY(grid->ellipsisButton()->isVisible());
        // The button opens the column's picker (closed here without a choice).
        bool pickerOpened = false;
        xh::test::whenModalOpens<TForm_AA_Calctype_Select1>([](TForm_AA_Calctype_Select1 *picker) { picker->reject(); }, &pickerOpened);
        QTest::mouseClick(grid->ellipsisButton(), Qt::LeftButton);
        QVERIFY(pickerOpened);
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        grid->setFocus();
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().at(0).toString(), QStringLiteral("by_calctype"));
        QCOMPARE(clicked.first().at(1).toInt(), 1);
        for (const char *field : {"by_goodsname", "qty"}) {
            grid->selectCell(1, QLatin1String(field));
            QVERIFY(!grid->ellipsisButton()->isVisible());
        }
        // Typed into 7, posted on Enter, which goes on to the next row's first column.
        grid->selectCell(0, QStringLiteral("qty"));
        QTest::keyClicks(grid, "3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(linesValue(form.get(), 0, "amt"), 30.0);
        QCOMPARE(form->Edit12->text(), QStringLiteral("40"));
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(grid->currentIndex().column(), 0);
        // On the last line Enter from the last column stays; Down and Insert add nothing.
        grid->selectCell(1, QStringLiteral("qty"));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(grid->currentIndex().column(), 0);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        QVERIFY(!signIn().ProgrammaticInsert);

        // Without rows of his own the operator gets the shipped columns.
        f->db().exec(QStringLiteral("delete from aa_stafflvcfg where staffid=?1"), {op});
        form->LoadLineColumns();
        QMap<QString, ColumnEditMode> modes;
        for (const LineColumn &c : grid->lineColumns())
            modes[c.field] = c.mode;
        for (const char *grey : {"by_goodsno", "by_goodsname", "by_goodsunit", "acreage", "amt"})
            QCOMPARE(modes.value(QLatin1String(grey), ColumnEditMode::Editable), ColumnEditMode::ReadOnlyGrey);
        for (const char *picker : {"by_calctype", "by_design", "by_provider", "by_expresser", "by_installer"})
            QCOMPARE(modes.value(QLatin1String(picker), ColumnEditMode::Editable), ColumnEditMode::ReadOnlyButton);
        for (const char *typed : {"content", "price", "outprice", "texture", "ck_condition", "bd_condition"})
            QCOMPARE(modes.value(QLatin1String(typed), ColumnEditMode::Editable), ColumnEditMode::EditableButton);
        QVERIFY(modes.contains(QStringLiteral("by_dispatch_is")));
        // Every shipped column is a field of the line set.
        for (const LineColumn &c : grid->lineColumns())
            QVERIFY2(form->ClientDataSet2->fieldIndex(c.field) >= 0, qPrintable(c.field));
    }

    void gridConfigRebuildsOrRefuses()
    {
        auto form = f->openForm();
        BillLineGrid *grid = form->DBGridEh2;
        const int shipped = int(grid->lineColumns().size());
        QVERIFY(shipped > 20);
        f->db().exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, colname, colcaption, colwidth, alignment) "
                                    "values (?1, '业务开单明细1', 0, 'by_goodsname', '项目', 90, 1)"),
                     {signIn().CurrentOperatorId});
        // Restricted: refused, the grid stays.
        xh::test::OrderEntryFixture::operatorWithRights(QStringLiteral("0400103,2002002"));
        {
            xh::test::Boxes boxes;
            xh::test::ModalWatch<TForm_XT_GridConfig> none([](TForm_XT_GridConfig *d) { d->reject(); });
            form->GridConfigItem->trigger();
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->其它->表格列配置中取消【限制】权限！")});
            QCOMPARE(none.seen, 0);
        }
        QCOMPARE(grid->lineColumns().size(), shipped);
        xh::test::OrderEntryFixture::resetSignIn();
        // Closed without saving: the grid stays.
        bool seen = false;
        xh::test::whenModalOpens<TForm_XT_GridConfig>([](TForm_XT_GridConfig *d) { d->reject(); }, &seen);
        form->GridConfigItem->trigger();
        QVERIFY(seen);
        QCOMPARE(grid->lineColumns().size(), shipped);
        // Saved: the grid is built again from the operator's layout.
        xh::test::Boxes boxes;
        xh::test::whenModalOpens<TForm_XT_GridConfig>([](TForm_XT_GridConfig *d) { d->BitBtn1->click(); }, &seen);
        form->GridConfigItem->trigger();
        QVERIFY(seen);
        QCOMPARE(grid->lineColumns().size(), 1);
        QCOMPARE(grid->lineColumns().first().field, QStringLiteral("by_goodsname"));
        QCOMPARE(grid->lineColumns().first().mode, ColumnEditMode::ReadOnlyGrey);
    }

    // --- Lines added by code -------------------------------------------------------------------

    void aFailedAddRestoresTheGuardAndTheGrid()
    {
        auto form = f->openForm();
        ClientDataSet *ds = form->ClientDataSet2;
        QVERIFY(linesAdd(form.get(), {7, 0, 0, 0, 0, 1, 10}));
        // A post refused half-way through an add loop.
        const auto rule = ds->events.beforePost;
        ds->events.beforePost = [](ClientDataSet &) { throw xh::data::AbortAction{}; };
        QVERIFY(!linesAdd(form.get(), {7, 0, 0, 0, 0, 1, 20}));
        ds->events.beforePost = rule;
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->state(), xh::data::DataSetState::Browse);
        QVERIFY(!signIn().ProgrammaticInsert);
        QVERIFY(form->DBGridEh2->updatesEnabled());
        QVERIFY(!ds->append()); // the guard is back
        // A fill that throws: the row goes, the exception passes, both come back.
        bool threw = false;
        try {
            form->AppendPostedLine([](ClientDataSet &d) { d.setValue(QStringLiteral("no_such_field"), 1); });
        } catch (const std::exception &) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(ds->recordCount(), 1);
        QVERIFY(!signIn().ProgrammaticInsert);
        QVERIFY(form->DBGridEh2->updatesEnabled());
        // And the next add goes through.
        QVERIFY(linesAdd(form.get(), {7, 0, 0, 0, 0, 1, 20}));
        QCOMPARE(form->Edit12->text(), QStringLiteral("30"));
    }

    // --- Quotes --------------------------------------------------------------------------------

    void quoteLineSet()
    {
        SsBillConfig q = QuoteLinesConfig({});
        q.title = QStringLiteral("报价开单");
        auto form = linesForm(q);
        form->OpenEmptyLines();
        const ClientDataSet *ds = form->ClientDataSet2;
        QVERIFY(ds->isActive());
        QCOMPARE(ds->fieldDef(0).name, QStringLiteral("quotedetailid"));
        QVERIFY(ds->fieldIndex(QStringLiteral("quoteid")) >= 0);
        for (const char *absent : {"expresserid", "installerid", "serviceid"})
            QCOMPARE(ds->fieldIndex(QLatin1String(absent)), -1);
        QStringList items;
        for (QAction *a : form->PopupMenu2->actions())
            if (!a->isSeparator())
                items << a->objectName();
        QCOMPARE(items, (QStringList{"N3", "N4", "MenuItem3", "N7"}));
        QCOMPARE(form->DBGridEh2->columnOf(QStringLiteral("by_expresser")), -1);
        QVERIFY(form->DBGridEh2->columnOf(QStringLiteral("by_design")) >= 0);
        QVERIFY(linesAdd(form.get(), {9, 1, 90, 54, 2, 1, 30}));
        QCOMPARE(form->Edit12->text(), QStringLiteral("60"));

        // The order editor names its items its own way.
        SsBillConfig e = OrderLinesConfig({});
        e.editor = true;
        e.menuNames = {QStringLiteral("N3"), QStringLiteral("N6"), QStringLiteral("N7"), QStringLiteral("N4"),
                       QStringLiteral("MenuItem3"), QStringLiteral("N2")};
        auto editor = linesForm(e);
        QCOMPARE(editor->ClearExpresserItem->objectName(), QStringLiteral("N6"));
        QCOMPARE(editor->GridConfigItem->objectName(), QStringLiteral("N2"));
        QCOMPARE(editor->ClearInstallerItem->text(), QStringLiteral("删除安装员"));
    }
};

QTEST_MAIN(TstOrderLines)
#include "tst_orderlines.moc"
