// The order list window configured as 业务确认, against the real server: paging and its
// buttons, sorting by header clicks, ticks by the check box and Space, the quick search over
// its 17 fields, 高级查询 with the stage fixed, the lower tabs read on change, the scopes of a
// restricted operator, rows read again, printing, and several stages in one list.
#include "manualclock.h"
#include "orderlistfixture.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "client/orders/queries/Ss_groupcondition.h"
#include "client/orders/stages/OrderScopes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace xh::client;
using xh::test::OrderListFixture;

namespace {

QString panel(const OrderListWindow &w, int i)
{
    return w.StatusBar1->panelText(i);
}

// Which of 首页 上一页 下一页 尾页 全部 are enabled, as "1" and "0".
QString enabledPagingButtons(const OrderListWindow &w)
{
    QString out;
    for (const QToolButton *b : {w.SpBtFirst, w.SpBtPrior, w.SpBtNext, w.SpBtLast, w.SpBtAll})
        out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

void clickHeader(QTableView *view, int column)
{
    QHeaderView *h = view->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

} // namespace

class TstOrderList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<OrderListFixture> f;
    QString demoCode; // the demo's order in 业务确认
    QByteArray lastFunction;

    // The rows of a table that only read (or only add what is missing) share one server.
    static bool rowsShareTheServer(const QByteArray &function)
    {
        return function == "pagingButtons" || function == "quickSearch" || function == "sortAfterOneAndTwoClicks"
            || function == "scopesOfARestrictedOperator";
    }

private slots:
    void init()
    {
        const QByteArray function = QTest::currentTestFunction();
        if (!f || function != lastFunction || !rowsShareTheServer(function)) {
            f.reset();
            f = std::make_unique<OrderListFixture>();
        }
        lastFunction = function;
        demoCode = f->db().scalar(QStringLiteral("select billcode from ss_service where serviceid=4")).toString();
    }
    void cleanupTestCase() { f.reset(); }

    void opensOnTheStage()
    {
        auto w = f->openConfirmation();
        QCOMPARE(w->windowTitle(), QStringLiteral("业务确认"));
        // Only the orders of 业务确认, newest first; the demo's orders of other stages stay out.
        QCOMPARE(xh::test::shownOrderCodes(*w), (QStringList{"T0002", "T0001", demoCode}));
        QCOMPARE(w->ListCondition, QStringLiteral("billstate=0"));
        QCOMPARE(w->ListFieldList.section(QLatin1Char(','), 0, 3), QStringLiteral("serviceid,billcode,billtype,printqty1"));
        QCOMPARE(panel(*w, 0), QStringLiteral("总记录：3"));
        QCOMPARE(panel(*w, 1), QStringLiteral("总页数：1"));
        QCOMPARE(panel(*w, 2), QStringLiteral("当前页：1"));
        QCOMPARE(panel(*w, 3), QStringLiteral("当前行：1"));
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：0"));
        // The first row is selected and its lines are read.
        QCOMPARE(w->SelectedOrderId, qint64(102));
        QCOMPARE(w->LowerRows(0)->rowCount(), 1);
        QCOMPARE(w->LowerRows(0)->text(0, QStringLiteral("content")), QStringLiteral("户外喷绘"));
        // The frame's controls under the names the windows use.
        QVERIFY(w->findChild<QTabWidget *>(QStringLiteral("PageControl1")) == w->LowerPages);
        QVERIFY(w->findChild<QToolButton *>(QStringLiteral("SpeedButton2")));
        QVERIFY(w->findChild<QMenu *>(QStringLiteral("AutoResfreshPop1")));
        QCOMPARE(w->ActionButton(QStringLiteral("BitBtn2"))->text(), QStringLiteral("通过"));
        QCOMPARE(w->ActionButton(QStringLiteral("BitBtn3"))->text(), QStringLiteral("删除"));
        QCOMPARE(w->ComboBox1->count(), 17);
        QVERIFY(w->SpeedButton4 && w->SpdPrint1 && w->SpdOperator);
    }

    void pagingButtons_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("buttons"); // 首页 上一页 下一页 尾页 全部
        QTest::addColumn<QString>("rowPanel");

        QTest::newRow("one page: all off") << 0 << QStringList{} << 1 << 3 << "00000" << "当前行：1";
        QTest::newRow("page 1 of 3") << 45 << QStringList{} << 1 << 20 << "00111" << "当前行：1";
        QTest::newRow("下一页") << 45 << QStringList{"next"} << 2 << 20 << "11111" << "当前行：21";
        QTest::newRow("下一页 to the last") << 45 << QStringList{"next", "next"} << 3 << 8 << "11001" << "当前行：41";
        QTest::newRow("下一页 on the last loads nothing") << 45 << QStringList{"next", "next", "next"} << 3 << 8 << "11001" << "当前行：41";
        QTest::newRow("尾页") << 45 << QStringList{"last"} << 3 << 8 << "11001" << "当前行：41";
        QTest::newRow("尾页 then 上一页") << 45 << QStringList{"last", "prior"} << 2 << 20 << "11111" << "当前行：21";
        QTest::newRow("上一页 on page 1 loads nothing") << 45 << QStringList{"prior"} << 1 << 20 << "00111" << "当前行：1";
        QTest::newRow("首页 after 尾页") << 45 << QStringList{"last", "first"} << 1 << 20 << "00111" << "当前行：1";
        QTest::newRow("全部: every row, all off") << 45 << QStringList{"all"} << 1 << 48 << "00000" << "当前行：1";
        // Until a search, 显示全部 or a new show.
        QTest::newRow("after 全部 首页 takes no click") << 45 << QStringList{"all", "first"} << 1 << 48 << "00000" << "当前行：1";
    }

    void pagingButtons()
    {
        QFETCH(int, extra);
        QFETCH(QStringList, clicks);
        QFETCH(int, page);
        QFETCH(int, rows);
        QFETCH(QString, buttons);
        QFETCH(QString, rowPanel);
        f->ensureOrders(0, 3 + extra);
        f->ensureOrders(1, 6); // another stage's orders never count
        auto w = f->openConfirmation();
        const QHash<QString, QToolButton *> button{{"first", w->SpBtFirst}, {"prior", w->SpBtPrior}, {"next", w->SpBtNext},
                                                   {"last", w->SpBtLast}, {"all", w->SpBtAll}};
        for (const QString &c : clicks) {
            // A disabled button takes no click: call its handler as the program would.
            QToolButton *b = button.value(c);
            if (b->isEnabled())
                QTest::mouseClick(b, Qt::LeftButton);
            else if (c == QLatin1String("next"))
                w->SpBtNextClick();
            else if (c == QLatin1String("prior"))
                w->SpBtPriorClick();
        }
        QCOMPARE(w->CurrentPage, page);
        QCOMPARE(w->listRowCount(), rows);
        QCOMPARE(enabledPagingButtons(*w), buttons);
        QCOMPARE(panel(*w, 3), rowPanel);
        QCOMPARE(panel(*w, 0), QStringLiteral("总记录：%1").arg(3 + extra));
    }

    // Opening reads the page and its counts in one call (no separate count request), and so
    // does every page turned; a read the server refuses leaves the rows and says so.
    void thePageAndItsCountsComeInOneCall()
    {
        f->ensureOrders(0, 48);
        QList<std::pair<QString, QJsonArray>> calls;
        f->dm.ShareConn().setCallObserver([&calls](const QString &method, const QJsonArray &params) { calls << std::pair{method, params}; });
        const auto pageReads = [&calls] {
            QList<QJsonArray> reads;
            for (const auto &[method, params] : std::as_const(calls)) {
                if (method == QLatin1String("AA_GetRowsPages"))
                    reads << QJsonArray{QStringLiteral("a count of its own")};
                const QJsonArray q = params.at(0).toArray();
                if (method == QLatin1String("AA_GetDataSet") && q.at(1).toString() == QLatin1String("v_ss_service a"))
                    reads << q;
            }
            return reads;
        };
        auto w = f->openConfirmation();
        QList<QJsonArray> reads = pageReads();
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads.first().at(0).toString(), QStringLiteral("1"));
        QCOMPARE(reads.first().at(5).toString(), QStringLiteral("billstate=0"));
        QCOMPARE(reads.first().at(6).toString(), QStringLiteral("1"));
        QCOMPARE(calls.size(), 4); // the layouts, the page with its counts, the first order's lines, the search field
        QCOMPARE(panel(*w, 0), QStringLiteral("总记录：48"));
        QCOMPARE(panel(*w, 1), QStringLiteral("总页数：3"));
        QCOMPARE(enabledPagingButtons(*w), QStringLiteral("00111"));

        calls.clear();
        QTest::mouseClick(w->SpBtNext, Qt::LeftButton);
        reads = pageReads();
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads.first().at(4).toString(), QStringLiteral("2"));
        QCOMPARE(reads.first().at(6).toString(), QStringLiteral("1"));
        QCOMPARE(panel(*w, 2), QStringLiteral("当前页：2"));
        QCOMPARE(w->listRowCount(), 20);

        // 全部 reads every row without counts: the rows on screen are the records.
        calls.clear();
        QTest::mouseClick(w->SpBtAll, Qt::LeftButton);
        reads = pageReads();
        QCOMPARE(reads.size(), 1);
        QCOMPARE(reads.first().at(0).toString(), QStringLiteral("0"));
        QCOMPARE(reads.first().size(), 6);
        QCOMPARE(panel(*w, 0), QStringLiteral("总记录：48"));

        // A condition the server refuses: the rows stay, the operator is told, no counts shown.
        xh::test::AnsweredBoxes boxes;
        w->ApplyListCondition(QStringLiteral("a.nosuchcolumn=1"));
        f->dm.ShareConn().setCallObserver({});
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown.first().startsWith(QStringLiteral("读取数据失败！")));
        QCOMPARE(w->listRowCount(), 48);
        QCOMPARE(panel(*w, 1), QStringLiteral("总页数：0"));
        QCOMPARE(panel(*w, 2), QStringLiteral("当前页：0"));
        QCOMPARE(enabledPagingButtons(*w), QStringLiteral("00000"));
    }

    // The first page goes out as the window is made, before it is shown, and its answer is
    // what the window shows, read once. An answer kept more than two seconds (on the window's
    // clock, which the test moves) is read again at the show (the orders added meanwhile
    // shown), and so is a first read that is no longer the one sent ahead (here the
    // operator's scope changed in between).
    void theFirstPageIsAskedForAsTheWindowIsMade()
    {
        f->ensureOrders(0, 48);
        int pageReads = 0;
        f->dm.ShareConn().setCallObserver([&pageReads](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_GetDataSet") && params.at(0).toArray().at(1).toString() == QLatin1String("v_ss_service a"))
                ++pageReads;
        });
        const auto observerGone = qScopeGuard([this] { f->dm.ShareConn().setCallObserver({}); });
        const int records = f->db().scalar(QStringLiteral("select count(*) from ss_service where billstate=0")).toInt();
        xh::test::ManualClock clock;
        const auto onClock = [&clock] {
            OrderListDescriptor d = xh::test::OrderListFixture::confirmationWindow();
            d.clockMs = clock.source();
            return d;
        };
        {
            auto w = std::make_unique<OrderListWindow>(onClock());
            QCOMPARE(pageReads, 1);
            w->show();
            QCOMPARE(pageReads, 1);
            QCOMPARE(panel(*w, 0), QStringLiteral("总记录：%1").arg(records));
            QCOMPARE(w->listRowCount(), 20);
        }

        pageReads = 0;
        const qint64 lastOrder = f->db().scalar(QStringLiteral("select max(serviceid) from ss_service")).toLongLong();
        const auto addedGone = qScopeGuard([this, lastOrder] {
            f->db().exec(QStringLiteral("delete from ss_service where serviceid>%1").arg(lastOrder));
        });
        {
            auto w = std::make_unique<OrderListWindow>(onClock());
            clock.advance(std::chrono::milliseconds(2100));
            f->addOrders(2, 0);
            w->show();
            QCOMPARE(pageReads, 2);
            QCOMPARE(panel(*w, 0), QStringLiteral("总记录：%1").arg(records + 2));
        }

        pageReads = 0;
        {
            OrderListDescriptor d = onClock();
            auto scope = std::make_shared<QString>();
            d.scope = [scope] { return *scope; };
            d.readAhead = true;
            auto w = std::make_unique<OrderListWindow>(d);
            *scope = QStringLiteral(" and a.billcode='T0001'");
            w->show();
            QCOMPARE(pageReads, 2);
            QCOMPARE(xh::test::shownOrderCodes(*w), QStringList{QStringLiteral("T0001")});
        }
    }

    void emptyResultClearsEverything()
    {
        auto w = f->openConfirmation();
        QVERIFY(w->LowerRows(0)->rowCount() > 0);
        w->ComboBox1->setCurrentIndex(2);
        w->Edit1->setText(QStringLiteral("无此单号"));
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        QCOMPARE(w->listRowCount(), 0);
        QCOMPARE(panel(*w, 0), QStringLiteral("总记录：0"));
        QCOMPARE(panel(*w, 2), QStringLiteral("当前页：0"));
        QCOMPARE(panel(*w, 3), QStringLiteral("当前行：0"));
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：0"));
        QCOMPARE(w->LowerRows(0)->rowCount(), 0);
        QCOMPARE(w->SelectedOrderId, qint64(0));
        QCOMPARE(enabledPagingButtons(*w), QStringLiteral("00000"));
    }

    void quickSearch_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");

        QTest::newRow("开单人 by name") << 0 << "王制作" << QStringList{"T0001"};
        QTest::newRow("开单人 by code") << 0 << "002" << QStringList{"T0002"};
        QTest::newRow("业务类别") << 1 << "标识" << QStringList{"T0001"};
        QTest::newRow("业务类别 by code") << 1 << "02" << QStringList{"T0002"};
        QTest::newRow("单据编号") << 2 << "T000" << QStringList{"T0002", "T0001"};
        QTest::newRow("客户名称") << 3 << "永辉" << QStringList{"T0002"};
        // The demo's 设计样图 order of KH0001 stays out: the stage is part of every search.
        QTest::newRow("客户编号, this stage only") << 3 << "KH0001" << QStringList{"T0001"};
        QTest::newRow("联系人 with a quote") << 4 << "O'Brien" << QStringList{"T0001"};
        QTest::newRow("联系电话") << 5 << "8765" << QStringList{"T0001"};
        QTest::newRow("联系地址") << 6 << "五四路" << QStringList{"@demo"};
        QTest::newRow("单据来源") << 7 << "网络" << QStringList{"T0001"};
        QTest::newRow("优先级") << 8 << "特急" << QStringList{"T0001"};
        QTest::newRow("业务部门") << 9 << "设计部" << QStringList{"T0001"};
        QTest::newRow("业务部门 by code") << 9 << "01" << QStringList{"T0002", "@demo"};
        QTest::newRow("业务员") << 10 << "李设计" << QStringList{"T0001"};
        QTest::newRow("审核人") << 11 << "赵会计" << QStringList{"T0001"};
        QTest::newRow("审核人 by code") << 11 << "005" << QStringList{"T0001"};
        QTest::newRow("单据备注, % kept as a wildcard") << 12 << "50%" << QStringList{"T0002"};
        QTest::newRow("制作内容 of any line") << 13 << "不锈钢" << QStringList{"T0001", "@demo"};
        QTest::newRow("设计员 by pinyin") << 14 << "LSJ" << QStringList{"T0001"};
        QTest::newRow("设计员 by name") << 14 << "王制作" << QStringList{"T0002"};
        QTest::newRow("模糊查询 address") << 15 << "金山" << QStringList{"T0001"};
        QTest::newRow("模糊查询 customer code") << 15 << "KH0004" << QStringList{"T0002"};
        QTest::newRow("nothing typed: the whole stage") << 3 << "" << QStringList{"T0002", "T0001", "@demo"};
    }

    void quickSearch()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        codes.replaceInStrings(QStringLiteral("@demo"), demoCode);
        auto w = f->openConfirmation();
        w->ComboBox1->setCurrentIndex(field);
        w->Edit1->setText(typed);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(w->ListCondition, OrderSearchFields().at(field).condition(typed) + QStringLiteral(" and a.billstate=0"));
        QCOMPARE(xh::test::shownOrderCodes(*w), codes);
        QCOMPARE(w->CurrentPage, 1);
    }

    void showAllAndEnterInTheChooser()
    {
        auto w = f->openConfirmation();
        w->ComboBox1->setCurrentIndex(3);
        w->Edit1->setText(QStringLiteral("永辉"));
        w->SpeedButton3Click();
        QCOMPARE(w->listRowCount(), 1);
        // 显示全部: the stage again, and 查询 then does nothing.
        w->ComboBox1->setCurrentIndex(16);
        emit w->ComboBox1->activated(16);
        QCOMPARE(w->ListCondition, QStringLiteral(" a.billstate=0"));
        QCOMPARE(w->listRowCount(), 3);
        w->ListCondition = QStringLiteral("marker");
        w->SpeedButton3Click();
        QCOMPARE(w->ListCondition, QStringLiteral("marker"));
    }

    void sortAfterOneAndTwoClicks_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");

        // Text A to Z by code point (永 < 王 < 福), numbers from the largest down; the second
        // click the other way.
        QTest::newRow("单据编号 (the caption column)") << 0 << QStringList{"T0001", "T0002", "@demo"} << QStringList{"@demo", "T0002", "T0001"};
        QTest::newRow("客户名称 (text)") << 1 << QStringList{"T0002", "@demo", "T0001"} << QStringList{"T0001", "@demo", "T0002"};
        QTest::newRow("实际金额 (number)") << 2 << QStringList{"T0001", "@demo", "T0002"} << QStringList{"T0002", "@demo", "T0001"};
        // A right-aligned column of texts that are no numbers: they sort before every number
        // (after it from the largest down), among themselves as they stood.
        QTest::newRow("联系电话 right-aligned") << 3 << QStringList{"@demo", "T0002", "T0001"} << QStringList{"T0002", "T0001", "@demo"};
        // Empty cells likewise.
        QTest::newRow("审核人 id with empty cells") << 4 << QStringList{"T0001", "T0002", "@demo"} << QStringList{"T0002", "@demo", "T0001"};
    }

    void sortAfterOneAndTwoClicks()
    {
        QFETCH(int, column);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        first.replaceInStrings(QStringLiteral("@demo"), demoCode);
        second.replaceInStrings(QStringLiteral("@demo"), demoCode);
        // The approver's id, which the stage windows do not offer, offered here for its empty cells.
        f->offerColumn(QStringLiteral("业务通用主项"), QStringLiteral("empid"), QStringLiteral("审核人"), 1);
        f->useLayout(QStringLiteral("业务确认主项"), {{"billcode", "单据编号", 0},
                                                    {"by_customer", "客户名称", 0},
                                                    {"factamt", "实际金额", 1},
                                                    {"phone", "联系电话", 1},
                                                    {"empid", "审核人", 1}});
        auto w = f->openConfirmation();
        QCOMPARE(w->ColumnSlots.count(), 5);
        clickHeader(w->ListView1, column);
        QCOMPARE(xh::test::shownOrderCodes(*w), first);
        clickHeader(w->ListView1, column);
        QCOMPARE(xh::test::shownOrderCodes(*w), second);
    }

    void sortDirectionIsShared()
    {
        f->useLayout(QStringLiteral("业务确认主项"), {{"billcode", "单据编号", 0}, {"by_customer", "客户名称", 0}, {"factamt", "实际金额", 1}});
        auto w = f->openConfirmation();
        w->selectRow(1); // T0001
        clickHeader(w->ListView1, 2);
        QCOMPARE(xh::test::shownOrderCodes(*w), (QStringList{"T0001", demoCode, "T0002"}));
        // The selected row stays selected where it moved, and its number follows.
        QCOMPARE(w->fieldText(w->selectedRow(), QStringLiteral("billcode")), QStringLiteral("T0001"));
        QCOMPARE(panel(*w, 3), QStringLiteral("当前行：1"));
        // A second column after one click sorts the other way: text Z to A.
        clickHeader(w->ListView1, 1);
        QCOMPARE(xh::test::shownOrderCodes(*w), (QStringList{"T0001", demoCode, "T0002"}));
        clickHeader(w->ListView1, 1);
        QCOMPARE(xh::test::shownOrderCodes(*w), (QStringList{"T0002", demoCode, "T0001"}));
    }

    void ticksByTheBoxAndBySpace()
    {
        auto w = f->openConfirmation();
        QTableView *v = w->ListView1;
        // A click on the check box ticks the row.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, xh::test::checkBoxOfRow(v, 1));
        QVERIFY(w->isTicked(1));
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：1"));
        // A click on the row's text selects it and ticks nothing.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(2, 1)).center());
        QCOMPARE(w->selectedRow(), 2);
        QVERIFY(!w->isTicked(2));
        QCOMPARE(panel(*w, 3), QStringLiteral("当前行：3"));
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：1"));
        // Space ticks the selected row, and unticks it again.
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Space);
        QVERIFY(w->isTicked(2));
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：2"));
        QTest::keyClick(v, Qt::Key_Space);
        QVERIFY(!w->isTicked(2));
        // A second click on the box unticks.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, xh::test::checkBoxOfRow(v, 1));
        QVERIFY(!w->isTicked(1));
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：0"));
        // 全选, 反选, 全清.
        w->TickAllAction->trigger();
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：3"));
        w->setTicked(0, false);
        w->InvertTicksAction->trigger();
        QCOMPARE(w->tickedRows(), QList<int>{0});
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：1"));
        w->ClearTicksAction->trigger();
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：0"));
        // Ticked rows are aqua; every second row on the tooltip colour.
        w->setTicked(2, true);
        QCOMPARE(w->shownModel()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), ListTickedColour);
        QCOMPARE(w->shownModel()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QApplication::palette().color(QPalette::ToolTipBase));
        QVERIFY(!w->shownModel()->index(0, 0).data(Qt::BackgroundRole).isValid());
    }

    void advancedSearchWithTheStageFixed()
    {
        auto w = f->openConfirmation();
        bool seen = false;
        bool fixed = false;
        xh::test::whenModalOpens<TForm_SS_GroupCondition>(
            [&](TForm_SS_GroupCondition *d) {
                fixed = d->box("CheckBox4")->isChecked() && !d->box("CheckBox4")->isEnabled()
                    && d->list("BoxBillState")->currentText() == QStringLiteral("业务确认") && !d->list("BoxBillState")->isEnabled()
                    && d->box("CheckBox13")->isHidden();
                QTest::mouseClick(d->SpeedButton5, Qt::LeftButton); // 全清: the stage stays
                d->box("CheckBox7")->setChecked(true);
                d->edit("Edit1")->setText(QStringLiteral("永辉"));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(fixed);
        QCOMPARE(w->ListCondition, QStringLiteral("1=1 and (a.billstate=0) and (a.by_customer like '%永辉%' or a.by_customercode like '%永辉%')"));
        QCOMPARE(xh::test::shownOrderCodes(*w), QStringList{"T0002"});

        // 取消 changes nothing.
        xh::test::whenModalOpens<TForm_SS_GroupCondition>([](TForm_SS_GroupCondition *d) { QTest::mouseClick(d->BitBtn3, Qt::LeftButton); },
                                                         &seen);
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(xh::test::shownOrderCodes(*w), QStringList{"T0002"});
    }

    // The window's lists take the operator's layouts read with its own list's when it opened
    // (one read for all of them); a lower tab not shown has no columns until it shows, and
    // then shows its own layout and its rows.
    void lowerTabsTakeTheLayoutsReadWhenTheWindowOpened()
    {
        f->useLayout(QStringLiteral("业务确认主项"), {{"billcode", "单据编号", 0}, {"by_customer", "客户名称", 0}});
        f->useLayout(QStringLiteral("业务确认明细1"), {{"content", "制作内容", 0}, {"amt", "金额", 1}});
        f->useLayout(QStringLiteral("设计样图明细1"), {{"content", "设计内容", 0}});
        OrderListDescriptor d = OrderListFixture::confirmationWindow();
        OrderLowerTab design = OrderLinesTab(OrderStage::Design);
        design.pageName = QStringLiteral("TabSheet3");
        design.caption = QStringLiteral("设计项目");
        design.listName = QStringLiteral("ListView3");
        d.lowerTabs << design;
        OrderListWindow w(d);
        QCOMPARE(w.ColumnSlots.count(), 2);
        QCOMPARE(w.LowerRows(0)->columnCount(), 2);
        QCOMPARE(w.LowerRows(0)->headerData(1, Qt::Horizontal).toString(), QStringLiteral("金额"));
        QCOMPARE(w.LowerRows(1)->columnCount(), 0);
        // Layouts changed on the server after the window opened do not reach it.
        f->db().exec(QStringLiteral("delete from aa_stafflvcfg where gridname like '%明细1'"));
        w.show();
        QCOMPARE(w.LowerRows(0)->rowCount(), 1);
        QCOMPARE(w.LowerRows(1)->columnCount(), 0);
        w.LowerPages->setCurrentIndex(1);
        QCOMPARE(w.LowerRows(1)->columnCount(), 1);
        QCOMPARE(w.LowerRows(1)->headerData(0, Qt::Horizontal).toString(), QStringLiteral("设计内容"));
        QCOMPARE(w.LowerRows(1)->rowCount(), 1);
        QCOMPARE(w.LowerRows(1)->text(0, QStringLiteral("content")), QStringLiteral("户外喷绘"));
    }

    void lowerTabsAreReadWhenShown()
    {
        OrderListDescriptor d = OrderListFixture::confirmationWindow();
        OrderListWindow w(d);
        QList<qint64> pictureReads;
        auto *pictures = new QWidget;
        const int tab = w.AddLowerPage(pictures, QStringLiteral("图文"), [&](qint64 id) { pictureReads << id; });
        QCOMPARE(tab, 1);
        w.show();
        // Only the visible tab is read; the other is only cleared.
        QCOMPARE(w.LowerRows(0)->rowCount(), 1);
        QVERIFY(!pictureReads.contains(102));
        pictureReads.clear();
        w.LowerPages->setCurrentIndex(1);
        QCOMPARE(pictureReads, QList<qint64>{102});
        // Another order while the 图文 tab shows: the 项目 list waits for its tab.
        pictureReads.clear();
        w.selectRow(2);
        QCOMPARE(w.SelectedOrderId, qint64(4));
        QCOMPARE(pictureReads, (QList<qint64>{0, 4}));
        QCOMPARE(w.LowerRows(0)->rowCount(), 0);
        w.LowerPages->setCurrentIndex(0);
        QCOMPARE(w.LowerRows(0)->rowCount(), 2);
        QCOMPARE(w.LowerRows(0)->text(0, QStringLiteral("content")), QStringLiteral("门头灯箱LED模组"));
    }

    void scopesOfARestrictedOperator_data()
    {
        QTest::addColumn<int>("operatorId");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("ownDepartments");
        QTest::addColumn<QStringList>("codes");

        QTest::newRow("own salesman orders") << 2 << "2000102" << false << QStringList{"T0002", "@demo"};
        QTest::newRow("orders he designs") << 3 << "2000202" << false << QStringList{"T0001"};
        QTest::newRow("his departments") << 3 << "" << true << QStringList{"T0001"};
        // The production restriction belongs to other windows.
        QTest::newRow("not narrowed here by 2000302") << 4 << "2000302" << false << QStringList{"T0002", "T0001", "@demo"};
    }

    void scopesOfARestrictedOperator()
    {
        QFETCH(int, operatorId);
        QFETCH(QString, rights);
        QFETCH(bool, ownDepartments);
        QFETCH(QStringList, codes);
        codes.replaceInStrings(QStringLiteral("@demo"), demoCode);
        SignInState &s = signIn();
        s.CurrentOperatorRoles = QStringLiteral("业务员");
        s.CurrentOperatorRights = rights;
        s.CurrentOperatorId = operatorId;
        s.RestrictToOwnDepartments = ownDepartments;
        auto w = f->openConfirmation();
        QCOMPARE(xh::test::shownOrderCodes(*w), codes);
        QCOMPARE(panel(*w, 0), QStringLiteral("总记录：%1").arg(codes.size()));
        // The scope is added to every read and never kept in the list condition.
        QCOMPARE(w->ListCondition, QStringLiteral("billstate=0"));
        w->ComboBox1->setCurrentIndex(2);
        w->Edit1->setText(QStringLiteral("T"));
        w->SpeedButton3Click();
        QCOMPARE(w->ListCondition, QStringLiteral(" a.billcode like '%T%' and a.billstate=0"));
        QVERIFY(w->listRowCount() <= codes.size());
    }

    void rowsReadAgainInPlace()
    {
        auto w = f->openConfirmation();
        w->selectRow(1);
        w->setTicked(2, true);
        f->db().exec(QStringLiteral("update ss_service set linkman='新联系人' where serviceid in (101, 4)"));
        // Mode 0: the selected row only.
        w->RefreshOrderRows(0);
        QCOMPARE(w->fieldText(1, QStringLiteral("linkman")), QStringLiteral("新联系人"));
        QCOMPARE(w->fieldText(2, QStringLiteral("linkman")), QStringLiteral("王小明"));
        // Mode 1: the ticked rows; the ticks and the selection stay.
        w->RefreshOrderRows(1);
        QCOMPARE(w->fieldText(2, QStringLiteral("linkman")), QStringLiteral("新联系人"));
        QVERIFY(w->isTicked(2));
        QCOMPARE(w->selectedRow(), 1);
        // A row whose order is gone stays as it was.
        f->db().exec(QStringLiteral("delete from ss_service where serviceid=4"));
        w->RefreshOrderRows(1);
        QCOMPARE(w->listRowCount(), 3);
    }

    void printsTheTickedOrders()
    {
        // The folder holds the shipped templates, as the client's start-up leaves it.
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        frxReport1().setPrintToFile(f->appDir.filePath(QStringLiteral("printed.pdf")));
        auto w = f->openConfirmation();
        QVERIFY(!w->RowShowsPrinted(0) && !w->RowShowsPrinted(1));
        w->BuildPrintMenu();
        QVERIFY(w->PM_Print);
        QList<QAction *> styles = w->PM_Print->actions();
        QCOMPARE(styles.size(), 1);
        QCOMPARE(styles[0]->text(), QStringLiteral("业务单"));
        QCOMPARE(styles[0]->objectName(), QStringLiteral("MyItemName%1").arg(styles[0]->data().toInt()));
        w->PM_Print->close();

        w->setTicked(0, true);
        w->setTicked(2, true);
        {
            xh::test::AnsweredBoxes boxes;
            styles[0]->trigger();
            QCOMPARE(boxes.shown, QStringList());
        }
        // The printed rows show it at once; the server counted one print each.
        QVERIFY(w->RowShowsPrinted(0) && !w->RowShowsPrinted(1) && w->RowShowsPrinted(2));
        QVERIFY(!w->shownModel()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(w->shownModel()->index(1, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(f->db().scalar(QStringLiteral("select printqty1 from ss_service where serviceid=102")).toInt(), 1);
        QCOMPARE(f->db().scalar(QStringLiteral("select printqty1 from ss_service where serviceid=101")).toInt(), 0);
        QCOMPARE(f->db().scalar(QStringLiteral("select printqty1 from ss_service where serviceid=4")).toInt(), 1);
        // Read again, the counters say the same.
        w->RefreshClick();
        QVERIFY(w->RowShowsPrinted(0) && !w->RowShowsPrinted(1) && w->RowShowsPrinted(2));

        // Without the print right: the refusal, nothing printed.
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = QStringLiteral("0500105");
        w->selectRow(1);
        xh::test::AnsweredBoxes boxes;
        w->PrintOrders(styles[0]->data().toInt());
        QCOMPARE(boxes.shown, QStringList{OrderRefusal(QStringLiteral("0500108"))});
        QCOMPARE(f->db().scalar(QStringLiteral("select printqty1 from ss_service where serviceid=101")).toInt(), 0);
    }

    void severalStagesInTheirColours()
    {
        const OrderListDescriptor d = OrderListFixture::allStagesWindow();
        OrderListWindow w(d);
        w.show();
        QCOMPARE(w.listRowCount(), 9);
        for (int r = 0; r < w.listRowCount(); ++r) {
            const int state = w.fieldValue(r, QStringLiteral("billstate")).toInt();
            const QVariant fg = w.shownModel()->index(r, 1).data(Qt::ForegroundRole);
            if (state == 6)
                QVERIFY(!fg.isValid());
            else
                QCOMPARE(fg.value<QBrush>().color(), OrderStageColour(state));
        }
        // The legend under the list: seven swatches with their captions.
        QVERIFY(w.Panel17);
        QCOMPARE(w.Panel17->height(), 30);
        QStringList captions;
        for (QLabel *l : w.Panel17->findChildren<QLabel *>())
            if (!l->text().isEmpty())
                captions << l->text();
        QCOMPARE(captions, OrderStageCaptions());
    }
};

QTEST_MAIN(TstOrderList)
#include "tst_orderlist.moc"
