// The settling bills of the money windows over real HTTP, sent as the entry forms, the editors
// and the query windows send them: receipts and payments (AA_EditBill 3/0 收款单, 3/1 付款单)
// and offsets (3/7 应收应付对冲单), one table over the kind where they are checked alike: the
// refusals of the save rules, each leaving every row as it was; the retry after a refused new
// bill; the rights of each action. Beside it, each kind's own: a receipt settling the
// receivables of two orders and an offset settling both sides, through save, audit, unaudit
// and audit again against figures worked out by hand; saved and audited in one call; advances
// and the partner's balance; the editors; the print data sets; 未结应收应付查询's partners and
// open items with the outsourcers hidden from them.
#include "orderfixture.h"

#include "core/schema.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace xh::test;

namespace {

// The kind of settling bill a case is about: its kind of AA_EditBill within module 3 (a
// receipt's; a payment is kind 1 of the same table) and its key.
enum class Settlement { Receipt, Offset };

// The parts of a receipt or payment as the entry form sends them.
struct Charge {
    int kind = 0;               // 0 收款单, 1 付款单
    int chargeType = 0;         // 0 应收款 / 1 预收款, 2 应付款 / 3 预付款
    int company = 201;
    QString amount = QStringLiteral("0"), discount = QStringLiteral("0"), fact = QStringLiteral("0");
    QList<QPair<QString, QString>> lines; // counteractid, amt (as typed)
    QString account = QStringLiteral("81");
};

// An offset as the entry form sends it.
struct Offset {
    QString amount = QStringLiteral("200");
    int company = 201;
    QList<std::tuple<QString, QString, int>> lines; // counteractid, amt (as typed), typeflag
};

// What a refused call gave: its reply, whether it sent a new bill, every row before it.
struct Refused {
    HttpReply reply;
    bool isNew = true;
    QString before;
};

} // namespace

class TstServerSettlements : public QObject, public OrderFixture {
    Q_OBJECT

    // The open items of the fixture, by name.
    std::map<QString, int> items;

    HttpReply editBill(TestClient &c, const QStringList &header, const QStringList &inserts = {}, const QStringList &updates = {},
                       const QStringList &deletes = {})
    {
        return c.call(QStringLiteral("AA_EditBill"),
                      {arr(header), arr({QString::number(inserts.size() / 5)}), statements(inserts), arr({QString::number(updates.size() / 4)}),
                       statements(updates), arr({QString::number(deletes.size())}), statements(deletes)});
    }
    // 审核 of a query window (the bill's kind: 0 收款单, 1 付款单, 7 应收应付对冲单); 反审核 (op 0)
    // and 删除 (op 1) of it.
    static QString keyOf(int kind) { return kind == 7 ? QStringLiteral("incomeid") : QStringLiteral("chargeid"); }
    HttpReply listAudit(TestClient &c, int kind, int id, const QString &me = QStringLiteral("1"))
    {
        return c.call(QStringLiteral("AA_EditBill"), {arr({"3", QString::number(kind), "0", QString::number(id), keyOf(kind), "", "", me, "1", "0", "0"}),
                                                      null(), null(), null(), null(), null(), null()});
    }
    HttpReply listAudit(int kind, int id) { return listAudit(*admin, kind, id); }
    HttpReply noPass(TestClient &c, int op, int kind, int id, const QString &me = QStringLiteral("1"))
    {
        return c.call(QStringLiteral("AA_NoPassDelBill"),
                      QJsonArray{QJsonValue(arr({"3", QString::number(op), QString::number(kind), QString::number(id), me}))});
    }
    HttpReply noPass(int op, int kind, int id) { return noPass(*admin, op, kind, id); }

    QString item(const QString &name) { return QString::number(items.at(name)); }
    QString codeOf(const QString &name) { return text(QStringLiteral("select billcode from ac_counteract where counteractid=%1").arg(item(name))); }

    // The open items of a kind's cases beside the common ones (A and B, receivables of 201;
    // one of 202; one payable of the supplier 203): a receipt's a payable of 201 (40), an
    // offset's two payables of 201, P (150) and Q (100).
    void prepare(Settlement kind)
    {
        if (kind == Settlement::Receipt) {
            items[QStringLiteral("payable")] = purchasePayable(201, QStringLiteral("40"));
        } else {
            items[QStringLiteral("P")] = purchasePayable(201, QStringLiteral("150"));
            items[QStringLiteral("Q")] = purchasePayable(201, QStringLiteral("100"));
        }
    }

    // --- receipts and payments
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
    static QStringList chargeLineInserts(const Charge &b)
    {
        QStringList out;
        for (const auto &[item, amt] : b.lines)
            out << QStringLiteral("counteractid,amt") << QStringLiteral("%1,%2").arg(item, amt) << QStringLiteral("chargedetailid=0") << QString()
                << QStringLiteral("chargedetailid");
        return out;
    }
    HttpReply save(TestClient &c, const Charge &b, const QString &audit = QStringLiteral("0"), const QString &me = QStringLiteral("1"))
    {
        return editBill(c, newHeader(b, audit, me), chargeLineInserts(b));
    }
    HttpReply save(const Charge &b, const QString &audit = QStringLiteral("0")) { return save(*admin, b, audit); }
    int saved(const Charge &b, const QString &audit = QStringLiteral("0"))
    {
        const HttpReply r = save(b, audit);
        if (!r.at(0).isEmpty())
            qFatal("charge refused: %s", qPrintable(r.at(0)));
        return r.at(1).toInt();
    }
    // What the books show: what is settled of the two orders' items, the customer's ar and
    // balance, the account's balance.
    QString receiptFigures()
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

    // --- offsets
    static QStringList offsetLineInserts(const Offset &b)
    {
        QStringList out;
        for (const auto &[item, amt, side] : b.lines)
            out << QStringLiteral("counteractid,amt,typeflag") << QStringLiteral("%1,%2,%3").arg(item, amt).arg(side)
                << QStringLiteral("incomedetailid=0") << QString() << QStringLiteral("incomedetailid");
        return out;
    }
    HttpReply save(TestClient &c, const Offset &b, const QString &audit = QStringLiteral("0"), const QString &me = QStringLiteral("1"))
    {
        QString cols = QStringLiteral("billdate,opid,amt");
        QString vals = QStringLiteral("'2026-12-15',%1,%2").arg(me, b.amount);
        if (b.company != 0)
            cols += QStringLiteral(",companyid"), vals += QStringLiteral(",%1").arg(b.company);
        return editBill(c, {"3", "7", "1", "0", "incomeid", cols, vals, me, audit, "0", "1"}, offsetLineInserts(b));
    }
    HttpReply save(const Offset &b, const QString &audit = QStringLiteral("0")) { return save(*admin, b, audit); }
    int saved(const Offset &b, const QString &audit = QStringLiteral("0"))
    {
        const HttpReply r = save(b, audit);
        if (!r.at(0).isEmpty())
            qFatal("offset refused: %s", qPrintable(r.at(0)));
        return r.at(1).toInt();
    }
    // What is settled of A, B, P and Q, and the partner's ar and ap.
    QString offsetFigures()
    {
        return row(QStringLiteral("select (select group_concat(referamt, ' ') from (select referamt from ac_counteract where counteractid in (%1, %2, %3, %4) "
                                  "order by counteractid)), '| ar', ar, '| ap', ap from aa_company where companyid=201")
                       .arg(item("A"), item("B"), item("P"), item("Q")));
    }
    // 200 of receivable A against the whole of payable P (150) and 50 of Q.
    Offset offset()
    {
        Offset b;
        b.lines = {{item("A"), QStringLiteral("200"), 0}, {item("P"), QStringLiteral("150"), 1}, {item("Q"), QStringLiteral("50"), 1}};
        return b;
    }
    // A small offset of receivable B against payable Q.
    Offset small(const QString &amount)
    {
        Offset b;
        b.amount = amount;
        b.lines = {{item("B"), amount, 0}, {item("Q"), amount, 1}};
        return b;
    }

    void refuseReceipt(const QString &what, Refused &out)
    {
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
        HttpReply &r = out.reply;
        bool &isNew = out.isNew;
        out.before = everyRow();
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
        else if (what == QLatin1String("payment zero"))
            b = supplierPayment(QStringLiteral("0"));
        else if (what == QLatin1String("payment fact"))
            b = supplierPayment(QStringLiteral("300")), b.fact = QStringLiteral("290");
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
            r = editBill(*admin, h, chargeLineInserts(receipt()));
            isNew = true;
        } else if (what == QLatin1String("payment aramt") || what == QLatin1String("payment factaramt")) {
            const Charge p = supplierPayment(QStringLiteral("300"));
            QStringList h = newHeader(p, QStringLiteral("0"));
            h[5] += what.endsWith(QLatin1String("factaramt")) ? QStringLiteral(",factaramt") : QStringLiteral(",aramt"), h[6] += QStringLiteral(",5");
            r = editBill(*admin, h, chargeLineInserts(p));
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
    }

    void refuseOffset(const QString &what, Refused &out)
    {
        // Bills there before the call: an audited offset of 20 of B and Q, an unaudited one of 60.
        const int audited = saved(small(QStringLiteral("20")), QStringLiteral("1"));
        const int unaudited = saved(small(QStringLiteral("60")));
        if (what == QLatin1String("settled meanwhile")) {
            // Another offset audited since leaves 40 of B, less than the unaudited bill settles.
            Offset meanwhile;
            meanwhile.amount = QStringLiteral("140");
            meanwhile.lines = {{item("B"), QStringLiteral("140"), 0}, {item("Q"), QStringLiteral("70"), 1}, {item("P"), QStringLiteral("70"), 1}};
            QCOMPARE(save(meanwhile, QStringLiteral("1")).at(0), QString());
        }
        Offset b = offset();
        HttpReply &r = out.reply;
        bool &isNew = out.isNew;
        out.before = everyRow();
        if (what == QLatin1String("over"))
            std::get<1>(b.lines[1]) = QStringLiteral("160"), std::get<1>(b.lines[2]) = QStringLiteral("40");
        else if (what == QLatin1String("other company"))
            std::get<0>(b.lines[0]) = item("other company");
        else if (what == QLatin1String("supplier"))
            b.lines = {{item("A"), QStringLiteral("200"), 0}, {item("supplier"), QStringLiteral("200"), 1}};
        else if (what == QLatin1String("other side"))
            std::get<0>(b.lines[0]) = item("P");
        else if (what == QLatin1String("other side 2"))
            b.lines = {{item("A"), QStringLiteral("200"), 0}, {item("B"), QStringLiteral("200"), 1}};
        else if (what == QLatin1String("typeflag"))
            std::get<2>(b.lines[2]) = 2;
        else if (what == QLatin1String("twice"))
            b.lines = {{item("A"), QStringLiteral("200"), 0}, {item("P"), QStringLiteral("100"), 1}, {item("P"), QStringLiteral("100"), 1}};
        else if (what == QLatin1String("no item"))
            std::get<0>(b.lines[0]) = QStringLiteral("999999");
        else if (what == QLatin1String("sum receivable"))
            std::get<1>(b.lines[0]) = QStringLiteral("199.99");
        else if (what == QLatin1String("sum payable"))
            std::get<1>(b.lines[2]) = QStringLiteral("50.0001");
        else if (what == QLatin1String("zero"))
            b.amount = QStringLiteral("0"), b.lines = {{item("A"), QStringLiteral("0"), 0}, {item("P"), QStringLiteral("0"), 1}};
        else if (what == QLatin1String("negative offset"))
            b.amount = QStringLiteral("-10"), b.lines = {{item("A"), QStringLiteral("-10"), 0}, {item("P"), QStringLiteral("-10"), 1}};
        else if (what == QLatin1String("negative"))
            std::get<1>(b.lines[2]) = QStringLiteral("-10");
        else if (what == QLatin1String("no receivables"))
            b.lines.removeFirst(), b.lines[0] = {item("P"), QStringLiteral("150"), 1}, std::get<1>(b.lines[1]) = QStringLiteral("50");
        else if (what == QLatin1String("no payables"))
            b.lines = {{item("A"), QStringLiteral("200"), 0}};
        else if (what == QLatin1String("no company"))
            b.company = 0;
        else if (what == QLatin1String("unknown company"))
            b.company = 999;
        else if (what == QLatin1String("text amount"))
            std::get<1>(b.lines[2]) = QStringLiteral("'50'");
        else
            isNew = false;
        if (isNew)
            r = save(b);
        else if (what == QLatin1String("edit audited"))
            r = editBill(*admin, {"3", "7", "2", QString::number(audited), "incomeid", "", "remark='x'", "1", "0", "0", "1"});
        else if (what == QLatin1String("audit audited"))
            r = listAudit(7, audited);
        else if (what == QLatin1String("delete audited"))
            r = noPass(1, 7, audited);
        else if (what == QLatin1String("unaudit unaudited"))
            r = noPass(0, 7, unaudited);
        else if (what == QLatin1String("settled meanwhile"))
            r = listAudit(7, unaudited);
        else if (what == QLatin1String("no bill"))
            r = listAudit(7, 999);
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
        items[QStringLiteral("supplier")] = purchasePayable(203, QStringLiteral("500"));
    }
    void cleanup() { stop(); }

    // --- both kinds

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("refusal"); // {A}, {B}, ... the billcode of the item
        QTest::newRow("receipt: more than is open") << int(Settlement::Receipt) << "over" << "明细第2行的本次结算(250)超出单据{B}的未结算金额(180)！";
        QTest::newRow("receipt: an item of another company") << int(Settlement::Receipt) << "other company" << "明细第1行的单据{other company}不是该往来单位的应收款，请重新选择！";
        QTest::newRow("receipt: an item of the other side") << int(Settlement::Receipt) << "other side" << "明细第1行的单据{payable}不是应收款，请重新选择！";
        QTest::newRow("receipt: an item twice") << int(Settlement::Receipt) << "twice" << "明细第2行的单据{A}与前面的明细重复，请删除重复的明细！";
        QTest::newRow("receipt: an item that is none") << int(Settlement::Receipt) << "no item" << "明细第1行的未结应收款不存在或已被删除（ID：999999）！";
        QTest::newRow("receipt: lines not summing to 应收") << int(Settlement::Receipt) << "sum" << "收款金额与单据明细不符，请修改单据明细中的本次结算！";
        QTest::newRow("receipt: 实收 not 应收 - 优惠") << int(Settlement::Receipt) << "fact" << "实收金额(380)必须等于应收金额减去优惠金额(370)！";
        QTest::newRow("receipt: an amount as text") << int(Settlement::Receipt) << "text amount" << "明细第2行的金额不正确：'80'";
        QTest::newRow("receipt: 应收 as text") << int(Settlement::Receipt) << "text header" << "aramt的值不正确：'380'";
        QTest::newRow("receipt: a negative line amount") << int(Settlement::Receipt) << "negative" << "明细第2行的本次结算不能小于0！";
        QTest::newRow("receipt: a settling bill without lines") << int(Settlement::Receipt) << "no lines" << "明细不能为空，请新增！";
        QTest::newRow("receipt: an advance with lines") << int(Settlement::Receipt) << "advance lines" << "预收款不能新增明细！";
        QTest::newRow("receipt: no partner") << int(Settlement::Receipt) << "no company" << "往来单位不能为空，请重新选择！";
        QTest::newRow("receipt: no account") << int(Settlement::Receipt) << "no account" << "结算账户不能为空，请重新选择！";
        QTest::newRow("receipt: 应收 of 0") << int(Settlement::Receipt) << "zero" << "应收金额不能小于等于零！";
        QTest::newRow("receipt: a payment of a receivable") << int(Settlement::Receipt) << "payment of a receivable" << "明细第1行的单据{A}不是应付款，请重新选择！";
        QTest::newRow("receipt: a 预付款 with lines") << int(Settlement::Receipt) << "prepayment lines" << "预付款不能新增明细！";
        QTest::newRow("receipt: a payment's amounts on a receipt") << int(Settlement::Receipt) << "other amounts" << "收款单不能填写应付金额和实付金额！";
        // A payment's header is read by its own columns: 应付 (apamt), 实付 (factapamt), and a
        // receipt's 应收 (aramt) and 实收 (factaramt) each refused on it.
        QTest::newRow("payment: 应付 of 0") << int(Settlement::Receipt) << "payment zero" << "应付金额不能小于等于零！";
        QTest::newRow("payment: 实付 not 应付 - 优惠") << int(Settlement::Receipt) << "payment fact" << "实付金额(290)必须等于应付金额减去优惠金额(300)！";
        QTest::newRow("payment: 应收 on a payment") << int(Settlement::Receipt) << "payment aramt" << "付款单不能填写应收金额和实收金额！";
        QTest::newRow("payment: 实收 on a payment") << int(Settlement::Receipt) << "payment factaramt" << "付款单不能填写应收金额和实收金额！";
        QTest::newRow("receipt: edit of an audited bill") << int(Settlement::Receipt) << "edit audited" << "收款单已审核，不能修改！";
        QTest::newRow("receipt: audit of an audited bill") << int(Settlement::Receipt) << "audit audited" << "收款单已审核，不能重复审核！";
        QTest::newRow("receipt: delete of an audited bill") << int(Settlement::Receipt) << "delete audited" << "收款单已审核，不能删除！";
        QTest::newRow("receipt: unaudit of an unaudited bill") << int(Settlement::Receipt) << "unaudit unaudited" << "收款单未审核，不能反审核！";
        QTest::newRow("receipt: a payment through the receipt's kind") << int(Settlement::Receipt) << "payment as receipt" << "收款单不存在或已被删除！";
        const char *made = "该收款单由业务单的结算收款生成，不能在此修改、审核、反审核或删除；请在业务单中返回结算！";
        QTest::newRow("receipt: save of a settlement's receipt") << int(Settlement::Receipt) << "settlement save" << made;
        QTest::newRow("receipt: unaudit of a settlement's receipt") << int(Settlement::Receipt) << "settlement unaudit" << made;
        QTest::newRow("receipt: delete of a settlement's receipt") << int(Settlement::Receipt) << "settlement delete" << made;
        QTest::newRow("offset: more than is open") << int(Settlement::Offset) << "over" << "应付明细第1行的本次结算(160)超出单据{P}的未结算金额(150)！";
        QTest::newRow("offset: an item of another company") << int(Settlement::Offset) << "other company" << "应收明细第1行的单据{other company}不是该往来单位的应收款，请重新选择！";
        QTest::newRow("offset: a payable of another company") << int(Settlement::Offset) << "supplier" << "应付明细第1行的单据{supplier}不是该往来单位的应付款，请重新选择！";
        QTest::newRow("offset: a payable in the receivable grid") << int(Settlement::Offset) << "other side" << "应收明细第1行的单据{P}不是应收款，请重新选择！";
        QTest::newRow("offset: a receivable in the payable grid") << int(Settlement::Offset) << "other side 2" << "应付明细第1行的单据{B}不是应付款，请重新选择！";
        QTest::newRow("offset: a line of neither grid") << int(Settlement::Offset) << "typeflag" << "明细的类别不正确（应为0应收或1应付），请重新选择！";
        QTest::newRow("offset: an item twice") << int(Settlement::Offset) << "twice" << "应付明细第2行的单据{P}与前面的明细重复，请删除重复的明细！";
        QTest::newRow("offset: an item that is none") << int(Settlement::Offset) << "no item" << "应收明细第1行的未结应收款不存在或已被删除（ID：999999）！";
        QTest::newRow("offset: receivables not summing to 对冲金额") << int(Settlement::Offset) << "sum receivable" << "对冲金额与单据明细不符，请修改应收明细中的本次结算！";
        QTest::newRow("offset: payables not summing to 对冲金额") << int(Settlement::Offset) << "sum payable" << "对冲金额与单据明细不符，请修改应付明细中的本次结算！";
        QTest::newRow("offset: an offset of 0") << int(Settlement::Offset) << "zero" << "对冲金额不能小于等于零！";
        QTest::newRow("offset: a negative offset") << int(Settlement::Offset) << "negative offset" << "对冲金额不能小于等于零！";
        QTest::newRow("offset: a negative line") << int(Settlement::Offset) << "negative" << "应付明细第2行的本次结算不能小于0！";
        QTest::newRow("offset: no receivable lines") << int(Settlement::Offset) << "no receivables" << "应收明细不能为空，请新增！";
        QTest::newRow("offset: no payable lines") << int(Settlement::Offset) << "no payables" << "应付明细不能为空，请新增！";
        QTest::newRow("offset: no partner") << int(Settlement::Offset) << "no company" << "往来单位不能为空，请重新选择！";
        QTest::newRow("offset: a partner that is none") << int(Settlement::Offset) << "unknown company" << "该往来单位不存在，请重新选择！";
        QTest::newRow("offset: an amount as text") << int(Settlement::Offset) << "text amount" << "明细第3行的金额不正确：'50'";
        QTest::newRow("offset: edit of an audited bill") << int(Settlement::Offset) << "edit audited" << "应收应付对冲单已审核，不能修改！";
        QTest::newRow("offset: audit of an audited bill") << int(Settlement::Offset) << "audit audited" << "应收应付对冲单已审核，不能重复审核！";
        QTest::newRow("offset: delete of an audited bill") << int(Settlement::Offset) << "delete audited" << "应收应付对冲单已审核，不能删除！";
        QTest::newRow("offset: unaudit of an unaudited bill") << int(Settlement::Offset) << "unaudit unaudited" << "应收应付对冲单未审核，不能反审核！";
        QTest::newRow("offset: audit after the item was settled meanwhile") << int(Settlement::Offset) << "settled meanwhile" << "应收明细第1行的本次结算(60)超出单据{B}的未结算金额(40)！";
        QTest::newRow("offset: a bill that is none") << int(Settlement::Offset) << "no bill" << "应收应付对冲单不存在或已被删除！";
    }
    // Refused with the server's text, a new bill answered with id 0, every row as it was.
    void refusalsChangeNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, what);
        QFETCH(QString, refusal);
        prepare(Settlement(kind));
        for (const auto &[name, id] : items)
            refusal.replace(QLatin1Char('{') + name + QLatin1Char('}'), codeOf(name));
        Refused r;
        if (Settlement(kind) == Settlement::Receipt)
            refuseReceipt(what, r);
        else
            refuseOffset(what, r);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(r.reply.status, 200);
        QCOMPARE(r.reply.at(0), refusal);
        if (r.isNew)
            QCOMPARE(r.reply.at(1), QStringLiteral("0"));
        QCOMPARE(everyRow(), r.before);
    }

    // A refused new bill answers id 0; the form sends the whole bill again as new with what it
    // holds now, which stores one bill with its lines once.
    void aRetryStoresTheBillOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("receipt") << int(Settlement::Receipt);
        QTest::newRow("offset") << int(Settlement::Offset);
    }
    void aRetryStoresTheBillOnce()
    {
        QFETCH(int, kind);
        prepare(Settlement(kind));
        HttpReply refused, r;
        if (Settlement(kind) == Settlement::Receipt) {
            Charge b = receipt();
            b.lines[1].second = QStringLiteral("250");
            refused = save(b);
            QVERIFY(!refused.at(0).isEmpty());
            r = save(receipt());
        } else {
            Offset b = offset();
            std::get<1>(b.lines[0]) = QStringLiteral("190");
            refused = save(b);
            QCOMPARE(refused.at(0), QStringLiteral("对冲金额与单据明细不符，请修改应收明细中的本次结算！"));
            r = save(offset());
        }
        QCOMPARE(refused.at(1), QStringLiteral("0"));
        QCOMPARE(r.at(0), QString());
        if (Settlement(kind) == Settlement::Receipt) {
            QCOMPARE(number(QStringLiteral("select count(*) from ac_charge where referbilltype=0")), 1);
            QCOMPARE(text(QStringLiteral("select group_concat(counteractid || ':' || amt, ',') from ac_chargedetail where chargeid=%1").arg(r.at(1))),
                     QStringLiteral("%1:300,%2:80").arg(item("A"), item("B")));
            QCOMPARE(number(QStringLiteral("select count(*) from ac_chargedetail")), 2);
        } else {
            QCOMPARE(number(QStringLiteral("select count(*) from ac_income where companyid=201")), 1);
            QCOMPARE(text(QStringLiteral("select group_concat(counteractid || ':' || amt || ':' || typeflag, ',') from ac_incomedetail where incomeid=%1")
                              .arg(r.at(1))),
                     QStringLiteral("%1:200:0,%2:150:1,%3:50:1").arg(item("A"), item("P"), item("Q")));
            QCOMPARE(number(QStringLiteral("select count(*) from ac_incomedetail d join ac_income a using (incomeid) where a.companyid=201")), 3);
        }
    }

    // Each action of the windows by an operator without its right: refused with the client's
    // text, nothing changed; with the right, it passes.
    void rightsAreCheckedByTheServer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        const auto text = [](const char *place, const char *action) {
            return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->%1中添加【%2】权限！")
                .arg(QString::fromUtf8(place), QString::fromUtf8(action));
        };
        QTest::newRow("receipt: new") << int(Settlement::Receipt) << "new" << "1600104" << text("收款开单", "新增");
        QTest::newRow("receipt: new payment") << int(Settlement::Receipt) << "new payment" << "1600204" << text("付款开单", "新增");
        QTest::newRow("receipt: edit") << int(Settlement::Receipt) << "edit" << "1600105" << text("收款开单", "修改");
        QTest::newRow("receipt: save and audit") << int(Settlement::Receipt) << "save and audit" << "1600108" << text("收款开单", "审核");
        QTest::newRow("receipt: list audit") << int(Settlement::Receipt) << "list audit" << "1600308" << text("收付款查询", "审核");
        QTest::newRow("receipt: unaudit") << int(Settlement::Receipt) << "unaudit" << "1600309" << text("收付款查询", "反审核");
        QTest::newRow("receipt: delete") << int(Settlement::Receipt) << "delete" << "1600306" << text("收付款查询", "删除");
        QTest::newRow("receipt: print") << int(Settlement::Receipt) << "print" << "1600107" << text("收付款查询", "打印");
        QTest::newRow("receipt: print of the query") << int(Settlement::Receipt) << "print" << "1600307" << text("收付款查询", "打印");
        QTest::newRow("offset: new") << int(Settlement::Offset) << "new" << "1601204" << text("应收应付对冲开单", "新增");
        QTest::newRow("offset: edit") << int(Settlement::Offset) << "edit" << "1601205" << text("应收应付对冲开单", "修改");
        QTest::newRow("offset: save and audit") << int(Settlement::Offset) << "save and audit" << "1601208" << text("应收应付对冲开单", "审核");
        QTest::newRow("offset: list audit") << int(Settlement::Offset) << "list audit" << "1601308" << text("应收应付对冲查询", "审核");
        QTest::newRow("offset: unaudit") << int(Settlement::Offset) << "unaudit" << "1601309" << text("应收应付对冲查询", "反审核");
        QTest::newRow("offset: delete") << int(Settlement::Offset) << "delete" << "1601306" << text("应收应付对冲查询", "删除");
        QTest::newRow("offset: print") << int(Settlement::Offset) << "print" << "1601207" << text("应收应付对冲查询", "打印");
        QTest::newRow("offset: print of the query") << int(Settlement::Offset) << "print" << "1601307" << text("应收应付对冲查询", "打印");
    }
    void rightsAreCheckedByTheServer()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        prepare(Settlement(kind));
        const bool receipts = Settlement(kind) == Settlement::Receipt;
        // The bills acted on, the kind's number and key; the codes of the windows' other
        // rights, and the codes one right goes with (打印 of the entry form and of the query;
        // 修改 and 审核 of the entry form and their query's).
        const int billKind = receipts ? 0 : 7;
        const int audited = receipts ? saved(partOfB(QStringLiteral("20")), QStringLiteral("1")) : saved(small(QStringLiteral("20")), QStringLiteral("1"));
        const int unaudited = receipts ? saved(partOfB(QStringLiteral("10"))) : saved(small(QStringLiteral("10")));
        QStringList others = receipts ? QStringList{"1600103", "1600104", "1600105", "1600107", "1600108", "1600204", "1600303", "1600305",
                                                    "1600306", "1600307", "1600308", "1600309"}
                                      : QStringList{"1601203", "1601204", "1601205", "1601207", "1601208", "1601303", "1601306", "1601307",
                                                    "1601308", "1601309"};
        const QList<QPair<QString, QString>> together =
            receipts ? QList<QPair<QString, QString>>{{"1600107", "1600307"}, {"1600307", "1600107"}, {"1600105", "1600305"}, {"1600108", "1600308"}}
                     : QList<QPair<QString, QString>>{{"1601207", "1601307"}, {"1601307", "1601207"}, {"1601208", "1601308"}};
        others.removeAll(code);
        for (const auto &[one, other] : together)
            if (code == one)
                others.removeAll(one), others.removeAll(other);
        for (const bool granted : {false, true}) {
            auto c = operatorWith(granted ? others + QStringList{code} : others);
            const QString me = QString::number(idOf(*c));
            const QString before = everyRow();
            HttpReply r;
            if (action == QLatin1String("new") || action == QLatin1String("save and audit")) {
                const QString audit = action == QLatin1String("new") ? QStringLiteral("0") : QStringLiteral("1");
                r = receipts ? save(*c, receipt(), audit, me) : save(*c, offset(), audit, me);
            } else if (action == QLatin1String("new payment")) {
                r = save(*c, supplierPayment(QStringLiteral("5")), QStringLiteral("0"), me);
            } else if (action == QLatin1String("edit")) {
                r = editBill(*c, {"3", QString::number(billKind), "2", QString::number(unaudited), keyOf(billKind), "", "remark='改'", me, "0", "0", "1"});
            } else if (action == QLatin1String("list audit")) {
                r = listAudit(*c, billKind, unaudited, me);
            } else if (action == QLatin1String("unaudit")) {
                r = noPass(*c, 0, billKind, audited, me);
            } else if (action == QLatin1String("delete")) {
                r = noPass(*c, 1, billKind, unaudited, me);
            } else {
                r = c->call(QStringLiteral("PR_Print"),
                            QJsonArray{QJsonValue(arr({"3", QString::number(billKind), "0", QString::number(audited), "", me}))});
            }
            if (!granted) {
                QVERIFY2(r.at(0) == refusal || r.error() == refusal, qPrintable(r.at(0) + r.error()));
                QCOMPARE(everyRow(), before);
            } else {
                QVERIFY2(r.status == 200 && r.error().isEmpty() && (action == QLatin1String("print") || r.at(0).isEmpty()),
                         qPrintable(r.at(0) + r.error()));
                QVERIFY(everyRow() != before);
                if (action == QLatin1String("unaudit"))
                    QCOMPARE(listAudit(billKind, audited).at(0), QString());
            }
        }
    }

    // --- receipts and payments

    // Saved, nothing moves; audited, A is settled whole and B by 80, the customer owes 500 -
    // 380 = 120 and the account holds 实收 370; unaudited, all is as saved; audited again, as
    // after the first audit. The settled order A leaves the open items.
    void aReceiptSettlesTwoOrders()
    {
        prepare(Settlement::Receipt);
        const QString start = QStringLiteral("0 0 | ar 500 | balance 0 | account 0");
        const QString audited = QStringLiteral("300 80 | ar 120 | balance 0 | account 370");
        QCOMPARE(receiptFigures(), start);
        const int id = saved(receipt());
        QVERIFY(text(QStringLiteral("select billcode from ac_charge where chargeid=%1 and billstate=0").arg(id)).startsWith(QLatin1String("SK")));
        QCOMPARE(receiptFigures(), start);
        QCOMPARE(listAudit(0, id).at(0), QString());
        QCOMPARE(receiptFigures(), audited);
        QCOMPARE(number(QStringLiteral("select count(*) from v_ac_counteract where counteractid in (%1, %2)").arg(item("A"), item("B"))), 1);
        QCOMPARE(text(QStringLiteral("select by_shouldamt from v_ac_counteract where counteractid=%1").arg(item("B"))), QStringLiteral("120"));
        QCOMPARE(noPass(0, 0, id).at(0), QString());
        QCOMPARE(receiptFigures(), start);
        QCOMPARE(listAudit(0, id).at(0), QString());
        QCOMPARE(receiptFigures(), audited);
        // The log of the bill: saved, audited, unaudited, audited.
        QCOMPARE(number(QStringLiteral("select count(*) from aa_oplog where logflag=5 and billid=%1").arg(id)), 4);
    }

    // 审核 of the entry form: saved and audited in one call.
    void aReceiptAndAPaymentSavedAndAuditedInOneCall()
    {
        prepare(Settlement::Receipt);
        const HttpReply r = save(receipt(), QStringLiteral("1"));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(receiptFigures(), QStringLiteral("300 80 | ar 120 | balance 0 | account 370"));
        // A payment settles the supplier's payable: his ap falls, the account pays 实付.
        QCOMPARE(save(supplierPayment(QStringLiteral("450")), QStringLiteral("1")).at(0), QString());
        QCOMPARE(text(QStringLiteral("select ap from aa_company where companyid=203")), QStringLiteral("50"));
        QCOMPARE(text(QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=81")), QStringLiteral("-80"));
    }

    // 预收款 makes a payable of the customer (source 100) of 实收 and raises his balance; a
    // payment settling part of it holds the advance's unaudit until the payment is unaudited.
    // 预付款 makes a receivable of the supplier (source 0): his balance falls.
    void advancesMoveTheBalance()
    {
        prepare(Settlement::Receipt);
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
        prepare(Settlement::Receipt);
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
        // (the query's 浏览 opens it, and the lines its editor reads)
        QTest::newRow("line change, 修改 of the query") << QStringList{"1600303", "1600308", "1600305"} << "line" << true;
        QTest::newRow("SET list, 修改 without 审核") << QStringList{"1600105"} << "set" << false;
    }
    void theEditorsAuditOfChangesNeedsTheEditRight()
    {
        prepare(Settlement::Receipt);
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
        // Each an operator of 收付款查询 (its browse right) under the scope of the row.
        QTest::newRow("no restriction") << QStringList{"1600303"} << none << QStringList{"RM1", "RO2", "PM2", "PO1"};
        QTest::newRow("own department") << QStringList{"1600303"} << QList<int>{1} << QStringList{"RM1", "PO1"};
        QTest::newRow("own salesman") << QStringList{"1600303", "2000102"} << none << QStringList{"RM1", "PM2"};
        QTest::newRow("receipts hidden") << QStringList{"1600303", "2001302"} << none << QStringList{"PM2", "PO1"};
        QTest::newRow("payments hidden") << QStringList{"1600303", "2001402"} << none << QStringList{"RM1", "RO2"};
        QTest::newRow("both hidden") << QStringList{"1600303", "2001302", "2001402"} << none << QStringList{};
        QTest::newRow("salesman, department 2, no payments") << QStringList{"1600303", "2000102", "2001402"} << QList<int>{2} << QStringList{};
        QTest::newRow("salesman in department 1") << QStringList{"1600303", "2000102"} << QList<int>{1} << QStringList{"RM1"};
    }
    void eachScopeLeavesOnlyItsBills()
    {
        prepare(Settlement::Receipt);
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

    // A receipt or payment that a department-limited operator saves naming no department (its
    // partner has none) takes his department and stays in his 收付款查询, his editor's change
    // emptying it too; one he names another department for keeps it; another's receipt of no
    // department stays out of his sight; an operator who is not limited leaves it without one.
    void ownBillNamingNoDepartmentTakesHis_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("receipt") << 0;
        QTest::newRow("payment") << 1;
    }
    void ownBillNamingNoDepartmentTakesHis()
    {
        prepare(Settlement::Receipt);
        QFETCH(int, kind);
        const QStringList codes{kind == 0 ? xh::rights::right("收款开单", "新增").text() : xh::rights::right("付款开单", "新增").text(),
                                xh::rights::right("收付款查询", "浏览").text(), xh::rights::right("收付款查询", "修改").text()};
        auto c = operatorWith(codes, {2});
        const QString me = QString::number(idOf(*c));
        const int others = saved(kind == 0 ? partOfB(QStringLiteral("1")) : supplierPayment(QStringLiteral("1")));
        const HttpReply r = save(*c, kind == 0 ? partOfB(QStringLiteral("2")) : supplierPayment(QStringLiteral("2")), QStringLiteral("0"), me);
        QCOMPARE(r.at(0), QString());
        const QString id = r.at(1);
        const QString departmentOf = QStringLiteral("select coalesce(departmentid, 0) from ac_charge where chargeid=%1");
        QCOMPARE(number(departmentOf.arg(id)), 2);
        QCOMPARE(number(departmentOf.arg(others)), 0);
        const auto listed = [&] {
            QStringList out;
            const HttpReply l = c->call(QStringLiteral("AA_GetDataSet"),
                                        QJsonArray{TestClient::texts({"0", "v_ac_charge a", "chargeid", "chargeid asc", "1", "1=1"})});
            for (const QJsonValue &row : l.result().toObject().value(QStringLiteral("rows")).toArray())
                out << row.toArray().at(0).toVariant().toString();
            return out;
        };
        QCOMPARE(listed(), QStringList{id});
        const auto change = [&](const QString &set) {
            return c->call(QStringLiteral("AA_EditBill"), {arr({"3", QString::number(kind), "2", id, "chargeid", "", set, me, "0", "0", "0"}),
                                                           null(), null(), null(), null(), null(), null()});
        };
        QCOMPARE(change(QStringLiteral("departmentid=null")).at(0), QString());
        QCOMPARE(number(departmentOf.arg(id)), 2);
        QCOMPARE(listed(), QStringList{id});
        QCOMPARE(change(QStringLiteral("departmentid=1")).at(0), QString());
        QCOMPARE(number(departmentOf.arg(id)), 1);
        QCOMPARE(listed(), QStringList{});
        auto free = operatorWith(codes);
        const HttpReply unlimited = save(*free, kind == 0 ? partOfB(QStringLiteral("3")) : supplierPayment(QStringLiteral("3")), QStringLiteral("0"),
                                         QString::number(idOf(*free)));
        QCOMPARE(unlimited.at(0), QString());
        QCOMPARE(number(departmentOf.arg(unlimited.at(1))), 0);
    }

    // 查看往来余款 (2001602) hides the partner's balances, not the open items a receipt settles: a
    // salesman of 收款开单 under it reads what is open of an order as the administrator does,
    // and takes a payment against it, saved and audited, the books moved by what he typed.
    void aReceiptUnderTheBalanceRestrictionSettlesWhatIsOpen()
    {
        prepare(Settlement::Receipt);
        auto c = operatorWith({"1600103", "1600104", "1600108", "2001602"});
        const QString me = QString::number(idOf(*c));
        const QJsonArray open{arr({"0", "v_ac_counteract", "by_shouldamt", "", "1", "counteractid=" + item("B")})};
        const auto amount = [](const HttpReply &r) { return r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0); };
        const QJsonValue shown = amount(c->call(QStringLiteral("AA_GetDataSet"), open));
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, amount(admin->call(QStringLiteral("AA_GetDataSet"), open)));
        const double settledBefore = text(QStringLiteral("select referamt from ac_counteract where counteractid=%1").arg(item("B"))).toDouble();
        const HttpReply r = save(*c, partOfB(QStringLiteral("35")), QStringLiteral("1"), me);
        QCOMPARE(r.at(0), QString());
        QCOMPARE(text(QStringLiteral("select billstate from ac_charge where chargeid=%1").arg(r.at(1))), QStringLiteral("1"));
        QCOMPARE(text(QStringLiteral("select referamt from ac_counteract where counteractid=%1").arg(item("B"))).toDouble(), settledBefore + 35);
        // The partner's balance stays hidden from him.
        const QJsonArray balance{arr({"0", "aa_company", "ar", "", "1", "companyid=201"})};
        QVERIFY(amount(c->call(QStringLiteral("AA_GetDataSet"), balance)).isNull());
        QVERIFY(!amount(admin->call(QStringLiteral("AA_GetDataSet"), balance)).isNull());
    }

    // A bill the operator's scope hides is not there for him, whatever he sends by its id: the
    // list's 审核, 反审核 and 删除, a change of the editor (its remark) and a print of each data
    // set answer as for a bill deleted and leave every row as it was, printqty included; the
    // bills in his scope take the same calls. The scopes: 查看收款单 (2001302), 查看付款单
    // (2001402), his own departments, his own bills as salesman.
    void noActionReachesABillOutOfScope_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<int>>("departments");
        QTest::addColumn<int>("hiddenKind");  // of the bill out of scope: 0 a receipt, 1 a payment
        QTest::addColumn<int>("hiddenDepartment");
        QTest::addColumn<int>("visibleKind");
        const QStringList query{"1600303", "1600305", "1600306", "1600307", "1600308", "1600309"};
        QTest::newRow("receipts hidden") << query + QStringList{"2001302"} << QList<int>{} << 0 << 1 << 1;
        QTest::newRow("payments hidden") << query + QStringList{"2001402"} << QList<int>{} << 1 << 1 << 0;
        QTest::newRow("another department") << query << QList<int>{1} << 0 << 2 << 0;
        QTest::newRow("another's bill as salesman") << query + QStringList{"2000102"} << QList<int>{} << 1 << 1 << 1;
    }
    void noActionReachesABillOutOfScope()
    {
        prepare(Settlement::Receipt);
        QFETCH(QStringList, codes);
        QFETCH(QList<int>, departments);
        QFETCH(int, hiddenKind);
        QFETCH(int, hiddenDepartment);
        QFETCH(int, visibleKind);
        auto c = operatorWith(codes, departments);
        const QString me = QString::number(idOf(*c));
        // Bills of other salesmen, except the visible ones of the salesman row: his own.
        const auto made = [&](int kind, int department, int salesman, bool audited) {
            const int id = kind == 0 ? saved(partOfB(QStringLiteral("1")), audited ? QStringLiteral("1") : QStringLiteral("0"))
                                     : saved(supplierPayment(QStringLiteral("1")), audited ? QStringLiteral("1") : QStringLiteral("0"));
            db().exec(QStringLiteral("update ac_charge set departmentid=?1, salesmanid=?2 where chargeid=?3"), {department, salesman, id});
            return id;
        };
        const int hidden = made(hiddenKind, hiddenDepartment, 2, false);
        const int hiddenAudited = made(hiddenKind, hiddenDepartment, 2, true);
        const QString missing = QStringLiteral("%1不存在或已被删除！").arg(hiddenKind == 0 ? QStringLiteral("收款单") : QStringLiteral("付款单"));
        const QString before = books();
        QCOMPARE(listAudit(*c, hiddenKind, hidden, me).at(0), missing);
        QCOMPARE(noPass(*c, 0, hiddenKind, hiddenAudited, me).at(0), missing);
        QCOMPARE(noPass(*c, 1, hiddenKind, hidden, me).at(0), missing);
        const HttpReply changed =
            c->call(QStringLiteral("AA_EditBill"), {arr({"3", QString::number(hiddenKind), "2", QString::number(hidden), "chargeid", "", "remark='改'", me,
                                                         "0", "0", "0"}),
                                                    null(), null(), null(), null(), null(), null()});
        QCOMPARE(changed.at(0), missing);
        for (const char *dataset : {"0", "1"}) {
            const HttpReply printed = c->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", QString::number(hiddenKind), dataset,
                                                                                                   QString::number(hidden), "", me}))});
            QCOMPARE(printed.status, 200);
            QVERIFY(c->provider().result().toObject().value(QStringLiteral("rows")).toArray().isEmpty());
        }
        QCOMPARE(books(), before);
        // A bill in his scope takes the same calls.
        const int visible = made(visibleKind, departments.value(0, 1), visibleKind == hiddenKind ? idOf(*c) : 2, false);
        const HttpReply printed = c->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", QString::number(visibleKind), "0",
                                                                                               QString::number(visible), "", me}))});
        QCOMPARE(printed.status, 200);
        QCOMPARE(c->provider().result().toObject().value(QStringLiteral("rows")).toArray().size(), 1);
        QCOMPARE(number(QStringLiteral("select printqty from ac_charge where chargeid=%1").arg(visible)), 1);
        QCOMPARE(listAudit(*c, visibleKind, visible, me).at(0), QString());
        QCOMPARE(noPass(*c, 0, visibleKind, visible, me).at(0), QString());
        QCOMPARE(noPass(*c, 1, visibleKind, visible, me).at(0), QString());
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
        prepare(Settlement::Receipt);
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

    // 查看往来余款 (2001602) hides what a partner owes and is owed, never whom there is to collect
    // from: under the list's scope (the client's text) an operator of 未结应收应付 held by it is
    // given the partners with open items, as the administrator is, each figure null; openitems
    // says that a partner has some, nothing of how much. Over generated partners (seeded): a
    // balance or ar and ap with open items or none, items settled whole, in part or not at all,
    // of either sign. For every one the restricted list is the partners with an item not
    // settled, the administrator's those with a figure or such an item; and no condition on a
    // figure (its sign, 0 or not, a bound) gives the restricted operator a row, whatever the
    // figure is, while "is null" gives him every partner. The print 7/1 gives what the list
    // gives.
    void theBalanceRestrictionStillListsWhomToCollectFrom()
    {
        const QString scope = QStringLiteral("a.companyid>0 and a.useflag=0 and (a.openitems=1 or a.ar<>0 or a.ap<>0 or a.balance<>0)");
        auto restricted = operatorWith({"1601403", "1601407", "2001602"});
        const auto ids = [&](TestClient &c, const QString &fields, const QString &where) {
            const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{TestClient::texts({"0", "v_ac_counteract_company a", fields, "companyid asc", "1", where})});
            QStringList out;
            if (r.status != 200)
                out << QStringLiteral("refused: ") + r.error(); // a probe the server cannot run proves nothing
            for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray()) {
                QStringList cells;
                for (const QJsonValue &v : row.toArray())
                    cells << (v.isNull() ? QStringLiteral("null") : v.toVariant().toString());
                out << cells.join(QLatin1Char(' '));
            }
            return out;
        };
        const char *figures[] = {"a.ar", "a.ap", "a.balance"};
        const QStringList probes{"%1>0", "%1<0", "%1=0", "%1<>0", "not (%1>0)", "not (%1=0)", "abs(%1)>=0", "%1 between -1e15 and 1e15",
                                 "%1*0=0", "coalesce(%1, 1)=1", "coalesce(%1, -1)<0"};
        QRandomGenerator random(20261216);
        for (int round = 0; round < 6; ++round) {
            db().exec(QStringLiteral("delete from ac_counteract where companyid >= 300"));
            db().exec(QStringLiteral("delete from aa_company where companyid >= 300"));
            QStringList restrictedExpected, adminExpected;
            for (int p = 0; p < 12; ++p) {
                const int id = 300 + p;
                const auto figure = [&] {
                    const int kind = int(random.bounded(3));
                    return kind == 0 ? QStringLiteral("0") : QString::number((kind == 1 ? 1 : -1) * (1 + int(random.bounded(9999))) / 100.0, 'f', 2);
                };
                const QString ar = figure(), ap = figure(), balance = figure();
                db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, customer, provider, ar, ap, balance) "
                                         "values (?1, ?2, ?3, 1, 1, ?4, ?5, ?6)"),
                          {id, QStringLiteral("P%1").arg(id), QStringLiteral("往来%1").arg(id), ar, ap, balance});
                bool open = false;
                const int itemCount = int(random.bounded(3));
                for (int i = 0; i < itemCount; ++i) {
                    const int total = (random.bounded(4) == 0 ? -1 : 1) * (1 + int(random.bounded(500)));
                    const int settled = random.bounded(3) == 0 ? total : int(random.bounded(2)) * total / 2;
                    open = open || settled != total;
                    db().exec(QStringLiteral("insert into ac_counteract (companyid, billtype, chargetype, billcode, totalamt, referamt, billtable, billid) "
                                             "values (?1, ?2, 19, ?3, ?4, ?5, 'test_item', ?6)"),
                              {id, int(random.bounded(2)), QStringLiteral("QC%1-%2").arg(id).arg(i), total, settled, id * 10 + i});
                }
                if (open)
                    restrictedExpected << QStringLiteral("%1 null null null").arg(id);
                if (open || ar != QLatin1String("0") || ap != QLatin1String("0") || balance != QLatin1String("0"))
                    adminExpected << QString::number(id);
            }
            const QString ours = scope + QStringLiteral(" and a.companyid>=300");
            QCOMPARE(ids(*restricted, QStringLiteral("companyid,ar,ap,balance"), ours), restrictedExpected);
            QCOMPARE(ids(*admin, QStringLiteral("companyid"), ours), adminExpected);
            QStringList everyone;
            for (int p = 0; p < 12; ++p)
                everyone << QString::number(300 + p);
            for (const char *f : figures) {
                QCOMPARE(ids(*restricted, QStringLiteral("companyid"), QStringLiteral("a.companyid>=300 and %1 is null").arg(QLatin1String(f))), everyone);
                for (const QString &probe : probes) {
                    const QString where = QStringLiteral("a.companyid>=300 and (") + probe.arg(QLatin1String(f)) + QLatin1Char(')');
                    const QStringList got = ids(*restricted, QStringLiteral("companyid"), where);
                    const bool nullTaken = probe.startsWith(QLatin1String("coalesce"));
                    QVERIFY2(got == (nullTaken ? everyone : QStringList()), qPrintable(where + QStringLiteral(": ") + got.join(QLatin1Char(','))));
                }
            }
        }
        // The print of the list gives him the same partners, no figure.
        const HttpReply print = restricted->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"7", "1", "0", "0", scope, QString::number(idOf(*restricted))}))});
        QCOMPARE(print.status, 200);
        const QJsonObject printed = restricted->provider().body;
        const QJsonArray columns = printed.value(QStringLiteral("result")).toObject().value(QStringLiteral("columns")).toArray();
        const QJsonArray rows = printed.value(QStringLiteral("result")).toObject().value(QStringLiteral("rows")).toArray();
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.size(), ids(*restricted, QStringLiteral("companyid"), scope).size());
        int figureColumns = 0;
        for (int c = 0; c < columns.size(); ++c) {
            const QString name = columns.at(c).toObject().value(QStringLiteral("name")).toString();
            if (name != QStringLiteral("应收款") && name != QStringLiteral("应付款") && name != QStringLiteral("往来余款"))
                continue;
            ++figureColumns;
            for (const QJsonValue &row : rows)
                QVERIFY2(row.toArray().at(c).isNull(), qPrintable(name));
        }
        QCOMPARE(figureColumns, 3);
    }

    // PR_Print 3/0: the header row of v_ac_charge (the print counted), then its lines; asked
    // for with the payment's kind (a payment style chosen for it), the receipt's own rows.
    void aReceiptsPrintDataSets()
    {
        prepare(Settlement::Receipt);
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
        const QString code = text(QStringLiteral("select billcode from ac_charge where chargeid=%1").arg(id));
        QVERIFY2(QJsonDocument(admin->provider().body).toJson().contains(code.toUtf8()), qPrintable(code));
        QCOMPARE(number(QStringLiteral("select printqty from ac_charge where chargeid=%1").arg(id)), 2);
        const HttpReply otherLines =
            admin->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", "1", "1", QString::number(id), "", "1"}))});
        QCOMPARE(otherLines.status, 200);
        QVERIFY(QJsonDocument(admin->provider().body).toJson().contains(codeOf("A").toUtf8()));
    }

    // --- offsets

    // Saved, nothing moves; audited, A is settled by 200, P whole and Q by 50, and the
    // partner's ar and ap both fall by 200; unaudited, the books are as they were, bit for bit;
    // audited again, as after the first audit. The settled P leaves the open items.
    void anOffsetSettlesBothSides()
    {
        prepare(Settlement::Offset);
        const QString start = QStringLiteral("0 0 0 0 | ar 500 | ap 250");
        const QString audited = QStringLiteral("200 0 150 50 | ar 300 | ap 50");
        QCOMPARE(offsetFigures(), start);
        const QString before = rowsOf({"ac_counteract", "ac_settle", "aa_company", "xt_posting"});
        const int id = saved(offset());
        QVERIFY(text(QStringLiteral("select billcode from ac_income where incomeid=%1 and billstate=0").arg(id)).startsWith(QLatin1String("DC")));
        QCOMPARE(offsetFigures(), start);
        QCOMPARE(number(QStringLiteral("select count(*) from ac_settle where billtable='ac_income' and billid=%1").arg(id)), 0);
        QCOMPARE(listAudit(7, id).at(0), QString());
        QCOMPARE(offsetFigures(), audited);
        QCOMPARE(number(QStringLiteral("select count(*) from v_ac_counteract where counteractid=%1").arg(item("P"))), 0);
        QCOMPARE(text(QStringLiteral("select by_shouldamt from v_ac_counteract where counteractid=%1").arg(item("Q"))), QStringLiteral("50"));
        QCOMPARE(noPass(0, 7, id).at(0), QString());
        QCOMPARE(offsetFigures(), start);
        QCOMPARE(rowsOf({"ac_counteract", "ac_settle", "aa_company", "xt_posting"}), before);
        QCOMPARE(listAudit(7, id).at(0), QString());
        QCOMPARE(offsetFigures(), audited);
        // The query's views: the bill with its partner, each grid's lines with their items.
        QCOMPARE(row(QStringLiteral("select billstate, amt, by_company, by_op from v_ac_income where incomeid=%1").arg(id)),
                 QStringLiteral("1 200 客户甲 %1").arg(text(QStringLiteral("select name from aa_staff where staffid=1"))));
        QCOMPARE(row(QStringLiteral("select group_concat(by_billcode || ':' || amt || '/' || by_totalamt, ',') from v_ac_incomedetail "
                                    "where typeflag=1 and incomeid=%1")
                         .arg(id)),
                 QStringLiteral("%1:150/150,%2:50/100").arg(codeOf("P"), codeOf("Q")));
        QCOMPARE(row(QStringLiteral("select by_billtype, by_referbilltype, by_referchargetype from v_ac_incomedetail where typeflag=0 and incomeid=%1")
                         .arg(id)),
                 QStringLiteral("业务单 0 2"));
        // The log of the bill: saved, audited, unaudited, audited.
        QCOMPARE(number(QStringLiteral("select count(*) from aa_oplog where logflag=30 and billid=%1").arg(id)), 4);
    }

    // 审核 of the entry form: saved and audited in one call; a second offset of what is left.
    void anOffsetSavedAndAuditedInOneCall()
    {
        prepare(Settlement::Offset);
        QCOMPARE(save(offset(), QStringLiteral("1")).at(0), QString());
        QCOMPARE(save(small(QStringLiteral("50")), QStringLiteral("1")).at(0), QString());
        QCOMPARE(offsetFigures(), QStringLiteral("200 50 150 100 | ar 250 | ap 0"));
    }

    // The editor's save: the header's SET list with line changes of both grids (one update, one
    // delete, one insert), the bill checked as it then stands; 审核 of it posts what it holds.
    void theEditorChangesLinesOfBothGrids()
    {
        prepare(Settlement::Offset);
        const int id = saved(offset());
        const auto line = [&](const QString &name) {
            return text(QStringLiteral("select incomedetailid from ac_incomedetail where incomeid=%1 and counteractid=%2").arg(id).arg(item(name)));
        };
        // 对冲金额 200 to 100: A 200 to 100, P 150 to 70, the line of Q (50) removed and Q added
        // again at 30.
        const QStringList updates{QStringLiteral("amt=100"), "incomedetailid=" + line("A"), "incomedetailid=0", "incomedetailid=" + line("A"),
                                  QStringLiteral("amt=70"),  "incomedetailid=" + line("P"), "incomedetailid=0", "incomedetailid=" + line("P")};
        const QStringList deletes{"incomedetailid=" + line("Q")};
        Offset added;
        added.lines = {{item("Q"), QStringLiteral("30"), 1}};
        const QStringList header{"3", "7", "2", QString::number(id), "incomeid", "", "amt=100,remark='改'", "1", "1", "0", "1"};
        const HttpReply r = editBill(*admin, header, offsetLineInserts(added), updates, deletes);
        QCOMPARE(r.at(0), QString());
        QCOMPARE(r.at(1), QString::number(id));
        QCOMPARE(offsetFigures(), QStringLiteral("100 0 70 30 | ar 400 | ap 150"));
        // A change that unbalances the bill is refused with the bill's own id and changes nothing.
        QCOMPARE(noPass(0, 7, id).at(0), QString());
        const QString before = everyRow();
        const HttpReply refused = editBill(*admin, {"3", "7", "2", QString::number(id), "incomeid", "", "amt=120", "1", "0", "0", "1"});
        QCOMPARE(refused.at(0), QStringLiteral("对冲金额与单据明细不符，请修改应收明细中的本次结算！"));
        QCOMPARE(refused.at(1), QString::number(id));
        QCOMPARE(everyRow(), before);
    }

    // The views as the windows read them: the bill with the columns its list and editor name,
    // the empty line set of a new bill (key first; typeflag, 本次结算 and the item's total and
    // settled amounts typed numbers, so that a new line sends them as numbers).
    void theViewsGiveTheColumnsTheWindowsRead()
    {
        prepare(Settlement::Offset);
        const auto read = [&](const QString &view, const QString &where) {
            return admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{TestClient::texts({"0", view, "*", "", "1", where})}).result().toObject();
        };
        const auto columns = [](const QJsonObject &ds) {
            QStringList out;
            for (const QJsonValue &c : ds.value(QStringLiteral("columns")).toArray())
                out << c.toObject().value(QStringLiteral("name")).toString() + QLatin1Char(':') + c.toObject().value(QStringLiteral("type")).toString();
            return out;
        };
        const QStringList bill = columns(read(QStringLiteral("v_ac_income a"), QStringLiteral("1=0")));
        for (const char *c : {"incomeid", "billcode", "billdate", "billstate", "printqty", "amt", "docno", "remark", "empdate", "companyid",
                              "departmentid", "salesmanid", "by_balance", "by_company", "by_companycode", "by_department",
                              "by_departmentcode", "by_salesman", "by_salesmancode", "by_op", "by_opcode", "by_emp", "by_empcode"})
            QVERIFY2(bill.indexOf(QRegularExpression(QStringLiteral("%1:.*").arg(QLatin1String(c)))) >= 0, c);
        const QStringList lines = columns(read(QStringLiteral("v_ac_incomedetail"), QStringLiteral("incomeid=0")));
        QCOMPARE(lines.value(0), QStringLiteral("incomedetailid:int"));
        for (const char *c : {"amt:float", "typeflag:int", "by_totalamt:float", "by_referamt:float"})
            QVERIFY2(lines.contains(QLatin1String(c)), qPrintable(lines.join(QLatin1Char(' '))));
    }

    // PR_Print 3/7: the header row of v_ac_income (the print counted), the receivable lines,
    // the payable lines.
    void anOffsetsPrintDataSets()
    {
        prepare(Settlement::Offset);
        const int id = saved(offset(), QStringLiteral("1"));
        const auto printed = [&](const char *set) {
            const HttpReply r = admin->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", "7", set, QString::number(id), "", "1"}))});
            if (r.status != 200)
                return QByteArray("failed");
            return QJsonDocument(admin->provider().body).toJson(QJsonDocument::Compact);
        };
        const QByteArray header = printed("0");
        QVERIFY2(header.contains("客户甲"), header.constData());
        QCOMPARE(number(QStringLiteral("select printqty from ac_income where incomeid=%1").arg(id)), 1);
        const QByteArray receivables = printed("1");
        QVERIFY2(receivables.contains(codeOf("A").toUtf8()) && !receivables.contains(codeOf("P").toUtf8()), receivables.constData());
        const QByteArray payables = printed("2");
        QVERIFY2(payables.contains(codeOf("P").toUtf8()) && payables.contains(codeOf("Q").toUtf8()) && !payables.contains(codeOf("A").toUtf8()),
                 payables.constData());
    }
};

QTEST_GUILESS_MAIN(TstServerSettlements)
#include "tst_server_settlements.moc"
