// 收付款查询 against a real server on loopback: the page totals against sums over the same rows
// read directly; the query fields (the amounts only as numbers); receipts and payments audited
// together, each sent with its own kind, and unaudited; the lines of the selected bill and
// 业务明细; the combined conditions (高级查询) with their exact texts, run on the server; the
// kind colours; the menu entry; and, signed in as an operator restricted to payments of his
// own department, his rows and totals only, however the condition is written.
#include "chargefixture.h"
#include "guiinput.h"
#include "modal.h"

#include "client/accounts/receipts/AcChargeQueryCalls.h"
#include "client/accounts/receipts/Ac_charge.h"
#include "client/accounts/receipts/Ac_charge_groupcondition.h"
#include "client/accounts/receipts/Ac_charge_query1.h"
#include "client/accounts/receipts/ReceiptsRegistration.h"
#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/lists/ListRowsModel.h"
#include "testday.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace xh::client;
using xh::test::ChargeFixture;
using xh::test::ShownKeys;

class TstAcChargeQuery : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;
    QList<std::pair<QString, QJsonArray>> sent;

    // A bill of today written straight into the table (the query only reads it): kind 0
    // receipt / 1 payment, its state, 实收款 or 实付款, department and salesman.
    qint64 bill(int kind, int state, const char *amount, int department = 1, int salesman = 1)
    {
        const qint64 id = f->scalar(QStringLiteral("select coalesce(max(chargeid), 0) + 1 from ac_charge")).toLongLong();
        f->db().exec(QStringLiteral("insert into ac_charge (chargeid, billcode, billtype, chargetype, billstate, billdate, opid, companyid, "
                                    "aramt, factaramt, apamt, factapamt, departmentid, salesmanid) values (?1, ?2, ?3, ?4, ?5, "
                                    "?11, 1, ?6, ?7, ?7, ?8, ?8, ?9, ?10)"),
                     {id, QStringLiteral("SF%1").arg(id), kind, kind == 0 ? 1 : 3, state, kind == 0 ? ChargeFixture::Partner : ChargeFixture::Partner2,
                      kind == 0 ? QString::fromLatin1(amount) : QStringLiteral("0"), kind == 1 ? QString::fromLatin1(amount) : QStringLiteral("0"),
                      department, salesman, xh::test::testDay().toString(Qt::ISODate)});
        return id;
    }
    static std::unique_ptr<TForm_AC_Charge_Query1> openWindow(int scope = 4) { return xh::test::OpenMoneyQuery<TForm_AC_Charge_Query1>(scope); }
    int rowOf(const TForm_AC_Charge_Query1 &w, qint64 id) const
    {
        for (int r = 0; r < w.listRowCount(); ++r)
            if (w.keyAt(r) == id)
                return r;
        return -1;
    }
    QString codeOf(qint64 id) { return f->scalar(QStringLiteral("select billcode from ac_charge where chargeid=?1"), {id}).toString(); }
    // Runs the click and gives the failure list it showed (its lines), empty when none came.
    static QString failureListOf(const std::function<void()> &click)
    {
        QString listed;
        xh::test::ModalWatch<TForm_AA_ShowBillInfo> watch([&listed](TForm_AA_ShowBillInfo *d) {
            listed = d->Memo1->toPlainText();
            d->reject();
        });
        click();
        return listed;
    }
    // The totals panel as the server's own sums over these bills make it.
    QString directTotals(const QList<qint64> &ids)
    {
        QStringList list;
        for (qint64 id : ids)
            list << QString::number(id);
        const QString in = list.isEmpty() ? QStringLiteral("0") : list.join(QLatin1Char(','));
        const auto sum = [&](const char *what) {
            return BillMoney::storedMoney(
                f->scalar(QStringLiteral("select coalesce(sum(%1), 0) from ac_charge where chargeid in (%2)").arg(QLatin1String(what), in)).toDouble()).toString();
        };
        return QStringLiteral("当前页待审核实收款：%1，实付款：%2；已审核实收款：%3，实付款：%4")
            .arg(sum("case when billstate=0 and billtype=0 then factaramt else 0 end"),
                 sum("case when billstate=0 and billtype<>0 then factapamt else 0 end"),
                 sum("case when billstate<>0 and billtype=0 then factaramt else 0 end"),
                 sum("case when billstate<>0 and billtype<>0 then factapamt else 0 end"));
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        RegisterReceiptForms(Forms());
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill") || method == QLatin1String("AA_NoPassDelBill"))
                sent << std::make_pair(method, params.at(0).toArray());
        });
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        ChargeFixture::asAdministrator();
        sent.clear();
    }

    // The menu entry; the totals of a page in the status panel's words, a receipt waiting for
    // its audit and an audited payment.
    void menuAndTotalsText()
    {
        const FormEntry *entry = Forms().find(QStringLiteral("N77"));
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        QVERIFY(qobject_cast<TForm_AC_Charge_Query1 *>(made.get()));
        QCOMPARE(made->windowTitle(), QStringLiteral("收付款查询"));
        QCOMPARE(AcChargeQueryFields().size(), 16);
        xh::DataSet rows;
        rows.columns = {{QStringLiteral("billstate"), xh::ColumnType::Int}, {QStringLiteral("billtype"), xh::ColumnType::Int},
                        {QStringLiteral("factaramt"), xh::ColumnType::Float}, {QStringLiteral("factapamt"), xh::ColumnType::Float}};
        rows.rows = {{0, 0, 100.0, 0.0}, {1, 1, 0.0, 40.5}};
        QCOMPARE(AcChargeTotalsText(rows), QStringLiteral("当前页待审核实收款：100，实付款：0；已审核实收款：0，实付款：40.5"));
    }

    // The page totals are the sums over the rows the server gave, read again directly, in
    // every scope.
    void pageTotalsAreTheRowsSums()
    {
        bill(0, 0, "100");
        bill(0, 0, "0.3");
        bill(0, 1, "250.25");
        bill(1, 0, "7");
        bill(1, 1, "40.5");
        bill(1, 1, "0.1");
        for (const int scope : {0, 2, 3, 4}) {
            auto w = openWindow(scope);
            QVERIFY(w->listRowCount() > 0);
            QCOMPARE(w->Panel5Totals->text(), directTotals(ShownKeys(*w)));
        }
    }

    // 按实收款查询 takes a number only: a text that is none is refused and nothing is read; a
    // number goes in as read, followed by the scope.
    void amountSearchTakesNumbersOnly()
    {
        const qint64 hundred = bill(0, 0, "100");
        auto w = openWindow(2); // 待审核业务
        const QString before = w->ListCondition;
        xh::test::Boxes boxes;
        w->ComboBox1->setCurrentIndex(AcChargeReceivedField);
        w->Edit1->setText(QStringLiteral("1 or 1=1"));
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("实收款应为数字，请重新输入！")});
        QCOMPARE(w->ListCondition, before);
        w->ComboBox1->setCurrentIndex(AcChargePaidField);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(boxes.shown.last(), QStringLiteral("实付款应为数字，请重新输入！"));
        w->ComboBox1->setCurrentIndex(AcChargeReceivedField);
        w->Edit1->setText(QStringLiteral("100"));
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(w->ListCondition, QStringLiteral(" a.factaramt=100 and a.billstate=0"));
        QVERIFY(ShownKeys(*w).contains(hundred));
        for (int r = 0; r < w->listRowCount(); ++r)
            QCOMPARE(w->fieldText(r, QStringLiteral("factaramt")), QStringLiteral("100"));
    }

    // A receipt and a payment stored through the entry form, ticked together: 审核 sends each
    // with its kind and the server audits both; 反审核 takes them back.
    void auditSendsEachBillsKind()
    {
        const qint64 a = f->openItem(ChargeFixture::Partner, 0, "30");
        const qint64 b = f->openItem(ChargeFixture::Partner2, 1, "20");
        qint64 ids[2];
        for (const int kind : {0, 1}) {
            auto form = f->openForm(kind);
            ChargeFixture::choosePartner(*form, kind == 0 ? ChargeFixture::Partner : ChargeFixture::Partner2);
            form->AddOpenItems({kind == 0 ? a : b});
            ChargeFixture::typeLineAmount(*form, 0, kind == 0 ? QStringLiteral("30") : QStringLiteral("20"));
            ChargeFixture::typeInto(form->Edit3, kind == 0 ? QStringLiteral("30") : QStringLiteral("20"));
            form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
            QVERIFY(form->SaveBill(false));
            ids[kind] = form->BillId;
        }
        auto w = openWindow(2);
        for (int r = 0; r < w->listRowCount(); ++r)
            w->setTicked(r, w->keyAt(r) == ids[0] || w->keyAt(r) == ids[1]);
        xh::test::Boxes boxes;
        sent.clear();
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QStringList kinds;
        for (const auto &[method, head] : sent)
            kinds << head.at(3).toString() + QLatin1Char('/') + head.at(1).toString();
        kinds.sort();
        QStringList expected{QString::number(ids[0]) + QStringLiteral("/0"), QString::number(ids[1]) + QStringLiteral("/1")};
        expected.sort();
        QCOMPARE(kinds, expected);
        QCOMPARE(f->scalar(QStringLiteral("select sum(billstate) from ac_charge where chargeid in (?1, ?2)"), {ids[0], ids[1]}).toInt(), 2);
        // The lines of the selected bill, and the document the line settles: the payment's
        // item made the source of a receipt (source 0), 业务明细 opens that receipt to view.
        f->db().exec(QStringLiteral("update ac_counteract set chargetype=0, referbillid=?1 where counteractid=?2"), {ids[0], b});
        int paymentRow = -1;
        for (int r = 0; r < w->listRowCount(); ++r)
            if (w->keyAt(r) == ids[1])
                paymentRow = r;
        QVERIFY(paymentRow >= 0);
        w->selectRow(paymentRow);
        QApplication::processEvents();
        w->LoadBillLines(); // the item changed after the lines were read
        QCOMPARE(w->lineRows()->rows().rowCount(), 1);
        QCOMPARE(w->N7->text(), QStringLiteral("业务明细"));
        QString title, code;
        {
            xh::test::ModalWatch<TForm_AC_Charge> watch([&](TForm_AC_Charge *e) {
                title = e->windowTitle();
                code = e->Edit1->text();
                e->close();
            });
            w->N7->trigger();
        }
        QVERIFY2(w->selectedLine() >= 0, "no line selected");
        QCOMPARE(title, QStringLiteral("单据明细"));
        QCOMPARE(code, f->scalar(QStringLiteral("select billcode from ac_charge where chargeid=?1"), {ids[0]}).toString());

        sent.clear();
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn2")), Qt::LeftButton);
        QCOMPARE(sent.size(), 2);
        for (const auto &[method, head] : sent) {
            QCOMPARE(method, QStringLiteral("AA_NoPassDelBill"));
            QCOMPARE(head.at(2).toString(), head.at(3).toString() == QString::number(ids[0]) ? QStringLiteral("0") : QStringLiteral("1"));
        }
        QCOMPARE(f->scalar(QStringLiteral("select sum(billstate) from ac_charge where chargeid in (?1, ?2)"), {ids[0], ids[1]}).toInt(), 0);
    }

    // The combined conditions: the start state, everything unticked, a company with a quote,
    // the amount bounds as numbers whatever was typed; in the window, 取消 keeps the list.
    void combinedConditions()
    {
        const QDate today = xh::test::testDay();
        const QString month = QStringLiteral("(convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2')")
                                  .arg(QDate(today.year(), today.month(), 1).toString(Qt::ISODate), today.toString(Qt::ISODate));
        {
            ConditionPanelDialog d(AcChargeGroupConditions());
            d.show();
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            QCOMPARE(d.ConditionText, QStringLiteral("1=1 and ") + month);
        }
        {
            ConditionPanelDialog d(AcChargeGroupConditions());
            d.show();
            d.box("CheckBox1")->setChecked(false);
            d.box("CheckBox3")->setChecked(true); // 单据编号 left empty: nothing
            d.box("CheckBox18")->setChecked(true);
            d.records("BoxChargetype")->fill();
            d.records("BoxChargetype")->setCurrentIndex(0); // the empty first entry: nothing
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            QCOMPARE(d.ConditionText, QStringLiteral("1=1"));
        }
        {
            ConditionPanelDialog d(AcChargeGroupConditions());
            d.show();
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            for (const char *tick : {"CheckBox1", "CheckBox8", "CheckBox7", "CheckBox15", "CheckBox19", "CheckBox17"})
                xh::test::clickTickBox(d.box(tick));
            QVERIFY(!d.box("CheckBox1")->isChecked());
            QVERIFY(d.box("CheckBox19")->isChecked() && d.box("CheckBox17")->isChecked());
            xh::test::typeOver(d.edit("Edit6"), QStringLiteral("急"));
            xh::test::typeOver(d.edit("Edit1"), QStringLiteral("O'Neil"));
            xh::test::chooseItem(d.list("BoxTypeflag"), QStringLiteral("付款单"));
            xh::test::typeOver(d.edit("Edit5"), QStringLiteral("10"));
            xh::test::typeOver(d.edit("Edit10"), QStringLiteral("99.5"));
            // Each bound that is no amount, typed and left for 确定, is refused there in its
            // condition's words, the text kept and nothing built; never read as 0.
            xh::test::Boxes boxes;
            xh::test::typeOver(d.edit("Edit4"), QStringLiteral("1) or (1=1"), false); // typed, never sent
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("实收金额不是有效的金额，请重新输入！")});
            QCOMPARE(d.ConditionText, QString());
            QCOMPARE(d.edit("Edit4")->text(), QStringLiteral("1) or (1=1"));
            xh::test::typeOver(d.edit("Edit4"), QStringLiteral("0"));
            xh::test::typeOver(d.edit("Edit9"), QStringLiteral("abc"), false);
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown.last(), QStringLiteral("实付金额不是有效的金额，请重新输入！"));
            QCOMPARE(d.edit("Edit9")->text(), QStringLiteral("abc"));
            xh::test::typeOver(d.edit("Edit9"), QStringLiteral("0"), false);
            QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown.size(), 2);
            QCOMPARE(d.ConditionText, QStringLiteral("1=1 and (a.billtype=1) and (a.by_company like '%O''Neil%' or a.by_companycode like '%O''Neil%')"
                                                     " and (a.factaramt>=10 and a.factaramt<=0) and (a.factapamt>=0 and a.factapamt<=99.5)"
                                                     " and (a.remark like '%急%')"));
        }
        const qint64 paid = bill(1, 0, "12.5");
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
                d->box("CheckBox17")->setChecked(true);
                d->edit("Edit9")->setText(QStringLiteral("12.5"));
                d->edit("Edit10")->setText(QStringLiteral("12.5"));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QCOMPARE(w->ListCondition, QStringLiteral("1=1 and ") + month + QStringLiteral(" and (a.factapamt>=12.5 and a.factapamt<=12.5)"));
        QVERIFY(ShownKeys(*w).contains(paid));
        for (int r = 0; r < w->listRowCount(); ++r)
            QCOMPARE(w->fieldText(r, QStringLiteral("factapamt")), QStringLiteral("12.5"));
    }

    // 删除 names every bill it cannot take, with the reason: an audited receipt ticked alone is
    // told at once, nothing asked or sent; ticked beside a pending one, the pending one goes
    // after the question and the audited one is named in the failure list; selected alone, it
    // is told the same way.
    void deleteNamesTheBillsItCannotTake()
    {
        const qint64 audited = bill(0, 1, "60");
        const qint64 pending = bill(0, 0, "70");
        const QString refusal = codeOf(audited) + QStringLiteral("：单据已审核，不能删除！");
        auto w = openWindow();
        w->setTicked(rowOf(*w, audited), true);
        xh::test::Boxes boxes;
        QCOMPARE(failureListOf([&] { QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn3")), Qt::LeftButton); }), refusal);
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(sent.isEmpty());

        w->setTicked(rowOf(*w, pending), true);
        QCOMPARE(failureListOf([&] { QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn3")), Qt::LeftButton); }), refusal);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定删除？")});
        QCOMPARE(sent.size(), 1);
        QCOMPARE(rowOf(*w, pending), -1);
        QVERIFY(rowOf(*w, audited) >= 0);
        QCOMPARE(f->count(QStringLiteral("ac_charge"), QStringLiteral("chargeid=%1").arg(audited)), 1);

        w->ClearTicksClick();
        w->selectRow(rowOf(*w, audited));
        QCOMPARE(failureListOf([&] { QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn3")), Qt::LeftButton); }), refusal);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(sent.size(), 1);
        // 反审核 of a pending bill, 审核 of an audited one: named the same way.
        const qint64 other = bill(1, 0, "5");
        w->RefreshAction->trigger();
        w->selectRow(rowOf(*w, other));
        QCOMPARE(failureListOf([&] { QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn2")), Qt::LeftButton); }),
                 codeOf(other) + QStringLiteral("：单据未审核，不能反审核！"));
        w->selectRow(rowOf(*w, audited));
        QCOMPARE(failureListOf([&] { QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn1")), Qt::LeftButton); }),
                 codeOf(audited) + QStringLiteral("：单据已审核，不能重复审核！"));
        QCOMPARE(sent.size(), 1);
    }

    // 打印 offers the receipts' and the payments' styles together, and the style chosen prints
    // every ticked bill with it, whatever its kind: a payment ticked and a receipt selected,
    // the receipt's style prints the payment; a receipt printed with the payment's style shows
    // its own code.
    void printUsesTheChosenStyleForEveryBill()
    {
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        frxReport1().setPrintToFile(f->appDir.filePath(QStringLiteral("charges.pdf")));
        const qint64 receipt = bill(0, 1, "80");
        const qint64 payment = bill(1, 1, "90");
        QStringList printed;
        f->dm.ShareConn().setCallObserver([&printed](const QString &method, const QJsonArray &params) {
            const QJsonArray p = params.at(0).toArray();
            if (method == QLatin1String("PR_Print") && p.at(2).toString() == QLatin1String("0"))
                printed << p.at(1).toString() + QLatin1Char('/') + p.at(3).toString();
        });
        auto w = openWindow();
        w->setTicked(rowOf(*w, payment), true);
        w->selectRow(rowOf(*w, receipt));
        w->BuildPrintMenu();
        QVERIFY(w->PM_Print);
        QStringList styles;
        for (const QAction *a : w->PM_Print->actions())
            styles << a->text();
        w->PM_Print->close();
        QVERIFY2(styles.contains(QStringLiteral("收款单")) && styles.contains(QStringLiteral("付款单")), qPrintable(styles.join(QLatin1Char(','))));
        const auto style = [&](const QString &name) {
            for (QAction *a : w->PM_Print->actions())
                if (a->text() == name)
                    return a;
            return static_cast<QAction *>(nullptr);
        };
        xh::test::Boxes boxes;
        QCOMPARE(failureListOf([&] { style(QStringLiteral("收款单"))->trigger(); }), QString());
        QCOMPARE(printed, QStringList{QStringLiteral("0/%1").arg(payment)});
        // The receipt alone, with the payment's style.
        printed.clear();
        w->ClearTicksClick();
        w->selectRow(rowOf(*w, receipt));
        QCOMPARE(failureListOf([&] { style(QStringLiteral("付款单"))->trigger(); }), QString());
        QCOMPARE(printed, QStringList{QStringLiteral("1/%1").arg(receipt)});
        const QString page = frxReport1().preparedPages().pageText(0);
        QVERIFY2(page.contains(codeOf(receipt)), qPrintable(page));
        QCOMPARE(boxes.shown, QStringList());
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill") || method == QLatin1String("AA_NoPassDelBill"))
                sent << std::make_pair(method, params.at(0).toArray());
        });
    }

    // The page totals follow every action that changes them: after 审核, 反审核 and 删除 they
    // are the sums over the rows shown, as after a new read of the page.
    void theTotalsFollowTheActions()
    {
        const qint64 receipt = bill(0, 0, "100");
        const qint64 payment = bill(1, 0, "40.5");
        f->db().exec(QStringLiteral("update ac_charge set chargeaccountid=1 where chargeid in (?1, ?2)"), {receipt, payment});
        auto w = openWindow();
        xh::test::Boxes boxes;
        const auto act = [&](const char *button, QList<qint64> ticked) {
            w->ClearTicksClick();
            for (qint64 id : ticked)
                w->setTicked(rowOf(*w, id), true);
            QTest::mouseClick(w->ActionButton(QString::fromLatin1(button)), Qt::LeftButton);
        };
        act("BitBtn1", {receipt, payment});
        QCOMPARE(f->scalar(QStringLiteral("select sum(billstate) from ac_charge where chargeid in (?1, ?2)"), {receipt, payment}).toInt(), 2);
        QCOMPARE(w->Panel5Totals->text(), directTotals(ShownKeys(*w)));
        act("BitBtn2", {payment});
        QCOMPARE(w->Panel5Totals->text(), directTotals(ShownKeys(*w)));
        act("BitBtn3", {payment});
        QCOMPARE(rowOf(*w, payment), -1);
        QCOMPARE(w->Panel5Totals->text(), directTotals(ShownKeys(*w)));
        QVERIFY2(boxes.shown.size() == 3, qPrintable(boxes.shown.join(QLatin1Char('|'))));
    }

    // At the size the list has in the client's smallest main window (1024 pixels wide), every
    // figure of the totals line can be read: the line shows its whole text and nothing covers it.
    void theTotalsCanBeReadAtTheSmallestWindow()
    {
        bill(0, 0, "123456789.25");
        bill(1, 0, "98765432.5");
        bill(0, 1, "87654321.75");
        bill(1, 1, "76543210.05");
        auto w = openWindow();
        w->resize(1016, 640);
        QApplication::processEvents();
        QLabel *totals = w->Panel5Totals;
        QVERIFY(totals->isVisible());
        QCOMPARE(totals->text(), directTotals(ShownKeys(*w)));
        const QRect inWindow(totals->mapTo(w.get(), QPoint(0, 0)), totals->size());
        QVERIFY2(w->rect().contains(inWindow), "the totals line reaches beyond the window");
        const int needed = totals->fontMetrics().horizontalAdvance(totals->text());
        const bool fits = totals->contentsRect().width() >= needed ||
                          (totals->wordWrap() && totals->contentsRect().height() >= totals->heightForWidth(totals->contentsRect().width()));
        QVERIFY2(fits, qPrintable(QStringLiteral("%1 px for a text of %2 px").arg(totals->contentsRect().width()).arg(needed)));
        for (QWidget *other : w->findChildren<QWidget *>()) {
            if (!other->isVisible() || other == totals || other->isAncestorOf(totals) || totals->isAncestorOf(other))
                continue;
            if (!qobject_cast<QAbstractButton *>(other) && !qobject_cast<QLabel *>(other))
                continue;
            const QRect r(other->mapTo(w.get(), QPoint(0, 0)), other->size());
            QVERIFY2(!r.intersects(inWindow), qPrintable(other->objectName() + QStringLiteral(" covers the totals")));
        }
    }

    // The second column by the kind of bill.
    void kindColours()
    {
        const qint64 receipt = bill(0, 0, "1"), payment = bill(1, 0, "1");
        auto w = openWindow();
        const QAbstractItemModel *m = w->ListView1->model();
        const auto background = [m](int row, int column) { return m->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color(); };
        for (int r = 0; r < w->listRowCount(); ++r) {
            if (w->keyAt(r) == receipt)
                QCOMPARE(background(r, 1), QColor(112, 175, 112));
            if (w->keyAt(r) == payment)
                QCOMPARE(background(r, 1), QColor(109, 73, 129));
        }
    }

    // Signed in as an operator of department 2 who may not see receipts: through the window,
    // his payments of department 2 only, and the totals of those; 高级查询's "1=1" and a
    // search naming a hidden bill reach no other. (Last: the session stays his.)
    void aRestrictedOperatorSeesHisScopeOnly()
    {
        const qint64 mine = bill(1, 0, "11", 2, 1);
        const qint64 mineAudited = bill(1, 1, "22.5", 2, 1);
        const qint64 otherDepartment = bill(1, 0, "33", 1, 1);
        const qint64 receipt = bill(0, 0, "44", 2, 1);
        f->signInAsOperator(QStringLiteral("出纳"), 71, QStringLiteral("出纳组"), {QStringLiteral("1600303"), QStringLiteral("2001302")},
                            QStringLiteral("insert into aa_staffdepartment (staffid, departmentid) values (%1, 2);"));
        const QList<qint64> expected{mine, mineAudited};
        auto w = openWindow();
        QCOMPARE(ShownKeys(*w), expected);
        QCOMPARE(w->StatusBar1->panelText(0), QStringLiteral("总记录：2"));
        QCOMPARE(w->Panel5Totals->text(), QStringLiteral("当前页待审核实收款：0，实付款：11；已审核实收款：0，实付款：22.5"));
        QCOMPARE(w->Panel5Totals->text(), directTotals(expected));
        w->ApplyListCondition(QStringLiteral("1=1"));
        QCOMPARE(ShownKeys(*w), expected);
        w->ApplyListCondition(QStringLiteral("a.chargeid in (%1, %2) or 1=1").arg(otherDepartment).arg(receipt));
        QCOMPARE(ShownKeys(*w), expected);
    }
};

QTEST_MAIN(TstAcChargeQuery)
#include "tst_acchargequery.moc"
