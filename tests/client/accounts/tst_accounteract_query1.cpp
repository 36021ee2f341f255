// 未结应收应付查询 against a real server. Bills that move money are sent over HTTP and audited
// (orders settled with part received, a receipt settling part of an order, an advance received
// and one paid, purchase receipts paid in part and not at all, a payment settling part of one,
// a receipt left unaudited), and an outsourcer owed an opening payable: every partner's 应收款,
// 应付款 and 往来余款 the window shows is the hand-worked figure and the sum of what is open of his
// items under it; the totals under the lists and in the status bar are the sums of the rows
// shown, and a failed refresh keeps them; the tree's nodes and the search line narrow the
// partners; 收款开单 of an item starts a receipt of that item through the main window; 修改明细
// and 短信催款 read their row again from the list's own view; a salesman held by 2001602 sees
// the partners with open items, their figures blank, and their items; an operator held by
// 2002102 sees no outsourcer, whatever he chooses. The totals of the figures hidden from the
// salesman are blank, under the list and in the status bar, not 0.
#include "chargefixture.h"
#include "moneybooks.h"

#include "client/accounts/receipts/AcCounteractQueryCalls.h"
#include "client/accounts/receipts/Ac_counteract_edit1.h"
#include "client/accounts/receipts/Ac_counteract_query1.h"
#include "client/accounts/receipts/ReceiptsRegistration.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "client/shell/Main.h"
#include "common/money.h"
#include "modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

using namespace xh::client;
using xh::test::ChargeFixture;

namespace {

constexpr qint64 Outsourcer = 7103; // 外协测试, an outsourcer only

QString sumOf(const ListFrame &list, const QString &field)
{
    xh::Money sum;
    for (int r = 0; r < list.listRowCount(); ++r)
        sum += *xh::Money::fromStored(list.fieldValue(r, field));
    return sum.toString();
}

QString amountOf(const ListFrame &list, int row, const QString &field)
{
    return xh::Money::fromStored(list.fieldValue(row, field))->toString();
}

int rowOf(const ListFrame &list, qint64 key)
{
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.keyAt(r) == key)
            return r;
    return -1;
}

QList<qint64> keysOf(const ListFrame &list)
{
    QList<qint64> keys;
    for (int r = 0; r < list.listRowCount(); ++r)
        keys << list.keyAt(r);
    return keys;
}

// Clicks a node of the tree: 0 全部, then its children in order.
void clickNode(TForm_AC_Counteract_Query1 &w, int node)
{
    const QAbstractItemModel *m = w.TreeView1->model();
    const QModelIndex root = m->index(0, 0);
    const QModelIndex index = node == 0 ? root : m->index(node - 1, 0, root);
    w.TreeView1->scrollTo(index);
    QTest::mouseClick(w.TreeView1->viewport(), Qt::LeftButton, {}, w.TreeView1->visualRect(index).center());
}

} // namespace

class TstAcCounteractQuery1 : public QObject {
    Q_OBJECT

    std::unique_ptr<ChargeFixture> f;
    qint64 orderItem = 0;    // 往来测试's receivable of the first order (10 of 100 left)
    qint64 purchaseItem = 0; // 另一单位's payable of the purchase paid in part (70 of 200 left)

    std::unique_ptr<TForm_AC_Counteract_Query1> openWindow()
    {
        auto w = std::make_unique<TForm_AC_Counteract_Query1>();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("the window was not shown");
        return w;
    }

    // Selects the partner's row (his items are read under it); false when he is not listed.
    static bool selectCompany(TForm_AC_Counteract_Query1 &w, qint64 company)
    {
        const int row = rowOf(w, company);
        if (row < 0)
            return false;
        w.selectRow(row);
        return w.SelectedCompanyId() == company;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        signIn().AmtPoint = 2; // amounts shown with two decimals, in the lists and their totals
        RegisterReceiptForms(Forms());
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, customer, provider, outflag) "
                                    "values (?1, 'WX7103', '外协测试', 'WXCS', 0, 0, 1)"),
                     {Outsourcer});
        xh::test::MoneyBooks books(f->srv);
        const auto itemOf = [this](int source, qint64 bill) {
            return f->scalar(QStringLiteral("select counteractid from ac_counteract where chargetype=?1 and referbillid=?2"), {source, bill}).toLongLong();
        };
        // Demo methods: 4 微信支付 (account 5), 5 支付宝支付 (account 4).
        const qint64 order1 = books.orderSettled(ChargeFixture::Partner, QStringLiteral("100"), QStringLiteral("60"), 4); // 40 open
        const qint64 order2 = books.orderSettled(ChargeFixture::Partner, QStringLiteral("250"), QStringLiteral("50"), 4); // 200 open
        orderItem = itemOf(2, order1);
        books.charge(0, 0, ChargeFixture::Partner, 2, QStringLiteral("30"), QStringLiteral("0"), {{orderItem, "30"}}); // 10 open
        books.charge(0, 0, ChargeFixture::Partner, 2, QStringLiteral("15"), QStringLiteral("0"), {{itemOf(2, order2), "15"}}, false); // moves nothing
        books.charge(0, 1, ChargeFixture::Partner, 1, QStringLiteral("500"), QStringLiteral("0"));                        // 预收: he is owed 500
        const qint64 purchase1 = books.purchasePaidNow(ChargeFixture::Partner2, QStringLiteral("200"), QStringLiteral("80"), 5); // 120 open
        books.purchasePaidNow(ChargeFixture::Partner2, QStringLiteral("90"), QStringLiteral("0"), 5);                     // 90 open
        purchaseItem = itemOf(101, purchase1);
        books.charge(1, 2, ChargeFixture::Partner2, 2, QStringLiteral("50"), QStringLiteral("0"), {{purchaseItem, "50"}}); // 70 open
        books.charge(1, 3, ChargeFixture::Partner2, 2, QStringLiteral("40"), QStringLiteral("0"));                         // 预付: he owes 40
        f->openItem(Outsourcer, 1, "75.25");
    }
    void cleanupTestCase() { f.reset(); }

    // The figures worked out by hand, as the window shows them; for every partner listed, his
    // 应收款 and 应付款 are the sums of 未结算金额 of the items listed under him on either tab,
    // and the totals of those lists the same sums.
    void arApAreTheOpenItems_data()
    {
        QTest::addColumn<qint64>("company");
        QTest::addColumn<QStringList>("amounts"); // 应收款, 应付款, 往来余款
        // 往来测试: orders 100 - 60 - 30 and 250 - 50 open; the advance he paid us owed back.
        QTest::newRow("customer") << qint64(ChargeFixture::Partner) << QStringList{"210", "500", "500"};
        // 另一单位: purchases 200 - 80 - 50 and 90 open; the advance we paid him owed to us.
        QTest::newRow("supplier") << qint64(ChargeFixture::Partner2) << QStringList{"40", "160", "-40"};
        QTest::newRow("outsourcer") << Outsourcer << QStringList{"0", "75.25", "0"};
    }
    void arApAreTheOpenItems()
    {
        QFETCH(qint64, company);
        QFETCH(QStringList, amounts);
        auto w = openWindow();
        const int row = rowOf(*w, company);
        QVERIFY(row >= 0);
        QCOMPARE((QStringList{amountOf(*w, row, QStringLiteral("ar")), amountOf(*w, row, QStringLiteral("ap")),
                              amountOf(*w, row, QStringLiteral("balance"))}),
                 amounts);
        // Every partner listed (the demo's too): his items under him add up to his figures.
        for (int r = 0; r < w->listRowCount(); ++r) {
            const qint64 partner = w->keyAt(r);
            QVERIFY(selectCompany(*w, partner));
            w->ItemPages->setCurrentIndex(0);
            QCOMPARE(w->Receivables->CompanyId, partner);
            QCOMPARE(sumOf(*w->Receivables, QStringLiteral("by_shouldamt")), amountOf(*w, r, QStringLiteral("ar")));
            w->ItemPages->setCurrentIndex(1);
            QCOMPARE(w->Payables->CompanyId, partner);
            QCOMPARE(sumOf(*w->Payables, QStringLiteral("by_shouldamt")), amountOf(*w, r, QStringLiteral("ap")));
            if (partner == company && w->Payables->listRowCount() > 0) {
                const QStringList bar = w->Payables->TotalsBar->texts();
                QCOMPARE(xh::Money::parse(bar.value(w->Payables->ColumnSlots.indexOf(QStringLiteral("by_shouldamt"))))->toString(), amounts.value(1));
            }
        }
    }

    // The totals under the companies and in the status bar are the sums of the rows shown,
    // within a node of the tree too; a refresh the server fails says so and keeps both.
    void totalsAreTheRowsShown()
    {
        auto w = openWindow();
        for (int node : {0, 1, 2}) {
            clickNode(*w, node);
            QVERIFY(w->listRowCount() > 0);
            const QStringList sums{sumOf(*w, QStringLiteral("ar")), sumOf(*w, QStringLiteral("ap")), sumOf(*w, QStringLiteral("balance"))};
            QCOMPARE(w->StatusBar1->panelText(0), QStringLiteral("总记录：%1").arg(w->listRowCount()));
            QCOMPARE((QStringList{w->StatusBar1->panelText(2), w->StatusBar1->panelText(3), w->StatusBar1->panelText(4)}),
                     (QStringList{QStringLiteral("合计应收款：") + sums[0], QStringLiteral("合计应付款：") + sums[1], QStringLiteral("合计余款：") + sums[2]}));
            const QStringList bar = w->TotalsBar->texts();
            for (int i = 0; i < 3; ++i) {
                const char *field[] = {"ar", "ap", "balance"};
                const int column = w->ColumnSlots.indexOf(QString::fromLatin1(field[i]));
                QVERIFY(column >= 0);
                QCOMPARE(xh::Money::parse(bar.value(column))->toString(), sums[i]);
            }
        }
        const QString panels = w->StatusBar1->panelText(2) + w->StatusBar1->panelText(3) + w->StatusBar1->panelText(4);
        const QStringList bar = w->TotalsBar->texts();
        const int rows = w->listRowCount();
        const QString view = f->scalar(QStringLiteral("select sql from sqlite_master where name='v_ac_counteract_company'")).toString();
        f->db().exec(QStringLiteral("drop view v_ac_counteract_company"));
        {
            xh::test::Boxes boxes;
            w->Refresh1->trigger();
            f->db().exec(view);
            QCOMPARE(boxes.shown.size(), 1);
            QVERIFY(boxes.shown.first().startsWith(QStringLiteral("读取数据失败！")));
        }
        QCOMPARE(w->listRowCount(), rows);
        QCOMPARE(w->StatusBar1->panelText(2) + w->StatusBar1->panelText(3) + w->StatusBar1->panelText(4), panels);
        QCOMPARE(w->TotalsBar->texts(), bar);
    }

    // 客户, 厂商 and 外协 each list the partners of their kind only, 全部 every one; a search
    // stays within the node; an amount that is no number is refused in the window's words.
    void treeAndSearchNarrowThePartners_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("flag"); // the column every partner listed has set; empty: any
        QTest::addColumn<QList<qint64>>("among");
        QTest::addColumn<QList<qint64>>("notAmong");
        const qint64 p1 = ChargeFixture::Partner, p2 = ChargeFixture::Partner2;
        QTest::newRow("全部") << 0 << QString() << QList<qint64>{p1, p2, Outsourcer} << QList<qint64>{};
        QTest::newRow("客户") << 1 << QStringLiteral("customer") << QList<qint64>{p1} << QList<qint64>{p2, Outsourcer};
        QTest::newRow("厂商") << 2 << QStringLiteral("provider") << QList<qint64>{p2} << QList<qint64>{p1, Outsourcer};
        QTest::newRow("外协") << 3 << QStringLiteral("outflag") << QList<qint64>{Outsourcer} << QList<qint64>{p1, p2};
    }
    void treeAndSearchNarrowThePartners()
    {
        QFETCH(int, node);
        QFETCH(QString, flag);
        QFETCH(QList<qint64>, among);
        QFETCH(QList<qint64>, notAmong);
        auto w = openWindow();
        clickNode(*w, node);
        const QList<qint64> shown = keysOf(*w);
        for (qint64 k : among)
            QVERIFY(shown.contains(k));
        for (qint64 k : notAmong)
            QVERIFY(!shown.contains(k));
        if (!flag.isEmpty())
            for (qint64 k : shown)
                QCOMPARE(f->scalar(QStringLiteral("select %1 from aa_company where companyid=?1").arg(flag), {k}).toInt(), 1);
        // Every partner in use with something open is under 全部.
        if (node == 0)
            QCOMPARE(shown.size(), f->count(QStringLiteral("aa_company"), QStringLiteral("useflag=0 and (ar<>0 or ap<>0 or balance<>0)")));

        // 按名称查询 of 测 within the node: the node's partners named so, and no other.
        w->ComboBox1->setCurrentIndex(CounteractByName);
        w->Edit1->setText(QStringLiteral("测"));
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        const QList<qint64> named = keysOf(*w);
        for (qint64 k : named)
            QVERIFY(shown.contains(k) && f->scalar(QStringLiteral("select name from aa_company where companyid=?1"), {k}).toString().contains(QStringLiteral("测")));
        for (qint64 k : among)
            QCOMPARE(named.contains(k), k != ChargeFixture::Partner2); // 另一单位 has no 测

        // 按应付款查询 of 160 finds 另一单位 wherever he is listed; "1O0" is refused and reads nothing.
        w->ComboBox1->setCurrentIndex(CounteractByAp);
        ChargeFixture::typeInto(w->Edit1, QStringLiteral("160"));
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        QCOMPARE(keysOf(*w).contains(ChargeFixture::Partner2), shown.contains(ChargeFixture::Partner2));
        for (int r = 0; r < w->listRowCount(); ++r)
            QCOMPARE(amountOf(*w, r, QStringLiteral("ap")), QStringLiteral("160"));
        const QList<qint64> before = keysOf(*w);
        xh::test::Boxes boxes;
        ChargeFixture::typeInto(w->Edit1, QStringLiteral("1O0"));
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        QCOMPARE(boxes.shown, QStringList(QStringLiteral("实应款应为数字，请重新输入！")));
        QCOMPARE(keysOf(*w), before);
    }

    // The conditions of the search line as they reach the server.
    void searchConditions_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("code") << int(CounteractByCode) << "K'1" << " a.tablecode like '%K''1%'" << "";
        QTest::newRow("name") << int(CounteractByName) << "王" << " (a.name like '%王%' or a.namecode like '%王%')" << "";
        QTest::newRow("empty amount") << int(CounteractByAr) << "" << " 1=1" << "";
        QTest::newRow("ar") << int(CounteractByAr) << " 12.50 " << " a.ar=12.5" << "";
        QTest::newRow("balance") << int(CounteractByBalance) << "-40" << " a.balance=-40" << "";
        QTest::newRow("ar text") << int(CounteractByAr) << "1 or 1=1" << "" << "应收款应为数字，请重新输入！";
        QTest::newRow("balance text") << int(CounteractByBalance) << "x" << "" << "往来余款应为数字，请重新输入！";
        // The one reader's rule: grouped in thousands, no exponent or percentage, a sign only for
        // the balance, four places at most.
        QTest::newRow("ar grouped") << int(CounteractByAr) << "1,000" << " a.ar=1000" << "";
        QTest::newRow("ar 1,5") << int(CounteractByAr) << "1,5" << "" << "应收款应为数字，请重新输入！";
        QTest::newRow("ap 1e3") << int(CounteractByAp) << "1e3" << "" << "实应款应为数字，请重新输入！";
        QTest::newRow("ap 95%") << int(CounteractByAp) << "95%" << "" << "实应款应为数字，请重新输入！";
        QTest::newRow("ar negative") << int(CounteractByAr) << "-5" << "" << "应收款不能小于0，请重新输入！";
        QTest::newRow("ar five places") << int(CounteractByAr) << "1.23456" << "" << "应收款最多保留4位小数，请重新输入！";
        QTest::newRow("balance 99999999999") << int(CounteractByBalance) << "-99999999999" << " a.balance=-99999999999" << "";
    }
    void searchConditions()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, condition);
        QFETCH(QString, refusal);
        const QList<ListSearchField> fields = CounteractSearchFields();
        QCOMPARE(fields.size(), 8);
        QVERIFY(!fields.last().condition); // 显示全部
        if (field >= CounteractByAr) {
            const CounteractAmountSearch s = CounteractAmountCondition(field, typed);
            QCOMPARE(s.condition, condition);
            QCOMPARE(s.refusal, refusal);
        } else {
            QCOMPARE(fields[field].condition(typed), condition);
        }
    }

    // 收款开单 of a receivable starts, through the main window, a receipt of that item alone;
    // 收款开单 of the partner one of all his receivables; without the right of 付款开单 its
    // entry is refused and opens nothing.
    void startsAReceiptOfTheItem()
    {
        QPointer<TForm_main> main = new TForm_main;
        main->show();
        xh::test::Boxes boxes;
        QVERIFY(main->RunCommand(QStringLiteral("N91")));
        auto *query = qobject_cast<TForm_AC_Counteract_Query1 *>(main->Children().value(0)->widget());
        QVERIFY(query);
        QVERIFY(selectCompany(*query, ChargeFixture::Partner));
        query->ItemPages->setCurrentIndex(0);
        query->Receivables->selectRow(rowOf(*query->Receivables, orderItem));
        query->N15->trigger();
        const auto receipt = [&]() -> TForm_AC_Charge * {
            for (QMdiSubWindow *sub : main->Children())
                if (TForm_main::ChildCaption(sub) == QStringLiteral("收款开单"))
                    return qobject_cast<TForm_AC_Charge *>(sub->widget());
            return nullptr;
        };
        QVERIFY(receipt());
        QCOMPARE(receipt()->CompanyId, ChargeFixture::Partner);
        QCOMPARE(ChargeFixture::lineItems(*receipt()), QList<qint64>{orderItem});

        QVERIFY(selectCompany(*query, ChargeFixture::Partner));
        query->N12->trigger();
        QCOMPARE(ChargeFixture::lineItems(*receipt()).size(), query->Receivables->listRowCount());
        QVERIFY(boxes.shown.isEmpty());

        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1601403,1600103"));
        QVERIFY(selectCompany(*query, ChargeFixture::Partner2));
        query->ItemPages->setCurrentIndex(1);
        query->Payables->selectRow(rowOf(*query->Payables, purchaseItem));
        const int children = int(main->Children().size());
        query->N17->trigger();
        QCOMPARE(boxes.shown, QStringList(CounteractRefusal(QStringLiteral("付款开单"), QStringLiteral("浏览"))));
        QCOMPARE(int(main->Children().size()), children);
        ChargeFixture::asAdministrator();
        delete main.data();
    }

    // 修改明细 and 短信催款 read the row again from the list's own view: the remark saved shows,
    // and so does the SMS sent (its icon); without an SMS dialog 短信催款 says so, and without
    // 导出 it is refused before the dialog.
    void rowsReadAgainAfterTheirActions()
    {
        auto w = openWindow();
        QVERIFY(selectCompany(*w, ChargeFixture::Partner));
        w->ItemPages->setCurrentIndex(0);
        CounteractItemList &items = *w->Receivables;
        items.selectRow(rowOf(items, orderItem));
        bool seen = false;
        xh::test::whenModalOpens<TForm_AC_Counteract_Edit1>(
            [](TForm_AC_Counteract_Edit1 *editor) {
                editor->CheckBox2->setChecked(true);
                editor->Edit1->setText(QStringLiteral("月底催"));
                QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
            },
            &seen);
        w->N5->trigger();
        QVERIFY(seen);
        QCOMPARE(items.fieldText(rowOf(items, orderItem), QStringLiteral("remark")), QStringLiteral("月底催"));

        {
            xh::test::Boxes boxes;
            w->N10->trigger();
            QCOMPARE(boxes.shown, QStringList(QStringLiteral("本系统未安装短信功能，无法发送短信催款！")));
        }
        // An SMS dialog that sends: the row comes back with its flag and icon.
        Forms().addOpener(Openable::RecordMessage, {OpenMode::New}, [this](const OpenRequest &r) {
            if (r.details.value(QStringLiteral("target")).toInt() != 1 || r.details.value(QStringLiteral("subkind")).toInt() != 3)
                return 0;
            f->db().exec(QStringLiteral("update ac_counteract set smsflag=1 where counteractid=?1"), {r.id});
            return 1;
        });
        const int row = rowOf(items, orderItem);
        QVERIFY(items.shownModel()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        // 短信催款 goes under 导出, which the right to send SMS does not stand in for: refused
        // before the dialog.
        {
            xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1601403,1700304"));
            xh::test::Boxes boxes;
            w->N10->trigger();
            QCOMPARE(boxes.shown, QStringList{CounteractRefusal(QStringLiteral("未结应收应付"), QStringLiteral("导出"))});
            QVERIFY(!items.fieldValue(rowOf(items, orderItem), QStringLiteral("smsflag")).toBool());
            ChargeFixture::asAdministrator();
        }
        w->N10->trigger();
        QVERIFY(items.fieldValue(rowOf(items, orderItem), QStringLiteral("smsflag")).toBool());
        QVERIFY(!items.shownModel()->index(rowOf(items, orderItem), 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        Forms().remove(Openable::RecordMessage);
    }

    // 打印 offers the styles of 应收应付清单 (7/1) and prints the list under its own condition
    // (the node's and what the list stays within); without its right the style is refused and
    // nothing is asked of the server.
    void printsTheListItShows()
    {
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        const QString pdf = f->appDir.filePath(QStringLiteral("openitems.pdf"));
        frxReport1().setPrintToFile(pdf);
        signIn().PrintPreview = false; // printed, into the file
        QStringList printed;
        f->dm.ShareConn().setCallObserver([&printed](const QString &method, const QJsonArray &params) {
            const QJsonArray p = params.at(0).toArray();
            if (method == QLatin1String("PR_Print"))
                printed << QStringLiteral("%1/%2/%3/%4").arg(p.at(0).toString(), p.at(1).toString(), p.at(3).toString(), p.at(4).toString());
        });
        auto w = openWindow();
        clickNode(*w, 1);
        const auto chooseStyle = [&w] {
            QTest::mouseClick(w->SpdPrint1, Qt::LeftButton);
            QVERIFY(w->PM_Print);
            QAction *style = nullptr;
            for (QAction *a : w->PM_Print->actions())
                if (a->text() == QStringLiteral("应收应付清单"))
                    style = a;
            QVERIFY(style);
            w->PM_Print->hide();
            style->trigger();
        };
        {
            xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1601403"));
            xh::test::Boxes boxes;
            chooseStyle();
            QCOMPARE(boxes.shown, QStringList(CounteractRefusal(QStringLiteral("未结应收应付"), QStringLiteral("打印"))));
            QVERIFY(printed.isEmpty());
            ChargeFixture::asAdministrator();
        }
        xh::test::Boxes boxes;
        chooseStyle();
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(printed, QStringList(QStringLiteral("7/1/0/a.customer=1") + CounteractOpenScope));
        QVERIFY(QFileInfo(pdf).size() > 0);
        f->dm.ShareConn().setCallObserver({});
    }

    // A salesman of 未结应收应付 held by 查看往来余款 (2001602) sees whom to collect from: every
    // partner in use with something open, as the books hold it, his 应收款, 应付款 and 往来余款
    // blank and so their totals; a click on 往来测试 lists his receivables with what is open of each, as the receipt
    // windows show it him. (The session stays his; the next test signs in its own.)
    void aSalesmanUnderTheBalanceRestrictionSeesWhomToCollectFrom()
    {
        QList<qint64> open;
        for (const QString &id : f->scalar(QStringLiteral("select group_concat(companyid) from (select distinct x.companyid from ac_counteract x "
                                                        "join aa_company c on c.companyid = x.companyid where x.totalamt <> x.referamt "
                                                        "and c.useflag = 0 order by x.companyid)"))
                                     .toString()
                                     .split(QLatin1Char(','), Qt::SkipEmptyParts))
            open << id.toLongLong();
        QVERIFY(open.contains(ChargeFixture::Partner) && open.contains(ChargeFixture::Partner2) && open.contains(Outsourcer));
        f->signInAsOperator(QStringLiteral("业务员甲"), 73, QStringLiteral("业务组"), {QStringLiteral("1601403"), QStringLiteral("2001602")});
        auto w = openWindow();
        QList<qint64> listed = keysOf(*w);
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, open);
        for (int r = 0; r < w->listRowCount(); ++r)
            for (const char *figure : {"ar", "ap", "balance"})
                QVERIFY2(w->fieldValue(r, QString::fromLatin1(figure)).isNull(), figure);
        // Their totals are no figure either: blank under the list and in the status bar.
        for (const char *figure : {"ar", "ap", "balance"})
            QCOMPARE(w->TotalsBar->texts().value(w->ColumnSlots.indexOf(QString::fromLatin1(figure))), QString());
        QCOMPARE((QStringList{w->StatusBar1->panelText(2), w->StatusBar1->panelText(3), w->StatusBar1->panelText(4)}),
                 (QStringList{QStringLiteral("合计应收款："), QStringLiteral("合计应付款："), QStringLiteral("合计余款：")}));
        const int row = rowOf(*w, ChargeFixture::Partner);
        const QModelIndex cell = w->ListView1->model()->index(row, 1);
        w->ListView1->scrollTo(cell);
        QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {}, w->ListView1->visualRect(cell).center());
        QCOMPARE(w->SelectedCompanyId(), qint64(ChargeFixture::Partner));
        QCOMPARE(w->ItemPages->currentWidget(), static_cast<QWidget *>(w->Receivables));
        QStringList items;
        for (int r = 0; r < w->Receivables->listRowCount(); ++r)
            items << amountOf(*w->Receivables, r, QStringLiteral("by_shouldamt"));
        items.sort();
        QCOMPARE(items, (QStringList{QStringLiteral("10"), QStringLiteral("200")}));
        // What is open of his items is his to see, and so is its total.
        const QString itemsTotal = w->Receivables->TotalsBar->texts().value(w->Receivables->ColumnSlots.indexOf(QStringLiteral("by_shouldamt")));
        QCOMPARE(xh::Money::parse(itemsTotal), std::optional<xh::Money>(xh::Money::whole(210)));
    }

    // Signed in as an operator held by 2002102 (outsourcers hidden): no outsourcer under 全部,
    // none under 外协, none by a search, and none of their items. (Last: the session stays his.)
    void aRestrictedOperatorSeesNoOutsourcer()
    {
        f->signInAsOperator(QStringLiteral("会计"), 72, QStringLiteral("会计组"), {QStringLiteral("1601403"), QStringLiteral("2002102")});
        auto w = openWindow();
        QVERIFY(rowOf(*w, ChargeFixture::Partner) >= 0);
        QVERIFY(rowOf(*w, Outsourcer) < 0);
        for (int r = 0; r < w->listRowCount(); ++r)
            QCOMPARE(f->scalar(QStringLiteral("select outflag from aa_company where companyid=?1"), {w->keyAt(r)}).toInt(), 0);
        clickNode(*w, 3);
        QCOMPARE(w->listRowCount(), 0);
        QCOMPARE(w->StatusBar1->panelText(3), QStringLiteral("合计应付款：0"));
        QCOMPARE(w->Receivables->listRowCount() + w->Payables->listRowCount(), 0);
        w->ComboBox1->setCurrentIndex(CounteractByCode);
        ChargeFixture::typeInto(w->Edit1, QStringLiteral("WX7103"));
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        QCOMPARE(w->listRowCount(), 0);
        w->ApplyListCondition(QStringLiteral("a.outflag=1 or 1=1"));
        QVERIFY(rowOf(*w, ChargeFixture::Partner) >= 0);
        QVERIFY(rowOf(*w, Outsourcer) < 0);
    }
};

QTEST_MAIN(TstAcCounteractQuery1)
#include "tst_accounteract_query1.moc"
