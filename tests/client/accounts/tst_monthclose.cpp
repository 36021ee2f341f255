// A shop's money of one month, closed in the client as its bookkeeper does it, against a real
// server on loopback with a real SQLite file. Each step is one slot, run in order; each bill is
// written in its own window (its fields filled, its buttons clicked), audited there and printed
// (to a PDF, the report engine's data and layout checked: the bill's own figures, nothing cut
// off). What the books must say after each step is worked out from the bills themselves.
//
//   The shop's partners: 宏达商贸 and 星光影楼 (customers), 恒发材料 (a supplier); its accounts
//   现金 (1) and 工商银行基本户 (2).
//   1. Two orders settled before the money work: 宏达商贸's 门头招牌 of 1000 and 星光影楼's 展板
//      of 650, each now a receivable.
//   2. 收款开单: 宏达商贸 pays 600 into 现金 for 650 of his order, 50 given as discount; 星光影楼 pays
//      380 into the bank for 400 of hers, 20 discount.
//   3. 收款开单 预收款: 宏达商贸 pays 200 ahead into 现金. 付款开单 预付款: the shop pays 恒发材料 300
//      ahead from the bank.
//   4. 应收应付对冲开单: 宏达商贸's advance (200) set against what he still owes for his order.
//   5. 账户转账开单: 500 from 现金 to the bank. 其它收入: 废料收入 80 into 现金. 费用开支: 水电费 230.5
//      from the bank.
//   6. 员工借款开单: 张业务 borrows 800 from 现金, pays 300 back into it.
//   7. 补充应收应付开单: 恒发材料 owes 120 (其它应收).
//   8. 收付款查询: 星光影楼's receipt unaudited; every figure it moved is back, nothing else moves.
//   9. The month's reports: 收支月报表, 收入费用汇总表 and 账户流水表 hold the sums over these bills.
#include "cashbills.h"
#include "chargefixture.h"
#include "modal.h"
#include "moneybooks.h"
#include "printedtexts.h"
#include "reportrows.h"

#include "client/accounts/cash/Ac_bankmove.h"
#include "client/accounts/cash/Ac_cash.h"
#include "client/accounts/loans/Ac_loan.h"
#include "client/accounts/loans/Ac_rebate.h"
#include "client/accounts/offsets/Ac_income.h"
#include "client/accounts/receipts/Ac_charge_query1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/report/ReportFrame.h"
#include "client/frames/report/ReportRules.h"
#include "client/pickers/PartnerHeader.h"
#include "client/reports/MoneyReports.h"
#include "testday.h"

#include <QCheckBox>
#include <QHash>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace xh::client;
using xh::Money;
using xh::test::ChargeFixture;

namespace {

Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// What a bill did to an account: what came in (and the discount given on it), what went out.
struct Movement {
    QString bill;
    int account = 0;
    Money in, discount, out;
};

} // namespace

class TstMonthClose : public QObject {
    Q_OBJECT

private:
    static constexpr int Cash = 1, Bank = 2;
    static constexpr int Hongda = 7201, Xingguang = 7202, Hengfa = 7203;

    std::unique_ptr<ChargeFixture> f;
    QList<Movement> moves;       // every audited bill's movements, in the order written
    QHash<int, Money> opening;   // each account's balance before the month's bills
    // What the month's reports showed before them (the demo's own bills of the month): this
    // month's row of 收支月报表 by field, 收入费用汇总表 by item and field, 账户流水表's last
    // balance by account.
    QHash<QString, Money> monthBefore, itemsBefore, ledgerBefore;

    static int monthRow(const ReportFrame &frame)
    {
        const QDate today = xh::test::testDay();
        for (int r = 0; r < frame.rowCount(); ++r)
            if (frame.rowKeys(r).value(0) == MonthText(today.year(), today.month()))
                return r;
        return -1;
    }
    static Money cellOf(const ReportFrame &frame, int row, const QString &field)
    {
        return row < 0 ? Money() : xh::test::ReportAmount(xh::test::ReportCell(frame, row, field));
    }
    static QStringList monthFields() { return {"inamt", "indiscamt", "infactamt", "outamt", "outdiscamt", "outfactamt", "netamt"}; }
    // 收支月报表 as the window shows it: this month's row.
    static QHash<QString, Money> monthReport()
    {
        ReportFrame frame(MonthlyCashReport());
        frame.show();
        QHash<QString, Money> out;
        const int row = monthRow(frame);
        for (const QString &field : monthFields())
            out[field] = cellOf(frame, row, field);
        return out;
    }
    // 收入费用汇总表 over the whole period: "item field" → amount.
    static QHash<QString, Money> itemReport()
    {
        ReportFrame frame(IncomeExpenseSummary());
        frame.conditionBox(QStringLiteral("CheckBox1"))->setChecked(false);
        frame.show();
        QTest::mouseClick(frame.SpeedButton3, Qt::LeftButton);
        QHash<QString, Money> out;
        for (int r = 0; r < frame.rowCount(); ++r) {
            if (frame.isTotalRow(r))
                continue;
            const QString item = xh::test::ReportCell(frame, r, QStringLiteral("name"));
            for (const char *field : {"inamt", "outamt", "netamt"})
                out[item + QLatin1Char(' ') + QLatin1String(field)] = cellOf(frame, r, QString::fromLatin1(field));
        }
        return out;
    }
    // 账户流水表: each account's balance after its last movement, and the movements listed.
    static QHash<QString, Money> ledgerReport(int *rows = nullptr)
    {
        ReportFrame frame(AccountLedger());
        frame.show();
        QHash<QString, Money> out;
        for (int r = 0; r < frame.rowCount(); ++r)
            out[xh::test::ReportCell(frame, r, QStringLiteral("by_chargeaccount"))] = cellOf(frame, r, QStringLiteral("balance"));
        if (rows)
            *rows = frame.rowCount();
        return out;
    }
    int ledgerRowsBefore = 0;
    qint64 orderHongda = 0, orderXingguang = 0; // the orders' receivables (counteractid)
    qint64 advanceHongda = 0, advanceHengfa = 0; // the advances' open items
    qint64 receiptXingguang = 0;

    // The books' figures: each account's balance, each open item's settled part, each
    // partner's ar, ap and 往来余款, by name.
    QMap<QString, Money> figures()
    {
        QMap<QString, Money> out;
        const auto put = [&](const QString &sql) {
            for (const QVariantList &r : f->db().query(sql).rows)
                out[r[0].toString()] = Money::fromStored(r[1]).value_or(Money());
        };
        put(QStringLiteral("select 'account ' || chargeaccountid, amt from v_aa_chargeaccount"));
        put(QStringLiteral("select 'item ' || counteractid, referamt from ac_counteract"));
        put(QStringLiteral("select 'ar ' || companyid, ar from aa_company"));
        put(QStringLiteral("select 'ap ' || companyid, ap from aa_company"));
        put(QStringLiteral("select 'balance ' || companyid, balance from aa_company"));
        return out;
    }
    Money balanceOf(int account) { return figures().value(QStringLiteral("account %1").arg(account)); }
    Money settledOf(qint64 item) { return figures().value(QStringLiteral("item %1").arg(item)); }
    Money movedSoFar(int account) const
    {
        Money sum;
        for (const Movement &m : moves)
            if (m.account == account)
                sum += m.in - m.discount - m.out;
        return sum;
    }
    // Each account's balance is its opening amount and what the bills written so far moved
    // into and out of it.
    void accountsAgreeWithTheBills(const char *step)
    {
        for (const int account : {Cash, Bank})
            QVERIFY2(balanceOf(account) == opening.value(account) + movedSoFar(account),
                     qPrintable(QStringLiteral("%1: account %2 holds %3, the bills say %4 more than %5")
                                    .arg(QLatin1String(step))
                                    .arg(account)
                                    .arg(balanceOf(account).toString(), movedSoFar(account).toString(),
                                         opening.value(account).toString())));
    }
    qint64 last(const char *table, const char *key)
    {
        return f->scalar(QStringLiteral("select coalesce(max(%1), 0) from %2").arg(QLatin1String(key), QLatin1String(table))).toLongLong();
    }
    qint64 itemOf(const char *table, qint64 bill)
    {
        return f->scalar(QStringLiteral("select counteractid from ac_counteract where billtable=?1 and billid=?2"), {QString::fromLatin1(table), bill})
            .toLongLong();
    }

    // The print job of the bill just stored: its header's code on the paper, and nothing cut off.
    void printedWhole(const char *table, const char *key, qint64 bill)
    {
        const QString code = f->scalar(QStringLiteral("select billcode from %1 where %2=?1").arg(QLatin1String(table), QLatin1String(key)), {bill})
                                 .toString();
        QCOMPARE(f->dm.CltPrint(1).asString(QStringLiteral("billcode")), code);
        const QString paper = xh::test::printedText(frxReport1().preparedPages());
        QVERIFY2(paper.contains(code), qPrintable(paper));
        QCOMPARE(xh::test::clippedTexts(frxReport1().preparedPages()), QStringList());
        QCOMPARE(f->scalar(QStringLiteral("select printqty from %1 where %2=?1").arg(QLatin1String(table), QLatin1String(key)), {bill}).toInt(), 1);
    }
    // The settled-before and this-bill amounts of each printed line (data set 2 and, for an
    // offset, 3), "已结算/本次".
    QStringList printedLines(int set)
    {
        QStringList out;
        xh::data::ClientDataSet &lines = f->dm.CltPrint(set);
        for (lines.first(); !lines.eof(); lines.next())
            out << BillMoney::storedMoney(lines.asFloat(QStringLiteral("by_referamt"))).toString() + QLatin1Char('/') +
                       BillMoney::storedMoney(lines.asFloat(QStringLiteral("amt"))).toString();
        return out;
    }

    template <class Form>
    static void shown(Form &form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("the window did not become active");
    }
    // A receipt (kind 0) or payment (1) of the partner into or out of the account: settling the
    // item at amount less discount, or an advance of amount (no item); audited and printed.
    qint64 charge(int kind, int partner, qint64 item, const char *amount, const char *discount, int account)
    {
        TForm_AC_Charge form(kind);
        shown(form);
        if (!form.CheckBoxPrint->isChecked())
            qWarning("打印单据 is not ticked");
        if (item == 0) {
            form.BoxBillType->setFocus();
            QTest::keyClick(form.BoxBillType, Qt::Key_Down); // 预收款 / 预付款
        }
        if (!form.Partner->takePartner(partner))
            qWarning("the partner was not taken");
        ChargeFixture::typeInto(form.Edit3, QString::fromLatin1(amount));
        if (item != 0) {
            form.AddOpenItems({item});
            QTest::mouseClick(form.BitBtn5, Qt::LeftButton); // 自动分配
        }
        ChargeFixture::typeInto(form.Edit5, QString::fromLatin1(discount));
        form.setLookupValue(form.BoxChargeaccount, account, QString());
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton); // 审核 (the window then starts the next bill)
        return last("ac_charge", "chargeid");
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        // The figures as the books hold them (金额保留小数位数 自动): the rows are compared with
        // the books as they stand.
        signIn().AmtPoint = -1;
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, customer, provider) values "
                                    "(?1, 'KH201', '宏达商贸', 'HDSM', 1, 0), (?2, 'KH202', '星光影楼', 'XGYL', 1, 0), (?3, 'GY203', '恒发材料', 'HFCL', 0, 1)"),
                     {Hongda, Xingguang, Hengfa});
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        frxReport1().setPrintToFile(f->appDir.filePath(QStringLiteral("month.pdf")));
        ChargeFixture::asAdministrator();
        signIn().DefaultPrint = true; // every bill printed as it is stored
        // What the accounts hold and the reports show before the month's bills.
        for (const int account : {Cash, Bank})
            opening[account] = balanceOf(account);
        monthBefore = monthReport();
        itemsBefore = itemReport();
        ledgerBefore = ledgerReport(&ledgerRowsBefore);
    }
    void cleanupTestCase()
    {
        signIn().DefaultPrint = false;
        f.reset();
    }

    // 1. Two orders settled: each a receivable of its customer.
    void step1_twoOrdersSettled()
    {
        xh::test::MoneyBooks books(f->srv);
        orderHongda = itemOf("ss_service", books.orderSettled(Hongda, QStringLiteral("1000"), QStringLiteral("0"), 1));
        orderXingguang = itemOf("ss_service", books.orderSettled(Xingguang, QStringLiteral("650"), QStringLiteral("0"), 1));
        QVERIFY(orderHongda > 0 && orderXingguang > 0);
        QCOMPARE(figures().value(QStringLiteral("ar %1").arg(Hongda)), money("1000"));
        QCOMPARE(figures().value(QStringLiteral("ar %1").arg(Xingguang)), money("650"));
    }

    // 2. Each order received in part, with a discount: 650 of 1000 (600 paid, 50 discount) and
    //    400 of 650 (380 paid, 20 discount). The printout says what this receipt settled and
    //    that nothing was settled before it.
    void step2_theOrdersReceivedInPart()
    {
        xh::test::Boxes boxes;
        const qint64 r1 = charge(0, Hongda, orderHongda, "650", "50", Cash);
        moves << Movement{QStringLiteral("宏达商贸's receipt"), Cash, money("650"), money("50"), {}};
        printedWhole("ac_charge", "chargeid", r1);
        const QStringList printedR1 = printedLines(2);
        receiptXingguang = charge(0, Xingguang, orderXingguang, "400", "20", Bank);
        moves << Movement{QStringLiteral("星光影楼's receipt"), Bank, money("400"), money("20"), {}};
        printedWhole("ac_charge", "chargeid", receiptXingguang);
        QCOMPARE(printedR1, QStringList{QStringLiteral("0/650")});
        QCOMPARE(printedLines(2), QStringList{QStringLiteral("0/400")});
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(settledOf(orderHongda), money("650"));
        QCOMPARE(settledOf(orderXingguang), money("400"));
        QCOMPARE(figures().value(QStringLiteral("ar %1").arg(Hongda)), money("350"));
        accountsAgreeWithTheBills("receipts");
    }

    // 3. An advance received (宏达商贸, 200) and one paid (恒发材料, 300): each its own open item.
    void step3_advancesReceivedAndPaid()
    {
        xh::test::Boxes boxes;
        const qint64 advance = charge(0, Hongda, 0, "200", "0", Cash);
        printedWhole("ac_charge", "chargeid", advance);
        moves << Movement{QStringLiteral("宏达商贸's advance"), Cash, money("200"), {}, {}};
        advanceHongda = itemOf("ac_charge", advance);
        const qint64 payment = charge(1, Hengfa, 0, "300", "0", Bank);
        printedWhole("ac_charge", "chargeid", payment);
        moves << Movement{QStringLiteral("the advance to 恒发材料"), Bank, {}, {}, money("300")};
        advanceHengfa = itemOf("ac_charge", payment);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(figures().value(QStringLiteral("balance %1").arg(Hongda)), money("200"));
        QCOMPARE(figures().value(QStringLiteral("balance %1").arg(Hengfa)), money("-300"));
        accountsAgreeWithTheBills("advances");
    }

    // 4. 宏达商贸's advance set against his order: 对冲金额 200 typed, 自动分配 fills up to it. No
    //    money moves; his ar and ap both fall by 200. The paper shows each line's earlier part.
    void step4_theOffset()
    {
        xh::test::Boxes boxes;
        TForm_AC_Income form;
        shown(form);
        QVERIFY(form.Partner->takePartner(Hongda));
        form.AddOpenItems(0, {orderHongda});
        form.AddOpenItems(1, {advanceHongda});
        ChargeFixture::typeInto(form.Edit3, QStringLiteral("200"));
        QTest::mouseClick(form.BitBtn5, Qt::LeftButton);
        QCOMPARE(form.Edit3->text(), QStringLiteral("200"));
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        const qint64 offset = last("ac_income", "incomeid");
        printedWhole("ac_income", "incomeid", offset);
        QCOMPARE(printedLines(2), QStringList{QStringLiteral("650/200")});
        QCOMPARE(printedLines(3), QStringList{QStringLiteral("0/200")});
        QCOMPARE(settledOf(orderHongda), money("850"));
        QCOMPARE(settledOf(advanceHongda), money("200"));
        QCOMPARE(figures().value(QStringLiteral("ar %1").arg(Hongda)), money("150"));
        QCOMPARE(figures().value(QStringLiteral("balance %1").arg(Hongda)), Money());
        accountsAgreeWithTheBills("offset");
    }

    // 5. A transfer of 500 from 现金 to the bank, 废料收入 80 into 现金, 水电费 230.5 from the bank.
    void step5_transferIncomeAndExpense()
    {
        xh::test::Boxes boxes;
        {
            TForm_AC_Bankmove form;
            shown(form);
            form.setLookupValue(form.BoxOutChargeaccount, Cash, QStringLiteral("现金"));
            form.setLookupValue(form.BoxInChargeaccount, Bank, QStringLiteral("工商银行基本户"));
            ChargeFixture::typeInto(form.Edit4, QStringLiteral("500"));
            QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        }
        printedWhole("ac_bankmove", "bankmoveid", last("ac_bankmove", "bankmoveid"));
        moves << Movement{QStringLiteral("transfer out"), Cash, {}, {}, money("500")}
              << Movement{QStringLiteral("transfer in"), Bank, money("500"), {}, {}};
        const auto cashBill = [&](int kind, qint64 item, const char *name, const char *amount, int account) {
            TForm_AC_Cash form(kind);
            shown(form);
            QCOMPARE(form.AddChargeItems({{item, QString::fromUtf8(name)}}), 1);
            form.DBGridEh2->setFocus(Qt::OtherFocusReason);
            form.DBGridEh2->selectCell(0, QStringLiteral("amt"));
            for (const QChar c : QString::fromLatin1(amount))
                QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            form.setLookupValue(form.BoxChargeaccount, account, QString());
            QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
            printedWhole("ac_cash", "cashid", last("ac_cash", "cashid"));
        };
        cashBill(0, xh::test::CashBills::Scrap, "废料收入", "80", Cash);
        moves << Movement{QStringLiteral("废料收入"), Cash, money("80"), {}, {}};
        cashBill(1, xh::test::CashBills::Power, "水电费", "230.5", Bank);
        moves << Movement{QStringLiteral("水电费"), Bank, {}, {}, money("230.5")};
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        accountsAgreeWithTheBills("transfer, income and expense");
    }

    // 6. 张业务 borrows 800 from 现金 and pays 300 back into it.
    void step6_aLoanAndItsRepayment()
    {
        xh::test::Boxes boxes;
        for (const auto &[type, amount] : {std::pair{1, "800"}, std::pair{0, "300"}}) {
            TForm_AC_Loan form;
            shown(form);
            form.BoxBillType->setCurrentIndex(form.BoxBillType->findData(type));
            form.setLookupValue(form.BoxSalesman, 2, QStringLiteral("张业务"));
            form.setLookupValue(form.BoxChargeaccount, Cash, QStringLiteral("现金"));
            ChargeFixture::typeInto(form.Edit4, QString::fromLatin1(amount));
            QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
            printedWhole("ac_loan", "loanid", last("ac_loan", "loanid"));
        }
        moves << Movement{QStringLiteral("loan"), Cash, {}, {}, money("800")} << Movement{QStringLiteral("repayment"), Cash, money("300"), {}, {}};
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        accountsAgreeWithTheBills("loan");
    }

    // 7. 恒发材料 owes 120 more (其它应收): his open item, no money.
    void step7_aSupplementaryReceivable()
    {
        xh::test::Boxes boxes;
        TForm_AC_Rebate form;
        shown(form);
        form.RadioButton1->click();
        form.BoxBillType->setCurrentIndex(form.BoxBillType->findData(20));
        QVERIFY(form.Partner->takePartner(Hengfa));
        ChargeFixture::typeInto(form.Edit7, QStringLiteral("120"));
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        const qint64 bill = last("ac_rebate", "rebateid");
        printedWhole("ac_rebate", "rebateid", bill);
        QCOMPARE(f->scalar(QStringLiteral("select billtype || '/' || chargetype || '/' || totalamt from ac_counteract where billtable='ac_rebate' and billid=?1"),
                           {bill})
                     .toString(),
                 QStringLiteral("0/20/120"));
        // What he owes: the advance paid him and this.
        QCOMPARE(figures().value(QStringLiteral("ar %1").arg(Hengfa)), money("420"));
        accountsAgreeWithTheBills("supplementary receivable");
    }

    // 8. 星光影楼's receipt unaudited in 收付款查询: the bank gives back 380, her order is open by
    //    400 again, her ar is 650 again; no other figure moves.
    void step8_aReceiptUnauditedEveryFigureBack()
    {
        const QMap<QString, Money> before = figures();
        auto w = xh::test::OpenMoneyQuery<TForm_AC_Charge_Query1>(4);
        int row = -1;
        for (int r = 0; r < w->listRowCount(); ++r)
            if (w->keyAt(r) == receiptXingguang)
                row = r;
        QVERIFY(row >= 0);
        w->setTicked(row, true);
        xh::test::Boxes boxes;
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn2")), Qt::LeftButton); // 反审核
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定反审核？")});
        QCOMPARE(f->scalar(QStringLiteral("select billstate from ac_charge where chargeid=?1"), {receiptXingguang}).toInt(), 0);
        QMap<QString, Money> expected = before;
        expected[QStringLiteral("account %1").arg(Bank)] -= money("380");
        expected[QStringLiteral("item %1").arg(orderXingguang)] -= money("400");
        expected[QStringLiteral("ar %1").arg(Xingguang)] += money("400");
        const QMap<QString, Money> after = figures();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: %2, expected %3").arg(it.key(), after.value(it.key()).toString(), it.value().toString())));
        QCOMPARE(after.size(), expected.size());
        moves.removeIf([](const Movement &m) { return m.bill == QStringLiteral("星光影楼's receipt"); });
        accountsAgreeWithTheBills("the receipt unaudited");
    }

    // 9. The month's reports grew by the sums over the bills written (the unaudited receipt in
    //    none): 收支月报表's row of this month, 收入费用汇总表's two items, 账户流水表's balances
    //    and movements.
    void step9_theMonthsReports()
    {
        Money in, discount, out;
        for (const Movement &m : moves) {
            in += m.in;
            discount += m.discount;
            out += m.out;
        }
        const QHash<QString, Money> month = monthReport();
        const auto grew = [&](const char *field) { return month.value(QString::fromLatin1(field)) - monthBefore.value(QString::fromLatin1(field)); };
        QCOMPARE(grew("inamt"), in);
        QCOMPARE(grew("indiscamt"), discount);
        QCOMPARE(grew("infactamt"), in - discount);
        QCOMPARE(grew("outamt"), out);
        QCOMPARE(grew("outdiscamt"), Money());
        QCOMPARE(grew("outfactamt"), out);
        QCOMPARE(grew("netamt"), in - discount - out);

        const QHash<QString, Money> items = itemReport();
        const auto itemGrew = [&](const char *key) { return items.value(QString::fromUtf8(key)) - itemsBefore.value(QString::fromUtf8(key)); };
        QCOMPARE(itemGrew("废料收入 inamt"), money("80"));
        QCOMPARE(itemGrew("废料收入 outamt"), Money());
        QCOMPARE(itemGrew("水电费 outamt"), money("230.5"));
        QCOMPARE(itemGrew("水电费 netamt"), -money("230.5"));

        int rows = 0;
        const QHash<QString, Money> ledger = ledgerReport(&rows);
        QCOMPARE(ledger.value(QStringLiteral("现金")) - ledgerBefore.value(QStringLiteral("现金")), movedSoFar(Cash));
        QCOMPARE(ledger.value(QStringLiteral("工商银行基本户")) - ledgerBefore.value(QStringLiteral("工商银行基本户")), movedSoFar(Bank));
        QCOMPARE(rows - ledgerRowsBefore, int(moves.size()));
    }
};

QTEST_MAIN(TstMonthClose)
#include "tst_monthclose.moc"
