// 加工制作 against the real server on loopback: its controls and lower pages; 使用材料 through
// the product picker into the order's materials (the amount by the account set's rounding, a
// row without warehouse refused); 制作员 through the staff picker, alone and over two ticked
// orders; 生成出库单 making one bill per order that shows as 待审核 in 关联出库单 until the
// stock list audits it, a second one refused; 加工制作完工 by the order's flags; a failed call of
// 返回设计样图 told like the other moves'.
#include "orderlistfixture.h"

#include "listticks.h"
#include "modal.h"
#include "pickinput.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/ListFrame.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/orders/stagewindows/Ss_goodsdetail_edit1.h"
#include "client/orders/stagewindows/Ss_work.h"
#include "client/orders/stagewindows/Ss_work_edit1.h"
#include "client/orders/stagewindows/StageWindowsRegistration.h"
#include "client/pickers/Aa_goods_select1.h"
#include "client/pickers/StaffPickers.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"
#include "testday.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace xh::client;
using xh::test::AnsweredBoxes;
using xh::test::OrderListFixture;

class TstProductionWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<OrderListFixture> f;

    static int rowOf(const OrderListWindow &w, const QString &code) { return int(xh::test::shownOrderCodes(w).indexOf(code)); }
    QString text(const QString &sql) { return f->db().scalar(sql).toString(); }
    double stockOf(int goods, int store)
    {
        return f->db().scalar(QStringLiteral("select coalesce((select stock from aa_partstore where goodsid=?1 and storeid=?2), 0)"), {goods, store}).toDouble();
    }
    // The texts of a lower list's rows, cells joined by "|".
    static QStringList lowerRows(OrderListWindow &w, int tab, const QStringList &fields)
    {
        QStringList out;
        ListRowsModel *rows = w.LowerRows(tab);
        for (int r = 0; r < rows->rowCount(); ++r) {
            QStringList cells;
            for (const QString &field : fields)
                cells << rows->value(r, field).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static QStringList stockOutRows(const TForm_SS_Work &w)
    {
        QStringList out;
        for (int r = 0; r < w.ListView4->rowCount(); ++r) {
            QString row = w.ListView4->item(r, 0)->text() + QLatin1Char('|') + w.ListView4->item(r, 3)->text().left(10);
            if (w.ListView4->item(r, 0)->foreground().color() == QColor(Qt::red))
                row += QStringLiteral("|red");
            out << row;
        }
        return out;
    }
    // Ticks the rows of the picker whose field holds one of the values, then 确定.
    template <typename Picker>
    static void tickAndConfirm(Picker *picker, const QString &field, const QStringList &values)
    {
        for (int r = 0; r < picker->listRowCount(); ++r)
            if (values.contains(picker->fieldText(r, field)))
                picker->setTicked(r, true);
        picker->ToolButton1Click();
    }
    // Ticks exactly the rows of the codes (the demo has an order in production too).
    static void tickOnly(OrderListWindow &w, const QStringList &codes)
    {
        w.ClearTicksAction->trigger();
        for (const QString &code : codes)
            w.setTicked(rowOf(w, code), true);
    }
    // The failure list's text shown by what runs.
    static QString failuresOf(const std::function<void()> &run)
    {
        bool seen = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        run();
        return seen ? memo : QString();
    }

    // 新增 of 使用材料 clicked and the products of the codes picked in the product picker that
    // opens as its user picks them: each searched and double-clicked into the basket, then 确定.
    static void pickMaterials(TForm_SS_Goodsdetail_Edit1 *d, const QStringList &codes, bool *picked)
    {
        xh::test::whenModalOpens<TForm_AA_Goods_Select1>(
            [codes](TForm_AA_Goods_Select1 *p) {
                for (const QString &code : codes)
                    xh::test::doubleClickProduct(*p, code);
                QTest::mouseClick(p->ToolButton1, Qt::LeftButton);
            },
            picked);
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    }
    // What the 使用材料 editor showed of its one line before 保存.
    struct MaterialLine {
        QString proposed;      // 单价 as the picker gave it
        QString price, amount; // 单价 and 金额 once the quantity and the price were typed
        QString shown;         // what the grid showed of 单价 and 金额 then ("单价|金额")
    };
    // What the grid shows of the line's fields, joined by "|".
    static QString shownCells(BillLineGrid *grid, int row, const QStringList &fields)
    {
        QStringList out;
        for (const QString &field : fields)
            out << grid->shownText(row, grid->columnOf(field));
        return out.join(QLatin1Char('|'));
    }
    // One material entered for the order of the code as its user enters it: the order's row
    // clicked, 使用材料 clicked; in the editor the product picked (pickMaterials), the quantity
    // and the price typed into its line, 保存 clicked. No box is shown on the way.
    void enterOneMaterial(TForm_SS_Work &w, const QString &order, const QString &product, const QString &qty, const QString &price,
                          MaterialLine *line)
    {
        const int row = rowOf(w, order);
        QVERIFY2(row >= 0, qPrintable(order));
        xh::test::clickRow(w.ListView1, row);
        AnsweredBoxes boxes;
        bool seen = false, picked = false;
        int lines = -1;
        xh::test::whenModalOpens<TForm_SS_Goodsdetail_Edit1>(
            [&](TForm_SS_Goodsdetail_Edit1 *d) {
                pickMaterials(d, {product}, &picked);
                const xh::data::ClientDataSet &ds = *d->ClientDataSet2;
                lines = ds.recordCount();
                if (lines != 1)
                    return;
                line->proposed = xh::test::lineFigures(ds, 0, {QStringLiteral("price")});
                xh::test::typeIntoLineCell(d->DBGridEh2, 0, QStringLiteral("qty"), qty);
                xh::test::typeIntoLineCell(d->DBGridEh2, 0, QStringLiteral("price"), price);
                line->price = xh::test::lineFigures(ds, 0, {QStringLiteral("price")});
                line->amount = xh::test::lineFigures(ds, 0, {QStringLiteral("amt")});
                line->shown = shownCells(d->DBGridEh2, 0, {QStringLiteral("price"), QStringLiteral("amt")});
                QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(picked);
        QCOMPARE(lines, 1);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('/'))));
    }

private slots:
    void init()
    {
        f = std::make_unique<OrderListFixture>();
        // T0001 passes 送货安装 (b_ex_is), T0002 does not; both are in production.
        f->db().exec(QStringLiteral("update ss_service set billstate=2 where serviceid in (101, 102)"));
        f->db().exec(QStringLiteral("update ss_service set b_ex_is=0 where serviceid=102"));
        // A second maker beside 王制作.
        f->db().exec(QStringLiteral("update aa_staff set make=1 where staffid=3"));
    }
    void cleanup()
    {
        signIn().AmtPoint = SignInState().AmtPoint;
        f.reset();
    }

    void productionWindowLayout()
    {
        RegisterStageWindows(Forms());
        const FormEntry *entry = Forms().find(QStringLiteral("N55"));
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        auto *w = qobject_cast<TForm_SS_Work *>(made.get());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("加工制作"));
        QStringList buttons;
        for (int i = 0; i < w->Panel5->layout()->count(); ++i)
            if (auto *b = qobject_cast<QPushButton *>(w->Panel5->layout()->itemAt(i)->widget()))
                buttons << b->objectName() + QLatin1Char(' ') + b->text();
        QCOMPARE(buttons, (QStringList{"BitBtn4 制作员", "BitBtn2 使用材料", "BitBtn1 生成出库单", "BitBtn3 加工制作完工"}));
        QStringList entries;
        for (const QAction *a : w->PopupMenu1->actions()) {
            if (!a->isVisible() || (a->isSeparator() && !entries.isEmpty() && entries.last() == QLatin1String("-")))
                continue;
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        QCOMPARE(entries, (QStringList{"刷新", "全选", "全清", "反选", "-", "返回业务确认", "返回设计样图", "-", "修改单据", "批量添加制作员", "-",
                                       "发送短信", "操作日志", "-", "表格列配置"}));
        QStringList pages;
        for (int i = 0; i < w->LowerPages->count(); ++i)
            pages << w->LowerPages->tabText(i);
        QCOMPARE(pages, (QStringList{"项目", "图文", "使用材料", "关联出库单", "制作员"}));
        QVERIFY(w->LowerPages->widget(TForm_SS_Work::StockOutPage) == w->ListView4);
        for (const char *name : {"N143", "N54", "N55"})
            Forms().remove(QString::fromLatin1(name));
    }

    // 使用材料: a product from the picker in its warehouse, its cost price proposed as 单价; the
    // quantity and the price typed into the grid, 金额 following at the account set's places;
    // 保存: the tab shows it, the server holds the price typed. A row without warehouse is
    // refused before any request.
    void materialsThroughTheEditor()
    {
        // Amounts to 2 places, as the demo's account set has them.
        signIn().AmtPoint = 2;
        f->db().exec(QStringLiteral("update aa_goods set costprice=1.234 where tablecode='CP0012'"));
        TForm_SS_Work w;
        w.show();
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        w.LowerPages->setCurrentIndex(TForm_SS_Work::MaterialsPage);
        AnsweredBoxes boxes;
        bool seen = false, picked = false;
        QString proposed, amount, typedAmount, refusedWith;
        xh::test::whenModalOpens<TForm_SS_Goodsdetail_Edit1>(
            [&](TForm_SS_Goodsdetail_Edit1 *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("使用材料"));
                pickMaterials(d, {"CP0012", "CP0017"}, &picked);
                xh::data::ClientDataSet *ds = d->ClientDataSet2;
                if (ds->recordCount() != 2)
                    return;
                ds->moveTo(0);
                proposed = ds->value(QStringLiteral("price")).toString();
                // 2 × the cost price proposed, then the price typed: 2 × 1.5.
                xh::test::typeIntoLineCell(d->DBGridEh2, 0, QStringLiteral("qty"), QStringLiteral("2"));
                QVERIFY(d->DBGridEh2->postLine());
                amount = ds->value(QStringLiteral("amt")).toString();
                xh::test::typeIntoLineCell(d->DBGridEh2, 0, QStringLiteral("price"), QStringLiteral("1.5"));
                QVERIFY(d->DBGridEh2->postLine());
                typedAmount = ds->value(QStringLiteral("amt")).toString();
                // LED模组 without a warehouse: refused, nothing sent.
                ds->moveTo(1);
                ds->edit();
                ds->clearValue(QStringLiteral("storeid"));
                ds->clearValue(QStringLiteral("by_goodsstore"));
                ds->post();
                d->BitBtn1->click();
                refusedWith = boxes.shown.value(0);
                QVERIFY(d->isVisible());
                d->DBGridEh2->deleteLine();
                d->BitBtn1->click();
            },
            &seen);
        w.BitBtn2->click();
        QVERIFY(seen);
        QVERIFY(picked);
        QCOMPARE(proposed, QStringLiteral("1.234"));
        // 2 × 1.234 at 2 places; 2 × 1.5.
        QCOMPARE(amount, QStringLiteral("2.47"));
        QCOMPARE(typedAmount, QStringLiteral("3"));
        QCOMPARE(refusedWith, QStringLiteral("使用仓库不能为空，请添加！"));
        QCOMPARE(lowerRows(w, TForm_SS_Work::MaterialsPage, {"by_goodsstore", "by_goodsname", "qty", "price", "amt"}),
                 QStringList{"材料仓|户外喷绘布|2|1.5|3"});
        QCOMPARE(text(QStringLiteral("select group_concat(storeid || ':' || goodsid || ':' || usetype || ':' || price || ':' || amt) "
                                     "from ss_goodsdetail where serviceid=101")),
                 QStringLiteral("2:12:0:1.5:3"));
    }

    // 金额 of a material as the books reckon a quantity at a price, at the account set's places:
    // unrounded (-1) it keeps four, 1.23 × 1.2345 = 1.518435 is 1.5184 (doubles sent 1.518435,
    // which the server refuses); at two, 1.5 × 1.15 = 1.725 is 1.73 (doubles made 1.72). The
    // editor shows what 保存 stores.
    void materialAmountsAsTheBooksReckonThem_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("unrounded") << -1 << "1.23" << "1.2345" << "1.5184";
        QTest::newRow("two places") << 2 << "1.5" << "1.15" << "1.73";
    }
    void materialAmountsAsTheBooksReckonThem()
    {
        QFETCH(int, places);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        // The account set's setting, the server's and the sign-in's alike.
        f->db().exec(QStringLiteral("update xt_accountset set cfgvalues=?1 where cfgkey='amtpoint'"), {QString::number(places)});
        signIn().AmtPoint = places;
        TForm_SS_Work w;
        w.show();
        MaterialLine line;
        enterOneMaterial(w, QStringLiteral("T0001"), QStringLiteral("CP0012"), qty, price, &line);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(line.amount, amount);
        QCOMPARE(text(QStringLiteral("select group_concat(qty || ':' || price || ':' || amt) from ss_goodsdetail where serviceid=101 "
                                     "and usetype=0")),
                 QStringLiteral("%1:%2:%3").arg(qty, price, amount));
    }

    // A figure typed into a material's line is read by its column's rule, as the server takes a
    // material: a quantity not below 0 and, since it moves stock, below the books' bound of
    // stock (1000000); a price not below 0. Any other text is refused in the column's title, kept
    // in the open cell, and 保存 refuses it again and stores nothing; typed over with a figure the
    // column takes, 保存 stores the line as typed.
    void materialFiguresTakenOrRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("stored"); // qty:price:amt
        QTest::newRow("数量 at the stock bound") << "qty" << "1000000" << "数量超出范围（须小于1000000），请重新输入！" << "999999.9999"
                                               << "999999.9999:1.234:1234000";
        QTest::newRow("数量 -5") << "qty" << "-5" << "数量不能小于0，请重新输入！" << "0.0001" << "0.0001:1.234:0";
        QTest::newRow("数量 1,5") << "qty" << "1,5" << "数量不是有效的数字，请重新输入！" << "1,000" << "1000:1.234:1234";
        QTest::newRow("数量 95%") << "qty" << "95%" << "数量不是有效的数字，请重新输入！" << "2" << "2:1.234:2.47";
        QTest::newRow("单价 -5") << "price" << "-5" << "单价不能小于0，请重新输入！" << "1.5" << "1:1.5:1.5";
        QTest::newRow("单价 1.23456") << "price" << "1.23456" << "单价最多保留4位小数，请重新输入！" << "1.2345" << "1:1.2345:1.23";
        // The server holds a material's price to the bound of prices, as every cost price a line
        // carries (the bound itself taken).
        QTest::newRow("单价 60000") << "price" << "60000" << "单价超出范围（不能大于50000），请重新输入！" << "50000" << "1:50000:50000";
        QTest::newRow("单价 50000.0001") << "price" << "50000.0001" << "单价超出范围（不能大于50000），请重新输入！" << "49999.9999"
                                         << "1:49999.9999:50000";
    }
    void materialFiguresTakenOrRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, retyped);
        QFETCH(QString, stored);
        signIn().AmtPoint = 2;
        f->db().exec(QStringLiteral("update aa_goods set costprice=1.234 where tablecode='CP0012'"));
        TForm_SS_Work w;
        w.show();
        xh::test::clickRow(w.ListView1, rowOf(w, QStringLiteral("T0001")));
        AnsweredBoxes boxes;
        bool seen = false, picked = false;
        QStringList shown, openTexts;
        bool stayedOpen = false;
        xh::test::whenModalOpens<TForm_SS_Goodsdetail_Edit1>(
            [&](TForm_SS_Goodsdetail_Edit1 *d) {
                pickMaterials(d, {"CP0012"}, &picked);
                if (d->ClientDataSet2->recordCount() != 1)
                    return;
                xh::test::typeIntoLineCell(d->DBGridEh2, 0, field, typed);
                auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                if (cell && d->DBGridEh2->isEditing())
                    openTexts << cell->text();
                QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
                stayedOpen = d->isVisible() && d->DBGridEh2->isEditing();
                cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                if (!cell || !d->DBGridEh2->isEditing())
                    return;
                openTexts << cell->text();
                shown = boxes.shown;
                xh::test::typeOverOpenCell(retyped);
                QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(picked);
        QCOMPARE(shown, (QStringList{refusal, refusal}));
        QCOMPARE(openTexts, (QStringList{typed, typed}));
        QVERIFY(stayedOpen);
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(text(QStringLiteral("select group_concat(qty || ':' || price || ':' || amt) from ss_goodsdetail where serviceid=101 "
                                     "and usetype=0")),
                 stored);
    }

    // 删除 with "1e3" typed into 数量's editor: its question, and nothing else, is asked with the
    // editor open and the text in it. No: the text stays where it was typed, with the focus.
    // Yes: the line goes, the text with it, without a word.
    void deletingTheLineOfARefusedMaterial_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void deletingTheLineOfARefusedMaterial()
    {
        QFETCH(bool, yes);
        TForm_SS_Work w;
        w.show();
        xh::test::clickRow(w.ListView1, rowOf(w, QStringLiteral("T0001")));
        bool seen = false, picked = false, openAtTheQuestion = false;
        QStringList asked;
        int lines = -1;
        QString left;
        bool focusInIt = false;
        xh::test::whenModalOpens<TForm_SS_Goodsdetail_Edit1>(
            [&](TForm_SS_Goodsdetail_Edit1 *d) {
                pickMaterials(d, {"CP0012"}, &picked);
                if (d->ClientDataSet2->recordCount() != 1)
                    return;
                BillLineGrid *grid = d->DBGridEh2;
                QApplication::setActiveWindow(d);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, xh::test::lineCellCentre(grid, 0, QStringLiteral("qty")));
                for (const QChar c : QStringLiteral("1e3"))
                    QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
                QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                if (!editor || !grid->isEditing())
                    return;
                ScopedDialogAnswerer look(DialogChoiceAnswerer([&](const DialogRequest &r) {
                    asked << r.text;
                    openAtTheQuestion = editor && grid->isEditing() && editor->text() == QStringLiteral("1e3");
                    return yes ? DialogAnswer::Yes : DialogAnswer::No;
                }));
                QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
                QVERIFY(xh::test::runQueuedWork());
                lines = d->ClientDataSet2->recordCount();
                left = editor && grid->isEditing() ? editor->text() : QString();
                focusInIt = editor && QApplication::focusWidget() == editor.data();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                if (d->isVisible())
                    QTest::keyClick(d, Qt::Key_Escape);
            },
            &seen);
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(picked);
        QCOMPARE(asked, QStringList{QStringLiteral("是否确定删除所有数据？")});
        QVERIFY(openAtTheQuestion);
        QCOMPARE(lines, yes ? 0 : 1);
        QCOMPARE(left, yes ? QString() : QStringLiteral("1e3"));
        QCOMPARE(focusInIt, !yes);
    }

    // Whom the cost price is hidden from (查看库存总价值, 查看入库价) has no price to type: 单价
    // stays as the picker gave it (hidden), and the server costs his line at the product's cost
    // price. 单价 and 金额 show blank in his editor, on the line he puts in and on the line the
    // server stored (1.234 and 2.47) when he opens 使用材料 again, as they do on the window's tab.
    void materialsOfWhomTheCostIsHidden_data()
    {
        QTest::addColumn<QString>("restriction");
        QTest::newRow("查看库存总价值") << "2001102";
        QTest::newRow("查看入库价") << "2001202";
    }
    void materialsOfWhomTheCostIsHidden()
    {
        QFETCH(QString, restriction);
        signIn().AmtPoint = 2;
        f->db().exec(QStringLiteral("update aa_goods set costprice=1.234 where tablecode='CP0012'"));
        f->signInAsOperator({QStringLiteral("0700103"), QStringLiteral("0700105"), restriction});
        TForm_SS_Work w;
        w.show();
        MaterialLine line;
        enterOneMaterial(w, QStringLiteral("T0001"), QStringLiteral("CP0012"), QStringLiteral("2"), QStringLiteral("9"), &line);
        if (QTest::currentTestFailed())
            return;
        // Hidden, and the 9 typed not taken.
        QCOMPARE(line.price, line.proposed);
        QCOMPARE(line.shown, QStringLiteral("|"));
        QCOMPARE(text(QStringLiteral("select group_concat(goodsid || ':' || qty || ':' || price || ':' || amt) from ss_goodsdetail "
                                     "where serviceid=101 and usetype=0")),
                 QStringLiteral("12:2:1.234:2.47"));
        w.LowerPages->setCurrentIndex(TForm_SS_Work::MaterialsPage);
        QTRY_COMPARE(lowerRows(w, TForm_SS_Work::MaterialsPage, {"qty", "price", "amt"}), QStringList{"2||"});
        // The stored line in the editor opened again.
        bool seen = false;
        QString shown, quantity;
        xh::test::whenModalOpens<TForm_SS_Goodsdetail_Edit1>(
            [&](TForm_SS_Goodsdetail_Edit1 *d) {
                QTRY_COMPARE(d->ClientDataSet2->recordCount(), 1);
                quantity = shownCells(d->DBGridEh2, 0, {QStringLiteral("qty")});
                shown = shownCells(d->DBGridEh2, 0, {QStringLiteral("price"), QStringLiteral("amt")});
                QTest::keyClick(d, Qt::Key_Escape);
            },
            &seen);
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(quantity, QStringLiteral("2"));
        QCOMPARE(shown, QStringLiteral("|"));
    }

    // 制作员 of one order, then 批量添加制作员 over two ticked orders: the same rows to both,
    // each staff member once per order; delivery staff never show on the tab.
    void productionStaffAloneAndInBatch()
    {
        f->db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid, remark) values (101, 0, 7, '送货')"));
        TForm_SS_Work w;
        w.show();
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        w.LowerPages->setCurrentIndex(TForm_SS_Work::StaffPage);
        AnsweredBoxes boxes;
        bool seen = false, picked = false;
        xh::test::whenModalOpens<TForm_SS_Work_Edit1>(
            [&](TForm_SS_Work_Edit1 *d) {
                QCOMPARE(d->BitBtn1->text(), QStringLiteral("保存(&S)"));
                xh::test::whenModalOpens<TForm_AA_Staff_Select2>(
                    [](TForm_AA_Staff_Select2 *p) { tickAndConfirm(p, QStringLiteral("tablecode"), {"004"}); }, &picked);
                d->SpeedButton1->click();
                d->ClientDataSet2->edit();
                d->ClientDataSet2->setValue(QStringLiteral("remark"), QStringLiteral("主做"));
                d->ClientDataSet2->post();
                d->BitBtn1->click();
            },
            &seen);
        w.BitBtn4->click();
        QVERIFY(seen);
        QVERIFY(picked);
        QCOMPARE(lowerRows(w, TForm_SS_Work::StaffPage, {"by_staffname", "remark"}), QStringList{"王制作|主做"});

        // Both ticked: 李设计 and 王制作 to each; T0001 has 王制作 already.
        tickOnly(w, {"T0001", "T0002"});
        QCOMPARE(w.TickedCount(), 2);
        seen = picked = false;
        xh::test::whenModalOpens<TForm_SS_Work_Edit1>(
            [&](TForm_SS_Work_Edit1 *d) {
                QCOMPARE(d->BitBtn1->text(), QStringLiteral("确定(&O)"));
                QCOMPARE(d->ClientDataSet2->recordCount(), 0);
                xh::test::whenModalOpens<TForm_AA_Staff_Select2>(
                    [](TForm_AA_Staff_Select2 *p) { tickAndConfirm(p, QStringLiteral("tablecode"), {"003", "004"}); }, &picked);
                d->SpeedButton1->click();
                d->BitBtn1->click();
            },
            &seen);
        boxes.shown.clear();
        w.N11->trigger();
        QVERIFY(seen);
        QVERIFY(picked);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定批量添加制作员？")});
        const QString staffOf = QStringLiteral("select group_concat(staffid || ':' || typeflag, ' ') from "
                                               "(select * from ss_staffdetail where serviceid=%1 order by staffid, typeflag)");
        QCOMPARE(text(staffOf.arg(101)), QStringLiteral("3:2 4:2 7:0"));
        QCOMPARE(text(staffOf.arg(102)), QStringLiteral("3:2 4:2"));
        QCOMPARE(w.TickedCount(), 2);
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        QCOMPARE(lowerRows(w, TForm_SS_Work::StaffPage, {"by_staffname"}), (QStringList{"王制作", "李设计"}));
    }

    // 生成出库单 over both ticked orders: T0001 gets its bill (待审核, in red), T0002 has no
    // materials; rows and ticks stay. Again: refused. Audited in the stock list: 已审核, and the
    // stock of the material is lower by its quantity.
    void stockOutBillOfTheMaterials()
    {
        f->db().exec(QStringLiteral("insert into ss_goodsdetail (serviceid, usetype, storeid, goodsid, qty, price, amt) values (101, 0, 2, 12, 30, 3.5, 105)"));
        const double before = stockOf(12, 2);
        TForm_SS_Work w;
        w.show();
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        w.LowerPages->setCurrentIndex(TForm_SS_Work::StockOutPage);
        QVERIFY(stockOutRows(w).isEmpty());
        tickOnly(w, {"T0001", "T0002"});
        AnsweredBoxes boxes;
        QCOMPARE(failuresOf([&] { w.BitBtn1->click(); }), QStringLiteral("T0002：该业务单没有使用材料，不能生成出库单！"));
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定生成出库单？")});
        QVERIFY(rowOf(w, QStringLiteral("T0001")) >= 0 && rowOf(w, QStringLiteral("T0002")) >= 0);
        QCOMPARE(w.TickedCount(), 2);
        const QString today = xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(stockOutRows(w), QStringList{QStringLiteral("待审核|%1|red").arg(today)});
        QCOMPARE(stockOf(12, 2), before);
        const QString code = w.ListView4->item(0, 1)->text();
        QVERIFY(!code.isEmpty());

        w.ClearTicksAction->trigger();
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        QCOMPARE(failuresOf([&] { w.BitBtn1->click(); }), QStringLiteral("T0001：该业务单已生成出库单（%1），不能重复生成！").arg(code));
        QCOMPARE(text(QStringLiteral("select count(*) from st_inout where referbilltype=22 and referbillid=101")), QStringLiteral("1"));

        // The stock list's 审核 of it, over the same connection.
        const qint64 bill = w.ListView4->item(0, 0)->data(Qt::UserRole).toLongLong();
        const QJsonArray reply = ShareDM1->ServerProxy().AA_EditBill(
            xh::transport::textArray({"2", "0", "0", QString::number(bill), "inoutid", "", "", QString::number(signIn().CurrentOperatorId), "1", "0", "0"}),
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        QCOMPARE(xh::transport::replyText(reply, 0), QString());
        w.LoadLowerTab();
        QCOMPARE(stockOutRows(w), QStringList{QStringLiteral("已审核|%1").arg(today)});
        QCOMPARE(stockOf(12, 2), before - 30);
    }

    // 加工制作完工: T0001 passes 送货安装, T0002 goes to 业务结算; both leave the list.
    void productionDoneByTheOrdersFlags()
    {
        TForm_SS_Work w;
        w.show();
        tickOnly(w, {"T0001", "T0002"});
        AnsweredBoxes boxes;
        QCOMPARE(failuresOf([&] { w.ActionButton(QStringLiteral("BitBtn3"))->click(); }), QString());
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定加工制作完工？")});
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 3);
        QCOMPARE(f->stateOf(QStringLiteral("T0002")), 4);
        QCOMPARE(rowOf(w, QStringLiteral("T0001")), -1);
        QCOMPARE(rowOf(w, QStringLiteral("T0002")), -1);
        QCOMPARE(w.TickedCount(), 0);
    }

    // 返回设计样图 whose call fails (the connection lost) names the order in the failure list,
    // as the other moves do; the row stays.
    void failedReturnToDesignIsTold()
    {
        TForm_SS_Work w;
        w.show();
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        const OrderListAction *back = nullptr;
        for (const OrderListAction &a : w.descriptor().actions)
            if (a.name == QLatin1String("N12"))
                back = &a;
        QVERIFY(back);
        QCOMPARE(back->caption, QStringLiteral("返回设计样图"));
        OrderListAction lost = *back;
        lost.send = [](qint64) -> QString {
            throw xh::transport::CallError(xh::transport::CallError::Kind::Connection, QStringLiteral("connection refused"));
        };
        AnsweredBoxes boxes;
        QCOMPARE(failuresOf([&] { w.RunOrderAction(lost); }), QStringLiteral("T0001：返回设计样图失败！"));
        QVERIFY(rowOf(w, QStringLiteral("T0001")) >= 0);
        // Sent for real, it moves the order back to design.
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        QCOMPARE(failuresOf([&] { w.ActionEntry(QStringLiteral("N12"))->trigger(); }), QString());
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 1);
        QCOMPARE(rowOf(w, QStringLiteral("T0001")), -1);
    }

    // The rights the window tests: 制作员, 批量添加制作员, 使用材料 refused without theirs;
    // 生成出库单 tests none in the window (the server tests it).
    void controlsTestTheirRights()
    {
        TForm_SS_Work w;
        w.show();
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = QStringLiteral("0700103");
        AnsweredBoxes boxes(false);
        xh::test::ModalWatch<TForm_SS_Work_Edit1> staff([](TForm_SS_Work_Edit1 *d) { d->reject(); });
        xh::test::ModalWatch<TForm_SS_Goodsdetail_Edit1> materials([](TForm_SS_Goodsdetail_Edit1 *d) { d->reject(); });
        w.BitBtn4->click();
        w.N11->trigger();
        w.BitBtn2->click();
        w.BitBtn1->click();
        QCOMPARE(boxes.shown, (QStringList{OrderRefusal(QStringLiteral("0700104")), OrderRefusal(QStringLiteral("0700104")),
                                           OrderRefusal(QStringLiteral("0700105")), QStringLiteral("是否确定生成出库单？")}));
        QCOMPARE(staff.seen + materials.seen, 0);
    }
};

QTEST_MAIN(TstProductionWindow)
#include "tst_productionwindow.moc"
