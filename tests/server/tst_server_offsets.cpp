// Offset bills (AA_EditBill 3/7 应收应付对冲单) over real HTTP, sent as the entry form, the
// editor and 应收应付对冲查询 send them: a partner who is customer and supplier has receivables
// and payables offset, through save, audit, unaudit and audit again against figures worked out
// by hand; the refusals of the save rules, each leaving every row as it was; the retry after a
// refused new bill; the editor's line changes; the rights of each action; the print data sets.
#include "orderfixture.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace xh::test;

namespace {

// An offset as the entry form sends it.
struct Offset {
    QString amount = QStringLiteral("200");
    int company = 201;
    QList<std::tuple<QString, QString, int>> lines; // counteractid, amt (as typed), typeflag
};

} // namespace

class TstServerOffsets : public QObject, public OrderFixture {
    Q_OBJECT

    std::map<QString, int> items;

    HttpReply editBill(TestClient &c, const QStringList &header, const QStringList &inserts = {}, const QStringList &updates = {},
                       const QStringList &deletes = {})
    {
        return c.call(QStringLiteral("AA_EditBill"),
                      {arr(header), arr({QString::number(inserts.size() / 5)}), statements(inserts), arr({QString::number(updates.size() / 4)}),
                       statements(updates), arr({QString::number(deletes.size())}), statements(deletes)});
    }
    static QStringList lineInserts(const Offset &b)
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
        return editBill(c, {"3", "7", "1", "0", "incomeid", cols, vals, me, audit, "0", "1"}, lineInserts(b));
    }
    HttpReply save(const Offset &b, const QString &audit = QStringLiteral("0")) { return save(*admin, b, audit); }
    int saved(const Offset &b, const QString &audit = QStringLiteral("0"))
    {
        const HttpReply r = save(b, audit);
        if (!r.at(0).isEmpty())
            qFatal("offset refused: %s", qPrintable(r.at(0)));
        return r.at(1).toInt();
    }
    HttpReply listAudit(TestClient &c, int id, const QString &me = QStringLiteral("1"))
    {
        return c.call(QStringLiteral("AA_EditBill"), {arr({"3", "7", "0", QString::number(id), "incomeid", "", "", me, "1", "0", "0"}), null(),
                                                      null(), null(), null(), null(), null()});
    }
    HttpReply listAudit(int id) { return listAudit(*admin, id); }
    HttpReply noPass(TestClient &c, int op, int id, const QString &me = QStringLiteral("1"))
    {
        return c.call(QStringLiteral("AA_NoPassDelBill"),
                      QJsonArray{QJsonValue(arr({"3", QString::number(op), "7", QString::number(id), me}))});
    }
    HttpReply noPass(int op, int id) { return noPass(*admin, op, id); }

    QString item(const QString &name) { return QString::number(items.at(name)); }
    QString codeOf(const QString &name) { return text(QStringLiteral("select billcode from ac_counteract where counteractid=%1").arg(item(name))); }

    // What is settled of A, B, P and Q, and the partner's ar and ap.
    QString figures()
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

private slots:
    void init()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, customer, provider) values (201, 'KH0201', '客户甲', 1, 1), "
            "(202, 'KH0202', '客户乙', 1, 0), (203, 'GY0203', '供应商丙', 0, 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2);"
            "insert into aa_store (storeid, name) values (71, '一号仓');"));
        items.clear();
        items[QStringLiteral("A")] = orderReceivable(201, QStringLiteral("300"));
        items[QStringLiteral("B")] = orderReceivable(201, QStringLiteral("200"));
        items[QStringLiteral("P")] = purchasePayable(201, QStringLiteral("150"));
        items[QStringLiteral("Q")] = purchasePayable(201, QStringLiteral("100"));
        items[QStringLiteral("other company")] = orderReceivable(202, QStringLiteral("50"));
        items[QStringLiteral("supplier")] = purchasePayable(203, QStringLiteral("500"));
    }
    void cleanup() { stop(); }

    // Saved, nothing moves; audited, A is settled by 200, P whole and Q by 50, and the
    // partner's ar and ap both fall by 200; unaudited, the books are as they were, bit for bit;
    // audited again, as after the first audit. The settled P leaves the open items.
    void anOffsetSettlesBothSides()
    {
        const QString start = QStringLiteral("0 0 0 0 | ar 500 | ap 250");
        const QString audited = QStringLiteral("200 0 150 50 | ar 300 | ap 50");
        QCOMPARE(figures(), start);
        const QString before = rowsOf({"ac_counteract", "ac_settle", "aa_company", "xt_posting"});
        const int id = saved(offset());
        QVERIFY(text(QStringLiteral("select billcode from ac_income where incomeid=%1 and billstate=0").arg(id)).startsWith(QLatin1String("DC")));
        QCOMPARE(figures(), start);
        QCOMPARE(number(QStringLiteral("select count(*) from ac_settle where billtable='ac_income' and billid=%1").arg(id)), 0);
        QCOMPARE(listAudit(id).at(0), QString());
        QCOMPARE(figures(), audited);
        QCOMPARE(number(QStringLiteral("select count(*) from v_ac_counteract where counteractid=%1").arg(item("P"))), 0);
        QCOMPARE(text(QStringLiteral("select by_shouldamt from v_ac_counteract where counteractid=%1").arg(item("Q"))), QStringLiteral("50"));
        QCOMPARE(noPass(0, id).at(0), QString());
        QCOMPARE(figures(), start);
        QCOMPARE(rowsOf({"ac_counteract", "ac_settle", "aa_company", "xt_posting"}), before);
        QCOMPARE(listAudit(id).at(0), QString());
        QCOMPARE(figures(), audited);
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
    void saveAndAuditInOneCall()
    {
        QCOMPARE(save(offset(), QStringLiteral("1")).at(0), QString());
        QCOMPARE(save(small(QStringLiteral("50")), QStringLiteral("1")).at(0), QString());
        QCOMPARE(figures(), QStringLiteral("200 50 150 100 | ar 250 | ap 0"));
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("refusal"); // {A}, {B}, ... the billcode of the item
        QTest::newRow("more than is open") << "over" << "应付明细第1行的本次结算(160)超出单据{P}的未结算金额(150)！";
        QTest::newRow("an item of another company") << "other company" << "应收明细第1行的单据{other company}不是该往来单位的应收款，请重新选择！";
        QTest::newRow("a payable of another company") << "supplier" << "应付明细第1行的单据{supplier}不是该往来单位的应付款，请重新选择！";
        QTest::newRow("a payable in the receivable grid") << "other side" << "应收明细第1行的单据{P}不是应收款，请重新选择！";
        QTest::newRow("a receivable in the payable grid") << "other side 2" << "应付明细第1行的单据{B}不是应付款，请重新选择！";
        QTest::newRow("a line of neither grid") << "typeflag" << "明细的类别不正确（应为0应收或1应付），请重新选择！";
        QTest::newRow("an item twice") << "twice" << "应付明细第2行的单据{P}与前面的明细重复，请删除重复的明细！";
        QTest::newRow("an item that is none") << "no item" << "应收明细第1行的未结应收款不存在或已被删除（ID：999999）！";
        QTest::newRow("receivables not summing to 对冲金额") << "sum receivable" << "对冲金额与单据明细不符，请修改应收明细中的本次结算！";
        QTest::newRow("payables not summing to 对冲金额") << "sum payable" << "对冲金额与单据明细不符，请修改应付明细中的本次结算！";
        QTest::newRow("an offset of 0") << "zero" << "对冲金额不能小于等于零！";
        QTest::newRow("a negative offset") << "negative offset" << "对冲金额不能小于等于零！";
        QTest::newRow("a negative line") << "negative" << "应付明细第2行的本次结算不能小于0！";
        QTest::newRow("no receivable lines") << "no receivables" << "应收明细不能为空，请新增！";
        QTest::newRow("no payable lines") << "no payables" << "应付明细不能为空，请新增！";
        QTest::newRow("no partner") << "no company" << "往来单位不能为空，请重新选择！";
        QTest::newRow("a partner that is none") << "unknown company" << "该往来单位不存在，请重新选择！";
        QTest::newRow("an amount as text") << "text amount" << "明细第3行的金额不正确：'50'";
        QTest::newRow("edit of an audited bill") << "edit audited" << "应收应付对冲单已审核，不能修改！";
        QTest::newRow("audit of an audited bill") << "audit audited" << "应收应付对冲单已审核，不能重复审核！";
        QTest::newRow("delete of an audited bill") << "delete audited" << "应收应付对冲单已审核，不能删除！";
        QTest::newRow("unaudit of an unaudited bill") << "unaudit unaudited" << "应收应付对冲单未审核，不能反审核！";
        QTest::newRow("audit after the item was settled meanwhile") << "settled meanwhile" << "应收明细第1行的本次结算(60)超出单据{B}的未结算金额(40)！";
        QTest::newRow("a bill that is none") << "no bill" << "应收应付对冲单不存在或已被删除！";
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, what);
        QFETCH(QString, refusal);
        for (const auto &[name, id] : items)
            refusal.replace(QLatin1Char('{') + name + QLatin1Char('}'), codeOf(name));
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
        HttpReply r;
        bool isNew = true;
        const QString before = everyRow();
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
            r = listAudit(audited);
        else if (what == QLatin1String("delete audited"))
            r = noPass(1, audited);
        else if (what == QLatin1String("unaudit unaudited"))
            r = noPass(0, unaudited);
        else if (what == QLatin1String("settled meanwhile"))
            r = listAudit(unaudited);
        else if (what == QLatin1String("no bill"))
            r = listAudit(999);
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
        Offset b = offset();
        std::get<1>(b.lines[0]) = QStringLiteral("190");
        const HttpReply refused = save(b);
        QCOMPARE(refused.at(0), QStringLiteral("对冲金额与单据明细不符，请修改应收明细中的本次结算！"));
        QCOMPARE(refused.at(1), QStringLiteral("0"));
        const HttpReply r = save(offset());
        QCOMPARE(r.at(0), QString());
        QCOMPARE(number(QStringLiteral("select count(*) from ac_income where companyid=201")), 1);
        QCOMPARE(text(QStringLiteral("select group_concat(counteractid || ':' || amt || ':' || typeflag, ',') from ac_incomedetail where incomeid=%1")
                          .arg(r.at(1))),
                 QStringLiteral("%1:200:0,%2:150:1,%3:50:1").arg(item("A"), item("P"), item("Q")));
        QCOMPARE(number(QStringLiteral("select count(*) from ac_incomedetail d join ac_income a using (incomeid) where a.companyid=201")), 3);
    }

    // The editor's save: the header's SET list with line changes of both grids (one update, one
    // delete, one insert), the bill checked as it then stands; 审核 of it posts what it holds.
    void theEditorChangesLinesOfBothGrids()
    {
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
        const HttpReply r = editBill(*admin, header, lineInserts(added), updates, deletes);
        QCOMPARE(r.at(0), QString());
        QCOMPARE(r.at(1), QString::number(id));
        QCOMPARE(figures(), QStringLiteral("100 0 70 30 | ar 400 | ap 150"));
        // A change that unbalances the bill is refused with the bill's own id and changes nothing.
        QCOMPARE(noPass(0, id).at(0), QString());
        const QString before = everyRow();
        const HttpReply refused = editBill(*admin, {"3", "7", "2", QString::number(id), "incomeid", "", "amt=120", "1", "0", "0", "1"});
        QCOMPARE(refused.at(0), QStringLiteral("对冲金额与单据明细不符，请修改应收明细中的本次结算！"));
        QCOMPARE(refused.at(1), QString::number(id));
        QCOMPARE(everyRow(), before);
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
        QTest::newRow("new") << "new" << "1601204" << text("应收应付对冲开单", "新增");
        QTest::newRow("edit") << "edit" << "1601205" << text("应收应付对冲开单", "修改");
        QTest::newRow("save and audit") << "save and audit" << "1601208" << text("应收应付对冲开单", "审核");
        QTest::newRow("list audit") << "list audit" << "1601308" << text("应收应付对冲查询", "审核");
        QTest::newRow("unaudit") << "unaudit" << "1601309" << text("应收应付对冲查询", "反审核");
        QTest::newRow("delete") << "delete" << "1601306" << text("应收应付对冲查询", "删除");
        QTest::newRow("print") << "print" << "1601207" << text("应收应付对冲查询", "打印");
        QTest::newRow("print of the query") << "print" << "1601307" << text("应收应付对冲查询", "打印");
    }
    void rightsAreCheckedByTheServer()
    {
        QFETCH(QString, action);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        const int audited = saved(small(QStringLiteral("20")), QStringLiteral("1"));
        const int unaudited = saved(small(QStringLiteral("10")));
        QStringList others{"1601203", "1601204", "1601205", "1601207", "1601208", "1601303", "1601306", "1601307", "1601308", "1601309"};
        others.removeAll(code);
        if (code == QLatin1String("1601207") || code == QLatin1String("1601307"))
            others.removeAll(QStringLiteral("1601207")), others.removeAll(QStringLiteral("1601307"));
        if (code == QLatin1String("1601208"))
            others.removeAll(QStringLiteral("1601308"));
        for (const bool granted : {false, true}) {
            auto c = operatorWith(granted ? others + QStringList{code} : others);
            const QString me = QString::number(idOf(*c));
            const QString before = everyRow();
            HttpReply r;
            if (action == QLatin1String("new") || action == QLatin1String("save and audit"))
                r = save(*c, offset(), action == QLatin1String("new") ? QStringLiteral("0") : QStringLiteral("1"), me);
            else if (action == QLatin1String("edit"))
                r = editBill(*c, {"3", "7", "2", QString::number(unaudited), "incomeid", "", "remark='改'", me, "0", "0", "1"});
            else if (action == QLatin1String("list audit"))
                r = listAudit(*c, unaudited, me);
            else if (action == QLatin1String("unaudit"))
                r = noPass(*c, 0, audited, me);
            else if (action == QLatin1String("delete"))
                r = noPass(*c, 1, unaudited, me);
            else
                r = c->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", "7", "0", QString::number(audited), "", me}))});
            if (!granted) {
                QVERIFY2(r.at(0) == refusal || r.error() == refusal, qPrintable(r.at(0) + r.error()));
                QCOMPARE(everyRow(), before);
            } else {
                QVERIFY2(r.status == 200 && r.error().isEmpty() && (action == QLatin1String("print") || r.at(0).isEmpty()),
                         qPrintable(r.at(0) + r.error()));
                QVERIFY(everyRow() != before);
                if (action == QLatin1String("unaudit"))
                    QCOMPARE(listAudit(audited).at(0), QString());
            }
        }
    }

    // The views as the windows read them: the bill with the columns its list and editor name,
    // the empty line set of a new bill (key first; typeflag, 本次结算 and the item's total and
    // settled amounts typed numbers, so that a new line sends them as numbers).
    void theViewsGiveTheColumnsTheWindowsRead()
    {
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
    void printDataSets()
    {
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

QTEST_GUILESS_MAIN(TstServerOffsets)
#include "tst_server_offsets.moc"
