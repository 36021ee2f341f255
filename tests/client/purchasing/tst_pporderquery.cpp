// 采购订单查询 against a real server: 审核, 反审核 and 删除 of the ticked orders (or the selected
// one) in their state, 终止整单/反终止整单 and 中止明细/反中止明细 with the server's refusals from
// the wrong state listed and nothing changed, the requests' exact texts, the rights tested first.
#include "dictionaryfixture.h"
#include "modal.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/purchasing/PpOrderQueryCalls.h"
#include "client/purchasing/Pp_order_query1.h"
#include "testday.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace xh::client;
using xh::test::whenModalOpens;

class TstPpOrderQuery : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    int provider = 0;
    int goods = 0;
    QList<std::pair<QString, QJsonArray>> sent;

    // Orders Q1 .. Qn of today in the given states (0 pending, 1 audited, 2 audited and
    // terminated), each with two lines; every other order is gone.
    void orders(const QList<int> &states)
    {
        f->db().exec(QStringLiteral("delete from pp_order"));
        for (int i = 0; i < states.size(); ++i) {
            const int id = i + 1;
            f->db().exec(QStringLiteral("insert into pp_order (orderid, billcode, billstate, termflag, billdate, opid, providerid, empid) "
                                        "values (?1, ?2, ?3, ?4, ?6, 1, ?5, 1)"),
                         {id, QStringLiteral("Q%1").arg(id), states[i] == 0 ? 0 : 1, states[i] == 2 ? 1 : 0, provider, xh::test::testNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
            for (int l = 0; l < 2; ++l)
                f->db().exec(QStringLiteral("insert into pp_orderdetail (orderid, goodsid, qty, price, amt, notqty) values (?1, ?2, 2, 3.5, 7, 2)"),
                             {id, goods});
        }
    }
    QVariant orderField(const QString &code, const QString &field)
    {
        return f->scalar(QStringLiteral("select %1 from pp_order where billcode=?1").arg(field), {code});
    }
    std::unique_ptr<TForm_PP_Order_Query1> openWindow()
    {
        auto w = std::make_unique<TForm_PP_Order_Query1>();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("the window was not shown");
        return w;
    }
    int rowOf(const BillListWindow &w, const QString &code)
    {
        for (int r = 0; r < w.listRowCount(); ++r)
            if (w.fieldText(r, QStringLiteral("billcode")) == code)
                return r;
        return -1;
    }
    void tick(BillListWindow &w, const QStringList &codes)
    {
        for (const QString &c : codes)
            w.setTicked(rowOf(w, c), true);
    }
    QStringList sentMethods() const
    {
        QStringList out;
        for (const auto &[m, p] : sent)
            out << m;
        return out;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        provider = f->scalar(QStringLiteral("select min(companyid) from aa_company where provider=1")).toInt();
        goods = f->scalar(QStringLiteral("select min(goodsid) from aa_goods")).toInt();
        QVERIFY(provider > 0 && goods > 0);
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            // AA_EditBill: its seven arrays; AA_NoPassDelBill: its one request.
            if (method == QLatin1String("AA_EditBill"))
                sent << std::make_pair(method, params);
            else if (method == QLatin1String("AA_NoPassDelBill"))
                sent << std::make_pair(method, params.at(0).toArray());
        });
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
        sent.clear();
    }

    // The requests' texts: the list's audit header and the five-element state requests.
    void requestTexts()
    {
        QCOMPARE(BillListRequestHead(PpOrderListAudit(), 42, 3),
                 (QJsonArray{"0", "0", "0", "42", "orderid", "", "", "3", "1", "0", "0"}));
        QCOMPARE(BillListRequestHead(PpOrderNoPassDel(0, PpOrderStateKind::Order), 42, 3), (QJsonArray{"0", "0", "0", "42", "3"}));
        QCOMPARE(BillListRequestHead(PpOrderNoPassDel(1, PpOrderStateKind::Order), 42, 3), (QJsonArray{"0", "1", "0", "42", "3"}));
        QCOMPARE(BillListRequestHead(PpOrderNoPassDel(0, PpOrderStateKind::Terminate), 42, 3), (QJsonArray{"0", "0", "4", "42", "3"}));
        QCOMPARE(BillListRequestHead(PpOrderNoPassDel(0, PpOrderStateKind::ResumeLine), 9, 3), (QJsonArray{"0", "0", "7", "9", "3"}));
    }

    // 审核 over three ticked orders of which one is audited: two requests (null change arrays),
    // the orders audited, the audited one named in the failure list, the rows read again; with
    // no tick and an audited selected row it is named and nothing is asked or sent.
    void auditTickedAndSelected()
    {
        orders({0, 1, 0, 1});
        auto w = openWindow();
        QCOMPARE(w->listRowCount(), 4);
        tick(*w, {QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3")});
        xh::test::Boxes boxes;
        // The failure list a click showed (its lines), empty when none came.
        const auto listedBy = [&](const char *button) {
            QString listed;
            xh::test::ModalWatch<TForm_AA_ShowBillInfo> watch([&listed](TForm_AA_ShowBillInfo *d) {
                listed = d->Memo1->toPlainText();
                d->reject();
            });
            QTest::mouseClick(w->ActionButton(QString::fromLatin1(button)), Qt::LeftButton);
            return listed;
        };
        QCOMPARE(listedBy("BitBtn1"), QStringLiteral("Q2：单据已审核，不能重复审核！"));
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定审核？")});
        QCOMPARE(sentMethods(), (QStringList{"AA_EditBill", "AA_EditBill"}));
        QVERIFY(sent[0].second.at(1).isNull() && sent[0].second.at(6).isNull());
        QCOMPARE(orderField(QStringLiteral("Q1"), QStringLiteral("billstate")).toInt(), 1);
        QCOMPARE(orderField(QStringLiteral("Q3"), QStringLiteral("billstate")).toInt(), 1);
        for (const QString &c : {QStringLiteral("Q1"), QStringLiteral("Q3")})
            QCOMPARE(w->stateAt(rowOf(*w, c)), 1);
        QCOMPARE(w->TickedCount(), 3);

        w->ClearTicksClick();
        w->selectRow(rowOf(*w, QStringLiteral("Q4"))); // audited: told, nothing asked or sent
        sent.clear();
        boxes.shown.clear();
        QCOMPARE(listedBy("BitBtn1"), QStringLiteral("Q4：单据已审核，不能重复审核！"));
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(sent.isEmpty());
    }

    // 反审核 of the selected audited order; a terminated one is refused by the server with its
    // text in the failure list and stays audited.
    void unauditAndItsRefusal()
    {
        orders({1, 2});
        auto w = openWindow();
        tick(*w, {QStringLiteral("Q1"), QStringLiteral("Q2")});
        xh::test::Boxes boxes;
        QString memo;
        bool seen = false;
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn2")), Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY2(memo.contains(QStringLiteral("Q2：采购订单已终止，不能反审核！")), qPrintable(memo));
        QVERIFY(!memo.contains(QStringLiteral("Q1")));
        QCOMPARE(sent.size(), 2);
        // From the top: Q2 (the newer order) first.
        QCOMPARE(sent[1].second, (QJsonArray{"0", "0", "0", QString::number(1), QString::number(signIn().CurrentOperatorId)}));
        QCOMPARE(orderField(QStringLiteral("Q1"), QStringLiteral("billstate")).toInt(), 0);
        QCOMPARE(orderField(QStringLiteral("Q2"), QStringLiteral("billstate")).toInt(), 1);
        QCOMPARE(w->stateAt(rowOf(*w, QStringLiteral("Q1"))), 0);
    }

    // 删除 of ticked pending orders: the audited ticked one is named and stays; the deleted
    // rows leave, the ticks count down, row 0 is selected; deleting the last row empties the
    // lines and the panels.
    void deleteRowsLeave()
    {
        orders({0, 1, 0});
        auto w = openWindow();
        tick(*w, {QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3")});
        xh::test::Boxes boxes;
        QString listed;
        {
            xh::test::ModalWatch<TForm_AA_ShowBillInfo> watch([&listed](TForm_AA_ShowBillInfo *d) {
                listed = d->Memo1->toPlainText();
                d->reject();
            });
            QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn3")), Qt::LeftButton);
        }
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定删除？")});
        QCOMPARE(listed, QStringLiteral("Q2：单据已审核，不能删除！"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(f->count(QStringLiteral("pp_order")), 1);
        QCOMPARE(f->count(QStringLiteral("pp_orderdetail")), 2);
        QCOMPARE(w->listRowCount(), 1);
        QCOMPARE(w->fieldText(0, QStringLiteral("billcode")), QStringLiteral("Q2"));
        QCOMPARE(w->TickedCount(), 1);
        QCOMPARE(w->selectedRow(), 0);
        QCOMPARE(w->lineRows()->rowCount(), 2);

        orders({0});
        w->RefreshClick();
        QCOMPARE(w->lineRows()->rowCount(), 2);
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn3")), Qt::LeftButton);
        QCOMPARE(f->count(QStringLiteral("pp_order")), 0);
        QCOMPARE(w->listRowCount(), 0);
        QCOMPARE(w->lineRows()->rowCount(), 0);
        QCOMPARE(w->StatusBar1->panelText(3), QStringLiteral("当前行：0"));
        QCOMPARE(w->StatusBar1->panelText(4), QStringLiteral("已勾选：0"));
    }

    // 终止整单 then 反终止整单 of the selected audited order; terminating it twice is refused.
    void terminateAndResume()
    {
        orders({1});
        auto w = openWindow();
        xh::test::Boxes boxes;
        w->ActionEntry(QStringLiteral("N7"))->trigger();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定终止整单？")});
        QCOMPARE(sent.value(0).second.at(2).toString(), QStringLiteral("4"));
        QCOMPARE(orderField(QStringLiteral("Q1"), QStringLiteral("termflag")).toInt(), 1);
        QString memo;
        bool seen = false;
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        w->ActionEntry(QStringLiteral("N7"))->trigger();
        QVERIFY(seen);
        QVERIFY2(memo.contains(QStringLiteral("Q1：采购订单已终止，不能重复终止！")), qPrintable(memo));
        QCOMPARE(orderField(QStringLiteral("Q1"), QStringLiteral("termflag")).toInt(), 1);
        w->ActionEntry(QStringLiteral("N11"))->trigger();
        QCOMPARE(orderField(QStringLiteral("Q1"), QStringLiteral("termflag")).toInt(), 0);
        // A pending order is not acted on at all: it is named with the reason.
        orders({0});
        w->RefreshClick();
        sent.clear();
        memo.clear();
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        w->ActionEntry(QStringLiteral("N7"))->trigger();
        QVERIFY(seen);
        QCOMPARE(memo, QStringLiteral("Q1：单据未审核，不能终止整单！"));
        QVERIFY(sent.isEmpty());
    }

    // 中止明细 / 反中止明细 of the selected line: the line's id is sent; from the wrong state the
    // server's text is shown and nothing changes; without a selected line nothing is asked.
    void stopAndResumeALine()
    {
        orders({1});
        auto w = openWindow();
        QCOMPARE(w->lineRows()->rowCount(), 2);
        w->ListView2->selectRow(1);
        const qint64 line = w->lineKeyAt(1);
        xh::test::Boxes boxes;
        w->ActionEntry(QStringLiteral("N12"))->trigger();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定中止明细？")});
        QCOMPARE(sent.value(0).second, (QJsonArray{"0", "0", "6", QString::number(line), QString::number(signIn().CurrentOperatorId)}));
        QCOMPARE(f->scalar(QStringLiteral("select stopflag from pp_orderdetail where orderdetailid=?1"), {line}).toInt(), 1);
        boxes.shown.clear();
        w->ActionEntry(QStringLiteral("N12"))->trigger();
        QCOMPARE(boxes.shown, (QStringList{QStringLiteral("询问|是否确定中止明细？"), QStringLiteral("该明细已中止，不能重复中止！")}));
        w->ActionEntry(QStringLiteral("N13"))->trigger();
        QCOMPARE(f->scalar(QStringLiteral("select stopflag from pp_orderdetail where orderdetailid=?1"), {line}).toInt(), 0);
        // No line selected: nothing asked.
        w->ListView2->selectionModel()->clearSelection();
        boxes.shown.clear();
        sent.clear();
        w->ActionEntry(QStringLiteral("N12"))->trigger();
        QVERIFY(boxes.shown.isEmpty() && sent.isEmpty());
    }

    // Each action tests its right before anything else: the refusal, no question, nothing sent.
    void rightsComeFirst_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("word");
        QTest::newRow("审核") << "BitBtn1" << "审核";
        QTest::newRow("反审核") << "BitBtn2" << "反审核";
        QTest::newRow("删除") << "BitBtn3" << "删除";
        QTest::newRow("终止整单") << "N7" << "审核";
        QTest::newRow("反中止明细") << "N13" << "反审核";
    }
    void rightsComeFirst()
    {
        QFETCH(QString, action);
        QFETCH(QString, word);
        orders({0, 1});
        auto w = openWindow();
        w->selectRow(0);
        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1400203"));
        xh::test::Boxes boxes;
        if (QPushButton *b = w->ActionButton(action))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            w->ActionEntry(action)->trigger();
        QCOMPARE(boxes.shown, QStringList{PpOrderQueryRefusal(word)});
        QVERIFY(boxes.shown.first().endsWith(QStringLiteral("采购订单查询中添加【%1】权限！").arg(word)));
        QVERIFY(sent.isEmpty());
    }
};

QTEST_MAIN(TstPpOrderQuery)
#include "tst_pporderquery.moc"
