// The list windows opened through the main window's menu, as xhclient registers them, against a
// real server on loopback with the demo's data:
// - every bill list of the menu offers 导出Excel exactly where its own right gives it (the money
//   queries): the holder of the right is asked where to save, the workbook holds the rows shown
//   and the desktop's program opens it; anyone else is refused in the system's words and asked
//   nothing; the other bill lists have no such entry;
// - 总库存, 分仓库存 and 在途量明细 export their totals row after the rows;
// - a total of a column hidden from the operator (未结应收应付查询's amounts under 查看往来余款) is
//   blank in the totals bar, the status bar and the workbook, as the column's rows are;
// - Enter moves on from 查询范围 and the warehouse box to 字段名, then to 条件;
// - the bills of a header only (借款, 转账, 补充应收应付) open at the size they were laid out for.
#include "menuwalk.h"
#include "shellsession.h"

#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/BillListWindow.h"
#include "client/frames/bill/BillForm.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "client/masterdata/products/GoodsListCalls.h"
#include "client/shell/Main.h"
#include "client/shell/MenuTable.h"
#include "client/stock/St_orderqtydetail1.h"
#include "client/stock/St_partstock.h"
#include "client/stock/St_totalstock.h"
#include "common/money.h"
#include "common/rightcodes.h"
#include "platform/desktop/DesktopOpen.h"
#include "platform/office/SheetReader.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace xh::client;
using namespace shelltest;

namespace {

// The bill lists whose own right gives 导出Excel, by menu item.
const QStringList ExportingBillLists{QStringLiteral("N77"), QStringLiteral("N90"), QStringLiteral("N84"),
                                     QStringLiteral("N205"), QStringLiteral("N88"), QStringLiteral("N81")};

// The rows of a workbook's first sheet.
QList<QStringList> sheetRows(const QString &path)
{
    try {
        return xh::office::SheetReader(path).readSheet(QStringLiteral("数据表1")).rows;
    } catch (const xh::office::SheetError &e) {
        qWarning("%s", qPrintable(e.text()));
        return {};
    }
}

// A row of the workbook as the list shows it: the same texts, a number cell read back in its
// shortest form ("68" for a shown "68.00").
bool sameRow(const QStringList &written, const QStringList &shown)
{
    if (written.size() != shown.size())
        return false;
    for (int i = 0; i < shown.size(); ++i) {
        bool a = false, b = false;
        const double x = written[i].toDouble(&a), y = shown[i].toDouble(&b);
        if (written[i] != shown[i] && !(a && b && x == y))
            return false;
    }
    return true;
}

} // namespace

class TstListWindows : public QObject {
    Q_OBJECT

private:
    Session session;
    QPointer<TForm_main> main;
    std::unique_ptr<Boxes> boxes;
    QTemporaryDir files;
    QList<FileRequest> asked;             // what the save dialogs asked
    QStringList opened;                   // what the desktop was asked to open
    std::unique_ptr<ScopedFileAnswerer> answer;
    std::unique_ptr<xh::desktop::ScopedOpenHandler> desktop;
    int saved = 0;

    int signedIn = 0;

    void signInAs(int staffId, const QString &password)
    {
        if (signedIn != staffId)
            session.login(staffId, password);
        signedIn = staffId;
        if (!main) {
            main = new TForm_main;
            main->show();
            QVERIFY(QTest::qWaitForWindowExposed(main));
        }
        QApplication::setActiveWindow(main);
    }
    void asAdministrator() { signInAs(session.srv->demo().adminStaffId, xh::test::AdminPassword); }

    // The window the menu entry opens as a tab; nullptr when it opened none.
    template <class W>
    W *openByMenu(const QString &item)
    {
        const QList<QMdiSubWindow *> before = main->Children();
        if (QAction *action = main->MenuItem(item))
            action->trigger();
        QCoreApplication::processEvents();
        for (QMdiSubWindow *sub : main->Children())
            if (!before.contains(sub))
                return qobject_cast<W *>(sub->widget());
        return nullptr;
    }
    void closeChildren()
    {
        for (QMdiSubWindow *sub : main->Children())
            if (TForm_main::ChildCaption(sub) != QStringLiteral("导航窗口"))
                sub->close();
        QCoreApplication::processEvents();
    }
    // Every row of the scope 全部业务 of a bill list.
    static void showEveryBill(BillListWindow &w)
    {
        QVERIFY(w.ComboBox2);
        const int all = w.ComboBox2->findText(QStringLiteral("全部业务"));
        QVERIFY(all >= 0);
        w.ComboBox2->setCurrentIndex(all);
        emit w.ComboBox2->activated(all);
    }
    static void search(ListFrame &w, GoodsSearchMode mode, const QString &text)
    {
        w.ComboBox1->setCurrentIndex(int(mode));
        w.Edit1->setText(text);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        xh::test::StartClient(session);
        boxes = std::make_unique<Boxes>();
        boxes->yes = false;
        // The save dialog answered with a new workbook in a folder of the test's; the desktop's
        // program never started.
        answer = std::make_unique<ScopedFileAnswerer>([this](const FileRequest &r) {
            asked << r;
            return QStringList{files.filePath(QStringLiteral("导出%1.xlsx").arg(++saved))};
        });
        desktop = std::make_unique<xh::desktop::ScopedOpenHandler>([this](const xh::desktop::OpenRequest &r) {
            if (r.kind == xh::desktop::OpenKind::File)
                opened << r.url.toLocalFile();
            return true;
        });
        // A bill of each money query's kind, and stock with an order in transit.
        session.srv->db().execScript(QStringLiteral(
            "insert into ac_charge (chargeid, billcode, billtype, billdate, opid, companyid, aramt, factaramt, chargeaccountid) "
            "values (9401, 'SK9401', 0, '2026-03-02', 1, 1, 50, 50, 1);"
            "insert into ac_cash (cashid, billcode, billtype, billdate, opid, amt, chargeaccountid) values (9402, 'SR9402', 0, '2026-03-02', 1, 30, 1);"
            "insert into ac_bankmove (bankmoveid, billcode, billdate, opid, outchargeaccountid, inchargeaccountid, amt) "
            "values (9403, 'ZZ9403', '2026-03-02', 1, 1, 2, 10);"
            "insert into ac_loan (loanid, billcode, billtype, billdate, opid, lamt, chargeaccountid, salesmanid) "
            "values (9404, 'JK9404', 1, '2026-03-02', 1, 20, 1, 2);"
            "insert into ac_rebate (rebateid, billcode, billtype, chargetype, billdate, opid, companyid, amt) "
            "values (9405, 'BC9405', 0, 20, '2026-03-02', 1, 1, 30);"
            "insert into ac_income (incomeid, billcode, billdate, opid, companyid, amt) values (9406, 'DC9406', '2026-03-02', 1, 1, 40);"
            "insert into aa_goods (goodsid, tablecode, name, namecode, goodsflag, goodstypeid, unitid, costprice) values "
            "(9411, 'DC9411', '导出甲', 'DCJ', 2, 4, 1, 4), (9412, 'DC9412', '导出乙', 'DCY', 2, 4, 1, 2.5);"
            "insert into aa_store (storeid, tablecode, name, namecode) values (9421, '9421', '导出仓', 'DCC');"
            "insert into aa_partstore (goodsid, storeid, stock) values (9411, 9421, 12), (9412, 9421, 8);"
            "insert into pp_order (orderid, billcode, billstate, billdate, opid, providerid) values (9413, 'CD9413', 1, '2026-03-01', 1, 7);"
            "insert into pp_orderdetail (orderid, goodsid, qty, referqty, notqty, price, amt) values "
            "(9413, 9411, 10, 0, 10, 4, 40), (9413, 9411, 2.5, 0, 2.5, 4, 10);"));
    }
    void cleanupTestCase()
    {
        delete main.data();
        answer.reset();
        desktop.reset();
        boxes.reset();
        session.stop();
        delete ShareDM1;
    }
    void init()
    {
        asked.clear();
        opened.clear();
        boxes->texts.clear();
    }

    // Every bill list of the menu: 导出Excel where the list's own right gives it, nowhere else.
    void everyBillListOffersExportAsItsRightSays()
    {
        asAdministrator();
        QStringList offering, billLists;
        for (const MenuCommand &row : MenuCommands()) {
            if (row.level == 0 || row.open != MenuOpen::Mdi)
                continue;
            BillListWindow *w = openByMenu<BillListWindow>(row.itemName());
            if (w) {
                billLists << row.itemName();
                QAction *entry = w->findChild<QAction *>(QStringLiteral("Excel1"));
                if (entry && entry->isVisible()) {
                    offering << row.itemName();
                    QCOMPARE(entry, w->ExportAction);
                    QCOMPARE(entry->text(), QStringLiteral("导出Excel"));
                    QVERIFY(w->PopupMenu1->actions().contains(entry));
                }
            }
            closeChildren();
        }
        // 外协查询, 采购订单查询, 采购查询, the four stock bill lists and the six money queries.
        QVERIFY2(billLists.size() >= 13, qPrintable(billLists.join(QLatin1Char(' '))));
        offering.sort();
        QStringList expected = ExportingBillLists;
        expected.sort();
        QCOMPARE(offering, expected);
        QCOMPARE(boxes->texts, QStringList());
    }

    // The holder of a money query's export right is asked where to save and the desktop opens
    // the workbook of the rows shown; without the right, the refusal and nothing asked.
    void theExportRightDecides_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("holder");
        for (const QString &item : ExportingBillLists)
            for (const bool holder : {true, false})
                QTest::newRow(qPrintable(item + (holder ? QStringLiteral(" holder") : QStringLiteral(" without the right")))) << item << holder;
    }
    void theExportRightDecides()
    {
        QFETCH(QString, item);
        QFETCH(bool, holder);
        const MenuCommand *row = FindMenuCommand(item);
        QVERIFY(row);
        // Every right of the query but, for the other operator, its export.
        asAdministrator();
        BillListWindow *probe = openByMenu<BillListWindow>(item);
        QVERIFY(probe);
        const QString exportRight = probe->descriptor().exportRight;
        const QString refusal = probe->descriptor().exportRefusal;
        closeChildren();
        QVERIFY(!exportRight.isEmpty());
        QStringList rights = xh::test::EntryRights(*row);
        QVERIFY(rights.contains(exportRight));
        if (!holder)
            rights.removeAll(exportRight);
        signInAs(session.operatorWith(rights), QStringLiteral("pw"));

        BillListWindow *w = openByMenu<BillListWindow>(item);
        QVERIFY(w);
        showEveryBill(*w);
        QVERIFY(w->listRowCount() > 0);
        boxes->texts.clear();
        w->ExportAction->trigger();
        if (holder) {
            QCOMPARE(boxes->texts, QStringList());
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].mode, FileRequest::Mode::Save);
            QVERIFY2(QFileInfo(asked[0].proposed).fileName().startsWith(w->config().caption + QLatin1Char('-')), qPrintable(asked[0].proposed));
            const QString written = files.filePath(QStringLiteral("导出%1.xlsx").arg(saved));
            QCOMPARE(opened, QStringList{written});
            QCOMPARE(sheetRows(written).size(), w->listRowCount());
        } else {
            QCOMPARE(boxes->texts, QStringList{refusal});
            QVERIFY(refusal.endsWith(QStringLiteral("【导出】权限！")));
            QCOMPARE(asked.size(), 0);
            QCOMPARE(opened, QStringList());
        }
        closeChildren();
    }

    // 总库存 and 分仓库存: the workbook ends with the totals row as the list shows it.
    void theStockInquiriesExportTheirTotals_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("总库存") << "N24";
        QTest::newRow("分仓库存") << "N26";
    }
    void theStockInquiriesExportTheirTotals()
    {
        QFETCH(QString, item);
        asAdministrator();
        auto *w = openByMenu<StockInquiryFrame>(item);
        QVERIFY(w);
        if (auto *part = qobject_cast<TForm_ST_PartStock *>(w)) {
            // The warehouse that holds the stock.
            int store = -1;
            for (int i = 0; i < part->ComboBox2->count(); ++i)
                if (part->ComboBox2->itemData(i).toLongLong() == 9421)
                    store = i;
            QVERIFY(store >= 0);
            part->ComboBox2->setCurrentIndex(store);
            emit part->ComboBox2->activated(store);
        }
        search(*w, GoodsSearchMode::Code, QStringLiteral("DC941"));
        QCOMPARE(w->listRowCount(), 2);
        const QStringList totals = w->TotalsBar->texts();
        QVERIFY(totals.contains(QStringLiteral("20"))); // the stock of both
        w->ExportAction->trigger();
        QCOMPARE(opened.size(), 1);
        const QList<QStringList> rows = sheetRows(opened.first());
        QCOMPARE(rows.size(), 3);
        QVERIFY2(sameRow(rows.last(), totals), qPrintable(rows.last().join(QLatin1Char('|')) + QStringLiteral(" / ") + totals.join(QLatin1Char('|'))));
        closeChildren();
    }

    // 在途量明细 of 总库存: 导出 writes the documents and their totals row.
    void theInTransitDetailExportsItsTotals()
    {
        asAdministrator();
        auto *total = openByMenu<TForm_ST_TotalStock>(QStringLiteral("N24"));
        QVERIFY(total);
        search(*total, GoodsSearchMode::Code, QStringLiteral("DC9411"));
        QCOMPARE(total->listRowCount(), 1);
        total->selectRow(0);
        QStringList totals;
        int rows = 0;
        bool seen = false;
        xh::test::whenModalOpens<TForm_ST_OrderqtyDetail1>(
            [&](TForm_ST_OrderqtyDetail1 *d) {
                rows = d->listRowCount();
                totals = d->TotalsBar->texts();
                d->SpeedButton2->click();
                d->reject();
            },
            &seen);
        total->N3->trigger();
        QVERIFY(seen);
        QCOMPARE(rows, 2);
        QCOMPARE(totals.last(), QStringLiteral("12.5"));
        QCOMPARE(opened.size(), 1);
        const QList<QStringList> written = sheetRows(opened.first());
        QCOMPARE(written.size(), 3);
        QVERIFY2(sameRow(written.last(), totals), qPrintable(written.last().join(QLatin1Char('|'))));
        closeChildren();
    }

    // 未结应收应付查询 of an operator under 查看往来余款 (2001602): 应收款, 应付款 and 往来余款 are
    // hidden from him, so their totals are no figure — blank in the totals bar, in the status
    // bar's 合计应收款, 合计应付款 and 合计余款 and in the workbook 导出 writes, as the rows are;
    // the administrator's are the sums.
    void aHiddenColumnsTotalsAreBlankWhereverTheyShow_data()
    {
        QTest::addColumn<bool>("restricted");
        QTest::newRow("under 查看往来余款") << true;
        QTest::newRow("the administrator") << false;
    }
    void aHiddenColumnsTotalsAreBlankWhereverTheyShow()
    {
        QFETCH(bool, restricted);
        const MenuCommand *row = FindMenuCommand(QStringLiteral("N91"));
        QVERIFY(row);
        // Two partners owing and owed, each with an open item, as the books would have them.
        session.srv->db().execScript(QStringLiteral(
            "insert or ignore into ac_counteract (counteractid, companyid, billtype, chargetype, referbillid, billcode, billdate, "
            "totalamt, referamt, opid, billtable, billid) values (9901, 1, 0, 2, 9901, 'YW9901', '2026-03-02', 120.5, 0, 1, 'ss_service', 9901),"
            "(9902, 2, 1, 101, 9902, 'CG9902', '2026-03-02', 30, 0, 1, 'pp_purchase', 9902);"
            "update aa_company set ar=120.5, ap=0, balance=-10 where companyid=1;"
            "update aa_company set ar=0, ap=30, balance=7 where companyid=2;"));
        // The windows closed again, the main window given the focus back from the sign-ins.
        const auto closed = qScopeGuard([this] {
            closeChildren();
            asAdministrator();
            main->activateWindow();
        });
        if (restricted)
            signInAs(session.operatorWith(xh::test::EntryRights(*row) << xh::rights::restriction("查看往来余款").text()), QStringLiteral("pw"));
        else
            asAdministrator();
        auto *w = openByMenu<ListFrame>(QStringLiteral("N91"));
        QVERIFY(w);
        QVERIFY(w->listRowCount() > 0);
        QVERIFY(w->TotalsBar);
        const QStringList totals = w->TotalsBar->texts();
        const QStringList panels{w->StatusBar1->panelText(2), w->StatusBar1->panelText(3), w->StatusBar1->panelText(4)};
        const QStringList captions{QStringLiteral("合计应收款："), QStringLiteral("合计应付款："), QStringLiteral("合计余款：")};
        int i = 0;
        for (const char *field : {"ar", "ap", "balance"}) {
            const int column = w->ColumnSlots.indexOf(QString::fromLatin1(field));
            QVERIFY2(column >= 0, field);
            xh::Money sum;
            bool every = true;
            for (int r = 0; r < w->listRowCount(); ++r) {
                const QVariant v = w->fieldValue(r, QString::fromLatin1(field));
                every = every && v.isNull() == restricted;
                sum += xh::Money::fromStored(v).value_or(xh::Money());
            }
            QVERIFY2(every, field); // the rows: blank to him, figures to the administrator
            if (restricted) {
                QCOMPARE(totals.value(column), QString());
                QCOMPARE(panels.value(i), captions.value(i));
            } else {
                QCOMPARE(xh::Money::parse(totals.value(column)), std::optional<xh::Money>(sum));
                QCOMPARE(panels.value(i), captions.value(i) + sum.toString());
            }
            ++i;
        }
        opened.clear();
        w->ExportAction->trigger();
        QCOMPARE(opened.size(), 1);
        const QList<QStringList> written = sheetRows(opened.first());
        QCOMPARE(written.size(), w->listRowCount() + 1);
        QVERIFY2(sameRow(written.last(), totals), qPrintable(written.last().join(QLatin1Char('|')) + QStringLiteral(" / ") + totals.join(QLatin1Char('|'))));
        if (restricted)
            QCOMPARE(written.last().value(w->ColumnSlots.indexOf(QStringLiteral("ar"))), QString());
    }

    // Enter in 查询范围 (or the warehouse) moves on to 字段名, there to 条件.
    void enterMovesOnThroughTheSearchLine_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("采购查询") << "N74";
        QTest::newRow("出入库查询") << "N34";
        QTest::newRow("收付款查询") << "N77";
        QTest::newRow("员工借款查询") << "N205";
        QTest::newRow("业务查询") << "N59";
        QTest::newRow("分仓库存") << "N26";
    }
    void enterMovesOnThroughTheSearchLine()
    {
        QFETCH(QString, item);
        asAdministrator();
        QVERIFY(QTest::qWaitForWindowActive(main));
        auto *w = openByMenu<ListFrame>(item);
        QVERIFY(w);
        auto *scope = w->Panel1->findChild<QComboBox *>(QStringLiteral("ComboBox2"));
        QVERIFY(scope);
        scope->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), scope);
        QTest::keyClick(scope, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->ComboBox1);
        QTest::keyClick(w->ComboBox1, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), w->Edit1);
        closeChildren();
    }

    // 员工借款开单, 账户转账开单 and 补充应收应付开单 open at the size they were laid out for,
    // centred, never maximised with their few fields spread over the screen.
    void billsOfAHeaderOnlyOpenAtTheirSize_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("员工借款开单") << "N204";
        QTest::newRow("账户转账开单") << "N83";
        QTest::newRow("补充应收应付开单") << "N87";
    }
    void billsOfAHeaderOnlyOpenAtTheirSize()
    {
        QFETCH(QString, item);
        asAdministrator();
        bool seen = false, maximised = true;
        QSize size, needed;
        QStringList narrow;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto *form = qobject_cast<BillForm *>(QApplication::activeModalWidget());
            if (!form || seen || !form->isVisible())
                return;
            seen = true;
            maximised = form->isMaximized();
            size = form->size();
            needed = QSize(form->widthForFields(), form->layout()->minimumSize().height());
            // Every field has the width it asks for, and the window is no wider than its fields need.
            for (QWidget *area : {form->Panel2, form->Panel6})
                for (QWidget *field : area->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (field->isVisible() && !qobject_cast<QLabel *>(field) && field->width() == form->columnWidth()
                        && field->width() < field->sizeHint().width())
                        narrow << field->objectName();
            form->close();
        });
        watch.start(10);
        main->MenuItem(item)->trigger();
        watch.stop();
        QVERIFY(seen);
        QVERIFY(!maximised);
        QCOMPARE(size, needed);
        QVERIFY2(size.width() < 1280, qPrintable(QString::number(size.width())));
        QCOMPARE(narrow, QStringList());
        QCOMPARE(boxes->texts, QStringList());
    }
};

QTEST_MAIN(TstListWindows)
#include "tst_listwindows.moc"
