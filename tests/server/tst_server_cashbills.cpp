// Transfers between settlement accounts (AA_EditBill 3/4 账户转账单) and other income and
// expenses (3/2 其它收入单, 3/3 费用开支单) over real HTTP, sent as their windows send them:
// the accounts' balances against a table worked out by hand through saves, audits and unaudits;
// the refusals of the save rules (the same account twice, an amount of 0 or below, accounts and
// items that are none, an income whose amount is not the sum of its lines), each leaving every
// row as it was; the retry after a refused bill storing it once; the rights of each action; the
// print data sets.
#include "orderfixture.h"

#include "common/money.h"

#include <QJsonDocument>
#include <QTest>

using namespace xh::test;

namespace {

// A transfer as 账户转账开单 sends it.
struct Transfer {
    QString out = QStringLiteral("92"), in = QStringLiteral("91"), amt = QStringLiteral("500");
};

// An income (kind 2) or expense (kind 3) bill as 其它收入/费用开支 sends it: the header amount
// the form summed and its lines (chargeitemid, amt).
struct Cash {
    int kind = 2;
    QString billType = QStringLiteral("0");
    QString account = QStringLiteral("93");
    QString amt = QStringLiteral("150.5");
    QList<QPair<QString, QString>> lines = {{QStringLiteral("91"), QStringLiteral("120")}, {QStringLiteral("94"), QStringLiteral("30.5")}};
};

} // namespace

class TstServerCashBills : public QObject, public OrderFixture {
    Q_OBJECT

    static QJsonValue statements(const QStringList &s) { return s.isEmpty() ? null() : QJsonValue(arr(s)); }

    HttpReply transfer(TestClient &c, const Transfer &t, const QString &audit = QStringLiteral("0"), const QString &me = QStringLiteral("1"))
    {
        return c.call(QStringLiteral("AA_EditBill"),
                      {arr({"3", "4", "1", "0", "bankmoveid", "billdate,opid,outchargeaccountid,inchargeaccountid,amt,remark",
                            QStringLiteral("'2026-12-15',%1,%2,%3,%4,'O''Neil 备用金'").arg(me, t.out, t.in, t.amt), me, audit, "0", "0"}),
                       null(), null(), null(), null(), null(), null()});
    }
    HttpReply transfer(const Transfer &t, const QString &audit = QStringLiteral("0")) { return transfer(*admin, t, audit); }
    HttpReply cash(TestClient &c, const Cash &b, const QString &audit = QStringLiteral("0"), const QString &me = QStringLiteral("1"))
    {
        QStringList inserts;
        for (const auto &[item, amt] : b.lines)
            inserts << QStringLiteral("chargeitemid,amt") << QStringLiteral("%1,%2").arg(item, amt) << QStringLiteral("cashdetailid=0") << QString()
                    << QStringLiteral("cashdetailid");
        QString cols = QStringLiteral("billtype,billdate,amt,opid"), vals = QStringLiteral("%1,'2026-12-15',%2,%3").arg(b.billType, b.amt, me);
        if (!b.account.isEmpty())
            cols += QStringLiteral(",chargeaccountid"), vals += QLatin1Char(',') + b.account;
        return c.call(QStringLiteral("AA_EditBill"), {arr({"3", QString::number(b.kind), "1", "0", "cashid", cols, vals, me, audit, "0", "1"}),
                                                      arr({QString::number(b.lines.size())}), statements(inserts), arr({"0"}), null(), arr({"0"}),
                                                      null()});
    }
    HttpReply cash(const Cash &b, const QString &audit = QStringLiteral("0")) { return cash(*admin, b, audit); }
    static int savedId(const HttpReply &r)
    {
        if (!r.at(0).isEmpty() || !r.error().isEmpty())
            qFatal("bill refused: %s", qPrintable(r.at(0) + r.error()));
        return r.at(1).toInt();
    }
    static Cash expense()
    {
        Cash e;
        e.kind = 3;
        e.billType = QStringLiteral("1");
        e.account = QStringLiteral("91");
        e.amt = QStringLiteral("99.99");
        e.lines = {{QStringLiteral("92"), QStringLiteral("80")}, {QStringLiteral("93"), QStringLiteral("19.99")}};
        return e;
    }
    HttpReply edit(TestClient &c, int kind, const char *key, int id, const QString &set, const QString &audit = QStringLiteral("0"),
                   const QString &me = QStringLiteral("1"))
    {
        return c.call(QStringLiteral("AA_EditBill"), {arr({"3", QString::number(kind), set.isEmpty() ? "0" : "2", QString::number(id),
                                                           QLatin1String(key), "", set, me, audit, "0", "0"}),
                                                      null(), null(), null(), null(), null(), null()});
    }
    HttpReply noPass(TestClient &c, int op, int kind, int id, const QString &me = QStringLiteral("1"))
    {
        return c.call(QStringLiteral("AA_NoPassDelBill"),
                      QJsonArray{QJsonValue(arr({"3", QString::number(op), QString::number(kind), QString::number(id), me}))});
    }

    // An account's balance as 账户余额查询 shows it and as the sum of its movements, exactly.
    QString balance(int account, const char *from)
    {
        const QVariant v = db().scalar(QLatin1String(from) == QLatin1String("view")
                                           ? QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=%1").arg(account)
                                           : QStringLiteral("select coalesce(sum(amt), 0) from ac_accountmove where chargeaccountid=%1").arg(account));
        return xh::Money::fromStored(v)->toString();
    }
    QStringList balances(const char *from) { return {balance(91, from), balance(92, from), balance(93, from)}; }

private slots:
    void init()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (91, 'ZH91', '现金柜'), (92, 'ZH92', '银行'), (93, 'ZH93', '支付宝');"
            "insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values (91, 'XM91', '房租收入', 0), (92, 'XM92', '水电费', 1), "
            "(93, 'XM93', '办公用品', 1), (94, 'XM94', '废料收入', 0);"
            "insert into aa_company (companyid, tablecode, name, customer) values (201, 'KH0201', '客户甲', 1);"));
    }
    void cleanup() { stop(); }

    // 现金柜 (91), 银行 (92), 支付宝 (93), all at 0. Saved, nothing moves; a transfer of 500 from
    // the bank to the till, an income of 120 + 30.5 into 支付宝 and an expense of 80 + 19.99 out
    // of the till, audited one after the other; then the transfer unaudited, the income
    // unaudited, the transfer audited again.
    void accountsFollowTheBills()
    {
        const int moved = savedId(transfer({}));
        const int income = savedId(cash({}));
        const int spent = savedId(cash(expense()));
        struct Step {
            const char *what;
            std::function<HttpReply()> call;
            QStringList expected; // 91, 92, 93
        };
        const QList<Step> steps{
            {"saved only", [] { return HttpReply{200, {}}; }, {"0", "0", "0"}},
            {"transfer audited", [&] { return edit(*admin, 4, "bankmoveid", moved, QString(), QStringLiteral("1")); }, {"500", "-500", "0"}},
            {"income audited", [&] { return edit(*admin, 2, "cashid", income, QString(), QStringLiteral("1")); }, {"500", "-500", "150.5"}},
            {"expense audited", [&] { return edit(*admin, 3, "cashid", spent, QString(), QStringLiteral("1")); }, {"400.01", "-500", "150.5"}},
            {"transfer unaudited", [&] { return noPass(*admin, 0, 4, moved); }, {"-99.99", "0", "150.5"}},
            {"income unaudited", [&] { return noPass(*admin, 0, 2, income); }, {"-99.99", "0", "0"}},
            {"transfer audited again", [&] { return edit(*admin, 4, "bankmoveid", moved, QString(), QStringLiteral("1")); }, {"400.01", "-500", "0"}},
        };
        for (const Step &s : steps) {
            const HttpReply r = s.call();
            QVERIFY2(r.status == 200 && r.at(0).isEmpty() && r.error().isEmpty(), qPrintable(QLatin1String(s.what) + r.at(0) + r.error()));
            QVERIFY2(balances("view") == s.expected, qPrintable(QLatin1String(s.what) + QLatin1Char(' ') + balances("view").join(QLatin1Char(' '))));
            QCOMPARE(balances("moves"), s.expected);
        }
        QCOMPARE(number(QStringLiteral("select count(*) from ac_accountmove where billtable='ac_bankmove' and billid=%1").arg(moved)), 2);
        QCOMPARE(number(QStringLiteral("select count(*) from ac_accountmove where billtable='ac_cash' and billid=%1").arg(income)), 0);
        QCOMPARE(text(QStringLiteral("select remark from v_ac_bankmove where bankmoveid=%1").arg(moved)), QStringLiteral("O'Neil 备用金"));
        QCOMPARE(text(QStringLiteral("select by_outchargeaccount || '>' || by_inchargeaccount from v_ac_bankmove where bankmoveid=%1").arg(moved)),
                 QStringLiteral("银行>现金柜"));
        // Saved and audited in one call, as 审核 of the entry form sends it.
        savedId(cash(expense(), QStringLiteral("1")));
        QCOMPARE(balances("view"), (QStringList{"300.02", "-500", "0"}));
        QCOMPARE(balances("moves"), (QStringList{"300.02", "-500", "0"}));
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("same account") << "same" << "付款账户与收款账户不能相同，请重新选择！";
        QTest::newRow("transfer of 0") << "zero" << "转账金额必须大于0！";
        QTest::newRow("negative transfer") << "negative" << "转账金额必须大于0！";
        QTest::newRow("no paying account") << "no out" << "付款账户不能为空，请重新选择！";
        QTest::newRow("unknown paying account") << "unknown out" << "该付款账户不存在，请重新选择！";
        QTest::newRow("unknown receiving account") << "unknown in" << "该收款账户不存在，请重新选择！";
        QTest::newRow("amount typed as text") << "text amount" << "amt的值不正确：'5'";
        QTest::newRow("income above its lines") << "header above" << "总金额(150.51)与明细的结算金额合计(150.5)不符，请重新保存！";
        QTest::newRow("income below its lines") << "header below" << "总金额(150)与明细的结算金额合计(150.5)不符，请重新保存！";
        QTest::newRow("income without lines") << "no lines" << "明细不能为空，请新增！";
        QTest::newRow("income without account") << "no account" << "结算账户不能为空，请重新选择！";
        QTest::newRow("income of an unknown account") << "unknown account" << "该结算账户不存在，请重新选择！";
        QTest::newRow("expense item on an income") << "expense item" << "明细第2行的结算项目【水电费】不是收入项目，请重新选择！";
        QTest::newRow("unknown item") << "unknown item" << "明细第1行的结算项目不存在或已被删除（ID：999）！";
        QTest::newRow("negative line") << "negative line" << "明细第2行的结算金额不能小于0！";
        QTest::newRow("income sent as an expense") << "wrong type" << "单据类型不正确，请重新选择！";
        QTest::newRow("saved transfer made one account") << "edit same" << "付款账户与收款账户不能相同，请重新选择！";
        QTest::newRow("saved income's amount changed alone") << "edit amount" << "总金额(200)与明细的结算金额合计(150.5)不符，请重新保存！";
        QTest::newRow("saved expense taken as an income") << "other kind" << "其它收入单不存在或已被删除！";
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, what);
        QFETCH(QString, refusal);
        const int savedTransfer = savedId(transfer({}));
        const int savedIncome = savedId(cash({}));
        const int savedExpense = savedId(cash(expense()));
        const QString before = everyRow();
        Transfer t;
        Cash b;
        HttpReply r;
        if (what == QLatin1String("edit same")) {
            r = edit(*admin, 4, "bankmoveid", savedTransfer, QStringLiteral("inchargeaccountid=92"));
        } else if (what == QLatin1String("edit amount")) {
            r = edit(*admin, 2, "cashid", savedIncome, QStringLiteral("amt=200"), QStringLiteral("1"));
        } else if (what == QLatin1String("other kind")) {
            r = edit(*admin, 2, "cashid", savedExpense, QString(), QStringLiteral("1"));
        } else if (what == QLatin1String("same") || what == QLatin1String("zero") || what == QLatin1String("negative") || what == QLatin1String("no out")
                   || what == QLatin1String("unknown out") || what == QLatin1String("unknown in") || what == QLatin1String("text amount")) {
            if (what == QLatin1String("same"))
                t.in = t.out;
            else if (what == QLatin1String("zero"))
                t.amt = QStringLiteral("0");
            else if (what == QLatin1String("negative"))
                t.amt = QStringLiteral("-5");
            else if (what == QLatin1String("no out"))
                t.out = QStringLiteral("0");
            else if (what == QLatin1String("unknown out"))
                t.out = QStringLiteral("999");
            else if (what == QLatin1String("unknown in"))
                t.in = QStringLiteral("999");
            else
                t.amt = QStringLiteral("'5'");
            r = transfer(t, QStringLiteral("1"));
        } else {
            if (what == QLatin1String("header above"))
                b.amt = QStringLiteral("150.51");
            else if (what == QLatin1String("header below"))
                b.amt = QStringLiteral("150");
            else if (what == QLatin1String("no lines"))
                b.lines.clear(), b.amt = QStringLiteral("0");
            else if (what == QLatin1String("no account"))
                b.account.clear();
            else if (what == QLatin1String("unknown account"))
                b.account = QStringLiteral("999");
            else if (what == QLatin1String("expense item"))
                b.lines[1].first = QStringLiteral("92");
            else if (what == QLatin1String("unknown item"))
                b.lines[0].first = QStringLiteral("999");
            else if (what == QLatin1String("negative line"))
                b.lines[1].second = QStringLiteral("-30.5"), b.amt = QStringLiteral("89.5");
            else if (what == QLatin1String("wrong type"))
                b.kind = 3;
            r = cash(b, QStringLiteral("1"));
            // A new bill refused answers no id: the form sends it again as new.
            QCOMPARE(r.at(1), QStringLiteral("0"));
        }
        QVERIFY2(r.at(0) == refusal || r.error() == refusal, qPrintable(r.at(0) + r.error()));
        QCOMPARE(everyRow(), before);
    }

    // The income refused for its amount answers id 0; sent again as the form sends it, with the
    // amount its lines make, it is stored once with its two lines.
    void aRetryStoresTheBillOnce()
    {
        Cash b;
        b.amt = QStringLiteral("100");
        const HttpReply refused = cash(b, QStringLiteral("1"));
        QCOMPARE(refused.at(1), QStringLiteral("0"));
        QVERIFY(!refused.at(0).isEmpty());
        b.amt = QStringLiteral("150.5");
        const int id = savedId(cash(b, QStringLiteral("1")));
        QCOMPARE(number(QStringLiteral("select count(*) from ac_cash")), 1);
        QCOMPARE(number(QStringLiteral("select count(*) from ac_cashdetail where cashid=%1").arg(id)), 2);
        QCOMPARE(text(QStringLiteral("select amt from v_ac_cash where cashid=%1").arg(id)), QStringLiteral("150.5"));
        QCOMPARE(balance(93, "view"), QStringLiteral("150.5"));
        // Audited, it is kept: no change, no delete, no second audit.
        QVERIFY(!edit(*admin, 2, "cashid", id, QStringLiteral("remark='x'")).at(0).isEmpty());
        QVERIFY(!noPass(*admin, 1, 2, id).at(0).isEmpty());
        QVERIFY(!edit(*admin, 2, "cashid", id, QString(), QStringLiteral("1")).at(0).isEmpty());
        QCOMPARE(balance(93, "moves"), QStringLiteral("150.5"));
    }

    void rightsAreCheckedByTheServer_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        const auto text = [](const char *place, const char *action) {
            return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->%1中添加【%2】权限！")
                .arg(QString::fromUtf8(place), QString::fromUtf8(action));
        };
        QTest::newRow("new transfer") << "new transfer" << "1600704" << text("账户转账开单", "新增");
        QTest::newRow("transfer saved and audited") << "transfer audit" << "1600708" << text("账户转账开单", "审核");
        QTest::newRow("transfer edited") << "transfer edit" << "1600705" << text("账户转账开单", "修改");
        QTest::newRow("transfer list audit") << "transfer list audit" << "1600808" << text("账户转账查询", "审核");
        // 修改单据's 审核 of a transfer left unchanged sends what the list's sends: the editor's
        // right passes too.
        QTest::newRow("transfer audited unchanged in its editor") << "transfer list audit" << "1600708" << text("账户转账查询", "审核");
        QTest::newRow("transfer unaudit") << "transfer unaudit" << "1600809" << text("账户转账查询", "反审核");
        QTest::newRow("transfer delete") << "transfer delete" << "1600806" << text("账户转账查询", "删除");
        QTest::newRow("transfer print") << "transfer print" << "1600707" << text("账户转账查询", "打印");
        QTest::newRow("new income") << "new income" << "1600404" << text("其它收入", "新增");
        QTest::newRow("income saved and audited") << "income audit" << "1600408" << text("其它收入", "审核");
        QTest::newRow("new expense") << "new expense" << "1600504" << text("费用开支", "新增");
        QTest::newRow("expense saved and audited") << "expense audit" << "1600508" << text("费用开支", "审核");
        QTest::newRow("income unaudit") << "income unaudit" << "1600609" << text("收入费用查询", "反审核");
    }
    void rightsAreCheckedByTheServer()
    {
        QFETCH(QString, action);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        const int pending = savedId(transfer({}));
        const int audited = savedId(transfer({}, QStringLiteral("1")));
        const int auditedIncome = savedId(cash({}, QStringLiteral("1")));
        for (const bool granted : {false, true}) {
            // Granted: the right and its window's 浏览, which opens the window and what it reads.
            auto c = operatorWith(granted ? QStringList{code, code.left(5) + QStringLiteral("03")} : QStringList{});
            const QString me = QString::number(idOf(*c));
            const QString before = everyRow();
            HttpReply r;
            if (action == QLatin1String("new transfer") || action == QLatin1String("transfer audit"))
                r = transfer(*c, {}, action == QLatin1String("new transfer") ? QStringLiteral("0") : QStringLiteral("1"), me);
            else if (action == QLatin1String("transfer edit"))
                r = edit(*c, 4, "bankmoveid", pending, QStringLiteral("remark='改'"), QStringLiteral("0"), me);
            else if (action == QLatin1String("transfer list audit"))
                r = edit(*c, 4, "bankmoveid", pending, QString(), QStringLiteral("1"), me);
            else if (action == QLatin1String("transfer unaudit"))
                r = noPass(*c, 0, 4, audited, me);
            else if (action == QLatin1String("transfer delete"))
                r = noPass(*c, 1, 4, pending, me);
            else if (action == QLatin1String("transfer print"))
                r = c->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", "4", "0", QString::number(audited), "", me}))});
            else if (action == QLatin1String("income unaudit"))
                r = noPass(*c, 0, 2, auditedIncome, me);
            else {
                Cash b = action.contains(QLatin1String("expense")) ? expense() : Cash{};
                r = cash(*c, b, action.endsWith(QLatin1String("audit")) ? QStringLiteral("1") : QStringLiteral("0"), me);
            }
            if (!granted) {
                QVERIFY2(r.at(0) == refusal || r.error() == refusal, qPrintable(r.at(0) + r.error()));
                QCOMPARE(everyRow(), before);
            } else {
                QVERIFY2(r.status == 200 && r.error().isEmpty() && (action.endsWith(QLatin1String("print")) || r.at(0).isEmpty()),
                         qPrintable(r.at(0) + r.error()));
                QVERIFY(everyRow() != before);
            }
        }
    }

    // PR_Print 3/4: the transfer's row (counted in printqty); 3/2 and 3/3: the header and the
    // lines of an income or expense bill, whatever the style's kind (the query prints every
    // bill ticked with the style chosen), each print counted.
    void printDataSets()
    {
        const int moved = savedId(transfer({}, QStringLiteral("1")));
        const int income = savedId(cash({}));
        const auto print = [&](const char *kind, const char *set, int id) {
            const HttpReply r = admin->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", kind, set, QString::number(id), "", "1"}))});
            return r.status == 200 ? QString::fromUtf8(QJsonDocument(admin->provider().body).toJson(QJsonDocument::Compact)) : QString();
        };
        const QString header = print("4", "0", moved);
        QVERIFY2(header.contains(QStringLiteral("银行")) && header.contains(QStringLiteral("现金柜")), qPrintable(header));
        QCOMPARE(number(QStringLiteral("select printqty from ac_bankmove where bankmoveid=%1").arg(moved)), 1);
        QVERIFY(print("2", "0", income).contains(QStringLiteral("支付宝")));
        const QString lines = print("2", "1", income);
        QVERIFY2(lines.contains(QStringLiteral("房租收入")) && lines.contains(QStringLiteral("废料收入")), qPrintable(lines));
        const QString asExpense = print("3", "1", income);
        QVERIFY2(asExpense.contains(QStringLiteral("房租收入")) && asExpense.contains(QStringLiteral("废料收入")), qPrintable(asExpense));
        QVERIFY(print("3", "0", income).contains(QStringLiteral("支付宝")));
        QCOMPARE(number(QStringLiteral("select printqty from ac_cash where cashid=%1").arg(income)), 2);
    }

    // The columns the windows read: the transfer query's searches, the editor's load; the
    // income lines' key first.
    void viewColumns()
    {
        const QStringList transfer = db().columnsOf(QStringLiteral("v_ac_bankmove"));
        for (const char *c : {"bankmoveid", "billcode", "billdate", "billstate", "printqty", "amt", "docno", "remark", "empdate", "outchargeaccountid",
                              "inchargeaccountid", "departmentid", "salesmanid", "by_outchargeaccount", "by_outchargeaccountcode", "by_inchargeaccount",
                              "by_inchargeaccountcode", "by_department", "by_departmentcode", "by_salesman", "by_salesmancode", "by_op", "by_opcode",
                              "by_emp", "by_empcode"})
            QVERIFY2(transfer.contains(QLatin1String(c)), c);
        const QStringList cash = db().columnsOf(QStringLiteral("v_ac_cash"));
        for (const char *c : {"cashid", "billcode", "billstate", "billtype", "printqty", "amt", "billdate", "empdate", "remark", "docno", "companyid",
                              "chargetypeid", "chargeaccountid", "departmentid", "salesmanid", "opid", "empid", "by_company", "by_companycode",
                              "by_chargetype", "by_chargetypecode", "by_chargeaccount", "by_chargeaccountcode", "by_department",
                              "by_departmentcode", "by_salesman", "by_salesmancode", "by_op", "by_opcode", "by_emp", "by_empcode"})
            QVERIFY2(cash.contains(QLatin1String(c)), c);
        const QStringList lines = db().columnsOf(QStringLiteral("v_ac_cashdetail"));
        QCOMPARE(lines.value(0), QStringLiteral("cashdetailid"));
        for (const char *c : {"cashid", "chargeitemid", "by_chargeitem", "amt", "remark"})
            QVERIFY2(lines.contains(QLatin1String(c)), c);
    }
};

QTEST_GUILESS_MAIN(TstServerCashBills)
#include "tst_server_cashbills.moc"
