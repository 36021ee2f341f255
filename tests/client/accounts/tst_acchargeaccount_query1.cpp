// 账户余额查询 against a real server: after receipts, payments, a purchase receipt paid now and an
// order settled with money received, each audited through HTTP (and one receipt left
// unaudited), every account's balance in the window is the hand-worked figure and the sum of
// its movements in the books; stopped accounts are listed in magenta in the server's order by
// 类别; 余额 sorts as numbers; 导出Excel needs its right; a failed refresh keeps the rows.
#include "chargefixture.h"
#include "moneybooks.h"

#include "client/accounts/receipts/Ac_chargeaccount_query1.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QAction>
#include <QMap>
#include <algorithm>
#include <QBrush>
#include <QTableView>

using namespace xh::client;

namespace {

// The rows as shown: 类别 | 账户 | 余额 | 停用标志.
QStringList shownRows(const TForm_AC_Chargeaccount_Query1 &form)
{
    QStringList out;
    const QAbstractItemModel *m = form.List->shownModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TstAcChargeaccountQuery1 : public QObject {
    Q_OBJECT

    std::unique_ptr<xh::test::ChargeFixture> f;
    QMap<qint64, double> before; // each account's balance before the bills of the test

    // 类别|账户|余额|停用标志 of the account with what the test's bills moved by hand.
    QString expected(qint64 account, const char *type, const char *name, double moved, const char *stopped = "")
    {
        return QStringLiteral("%1|%2|%3|%4").arg(QString::fromUtf8(type), QString::fromUtf8(name)).arg(before.value(account) + moved).arg(QString::fromUtf8(stopped));
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::ChargeFixture>();
        // The figures as the books hold them (金额保留小数位数 自动): the rows are compared with
        // the books as they stand.
        xh::client::signIn().AmtPoint = -1;
        for (qint64 a = 1; a <= 6; ++a)
            before[a] = f->scalar(QStringLiteral("select coalesce(sum(amt), 0) from ac_accountmove where chargeaccountid=?1"), {a}).toDouble();
        xh::test::MoneyBooks books(f->srv);
        using F = xh::test::ChargeFixture;
        // Demo accounts: 1 现金, 2 工商银行基本户, 3 建设银行一般户 (banks), 4 支付宝, 5 微信 (其它),
        // 6 农业银行旧户 (a bank, stopped). Methods: 4 微信支付 into 5, 5 支付宝支付 into 4.
        const qint64 item = f->openItem(F::Partner, 0, "300");
        books.charge(0, 1, F::Partner, 1, QStringLiteral("500"), QStringLiteral("0"));                  // 预收 500 into 现金
        books.charge(0, 0, F::Partner, 2, QStringLiteral("300"), QStringLiteral("20"), {{item, "300"}}); // 280 in, 20 off
        books.charge(1, 3, F::Partner2, 2, QStringLiteral("120"), QStringLiteral("0"));                 // 预付 120 out of the bank
        books.charge(0, 1, F::Partner, 3, QStringLiteral("999"), QStringLiteral("0"), {}, false);       // not audited: moves nothing
        books.purchasePaidNow(F::Partner2, QStringLiteral("200"), QStringLiteral("80"), 5);             // 80 out by 支付宝
        books.orderSettled(F::Partner, QStringLiteral("100"), QStringLiteral("60"), 4);                 // 60 in by 微信
        books.charge(1, 3, F::Partner2, 6, QStringLiteral("15.5"), QStringLiteral("0"));                // out of the stopped account
    }
    void cleanupTestCase() { f.reset(); }

    // The figures worked out by hand, as shown, and each the sum of the account's movements.
    void balancesAreTheBooks()
    {
        TForm_AC_Chargeaccount_Query1 form(nullptr);
        form.show();
        // What the demo's own bills left, plus: 现金 +500 (an advance received); 工商银行 +280
        // (300 received less 20 off) -120 (an advance paid); 建设银行 nothing (its receipt is
        // not audited); 农业银行旧户 -15.5; 支付宝 -80 (a purchase paid now); 微信 +60 (an order
        // settled with 60 received).
        QCOMPARE(shownRows(form), QStringList({expected(1, "现金", "现金", 500), expected(2, "银行", "工商银行基本户", 160),
                                               expected(3, "银行", "建设银行一般户", 0), expected(6, "银行", "农业银行旧户", -15.5, "√"),
                                               expected(4, "其它", "支付宝", -80), expected(5, "其它", "微信", 60)}));
        for (int r = 0; r < form.List->listRowCount(); ++r) {
            const qint64 account = form.List->keyAt(r);
            const double moved = f->scalar(QStringLiteral("select coalesce(sum(amt), 0) from ac_accountmove where chargeaccountid=?1"), {account}).toDouble();
            QCOMPARE(form.List->fieldText(r, QStringLiteral("amt")).toDouble(), moved);
        }
        // The stopped account in magenta, the others in the list's own colour.
        const QAbstractItemModel *m = form.List->shownModel();
        QCOMPARE(m->index(3, 1).data(Qt::ForegroundRole).value<QBrush>().color(), ListStoppedColour);
        QVERIFY(!m->index(0, 1).data(Qt::ForegroundRole).isValid());
        QCOMPARE(form.List->selectedRow(), 0);
    }

    // 余额 sorts as numbers.
    void sortsByBalanceAsNumbers()
    {
        TForm_AC_Chargeaccount_Query1 form(nullptr);
        form.show();
        QList<double> balances;
        form.List->ListView1ColumnClick(2);
        for (int r = 0; r < form.List->listRowCount(); ++r)
            balances << form.List->fieldText(r, QStringLiteral("amt")).toDouble();
        QList<double> numeric = balances;
        std::sort(numeric.begin(), numeric.end());
        if (balances.first() != numeric.first())
            std::reverse(numeric.begin(), numeric.end());
        QCOMPARE(balances, numeric);
    }

    // 导出Excel without its right is refused in the system's words; a refresh the server fails
    // keeps the rows shown.
    void exportRightAndFailedRefresh()
    {
        TForm_AC_Chargeaccount_Query1 form(nullptr);
        form.show();
        const int rows = form.List->listRowCount();
        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1600903"));
        {
            xh::test::Boxes boxes;
            form.N8->trigger();
            QCOMPARE(boxes.shown, QStringList(QStringLiteral(
                                      "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->账户余额查询中添加【导出】权限！")));
        }
        xh::test::ChargeFixture::asAdministrator();
        const QString view = f->scalar(QStringLiteral("select sql from sqlite_master where name='v_aa_chargeaccount'")).toString();
        f->db().exec(QStringLiteral("drop view v_aa_chargeaccount"));
        {
            xh::test::Boxes boxes;
            form.N6->trigger();
            f->db().exec(view);
            QCOMPARE(form.List->listRowCount(), rows);
            QCOMPARE(form.List->fieldText(0, QStringLiteral("amt")).toDouble(), before.value(1) + 500);
        }
    }
};

QTEST_MAIN(TstAcChargeaccountQuery1)
#include "tst_acchargeaccount_query1.moc"
