// 收款开单 / 付款开单 saving against the real server on loopback (its rules for receipts and
// payments, the books at the audit): a receipt of two lines with a discount saved and audited
// in one request, its open items settled and its account moved as the server says; a saved
// bill that settles nothing before its audit; a refused bill that the server did not keep,
// whose retry stores the header as then corrected and its lines once; 应收款 "100" against
// lines of 100 sent, and "100.00" too (compared as figures); lines added through the picker 选择单据 (each item once) and
// 业务明细 opening a line's source.
#include "chargefixture.h"
#include "modal.h"

#include "client/accounts/receipts/Ac_counteract_select1.h"
#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "printedtexts.h"

#include <QAction>
#include <QSqlQuery>
#include <QPushButton>
#include <QToolButton>

using namespace xh::client;
using xh::test::ChargeFixture;

class TstAcChargeSave : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;

    // What is still open of an item, read through the server (v_ac_counteract); nothing when
    // it is settled whole (the view shows open items only).
    std::optional<double> openOf(qint64 item)
    {
        const std::optional<xh::DataSet> rows =
            FetchDataSet(0, QStringLiteral("v_ac_counteract a"), QStringLiteral("*"), QStringLiteral("counteractid asc"), 1,
                         QStringLiteral("counteractid=") + QString::number(item));
        if (!rows || rows->rowCount() == 0)
            return std::nullopt;
        return rows->value(0, QStringLiteral("by_shouldamt")).toDouble();
    }
    qint64 lastBill() { return f->scalar(QStringLiteral("select coalesce(max(chargeid), 0) from ac_charge")).toLongLong(); }
    // The RecID of the print style 付款单 (3/1).
    static int PaymentStyle()
    {
        QSqlQuery q(ShareDM1->printDb());
        if (!q.exec(QStringLiteral("select RecID from PrintConfig where flag1=3 and flag2=1 order by defaultstyle asc")) || !q.next())
            return 0;
        return q.value(0).toInt();
    }
    double accountAmount(int account)
    {
        return f->scalar(QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=?1"), {account}).toDouble();
    }

private slots:
    void initTestCase() { f = std::make_unique<ChargeFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        ChargeFixture::asAdministrator();
        signIn().DefaultPrint = false;
    }

    // 审核 on a new receipt: one request saving and auditing it; the bill as typed, its two
    // lines, the first item settled whole and 20 of the second, the account up by 实收.
    void aReceiptSavedAndAudited()
    {
        const qint64 a = f->openItem(ChargeFixture::Partner, 0, "100");
        const qint64 b = f->openItem(ChargeFixture::Partner, 0, "50");
        const double bank = accountAmount(2);
        auto form = f->openForm(0);
        xh::test::Boxes boxes;
        f->observeSaves();
        ChargeFixture::choosePartner(*form);
        QCOMPARE(form->AddOpenItems({a, b}), 2);
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("120"));
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton); // 100 and 20
        ChargeFixture::typeInto(form->Edit5, QStringLiteral("10"));
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"120", "10", "110"}));
        form->setLookupValue(form->BoxChargeaccount, 2, QStringLiteral("工商银行基本户"));
        form->Edit2->setText(QStringLiteral("O'Neil 八月"));
        form->Edit9->setText(QStringLiteral("记-12"));
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(f->saves.size(), 1);
        const QJsonArray header = f->saves[0].at(0).toArray();
        QCOMPARE(header.at(0).toString(), QStringLiteral("3"));
        QCOMPARE(header.at(1).toString(), QStringLiteral("0"));
        QCOMPARE(header.at(2).toString(), QStringLiteral("1"));
        QCOMPARE(header.at(8).toString(), QStringLiteral("1"));
        QCOMPARE(f->saves[0].at(1).toArray(), (QJsonArray{QStringLiteral("2")}));

        const qint64 bill = lastBill();
        const xh::DataSet stored = f->db().query(
            QStringLiteral("select billtype, chargetype, billstate, companyid, aramt, discamt, factaramt, chargeaccountid, remark, docno, "
                           "billcode from ac_charge where chargeid=?1"),
            {bill});
        QCOMPARE(stored.rows.size(), 1);
        const QVariantList &r = stored.rows[0];
        QCOMPARE(r.value(0).toInt(), 0);
        QCOMPARE(r.value(1).toInt(), 0);
        QCOMPARE(r.value(2).toInt(), 1);
        QCOMPARE(r.value(3).toInt(), ChargeFixture::Partner);
        QCOMPARE(r.value(4).toDouble(), 120.0);
        QCOMPARE(r.value(5).toDouble(), 10.0);
        QCOMPARE(r.value(6).toDouble(), 110.0);
        QCOMPARE(r.value(7).toInt(), 2);
        QCOMPARE(r.value(8).toString(), QStringLiteral("O'Neil 八月"));
        QCOMPARE(r.value(9).toString(), QStringLiteral("记-12"));
        QVERIFY(!r.value(10).toString().isEmpty());
        QCOMPARE(f->db().query(QStringLiteral("select counteractid, amt from ac_chargedetail where chargeid=?1 order by chargedetailid"), {bill}).rows,
                 (QList<QVariantList>{{a, 100}, {b, 20}}));
        // The books at the audit: the items as the server now shows them, the account moved.
        QCOMPARE(openOf(a), std::nullopt);
        QCOMPARE(openOf(b), std::optional<double>(30));
        QCOMPARE(accountAmount(2), bank + 110);
        // The window starts the next bill.
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->CompanyId, 0);
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"0", "0", "0"}));
    }

    // 保存新增 stores the bill unaudited: no item is settled until the audit.
    void aSavedBillSettlesNothingYet()
    {
        const qint64 a = f->openItem(ChargeFixture::Partner, 1, "80");
        auto form = f->openForm(1);
        xh::test::Boxes boxes;
        ChargeFixture::choosePartner(*form);
        form->AddOpenItems({a});
        ChargeFixture::typeLineAmount(*form, 0, QStringLiteral("80"));
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("80"));
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        const qint64 bill = lastBill();
        QCOMPARE(f->scalar(QStringLiteral("select billtype || '/' || chargetype || '/' || billstate || '/' || apamt || '/' || factapamt "
                                          "from ac_charge where chargeid=?1"),
                           {bill})
                     .toString(),
                 QStringLiteral("1/2/0/80/80"));
        QCOMPARE(openOf(a), std::optional<double>(80));
    }

    // A bill the server refuses is not kept (it answers id 0): the next 保存 sends the whole
    // bill again as it then stands; the header corrected is what is stored, its lines once.
    void aRefusedBillIsSentWholeAgain()
    {
        const qint64 a = f->openItem(ChargeFixture::Partner, 0, "60");
        f->db().exec(QStringLiteral("insert into aa_chargeaccount (chargeaccountid, tablecode, name, namecode, typeflag) values "
                                    "(77, '77', '临时账户', 'LSZH', 1)"));
        const int before = f->count(QStringLiteral("ac_charge"));
        auto form = f->openForm(0);
        xh::test::Boxes boxes;
        f->observeSaves();
        ChargeFixture::choosePartner(*form);
        form->AddOpenItems({a});
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("60"));
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        form->BoxChargeaccount->setFocus();
        xh::test::typeText(form->BoxChargeaccount, QStringLiteral("LSZH"));
        QTest::keyClick(form->BoxChargeaccount, Qt::Key_Return);
        QCOMPARE(form->ChargeAccountId, 77);
        form->Edit2->setText(QStringLiteral("第一次"));
        // The account goes meanwhile.
        f->db().exec(QStringLiteral("delete from aa_chargeaccount where chargeaccountid=77"));
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("该结算账户不存在，请重新选择！")});
        QCOMPARE(f->count(QStringLiteral("ac_charge")), before);
        QCOMPARE(form->BillId, 0);
        QCOMPARE(QApplication::focusWidget(), form->Edit3);
        QCOMPARE(form->ClientDataSet2->recordCount(), 1); // everything typed is kept
        QCOMPARE(openOf(a), std::optional<double>(60));

        // Corrected: another account and remark; sent again as a new bill with its line.
        boxes.shown.clear();
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        form->Edit2->setText(QStringLiteral("改正后"));
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(f->saves.size(), 2);
        const QJsonArray retry = f->saves[1].at(0).toArray();
        QCOMPARE(retry.at(2).toString(), QStringLiteral("1"));
        QCOMPARE(retry.at(3).toString(), QStringLiteral("0"));
        QCOMPARE(f->count(QStringLiteral("ac_charge")), before + 1);
        const qint64 bill = lastBill();
        QCOMPARE(f->scalar(QStringLiteral("select chargeaccountid || '/' || remark || '/' || billstate from ac_charge where chargeid=?1"), {bill})
                     .toString(),
                 QStringLiteral("1/改正后/1"));
        QCOMPARE(f->count(QStringLiteral("ac_chargedetail"), QStringLiteral("chargeid=%1").arg(bill)), 1);
        QCOMPARE(f->count(QStringLiteral("ac_chargedetail"), QStringLiteral("counteractid=%1").arg(a)), 1);
        QCOMPARE(openOf(a), std::nullopt);
    }

    // 应收款 is compared with the lines' sum as a figure, however it was typed: " 1000.5 ",
    // "1000.50" and "1,000.5" against a line of 1000.5 are stored as 1000.5; 1000.4 is refused
    // before anything is sent ("收款金额与单据明细不符，…"), and typed over it is stored.
    void theAmountIsComparedAsAFigure_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("blanks around it") << " 1000.5 ";
        QTest::newRow("a trailing zero") << "1000.50";
        QTest::newRow("grouped in thousands") << "1,000.5";
        QTest::newRow("as the sum reads") << "1000.5";
    }
    void theAmountIsComparedAsAFigure()
    {
        QFETCH(QString, typed);
        const qint64 a = f->openItem(ChargeFixture::Partner, 0, "1000.5");
        auto form = f->openForm(0);
        xh::test::Boxes boxes;
        f->observeSaves();
        ChargeFixture::choosePartner(*form);
        form->AddOpenItems({a});
        ChargeFixture::typeLineAmount(*form, 0, QStringLiteral("1000.5"));
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("1000.4"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("收款金额与单据明细不符，请修改单据明细中的本次结算！")});
        QVERIFY(f->saves.isEmpty());
        boxes.shown.clear();
        ChargeFixture::typeInto(form->Edit3, typed);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(f->saves.size(), 1);
        QCOMPARE(f->scalar(QStringLiteral("select aramt || '/' || (select group_concat(amt) from ac_chargedetail d where d.chargeid = c.chargeid) "
                                          "from ac_charge c where chargeid=?1"),
                           {lastBill()})
                     .toString(),
                 QStringLiteral("1000.5/1000.5"));
    }

    // Figures typed grouped in thousands are read as meant and stored as such: a line's 本次结算
    // "1,200" and 应收款 "1,200" less 优惠金额 0.5 store 1200, 0.5 and 1199.5, the line 1200; a
    // saved 应收款 of 0 is refused ("应收金额不能小于等于零！", the focus in 应收款) before anything is
    // sent.
    void figuresGroupedInThousandsAreStoredAsMeant()
    {
        const qint64 a = f->openItem(ChargeFixture::Partner, 0, "1500");
        auto form = f->openForm(0);
        xh::test::Boxes boxes;
        f->observeSaves();
        ChargeFixture::choosePartner(*form);
        form->AddOpenItems({a});
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("应收金额不能小于等于零！")});
        QCOMPARE(QApplication::focusWidget(), form->Edit3);
        QVERIFY(f->saves.isEmpty());
        boxes.shown.clear();
        ChargeFixture::typeLineAmount(*form, 0, QStringLiteral("1,200"));
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("1,200"));
        ChargeFixture::typeInto(form->Edit5, QStringLiteral("0.5"));
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"1200", "0.5", "1199.5"}));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(f->saves.size(), 1);
        QCOMPARE(f->scalar(QStringLiteral("select aramt || '/' || discamt || '/' || factaramt || '/' || "
                                          "(select group_concat(amt) from ac_chargedetail d where d.chargeid = c.chargeid) "
                                          "from ac_charge c where chargeid=?1"),
                           {lastBill()})
                     .toString(),
                 QStringLiteral("1200/0.5/1199.5/1200"));
    }

    // An advance saves without lines; audited, the partner's advance becomes his open payable.
    void anAdvanceReceipt()
    {
        auto form = f->openForm(0);
        xh::test::Boxes boxes;
        ChargeFixture::choosePartner(*form, ChargeFixture::Partner2);
        form->BoxBillType->setCurrentIndex(1);
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("300"));
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(f->scalar(QStringLiteral("select chargetype || '/' || billstate from ac_charge where chargeid=?1"), {lastBill()}).toString(),
                 QStringLiteral("1/1"));
        QCOMPARE(f->scalar(QStringLiteral("select balance from aa_company where companyid=?1"), {ChargeFixture::Partner2}).toDouble(), 300.0);
    }

    // Without the right to add (1600104) nothing is saved: the refusal names the window.
    void theRightToSave()
    {
        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1600103"));
        auto form = f->openForm(0);
        xh::test::Boxes boxes;
        f->observeSaves();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown,
                 (QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->收款开单中添加【新增】权限！"),
                              QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->收款开单中添加【审核】权限！")}));
        QVERIFY(f->saves.isEmpty());
        // Without the print right 打印单据 is off and unticked.
        QVERIFY(!form->CheckBoxPrint->isEnabled());
        QVERIFY(!form->CheckBoxPrint->isChecked());
    }

    // 新增 through 选择单据: the partner's items of the bill's side; the ticked ones become
    // lines at 0 after those there, an item already among them once.
    void linesFromThePicker()
    {
        const qint64 a = f->openItem(ChargeFixture::Partner2, 0, "11");
        const qint64 b = f->openItem(ChargeFixture::Partner2, 0, "22");
        f->openItem(ChargeFixture::Partner2, 1, "33"); // a payable: not offered to a receipt
        auto form = f->openForm(0);
        ChargeFixture::choosePartner(*form, ChargeFixture::Partner2);
        form->AddOpenItems({b});
        bool seen = false;
        int offered = 0;
        xh::test::whenModalOpens<TForm_AC_Counteract_Select1>(
            [&](TForm_AC_Counteract_Select1 *p) {
                QCOMPARE(p->CompanyId, qint64(ChargeFixture::Partner2));
                QCOMPARE(p->BillType, 0);
                offered = p->List->listRowCount();
                for (int r = 0; r < offered; ++r)
                    p->List->setTicked(r, true);
                QTest::mouseClick(p->ToolButton1, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(offered, 2);
        QCOMPARE(ChargeFixture::lineItems(*form), (QList<qint64>{b, a}));
        QCOMPARE(ChargeFixture::lineAmounts(*form), (QList<double>{0, 0}));

        // Closed without 确定: nothing added.
        xh::test::closeOpenItemPickerUnconfirmed(&seen);
        form->AddOpenItems({});
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
    }

    // 保存新增 reached by its accelerator (the button clicked, the focus kept) while 优惠金额 is still empty: the amounts are
    // checked at the save as leaving them would (the empty discount is sent as 0).
    void theAmountsAreCheckedAtTheSave()
    {
        const qint64 a = f->openItem(ChargeFixture::Partner, 0, "45");
        auto form = f->openForm(0);
        xh::test::Boxes boxes;
        f->observeSaves();
        ChargeFixture::choosePartner(*form);
        form->AddOpenItems({a});
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("45"));
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        ChargeFixture::typeInto(form->Edit5, QString());
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"45", "", "45"}));
        QCOMPARE(QApplication::focusWidget(), form->Edit5);
        form->BitBtn1->click(); // as its accelerator does: 优惠金额 is never left
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(f->saves.size(), 1);
        QVERIFY(f->saves[0].at(0).toArray().at(6).toString().contains(QStringLiteral("',45,0,45,")));
        QCOMPARE(f->scalar(QStringLiteral("select discamt from ac_charge where chargeid=?1"), {lastBill()}).toDouble(), 0.0);
    }

    // 打印单据 ticked (an operator printing by default): the stored bill is printed with the
    // style chosen, a receipt's (3/0).
    void aStoredBillIsPrintedWhenTicked()
    {
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        frxReport1().setPrintToFile(f->appDir.filePath(QStringLiteral("charge.pdf")));
        signIn().DefaultPrint = true;
        const qint64 a = f->openItem(ChargeFixture::Partner, 0, "25");
        QStringList printed;
        f->dm.ShareConn().setCallObserver([&printed](const QString &method, const QJsonArray &params) {
            const QJsonArray p = params.at(0).toArray();
            if (method == QLatin1String("PR_Print"))
                printed << p.at(0).toString() + QLatin1Char('/') + p.at(1).toString() + QLatin1Char('/') + p.at(3).toString();
        });
        auto form = f->openForm(0);
        QVERIFY(form->CheckBoxPrint->isChecked());
        QVERIFY(form->BoxPrintStyle->count() > 0);
        QCOMPARE(form->BoxPrintStyle->currentText(), QStringLiteral("收款单"));
        xh::test::Boxes boxes;
        ChargeFixture::choosePartner(*form);
        form->AddOpenItems({a});
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("25"));
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QVERIFY(!printed.isEmpty());
        QCOMPARE(printed.first(), QStringLiteral("3/0/%1").arg(lastBill()));
        f->dm.ShareConn().setCallObserver({});
        signIn().DefaultPrint = false;
    }

    // What a printed receipt or payment says of its items: 已结算 is what was settled before the
    // bill, not what its own audit settled. A payment of 1000 on an item of 5366 of which 2000
    // were paid before prints 已结算 2,000.00 and 本次 1,000.00; the first payment, printed again
    // afterwards, still 0; a receipt of 600 on an item of 650 prints 0. Nothing on the paper is
    // cut off or runs into the next box.
    void aPrintedBillShowsWhatWasSettledBeforeIt()
    {
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        frxReport1().setPrintToFile(f->appDir.filePath(QStringLiteral("settled.pdf")));
        const qint64 payable = f->openItem(ChargeFixture::Partner2, 1, "5366");
        const qint64 receivable = f->openItem(ChargeFixture::Partner, 0, "650");
        xh::test::Boxes boxes;
        // One bill of the kind on the item, audited, printed when print is set: its line as the
        // report engine had it ("已结算/本次"), and the texts cut off on the paper.
        const auto settle = [&](int kind, qint64 item, const char *amount, bool print) {
            signIn().DefaultPrint = print;
            auto form = f->openForm(kind);
            ChargeFixture::choosePartner(*form, kind == 0 ? ChargeFixture::Partner : ChargeFixture::Partner2);
            form->AddOpenItems({item});
            ChargeFixture::typeInto(form->Edit3, QString::fromLatin1(amount));
            QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
            form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            signIn().DefaultPrint = false;
            return lastBill();
        };
        const auto printedLine = [&] {
            xh::data::ClientDataSet &lines = f->dm.CltPrint(2);
            lines.first();
            return BillMoney::storedMoney(lines.asFloat(QStringLiteral("by_referamt"))).toString() + QLatin1Char('/') +
                   BillMoney::storedMoney(lines.asFloat(QStringLiteral("amt"))).toString();
        };
        const qint64 first = settle(1, payable, "2000", false);
        settle(1, payable, "1000", true);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(printedLine(), QStringLiteral("2000/1000"));
        QVERIFY(xh::test::printedText(frxReport1().preparedPages()).contains(QStringLiteral("2,000.00")));
        QCOMPARE(xh::test::clippedTexts(frxReport1().preparedPages()), QStringList());

        PrintBill(false, first, QString(), PaymentStyle());
        QCOMPARE(printedLine(), QStringLiteral("0/2000"));

        settle(0, receivable, "600", true);
        QCOMPARE(printedLine(), QStringLiteral("0/600"));
        QCOMPARE(xh::test::clippedTexts(frxReport1().preparedPages()), QStringList());
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
    }

    // 业务明细 and a double click on a line open its source document through the router:
    // here an opening item (期初应收) of the viewer registered for it.
    void theSourceOfALine()
    {
        const qint64 a = f->openItem(ChargeFixture::Partner, 0, "9");
        auto form = f->openForm(0);
        ChargeFixture::choosePartner(*form);
        form->AddOpenItems({a});
        const qint64 source = form->ClientDataSet2->value(QStringLiteral("by_referbillid")).toLongLong();
        QVERIFY(source > 0);
        {
            xh::test::Boxes boxes; // no viewer for it yet
            form->N5->trigger();
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("业务明细不存在！")});
        }
        QList<qint64> opened;
        Forms().addOpener(SourceBillTable(19), {OpenMode::ViewOnly}, [&opened](const OpenRequest &r) {
            opened << r.id;
            return 0;
        });
        form->N5->trigger();
        form->DBGridEh2->lineDoubleClicked(QStringLiteral("by_billcode"), 0);
        Forms().remove(SourceBillTable(19));
        QCOMPARE(opened, (QList<qint64>{source, source}));
    }
};

QTEST_MAIN(TstAcChargeSave)
#include "tst_acchargesave.moc"
