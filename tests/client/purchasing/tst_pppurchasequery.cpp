// 采购查询 against a real server: 审核 of five ticked pending bills of which the server refuses
// one (a return whose goods are not in stock) audits the four with their postings (stock at
// the line's warehouse, the server's in/out bill, the supplier's payable) and lists the one by
// its code; 反审核 of an audited receipt whose stock a later stock-out bill used is refused by
// the server and changes nothing, while another receipt is unaudited. The combined conditions
// (高级查询) give their exact WHERE texts and run on the server; the query fields and scopes
// send their exact texts under the alias a; a part of a date finds the bills of that date; the
// second column shows the kind of bill; 修改单据 opens the bill's editor; 打印 offers the styles
// of both kinds, each printing every ticked bill; every action tests its right first.
#include "dictionaryfixture.h"
#include "listticks.h"
#include "modal.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/purchasing/PpPurchaseQueryCalls.h"
#include "client/purchasing/Pp_purchase.h"
#include "client/purchasing/Pp_purchase_groupcondition.h"
#include "client/purchasing/Pp_purchase_query1.h"
#include "client/purchasing/PurchasingRegistration.h"
#include "testday.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::whenModalOpens;

namespace {

// A bill to store as pending: its kind (0 receipt, 1 return), its one line.
struct PendingPurchase {
    int billType;
    int goods;
    int store;
    double qty;
};

} // namespace

class TstPpPurchaseQuery : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    int provider = 0;
    int goodsA = 0; // received
    int goodsB = 0; // returned without stock
    int storeA = 0;
    int storeB = 0;
    QList<std::pair<QString, QJsonArray>> sent;
    QStringList printed; // "<kind>/<bill id>" of every print job's first data set

    // The bills P1 .. Pn, pending, dated today, each with one line at price 5; every other
    // purchase bill and everything the books held is gone.
    void pending(const QList<PendingPurchase> &bills)
    {
        f->db().execScript(QStringLiteral("delete from pp_purchase; delete from st_inoutdetail; delete from st_inout; delete from st_move; "
                                          "delete from st_goodsvalue; delete from aa_partstore; delete from ac_settle; delete from ac_counteract; "
                                          "delete from ac_accountmove; delete from xt_posting; update aa_company set ap=0, ar=0;"));
        for (int i = 0; i < bills.size(); ++i) {
            const PendingPurchase &b = bills[i];
            const int id = i + 1;
            f->db().exec(QStringLiteral("insert into pp_purchase (purchaseid, billcode, billtype, billstate, billdate, opid, providerid, totalqty, "
                                        "totalamt, payamt) values (?1, ?2, ?3, 0, ?6, 1, ?4, ?5, ?5 * 5, 0)"),
                         {id, QStringLiteral("P%1").arg(id), b.billType, provider, b.qty, xh::test::testNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
            f->db().exec(QStringLiteral("insert into pp_purchasedetail (purchaseid, goodsid, storeid, qty, price, amt) values (?1, ?2, ?3, ?4, 5, ?4 * 5)"),
                         {id, b.goods, b.store, b.qty});
        }
    }
    // What the books hold of a bill: its state, the in/out bills the server made of it, its
    // payable.
    QString postings(const QString &code)
    {
        return f->scalar(QStringLiteral("select p.billstate || '/' || (select count(*) from st_inout s where s.referbillid = p.purchaseid "
                                        "and s.referbilltype = case p.billtype when 0 then 1 else 21 end) || '/' || "
                                        "(coalesce((select sum(totalamt) from ac_counteract c where c.billtable = 'pp_purchase' "
                                        "and c.billid = p.purchaseid), 0) * 1.0) from pp_purchase p where p.billcode = ?1"),
                         {code})
            .toString();
    }
    double stock(int goods, int store)
    {
        return f->scalar(QStringLiteral("select coalesce(sum(stock), 0) from aa_partstore where goodsid=?1 and storeid=?2"), {goods, store})
            .toDouble();
    }
    std::unique_ptr<TForm_PP_Purchase_Query1> openWindow(int scope = 0)
    {
        auto w = std::make_unique<TForm_PP_Purchase_Query1>();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("the window was not shown");
        if (scope != 0) {
            w->ComboBox2->setCurrentIndex(scope);
            w->ComboBox2Change(scope);
        }
        return w;
    }
    int rowOf(const BillListWindow &w, const QString &code)
    {
        for (int r = 0; r < w.listRowCount(); ++r)
            if (w.fieldText(r, QStringLiteral("billcode")) == code)
                return r;
        return -1;
    }
    QStringList codes(const BillListWindow &w)
    {
        QStringList out;
        for (int r = 0; r < w.listRowCount(); ++r)
            out << w.fieldText(r, QStringLiteral("billcode"));
        return out;
    }
    // Clicks an action button and gives the failure list shown (empty when none was).
    QString runAction(BillListWindow &w, const char *button)
    {
        QString memo;
        bool seen = false;
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        QTest::mouseClick(w.ActionButton(QString::fromLatin1(button)), Qt::LeftButton);
        if (!xh::test::runQueuedWork())
            return QStringLiteral("(what the action queued did not run within a minute)");
        return seen ? memo : QString();
    }
    static QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
    QString monthRange() const
    {
        const QDate today = xh::test::testDay();
        return QStringLiteral("(convert(nvarchar,a.billdate,23)>='%1' and convert(nvarchar,a.billdate,23)<='%2')")
            .arg(dayText(QDate(today.year(), today.month(), 1)), dayText(today));
    }
    static QString lineExists(const QString &terms)
    {
        return QStringLiteral(" and exists(select 1 from pp_purchasedetail x left join aa_goods y on x.goodsid=y.goodsid "
                              "where a.purchaseid=x.purchaseid and ( ") + terms + QStringLiteral(" ))");
    }
    static void choose(QComboBox *box, qint64 id)
    {
        if (auto *list = qobject_cast<RecordDropDown *>(box))
            list->fill();
        box->setCurrentIndex(box->findData(id));
        QVERIFY2(box->currentIndex() >= 0, qPrintable(box->objectName()));
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        provider = f->scalar(QStringLiteral("select min(companyid) from aa_company where provider=1")).toInt();
        goodsA = f->scalar(QStringLiteral("select min(goodsid) from aa_goods where goodsflag<>1")).toInt();
        goodsB = f->scalar(QStringLiteral("select min(goodsid) from aa_goods where goodsflag<>1 and goodsid>?1"), {goodsA}).toInt();
        storeA = f->scalar(QStringLiteral("select min(storeid) from aa_store where useflag=0")).toInt();
        storeB = f->scalar(QStringLiteral("select min(storeid) from aa_store where useflag=0 and storeid>?1"), {storeA}).toInt();
        QVERIFY(provider > 0 && goodsA > 0 && goodsB > 0 && storeA > 0 && storeB > 0);
        f->db().exec(QStringLiteral("update aa_goods set losestock=0 where goodsid in (?1, ?2)"), {goodsA, goodsB});
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill") || method == QLatin1String("AA_NoPassDelBill"))
                sent << std::make_pair(method, params.at(0).toArray());
            const QJsonArray a = params.at(0).toArray();
            if (method == QLatin1String("PR_Print") && a.at(2).toString() == QLatin1String("0"))
                printed << a.at(1).toString() + QLatin1Char('/') + a.at(3).toString();
        });
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
        sent.clear();
        printed.clear();
    }

    // The requests of the three actions, the menu entry 采购查询.
    void requestTextsAndMenu()
    {
        QCOMPARE(BillListRequestHead(PpPurchaseListAudit(), 42, 3),
                 (QJsonArray{"0", "1", "0", "42", "purchaseid", "", "", "3", "1", "0", "0"}));
        QCOMPARE(BillListRequestHead(PpPurchaseNoPassDel(0), 42, 3), (QJsonArray{"0", "0", "1", "42", "3"}));
        QCOMPARE(BillListRequestHead(PpPurchaseNoPassDel(1), 42, 3), (QJsonArray{"0", "1", "1", "42", "3"}));
        QCOMPARE(PpPurchaseQueryFields().size(), 17);
        RegisterPurchasingForms(Forms());
        const FormEntry *entry = Forms().find(QStringLiteral("N74"));
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        QVERIFY(qobject_cast<TForm_PP_Purchase_Query1 *>(made.get()));
        QCOMPARE(made->windowTitle(), QStringLiteral("采购查询"));
    }

    // 审核 of five ticked pending bills: the return of goods that are not in stock is refused
    // and listed; the four receipts are audited with their postings; every row is read again.
    // Then a stock-out bill uses most of the stock received: 反审核 of two receipts posted before
    // it is refused for each, naming the stock-out, and both keep their postings (a round that
    // takes none is not sent again). Once the stock-out is taken back, the same ticks unaudit
    // the receipt posted last (P1: the list walks its rows from P5 down, in the audit as in the
    // unaudit); P5, sent again once P1 has gone, still waits for the receipts posted after it
    // (P2, P4), the latest named in its line.
    void batchAuditOneRefusedThenUnauditOfUsedStock()
    {
        pending({{0, goodsA, storeA, 1}, {0, goodsA, storeA, 2}, {1, goodsB, storeB, 5}, {0, goodsA, storeA, 3}, {0, goodsA, storeA, 4}});
        auto w = openWindow();
        QCOMPARE(w->listRowCount(), 5);
        for (int r = 0; r < 5; ++r)
            w->setTicked(r, true);
        xh::test::Boxes boxes;
        const QString failures = runAction(*w, "BitBtn1");
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定审核？")});
        QCOMPARE(sent.size(), 5);
        QVERIFY2(failures.startsWith(QStringLiteral("P3：库存不足，不能审核！")), qPrintable(failures));
        for (const char *other : {"P1", "P2", "P4", "P5"})
            QVERIFY2(!failures.contains(QLatin1String(other)), qPrintable(failures));
        QCOMPARE(postings(QStringLiteral("P1")), QStringLiteral("1/1/5.0"));
        QCOMPARE(postings(QStringLiteral("P2")), QStringLiteral("1/1/10.0"));
        QCOMPARE(postings(QStringLiteral("P4")), QStringLiteral("1/1/15.0"));
        QCOMPARE(postings(QStringLiteral("P5")), QStringLiteral("1/1/20.0"));
        QCOMPARE(postings(QStringLiteral("P3")), QStringLiteral("0/0/0.0"));
        QCOMPARE(stock(goodsA, storeA), 10.0);
        QCOMPARE(stock(goodsB, storeB), 0.0);
        QCOMPARE(f->scalar(QStringLiteral("select ap * 1.0 from aa_company where companyid=?1"), {provider}).toDouble(), 50.0);
        for (const char *code : {"P1", "P2", "P4", "P5"})
            QCOMPARE(w->stateAt(rowOf(*w, QString::fromLatin1(code))), 1);
        QCOMPARE(w->stateAt(rowOf(*w, QStringLiteral("P3"))), 0);
        QCOMPARE(w->TickedCount(), 5);

        // A stock-out bill takes 8 of the 10 received.
        f->db().exec(QStringLiteral("insert into st_inout (inoutid, billcode, billtype, billstate, billdate, opid, inouttypeid) "
                                    "values (90, 'CK-90', 1, 0, ?1, 1, (select min(inouttypeid) from aa_inouttype where typeflag=1))"),
                     {xh::test::testNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        f->db().exec(QStringLiteral("insert into st_inoutdetail (inoutid, storeid, goodsid, qty, price, amt) values (90, ?1, ?2, 8, 5, 40)"),
                     {storeA, goodsA});
        QCOMPARE(SendBillListRequest({BillListMethod::ListAudit, 2, 0, 0, QStringLiteral("inoutid")}, 90), QString());
        QCOMPARE(stock(goodsA, storeA), 2.0);

        w->ClearTicksClick();
        w->setTicked(rowOf(*w, QStringLiteral("P5")), true); // 4 received
        w->setTicked(rowOf(*w, QStringLiteral("P1")), true); // 1 received
        w->setTicked(rowOf(*w, QStringLiteral("P3")), true); // pending: skipped
        sent.clear();
        const QString refused = runAction(*w, "BitBtn2");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].second, (QJsonArray{"0", "0", "1", "5", QString::number(signIn().CurrentOperatorId)}));
        const QStringList lines = refused.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.value(0), QStringLiteral("P5：库存已变动，不能反审核！"));
        QVERIFY2(lines.value(1).endsWith(QStringLiteral("在本单之后又由出库单CK-90记账，请先反审核出库单CK-90。")), qPrintable(refused));
        QCOMPARE(lines.value(2), QStringLiteral("P3：单据未审核，不能反审核！"));
        QCOMPARE(lines.value(3), QStringLiteral("P1：库存已变动，不能反审核！"));
        QCOMPARE(lines.value(4), lines.value(1));
        QCOMPARE(postings(QStringLiteral("P5")), QStringLiteral("1/1/20.0"));
        QCOMPARE(postings(QStringLiteral("P1")), QStringLiteral("1/1/5.0"));
        QCOMPARE(stock(goodsA, storeA), 2.0);
        QCOMPARE(w->stateAt(rowOf(*w, QStringLiteral("P5"))), 1);
        QCOMPARE(w->stateAt(rowOf(*w, QStringLiteral("P1"))), 1);

        // The stock-out taken back: the receipt posted last goes, the other waits for it.
        QCOMPARE(SendBillListRequest({BillListMethod::NoPassDel, 2, 0, 0, QString()}, 90), QString());
        QCOMPARE(stock(goodsA, storeA), 10.0);
        sent.clear();
        const QString waiting = runAction(*w, "BitBtn2");
        QCOMPARE(sent.size(), 3);
        QVERIFY2(waiting.startsWith(QStringLiteral("P5：库存已变动，不能反审核！")) && waiting.contains(QStringLiteral("请先反审核采购单P2。"))
                     && waiting.contains(QStringLiteral("P3：单据未审核，不能反审核！")) && !waiting.contains(QStringLiteral("P1：")),
                 qPrintable(waiting));
        QCOMPARE(postings(QStringLiteral("P5")), QStringLiteral("1/1/20.0"));
        QCOMPARE(postings(QStringLiteral("P1")), QStringLiteral("0/0/0.0"));
        QCOMPARE(stock(goodsA, storeA), 9.0);
        QCOMPARE(w->stateAt(rowOf(*w, QStringLiteral("P5"))), 1);
        QCOMPARE(w->stateAt(rowOf(*w, QStringLiteral("P1"))), 0);
    }

    // The lines of the bill an action changed are read again with it: 出入库数量 of a receipt
    // shows what its audit received, and 0 again after its unaudit, without another 查询.
    void theSelectedBillsLinesFollowAnAction()
    {
        pending({{0, goodsA, storeA, 3}});
        auto w = openWindow();
        QCOMPARE(w->listRowCount(), 1);
        w->selectRow(0);
        const auto shownQty = [&] { return w->lineRows()->value(0, QStringLiteral("outinqty")).toDouble(); };
        QCOMPARE(w->lineRows()->rowCount(), 1);
        QCOMPARE(shownQty(), 0.0);
        xh::test::Boxes boxes;
        QCOMPARE(runAction(*w, "BitBtn1"), QString());
        QCOMPARE(w->stateAt(0), 1);
        QCOMPARE(shownQty(), 3.0);
        QCOMPARE(runAction(*w, "BitBtn2"), QString());
        QCOMPARE(w->stateAt(0), 0);
        QCOMPARE(shownQty(), 0.0);
    }

    // 删除 with no tick on a selected audited bill asks nothing and names it; ticked pending bills
    // leave, the audited one ticked with them is named.
    void deleteTickedPending()
    {
        pending({{0, goodsA, storeA, 1}, {0, goodsA, storeA, 2}, {0, goodsA, storeA, 3}});
        f->db().exec(QStringLiteral("update pp_purchase set billstate=1 where billcode='P2'"));
        auto w = openWindow();
        w->selectRow(rowOf(*w, QStringLiteral("P2")));
        xh::test::Boxes boxes;
        // The failure list 删除 showed (its lines), empty when none came.
        const auto deleteClick = [&] {
            QString listed;
            xh::test::ModalWatch<TForm_AA_ShowBillInfo> watch([&listed](TForm_AA_ShowBillInfo *d) {
                listed = d->Memo1->toPlainText();
                d->reject();
            });
            QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn3")), Qt::LeftButton);
            return listed;
        };
        // The audited bill alone: named with the reason, nothing asked or sent.
        QCOMPARE(deleteClick(), QStringLiteral("P2：单据已审核，不能删除！"));
        QVERIFY(boxes.shown.isEmpty() && sent.isEmpty());
        for (int r = 0; r < 3; ++r)
            w->setTicked(r, true);
        QCOMPARE(deleteClick(), QStringLiteral("P2：单据已审核，不能删除！"));
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定删除？")});
        QCOMPARE(sent.size(), 2);
        QCOMPARE(codes(*w), QStringList{QStringLiteral("P2")});
        QCOMPARE(w->TickedCount(), 1);
        QCOMPARE(f->count(QStringLiteral("pp_purchase")), 1);
    }

    // The combined conditions' WHERE texts, as 确定 builds them from the boxes.
    void conditionTexts_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected");
        const QString month = monthRange();
        QTest::newRow("defaults") << "" << QStringLiteral("1=1 and ") + month;
        QTest::newRow("a warehouse and a product name with the defaults")
            << "store name" << QStringLiteral("1=1 and ") + month + lineExists(QStringLiteral("x.storeid=%1 or (y.name like '%喷''绘%' or y.namecode like '%喷''绘%')").arg(storeB));
        QTest::newRow("line terms alone, 规格型号 from its own box")
            << "nodate code model" << QStringLiteral("1=1") + lineExists(QStringLiteral("y.tablecode like '%A''B%' or y.goodsmodal like '%1_2%'"));
        QTest::newRow("ticked with nothing in the box adds nothing") << "nodate empty" << QStringLiteral("1=1");
        QTest::newRow("every header term, quotes doubled")
            << "nodate header"
            << QStringLiteral("1=1 and (convert(nvarchar,a.empdate,23)>='2026-05-01' and convert(nvarchar,a.empdate,23)<='2026-05-31') "
                              "and (a.billcode like '%RK''1%') and (a.billstate=1) and (a.billtype=0) "
                              "and (a.by_provider like '%宏''达%' or a.by_providercode like '%宏''达%') "
                              "and (a.opid=1) and (a.empid=1) and (a.departmentid=%1) and (a.salesmanid=%2) and (a.remark like '%急''件%')")
                   .arg(f->scalar(QStringLiteral("select min(departmentid) from aa_department where useflag=0")).toInt())
                   .arg(f->scalar(QStringLiteral("select min(staffid) from aa_staff where useflag=0 and salesman=1")).toInt());
        QTest::newRow("the first entries of state and kind count") << "nodate first" << QStringLiteral("1=1 and (a.billstate=0) and (a.billtype=0)");
    }
    void conditionTexts()
    {
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        ConditionPanelDialog d(PpPurchaseGroupConditions());
        d.show();
        QVERIFY(d.box("CheckBox1")->isChecked());
        const QStringList steps = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (steps.contains(QStringLiteral("nodate")))
            d.box("CheckBox1")->setChecked(false);
        if (steps.contains(QStringLiteral("store"))) {
            d.box("CheckBox5")->setChecked(true);
            choose(d.records("BoxStore"), storeB);
        }
        if (steps.contains(QStringLiteral("name"))) {
            d.box("CheckBox13")->setChecked(true);
            d.edit("Edit8")->setText(QStringLiteral("喷'绘"));
        }
        if (steps.contains(QStringLiteral("code"))) {
            d.box("CheckBox12")->setChecked(true);
            d.edit("Edit7")->setText(QStringLiteral("A'B"));
        }
        if (steps.contains(QStringLiteral("model"))) {
            d.box("CheckBox9")->setChecked(true);
            d.edit("Edit3")->setText(QStringLiteral("1_2"));
        }
        if (steps.contains(QStringLiteral("empty"))) {
            for (QCheckBox *b : {d.box("CheckBox3"), d.box("CheckBox7"), d.box("CheckBox12"), d.box("CheckBox13"), d.box("CheckBox8"), d.box("CheckBox9"), d.box("CheckBox4"), d.box("CheckBox6"),
                                 d.box("CheckBox16"), d.box("CheckBox5")})
                b->setChecked(true);
            d.records("BoxOP")->fill();
            d.records("BoxOP")->setCurrentIndex(0); // the empty first entry
        }
        if (steps.contains(QStringLiteral("header"))) {
            d.box("CheckBox2")->setChecked(true);
            d.date("DateTimePicker3")->setDate(QDate(2026, 5, 1));
            d.date("DateTimePicker4")->setDate(QDate(2026, 5, 31));
            d.box("CheckBox3")->setChecked(true);
            d.edit("Edit2")->setText(QStringLiteral("RK'1"));
            d.box("CheckBox4")->setChecked(true);
            d.list("BoxBillState")->setCurrentIndex(1);
            d.box("CheckBox6")->setChecked(true);
            d.list("BoxBillType")->setCurrentIndex(0);
            d.box("CheckBox7")->setChecked(true);
            d.edit("Edit1")->setText(QStringLiteral("宏'达"));
            d.box("CheckBox16")->setChecked(true);
            choose(d.records("BoxOP"), 1);
            d.box("CheckBox23")->setChecked(true);
            choose(d.records("BoxEMP"), 1);
            d.box("CheckBox11")->setChecked(true);
            choose(d.records("BoxDepartment"), f->scalar(QStringLiteral("select min(departmentid) from aa_department where useflag=0")).toInt());
            d.box("CheckBox14")->setChecked(true);
            choose(d.records("BoxSalesman"), f->scalar(QStringLiteral("select min(staffid) from aa_staff where useflag=0 and salesman=1")).toInt());
            d.box("CheckBox8")->setChecked(true);
            d.edit("Edit6")->setText(QStringLiteral("急'件"));
            // A product code typed but not ticked is not asked for.
            d.edit("Edit7")->setText(QStringLiteral("ignored"));
        }
        if (steps.contains(QStringLiteral("first"))) {
            d.box("CheckBox4")->setChecked(true);
            d.list("BoxBillState")->setCurrentIndex(0);
            d.box("CheckBox6")->setChecked(true);
            d.list("BoxBillType")->setCurrentIndex(0);
        }
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        QCOMPARE(d.ConditionText, expected);
    }

    // 高级查询 in the window: 取消 keeps the condition and reads nothing; a line condition runs on
    // the server and lists the bills with a line at that warehouse.
    void combinedConditionsInTheWindow()
    {
        pending({{0, goodsA, storeA, 1}, {0, goodsA, storeB, 2}, {1, goodsB, storeB, 3}});
        auto w = openWindow();
        const QString before = w->ListCondition;
        sent.clear();
        bool seen = false;
        whenModalOpens<ConditionPanelDialog>([](ConditionPanelDialog *d) { QTest::mouseClick(d->BitBtn3, Qt::LeftButton); },
                                                         &seen);
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(w->ListCondition, before);
        whenModalOpens<ConditionPanelDialog>(
            [this](ConditionPanelDialog *d) {
                d->box("CheckBox5")->setChecked(true);
                choose(d->records("BoxStore"), storeB);
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(w->ListCondition, QStringLiteral("1=1 and ") + monthRange() + lineExists(QStringLiteral("x.storeid=%1").arg(storeB)));
        QCOMPARE(codes(*w), (QStringList{QStringLiteral("P3"), QStringLiteral("P2")}));
    }

    // The query fields with the scopes: the exact texts under the alias a; a part of a date
    // finds the bills of that date; 显示全部 with a text reads nothing.
    void queryFieldsAndScopes()
    {
        pending({{0, goodsA, storeA, 1}, {1, goodsA, storeA, 2}});
        auto w = openWindow();
        QCOMPARE(w->ListCondition, QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)"));
        w->ComboBox1->setCurrentIndex(6); // 按结算方式查询
        w->Edit1->setText(QStringLiteral("现'金"));
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(w->ListCondition, QStringLiteral(" (a.by_chargetype like '%现''金%' or a.by_chargetypecode like '%现''金%') and "
                                                  "convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)"));
        QCOMPARE(w->listRowCount(), 0);
        w->ComboBox2->setCurrentIndex(2); // 待审核业务
        w->ComboBox2Change(2);
        QCOMPARE(w->ListCondition, QStringLiteral("billstate=0"));
        w->ComboBox1->setCurrentIndex(1); // 按开单日期查询: a part of the date's text
        w->Edit1->setText(xh::test::testDay().toString(QStringLiteral("yyyy-MM")));
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(w->ListCondition, QStringLiteral(" convert(nvarchar,a.billdate,23) like '%%1%' and a.billstate=0")
                                       .arg(xh::test::testDay().toString(QStringLiteral("yyyy-MM"))));
        QCOMPARE(w->listRowCount(), 2);
        w->ComboBox1->setCurrentIndex(13); // 按产品编号查询
        w->Edit1->setText(f->scalar(QStringLiteral("select tablecode from aa_goods where goodsid=?1"), {goodsA}).toString());
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QVERIFY(w->ListCondition.startsWith(QStringLiteral(" exists (select 1 from pp_purchasedetail x left join aa_goods y on x.goodsid=y.goodsid "
                                                          "where a.purchaseid=x.purchaseid and y.tablecode like '%")));
        QCOMPARE(w->listRowCount(), 2);
        const QString shown = w->ListCondition;
        w->ComboBox1->setCurrentIndex(16); // 显示全部
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(w->ListCondition, shown);
    }

    // The second column by the kind of bill, whatever it shows; the other columns not.
    void kindColours()
    {
        pending({{0, goodsA, storeA, 1}, {1, goodsA, storeA, 2}});
        auto w = openWindow();
        const QAbstractItemModel *m = w->ListView1->model();
        const auto background = [m](int row, int column) { return m->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color(); };
        const int receipt = rowOf(*w, QStringLiteral("P1"));
        const int ret = rowOf(*w, QStringLiteral("P2"));
        QCOMPARE(background(receipt, 1), QColor(112, 175, 112));
        QCOMPARE(background(ret, 1), QColor(109, 73, 129));
        QVERIFY(background(ret, 2) != QColor(109, 73, 129) && background(receipt, 2) != QColor(112, 175, 112));
        // The selected row keeps the kind's colour in its kind cell, the rest of it the selection's.
        w->selectRow(ret);
        QApplication::processEvents();
        const QImage shown = w->ListView1->viewport()->grab().toImage();
        const auto pixelIn = [&](int column) {
            const QRect cell = w->ListView1->visualRect(m->index(ret, column));
            return shown.pixelColor(cell.right() - 2, cell.center().y());
        };
        QCOMPARE(pixelIn(1), QColor(109, 73, 129));
        QCOMPARE(pixelIn(2), QColor(0x00, 0xFF, 0xFF));
    }

    // 修改单据 and a double click open the selected bill in its editor, editable.
    void editTheSelectedBill()
    {
        pending({{0, goodsA, storeA, 1}, {1, goodsA, storeA, 2}});
        // The bill opens by its kind, whose editor the purchasing registration gives.
        RegisterPurchasingForms(Forms());
        auto w = openWindow();
        QList<std::pair<int, int>> opened; // PurchaseId, ViewOnly
        const auto record = [&opened](TForm_PP_Purchase *e) {
            opened << std::make_pair(int(e->BillId), e->ViewOnly);
            e->close();
        };
        {
            xh::test::ModalWatch<TForm_PP_Purchase> watch(record);
            w->selectRow(rowOf(*w, QStringLiteral("P1")));
            w->EditAction->trigger();
        }
        {
            xh::test::ModalWatch<TForm_PP_Purchase> watch(record);
            w->selectRow(rowOf(*w, QStringLiteral("P2")));
            w->ListView1DblClick();
        }
        QCOMPARE(opened, (QList<std::pair<int, int>>{{1, 0}, {2, 0}}));
    }

    // 打印 offers the styles of receipts and returns in one menu, whatever bill is selected, and
    // the style chosen prints every ticked bill, whatever its kind: a return printed with the
    // receipt's style is printed (and counted) as itself, and so is a receipt with the return's.
    // Without 打印 the refusal, nothing printed.
    void anyStylePrintsAnyPurchaseBill()
    {
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        frxReport1().setPrintToFile(f->appDir.filePath(QStringLiteral("printed.pdf")));
        QSqlQuery styles(ShareDM1->printDb());
        QVERIFY(styles.exec(QStringLiteral("delete from PrintConfig where flag1=0")));
        QVERIFY(styles.exec(QStringLiteral("insert into PrintConfig (stylename, PrintFile, curno, flag1, flag2, qty) values "
                                           "('采购入库单', 'ss_service1.fr3', 1, 0, 1, 1), ('采购退货单', 'ss_service1.fr3', 2, 0, 2, 1), "
                                           "('采购订单', 'ss_service1.fr3', 3, 0, 0, 1)")));
        pending({{0, goodsA, storeA, 2}, {1, goodsA, storeA, 1}}); // P1 a receipt, P2 a return
        auto w = openWindow();
        QTableView *list = w->ListView1;
        const auto clickRow = [&](const QString &code) { xh::test::clickRow(list, rowOf(*w, code)); };
        const auto tick = [&](const QString &code) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, xh::test::checkBoxOfRow(list, rowOf(*w, code)));
        };
        // 打印's menu as it pops up under the button.
        const auto menu = [&] {
            QTest::mouseClick(w->SpdPrint1, Qt::LeftButton);
            QStringList out;
            if (w->PM_Print && w->PM_Print->isVisible())
                for (const QAction *a : w->PM_Print->actions())
                    out << a->text();
            return out;
        };
        // The menu closed with Escape, nothing chosen.
        const auto closeMenu = [&] {
            QTest::keyClick(w->PM_Print, Qt::Key_Escape);
            QTRY_VERIFY(!w->PM_Print->isVisible());
        };
        // The style clicked in the menu; the failure list it shows, empty when none.
        const auto choose = [&](const QString &style) {
            QString listed;
            xh::test::ModalWatch<TForm_AA_ShowBillInfo> watch([&listed](TForm_AA_ShowBillInfo *d) {
                listed = d->Memo1->toPlainText();
                d->reject();
            });
            for (QAction *a : w->PM_Print->actions())
                if (a->text() == style)
                    QTest::mouseClick(w->PM_Print, Qt::LeftButton, {}, w->PM_Print->actionGeometry(a).center());
            if (!QTest::qWaitFor([&] { return !w->PM_Print->isVisible(); }))
                return QStringLiteral("(the menu stayed open)");
            return listed;
        };
        const QStringList both{QStringLiteral("采购入库单"), QStringLiteral("采购退货单")};
        const auto printCounts = [&] {
            return f->scalar(QStringLiteral("select group_concat(printqty, ',') from (select printqty from pp_purchase order by purchaseid)")).toString();
        };
        clickRow(QStringLiteral("P2"));
        QCOMPARE(menu(), both);
        closeMenu();
        clickRow(QStringLiteral("P1"));
        QCOMPARE(menu(), both);

        // Both ticked, the receipt's style: both printed, each as itself, top to bottom (the
        // newest first).
        closeMenu();
        tick(QStringLiteral("P1"));
        tick(QStringLiteral("P2"));
        QCOMPARE(w->TickedCount(), 2);
        xh::test::Boxes boxes;
        QCOMPARE(menu(), both);
        QCOMPARE(choose(QStringLiteral("采购入库单")), QString());
        QCOMPARE(printed, (QStringList{QStringLiteral("1/2"), QStringLiteral("1/1")}));
        QCOMPARE(printCounts(), QStringLiteral("1,1"));
        // None ticked, the return's style for the selected receipt.
        tick(QStringLiteral("P1"));
        tick(QStringLiteral("P2"));
        QCOMPARE(w->TickedCount(), 0);
        clickRow(QStringLiteral("P1"));
        QCOMPARE(menu(), both);
        QCOMPARE(choose(QStringLiteral("采购退货单")), QString());
        QCOMPARE(printed, (QStringList{QStringLiteral("1/2"), QStringLiteral("1/1"), QStringLiteral("2/1")}));
        QCOMPARE(printCounts(), QStringLiteral("2,1"));
        QCOMPARE(boxes.shown, QStringList{});

        // Without 打印: the refusal in the window's words, nothing sent.
        printed.clear();
        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1400403"));
        QCOMPARE(menu(), both);
        QCOMPARE(choose(QStringLiteral("采购入库单")), QString());
        QCOMPARE(boxes.shown, QStringList{PpPurchaseQueryRefusal(QStringLiteral("打印"))});
        QVERIFY(printed.isEmpty());
    }

    // Each action tests its right before anything else: the refusal, no question, nothing sent.
    void rightsComeFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("word");
        QTest::newRow("审核") << "BitBtn1" << "审核";
        QTest::newRow("反审核") << "BitBtn2" << "反审核";
        QTest::newRow("删除") << "BitBtn3" << "删除";
    }
    void rightsComeFirst()
    {
        QFETCH(QString, button);
        QFETCH(QString, word);
        pending({{0, goodsA, storeA, 1}});
        f->db().exec(QStringLiteral("update pp_purchase set billstate=?1"), {word == QStringLiteral("反审核") ? 1 : 0});
        auto w = openWindow();
        w->setTicked(0, true);
        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1400403"));
        xh::test::Boxes boxes;
        QTest::mouseClick(w->ActionButton(button), Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{PpPurchaseQueryRefusal(word)});
        QVERIFY(boxes.shown.first().endsWith(QStringLiteral("采购管理->采购查询中添加【%1】权限！").arg(word)));
        QVERIFY(sent.isEmpty());
    }
};

QTEST_MAIN(TstPpPurchaseQuery)
#include "tst_pppurchasequery.moc"
