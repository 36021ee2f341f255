// Receipts and payments of the money windows (AA_EditBill 3/0 收款单, 3/1 付款单) over real
// HTTP, sent as the entry form, the editor and 收付款查询 send them: a receipt settling the
// receivables of two orders, one whole and one in part, through save, audit, unaudit and
// audit again against figures worked out by hand; the refusals of the save rules, each leaving
// every row as it was; the retry after a refused new bill; advances and the partner's balance;
// the rights of each action; the print data sets; 未结应收应付查询's partners and open items
// and the outsourcers hidden from them.
#include "orderfixture.h"

#include "core/schema.h"

#include <QJsonDocument>
#include <QTest>

using namespace xh::test;

namespace {

// The parts of a receipt or payment as the entry form sends them.
struct Charge {
    int kind = 0;               // 0 收款单, 1 付款单
    int chargeType = 0;         // 0 应收款 / 1 预收款, 2 应付款 / 3 预付款
    int company = 201;
    QString amount = QStringLiteral("0"), discount = QStringLiteral("0"), fact = QStringLiteral("0");
    QList<QPair<QString, QString>> lines; // counteractid, amt (as typed)
    QString account = QStringLiteral("81");
};

} // namespace

class TstServerCharges : public QObject, public OrderFixture {
    Q_OBJECT

    // The open items of the fixture, by name.
    std::map<QString, int> items;

    HttpReply editBill(TestClient &c, const QStringList &header, const QStringList &inserts = {})
    {
        return c.call(QStringLiteral("AA_EditBill"), {arr(header), arr({QString::number(inserts.size() / 5)}), statements(inserts), arr({"0"}),
                                                      null(), arr({"0"}), null()});
    }
    QStringList newHeader(const Charge &b, const QString &audit, const QString &me = QStringLiteral("1"))
    {
        const bool receipt = b.kind == 0;
        QString cols = receipt ? QStringLiteral("billtype,chargetype,billdate,aramt,discamt,factaramt,opid")
                               : QStringLiteral("billtype,chargetype,billdate,apamt,discamt,factapamt,opid");
        QString vals = QStringLiteral("%1,%2,'2026-12-15',%3,%4,%5,%6").arg(b.kind).arg(b.chargeType).arg(b.amount, b.discount, b.fact, me);
        if (b.company != 0)
            cols += QStringLiteral(",companyid"), vals += QStringLiteral(",%1").arg(b.company);
        if (!b.account.isEmpty())
            cols += QStringLiteral(",chargeaccountid"), vals += QLatin1Char(',') + b.account;
        return {"3", QString::number(b.kind), "1", "0", "chargeid", cols, vals, me, audit, "0", "1"};
    }
    static QStringList lineInserts(const Charge &b)
    {
        QStringList out;
        for (const auto &[item, amt] : b.lines)
            out << QStringLiteral("counteractid,amt") << QStringLiteral("%1,%2").arg(item, amt) << QStringLiteral("chargedetailid=0") << QString()
                << QStringLiteral("chargedetailid");
        return out;
    }
    HttpReply save(TestClient &c, const Charge &b, const QString &audit = QStringLiteral("0"), const QString &me = QStringLiteral("1"))
    {
        return editBill(c, newHeader(b, audit, me), lineInserts(b));
    }
    HttpReply save(const Charge &b, const QString &audit = QStringLiteral("0")) { return save(*admin, b, audit); }
    int saved(const Charge &b, const QString &audit = QStringLiteral("0"))
    {
        const HttpReply r = save(b, audit);
        if (!r.at(0).isEmpty())
            qFatal("charge refused: %s", qPrintable(r.at(0)));
        return r.at(1).toInt();
    }
    // 审核 of 收付款查询; 反审核 (op 0) and 删除 (op 1) of it.
    HttpReply listAudit(TestClient &c, int kind, int id, const QString &me = QStringLiteral("1"))
    {
        return c.call(QStringLiteral("AA_EditBill"), {arr({"3", QString::number(kind), "0", QString::number(id), "chargeid", "", "", me, "1", "0", "0"}),
                                                      null(), null(), null(), null(), null(), null()});
    }
    HttpReply listAudit(int kind, int id) { return listAudit(*admin, kind, id); }
    HttpReply noPass(TestClient &c, int op, int kind, int id, const QString &me = QStringLiteral("1"))
    {
        return c.call(QStringLiteral("AA_NoPassDelBill"),
                      QJsonArray{QJsonValue(arr({"3", QString::number(op), QString::number(kind), QString::number(id), me}))});
    }
    HttpReply noPass(int op, int kind, int id) { return noPass(*admin, op, kind, id); }

    QString item(const char *name) { return QString::number(items.at(QLatin1String(name))); }
    QString codeOf(const char *name) { return text(QStringLiteral("select billcode from ac_counteract where counteractid=%1").arg(item(name))); }

    // What the books show: what is settled of the two orders' items, the customer's ar and
    // balance, the account's balance.
    QString figures()
    {
        return row(QStringLiteral("select (select referamt from ac_counteract where counteractid=%1), "
                                  "(select referamt from ac_counteract where counteractid=%2), '| ar', ar, '| balance', balance, "
                                  "'| account', (select amt from v_aa_chargeaccount where chargeaccountid=81) from aa_company where companyid=201")
                       .arg(item("A"), item("B")));
    }
    // The receipt of the first test: 300 of order A (whole), 80 of order B (in part), 10 off.
    Charge receipt()
    {
        Charge b;
        b.amount = QStringLiteral("380");
        b.discount = QStringLiteral("10");
        b.fact = QStringLiteral("370");
        b.lines = {{item("A"), QStringLiteral("300")}, {item("B"), QStringLiteral("80")}};
        return b;
    }
    // A payment of that much of the supplier's payable.
    Charge supplierPayment(const QString &amount)
    {
        Charge p;
        p.kind = 1;
        p.chargeType = 2;
        p.company = 203;
        p.amount = p.fact = amount;
        p.lines = {{item("supplier"), amount}};
        return p;
    }
    // A receipt of that much of order B.
    Charge partOfB(const QString &amount)
    {
        Charge b;
        b.amount = b.fact = amount;
        b.lines = {{item("B"), amount}};
        return b;
    }
    // Every row of the books and the bills, as one text.
    QString books()
    {
        return rowsOf({"ac_charge", "ac_chargedetail", "ac_counteract", "ac_settle", "ac_accountmove", "aa_company", "xt_posting"});
    }

private slots:
    void init()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, customer, provider) values (201, 'KH0201', '客户甲', 1, 1), "
            "(202, 'KH0202', '客户乙', 1, 0), (203, 'GY0203', '供应商丙', 0, 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓');"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (81, 'ZH81', '现金柜'), (82, 'ZH82', '银行');"));
        items.clear();
        items[QStringLiteral("A")] = orderReceivable(201, QStringLiteral("300"));
        items[QStringLiteral("B")] = orderReceivable(201, QStringLiteral("200"));
        items[QStringLiteral("other company")] = orderReceivable(202, QStringLiteral("50"));
        items[QStringLiteral("payable")] = purchasePayable(201, QStringLiteral("40"));
        items[QStringLiteral("supplier")] = purchasePayable(203, QStringLiteral("500"));
    }
    void cleanup() { stop(); }

    // Saved, nothing moves; audited, A is settled whole and B by 80, the customer owes 500 -
    // 380 = 120 and the account holds 实收 370; unaudited, all is as saved; audited again, as
    // after the first audit. The settled order A leaves the open items.
    void aReceiptSettlesTwoOrders()
    {
        const QString start = QStringLiteral("0 0 | ar 500 | balance 0 | account 0");
        const QString audited = QStringLiteral("300 80 | ar 120 | balance 0 | account 370");
        QCOMPARE(figures(), start);
        const int id = saved(receipt());
        QVERIFY(text(QStringLiteral("select billcode from ac_charge where chargeid=%1 and billstate=0").arg(id)).startsWith(QLatin1String("SK")));
        QCOMPARE(figures(), start);
        QCOMPARE(listAudit(0, id).at(0), QString());
        QCOMPARE(figures(), audited);
        QCOMPARE(number(QStringLiteral("select count(*) from v_ac_counteract where counteractid in (%1, %2)").arg(item("A"), item("B"))), 1);
        QCOMPARE(text(QStringLiteral("select by_shouldamt from v_ac_counteract where counteractid=%1").arg(item("B"))), QStringLiteral("120"));
        QCOMPARE(noPass(0, 0, id).at(0), QString());
        QCOMPARE(figures(), start);
        QCOMPARE(listAudit(0, id).at(0), QString());
        QCOMPARE(figures(), audited);
        // The log of the bill: saved, audited, unaudited, audited.
        QCOMPARE(number(QStringLiteral("select count(*) from aa_oplog where logflag=5 and billid=%1").arg(id)), 4);
    }

    // 审核 of the entry form: saved and audited in one call.
    void saveAndAuditInOneCall()
    {
        const HttpReply r = save(receipt(), QStringLiteral("1"));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(figures(), QStringLiteral("300 80 | ar 120 | balance 0 | account 370"));
        // A payment settles the supplier's payable: his ap falls, the account pays 实付.
        QCOMPARE(save(supplierPayment(QStringLiteral("450")), QStringLiteral("1")).at(0), QString());
        QCOMPARE(text(QStringLiteral("select ap from aa_company where companyid=203")), QStringLiteral("50"));
        QCOMPARE(text(QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=81")), QStringLiteral("-80"));
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("refusal"); // {A}, {B}, ... the billcode of the item
        QTest::newRow("more than is open") << "over" << "明细第2行的本次结算(250)超出单据{B}的未结算金额(180)！";
        QTest::newRow("an item of another company") << "other company" << "明细第1行的单据{other company}不是该往来单位的应收款，请重新选择！";
        QTest::newRow("an item of the other side") << "other side" << "明细第1行的单据{payable}不是应收款，请重新选择！";
        QTest::newRow("an item twice") << "twice" << "明细第2行的单据{A}与前面的明细重复，请删除重复的明细！";
        QTest::newRow("an item that is none") << "no item" << "明细第1行的未结应收款不存在或已被删除（ID：999999）！";
        QTest::newRow("lines not summing to 应收") << "sum" << "收款金额与单据明细不符，请修改单据明细中的本次结算！";
        QTest::newRow("实收 not 应收 - 优惠") << "fact" << "实收金额(380)必须等于应收金额减去优惠金额(370)！";
        QTest::newRow("an amount as text") << "text amount" << "明细第2行的金额不正确：'80'";
        QTest::newRow("应收 as text") << "text header" << "aramt的值不正确：'380'";
        QTest::newRow("a negative line amount") << "negative" << "明细第2行的本次结算不能小于0！";
        QTest::newRow("a settling bill without lines") << "no lines" << "明细不能为空，请新增！";
        QTest::newRow("an advance with lines") << "advance lines" << "预收款不能新增明细！";
        QTest::newRow("no partner") << "no company" << "往来单位不能为空，请重新选择！";
        QTest::newRow("no account") << "no account" << "结算账户不能为空，请重新选择！";
        QTest::newRow("应收 of 0") << "zero" << "应收金额不能小于等于零！";
        QTest::newRow("a payment of a receivable") << "payment of a receivable" << "明细第1行的单据{A}不是应付款，请重新选择！";
        QTest::newRow("a 预付款 with lines") << "prepayment lines" << "预付款不能新增明细！";
        QTest::newRow("a payment's amounts on a receipt") << "other amounts" << "收款单不能填写应付金额和实付金额！";
        QTest::newRow("edit of an audited bill") << "edit audited" << "收款单已审核，不能修改！";
        QTest::newRow("audit of an audited bill") << "audit audited" << "收款单已审核，不能重复审核！";
        QTest::newRow("delete of an audited bill") << "delete audited" << "收款单已审核，不能删除！";
        QTest::newRow("unaudit of an unaudited bill") << "unaudit unaudited" << "收款单未审核，不能反审核！";
        QTest::newRow("a payment through the receipt's kind") << "payment as receipt" << "收款单不存在或已被删除！";
        const char *made = "该收款单由业务单的结算收款生成，不能在此修改、审核、反审核或删除；请在业务单中返回结算！";
        QTest::newRow("save of a settlement's receipt") << "settlement save" << made;
        QTest::newRow("unaudit of a settlement's receipt") << "settlement unaudit" << made;
        QTest::newRow("delete of a settlement's receipt") << "settlement delete" << made;
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, what);
        QFETCH(QString, refusal);
        for (const auto &[name, id] : items)
            refusal.replace(QLatin1Char('{') + name + QLatin1Char('}'), codeOf(name.toLatin1().constData()));
        // Bills there before the call: an audited receipt, an unaudited one, an audited
        // payment, the receipt of an order's 结算收款 (30 received now).
        const int audited = saved(partOfB(QStringLiteral("20")), QStringLiteral("1"));
        const int unaudited = saved(partOfB(QStringLiteral("10")));
        const int payment = saved(supplierPayment(QStringLiteral("5")), QStringLiteral("1"));
        db().exec(QStringLiteral("insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (81, 'JS81', '现金', 81)"));
        const int order = orderIn(4);
        db().exec(QStringLiteral("update ss_service set totalamt=100, factamt=100, payamt2=0, customerid=201 where serviceid=?1"), {order});
        QCOMPARE(so({"0", "2", "", "chargedate='2026-12-14',chargetypeid=81,payamt=30", "14", QString::number(order), "0", "1"}).at(0), QString());
        const int settlement = number(QStringLiteral("select chargeid from ac_charge where referbilltype=2"));

        Charge b = receipt();
        HttpReply r;
        bool isNew = true;
        const QString before = everyRow();
        if (what == QLatin1String("over"))
            b.lines[1].second = QStringLiteral("250"), b.amount = QStringLiteral("550"), b.fact = QStringLiteral("540");
        else if (what == QLatin1String("other company"))
            b.lines = {{item("other company"), QStringLiteral("50")}}, b.amount = QStringLiteral("50"), b.discount = QStringLiteral("0"), b.fact = QStringLiteral("50");
        else if (what == QLatin1String("other side"))
            b.lines = {{item("payable"), QStringLiteral("40")}}, b.amount = QStringLiteral("40"), b.discount = QStringLiteral("0"), b.fact = QStringLiteral("40");
        else if (what == QLatin1String("twice"))
            b.lines = {{item("A"), QStringLiteral("100")}, {item("A"), QStringLiteral("100")}}, b.amount = QStringLiteral("200"), b.fact = QStringLiteral("190");
        else if (what == QLatin1String("no item"))
            b.lines = {{QStringLiteral("999999"), QStringLiteral("10")}}, b.amount = QStringLiteral("10"), b.discount = QStringLiteral("0"), b.fact = QStringLiteral("10");
        else if (what == QLatin1String("sum"))
            b.amount = QStringLiteral("390"), b.fact = QStringLiteral("380");
        else if (what == QLatin1String("fact"))
            b.fact = QStringLiteral("380");
        else if (what == QLatin1String("text amount"))
            b.lines[1].second = QStringLiteral("'80'");
        else if (what == QLatin1String("text header"))
            b.amount = QStringLiteral("'380'");
        else if (what == QLatin1String("negative"))
            b.lines[1].second = QStringLiteral("-5"), b.amount = QStringLiteral("295"), b.fact = QStringLiteral("285");
        else if (what == QLatin1String("no lines"))
            b.lines.clear();
        else if (what == QLatin1String("advance lines"))
            b.chargeType = 1;
        else if (what == QLatin1String("payment of a receivable") || what == QLatin1String("prepayment lines"))
            b = supplierPayment(QStringLiteral("300")), b.company = 201, b.lines = {{item("A"), QStringLiteral("300")}},
            b.chargeType = what == QLatin1String("prepayment lines") ? 3 : 2;
        else if (what == QLatin1String("no company"))
            b.company = 0;
        else if (what == QLatin1String("no account"))
            b.account.clear();
        else if (what == QLatin1String("zero"))
            b.lines = {{item("A"), QStringLiteral("0")}}, b.amount = b.discount = b.fact = QStringLiteral("0");
        else
            isNew = false;
        if (what == QLatin1String("other amounts")) {
            QStringList h = newHeader(receipt(), QStringLiteral("0"));
            h[5] += QStringLiteral(",apamt"), h[6] += QStringLiteral(",5");
            r = editBill(*admin, h, lineInserts(receipt()));
            isNew = true;
        } else if (isNew) {
            r = save(b);
        } else if (what == QLatin1String("edit audited")) {
            r = editBill(*admin, {"3", "0", "2", QString::number(audited), "chargeid", "", "remark='x'", "1", "0", "0", "1"});
        } else if (what == QLatin1String("audit audited")) {
            r = listAudit(0, audited);
        } else if (what == QLatin1String("delete audited")) {
            r = noPass(1, 0, audited);
        } else if (what == QLatin1String("unaudit unaudited")) {
            r = noPass(0, 0, unaudited);
        } else if (what == QLatin1String("payment as receipt")) {
            r = noPass(0, 0, payment);
        } else if (what == QLatin1String("settlement save")) {
            r = editBill(*admin, {"3", "0", "2", QString::number(settlement), "chargeid", "", "remark='x'", "1", "0", "0", "1"});
        } else if (what == QLatin1String("settlement unaudit")) {
            r = noPass(0, 0, settlement);
        } else if (what == QLatin1String("settlement delete")) {
            r = noPass(1, 0, settlement);
        }
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), refusal);
        if (isNew)
            QCOMPARE(r.at(1), QStringLiteral("0"));
        QCOMPARE(everyRow(), before);
    }

    // A refused new bill answers id 0; the form sends the whole bill again as new with what it
    // holds now, which stores one bill with its lines once.
    void aRetryStoresTheBillOnce()
    {
        Charge b = receipt();
        b.lines[1].second = QStringLiteral("250");
        const HttpReply refused = save(b);
        QVERIFY(!refused.at(0).isEmpty());
        QCOMPARE(refused.at(1), QStringLiteral("0"));
        const HttpReply r = save(receipt());
        QCOMPARE(r.at(0), QString());
        QCOMPARE(number(QStringLiteral("select count(*) from ac_charge where referbilltype=0")), 1);
        QCOMPARE(text(QStringLiteral("select group_concat(counteractid || ':' || amt, ',') from ac_chargedetail where chargeid=%1").arg(r.at(1))),
                 QStringLiteral("%1:300,%2:80").arg(item("A"), item("B")));
        QCOMPARE(number(QStringLiteral("select count(*) from ac_chargedetail")), 2);
    }

    // 预收款 makes a payable of the customer (source 100) of 实收 and raises his balance; a
    // payment settling part of it holds the advance's unaudit until the payment is unaudited.
    // 预付款 makes a receivable of the supplier (source 0): his balance falls.
    void advancesMoveTheBalance()
    {
        const auto partner = [&](int company) {
            return row(QStringLiteral("select 'ar', ar, 'ap', ap, 'balance', balance from aa_company where companyid=%1").arg(company));
        };
        const QString start = books();
        Charge in;
        in.chargeType = 1;
        in.amount = in.fact = QStringLiteral("500");
        const int advance = saved(in, QStringLiteral("1"));
        const int advanceItem = number(QStringLiteral("select counteractid from ac_counteract where billtable='ac_charge' and billid=%1").arg(advance));
        QCOMPARE(row(QStringLiteral("select billtype, chargetype, totalamt, referbillid from ac_counteract where counteractid=%1")
                          .arg(advanceItem)),
                 QStringLiteral("1 100 500 %1").arg(advance));
        QCOMPARE(partner(201), QStringLiteral("ar 500 ap 540 balance 500"));
        QCOMPARE(text(QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=81")), QStringLiteral("500"));
        // The advance paid back in part: a payment settling 200 of it.
        Charge back;
        back.kind = 1;
        back.chargeType = 2;
        back.amount = back.fact = QStringLiteral("200");
        back.account = QStringLiteral("82");
        back.lines = {{QString::number(advanceItem), QStringLiteral("200")}};
        const int payment = saved(back, QStringLiteral("1"));
        QCOMPARE(partner(201), QStringLiteral("ar 500 ap 340 balance 300"));
        const QString held = books();
        const HttpReply refused = noPass(0, 0, advance);
        QCOMPARE(refused.at(0), QStringLiteral("单据%1生成的应收应付已结算200，请先反审核结算它的单据！")
                                    .arg(text(QStringLiteral("select billcode from ac_charge where chargeid=%1").arg(advance))));
        QCOMPARE(books(), held);
        QCOMPARE(noPass(0, 1, payment).at(0), QString());
        QCOMPARE(noPass(0, 0, advance).at(0), QString());
        QCOMPARE(partner(201), QStringLiteral("ar 500 ap 40 balance 0"));
        // 预付款 to the supplier.
        Charge out;
        out.kind = 1;
        out.chargeType = 3;
        out.company = 203;
        out.amount = QStringLiteral("120");
        out.discount = QStringLiteral("20");
        out.fact = QStringLiteral("100");
        const int prepaid = saved(out, QStringLiteral("1"));
        QCOMPARE(row(QStringLiteral("select billtype, chargetype, totalamt from ac_counteract where billtable='ac_charge' and billid=%1")
                          .arg(prepaid)),
                 QStringLiteral("0 0 100"));
        QCOMPARE(partner(203), QStringLiteral("ar 100 ap 500 balance -100"));
        QCOMPARE(noPass(0, 1, prepaid).at(0), QString());
        // Everything unaudited: the books as they were, the bills aside.
        for (const int id : {advance, payment, prepaid})
            QCOMPARE(noPass(1, id == advance ? 0 : 1, id).at(0), QString());
        QCOMPARE(books(), start);
    }

    // An account set of a version that kept no balance gets it when its schema is applied: the
    // partners' balances from their open advances, the others 0.
    void anEarlierAccountSetGetsItsBalances()
    {
        Charge in;
        in.chargeType = 1;
        in.amount = in.fact = QStringLiteral("500");
        saved(in, QStringLiteral("1"));
        db().exec(QStringLiteral("update aa_company set balance=0 where companyid=201"));
        db().exec(QStringLiteral("update aa_company set balance=77 where companyid=202"));
        xh::server::applySchema(db(), xh::server::accountSetSchemaFiles());
        QCOMPARE(row(QStringLiteral("select balance from aa_company where companyid=201")), QStringLiteral("500"));
        QCOMPARE(row(QStringLiteral("select balance from aa_company where companyid=202")), QStringLiteral("0"));
    }

    // Each action of the windows by an operator without its right: refused with the client's
    // text, nothing changed; with the right, it passes.
    void rightsAreCheckedByTheServer_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        const auto text = [](const char *place, const char *action) {
            return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->%1中添加【%2】权限！")
                .arg(QString::fromUtf8(place), QString::fromUtf8(action));
        };
        QTest::newRow("new") << "new" << "1600104" << text("收款开单", "新增");
        QTest::newRow("new payment") << "new payment" << "1600204" << text("付款开单", "新增");
        QTest::newRow("edit") << "edit" << "1600105" << text("收款开单", "修改");
        QTest::newRow("save and audit") << "save and audit" << "1600108" << text("收款开单", "审核");
        QTest::newRow("list audit") << "list audit" << "1600308" << text("收付款查询", "审核");
        QTest::newRow("unaudit") << "unaudit" << "1600309" << text("收付款查询", "反审核");
        QTest::newRow("delete") << "delete" << "1600306" << text("收付款查询", "删除");
        QTest::newRow("print") << "print" << "1600107" << text("收付款查询", "打印");
        QTest::newRow("print of the query") << "print" << "1600307" << text("收付款查询", "打印");
    }
    void rightsAreCheckedByTheServer()
    {
        QFETCH(QString, action);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        const int audited = saved(partOfB(QStringLiteral("20")), QStringLiteral("1"));
        const int unaudited = saved(partOfB(QStringLiteral("10")));
        QStringList others{"1600103", "1600104", "1600105", "1600107", "1600108", "1600204", "1600303", "1600305",
                           "1600306", "1600307", "1600308", "1600309"};
        others.removeAll(code);
        if (code == QLatin1String("1600107") || code == QLatin1String("1600307"))
            others.removeAll(QStringLiteral("1600107")), others.removeAll(QStringLiteral("1600307"));
        if (code == QLatin1String("1600105"))
            others.removeAll(QStringLiteral("1600305"));
        if (code == QLatin1String("1600108"))
            others.removeAll(QStringLiteral("1600308"));
        for (const bool granted : {false, true}) {
            auto c = operatorWith(granted ? others + QStringList{code} : others);
            const QString me = QString::number(idOf(*c));
            const QString before = everyRow();
            HttpReply r;
            if (action == QLatin1String("new") || action == QLatin1String("save and audit")) {
                r = save(*c, receipt(), action == QLatin1String("new") ? QStringLiteral("0") : QStringLiteral("1"), me);
            } else if (action == QLatin1String("new payment")) {
                r = save(*c, supplierPayment(QStringLiteral("5")), QStringLiteral("0"), me);
            } else if (action == QLatin1String("edit")) {
                r = editBill(*c, {"3", "0", "2", QString::number(unaudited), "chargeid", "", "remark='改'", me, "0", "0", "1"});
            } else if (action == QLatin1String("list audit")) {
                r = listAudit(*c, 0, unaudited, me);
            } else if (action == QLatin1String("unaudit")) {
                r = noPass(*c, 0, 0, audited, me);
            } else if (action == QLatin1String("delete")) {
                r = noPass(*c, 1, 0, unaudited, me);
            } else {
                r = c->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", "0", "0", QString::number(audited), "", me}))});
            }
            if (!granted) {
                QVERIFY2(r.at(0) == refusal || r.error() == refusal, qPrintable(r.at(0) + r.error()));
                QCOMPARE(everyRow(), before);
            } else {
                QVERIFY2(r.status == 200 && r.error().isEmpty() && (action == QLatin1String("print") || r.at(0).isEmpty()),
                         qPrintable(r.at(0) + r.error()));
                QVERIFY(everyRow() != before);
                if (action == QLatin1String("unaudit"))
                    QCOMPARE(listAudit(0, audited).at(0), QString());
            }
        }
    }

    // 审核 in the editor saves what the form holds first: a change of the header or the lines
    // needs the 修改 right of the bill's window (or of 收付款查询) as well as 审核; the audit of
    // the bill as it stands needs only 审核. Refused: the 修改 text, nothing changed.
    void theEditorsAuditOfChangesNeedsTheEditRight_data()
    {
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QString>("change"); // "set", "line" or "none"
        QTest::addColumn<bool>("passes");
        const QStringList audit{"1600108"};
        QTest::newRow("SET list, audit right only") << audit << "set" << false;
        QTest::newRow("line change, audit right only") << audit << "line" << false;
        QTest::newRow("nothing changed, audit right only") << audit << "none" << true;
        QTest::newRow("SET list, 修改 of the window") << audit + QStringList{"1600105"} << "set" << true;
        QTest::newRow("line change, 修改 of the query") << QStringList{"1600308", "1600305"} << "line" << true;
        QTest::newRow("SET list, 修改 without 审核") << QStringList{"1600105"} << "set" << false;
    }
    void theEditorsAuditOfChangesNeedsTheEditRight()
    {
        QFETCH(QStringList, granted);
        QFETCH(QString, change);
        QFETCH(bool, passes);
        const int bill = saved(partOfB(QStringLiteral("10")));
        const QString line = text(QStringLiteral("select chargedetailid from ac_chargedetail where chargeid=%1").arg(bill));
        auto c = operatorWith(granted);
        const QString me = QString::number(idOf(*c));
        const QString mode = change == QLatin1String("set") ? QStringLiteral("2") : QStringLiteral("0");
        const QString set = change == QLatin1String("set") ? QStringLiteral("remark='改'") : QString();
        const QStringList header{"3", "0", mode, QString::number(bill), "chargeid", "", set, me, "1", "0", "1"};
        const QString before = everyRow();
        HttpReply r;
        if (change == QLatin1String("line"))
            r = c->call(QStringLiteral("AA_EditBill"),
                        {arr(header), arr({"0"}), null(), arr({"1"}),
                         arr({"remark='改'", QStringLiteral("chargedetailid=%1").arg(line), "chargedetailid=0", QStringLiteral("chargedetailid=%1").arg(line)}),
                         arr({"0"}), null()});
        else
            r = editBill(*c, header);
        if (passes) {
            QVERIFY2(r.at(0).isEmpty(), qPrintable(r.at(0) + r.error()));
            QCOMPARE(number(QStringLiteral("select billstate from ac_charge where chargeid=%1").arg(bill)), 1);
        } else {
            const bool noAudit = !granted.contains(QStringLiteral("1600108")) && !granted.contains(QStringLiteral("1600308"));
            QCOMPARE(r.at(0), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->收款开单中添加【%1】权限！")
                                  .arg(noAudit ? QStringLiteral("审核") : QStringLiteral("修改")));
            QCOMPARE(everyRow(), before);
        }
    }

    // The data scopes of the bills, by the server on every read: the own departments, 2000102
    // (his own bills as salesman), 2001302 (no receipts), 2001402 (no payments); held together
    // they narrow together; an administrator sees all. The rows, the page count and the
    // lines under a bill alike.
    void eachScopeLeavesOnlyItsBills_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<int>>("departments");
        QTest::addColumn<QStringList>("visible"); // of: receipt mine d1, receipt other d2, payment mine d2, payment other d1
        const QList<int> none;
        QTest::newRow("no restriction") << QStringList{"1600303"} << none << QStringList{"RM1", "RO2", "PM2", "PO1"};
        QTest::newRow("own department") << QStringList{"1600303"} << QList<int>{1} << QStringList{"RM1", "PO1"};
        QTest::newRow("own salesman") << QStringList{"2000102"} << none << QStringList{"RM1", "PM2"};
        QTest::newRow("receipts hidden") << QStringList{"2001302"} << none << QStringList{"PM2", "PO1"};
        QTest::newRow("payments hidden") << QStringList{"2001402"} << none << QStringList{"RM1", "RO2"};
        QTest::newRow("both hidden") << QStringList{"2001302", "2001402"} << none << QStringList{};
        QTest::newRow("salesman, department 2, no payments") << QStringList{"2000102", "2001402"} << QList<int>{2} << QStringList{};
        QTest::newRow("salesman in department 1") << QStringList{"2000102"} << QList<int>{1} << QStringList{"RM1"};
    }
    void eachScopeLeavesOnlyItsBills()
    {
        QFETCH(QStringList, codes);
        QFETCH(QList<int>, departments);
        QFETCH(QStringList, visible);
        auto c = operatorWith(codes, departments);
        const int me = idOf(*c);
        std::map<QString, int> bills;
        const struct {
            const char *name;
            int kind, salesman, department;
        } made[] = {{"RM1", 0, me, 1}, {"RO2", 0, 2, 2}, {"PM2", 1, me, 2}, {"PO1", 1, 2, 1}};
        for (const auto &m : made) {
            const int id = m.kind == 0 ? saved(partOfB(QStringLiteral("1"))) : saved(supplierPayment(QStringLiteral("1")));
            db().exec(QStringLiteral("update ac_charge set salesmanid=?1, departmentid=?2, remark=?3 where chargeid=?4"),
                      {m.salesman, m.department, QString::fromLatin1(m.name), id});
            bills[QString::fromLatin1(m.name)] = id;
        }
        const auto names = [&](const HttpReply &r, int column) {
            QStringList out;
            for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray())
                out << row.toArray().at(column).toVariant().toString();
            out.sort();
            return out;
        };
        const auto tq = [](const QString &mode, const QString &table, const QString &fields, const QString &where) {
            return QJsonArray{TestClient::texts({mode, table, fields, "chargeid asc", "1", where})};
        };
        QStringList expected = visible;
        expected.sort();
        QCOMPARE(names(c->call(QStringLiteral("AA_GetDataSet"), tq("0", "v_ac_charge a", "remark", "1=1")), 0), expected);
        // A condition naming a hidden bill does not reach it either.
        QCOMPARE(names(c->call(QStringLiteral("AA_GetDataSet"), tq("0", "v_ac_charge a", "remark", "a.billtype in (0,1) or 1=1")), 0),
                 expected);
        QCOMPARE(c->call(QStringLiteral("AA_GetRowsPages"), tq("2", "v_ac_charge a", "*", "1=1")).at(1), QString::number(visible.size()));
        // Lines: each bill has one; those of the bills out of scope are out of scope too.
        QStringList lineBills;
        for (const QString &id : names(c->call(QStringLiteral("AA_GetDataSet"), tq("0", "v_ac_chargedetail", "chargeid", "1=1")), 0))
            for (const auto &[name, bill] : bills)
                if (QString::number(bill) == id)
                    lineBills << name;
        lineBills.sort();
        QCOMPARE(lineBills, expected);
        // The administrator sees them all.
        QCOMPARE(names(admin->call(QStringLiteral("AA_GetDataSet"), tq("0", "v_ac_charge a", "remark", "a.remark is not null")), 0),
                 (QStringList{"PM2", "PO1", "RM1", "RO2"}));
    }

    // 未结应收应付查询 as the server gives it: after a receipt audited (A whole, B by 80) each
    // partner's ar and ap (v_ac_counteract_company) are what his open items
    // (v_ac_counteract_query) still hold, by the table worked out by hand. The supplier made an
    // outsourcer is hidden with his items and from the print 7/1 for an operator held by
    // 2002102, whatever the condition names; an operator without it and an administrator see him.
    void openItemsListAndOutsourcers_data()
    {
        QTest::addColumn<QStringList>("codes"); // empty: the administrator
        QTest::addColumn<bool>("outsourcerShown");
        QTest::newRow("administrator") << QStringList{} << true;
        QTest::newRow("operator") << QStringList{"1601403", "1601407"} << true;
        QTest::newRow("outsourcers hidden") << QStringList{"1601403", "1601407", "2002102"} << false;
    }
    void openItemsListAndOutsourcers()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, outsourcerShown);
        const HttpReply audited = save(receipt(), QStringLiteral("1"));
        QVERIFY2(audited.at(0).isEmpty(), qPrintable(audited.at(0)));
        db().exec(QStringLiteral("update aa_company set outflag=1 where companyid=203"));
        std::unique_ptr<TestClient> clerk = codes.isEmpty() ? nullptr : operatorWith(codes);
        TestClient &c = clerk ? *clerk : *admin;
        const auto rows = [&](const QString &table, const QString &fields, const QString &where) {
            const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{TestClient::texts({"0", table, fields, "companyid asc", "1", where})});
            QStringList out;
            for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray()) {
                QStringList cells;
                for (const QJsonValue &v : row.toArray())
                    cells << v.toVariant().toString();
                out << cells.join(QLatin1Char(' '));
            }
            return out;
        };
        const QString open = QStringLiteral("a.useflag=0 and (ar<>0 or ap<>0 or balance<>0)");
        QStringList expected{"201 120 40", "202 50 0"};
        if (outsourcerShown)
            expected << QStringLiteral("203 0 500");
        const QStringList partners = rows(QStringLiteral("v_ac_counteract_company a"), QStringLiteral("companyid,ar,ap"), open);
        QCOMPARE(partners, expected);
        for (const QString &partner : partners) {
            const QString id = partner.section(QLatin1Char(' '), 0, 0);
            const QString sums = rows(QStringLiteral("v_ac_counteract_query a"),
                                      QStringLiteral("coalesce(sum(case when billtype=0 then by_shouldamt end),0),"
                                                     "coalesce(sum(case when billtype=1 then by_shouldamt end),0)"),
                                      QStringLiteral("companyid=") + id)
                                     .value(0);
            QCOMPARE(id + QLatin1Char(' ') + sums, partner);
        }
        // Named outright, the outsourcer and his item stay out of reach.
        QCOMPARE(rows(QStringLiteral("v_ac_counteract_company a"), QStringLiteral("companyid"), QStringLiteral("a.outflag=1 or 1=1")).contains("203"),
                 outsourcerShown);
        QCOMPARE(rows(QStringLiteral("v_ac_counteract_query a"), QStringLiteral("counteractid"), QStringLiteral("companyid=203")),
                 outsourcerShown ? QStringList{item("supplier")} : QStringList{});
        // The picker of the bills keeps reading every open item.
        QCOMPARE(rows(QStringLiteral("v_ac_counteract a"), QStringLiteral("counteractid"), QStringLiteral("companyid=203")), QStringList{item("supplier")});
        const HttpReply print = c.call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"7", "1", "0", "0", open, clerk ? QString::number(idOf(*clerk)) : QStringLiteral("1")}))});
        QCOMPARE(print.status, 200);
        const QByteArray printed = QJsonDocument(c.provider().body).toJson(QJsonDocument::Compact);
        QVERIFY2(printed.contains("KH0201") && printed.contains("KH0202"), printed.constData());
        QCOMPARE(printed.contains("GY0203"), outsourcerShown);
    }

    // PR_Print 3/0: the header row of v_ac_charge (the print counted), then its lines; a
    // receipt asked for with the payment's kind gives no rows.
    void printDataSets()
    {
        const int id = saved(receipt(), QStringLiteral("1"));
        const HttpReply header = admin->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", "0", "0", QString::number(id), "", "1"}))});
        QCOMPARE(header.status, 200);
        QCOMPARE(number(QStringLiteral("select printqty from ac_charge where chargeid=%1").arg(id)), 1);
        const HttpReply lines = admin->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", "0", "1", QString::number(id), "", "1"}))});
        QCOMPARE(lines.status, 200);
        const QByteArray rows = QJsonDocument(admin->provider().body).toJson(QJsonDocument::Compact);
        QVERIFY2(rows.contains(codeOf("A").toUtf8()) && rows.contains(codeOf("B").toUtf8()), rows.constData());
        const HttpReply other = admin->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", "1", "0", QString::number(id), "", "1"}))});
        QCOMPARE(other.status, 200);
        QVERIFY(!QJsonDocument(admin->provider().body).toJson().contains(codeOf("A").toUtf8()));
        QCOMPARE(number(QStringLiteral("select printqty from ac_charge where chargeid=%1").arg(id)), 1);
    }
};

QTEST_GUILESS_MAIN(TstServerCharges)
#include "tst_server_charges.moc"
