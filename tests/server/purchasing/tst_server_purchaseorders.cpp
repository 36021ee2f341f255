// The purchase order through real HTTP: a script of the requests its windows send (the entry
// form's save and its retry after a refusal, the editor, the query's 审核, 反审核, 删除, 终止整单,
// 反终止整单, 中止明细 and 反中止明细), each with its reply and the rows it leaves, every action
// also sent from the wrong state and refused with nothing changed; the rights the server
// checks itself; the quantity in transit; the print counter.
#include "billscript.h"
#include "testserver.h"

#include <QJsonArray>
#include <QTest>
#include <functional>
#include <optional>

using xh::test::HttpReply;
using xh::test::TestClient;
using xh::test::TestServer;

namespace {

// An inserted line as the detail-changes collector writes it.
QStringList orderLine(const QString &cols, const QString &vals)
{
    // One line is five consecutive texts. orderSave() flattens all lines into a single array, so
    // an element dropped or added here would shift every line behind it.
    return {cols, vals, QStringLiteral("orderdetailid=0"), QString(), QStringLiteral("orderdetailid")};
}

// An update takes four texts to an insert's five: the assignments, the condition that picks the
// line, the zero condition, and the picking condition once more. Both conditions name the line by
// its own id and not by its order, so a test can aim at a line the order does not have.
QStringList lineUpdate(const QString &set, qint64 lineId)
{
    const QString cond = QStringLiteral("orderdetailid=%1").arg(lineId);
    return {set, cond, QStringLiteral("orderdetailid=0"), cond};
}

// AA_EditBill module 0 kind 0: header + six arrays (null where the window builds none).
QJsonArray orderSave(const QString &mode, qint64 id, const QString &cols, const QString &valsOrSet, bool audit,
                     const QList<QStringList> &inserts, const std::optional<QList<QStringList>> &updates,
                     const std::optional<QStringList> &deletes, int op = 1)
{
    // The header is eleven texts in a fixed order. cols goes with valsOrSet: a new order sends
    // column names and a value list, an edit sends empty cols and puts its assignments into
    // valsOrSet. op is the operator the request claims to come from, which need not be the one
    // logged in.
    QJsonArray p{TestClient::texts({"0", "0", mode, QString::number(id), "orderid", cols, valsOrSet, QString::number(op),
                                    audit ? "1" : "0", "0", "1"})};
    QStringList ins, upd;
    for (const QStringList &l : inserts)
        ins << l;
    // The count is the number of lines, not of texts: two inserted lines send "2" and an array of
    // ten texts.
    p << TestClient::texts({QString::number(inserts.size())}) << TestClient::texts(ins);
    // No updates at all (nullopt) and an empty list both send the count 0 and differ only in the
    // array after it. The same holds for the deletes, where each line is just one text, its
    // condition.
    if (updates) {
        for (const QStringList &l : *updates)
            upd << l;
    }
    p << TestClient::texts({QString::number(updates ? updates->size() : 0)}) << xh::test::textsOrNull(updates ? std::optional(upd) : std::nullopt);
    p << TestClient::texts({QString::number(deletes ? deletes->size() : 0)}) << xh::test::textsOrNull(deletes);
    return p;
}

// Every value list given to newOrder() follows this order. "'2026-05-02',1,7,2,77" is the date,
// operator 1, amount 7, quantity 2 and supplier 77.
const QString newCols = QStringLiteral("billdate,opid,totalamt,totalqty,providerid");

// The entry form's new order (update and delete statements as null).
QJsonArray newOrder(const QString &vals, const QList<QStringList> &lines, bool audit = false, int op = 1)
{
    // Mode 1 with id 0, as the order has no id yet; the tests read the new one from element 1 of
    // the reply.
    return orderSave(QStringLiteral("1"), 0, newCols, vals, audit, lines, std::nullopt, std::nullopt, op);
}

QJsonArray editorSave(qint64 id, const QString &set, const QList<QStringList> &inserts, const QList<QStringList> &updates,
                      const QStringList &deletes, bool audit = false, int op = 1)
{
    // Without header assignments the mode is 0 instead of 2, yet the lines and the audit flag
    // still go along. So an empty set can mean a change of lines only, or, with audit true and no
    // lines, an audit from the editor.
    return orderSave(set.isEmpty() ? QStringLiteral("0") : QStringLiteral("2"), id, QString(), set, audit, inserts, updates, deletes, op);
}

// The query's 审核: the list audit header and six nulls.
QJsonArray listAudit(qint64 id, int op = 1)
{
    // Mode 0 with the audit flag 1 and nothing to write. The nulls stand in for the three pairs of
    // count and array, which keeps the request at seven elements like the one orderSave() builds.
    QJsonArray p{TestClient::texts({"0", "0", "0", QString::number(id), "orderid", "", "", QString::number(op), "1", "0", "0"})};
    for (int i = 0; i < 6; ++i)
        p.append(QJsonValue(QJsonValue::Null));
    return p;
}

// AA_NoPassDelBill [module 0, op, kind, id, operator].
QJsonArray noPassDel(int op, int kind, qint64 id, int opId = 1)
{
    // op 1 with kind 0 deletes. With op 0 the kind chooses: 0 反审核, 4 终止整单, 5 反终止整单, 6 中止明细, 7
    // 反中止明细. For kinds 6 and 7 the id is that of a line, from lineId(), and not that of the order.
    return {TestClient::texts({"0", QString::number(op), QString::number(kind), QString::number(id), QString::number(opId)})};
}

// One request of a script together with what must be true after it. The steps build on each other,
// so expected describes the whole database state left by all steps so far, not just the effect of
// this one.
struct OrderStep {
    const char *what;
    QString method;
    // A function and not a ready array, because the order's id, and the line ids looked up through
    // it, exist only once an earlier step has saved the order.
    std::function<QJsonArray(qint64 order)> request;
    QString reply;    // element 0 (a refusal: its beginning)
    QString expected; // the order's state after the step (state())
};

} // namespace

// init() and cleanup() run around every test function and every data row, so each gets a server
// and an administrator session of its own. That is why fixed ids such as 77 and 12 can be inserted
// each time and some queries can do without a condition on the order.
class TstServerPurchaseOrders : public QObject {
    Q_OBJECT

private:
    // Declared before the client so that it is destroyed after it; cleanup() keeps the same order.
    std::unique_ptr<TestServer> srv;
    std::unique_ptr<TestClient> admin;

    // Reads the server's database directly, past HTTP, so a check does not depend on the replies
    // it is meant to confirm. Numbers come back as text, hence comparisons with "2" and the like.
    QString text(const QString &sql) { return srv->db().scalar(sql).toString(); }
    HttpReply call(const QString &method, const QJsonArray &params) { return admin->call(method, params); }
    // n counts from 0 in the order of the line ids, the order state() prints too. The lookup runs
    // at the time of the call: once a line is deleted and another added, the same n can mean a
    // different row.
    qint64 lineId(qint64 order, int n)
    {
        return srv->db()
            .scalar(QStringLiteral("select orderdetailid from pp_orderdetail where orderid=%1 order by orderdetailid limit 1 offset %2")
                        .arg(order)
                        .arg(n))
            .toLongLong();
    }
    // Everything a step may change: orders (state, termination, totals, remark), their lines
    // (product, qty, open qty, stop), and the quantity in transit per product.
    QString state()
    {
        // "1/0/6/it's:12x5~5s,13x1~1 transit 13=1" reads: audited, not terminated, total 6, remark
        // it's; product 12 with quantity 5, open 5, stopped; product 13 with 1, open 1; only 13 in
        // transit. No orders at all gives " transit ". The coalesce around the remark matters:
        // joining a null makes the whole text null, and group_concat would then leave the order
        // out without a word.
        return text(QStringLiteral(
                   "select coalesce((select group_concat(s, ' | ') from (select billstate || '/' || termflag || '/' || totalqty || '/' "
                   "|| coalesce(remark, '') || ':' || coalesce((select group_concat(goodsid || 'x' || qty || '~' || notqty || "
                   "case stopflag when 1 then 's' else '' end, ',') from (select * from pp_orderdetail d where d.orderid = o.orderid "
                   "order by orderdetailid)), '') as s from pp_order o order by orderid)), '')"))
               + QStringLiteral(" transit ")
               + text(QStringLiteral("select coalesce(group_concat(goodsid || '=' || printf('%g', transitqty), ','), '') from "
                                     "(select * from v_pp_ordertransit order by goodsid)"));
    }

    // Runs the steps in order against one database. The state is compared after refused steps as
    // well, so a refusal that changed something fails just like a wrong reply.
    void runScript(const QList<OrderStep> &steps)
    {
        qint64 order = 0;
        for (const OrderStep &s : steps) {
            const QString what = QString::fromUtf8(s.what);
            // The request is built before the call, with the id known from the earlier steps.
            // order is handed over too, since this call is the only place where the id of the
            // saved order can come from.
            xh::test::runBillStep(*admin, what, s.method, s.request(order), s.reply, order);
            // A failed check inside runBillStep() returns only from that function. Without this
            // test the script would run on and bury the first failure under others that follow
            // from it.
            if (QTest::currentTestFailed())
                return;
            const QString now = state();
            QVERIFY2(now == s.expected, qPrintable(QStringLiteral("%1: state \"%2\", expected \"%3\"").arg(what, now, s.expected)));
        }
    }

private slots:
    void init()
    {
        srv = std::make_unique<TestServer>();
        // 78 exists but is a customer only, so its refusal as a supplier is about its role and not
        // about a missing row. Products 12 and 13 exist; the script uses 99 as the one that does
        // not.
        srv->db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, customer) values (77, 'GY0077', '宏达材料', 1, 0), "
            "(78, 'KH0078', '某客户', 0, 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (12, 'CP0012', '户外喷绘布', 2), (13, 'CP0013', '亚克力板', 2);"));
        admin = std::make_unique<TestClient>(srv->port());
        // A login reports success as "0" in element 0, while the bill methods report it as an
        // empty text.
        QCOMPARE(admin->login(1, xh::test::AdminPassword).at(0), QStringLiteral("0"));
    }
    void cleanup()
    {
        admin.reset();
        srv.reset();
    }

    // The road of one order and every action sent from the wrong state.
    void orderRoad()
    {
        // The quantity 2 fits line12 alone. The retry sends it with two lines, which is how the
        // script sees that the stored total 3 comes from the lines.
        const QString vals = QStringLiteral("'2026-05-02',1,7,2,77");
        const auto line12 = orderLine("goodsid,qty,referqty,notqty,price,amt", "12,2,0,2,3.5,7");
        const auto line13 = orderLine("goodsid,qty,referqty,notqty,price,amt", "13,1,0,1,9,9");
        const QString edit = QStringLiteral("AA_EditBill"), nopass = QStringLiteral("AA_NoPassDelBill");
        // The order of the steps is part of the test: each begins in the state the one before
        // left, so none can be moved or removed without working out the expected texts again. The
        // refused saves come first and must leave no order, even where a good line precedes the
        // bad one. The way back undoes the termination, then the stopped line, then the audit, and
        // only then deletes. The lambdas capture locals by reference, which holds because
        // runScript() calls them before this function ends.
        runScript({
            {"new, a customer as supplier", edit, [&](qint64) { return newOrder("'2026-05-02',1,7,2,78", {line12}); },
             "该厂商不存在", " transit "},
            {"new, no lines", edit, [&](qint64) { return newOrder(vals, {}); }, "明细不能为空", " transit "},
            {"new, a product that is none", edit,
             [&](qint64) { return newOrder(vals, {line12, orderLine("goodsid,qty,price,amt", "99,1,1,1")}); }, "明细中的产品不存在",
             " transit "},
            {"new, a quantity typed as text", edit,
             [&](qint64) { return newOrder(vals, {orderLine("goodsid,qty,price,amt", "12,'2',3.5,7")}); }, "明细第1行的数量不正确",
             " transit "},
            // The retry after the refusals stores the lines once; its totals are its lines' (3),
            // whatever the request said (2).
            {"retry: saved once; the open quantity is the quantity", edit,
             [&](qint64) { return newOrder(vals, {line12, orderLine("goodsid,qty,referqty,notqty,price,amt", "13,1,5,0,9,9")}); }, "",
             "0/0/3/:12x2~2,13x1~1 transit "},
            {"反审核 of a pending order", nopass, [&](qint64 id) { return noPassDel(0, 0, id); }, "采购订单未审核，不能反审核！",
             "0/0/3/:12x2~2,13x1~1 transit "},
            {"终止整单 of a pending order", nopass, [&](qint64 id) { return noPassDel(0, 4, id); }, "采购订单未审核，不能终止！",
             "0/0/3/:12x2~2,13x1~1 transit "},
            {"中止明细 of a pending order", nopass, [&](qint64 id) { return noPassDel(0, 6, lineId(id, 0)); }, "采购订单未审核，不能中止明细！",
             "0/0/3/:12x2~2,13x1~1 transit "},
            {"editor: remark, quantity changed, a line deleted, one added", edit,
             [&](qint64 id) {
                 // The first line goes to 5 (5 x 3.5 = 17.5) and the second is replaced by an
                 // equal one, so the total is 5 + 1 = 6 and the text for product 13 looks the same
                 // before and after. The doubled quote in the remark must be stored as a single
                 // one.
                 return editorSave(id, "remark='it''s',totalqty=6", {line13}, {lineUpdate("qty=5,notqty=5,amt=17.5", lineId(id, 0))},
                                   {QStringLiteral("orderdetailid=%1").arg(lineId(id, 1))});
             },
             "", "0/0/6/it's:12x5~5,13x1~1 transit "},
            {"editor: a line that is not this order's is refused", edit,
             [&](qint64 id) { return editorSave(id, "", {}, {lineUpdate("qty=1", lineId(id, 0) + 1000)}, {}); }, "要修改的明细记录不存在",
             "0/0/6/it's:12x5~5,13x1~1 transit "},
            {"list 审核 puts the lines in transit", edit, [&](qint64 id) { return listAudit(id); }, "",
             "1/0/6/it's:12x5~5,13x1~1 transit 12=5,13=1"},
            {"list 审核 again", edit, [&](qint64 id) { return listAudit(id); }, "采购订单已审核，不能重复审核！",
             "1/0/6/it's:12x5~5,13x1~1 transit 12=5,13=1"},
            {"editor on the audited order", edit, [&](qint64 id) { return editorSave(id, "remark='x'", {}, {}, {}); },
             "采购订单已审核，不能修改！", "1/0/6/it's:12x5~5,13x1~1 transit 12=5,13=1"},
            {"删除 of the audited order", nopass, [&](qint64 id) { return noPassDel(1, 0, id); }, "采购订单已审核，不能删除！",
             "1/0/6/it's:12x5~5,13x1~1 transit 12=5,13=1"},
            {"反终止整单 of an order not terminated", nopass, [&](qint64 id) { return noPassDel(0, 5, id); }, "采购订单未终止，不能反终止！",
             "1/0/6/it's:12x5~5,13x1~1 transit 12=5,13=1"},
            {"反中止明细 of a line not stopped", nopass, [&](qint64 id) { return noPassDel(0, 7, lineId(id, 0)); }, "该明细未中止，不能反中止！",
             "1/0/6/it's:12x5~5,13x1~1 transit 12=5,13=1"},
            {"中止明细 takes the line out of transit", nopass, [&](qint64 id) { return noPassDel(0, 6, lineId(id, 0)); }, "",
             "1/0/6/it's:12x5~5s,13x1~1 transit 13=1"},
            {"中止明细 again", nopass, [&](qint64 id) { return noPassDel(0, 6, lineId(id, 0)); }, "该明细已中止，不能重复中止！",
             "1/0/6/it's:12x5~5s,13x1~1 transit 13=1"},
            {"终止整单 takes the order out of transit", nopass, [&](qint64 id) { return noPassDel(0, 4, id); }, "",
             "1/1/6/it's:12x5~5s,13x1~1 transit "},
            {"终止整单 again", nopass, [&](qint64 id) { return noPassDel(0, 4, id); }, "采购订单已终止，不能重复终止！",
             "1/1/6/it's:12x5~5s,13x1~1 transit "},
            {"反中止明细 of a terminated order", nopass, [&](qint64 id) { return noPassDel(0, 7, lineId(id, 0)); }, "采购订单已终止，不能反中止明细！",
             "1/1/6/it's:12x5~5s,13x1~1 transit "},
            {"反审核 of a terminated order", nopass, [&](qint64 id) { return noPassDel(0, 0, id); }, "采购订单已终止，不能反审核！",
             "1/1/6/it's:12x5~5s,13x1~1 transit "},
            {"反终止整单", nopass, [&](qint64 id) { return noPassDel(0, 5, id); }, "", "1/0/6/it's:12x5~5s,13x1~1 transit 13=1"},
            {"反中止明细", nopass, [&](qint64 id) { return noPassDel(0, 7, lineId(id, 0)); }, "", "1/0/6/it's:12x5~5,13x1~1 transit 12=5,13=1"},
            {"反审核", nopass, [&](qint64 id) { return noPassDel(0, 0, id); }, "", "0/0/6/it's:12x5~5,13x1~1 transit "},
            {"删除", nopass, [&](qint64 id) { return noPassDel(1, 0, id); }, "", " transit "},
            {"删除 of an order that is gone", nopass, [&](qint64 id) { return noPassDel(1, 0, id); }, "采购订单不存在或已被删除！", " transit "},
            {"终止整单 of an order that is gone", nopass, [&](qint64 id) { return noPassDel(0, 4, id); }, "采购订单不存在或已被删除！",
             " transit "},
        });
    }

    // The entry form's save with 审核 at once; the order is numbered in its series, the session's,
    // and logged.
    void newOrderWithAudit()
    {
        // The request names operator 5 while the session belongs to operator 1; the row must carry
        // 1.
        const HttpReply r = call("AA_EditBill", newOrder("'2026-05-02',5,7,2,77",
                                                         {orderLine("goodsid,qty,referqty,notqty,price,amt", "12,2,0,2,3.5,7")}, true));
        QCOMPARE(r.at(0), QString());
        const qint64 id = r.at(1).toLongLong();
        QVERIFY(id > 0);
        // The four parts are: a bill code was given, the operator is the session's, the order is
        // audited, and empid is 1. SQLite yields 1 for a true comparison.
        QCOMPARE(text(QStringLiteral("select (billcode <> '') || '/' || opid || '/' || billstate || '/' || (empid = 1) from pp_order "
                                     "where orderid=%1").arg(id)),
                 QStringLiteral("1/1/1/1"));
        // Saving and auditing in one request must leave both marks in the log. Counting a word in
        // the joined entries leaves the rest of their wording open.
        QCOMPARE(text(QStringLiteral("select group_concat(opcontent, ';') from (select opcontent from aa_oplog where logflag=1 and billid=%1 "
                                     "order by logid)").arg(id))
                     .count(QStringLiteral("单据")),
                 2);
        // The audited quantity also has to reach the goods list, as the on-order figure of product
        // 12.
        QCOMPARE(text("select by_orderstock from v_aa_goodslist where goodsid=12"), QStringLiteral("2"));
    }

    void rightsAreCheckedByTheServer_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refusal");
        // The number selects the request in send() and also the state the order is brought into
        // beforehand, so a new row needs both.
        QTest::addColumn<int>("step"); // 0 new, 1 editor, 2 editor 审核, 3 list 审核, 4 反审核, 5 删除, 6 终止, 7 反终止, 8 中止, 9 反中止
        const QString head = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->采购管理->");
        QTest::newRow("新增") << "1400104" << head + "采购订单中添加【新增】权限！" << 0;
        // The editor's save needs 修改 (1400205), not the 新增 of the query.
        QTest::newRow("修改") << "1400205" << head + "采购订单中添加【修改】权限！" << 1;
        // This row and the next need the same right but are refused in the name of different
        // windows. Their requests differ only in the last header text and in sending zero counts
        // with empty arrays instead of nulls.
        QTest::newRow("审核 of the editor") << "1400208" << head + "采购订单中添加【审核】权限！" << 2;
        QTest::newRow("审核 of the list") << "1400208" << head + "采购订单查询中添加【审核】权限！" << 3;
        QTest::newRow("反审核") << "1400209" << head + "采购订单查询中添加【反审核】权限！" << 4;
        QTest::newRow("删除") << "1400206" << head + "采购订单查询中添加【删除】权限！" << 5;
        // Terminating and stopping a line have no right of their own here: they go by that of 审核,
        // and their reversals by that of 反审核.
        QTest::newRow("终止整单") << "1400208" << head + "采购订单查询中添加【审核】权限！" << 6;
        QTest::newRow("反终止整单") << "1400209" << head + "采购订单查询中添加【反审核】权限！" << 7;
        QTest::newRow("中止明细") << "1400208" << head + "采购订单查询中添加【审核】权限！" << 8;
        QTest::newRow("反中止明细") << "1400209" << head + "采购订单查询中添加【反审核】权限！" << 9;
    }
    // The same request is sent twice from one session, first without the right and then with it.
    // Its success the second time shows that the missing right was the only obstacle, and that a
    // right granted later counts without a new login.
    void rightsAreCheckedByTheServer()
    {
        QFETCH(QString, right);
        QFETCH(QString, refusal);
        QFETCH(int, step);
        const int op = srv->addOperator(QStringLiteral("采购员"), QStringLiteral("pw-1"));
        // The group holds the browse right of the purchase order windows, which opens them and
        // what they read; each action's right is added below.
        srv->db().execScript(QStringLiteral("insert into xt_authority (authorityid, name) values (5, '采购组');"
                                            "insert into xt_authoritydetail (authorityid, tablecode) values (5, '1400103');"
                                            "insert into aa_staffauthority (staffid, authorityid) values (%1, 5);")
                                 .arg(op));
        TestClient buyer(srv->port());
        QCOMPARE(buyer.login(op, QStringLiteral("pw-1")).at(0), QStringLiteral("0"));
        const auto line = orderLine("goodsid,qty,referqty,notqty,price,amt", "12,2,0,2,3.5,7");
        // An order to act on, saved by the administrator: audited for every step past the list's
        // 审核, terminated for 反终止整单, its line stopped for 反中止明细.
        const HttpReply made = call("AA_EditBill", newOrder("'2026-05-02',1,7,2,77", {line}, step >= 4 && step != 5));
        const qint64 id = made.at(1).toLongLong();
        QVERIFY(id > 0);
        if (step == 7)
            QCOMPARE(call("AA_NoPassDelBill", noPassDel(0, 4, id)).at(0), QString());
        if (step == 9)
            QCOMPARE(call("AA_NoPassDelBill", noPassDel(0, 6, lineId(id, 0))).at(0), QString());
        // Builds the request anew on each call, always with the buyer's client and operator id, so
        // both attempts are alike.
        const auto send = [&]() {
            switch (step) {
            case 0: return buyer.call("AA_EditBill", newOrder("'2026-05-02',1,7,2,77", {line}, false, op));
            case 1: return buyer.call("AA_EditBill", editorSave(id, "remark='x'", {}, {}, {}, false, op));
            case 2: return buyer.call("AA_EditBill", editorSave(id, "", {}, {}, {}, true, op));
            case 3: return buyer.call("AA_EditBill", listAudit(id, op));
            case 4: return buyer.call("AA_NoPassDelBill", noPassDel(0, 0, id, op));
            case 5: return buyer.call("AA_NoPassDelBill", noPassDel(1, 0, id, op));
            case 6: return buyer.call("AA_NoPassDelBill", noPassDel(0, 4, id, op));
            case 7: return buyer.call("AA_NoPassDelBill", noPassDel(0, 5, id, op));
            case 8: return buyer.call("AA_NoPassDelBill", noPassDel(0, 6, lineId(id, 0), op));
            default: return buyer.call("AA_NoPassDelBill", noPassDel(0, 7, lineId(id, 0), op));
            }
        };
        // The count is a second witness: an order with a null in its state, termination or total
        // would drop out of the text of state() but still be counted.
        const QString before = state() + text("select count(*) from pp_order");
        HttpReply r = send();
        // A missing right is an ordinary reply with status 200; the refusal is in element 0, not
        // in the HTTP status.
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), refusal);
        // Steps 0 to 3 go through AA_EditBill, whose refusal also returns the order's id in
        // element 1: 0 for a new order, the given id for an existing one.
        if (step <= 3)
            QCOMPARE(r.at(1), QString::number(step == 0 ? 0 : id));
        QCOMPARE(state() + text("select count(*) from pp_order"), before);
        srv->db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (5, ?1)"), {right});
        r = send();
        QCOMPARE(r.at(0), QString());
        // An empty reply alone would also fit a request that did nothing, so the database must
        // have changed as well.
        QVERIFY(state() + text("select count(*) from pp_order") != before);
    }

    // The order's tables are written by its saves only; a print counts in printqty.
    void tablesAndPrints()
    {
        const HttpReply made = call("AA_EditBill", newOrder("'2026-05-02',1,7,2,77",
                                                            {orderLine("goodsid,qty,referqty,notqty,price,amt", "12,2,0,2,3.5,7")}));
        const qint64 id = made.at(1).toLongLong();
        QVERIFY(id > 0);
        const HttpReply w = call("AA_Update1", QJsonArray{TestClient::texts({"pp_orderdetail", "notqty=0", QStringLiteral("orderid=%1").arg(id)})});
        // The refusal may come as an HTTP status or as a text in element 0; either will do. What
        // counts is the next check, that the open quantity is still 2.
        QVERIFY(w.status != 200 || !w.at(0).isEmpty());
        QCOMPARE(text("select notqty from pp_orderdetail"), QStringLiteral("2"));
        // Two prints with "0" as the third text and one with "1" are sent, and the counter must
        // read 2: the last is answered with 200 but not counted.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(call("PR_Print", QJsonArray{TestClient::texts({"0", "0", "0", QString::number(id), "", "1"})}).status, 200);
        QCOMPARE(call("PR_Print", QJsonArray{TestClient::texts({"0", "0", "1", QString::number(id), "", "1"})}).status, 200);
        QCOMPARE(text(QStringLiteral("select printqty from v_pp_order where orderid=%1").arg(id)), QStringLiteral("2"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstServerPurchaseOrders)
#include "tst_server_purchaseorders.moc"
