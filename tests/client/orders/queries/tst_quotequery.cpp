// 报价查询 against the real server on loopback: the window as it opens (pending quotes only,
// the panel's defaults), the panel's condition of each box run on the server, 转确认 over
// ticked quotes with one refused (rows read again in place, new orders on the server), 删除,
// the quote editor read-only on a confirmed quote, the rights, the salesman restriction; and
// 引用历史业务: empty at first, the keyword search, orders of 业务确认 hidden from the
// outsourcing callers, the restrictions, picking by 确定 (what the operator did last) and by a
// double click.
#include "quotefixture.h"

#include "../../foundation/guiinput.h"

#include "listticks.h"
#include "modal.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/orders/entry/Ss_edit1.h"
#include "client/orders/entry/Ss_reg1.h"
#include "client/orders/entry/Ss_reg2.h"
#include "common/rightcodes.h"
#include "platform/dataset/ClientDataSet.h"
#include "client/orders/queries/Ss_quote_query1.h"
#include "client/orders/queries/Ss_select1.h"
#include "testday.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

using namespace xh::client;
using xh::test::AnsweredBoxes;
using xh::test::QuoteFixture;

namespace {

int rowOf(const OrderListWindow &w, const QString &code)
{
    return int(xh::test::shownOrderCodes(w).indexOf(code));
}

bool rowRed(const OrderListWindow &w, int row)
{
    const QVariant fg = w.shownModel()->index(row, 0).data(Qt::ForegroundRole);
    return fg.isValid() && fg.value<QBrush>().color() == QColor(255, 0, 0);
}

bool rowHasImage(const OrderListWindow &w, int row)
{
    return !w.shownModel()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull();
}

// The bill-state image a row shows: 0 pending, 1 printed, -1 none (or one of no bill state).
int rowImage(const OrderListWindow &w, int row)
{
    const QIcon icon = w.shownModel()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
    if (icon.isNull())
        return -1;
    const QList<QIcon> &images = Form_XT_ShareControl->ImgBillState1.images;
    for (int i = 0; i < images.size(); ++i)
        if (images[i].cacheKey() == icon.cacheKey())
            return i;
    return -2;
}

void holdRights(const QString &rights)
{
    signIn().CurrentOperatorRoles = QStringLiteral("业务员");
    signIn().CurrentOperatorRights = rights;
}

} // namespace

class TstQuoteQuery : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QuoteFixture> f;

private slots:
    void init() { f = std::make_unique<QuoteFixture>(); }
    void cleanup() { f.reset(); }

    // From the menu entry: the pending quotes only although the panel reads 全部; only
    // 开单日期 ticked, from the first of this month to today; pending rows red with the
    // pending image; the selected quote's lines below; the buttons and the list menu.
    void opensOnThePendingQuotes()
    {
        const FormEntry *entry = Forms().find(QStringLiteral("N214"));
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        auto *w = qobject_cast<TForm_SS_Quote_Query1 *>(made.get());
        QVERIFY(w);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("报价查询"));
        QCOMPARE(xh::test::shownOrderCodes(*w), (QStringList{"Q0003", "Q0002", "Q0001"}));
        for (int r = 0; r < 3; ++r)
            QVERIFY(rowRed(*w, r) && rowHasImage(*w, r));
        QCOMPARE(w->BoxBillState->currentText(), QStringLiteral("全部"));
        QVERIFY(w->CheckBox1->isChecked());
        for (QCheckBox *b : w->Panel6->findChildren<QCheckBox *>())
            QCOMPARE(b->isChecked(), b == w->CheckBox1);
        const QDate today = xh::test::testDay();
        QCOMPARE(w->DateTimePicker1->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(w->DateTimePicker2->date(), today);
        QCOMPARE(w->DateTimePicker5->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(w->DateTimePicker6->date(), today);
        // The panel stands left of the list; the quick search is not there.
        QCOMPARE(w->Splitter1->widget(0), static_cast<QWidget *>(w->Panel6));
        QVERIFY(!w->Edit1->isVisibleTo(w));
        QCOMPARE(w->SpeedButton3->text(), QStringLiteral("转确认"));
        QCOMPARE(w->SpBtDelete->text(), QStringLiteral("删除"));
        QCOMPARE(xh::test::shownMenuEntries(w->PopupMenu1),
                 (QStringList{"刷新", "全选", "全清", "反选", "-", "操作日志", "-", "导出Excel", "-", "表格列配置"}));
        QCOMPARE(w->LowerPages->count(), 1);
        QCOMPARE(w->LowerPages->tabText(0), QStringLiteral("项目"));
        QCOMPARE(w->SelectedOrderId, qint64(203));
        w->selectRow(rowOf(*w, QStringLiteral("Q0002")));
        QCOMPARE(w->LowerRows(0)->rowCount(), 2);
        QCOMPARE(w->LowerRows(0)->value(1, QStringLiteral("content")).toString(), QStringLiteral("灯箱"));

        // The first 查询 with the panel as it opened: this month's quotes, in both states.
        f->db().exec(QStringLiteral("update ss_quote set billdate=?1 where quoteid=204"), {xh::test::testDay().toString(Qt::ISODate)});
        w->QueryButton->click();
        QCOMPARE(xh::test::shownOrderCodes(*w), (QStringList{"Q0004", "Q0003", "Q0002"}));
        QVERIFY(!rowRed(*w, 0) && !rowHasImage(*w, 0));
    }

    // Each box's fragment, as 查询 sends it; the server runs it (with every box ticked too).
    void panelConditions_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("确认日期") << "CheckBox2" << "2017-05-21" << " and (convert(nvarchar,a.empdate,23)>='2017-05-21' and "
                                                             "convert(nvarchar,a.empdate,23)<='2017-05-21')"
                              << QStringList{"Q0004"};
        QTest::newRow("报价状态 全部") << "CheckBox3" << "全部" << "" << QStringList{"Q0004", "Q0003", "Q0002", "Q0001"};
        QTest::newRow("报价状态 已确认") << "CheckBox3" << "已确认" << " and (a.billstate=1)" << QStringList{"Q0004"};
        QTest::newRow("报价状态 待确认") << "CheckBox3" << "待确认" << " and (a.billstate=0)" << QStringList{"Q0003", "Q0002", "Q0001"};
        QTest::newRow("报价单号") << "CheckBox4" << "0002" << " and (a.billcode like '%0002%')" << QStringList{"Q0002"};
        QTest::newRow("报价单号 empty") << "CheckBox4" << "" << "" << QStringList{"Q0004", "Q0003", "Q0002", "Q0001"};
        QTest::newRow("开单人") << "CheckBox5" << "业务" << " and (a.by_op like '%业务%')" << QStringList{"Q0003"};
        QTest::newRow("确认人") << "CheckBox6" << "会计" << " and (a.by_emp like '%会计%')" << QStringList{"Q0004"};
        QTest::newRow("客户名称") << "CheckBox7" << "永辉" << " and (a.by_customer like '%永辉%')" << QStringList{"Q0003"};
        QTest::newRow("联系人 quote doubled") << "CheckBox8" << "O'Neil" << " and (a.linkman like '%O''Neil%')" << QStringList{"Q0003"};
        QTest::newRow("联系电话") << "CheckBox9" << "0591-2" << " and (a.phone like '%0591-2%')" << QStringList{"Q0002"};
        QTest::newRow("地址") << "CheckBox10" << "五四路" << " and (a.adr like '%五四路%')" << QStringList{"Q0004"};
        QTest::newRow("业务部门") << "CheckBox11" << "设计" << " and (a.by_department like '%设计%')" << QStringList{"Q0003"};
        QTest::newRow("业务员") << "CheckBox12" << "李设计" << " and (a.by_salesman like '%李设计%')" << QStringList{"Q0003"};
    }
    void panelConditions()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, fragment);
        QFETCH(QStringList, codes);
        TForm_SS_Quote_Query1 w;
        w.show();
        w.ClearConditions->click();
        QVERIFY(!w.CheckBox1->isChecked());
        auto *check = w.Panel6->findChild<QCheckBox *>(box);
        QVERIFY(check);
        check->setChecked(true);
        if (box == QLatin1String("CheckBox2")) {
            w.DateTimePicker5->setDate(QDate::fromString(value, Qt::ISODate));
            w.DateTimePicker6->setDate(QDate::fromString(value, Qt::ISODate));
        } else if (box == QLatin1String("CheckBox3")) {
            w.BoxBillState->setCurrentIndex(w.BoxBillState->findText(value));
        } else {
            // The text box or the drop-down of the box's row, written into.
            const QMap<QString, QWidget *> controls{{"CheckBox4", w.Edit2},   {"CheckBox5", w.BoxOp},         {"CheckBox6", w.BoxEmp},
                                                    {"CheckBox7", w.Edit3},   {"CheckBox8", w.Edit4},         {"CheckBox9", w.Edit5},
                                                    {"CheckBox10", w.AdrEdit}, {"CheckBox11", w.BoxDepartment}, {"CheckBox12", w.BoxSalesman}};
            QWidget *control = controls.value(box);
            QLineEdit *edit = qobject_cast<QLineEdit *>(control);
            if (!edit)
                edit = static_cast<QComboBox *>(control)->lineEdit();
            edit->setText(value);
        }
        QCOMPARE(w.PanelCondition(), QStringLiteral("1=1") + fragment);
        w.QueryButton->click();
        QCOMPARE(xh::test::shownOrderCodes(w), codes);
    }

    // 全选 ticks every condition, 全清 clears them; every box ticked at once still runs.
    void tickAllAndClearAll()
    {
        TForm_SS_Quote_Query1 w;
        w.show();
        w.TickConditions->click();
        const QList<QCheckBox *> boxes = w.Panel6->findChildren<QCheckBox *>();
        QCOMPARE(boxes.size(), 12);
        for (QCheckBox *b : boxes)
            QVERIFY(b->isChecked());
        // With empty texts and 全部 only the two date ranges count.
        QCOMPARE(w.PanelCondition().count(QStringLiteral(" and ")), 4);
        w.DateTimePicker1->setDate(QDate(2017, 5, 1));
        w.DateTimePicker5->setDate(QDate(2017, 5, 1));
        w.QueryButton->click();
        QCOMPARE(xh::test::shownOrderCodes(w), QStringList{"Q0004"});
        w.ClearConditions->click();
        for (QCheckBox *b : boxes)
            QVERIFY(!b->isChecked());
        QCOMPARE(w.PanelCondition(), QStringLiteral("1=1"));
    }

    // 转确认 of three ticked quotes, one confirmed meanwhile by somebody else: the failure
    // list names it with the server's text; the rows stay, ticked, read again: two show the
    // confirmed state, the refused one too (as the server has it); two new orders in
    // 业务确认 with the quotes' lines and amounts.
    void toOrderThreeTickedOneRefused()
    {
        TForm_SS_Quote_Query1 w;
        w.show();
        w.TickAllAction->trigger();
        QCOMPARE(w.TickedCount(), 3);
        f->db().exec(QStringLiteral("update ss_quote set billstate=1 where billcode='Q0003'"));
        const int ordersBefore = f->db().scalar(QStringLiteral("select count(*) from ss_service")).toInt();
        AnsweredBoxes boxes;
        bool seen = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定转业务确认？")});
        QVERIFY(seen);
        QCOMPARE(memo, QStringLiteral("Q0003：报价单不在待确认中，不能转确认！"));
        QCOMPARE(xh::test::shownOrderCodes(w), (QStringList{"Q0003", "Q0002", "Q0001"}));
        QCOMPARE(w.TickedCount(), 3);
        QCOMPARE(w.selectedRow(), 0);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(w.fieldValue(r, QStringLiteral("billstate")).toInt(), 1);
            QVERIFY(!rowRed(w, r));
            QVERIFY(!rowHasImage(w, r));
        }
        QCOMPARE(f->quoteState(QStringLiteral("Q0002")), 1);
        QCOMPARE(f->quoteState(QStringLiteral("Q0001")), 1);
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from ss_service")).toInt(), ordersBefore + 2);
        const auto orders = f->db().query(QStringLiteral(
            "select s.billstate, s.customerid, s.factamt, (select group_concat(content||':'||qty||':'||amt, ',') from "
            "(select * from ss_servicedetail d where d.serviceid=s.serviceid order by servicedetailid)) from ss_service s "
            "where s.serviceid > (select max(serviceid) from ss_service) - 2 order by s.serviceid"));
        QCOMPARE(orders.rows.size(), 2);
        // Last to first: Q0001 first, then Q0002.
        QCOMPARE(orders.rows[0], (QVariantList{0, 1, 45, QStringLiteral("名片:3:45")}));
        QCOMPARE(orders.rows[1], (QVariantList{0, 1, 120, QStringLiteral("喷绘:2:40,灯箱:1:80")}));
        // A second 转确认 of a confirmed quote is refused by the server.
        w.ClearTicksAction->trigger();
        w.selectRow(rowOf(w, QStringLiteral("Q0002")));
        AnsweredBoxes again;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        w.SpeedButton3->click();
        QVERIFY(seen);
        QCOMPARE(memo, QStringLiteral("Q0002：报价单不在待确认中，不能转确认！"));
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from ss_service")).toInt(), ordersBefore + 2);
    }

    // 转确认 of the selected, unticked quote in the middle: the first row is selected after,
    // the quote's row shows the confirmed state.
    void toOrderOfTheSelectedQuote()
    {
        TForm_SS_Quote_Query1 w;
        w.show();
        w.selectRow(1);
        QCOMPARE(w.SelectedOrderId, qint64(202));
        AnsweredBoxes boxes;
        xh::test::ModalWatch<TForm_AA_ShowBillInfo> failures([](TForm_AA_ShowBillInfo *d) { d->reject(); });
        w.SpeedButton3->click();
        QCOMPARE(failures.seen, 0);
        QCOMPARE(w.selectedRow(), 0);
        QCOMPARE(w.SelectedOrderId, qint64(203));
        QCOMPARE(w.fieldValue(1, QStringLiteral("billstate")).toInt(), 1);
        QVERIFY(rowRed(w, 0) && !rowRed(w, 1) && rowRed(w, 2));
        QCOMPARE(f->quoteState(QStringLiteral("Q0003")), 0);
    }

    // 删除: the selected row only, when nothing is ticked; with nothing selected nothing
    // happens and nothing is asked; a confirmed quote is refused and stays.
    void deleteQuotes()
    {
        TForm_SS_Quote_Query1 w;
        w.show();
        w.selectRow(rowOf(w, QStringLiteral("Q0002")));
        {
            AnsweredBoxes boxes;
            w.SpBtDelete->click();
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定删除？")});
        }
        QCOMPARE(xh::test::shownOrderCodes(w), (QStringList{"Q0003", "Q0001"}));
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from ss_quotedetail where quoteid=202")).toInt(), 0);

        w.ListView1->selectionModel()->clear();
        QCOMPARE(w.selectedRow(), -1);
        {
            AnsweredBoxes boxes;
            w.SpBtDelete->click();
            QCOMPARE(boxes.shown, QStringList());
        }
        QCOMPARE(w.listRowCount(), 2);

        w.ApplyListCondition(QStringLiteral("a.billstate=1"));
        w.selectRow(0);
        AnsweredBoxes boxes;
        bool seen = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        w.SpBtDelete->click();
        QVERIFY(seen);
        QCOMPARE(memo, QStringLiteral("Q0004：报价单不在待确认中，不能删除！"));
        QCOMPARE(xh::test::shownOrderCodes(w), QStringList{"Q0004"});
        QCOMPARE(f->quoteState(QStringLiteral("Q0004")), 1);
    }

    // The images: a pending quote the pending image whether printed or not; a confirmed one the
    // printed image once printed (by the counter read, or at once after 打印), else none.
    void printImages()
    {
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        frxReport1().setPrintToFile(f->appDir.filePath(QStringLiteral("printed.pdf")));
        QVERIFY(Form_XT_ShareControl);
        // Q0003 pending and printed before, Q0001 confirmed and printed before, Q0004 confirmed
        // and never printed.
        f->db().execScript(QStringLiteral("update ss_quote set printqty1=2 where quoteid=203; "
                                          "update ss_quote set billstate=1, printqty1=1 where quoteid=201;"));
        TForm_SS_Quote_Query1 w;
        w.show();
        w.ApplyListCondition(QStringLiteral("1=1"));
        QCOMPARE(xh::test::shownOrderCodes(w), (QStringList{"Q0004", "Q0003", "Q0002", "Q0001"}));
        const auto images = [&] {
            QList<int> out;
            for (const char *code : {"Q0004", "Q0003", "Q0002", "Q0001"})
                out << rowImage(w, rowOf(w, QString::fromLatin1(code)));
            return out;
        };
        QCOMPARE(images(), (QList<int>{-1, 0, 0, 1}));

        w.BuildPrintMenu();
        QVERIFY(w.PM_Print);
        QVERIFY(!w.PM_Print->actions().isEmpty());
        QAction *style = w.PM_Print->actions().first();
        w.PM_Print->close();
        w.setTicked(rowOf(w, QStringLiteral("Q0004")), true);
        w.setTicked(rowOf(w, QStringLiteral("Q0002")), true);
        {
            AnsweredBoxes boxes;
            style->trigger();
            QCOMPARE(boxes.shown, QStringList());
        }
        // Both counted on the server; the confirmed one shows it at once, the pending one keeps
        // its image.
        QCOMPARE(f->db().scalar(QStringLiteral("select printqty1 from ss_quote where quoteid=204")).toInt(), 1);
        QCOMPARE(f->db().scalar(QStringLiteral("select printqty1 from ss_quote where quoteid=202")).toInt(), 1);
        QCOMPARE(images(), (QList<int>{1, 0, 0, 1}));
        // Read again, the counters say the same.
        w.RefreshClick();
        QCOMPARE(images(), (QList<int>{1, 0, 0, 1}));
    }

    // A double click opens the quote editor: on a confirmed quote 保存 is disabled and
    // closing changes nothing; on a pending one a save shows in the row.
    void editorOnConfirmedAndPendingQuotes()
    {
        TForm_SS_Quote_Query1 w;
        w.show();
        w.ApplyListCondition(QStringLiteral("1=1"));
        w.selectRow(rowOf(w, QStringLiteral("Q0004")));
        const QString before = f->db().query(QStringLiteral("select * from ss_quote where quoteid=204")).rows.value(0).value(0).toString();
        bool seen = false;
        bool saveEnabled = true;
        QString shownCode;
        xh::test::whenModalOpens<TForm_SS_Edit1>(
            [&](TForm_SS_Edit1 *e) {
                saveEnabled = e->BitBtn1->isEnabled();
                shownCode = e->loadedRow().value(QStringLiteral("billcode")).toString();
                e->reject();
            },
            &seen);
        w.ListView1DblClick();
        QVERIFY(seen);
        QCOMPARE(shownCode, QStringLiteral("Q0004"));
        QVERIFY(!saveEnabled);
        QCOMPARE(f->db().query(QStringLiteral("select * from ss_quote where quoteid=204")).rows.value(0).value(0).toString(), before);

        const int row = rowOf(w, QStringLiteral("Q0002"));
        w.selectRow(row);
        xh::test::whenModalOpens<TForm_SS_Edit1>(
            [&](TForm_SS_Edit1 *e) {
                saveEnabled = e->BitBtn1->isEnabled();
                e->Edit2->setText(QStringLiteral("改成普通"));
                QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
            },
            &seen);
        w.ListView1DblClick();
        QVERIFY(seen);
        QVERIFY(saveEnabled);
        QCOMPARE(f->db().scalar(QStringLiteral("select remark from ss_quote where quoteid=202")).toString(), QStringLiteral("改成普通"));
        QCOMPARE(rowOf(w, QStringLiteral("Q0002")), row);
        QCOMPARE(w.fieldText(row, QStringLiteral("remark")), QStringLiteral("改成普通"));
    }

    // Each control tests its right first: the refusal alone, nothing sent.
    void rightsRefused_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("right");
        QTest::newRow("转确认") << "SpeedButton3" << "0300105";
        QTest::newRow("删除") << "SpBtDelete" << "0300106";
        QTest::newRow("修改") << "double click" << "0300104";
        QTest::newRow("导出Excel") << "N8" << "0300107";
    }
    void rightsRefused()
    {
        QFETCH(QString, control);
        QFETCH(QString, right);
        TForm_SS_Quote_Query1 w;
        w.show();
        w.selectRow(0);
        holdRights(QStringLiteral("0300103,0300104,0300105,0300106,0300107,0300108").remove(right + QLatin1Char(',')).remove(right));
        const QString before = f->everythingOfQuotes();
        AnsweredBoxes boxes;
        xh::test::ModalWatch<TForm_SS_Edit1> editors([](TForm_SS_Edit1 *e) { e->reject(); });
        if (control == QLatin1String("double click"))
            w.ListView1DblClick();
        else if (control == QLatin1String("N8"))
            w.ExportAction->trigger();
        else
            w.findChild<QToolButton *>(control)->click();
        QCOMPARE(boxes.shown, QStringList{OrderRefusal(right)});
        QCOMPARE(editors.seen, 0);
        QCOMPARE(f->everythingOfQuotes(), before);
        QCOMPARE(w.listRowCount(), 3);
    }

    // With 2000102 and no administrator role only his own quotes as salesman.
    void salesmanSeesHisOwnQuotes()
    {
        holdRights(QStringLiteral("0300103,2000102"));
        signIn().CurrentOperatorId = 3;
        TForm_SS_Quote_Query1 w;
        w.show();
        QCOMPARE(xh::test::shownOrderCodes(w), QStringList{"Q0003"});
    }

    // A salesman limited to his department takes an imported customer (no salesman, no
    // department) into a new order or quote: 业务部门 and 业务员 keep his own, and once saved
    // the bill is in his window (业务确认, 报价查询) as the server gives it to him; so it is when
    // he empties 业务部门 himself: the server gives the bill his department.
    void salesmansOwnBillStaysInHisWindow_data()
    {
        QTest::addColumn<bool>("quote");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("order") << false << false;
        QTest::newRow("quote") << true << false;
        QTest::newRow("order, 业务部门 emptied") << false << true;
        QTest::newRow("quote, 业务部门 emptied") << true << true;
    }
    void salesmansOwnBillStaysInHisWindow()
    {
        QFETCH(bool, quote);
        QFETCH(bool, emptied);
        using xh::rights::right;
        const int me = f->signInAsOperator({right("报价开单", "浏览").text(), right("报价开单", "新增").text(), right("报价查询", "浏览").text(),
                                            right("业务开单", "浏览").text(), right("业务开单", "新增").text(),
                                            right("业务确认", "浏览").text()});
        f->db().exec(QStringLiteral("update aa_staff set departmentid=1, salesman=1 where staffid=?1"), {me});
        f->db().exec(QStringLiteral("insert into aa_staffdepartment (staffid, departmentid) values (?1, 1)"), {me});
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, customer, salesmanid) "
                                    "values (70, 'KH0070', '导入客户', 'DRKH', 1, null)"));
        auto &s = signIn();
        s.CurrentDepartmentId = 1;
        s.CurrentDepartmentName = QStringLiteral("业务部");
        s.DefaultSalesman = true;
        s.RestrictToOwnDepartments = true;
        const auto restore = qScopeGuard([] {
            signIn().CurrentDepartmentId = 0;
            signIn().CurrentDepartmentName.clear();
            signIn().DefaultSalesman = false;
        });

        AnsweredBoxes boxes;
        std::unique_ptr<SsBillForm> form;
        if (quote)
            form = std::make_unique<TForm_SS_Reg1>();
        else
            form = std::make_unique<TForm_SS_Reg2>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(form->BoxDepartment->currentText(), QStringLiteral("业务部"));
        QCOMPARE(form->BoxSalesman->currentText(), QStringLiteral("操作员"));
        const QString code = form->Edit1->text();

        form->BoxCustomer->setFocus();
        xh::test::typeText(form->BoxCustomer->lineEdit(), QStringLiteral("导入客户"));
        QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
        QCOMPARE(form->CustomerId, 70);
        QCOMPARE(form->lookupId(form->BoxDepartment), 1);
        QCOMPARE(form->BoxDepartment->currentText(), QStringLiteral("业务部"));
        QCOMPARE(form->lookupId(form->BoxSalesman), me);
        QCOMPARE(form->BoxSalesman->currentText(), QStringLiteral("操作员"));
        if (emptied) {
            form->BoxDepartment->setFocus();
            form->BoxDepartment->lineEdit()->selectAll();
            QTest::keyClick(form->BoxDepartment->lineEdit(), Qt::Key_Delete);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(!form->BoxDepartment->hasFocus());
            QCOMPARE(form->lookupId(form->BoxDepartment), 0);
            QCOMPARE(form->BoxDepartment->currentText(), QString());
        }
        QVERIFY(form->AppendPostedLine([](xh::data::ClientDataSet &ds) {
            ds.setValue(QStringLiteral("goodsid"), 1);
            ds.setValue(QStringLiteral("content"), QStringLiteral("门头"));
            ds.setValue(QStringLiteral("calctype"), 0);
            ds.setValue(QStringLiteral("number"), 1);
            ds.setValue(QStringLiteral("qty"), 2);
            ds.setValue(QStringLiteral("price"), 50);
        }));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QCOMPARE(boxes.shown, quote ? QStringList() : QStringList{QStringLiteral("保存成功！业务单已转入业务确认中！")});
        const QString table = quote ? QStringLiteral("ss_quote") : QStringLiteral("ss_service");
        QCOMPARE(f->db().scalar(QStringLiteral("select departmentid from %1 where billcode=?1").arg(table), {code}).toInt(), 1);

        if (quote) {
            TForm_SS_Quote_Query1 w;
            w.show();
            QVERIFY(xh::test::shownOrderCodes(w).contains(code));
        } else {
            const auto w = f->openConfirmation();
            QVERIFY(xh::test::shownOrderCodes(*w).contains(code));
        }
    }

    // 引用历史业务: empty with "当前行：0" at first (确定 picks nothing); an empty keyword
    // lists every order past 业务确认 newest first; a keyword with a quote; every stage when
    // the caller asks; 确定 and a double click pick the selected order.
    void historicalPicker()
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=3, remark='O''Neil的门头' where serviceid=101"));
        const QStringList pastConfirmation = [&] {
            QStringList out;
            for (const QVariantList &r : f->db().query(QStringLiteral("select billcode from ss_service where billstate>0 order by serviceid desc")).rows)
                out << r.value(0).toString();
            return out;
        }();
        QVERIFY(pastConfirmation.size() >= 2 && pastConfirmation.contains(QStringLiteral("T0001")));
        {
            TForm_SS_Select1 p;
            p.show();
            QCOMPARE(p.listRowCount(), 0);
            QStringList panels;
            for (int i = 0; i < p.StatusBar1->panelCount(); ++i)
                panels << p.StatusBar1->panelText(i);
            QVERIFY2(panels.contains(QStringLiteral("当前行：0")), qPrintable(panels.join(QLatin1Char('|'))));
            p.ToolButton1->click();
            QVERIFY(!p.Accepted);
        }
        TForm_SS_Select1 p;
        p.show();
        QTest::keyClick(p.Edit1, Qt::Key_Return);
        QCOMPARE(xh::test::shownOrderCodes(p), pastConfirmation);
        for (int r = 0; r < p.listRowCount(); ++r)
            QVERIFY(p.fieldValue(r, QStringLiteral("billstate")).toInt() > 0);
        const QVariant fg = p.shownModel()->index(p.listRowCount() - 1, 0).data(Qt::ForegroundRole);
        QVERIFY(fg.isValid());
        p.Edit1->clear();
        p.Edit1->setText(QStringLiteral("O'Neil"));
        QTest::keyClick(p.Edit1, Qt::Key_Return);
        QCOMPARE(xh::test::shownOrderCodes(p), QStringList{"T0001"});
        // T0002 waits in 业务确认: hidden from the outsourcing callers, listed for every stage.
        p.Edit1->setText(QStringLiteral("T0002"));
        p.SpeedButton3->click();
        QCOMPARE(p.listRowCount(), 0);
        p.AllStages = 1;
        p.SpeedButton3->click();
        QCOMPARE(xh::test::shownOrderCodes(p), QStringList{"T0002"});
    }

    // 确定 of 引用历史业务 takes what the operator did last: a code typed and not searched is
    // searched first and the one order found taken; a code of none is said in the picker's
    // words, the picker open and as empty as before, the code in the box; a part of several
    // codes lists those orders for his pick; a row clicked after typing a code (the rows of an
    // earlier search shown) is the one taken.
    void historicalPickerTakesWhatWasDoneLast_data()
    {
        QTest::addColumn<QString>("searched"); // searched before typing, empty for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("clicked");  // the order clicked after typing, empty for none
        QTest::addColumn<QString>("taken");    // empty: the picker stays open
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("said");
        const QStringList none;
        QTest::newRow("the code of one order") << "" << "T0001" << "" << "T0001" << QStringList{"T0001"} << none;
        QTest::newRow("a code of none") << "" << "T0009" << "" << "" << QStringList() << QStringList{QStringLiteral("该业务单不存在，请重新选择！")};
        QTest::newRow("a part of two codes") << "" << "T000" << "" << "" << QStringList{"T0002", "T0001"} << none;
        QTest::newRow("an order clicked after a code") << "T000" << "T0002" << "T0001" << "T0001" << QStringList{"T0002", "T0001"} << none;
    }
    void historicalPickerTakesWhatWasDoneLast()
    {
        QFETCH(QString, searched);
        QFETCH(QString, typed);
        QFETCH(QString, clicked);
        QFETCH(QString, taken);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, said);
        f->db().exec(QStringLiteral("update ss_service set billstate=2 where serviceid in (101, 102)"));
        TForm_SS_Select1 p;
        p.show();
        QApplication::setActiveWindow(&p);
        QVERIFY(QTest::qWaitForWindowActive(&p));
        if (!searched.isEmpty()) {
            xh::test::typeOver(p.Edit1, searched, false);
            QTest::keyClick(p.Edit1, Qt::Key_Return);
            QCOMPARE(xh::test::shownOrderCodes(p), listed);
        }
        AnsweredBoxes boxes;
        xh::test::typeOver(p.Edit1, typed, false);
        if (!clicked.isEmpty()) {
            const int row = rowOf(p, clicked);
            QVERIFY(row >= 0);
            xh::test::clickRow(p.ListView1, row);
            QCOMPARE(p.selectedRow(), row);
        }
        QTest::mouseClick(p.ToolButton1, Qt::LeftButton);
        QCOMPARE(boxes.shown, said);
        QCOMPARE(xh::test::shownOrderCodes(p), listed);
        QCOMPARE(p.Accepted, !taken.isEmpty());
        QCOMPARE(p.isVisible(), taken.isEmpty());
        if (!taken.isEmpty())
            QCOMPARE(p.fieldText(p.selectedRow(), QStringLiteral("billcode")), taken);
        QCOMPARE(p.Edit1->text(), typed);
        if (!said.isEmpty())
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.Edit1));
    }

    void pickerRestrictionsAndPicking()
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=2 where serviceid in (101, 102)"));
        const auto codes = [&](const QString &where) {
            QStringList out;
            for (const QVariantList &r :
                 f->db().query(QStringLiteral("select billcode from ss_service a where a.billstate>0 and %1 order by serviceid desc").arg(where)).rows)
                out << r.value(0).toString();
            return out;
        };
        // 2000202: only orders with a line he designs (李设计, staff 3, designs T0001's line).
        const QStringList designed = codes(QStringLiteral("exists(select 1 from ss_servicedetail d where d.serviceid=a.serviceid and d.designid=3)"));
        QVERIFY(designed.contains(QStringLiteral("T0001")) && !designed.contains(QStringLiteral("T0002")));
        holdRights(QStringLiteral("2000202"));
        signIn().CurrentOperatorId = 3;
        {
            TForm_SS_Select1 p;
            p.show();
            p.SpeedButton3->click();
            QCOMPARE(xh::test::shownOrderCodes(p), designed);
        }
        // 2000102: only orders whose salesman he is (张业务, staff 2: T0002).
        holdRights(QStringLiteral("2000102"));
        signIn().CurrentOperatorId = 2;
        {
            TForm_SS_Select1 p;
            p.show();
            p.SpeedButton3->click();
            QCOMPARE(xh::test::shownOrderCodes(p), codes(QStringLiteral("a.salesmanid=2")));
            QVERIFY(xh::test::shownOrderCodes(p).contains(QStringLiteral("T0002")));
        }
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorId = f->srv.demo().adminStaffId;

        // As the outsourcing bills pick: through the form registry, by a double click.
        bool seen = false;
        xh::test::whenModalOpens<TForm_SS_Select1>(
            [](TForm_SS_Select1 *p) {
                p->Edit1->setText(QStringLiteral("T0002"));
                p->SpeedButton3->click();
                p->selectRow(0);
                p->ListView1DblClick();
            },
            &seen);
        const std::optional<PickedOrder> picked = PickHistoricalOrder(nullptr, false);
        QVERIFY(seen);
        QVERIFY(picked);
        QCOMPARE(picked->serviceId, qint64(102));
        QCOMPARE(picked->billCode, QStringLiteral("T0002"));
        // Closed with 退出: nothing picked.
        xh::test::whenModalOpens<TForm_SS_Select1>([](TForm_SS_Select1 *p) { p->ToolButton4->click(); }, &seen);
        QVERIFY(!PickHistoricalOrder(nullptr, false));
        QVERIFY(seen);
    }
};

QTEST_MAIN(TstQuoteQuery)
#include "tst_quotequery.moc"
