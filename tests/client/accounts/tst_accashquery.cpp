// 收入费用查询 against a real server on loopback, over income and expense bills sent over HTTP:
// the page totals against sums over the same rows read directly, in every scope and after a
// list audit; the query fields run on the server (the settlement-item search over the lines);
// 按总金额查询 taking numbers only; income and expense audited together, each sent with its own
// kind, the accounts following, unaudited and deleted; the lines of the selected bill and
// 修改单据 reading its row and lines again; the combined conditions (高级查询) with their exact
// texts, run on the server; the kind colours; the menu entry.
#include "cashbills.h"
#include "chargefixture.h"
#include "guiinput.h"
#include "modal.h"

#include "client/accounts/cash/AcCashQueryCalls.h"
#include "client/accounts/cash/Ac_cash.h"
#include "client/accounts/cash/Ac_cash_groupcondition.h"
#include "client/accounts/cash/Ac_cash_query1.h"
#include "client/accounts/cash/CashRegistration.h"
#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListRowsModel.h"
#include "testday.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace xh::client;
using xh::test::CashBills;
using xh::test::ChargeFixture;
using xh::test::ShownKeys;

class TstAcCashQuery : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;
    std::unique_ptr<CashBills> bills;
    QList<std::pair<QString, QJsonArray>> sent;

    static std::unique_ptr<TForm_AC_Cash_Query1> openWindow(int scope = 4) { return xh::test::OpenMoneyQuery<TForm_AC_Cash_Query1>(scope); }
    static int rowOf(const BillListWindow &w, qint64 key)
    {
        for (int r = 0; r < w.listRowCount(); ++r)
            if (w.keyAt(r) == key)
                return r;
        return -1;
    }
    // The totals panel as the server's own sums over these bills make it.
    QString directTotals(const QList<qint64> &ids)
    {
        QStringList list;
        for (qint64 id : ids)
            list << QString::number(id);
        const QString in = list.isEmpty() ? QStringLiteral("0") : list.join(QLatin1Char(','));
        const auto sum = [&](const char *when) {
            return xh::Money::fromStored(
                       f->scalar(QStringLiteral("select coalesce(sum(case when %1 then amt else 0 end), 0) from ac_cash where cashid in (%2)")
                                     .arg(QLatin1String(when), in)))
                ->toString();
        };
        return QStringLiteral("当前页待审核收入：%1，费用：%2；已审核收入：%3，费用：%4")
            .arg(sum("billstate=0 and billtype=0"), sum("billstate=0 and billtype<>0"), sum("billstate<>0 and billtype=0"),
                 sum("billstate<>0 and billtype<>0"));
    }
    static QStringList panels(const BillListWindow &w)
    {
        QStringList out;
        for (int i = 0; i < w.StatusBar1->panelCount(); ++i)
            out << w.StatusBar1->panelText(i);
        return out;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        bills = std::make_unique<CashBills>(f->srv);
        RegisterCashForms(Forms());
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            sent << std::make_pair(method, params.at(0).toArray());
        });
    }
    void cleanupTestCase()
    {
        f->dm.ShareConn().setCallObserver({});
        bills.reset();
        f.reset();
    }
    void init()
    {
        ChargeFixture::asAdministrator();
        sent.clear();
    }

    // The menu entry and its window; the query fields offered; the totals of a page written.
    void menuFieldsAndTotalsText()
    {
        const FormEntry *entry = Forms().find(QStringLiteral("N81"));
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        auto *w = qobject_cast<TForm_AC_Cash_Query1 *>(made.get());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("收入费用查询"));
        QStringList fields;
        for (int i = 0; i < w->ComboBox1->count(); ++i)
            fields << w->ComboBox1->itemText(i);
        QCOMPARE(fields, (QStringList{"按单据编号查询", "按开单人查询", "按往来单位查询", "按总金额查询", "按结算方式查询", "按结算账户查询", "按结算项目查询",
                                      "按业务部门查询", "按员工姓名查询", "按审核日期查询", "按审核人查询", "按备注查询", "显示全部"}));
        QCOMPARE(w->ComboBox1->itemText(AcCashAmountField), QStringLiteral("按总金额查询"));
        xh::DataSet rows;
        rows.columns = {{QStringLiteral("billstate"), xh::ColumnType::Int}, {QStringLiteral("billtype"), xh::ColumnType::Int},
                        {QStringLiteral("amt"), xh::ColumnType::Float}};
        rows.rows = {{0, 0, 100.0}, {1, 1, 40.5}, {0, 0, 0.1}, {0, 0, 0.2}};
        QCOMPARE(AcCashTotalsText(rows), QStringLiteral("当前页待审核收入：100.3，费用：0；已审核收入：0，费用：40.5"));
    }

    // The page totals are the sums over the rows the server gave, read again directly, in every
    // scope; a list audit moves the bill's amount from pending to audited at once, as the next
    // load shows it.
    void pageTotalsAreTheRowsSums()
    {
        const qint64 pending = bills->store(0, 1, {{CashBills::Rent, "100"}});
        bills->store(0, 1, {{CashBills::Scrap, "0.3"}});
        bills->store(0, 2, {{CashBills::Rent, "250.25"}}, true);
        bills->store(1, 1, {{CashBills::Power, "7"}});
        bills->store(1, 2, {{CashBills::Office, "40.5"}}, true);
        bills->store(1, 2, {{CashBills::Power, "0.1"}, {CashBills::Office, "0.2"}}, true);
        for (const int scope : {0, 1, 2, 3, 4}) {
            auto w = openWindow(scope);
            QVERIFY(w->listRowCount() > 0);
            QCOMPARE(w->PageTotalsPanel->text(), directTotals(ShownKeys(*w)));
        }
        auto w = openWindow(0);
        const QString before = w->PageTotalsPanel->text();
        w->selectRow(rowOf(*w, pending));
        QApplication::processEvents();
        xh::test::Boxes boxes;
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn1")), Qt::LeftButton); // 审核
        QCOMPARE(f->scalar(QStringLiteral("select billstate from ac_cash where cashid=?1"), {pending}).toInt(), 1);
        QVERIFY(w->PageTotalsPanel->text() != before);
        QCOMPARE(w->PageTotalsPanel->text(), directTotals(ShownKeys(*w)));
        const QString audited = w->PageTotalsPanel->text();
        w->RefreshAction->trigger();
        QCOMPARE(w->PageTotalsPanel->text(), audited);
    }

    // Each query field run on the server over two bills: A an income of 往来测试 into 建设银行一般户
    // (房租收入 100, 备注 门面房租), B an expense of 另一单位 out of 现金 (水电费 30); only A and B
    // among the rows shown count.
    void queryFieldsFindTheirBills_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed"); // codeA: A's bill code; writer: the name of who wrote both
        QTest::addColumn<QString>("found");
        QTest::newRow("按单据编号查询") << 0 << "codeA" << "A";
        QTest::newRow("按往来单位查询 by name") << 2 << "往来测试" << "A";
        QTest::newRow("按往来单位查询 by code") << 2 << "WL7102" << "B";
        QTest::newRow("按总金额查询") << 3 << "30" << "B";
        QTest::newRow("按结算账户查询") << 5 << "建设" << "A";
        QTest::newRow("按结算项目查询 by name") << 6 << "房" << "A";
        QTest::newRow("按结算项目查询 by initials") << 6 << "SDF" << "B";
        QTest::newRow("按结算项目查询, an item on no line") << 6 << "招待" << "";
        QTest::newRow("按备注查询") << 11 << "门面" << "A";
        QTest::newRow("按开单人查询") << 1 << "writer" << "AB";
        QTest::newRow("nothing typed") << 6 << "" << "AB";
    }
    void queryFieldsFindTheirBills()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        const qint64 a = bills->store(0, 3, {{CashBills::Rent, "100"}}, false, QStringLiteral("companyid,remark"),
                                      QStringLiteral("%1,'门面房租'").arg(ChargeFixture::Partner));
        const qint64 b = bills->store(1, 1, {{CashBills::Power, "30"}}, false, QStringLiteral("companyid"), QString::number(ChargeFixture::Partner2));
        if (typed == QLatin1String("codeA"))
            typed = f->scalar(QStringLiteral("select billcode from ac_cash where cashid=?1"), {a}).toString();
        if (typed == QLatin1String("writer"))
            typed = f->scalar(QStringLiteral("select s.name from ac_cash a join aa_staff s on s.staffid=a.opid where a.cashid=?1"), {b}).toString();
        auto w = openWindow(4);
        w->ComboBox1->setCurrentIndex(field);
        w->Edit1->setText(typed);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QString shown;
        if (ShownKeys(*w).contains(a))
            shown += QLatin1Char('A');
        if (ShownKeys(*w).contains(b))
            shown += QLatin1Char('B');
        QCOMPARE(shown, found);
        if (field == 6 && typed == QStringLiteral("房"))
            QCOMPARE(w->ListCondition, QStringLiteral(" exists (select 1 from ac_cashdetail x left join aa_chargeitem y on "
                                                      "x.chargeitemid=y.chargeitemid where a.cashid=x.cashid and (y.name like '%房%' or "
                                                      "y.namecode like '%房%')) and a.cashid>0"));
    }

    // 按总金额查询 takes a number only: a text that is none is told and nothing is read; a number
    // goes in as read, followed by the scope. An empty 条件 lists the scope's bills.
    void amountSearchTakesNumbersOnly()
    {
        const qint64 bill = bills->store(0, 1, {{CashBills::Rent, "100.5"}});
        auto w = openWindow(2); // 待审核业务
        const QString before = w->ListCondition;
        xh::test::Boxes boxes;
        w->ComboBox1->setCurrentIndex(AcCashAmountField);
        for (const char *typed : {"abc", "1 or 1=1", "100;"}) {
            sent.clear();
            w->Edit1->setText(QString::fromLatin1(typed));
            QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
            QCOMPARE(boxes.shown.last(), QStringLiteral("总金额应为数字，请重新输入！"));
            QCOMPARE(w->ListCondition, before);
            QVERIFY2(sent.isEmpty(), qPrintable(sent.value(0).first));
        }
        QCOMPARE(boxes.shown.size(), 3);
        w->Edit1->setText(QStringLiteral("100.50"));
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(w->ListCondition, QStringLiteral(" a.amt=100.5 and a.billstate=0"));
        QVERIFY(ShownKeys(*w).contains(bill));
        for (int r = 0; r < w->listRowCount(); ++r)
            QCOMPARE(w->fieldText(r, QStringLiteral("amt")), QStringLiteral("100.5"));
        w->Edit1->clear();
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(w->ListCondition, QStringLiteral("1=1 and a.billstate=0"));
        QCOMPARE(boxes.shown.size(), 3);
    }

    // An income and an expense ticked together: 审核 sends each with its kind (2, 3), the server
    // audits both and moves both accounts; 反审核 takes them back; 删除 of the only bill of the
    // list empties both lists.
    void batchActionsSendEachBillsKind()
    {
        const xh::Money cash = CashBills::balance(1), bank = CashBills::balance(3);
        const qint64 income = bills->store(0, 3, {{CashBills::Rent, "80"}, {CashBills::Scrap, "0.5"}});
        const qint64 expense = bills->store(1, 1, {{CashBills::Power, "12.25"}});
        auto w = openWindow(2);
        for (int r = 0; r < w->listRowCount(); ++r)
            w->setTicked(r, w->keyAt(r) == income || w->keyAt(r) == expense);
        xh::test::Boxes boxes;
        sent.clear();
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QStringList kinds;
        for (const auto &[method, head] : sent)
            if (method == QLatin1String("AA_EditBill"))
                kinds << head.at(3).toString() + QLatin1Char('/') + head.at(1).toString() + QLatin1Char('/') + head.at(4).toString();
        kinds.sort();
        QStringList expected{QStringLiteral("%1/2/cashid").arg(income), QStringLiteral("%1/3/cashid").arg(expense)};
        expected.sort();
        QCOMPARE(kinds, expected);
        QCOMPARE(f->scalar(QStringLiteral("select sum(billstate) from ac_cash where cashid in (?1, ?2)"), {income, expense}).toInt(), 2);
        QCOMPARE((CashBills::balance(3) - bank).toString(), QStringLiteral("80.5"));
        QCOMPARE((CashBills::balance(1) - cash).toString(), QStringLiteral("-12.25"));

        sent.clear();
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn2")), Qt::LeftButton); // 反审核
        QStringList unaudited;
        for (const auto &[method, head] : sent)
            if (method == QLatin1String("AA_NoPassDelBill"))
                unaudited << head.at(3).toString() + QLatin1Char('/') + head.at(2).toString();
        unaudited.sort();
        expected = QStringList{QStringLiteral("%1/2").arg(income), QStringLiteral("%1/3").arg(expense)};
        expected.sort();
        QCOMPARE(unaudited, expected);
        QCOMPARE((CashBills::balance(3) - bank).toString(), QStringLiteral("0"));
        QCOMPARE((CashBills::balance(1) - cash).toString(), QStringLiteral("0"));

        w->ApplyListCondition(QStringLiteral("a.cashid=%1").arg(expense));
        QCOMPARE(w->listRowCount(), 1);
        QVERIFY(w->lineRows()->rowCount() > 0);
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn3")), Qt::LeftButton); // 删除
        QCOMPARE(f->count(QStringLiteral("ac_cash"), QStringLiteral("cashid=%1").arg(expense)), 0);
        QCOMPARE(w->listRowCount(), 0);
        QCOMPARE(w->lineRows()->rowCount(), 0);
        const QStringList shown = panels(*w);
        QVERIFY2(shown.contains(QStringLiteral("当前行：0")) && shown.contains(QStringLiteral("已勾选：0")), qPrintable(shown.join(QLatin1Char(' '))));
    }

    // The lines of the selected bill below it; 修改单据 opens the bill in its editor, and after
    // a save its row and its lines are read again, the page totals kept.
    void linesAndTheEditor()
    {
        const qint64 bill = bills->store(0, 1, {{CashBills::Rent, "60"}, {CashBills::Scrap, "40", "旧料"}});
        auto w = openWindow(4);
        w->selectRow(rowOf(*w, bill));
        QApplication::processEvents();
        QCOMPARE(w->CurrentBillId, bill);
        const ListRowsModel *lines = w->lineRows();
        QCOMPARE(lines->rowCount(), 2);
        QCOMPARE(lines->value(0, QStringLiteral("by_chargeitem")).toString(), QStringLiteral("房租收入"));
        QCOMPARE(lines->value(1, QStringLiteral("remark")).toString(), QStringLiteral("旧料"));
        QCOMPARE(w->selectedLine(), 0);
        const QString totals = w->PageTotalsPanel->text();
        xh::test::Boxes boxes;
        {
            xh::test::ModalWatch<TForm_AC_Cash> watch([](TForm_AC_Cash *e) {
                e->ClientDataSet2->moveTo(1);
                e->ClientDataSet2->edit();
                e->ClientDataSet2->setValue(QStringLiteral("amt"), 55);
                e->ClientDataSet2->post();
                QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
            });
            w->EditAction->trigger();
            QCOMPARE(watch.seen, 1);
        }
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(f->scalar(QStringLiteral("select amt from ac_cash where cashid=?1"), {bill}).toString(), QStringLiteral("115"));
        QCOMPARE(w->fieldText(rowOf(*w, bill), QStringLiteral("amt")), QStringLiteral("115"));
        QCOMPARE(lines->value(1, QStringLiteral("amt")).toString(), QStringLiteral("55"));
        // The bill's new amount counts in the page's totals at once.
        QVERIFY(w->PageTotalsPanel->text() != totals);
        QCOMPARE(w->PageTotalsPanel->text(), directTotals(ShownKeys(*w)));
    }

    // 打印 offers the styles of both kinds (其它收入单 and 费用开支单) whatever bill is selected, and
    // the style chosen prints every ticked bill with it, whatever the bill's kind: an income
    // and an expense ticked, the income style prints both; an income bill printed with the
    // expense style shows its own code and amount.
    void printUsesTheChosenStyleForEveryBill()
    {
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        frxReport1().setPrintToFile(f->appDir.filePath(QStringLiteral("cash.pdf")));
        const qint64 income = bills->store(0, 1, {{CashBills::Rent, "10.25"}}, true);
        const qint64 expense = bills->store(1, 1, {{CashBills::Power, "20"}}, true);
        const auto code = [&](qint64 id) { return f->scalar(QStringLiteral("select billcode from ac_cash where cashid=?1"), {id}).toString(); };
        auto w = openWindow();
        w->setTicked(rowOf(*w, income), true);
        w->setTicked(rowOf(*w, expense), true);
        w->selectRow(rowOf(*w, expense));
        w->BuildPrintMenu();
        QVERIFY(w->PM_Print);
        QStringList styles;
        for (const QAction *a : w->PM_Print->actions())
            styles << a->text();
        w->PM_Print->close();
        QVERIFY2(styles.contains(QStringLiteral("其它收入单")) && styles.contains(QStringLiteral("费用开支单")), qPrintable(styles.join(QLatin1Char(','))));
        const auto style = [&](const QString &name) {
            for (QAction *a : w->PM_Print->actions())
                if (a->text() == name)
                    return a;
            return static_cast<QAction *>(nullptr);
        };
        // The bills each print asked the header of, as "style kind/bill".
        const auto printedBy = [&](QAction *chosen) {
            sent.clear();
            xh::test::ModalWatch<TForm_AA_ShowBillInfo> failures([](TForm_AA_ShowBillInfo *d) { d->reject(); });
            chosen->trigger();
            QStringList printed;
            for (const auto &[method, head] : sent)
                if (method == QLatin1String("PR_Print") && head.at(2).toString() == QLatin1String("0"))
                    printed << head.at(1).toString() + QLatin1Char('/') + head.at(3).toString();
            printed.sort();
            return std::make_pair(printed, failures.seen);
        };
        QStringList both{QStringLiteral("2/%1").arg(income), QStringLiteral("2/%1").arg(expense)};
        both.sort();
        QCOMPARE(printedBy(style(QStringLiteral("其它收入单"))), std::make_pair(both, 0));
        // The income bill alone, with the expense style.
        w->ClearTicksClick();
        w->selectRow(rowOf(*w, income));
        QCOMPARE(printedBy(style(QStringLiteral("费用开支单"))), std::make_pair(QStringList{QStringLiteral("3/%1").arg(income)}, 0));
        const QString page = frxReport1().preparedPages().pageText(0);
        QVERIFY2(page.contains(code(income)) && page.contains(QStringLiteral("10.25")), qPrintable(page));
    }

    // The combined conditions: the start state, nothing ticked, lists left on their empty entry,
    // every criterion in its order with quotes doubled and the amount bounds as numbers whatever
    // was typed; in the window, 取消 keeps the list, 确定 replaces its condition and the server
    // finds the bills with a line of the settlement item chosen.
    void combinedConditions()
    {
        const QDate today = xh::test::testDay();
        const QString month = QStringLiteral("(convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2')")
                                  .arg(QDate(today.year(), today.month(), 1).toString(Qt::ISODate), today.toString(Qt::ISODate));
        {
            ConditionPanelDialog d(AcCashGroupConditions());
            d.show();
            QCOMPARE(d.windowTitle(), QStringLiteral("高级查询"));
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            QCOMPARE(d.ConditionText, QStringLiteral("1=1 and ") + month);
        }
        {
            ConditionPanelDialog d(AcCashGroupConditions());
            d.show();
            d.box("CheckBox1")->setChecked(false);
            d.box("CheckBox3")->setChecked(true); // 单据编号 left empty: nothing
            d.box("CheckBox4")->setChecked(true); // 单据状态 with no state chosen: nothing
            d.box("CheckBox16")->setChecked(true);
            d.records("BoxOP")->fill();
            d.records("BoxOP")->setCurrentIndex(1);
            d.records("BoxOP")->setCurrentIndex(0); // the empty first entry again: nothing
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            QCOMPARE(d.ConditionText, QStringLiteral("1=1"));
        }
        {
            ConditionPanelDialog d(AcCashGroupConditions());
            d.show();
            for (QCheckBox *box : d.findChildren<QCheckBox *>())
                box->setChecked(true);
            d.edit("Edit2")->setText(QStringLiteral("SR"));
            d.list("BoxBillState")->setCurrentIndex(1);
            d.list("BoxTypeflag")->setCurrentIndex(1);
            d.edit("Edit1")->setText(QStringLiteral("O'Neil"));
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // A bound that is no amount not below 0 is refused in the condition's words, kept as
            // typed, when the box is left and at 确定; never read as 0.
            xh::test::Boxes boxes;
            // The lower bound typed and left for the upper one by a click.
            xh::test::typeOver(d.edit("Edit5"), QStringLiteral("abc"), false);
            QTest::mouseClick(d.edit("Edit4"), Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("总金额不是有效的金额，请重新输入！")});
            QCOMPARE(d.edit("Edit5")->text(), QStringLiteral("abc"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.edit("Edit5")));
            xh::test::typeOver(d.edit("Edit5"), QStringLiteral("0"));
            // The upper bound typed below 0 and not left: 确定 refuses it.
            xh::test::typeOver(d.edit("Edit4"), QStringLiteral("-5"), false);
            for (RecordDropDown *list : {d.records("BoxChargetype"), d.records("BoxChargeaccount"), d.records("BoxChargeitem"), d.records("BoxOP"), d.records("BoxEMP"), d.records("BoxDepartment"), d.records("BoxSalesman")}) {
                list->fill();
                list->setCurrentIndex(1);
            }
            d.edit("Edit6")->setText(QStringLiteral("急"));
            boxes.shown.clear();
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("总金额不能小于0，请重新输入！")});
            QVERIFY(d.isVisible());
            QCOMPARE(d.ConditionText, QString());
            QCOMPARE(d.edit("Edit4")->text(), QStringLiteral("-5"));
            xh::test::typeOver(d.edit("Edit4"), QStringLiteral("0"), false);
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            QVERIFY(!d.isVisible());
            const auto id = [](const RecordDropDown *list) { return list->currentData().toString(); };
            QCOMPARE(d.ConditionText,
                     QStringLiteral("1=1 and ") + month + QStringLiteral(" and (convert(nvarchar,a.empdate,23)>='%1' and convert(nvarchar,a.empdate,23)<='%2')")
                                                          .arg(QDate(today.year(), today.month(), 1).toString(Qt::ISODate), today.toString(Qt::ISODate)) +
                         QStringLiteral(" and (a.billcode like '%SR%') and (a.billstate=1) and (a.billtype=1)"
                                        " and (a.by_company like '%O''Neil%' or a.by_companycode like '%O''Neil%')"
                                        " and (a.amt>=0 and a.amt<=0) and (a.chargetypeid=%1) and (a.chargeaccountid=%2)"
                                        " and exists(select 1 from ac_cashdetail x where a.cashid=x.cashid and x.chargeitemid=%3)"
                                        " and (a.opid=%4) and (a.empid=%5) and (a.departmentid=%6) and (a.salesmanid=%7) and (a.remark like '%急%')")
                             .arg(id(d.records("BoxChargetype")), id(d.records("BoxChargeaccount")), id(d.records("BoxChargeitem")), id(d.records("BoxOP")), id(d.records("BoxEMP")), id(d.records("BoxDepartment")),
                                  id(d.records("BoxSalesman"))));
        }
        const qint64 withScrap = bills->store(0, 1, {{CashBills::Rent, "1"}, {CashBills::Scrap, "2"}});
        const qint64 rentOnly = bills->store(0, 1, {{CashBills::Rent, "3"}});
        auto w = openWindow(0);
        const QString before = w->ListCondition;
        bool seen = false;
        xh::test::whenModalOpens<ConditionPanelDialog>([](ConditionPanelDialog *d) { QTest::mouseClick(d->BitBtn3, Qt::LeftButton); },
                                                               &seen);
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(w->ListCondition, before);
        xh::test::whenModalOpens<ConditionPanelDialog>(
            [](ConditionPanelDialog *d) {
                d->box("CheckBox9")->setChecked(true);
                d->records("BoxChargeitem")->fill();
                d->records("BoxChargeitem")->setCurrentIndex(d->records("BoxChargeitem")->findData(CashBills::Scrap));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(w->ListCondition, QStringLiteral("1=1 and ") + month +
                                       QStringLiteral(" and exists(select 1 from ac_cashdetail x where a.cashid=x.cashid and x.chargeitemid=%1)")
                                           .arg(CashBills::Scrap));
        QVERIFY(ShownKeys(*w).contains(withScrap));
        QVERIFY(!ShownKeys(*w).contains(rentOnly));
        for (const qint64 key : ShownKeys(*w))
            QVERIFY(f->count(QStringLiteral("ac_cashdetail"), QStringLiteral("cashid=%1 and chargeitemid=%2").arg(key).arg(CashBills::Scrap)) > 0);
    }

    // The second column by the kind of bill.
    void kindColours()
    {
        const qint64 income = bills->store(0, 1, {{CashBills::Rent, "1"}}), expense = bills->store(1, 1, {{CashBills::Power, "1"}});
        auto w = openWindow();
        const QAbstractItemModel *m = w->ListView1->model();
        const auto background = [m](int row, int column) { return m->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color(); };
        QCOMPARE(background(rowOf(*w, income), 1), QColor(112, 175, 112));
        QCOMPARE(background(rowOf(*w, expense), 1), QColor(109, 73, 129));
    }
};

QTEST_MAIN(TstAcCashQuery)
#include "tst_accashquery.moc"
