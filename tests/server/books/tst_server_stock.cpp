// The four stock bills through real HTTP: for each kind a table of the requests its windows send
// (new, the retry after a refusal, the editor, the list's 审核, 反审核 and 删除), each with the
// reply and the rows it leaves; then the refusals of bad requests and of server-made bills, the
// rights the server checks itself, and the print counter.
#include "billscript.h"
#include "stockcalls.h"

#include "common/rightcodes.h"
#include "core/database.h"
#include "methods/stock_kinds.h"
#include "testday.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace stocktest;

namespace {

// One row of a bill's story. runScript takes the rows in order on one server, so a row starts from
// what the rows before it left, and moving or dropping one changes what later rows find. Nothing
// here clears the books between rows: the next init() does that.
struct StockStep {
    const char *what;
    QString method;                              // AA_EditBill or AA_NoPassDelBill
    // Built when the row runs and not when the table is written, because the ids of the bill and
    // of its lines exist only after earlier rows have saved them. A request may therefore look up
    // a line id, or change the database, just before it is sent.
    std::function<QJsonArray(qint64 bill)> request;
    QString reply;                               // element 0 (a refusal: its beginning)
    // Left empty, the row checks its reply alone, as for the deletion of a bill already deleted.
    // Otherwise the whole text must match, so the form of a number counts too: 3.5 and 3.50 would
    // differ.
    QString check;                               // SQL giving one text; {id} is the bill
    QString expected;
};

} // namespace

// Each test function, and each data row of one, gets its own server from init(), with the fixture
// and one audited in/out bill of two lines already in the books. That is why the checks can use
// absolute figures: "1/2" in st_inout means the opening bill alone, and 1/2=100 2/1=500 means
// nothing has moved. Requests go over HTTP through the client, while checks read the database
// directly, so a reply that claims more than was stored is caught.
class TstServerStock : public QObject {
    Q_OBJECT

private:
    // Both pointers are filled by init() and emptied by cleanup(), so neither may be used from a
    // _data function, which Qt runs before init() for the rows it lists.
    std::unique_ptr<TestServer> srv;
    std::unique_ptr<TestClient> admin;

    // Reads the stored rows past the HTTP layer, so a check does not depend on what the replies or
    // the session's rights let through.
    QString text(const QString &sql) { return srv->db().scalar(sql).toString(); }
    // Finds a line by its place in key order, counted from 0. The place is that of the moment: in
    // inOutBill number 1 is first the line of product 2 and, once that is deleted and another
    // added, the line of product 3. Ask again after each change instead of keeping an id by its
    // place.
    qint64 lineId(const QString &table, const QString &key, const QString &parent, qint64 bill, int n)
    {
        return srv->db()
            .scalar(QStringLiteral("select %1 from %2 where %3=%4 order by %1 limit 1 offset %5").arg(key, table, parent).arg(bill).arg(n))
            .toLongLong();
    }
    HttpReply call(const QString &method, const QJsonArray &params) { return admin->call(method, params); }
    // Takes the request before it is turned into parameters, so a test can alter its parts first,
    // as anUnauditWaitsForTheLaterBillsOfItsProducts does with the header to send a purchase.
    HttpReply save(const StockSave &s) { return admin->call(QStringLiteral("AA_EditBill"), s.params()); }

    // Runs the steps in order; the bill is the id of the last save that answered one.
    void runScript(const QList<StockStep> &steps)
    {
        // Stays 0 until a save answers an id. Rows before the first accepted save are thus called
        // with 0, and their requests ignore it; a refused save later on leaves the id as it was,
        // which lets a refusal stand in the middle of a script.
        qint64 bill = 0;
        for (const StockStep &s : steps) {
            const QString what = QString::fromUtf8(s.what);
            xh::test::runBillStep(*admin, what, s.method, s.request(bill), s.reply, bill);
            // A failed check inside runBillStep returns from that function alone, so the failure
            // must be asked for here. Without this the remaining rows would run on a state the
            // failed row never reached and bury the first message under others.
            if (QTest::currentTestFailed())
                return;
            if (!s.check.isEmpty()) {
                // The copy is needed because replace() changes the string in place and the rows
                // are const. The id is put in after the request has been answered, so a row that
                // saves a new bill can already check that bill.
                const QString value = text(QString(s.check).replace(QStringLiteral("{id}"), QString::number(bill)));
                // QVERIFY2 and not QCOMPARE, so that the message names the row and its SQL: with
                // some twenty rows run from this one line, the two values alone would not tell
                // which one failed.
                QVERIFY2(value == s.expected, qPrintable(QStringLiteral("%1: %2 gave \"%3\", expected \"%4\"").arg(what, s.check, value, s.expected)));
            }
        }
    }

    // A keeper signed in: every action of the stock windows, and the restriction when one is
    // given; his client and staff id.
    std::pair<std::unique_ptr<TestClient>, int> keeperWith(const QString &restriction)
    {
        // Counts on through the whole run although the database is new for each test: the first
        // keeper gets group 41, the next 42. Keepers made within one test therefore never share a
        // group id or a name.
        static int groups = 40;
        const int group = ++groups;
        QStringList codes;
        // He is given the codes of these six actions throughout 仓库管理, so that a refusal he meets
        // in a test comes from the rule under test and not from an action he lacks.
        for (const char *action : {"浏览", "新增", "修改", "删除", "审核", "反审核"})
            codes << xh::rights::everyFunction("仓库管理", action);
        // A restriction is one more code in the group's list, though it takes something away from
        // its holder. The empty text stands for no restriction and must not be added as a code.
        if (!restriction.isEmpty())
            codes << restriction;
        const int op = srv->addOperatorWith(QStringLiteral("仓管员%1").arg(group), QStringLiteral("pw-1"), group, QStringLiteral("仓库组%1").arg(group), codes);
        auto c = std::make_unique<TestClient>(srv->port());
        // The test macros leave a function with a plain return, which does not fit one that
        // returns a value. A sign-in that fails here would make the test meaningless, so the run
        // is ended instead.
        if (c->login(op, QStringLiteral("pw-1")).at(0) != QLatin1String("0"))
            qFatal("the keeper cannot sign in");
        return {std::move(c), op};
    }

    // A product's stock over all warehouses, its stock value and its cost price, as the books
    // keep them: "stock/value/cost price".
    QString productBooks(int goods)
    {
        // Stock is held as a floating number, so each warehouse is rounded to ten-thousandths as
        // an integer before the sum: 1 and 0.0001 become 10000 + 1 = 10001 units, which read
        // 1.0001. Adding the stored numbers themselves could leave a tail in the last digits and
        // fail a comparison of texts.
        const auto r = srv->db().query(
            QStringLiteral("select coalesce((select sum(cast(round(stock * 10000) as integer)) from aa_partstore where goodsid=?1), 0), "
                           "(select stockamt from st_goodsvalue where goodsid=?1), costprice from aa_goods where goodsid=?1"),
            {goods});
        // A product that is missing gives a text that equals no expected figures, so the
        // comparison fails with a readable reason instead of an index into an empty result.
        if (r.rows.isEmpty())
            return QStringLiteral("no product");
        return QStringLiteral("%1/%2/%3").arg(xh::Money::fromUnits(r.rows[0].value(0).toLongLong()).toString(),
                                              xh::Money::fromStored(r.rows[0].value(1))->toString(), xh::Money::fromStored(r.rows[0].value(2))->toString());
    }
    // What the books may never hold, one text per fault: stock per warehouse other than the sum
    // of its movements, a stock value other than the sum of theirs, a value of the other sign
    // than the stock or a value without stock, a cost price below zero.
    QString unsoundBooks()
    {
        // An empty text means the books agree. The two sides are compared as integers of
        // ten-thousandths, since two sums of floating numbers may differ in the last bit and still
        // be the same amount. A movement with inoutflag 0 adds and another one subtracts: 100 in
        // and 20 out must leave 80. A fault names its place, so "stock 3/1" is product 3 in
        // warehouse 1. The outer coalesce turns the null that group_concat gives for no rows into
        // the empty text.
        return text(QStringLiteral(
            "select coalesce(group_concat(x, ' '), '') from ("
            "select 'stock ' || p.goodsid || '/' || p.storeid as x from aa_partstore p where cast(round(p.stock * 10000) as integer) <> "
            "coalesce((select sum(case m.inoutflag when 0 then 1 else -1 end * cast(round(m.qty * 10000) as integer)) from st_move m "
            "where m.goodsid = p.goodsid and m.storeid = p.storeid), 0) "
            "union all select 'value ' || v.goodsid from st_goodsvalue v where cast(round(v.stockamt * 10000) as integer) <> "
            "coalesce((select sum(cast(round(m.stockamt * 10000) as integer)) from st_move m where m.goodsid = v.goodsid), 0) "
            "union all select 'worth ' || v.goodsid || ' ' || v.stockamt from st_goodsvalue v join (select goodsid, sum(stock) as qty "
            "from aa_partstore group by goodsid) s on s.goodsid = v.goodsid "
            "where (s.qty > 0 and v.stockamt < 0) or (s.qty < 0 and v.stockamt > 0) or (s.qty = 0 and v.stockamt <> 0) "
            "union all select 'cost ' || goodsid from aa_goods where costprice < 0)"));
    }
    // Every figure the books keep, each to the last bit of its stored value.
    QString booksText()
    {
        // Seventeen significant digits tell any two doubles apart, so an unaudit that came back to
        // nearly the old value would show. typeof also tells an integer 0 from a real 0.0 in the
        // cost price. Rows at 0 are left out, because a bill may create a stock or value row that
        // stays at 0 after it is taken back. Of the movements and open items only the number is
        // compared.
        return text(QStringLiteral(
            "select group_concat(x, ' ') from (select 'p' || goodsid || '/' || storeid || '=' || printf('%.17g', stock) as x from aa_partstore where stock <> 0 "
            "union all select 'v' || goodsid || '=' || printf('%.17g', stockamt) || '/' || printf('%.17g', basecost) from st_goodsvalue where stockamt <> 0 "
            "union all select 'c' || goodsid || '=' || typeof(costprice) || printf('%.17g', costprice) from aa_goods "
            "union all select 'm' || count(*) from st_move union all select 'a' || count(*) from ac_counteract)"));
    }
    // Kinds are numbered 0 in/out, 1 transfer, 2 stocktaking and 5 price adjustment in these
    // requests. The default branch is there for 5; another number would land on the adjustment
    // table as well.
    static QString stockTable(int kind)
    {
        switch (kind) {
        case 0: return QStringLiteral("st_inout");
        case 1: return QStringLiteral("st_allot");
        case 2: return QStringLiteral("st_bal");
        default: return QStringLiteral("st_adjust");
        }
    }

    // Stock of products 1..3 in warehouses 1 and 2, "goods/store=stock" where not 0.
    static QString stockState()
    {
        // Gives the SQL and not its result, so the same text serves as a row's check, through
        // text(), or inside a larger select as in rightsAreCheckedByTheServer. The inner order by
        // keeps the text stable, and a product is named before its warehouse: 1/2=100 is product 1
        // in warehouse 2.
        return QStringLiteral("select coalesce(group_concat(goodsid || '/' || storeid || '=' || stock, ' '), '') from "
                              "(select goodsid, storeid, stock from aa_partstore where stock <> 0 order by goodsid, storeid)");
    }

private slots:
    // Qt calls this before each test function and before each data row. The opening stock is
    // posted by a real audited bill rather than by SQL, so the movements, stock values and cost
    // prices agree from the start, which unsoundBooks() relies on.
    void init()
    {
        // The order matters: the fixture needs the server's database, and the client needs its
        // port. The sign-in comes after the fixture, as staff 1, the administrator whose id the
        // bills below carry as opid.
        srv = std::make_unique<TestServer>();
        addStockFixture(*srv);
        admin = std::make_unique<TestClient>(srv->port());
        QCOMPARE(admin->login(1, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        // Opening stock: 100 of product 1 in 材料仓 at 3.5, 500 of product 2 in 主仓库 at 0.8.
        const HttpReply r = save(stockNewBill(0, "billdate,opid,billtype,inouttypeid", "'2026-05-01',1,0,1",
                                              {stockLine(0, "storeid,goodsid,qty,price,amt", "2,1,100,3.5,350"),
                                               stockLine(0, "storeid,goodsid,qty,price,amt", "1,2,500,0.8,400")},
                                              true));
        // An empty first element is how a save says it was taken; a refusal puts its words there.
        // If the opening bill failed, every figure in the tests would be off, so it is checked
        // here together with the stock it leaves.
        QCOMPARE(r.at(0), QString());
        QCOMPARE(text(stockState()), QStringLiteral("1/2=100 2/1=500"));
    }
    // The client goes before the server it is connected to. Nothing is deleted from the books,
    // since the next init() starts a new server.
    void cleanup()
    {
        admin.reset();
        srv.reset();
    }

    // Besides the refusals, this walks one bill from its first save to its deletion. Some rows
    // send a request only to carry a check: an editor save that changes nothing is taken even on
    // the audited bill, while one that sets a remark is refused there. The last check counts log
    // rows without limiting them to this bill, so adding or removing a row can change its 8.
    void inOutBill()
    {
        // The inner select puts the lines in the order of their ids before they are joined, so the
        // text reads storeid:goodsid:qty in the order the lines were entered, for example 2:1:10
        // 1:2:5.
        const QString lines = QStringLiteral("select group_concat(storeid || ':' || goodsid || ':' || qty, ' ') from "
                                             "(select * from st_inoutdetail where inoutid={id} order by inoutdetailid)");
        const QString header = QStringLiteral("billdate,opid,billtype,inouttypeid,remark");
        // The remark carries a doubled quote on purpose: it must arrive as one value and be stored
        // as it's, which the row after the retry reads back. A parser that stopped at the first
        // inner quote would cut the list of values there.
        const QString values = QStringLiteral("'2026-05-02',1,1,4,'it''s'");
        // Ten of product 1 out of warehouse 2 at 3.5, within the 100 in stock. It is a sound line,
        // so the refusals that use it are due to what stands beside it: a second line without a
        // warehouse, or an in type in the header.
        const auto out10 = stockLine(0, "storeid,goodsid,qty,price,amt", "2,1,10,3.5,35");
        runScript({
            {"new, a line without warehouse", "AA_EditBill",
             [&](qint64) { return stockNewBill(0, header, values, {out10, stockLine(0, "goodsid,qty,price,amt", "2,5,0.8,4")}).params(); },
             "明细中仓库不能为空，请添加！", "select count(*) || '/' || (select count(*) from st_inoutdetail) from st_inout", "1/2"},
            {"new with 审核, more than the stock", "AA_EditBill",
             [&](qint64) { return stockNewBill(0, header, values, {stockLine(0, "storeid,goodsid,qty,price,amt", "2,1,1000,3.5,3500")}, true).params(); },
             "库存不足，不能审核！", "select count(*) || '/' || (select count(*) from st_inoutdetail) from st_inout", "1/2"},
            {"new, an in type on a stock-out bill", "AA_EditBill",
             [&](qint64) { return stockNewBill(0, "billdate,opid,billtype,inouttypeid", "'2026-05-02',1,1,1", {out10}).params(); },
             "出库单不能使用入库类型", "select count(*) from st_inout", "1"},
            {"retry: saved once, with its two lines", "AA_EditBill",
             [&](qint64) { return stockNewBill(0, header, values, {out10, stockLine(0, "storeid,goodsid,qty,price,amt", "1,2,5,0.8,4")}).params(); },
             "", lines, "2:1:10 1:2:5"},
            {"the new bill: numbered, the session's, not audited", "AA_EditBill",
             [&](qint64 id) { return stockEditorSave(0, id, "", {}, {}, {}).params(); }, "",
             "select (billcode like 'CR%') || '/' || opid || '/' || billstate || '/' || remark || '/' || referbilltype from st_inout where inoutid={id}",
             "1/1/0/it's/0"},
            {"editor: one line added of quantity 0, refused at the save naming it", "AA_EditBill",
             [&](qint64 id) {
                 return stockEditorSave(0, id, "remark='改'", {stockLine(0, "storeid,goodsid,qty,price,amt", "2,3,0,5,0")},
                                        {stockLineUpdate(0, "qty=20,amt=70", lineId("st_inoutdetail", "inoutdetailid", "inoutid", id, 0))},
                                        {QStringLiteral("inoutdetailid=%1").arg(lineId("st_inoutdetail", "inoutdetailid", "inoutid", id, 1))})
                     .params();
             },
             "明细第2行的数量必须大于0！", lines, "2:1:10 1:2:5"},
            {"editor: remark, one line changed, one added, one deleted", "AA_EditBill",
             [&](qint64 id) {
                 return stockEditorSave(0, id, "remark='改'", {stockLine(0, "storeid,goodsid,qty,price,amt", "2,3,1,5,5")},
                                        {stockLineUpdate(0, "qty=20,amt=70", lineId("st_inoutdetail", "inoutdetailid", "inoutid", id, 0))},
                                        {QStringLiteral("inoutdetailid=%1").arg(lineId("st_inoutdetail", "inoutdetailid", "inoutid", id, 1))})
                     .params();
             },
             "", lines, "2:1:20 2:3:1"},
            // A line of quantity 0 left by an earlier version, which saved it, is refused at the audit.
            {"list 审核: a line of quantity 0 is refused", "AA_EditBill",
             [&](qint64 id) {
                 // Written by SQL because a save refuses a quantity of 0, as the row above has
                 // shown. It happens inside the request function, so the line is 0 just before the
                 // audit is sent and not earlier.
                 srv->db().exec(QStringLiteral("update st_inoutdetail set qty=0, amt=0 where inoutid=?1 and goodsid=3"), {id});
                 return stockListAudit(0, id).params();
             },
             "数量必须大于0", stockState(), "1/2=100 2/1=500"},
            {"editor: the line of 0 deleted", "AA_EditBill",
             [&](qint64 id) {
                 // Number 1 is now the line of product 3, as the line of product 2 went in an
                 // earlier save. With the line of 0 gone, the audit that follows posts the 20 of
                 // product 1: 100 - 20 = 80.
                 return stockEditorSave(0, id, "", {}, {},
                                        {QStringLiteral("inoutdetailid=%1").arg(lineId("st_inoutdetail", "inoutdetailid", "inoutid", id, 1))})
                     .params();
             },
             "", lines, "2:1:20"},
            {"list 审核 posts", "AA_EditBill", [&](qint64 id) { return stockListAudit(0, id).params(); }, "", stockState(),
             "1/2=80 2/1=500"},
            {"the movement row", "AA_EditBill", [&](qint64 id) { return stockEditorSave(0, id, "", {}, {}, {}).params(); }, "",
             "select billtable || ':' || movetype || ':' || inoutflag || ':' || qty || ':' || price || ':' || amt || ':' || referbilltype "
             "from st_move where billid={id} and billtable='st_inout'",
             "st_inout:其它出库:1:20:3.5:70:3"},
            {"list 审核 again", "AA_EditBill", [&](qint64 id) { return stockListAudit(0, id).params(); }, "出入库单已审核，不能重复审核！",
             stockState(), "1/2=80 2/1=500"},
            {"editor on the audited bill", "AA_EditBill", [&](qint64 id) { return stockEditorSave(0, id, "remark='x'", {}, {}, {}).params(); },
             "出入库单已审核，不能修改！", "select remark from st_inout where inoutid={id}", "改"},
            {"删除 of the audited bill", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(0, 1, id); }, "出入库单已审核，不能删除！",
             "select count(*) from st_inout where inoutid={id}", "1"},
            {"反审核 reverses", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(0, 0, id); }, "", stockState(), "1/2=100 2/1=500"},
            {"反审核 again", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(0, 0, id); }, "出入库单未审核，不能反审核！",
             "select count(*) from st_move where billtable='st_inout' and billid={id}", "0"},
            {"删除", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(0, 1, id); }, "",
             "select count(*) || '/' || (select count(*) from st_inoutdetail where inoutid={id}) from st_inout where inoutid={id}", "0/0"},
            {"删除 of the deleted bill", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(0, 1, id); }, "出入库单不存在或已被删除！", "", ""},
            {"editor on the deleted bill", "AA_EditBill", [&](qint64 id) { return stockEditorSave(0, id, "", {}, {}, {}, true).params(); },
             "出入库单不存在或已被删除！", stockState(), "1/2=100 2/1=500"},
            {"the operation log", "AA_EditBill", [&](qint64) { return stockListAudit(0, 0).params(); }, "出入库单不存在或已被删除！",
             "select count(*) from aa_oplog where logflag=8", "8"},
        });
    }

    // A transfer moves stock without changing its total: 30 of product 1 from warehouse 2 to
    // warehouse 1 turn 1/2=100 into 1/1=30 1/2=70. Price and amount are sent as 0, and the cost
    // price must still be 3.5 afterwards. The audit of bill 999 is refused and only carries that
    // check; being refused, it leaves the script's bill id alone for the unaudit after it.
    void transferBill()
    {
        // The last two values are the out and the in warehouse, so 2,1 goes from 材料仓 to 主仓库, and
        // 2,2 is the case of a warehouse into itself.
        const QString header = QStringLiteral("billdate,opid,billtype,outstoreid,instoreid");
        const auto line = [](const char *vals) { return stockLine(1, "goodsid,qty,price,amt", QString::fromLatin1(vals)); };
        runScript({
            {"new, into its own warehouse", "AA_EditBill", [&](qint64) { return stockNewBill(1, header, "'2026-05-02',1,0,2,2", {line("1,30,0,0")}).params(); },
             "调出仓库与调入仓库不能相同，请重新选择！", "select count(*) || '/' || (select count(*) from st_allotdetail) from st_allot", "0/0"},
            {"new without the in warehouse", "AA_EditBill", [&](qint64) { return stockNewBill(1, "billdate,opid,billtype,outstoreid", "'2026-05-02',1,0,2", {line("1,30,0,0")}).params(); },
             "调入仓库不能为空，请重新选择！", "select count(*) from st_allot", "0"},
            {"new with 审核, more than the stock", "AA_EditBill", [&](qint64) { return stockNewBill(1, header, "'2026-05-02',1,0,2,1", {line("1,300,0,0")}, true).params(); },
             "库存不足，不能审核！", "select count(*) || '/' || (select count(*) from st_allotdetail) from st_allot", "0/0"},
            {"retry with 审核", "AA_EditBill", [&](qint64) { return stockNewBill(1, header, "'2026-05-02',1,0,2,1", {line("1,30,0,0")}, true).params(); },
             "", stockState(), "1/1=30 1/2=70 2/1=500"},
            {"the cost price stays", "AA_EditBill", [&](qint64) { return stockListAudit(1, 999).params(); }, "调拨单不存在或已被删除！",
             "select costprice from aa_goods where goodsid=1", "3.5"},
            {"反审核", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(1, 0, id); }, "", stockState(), "1/2=100 2/1=500"},
            {"editor: the in warehouse made the out one", "AA_EditBill", [&](qint64 id) { return stockEditorSave(1, id, "instoreid=2", {}, {}, {}).params(); },
             "调出仓库与调入仓库不能相同，请重新选择！", "select instoreid from st_allot where allotid={id}", "1"},
            {"editor: 50 and 审核", "AA_EditBill",
             [&](qint64 id) {
                 // The quantity is changed and the bill audited in one save, so the posting must
                 // use the new 50 and not the 30 stored before: 50 stays and 50 arrives. Posting
                 // before the line is written would leave 1/1=30.
                 return stockEditorSave(1, id, "", {}, {stockLineUpdate(1, "qty=50", lineId("st_allotdetail", "allotdetailid", "allotid", id, 0))}, {},
                                        true)
                     .params();
             },
             "", stockState(), "1/1=50 1/2=50 2/1=500"},
            {"two movements per line", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(1, 1, id); }, "调拨单已审核，不能删除！",
             "select group_concat(movetype || ':' || storeid || ':' || qty, ' ') from st_move where billtable='st_allot' and billid={id}",
             "调拨出库:2:50 调拨入库:1:50"},
            {"反审核 of the editor's audit", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(1, 0, id); }, "", stockState(),
             "1/2=100 2/1=500"},
            {"list 审核", "AA_EditBill", [&](qint64 id) { return stockListAudit(1, id).params(); }, "", stockState(), "1/1=50 1/2=50 2/1=500"},
            {"list 审核 again", "AA_EditBill", [&](qint64 id) { return stockListAudit(1, id).params(); }, "调拨单已审核，不能重复审核！",
             "select count(*) from st_move where billtable='st_allot' and billid={id}", "2"},
            {"反审核 of the list's audit", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(1, 0, id); }, "", stockState(),
             "1/2=100 2/1=500"},
            {"删除", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(1, 1, id); }, "",
             "select count(*) || '/' || (select count(*) from st_allotdetail where allotid={id}) from st_allot where allotid={id}", "0/0"},
        });
    }

    // The line sent carries a difference and an amount, but the server works out both itself. The
    // audit then turns the sign of the difference into a direction: -3 is a 盘点出库 of 3 and +4 a
    // 盘点入库 of 4, so the quantity of a movement stays positive.
    void stocktakingBill()
    {
        const auto line = [](const char *vals) { return stockLine(2, "goodsid,accqty,qty,plqty,price,plamt", QString::fromLatin1(vals)); };
        // Shows goodsid:plqty:plamt in the order of entry, the two figures the server computes
        // beside the product they belong to.
        const QString plq = QStringLiteral("select group_concat(goodsid || ':' || plqty || ':' || plamt, ' ') from "
                                           "(select * from st_baldetail where balid={id} order by baldetailid)");
        runScript({
            {"new without the counted warehouse", "AA_EditBill",
             [&](qint64) { return stockNewBill(2, "billdate,opid", "'2026-05-03',1", {line("1,100,97,-3,3.5,-10.5")}).params(); },
             "盘点仓库不能为空，请重新选择！", "select count(*) from st_bal", "0"},
            {"new: a product that is not there", "AA_EditBill",
             [&](qint64) { return stockNewBill(2, "billdate,opid,storeid", "'2026-05-03',1,2", {line("99,0,1,1,1,1")}).params(); },
             "明细中的产品不存在或已被删除（产品ID：99）！", "select count(*) from st_baldetail", "0"},
            {"retry: the differences are the server's", "AA_EditBill",
             [&](qint64) {
                 // The first line claims a difference of 5 worth 1; stored are 97 - 100 = -3 and
                 // -3 × 3.5 = -10.5. The second line sends figures that are already right, 4 - 0 =
                 // 4 and 4 × 5 = 20, and they stay.
                 return stockNewBill(2, "billdate,opid,storeid", "'2026-05-03',1,2", {line("1,100,97,5,3.5,1"), line("3,0,4,4,5,20")}).params();
             },
             "", plq, "1:-3:-10.5 3:4:20"},
            {"list 审核", "AA_EditBill", [&](qint64 id) { return stockListAudit(2, id).params(); }, "", stockState(), "1/2=97 2/1=500 3/2=4"},
            {"the movements", "AA_EditBill", [&](qint64) { return stockListAudit(2, 0).params(); }, "盘点单不存在或已被删除！",
             "select group_concat(movetype || ':' || qty, ' ') from st_move where billtable='st_bal'", "盘点出库:3 盘点入库:4"},
            {"反审核", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(2, 0, id); }, "", stockState(), "1/2=100 2/1=500"},
            {"editor: the counted warehouse stays", "AA_EditBill", [&](qint64 id) { return stockEditorSave(2, id, "storeid=1", {}, {}, {}).params(); },
             "盘点单保存后不能修改列：storeid", "select storeid from st_bal where balid={id}", "2"},
            {"editor: a count changed", "AA_EditBill",
             [&](qint64 id) {
                 // Only the counted quantity is sent, and the difference and its amount must
                 // follow it: 6 - 0 = 6 and 6 × 5 = 30.
                 return stockEditorSave(2, id, "", {}, {stockLineUpdate(2, "qty=6", lineId("st_baldetail", "baldetailid", "balid", id, 1))}, {})
                     .params();
             },
             "", plq, "1:-3:-10.5 3:6:30"},
            {"editor 审核", "AA_EditBill", [&](qint64 id) { return stockEditorSave(2, id, "", {}, {}, {}, true).params(); }, "", stockState(),
             "1/2=97 2/1=500 3/2=6"},
            {"删除 of the audited bill", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(2, 1, id); }, "盘点单已审核，不能删除！",
             "select count(*) from st_baldetail", "2"},
            {"反审核 of the editor's audit", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(2, 0, id); }, "", stockState(),
             "1/2=100 2/1=500"},
            {"删除", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(2, 1, id); }, "", "select count(*) from st_baldetail", "0"},
        });
    }

    // A count saved while the warehouse held 100 of product 1 at 3.5, the stock moved before the
    // count was audited: the warehouse ends at what was counted, the difference taken against
    // the stock at the audit and valued at the cost price of then; the line shows what was
    // posted beside the book quantity and price of the count. 反审核 takes back exactly that.
    // A warehouse column naming a warehouse that is none, in a new bill, a SET list, a changed or
    // an added line: refused in the kind's own words with nothing stored; 0 is none, refused as
    // an empty warehouse.
    void aWarehouseThatIsNoneIsRefusedInTheKindsWords_data()
    {
        // The three editor columns choose the path. With all of them empty, the new bill itself is
        // the bad request; with one filled, a sound bill is saved first and the editor then sends
        // the bad change. Warehouse 9 or 7 stands for one that does not exist, and 0 for none
        // chosen, which has other words.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("headerVals");
        QTest::addColumn<QString>("lineVals");
        QTest::addColumn<QString>("editorSet");
        QTest::addColumn<QString>("editorUpdate");
        QTest::addColumn<QString>("editorInsert");
        QTest::addColumn<QString>("refusal");
        // Sound headers and lines for the kinds. The rows replace a single warehouse in them, so
        // that a refusal can have no other cause.
        const QString inout = QStringLiteral("'2026-05-02',1,1,4"), out10 = QStringLiteral("2,1,10,3.5,35");
        const QString allot = QStringLiteral("'2026-05-02',1,0,2,1"), allot30 = QStringLiteral("1,30,0,0");
        const QString bal = QStringLiteral("'2026-05-03',1,2"), count = QStringLiteral("1,100,97,-3,3.5,-10.5");
        QTest::newRow("in/out: a new line's warehouse") << 0 << inout << "9,1,10,3.5,35" << "" << "" << ""
                                                        << "明细中的仓库不存在或已被删除（仓库ID：9）！";
        QTest::newRow("in/out: a new line's warehouse 0") << 0 << inout << "0,1,10,3.5,35" << "" << "" << "" << "明细中仓库不能为空，请添加！";
        QTest::newRow("in/out: a line changed") << 0 << inout << out10 << "" << "storeid=9" << ""
                                                << "明细中的仓库不存在或已被删除（仓库ID：9）！";
        QTest::newRow("in/out: a line added") << 0 << inout << out10 << "" << "" << "7,1,1,3.5,3.5"
                                              << "明细中的仓库不存在或已被删除（仓库ID：7）！";
        QTest::newRow("transfer: out") << 1 << "'2026-05-02',1,0,9,1" << allot30 << "" << "" << "" << "调出仓库不存在或已被删除，请重新选择！";
        QTest::newRow("transfer: in") << 1 << "'2026-05-02',1,0,2,9" << allot30 << "" << "" << "" << "调入仓库不存在或已被删除，请重新选择！";
        QTest::newRow("transfer: out 0") << 1 << "'2026-05-02',1,0,0,1" << allot30 << "" << "" << "" << "调出仓库不能为空，请重新选择！";
        QTest::newRow("transfer: in changed") << 1 << allot << allot30 << "instoreid=9" << "" << "" << "调入仓库不存在或已被删除，请重新选择！";
        QTest::newRow("transfer: out changed to 0") << 1 << allot << allot30 << "outstoreid=0" << "" << "" << "调出仓库不能为空，请重新选择！";
        QTest::newRow("stocktaking: the counted warehouse") << 2 << "'2026-05-03',1,9" << count << "" << "" << ""
                                                            << "盘点仓库不存在或已被删除，请重新选择！";
        QTest::newRow("stocktaking: the counted warehouse 0") << 2 << "'2026-05-03',1,0" << count << "" << "" << ""
                                                              << "盘点仓库不能为空，请重新选择！";
        // The counterpart of the refusals: an ordinary change, expected to be taken. Without it,
        // an editor that refused whatever it was sent would be noticed only by the words it used.
        QTest::newRow("stocktaking: a valid count changed") << 2 << bal << count << "remark='x'" << "" << "" << "";
    }
    void aWarehouseThatIsNoneIsRefusedInTheKindsWords()
    {
        QFETCH(int, kind);
        QFETCH(QString, headerVals);
        QFETCH(QString, lineVals);
        QFETCH(QString, editorSet);
        QFETCH(QString, editorUpdate);
        QFETCH(QString, editorInsert);
        QFETCH(QString, refusal);
        // Header columns and line columns by kind. Price adjustments are absent because neither
        // their header nor their lines carry a warehouse. A transfer and a count have it in the
        // header, an in/out bill in its lines.
        static const QMap<int, QPair<QString, QString>> columns = {
            {0, {QStringLiteral("billdate,opid,billtype,inouttypeid"), QStringLiteral("storeid,goodsid,qty,price,amt")}},
            {1, {QStringLiteral("billdate,opid,billtype,outstoreid,instoreid"), QStringLiteral("goodsid,qty,price,amt")}},
            {2, {QStringLiteral("billdate,opid,storeid"), QStringLiteral("goodsid,accqty,qty,plqty,price,plamt")}}};
        // The place in this list is the kind, so it holds for 0 to 2 alone. The line table has the
        // header's name with "detail" added, as st_inoutdetail.
        const QString header = QStringLiteral("st_inout st_allot st_bal").split(QLatin1Char(' ')).at(kind);
        const QString lines = header + QStringLiteral("detail");
        // Every row of the kind's header and line tables, as text.
        const auto rows = [&] {
            // Collects the rows of both tables, the opening bill's included, so a refused request
            // that touched another bill would show as well.
            QStringList all;
            for (const QString &table : {header, lines})
                for (const QVariantList &r : srv->db().query(QStringLiteral("select * from %1 order by 1").arg(table)).rows) {
                    QStringList cells;
                    for (const QVariant &v : r)
                        cells << (v.isNull() ? QStringLiteral("null") : v.toString());
                    // The table name stands before the row so that a header and a line with the
                    // same values cannot be taken for each other.
                    all << table + QLatin1Char(':') + cells.join(QLatin1Char(','));
                }
            return all.join(QLatin1Char('\n'));
        };
        // One filled editor column is enough to take the second path. The bill is built the same
        // way for both.
        const bool editor = !editorSet.isEmpty() || !editorUpdate.isEmpty() || !editorInsert.isEmpty();
        const StockSave bill = stockNewBill(kind, columns[kind].first, headerVals, {stockLine(kind, columns[kind].second, lineVals)});
        if (!editor) {
            // The snapshot comes right before the request. A refused new bill must answer 0 as its
            // id and leave no header behind, even though here the fault may lie in the line, which
            // belongs to a header that is itself in order.
            const QString before = rows();
            const HttpReply r = save(bill);
            QCOMPARE(r.at(0), refusal);
            QCOMPARE(r.at(1), QStringLiteral("0"));
            QCOMPARE(rows(), before);
            return;
        }
        const HttpReply saved = save(bill);
        QCOMPARE(saved.at(0), QString());
        const qint64 id = saved.at(1).toLongLong();
        QVERIFY(id > 0);
        // Taken after the sound bill was saved, so the comparison below is about the editor's
        // change alone. Taken earlier, it would differ by the new bill in every row.
        const QString before = rows();
        QList<QStringList> updates, inserts;
        // The bill has a single line, hence place 0. An empty column adds no update and no insert,
        // so a row sends exactly one kind of change.
        if (!editorUpdate.isEmpty())
            updates << stockLineUpdate(kind, editorUpdate, lineId(lines, stockLineKey(kind), stockHeaderKey(kind), id, 0));
        if (!editorInsert.isEmpty())
            inserts << stockLine(kind, columns[kind].second, editorInsert);
        const HttpReply r = save(stockEditorSave(kind, id, editorSet, inserts, updates, {}));
        QCOMPARE(r.at(0), refusal);
        // The sound case must leave a difference: a save that answers well and stores nothing
        // would otherwise pass.
        if (refusal.isEmpty())
            QVERIFY(rows() != before);
        else
            QCOMPARE(rows(), before);
    }

    // The count is 97 in each row, sent against a book stock of 100. What changes is the stock
    // between the save and the audit, and with it the difference, its sign and the price it is
    // valued at.
    void stocktakingTakesTheStockAtItsAudit_data()
    {
        QTest::addColumn<QString>("moved");   // an in/out bill audited between the count and its audit: "billtype,qty,price"
        QTest::addColumn<QString>("line");    // accqty:plqty:price:plamt after the audit
        QTest::addColumn<QString>("movement"); // the stocktaking's movement
        QTest::newRow("nothing moved") << "" << "100:-3:3.5:-10.5" << "盘点出库:3:3.5";
        // The stock is 90 at the audit, so the count finds 97 - 90 = 7 too many where it had found
        // 3 too few. The movement turns from out to in, worth 7 × 3.5 = 24.5.
        QTest::newRow("10 left") << "1,10,0" << "90:7:3.5:24.5" << "盘点入库:7:3.5";
        // The stock-in changes the cost price as well: 100 × 3.5 + 20 × 4.7 = 444, over 120 pieces
        // is 3.7. The difference is 97 - 120 = -23, worth -23 × 3.7 = -85.1.
        QTest::newRow("20 came in at 4.7") << "0,20,4.7" << "120:-23:3.7:-85.1" << "盘点出库:23:3.7";
        // With no stock left the product keeps its cost price of 3.5, so the 97 found come in at
        // 97 × 3.5 = 339.5 and not at 0.
        QTest::newRow("all of it left") << "1,100,0" << "0:97:3.5:339.5" << "盘点入库:97:3.5";
    }
    void stocktakingTakesTheStockAtItsAudit()
    {
        QFETCH(QString, moved);
        QFETCH(QString, line);
        QFETCH(QString, movement);
        const HttpReply count = save(stockNewBill(2, "billdate,opid,storeid", "'2026-05-03',1,2",
                                                  {stockLine(2, "goodsid,accqty,qty,plqty,price,plamt", "1,100,97,-3,3.5,-10.5")}));
        QCOMPARE(count.at(0), QString());
        const qint64 bill = count.at(1).toLongLong();
        if (!moved.isEmpty()) {
            const QStringList m = moved.split(QLatin1Char(','));
            const QString qty = m[1], price = m[2];
            // The type must fit the direction, 1 for a stock-in and 4 for a stock-out, because an
            // in type on a stock-out bill is refused. The bill is audited at once, as a bill still
            // pending would not move the stock under the count.
            const HttpReply r = save(stockNewBill(0, "billdate,opid,billtype,inouttypeid",
                                                  QStringLiteral("'2026-05-04',1,%1,%2").arg(m[0], m[0] == QLatin1String("0") ? "1" : "4"),
                                                  {stockLine(0, "storeid,goodsid,qty,price", QStringLiteral("2,1,%1,%2").arg(qty, price))}, true));
            QCOMPARE(r.at(0), QString());
        }
        // Stock and cost price are noted after the bill in between and before the count's audit.
        // The unaudit at the end must lead back to this point, not to the opening stock of 100.
        const QString before = text(stockState());
        const QString cost = text(QStringLiteral("select costprice from aa_goods where goodsid=1"));
        // The line's figures as text, read three times: after the save, after the audit and after
        // the unaudit.
        const QString posted = QStringLiteral("select accqty || ':' || plqty || ':' || price || ':' || plamt from st_baldetail where balid=%1").arg(bill);
        const QString counted = QStringLiteral("100:-3:3.5:-10.5");
        QCOMPARE(text(posted), counted);

        QCOMPARE(save(stockListAudit(2, bill)).at(0), QString());
        // The same end for each row, since the audit brings the warehouse to what was counted: 100
        // - 3, 90 + 7, 120 - 23 and 0 + 97 are all 97. Posting the saved difference of -3 would
        // give 87 in the second row.
        QCOMPARE(text(stockState()), QStringLiteral("1/2=97 2/1=500"));
        QCOMPARE(text(QStringLiteral("select group_concat(movetype || ':' || qty || ':' || price, ' ') from st_move where billtable='st_bal'")), movement);
        QCOMPARE(text(posted), line);
        // The count's own figures stay beside them, also in the line view the list reads.
        QCOMPARE(text(QStringLiteral("select countaccqty || ':' || countprice || ' ' || accqty || ':' || qty || ':' || plqty from v_st_baldetail "
                                     "where balid=%1")
                          .arg(bill)),
                 QStringLiteral("100:3.5 ") + line.section(QLatin1Char(':'), 0, 0) + QStringLiteral(":97:") + line.section(QLatin1Char(':'), 1, 1));

        // The unaudit has four things to bring back: the stock, the cost price, the movements and
        // the figures on the line. The last matters because the audit has overwritten them, and a
        // bill left with 90:7 would no longer show what was seen at the count.
        QCOMPARE(call(QStringLiteral("AA_NoPassDelBill"), stockNoPassDel(2, 0, bill)).at(0), QString());
        QCOMPARE(text(stockState()), before);
        QCOMPARE(text(QStringLiteral("select costprice from aa_goods where goodsid=1")), cost);
        QCOMPARE(text(QStringLiteral("select count(*) from st_move where billtable='st_bal'")), QStringLiteral("0"));
        QCOMPARE(text(posted), counted);
    }

    // An adjustment moves value and no pieces. Raising product 1 from 3.5 to 4.2 with 100 in stock
    // adds 100 × 0.7 = 70, and product 3 without stock adds 0, yet gets its new price. The
    // movement has no warehouse, which the check shows as "-". round() gives a real in SQLite,
    // hence 70.0 in the expected text. The refused rows show that 1.2x is no number, and that a
    // quoted '100' is not taken as a quantity either.
    void adjustmentBill()
    {
        const auto line = [](const char *vals) { return stockLine(5, "goodsid,accqty,oldprice,disc,newprice,plamt", QString::fromLatin1(vals)); };
        // The cost prices of products 1 and 3 in that order, so "3.5 0" is the state before the
        // audit and the state an unaudit must bring back.
        const QString cost = QStringLiteral("select group_concat(costprice, ' ') from (select costprice from aa_goods where goodsid in (1, 3) order by goodsid)");
        runScript({
            {"new: the ratio typed as text", "AA_EditBill",
             [&](qint64) { return stockNewBill(5, "billdate,opid,disc", "'2026-05-04',1,1.2x", {line("1,100,3.5,1.2,4.2,70")}).params(); },
             "disc的值不正确：1.2x", "select count(*) from st_adjust", "0"},
            {"new: a quantity typed as text", "AA_EditBill",
             [&](qint64) { return stockNewBill(5, "billdate,opid,disc", "'2026-05-04',1,1.2", {line("1,'100',3.5,1.2,4.2,70")}).params(); },
             "明细第1行的帐面数量不正确：'100'", "select count(*) from st_adjustdetail", "0"},
            {"new: a column of no stock bill", "AA_EditBill",
             [&](qint64) { return stockNewBill(5, "billdate,opid,disc,billstate", "'2026-05-04',1,1.2,1", {line("1,100,3.5,1.2,4.2,70")}).params(); },
             "调价单不能写入列：billstate", "select count(*) from st_adjust", "0"},
            {"retry with 审核", "AA_EditBill",
             [&](qint64) {
                 // The first line sends an amount of 0 although its figures make 70. The row after
                 // it reads 70.0 from the table, so the server has not believed the 0.
                 return stockNewBill(5, "billdate,opid,disc", "'2026-05-04',1,1.2", {line("1,100,3.5,1.2,4.2,0"), line("3,0,0,1,6,0")}, true).params();
             },
             "", cost, "4.2 6"},
            {"the plamt is the server's", "AA_EditBill", [&](qint64) { return stockListAudit(5, 0).params(); }, "调价单不存在或已被删除！",
             "select group_concat(round(plamt, 2), ' ') from st_adjustdetail", "70.0 0.0"},
            {"the value rises", "AA_EditBill", [&](qint64) { return stockListAudit(5, 0).params(); }, "调价单不存在或已被删除！",
             "select group_concat(movetype || ':' || coalesce(storeid, '-') || ':' || round(amt, 2), ' ') from st_move where billtable='st_adjust'",
             "调价入库:-:70.0 调价入库:-:0.0"},
            {"反审核", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(5, 0, id); }, "", cost, "3.5 0"},
            {"editor: a new price changed", "AA_EditBill",
             [&](qint64 id) {
                 // Only the new price of the first line is changed, and the second keeps its 6.
                 // The audit that follows sets the cost prices to 5 and 6, so it must read the
                 // line as it was last saved.
                 return stockEditorSave(5, id, "remark='调'", {}, {stockLineUpdate(5, "newprice=5", lineId("st_adjustdetail", "adjustdetailid", "adjustid", id, 0))}, {})
                     .params();
             },
             "", "select remark || '/' || (select group_concat(newprice, ' ') from st_adjustdetail where adjustid={id}) from st_adjust where adjustid={id}",
             "调/5 6"},
            {"list 审核", "AA_EditBill", [&](qint64 id) { return stockListAudit(5, id).params(); }, "", cost, "5 6"},
            {"删除 of the audited bill", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(5, 1, id); }, "调价单已审核，不能删除！",
             "select count(*) from st_adjustdetail", "2"},
            {"反审核 of the list's audit", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(5, 0, id); }, "", cost, "3.5 0"},
            {"删除", "AA_NoPassDelBill", [&](qint64 id) { return stockNoPassDel(5, 1, id); }, "",
             "select count(*) || '/' || (select count(*) from st_adjustdetail where adjustid={id}) from st_adjust where adjustid={id}", "0/0"},
        });
    }

    // The views the stock windows and the open-item windows read answer with the columns they
    // name, the key first, over HTTP as the windows ask (no rows: the columns alone).
    void viewsAnswerWithTheColumnsTheWindowsRead_data()
    {
        // The first name in a list must be the view's first column; the others may stand anywhere,
        // and a view may have more than are named. Adding a column to a view therefore breaks
        // nothing here, but renaming one or putting one before the key does.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("expected");
        // The columns about people that the four bill header views share, joined to the lists
        // below. A name taken out here is no longer checked in any of the four.
        const QStringList people{"departmentid", "by_department", "by_departmentcode", "salesmanid", "by_salesman", "by_salesmancode",
                                 "by_op", "by_opcode", "by_emp", "by_empcode"};
        const QStringList bill{"billcode", "billstate", "printqty", "billdate", "empdate", "remark"};
        QTest::newRow("in/out") << "v_st_inout"
                                << QStringList{"inoutid", "billtype", "inouttypeid", "by_inouttype", "by_inouttypecode", "referbilltype",
                                               "referbillid", "by_referbilltype"} + bill + people;
        QTest::newRow("in/out lines") << "v_st_inoutdetail"
                                      << QStringList{"inoutdetailid", "inoutid", "storeid", "by_goodsstore", "goodsid", "by_goodsno",
                                                     "by_goodsname", "by_goodsmodal", "by_goodsunit", "qty", "price", "amt", "remark"};
        QTest::newRow("transfer") << "v_st_allot"
                                  << QStringList{"allotid", "billtype", "outstoreid", "by_outstore", "by_outstorecode", "instoreid",
                                                 "by_instore", "by_instorecode"} + bill + people;
        QTest::newRow("transfer lines") << "v_st_allotdetail"
                                        << QStringList{"allotdetailid", "allotid", "goodsid", "by_goodsno", "by_goodsname", "by_goodsmodal",
                                                       "by_goodsunit", "qty", "price", "amt", "remark"};
        QTest::newRow("stocktaking") << "v_st_bal" << QStringList{"balid", "billtype", "storeid", "by_store", "by_storecode"} + bill + people;
        QTest::newRow("stocktaking lines") << "v_st_baldetail"
                                           << QStringList{"baldetailid", "balid", "goodsid", "by_goodsno", "by_goodsname", "by_goodsmodal",
                                                          "by_goodsunit", "by_goodsbarcode", "accqty", "qty", "plqty", "price", "plamt", "accamt",
                                                          "amt", "remark", "countaccqty", "countprice"};
        QTest::newRow("adjustment") << "v_st_adjust" << QStringList{"adjustid", "disc"} + bill + people;
        QTest::newRow("adjustment lines") << "v_st_adjustdetail"
                                          << QStringList{"adjustdetailid", "adjustid", "goodsid", "by_goodsno", "by_goodsname",
                                                         "by_goodsmodal", "by_goodsunit", "accqty", "oldprice", "disc", "newprice", "plamt",
                                                         "remark"};
        QTest::newRow("total stock") << "v_st_totalstock"
                                     << QStringList{"goodsid", "by_goodspic", "by_newprice", "stock", "goodsflag", "levelcode", "useflag",
                                                    "tablecode", "providerno", "name", "namecode", "producingarea", "goodsmodal",
                                                    "by_goodsunit", "by_unitcode", "by_goodsbrand", "by_brandcode", "barcode", "remark",
                                                    "updatetime", "unitid", "brandid", "colorid", "by_orderstock", "updateopid", "losestock"};
        QTest::newRow("stock per warehouse") << "v_st_partstock"
                                             << QStringList{"partstoreid", "goodsid", "storeid", "by_goodspic", "stock", "levelcode",
                                                            "by_goodsno", "providerno", "by_goodsname", "by_namecode", "producingarea",
                                                            "by_goodsmodal", "by_goodsunit", "by_unitcode", "by_goodsbrand", "by_brandcode",
                                                            "barcode", "remark", "by_costprice", "amt"};
        QTest::newRow("warehouses of a product") << "v_aa_partstorelist" << QStringList{"partstoreid", "goodsid", "storeid", "by_store", "stock"};
        QTest::newRow("in transit of a product") << "v_st_orderqtydetail"
                                                 << QStringList{"goodsid", "by_referbilltype", "by_referbillid", "by_billtype", "by_billcode",
                                                                "by_revdate", "by_goodsno", "by_goodsname", "by_goodsmodal", "by_goodsunit",
                                                                "by_orderqty"};
        QTest::newRow("movements of a product") << "v_st_movedetail"
                                                << QStringList{"moveid", "goodsid", "storeid", "by_store", "billcode", "billdate",
                                                               "movetype", "by_inqty", "by_outqty", "price", "amt", "costprice"};
        QTest::newRow("stock of one warehouse") << "v_aa_partstore_stock1"
                                                << QStringList{"partstoreid", "storeid", "goodsid", "stock", "by_goodsno", "by_goodsname",
                                                               "by_goodsmodal", "by_goodsunit", "by_costprice"};
        // One list for two views, so the open items and those to remind of are held to the same
        // columns.
        const QStringList item{"counteractid", "companyid", "billtype", "chargetype", "referbillid", "billcode", "by_billtype", "by_op",
                               "by_opcode", "by_department", "by_departmentcode", "billdate", "warndate", "remark", "totalamt",
                               "referamt", "by_shouldamt", "smsflag"};
        QTest::newRow("open items") << "v_ac_counteract" << item;
        QTest::newRow("open items to remind of") << "v_tx_counteract" << item;
        QTest::newRow("settlement accounts") << "v_aa_chargeaccount" << QStringList{"chargeaccountid", "name", "amt", "typeflag", "by_typeflag",
                                                                                 "useflag", "by_useflag"};
    }
    void viewsAnswerWithTheColumnsTheWindowsRead()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, expected);
        // The condition 1=0 matches no row, so the answer is the description of the columns alone
        // and the test needs no data for any of these views.
        const HttpReply r = call("AA_GetDataSet", QJsonArray{TestClient::texts({"0", view + " a", "*", "", "1", "1=0"})});
        QStringList have;
        for (const QJsonValue &c : r.result().toObject().value(QStringLiteral("columns")).toArray())
            have << c.toObject().value(QStringLiteral("name")).toString();
        // value() gives an empty text when there are no columns, for example when the request was
        // refused. The comparison then fails cleanly instead of reading past the end of the list.
        QCOMPARE(have.value(0), expected.value(0));
        for (const QString &c : expected)
            QVERIFY2(have.contains(c), qPrintable(view + QStringLiteral(" lacks ") + c));
    }

    // What stands in transit: the open quantity of each line of an audited order that is
    // neither terminated nor stopped, and what an audited receipt's line has not moved into
    // stock; nothing of a pending order or receipt, a used-up line or a return. Its sum is
    // the product's 在途量 in the total stock.
    void inTransitRowsAreTheOpenQuantities()
    {
        // Each row left out has one reason. Of the orders, 9511 stays open with 6, 9512 is
        // stopped, 9513 has nothing open, 952 is pending and 953 terminated. Of the receipts, the
        // first line has 5 - 3.5 = 1.5 still to move, the second has moved whole, 952 is pending
        // and 953 is a return. Two rows remain.
        srv->db().execScript(QStringLiteral(
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (951, 'ZT951', '在途甲', 2);"
            "insert into pp_order (orderid, billcode, billstate, termflag, billdate, opid) values "
            "(951, 'ZT-OPEN', 1, 0, '2026-05-01', 1), (952, 'ZT-PENDING', 0, 0, '2026-05-01', 1), (953, 'ZT-TERM', 1, 1, '2026-05-01', 1);"
            "insert into pp_orderdetail (orderdetailid, orderid, goodsid, qty, referqty, notqty, stopflag) values "
            "(9511, 951, 951, 10, 4, 6, 0), (9512, 951, 951, 3, 0, 3, 1), (9513, 951, 951, 2, 2, 0, 0), (9521, 952, 951, 7, 0, 7, 0),"
            "(9531, 953, 951, 9, 0, 9, 0);"
            "insert into pp_purchase (purchaseid, billcode, billtype, billstate, billdate, opid) values "
            "(951, 'ZT-RECEIPT', 0, 1, '2026-05-02', 1), (952, 'ZT-RPENDING', 0, 0, '2026-05-02', 1), (953, 'ZT-RETURN', 1, 1, '2026-05-02', 1);"
            "insert into pp_purchasedetail (purchasedetailid, purchaseid, goodsid, qty, outinqty) values "
            "(9511, 951, 951, 5, 3.5), (9512, 951, 951, 1, 1), (9521, 952, 951, 4, 0), (9531, 953, 951, 2, 0);"));
        // Sorted by by_referbilltype, so the order's row (1) comes before the receipt's (2) and
        // the comparison below may rely on their places.
        const HttpReply r = call("AA_GetDataSet", QJsonArray{TestClient::texts({"0", "v_st_orderqtydetail a",
                                                                                "by_referbilltype,by_referbillid,by_billcode,by_orderqty",
                                                                                "by_referbilltype asc", "1", "a.goodsid=951"})});
        QStringList rows;
        for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue &v : row.toArray())
                cells << v.toVariant().toString();
            rows << cells.join(QLatin1Char(' '));
        }
        QCOMPARE(rows, (QStringList{"1 951 ZT-OPEN 6", "2 951 ZT-RECEIPT 1.5"}));
        // The figure in the total stock is 6 here: the open quantity of the order's line, without
        // the 1.5 of the receipt that the detail view lists beside it.
        QCOMPARE(srv->db().scalar(QStringLiteral("select by_orderstock from v_st_totalstock where goodsid=951")).toDouble(), 6.0);
    }

    // A bill the server made from another one (referbilltype not 0) is audited from the list,
    // but never changed or deleted from the stock windows, nor unaudited there unless the list
    // is where it was audited (an order's materials).
    void serverMadeBillsStayAsMade()
    {
        // Two bills are made as the server's own code makes them, not over HTTP, since the point
        // is that the windows did not make them. The first is bound to its source 1, 7 and can be
        // undone by that source alone; the second, of source type 22, may also be unaudited from
        // the list.
        xh::server::Database &db = srv->db();
        qint64 id = 0;
        {
            // The inner block ends the transaction object before the HTTP requests below, which
            // work on the same database.
            xh::server::Transaction tx(db);
            id = xh::server::stockkinds::makeServerInout(db, {1, xh::test::testNow()}, 0, 1, 7, {{1, 2, xh::Money::whole(5), xh::Money::whole(4), xh::Money::whole(20), QString()}}, false);
            tx.commit();
        }
        // A remark is harmless in itself, so the refusal is about where the bill came from and not
        // about the change. The audit that follows is allowed and posts the 5 pieces: 100 + 5 =
        // 105.
        QCOMPARE(save(stockEditorSave(0, id, "remark='x'", {}, {}, {})).at(0), QStringLiteral("该出入库单由其它单据生成，不能修改！"));
        QCOMPARE(save(stockListAudit(0, id)).at(0), QString());
        QCOMPARE(stockOf(*srv, 1, 2), 105.0);
        QCOMPARE(text(QStringLiteral("select movetype from st_move where billtable='st_inout' and billid=%1").arg(id)), QStringLiteral("采购入库"));
        // The two refusals have different reasons. The unaudit is refused for the bill's origin,
        // the deletion because the bill is audited; the origin shows in a deletion only while the
        // bill is pending, as the second bill does below.
        QCOMPARE(call("AA_NoPassDelBill", stockNoPassDel(0, 0, id)).at(0), QStringLiteral("该出入库单由其它单据生成，不能反审核！"));
        QCOMPARE(call("AA_NoPassDelBill", stockNoPassDel(0, 1, id)).at(0), QStringLiteral("出入库单已审核，不能删除！"));
        QCOMPARE(stockOf(*srv, 1, 2), 105.0);
        QVERIFY(xh::server::stockkinds::serverInoutAudited(db, 1, 7));
        // The source takes it back.
        {
            // Found again by the same source, 1 and 7, and not by its id. Dropping it must undo
            // the posting as well as remove the bill, so the stock is back at 100 and the row is
            // gone.
            xh::server::Transaction tx(db);
            xh::server::stockkinds::dropServerInouts(db, 1, 7);
            tx.commit();
        }
        QCOMPARE(stockOf(*srv, 1, 2), 100.0);
        QCOMPARE(text(QStringLiteral("select count(*) from st_inout where inoutid=%1").arg(id)), QStringLiteral("0"));
        // An unaudited one is not deleted from the list either.
        {
            // This bill is made as a stock-out of 5 without a price or an amount, and left
            // pending. A deletion now meets the rule about its origin, as it is not audited.
            xh::server::Transaction tx(db);
            id = xh::server::stockkinds::makeServerInout(db, {1, xh::test::testNow()}, 1, 22, 3, {{1, 2, xh::Money::whole(5), xh::Money(), xh::Money(), QString()}}, false);
            tx.commit();
        }
        QCOMPARE(call("AA_NoPassDelBill", stockNoPassDel(0, 1, id)).at(0), QStringLiteral("该出入库单由其它单据生成，不能删除！"));
        // The stock-out of an order's materials is audited in the stock list and taken back
        // there too, so that the bills of its products before it are not held for good; it
        // stays the server's to change and is never deleted.
        QCOMPARE(save(stockListAudit(0, id)).at(0), QString());
        // 100 - 5 = 95. The unaudit after it is taken, unlike that of the first bill, and leads
        // back to 100 with the bill pending again.
        QCOMPARE(stockOf(*srv, 1, 2), 95.0);
        QCOMPARE(call("AA_NoPassDelBill", stockNoPassDel(0, 0, id)).at(0), QString());
        QCOMPARE(stockOf(*srv, 1, 2), 100.0);
        QCOMPARE(text(QStringLiteral("select billstate from st_inout where inoutid=%1").arg(id)), QStringLiteral("0"));
        QCOMPARE(save(stockEditorSave(0, id, "remark='x'", {}, {}, {})).at(0), QStringLiteral("该出入库单由其它单据生成，不能修改！"));
        QCOMPARE(call("AA_NoPassDelBill", stockNoPassDel(0, 1, id)).at(0), QStringLiteral("该出入库单由其它单据生成，不能删除！"));
        // Audited a second time, to show that the unaudit left a bill that can still be posted,
        // once and for the same quantity.
        QCOMPARE(save(stockListAudit(0, id)).at(0), QString());
        QCOMPARE(stockOf(*srv, 1, 2), 95.0);
    }

    // A product made a project after the bill was saved is refused at the audit, naming its
    // line; nothing moves. Back a part, the same bill is audited.
    void aLineBecomeAProjectIsRefusedAtTheAudit()
    {
        // The product that will change stands on the second of three lines. The line before it is
        // sound, so a server that posted line by line and kept what it had done would leave 4 of
        // product 1 in warehouse 1 behind.
        const HttpReply saved = save(stockNewBill(0, "billdate,opid,billtype,inouttypeid", "'2026-05-02',1,0,1",
                                                  {stockLine(0, "storeid,goodsid,qty,price,amt", "1,1,4,3,12"),
                                                   stockLine(0, "storeid,goodsid,qty,price,amt", "2,3,6,2,12"),
                                                   stockLine(0, "storeid,goodsid,qty,price,amt", "1,2,1,1,1")}));
        QCOMPARE(saved.at(0), QString());
        const qint64 id = saved.at(1).toLongLong();
        const QString moves = QStringLiteral("select count(*) from st_move");
        // Stock and number of movements together: a posting that was made and then reversed by a
        // counter movement would leave the stock equal but the number higher.
        const QString before = text(stockState()) + QLatin1Char('|') + text(moves);
        // Changed by SQL after the save, because the point is the moment between the save and the
        // audit: the save saw a product that keeps stock, and the audit must look again.
        srv->db().exec(QStringLiteral("update aa_goods set goodsflag = 1 where goodsid = 3"));
        QCOMPARE(save(stockListAudit(0, id)).at(0), QStringLiteral("明细第2行的产品【CP0014 亚克力板】是项目，不计库存，请重新选择！"));
        QCOMPARE(text(stockState()) + QLatin1Char('|') + text(moves), before);
        QCOMPARE(text(QStringLiteral("select billstate from st_inout where inoutid=%1").arg(id)), QStringLiteral("0"));
        // With goodsflag 2 again, the untouched bill goes through: 4 of product 1 into warehouse
        // 1, 6 of product 3 into warehouse 2, and 500 + 1 = 501 of product 2.
        srv->db().exec(QStringLiteral("update aa_goods set goodsflag = 2 where goodsid = 3"));
        QCOMPARE(save(stockListAudit(0, id)).at(0), QString());
        QCOMPARE(text(stockState()), QStringLiteral("1/1=4 1/2=100 2/1=501 3/2=6"));
    }

    // The generic row writes never reach the stock bills or what the books keep.
    void booksTablesAreWrittenByAuditsOnly_data()
    {
        // The rows cover the ways in by the general insert, update and delete calls. Bill tables
        // are refused with their own name in the text, while the tables the audits keep share one
        // text; the stock and the cost price have words of their own.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("request");
        QTest::addColumn<QString>("refusal");
        const QString books = QStringLiteral("库存和往来账款由单据审核记账，不能直接修改！");
        QTest::newRow("bill header") << "AA_Update1" << QStringList{"st_inout", "billstate=0", "inoutid=1", "", "inoutid=1"}
                                     << "st_inout只能通过单据保存修改！";
        QTest::newRow("bill line") << "AA_Insert1" << QStringList{"st_inoutdetail", "inoutid,goodsid,storeid,qty", "1,1,1,9"}
                                   << "st_inoutdetail只能通过单据保存修改！";
        QTest::newRow("movement") << "AA_Delete1" << QStringList{"st_move", "1=1"} << books;
        QTest::newRow("posting") << "AA_Delete1" << QStringList{"xt_posting", "1=1"} << books;
        QTest::newRow("stock value") << "AA_Update1" << QStringList{"st_goodsvalue", "stockamt=0", "goodsid=1", "", "goodsid=1"} << books;
        QTest::newRow("stock") << "AA_Update1" << QStringList{"aa_partstore", "stock=0", "goodsid=1", "", "goodsid=1"}
                               << "库存由出入库单据维护，不能直接修改！";
        QTest::newRow("cost price") << "AA_Update1" << QStringList{"aa_goods", "costprice=0", "goodsid=1", "", "goodsid=1"}
                                    << "成本价由出入库单据维护，不能直接修改！";
        QTest::newRow("receivable") << "AA_Update1" << QStringList{"aa_company", "ar=100", "companyid=1", "", "companyid=1"} << books;
        QTest::newRow("open item") << "AA_Insert1" << QStringList{"ac_counteract", "companyid,totalamt,billtable,billid", "1,100,'x',1"}
                                   << books;
        // Refused when the statement is prepared, whatever rows it would reach (none here).
        QTest::newRow("payable") << "AA_Update1" << QStringList{"aa_company", "ap=5", "companyid=1", "", "companyid=1"} << books;
        QTest::newRow("partner's balance") << "AA_Update1" << QStringList{"aa_company", "balance=5", "companyid=1", "", "companyid=1"} << books;
        QTest::newRow("balance of a new partner") << "AA_Insert1" << QStringList{"aa_company", "companyid,tablecode,name,balance", "901,'KH901','新客户',5"}
                                                  << books;
        QTest::newRow("receipt header") << "AA_Update1" << QStringList{"ac_charge", "factaramt=0", "chargeid=1", "", "chargeid=1"}
                                        << "ac_charge只能通过单据保存修改！";
        QTest::newRow("receipt line") << "AA_Insert1" << QStringList{"ac_chargedetail", "chargeid,counteractid,amt", "1,1,5"}
                                      << "ac_chargedetail只能通过单据保存修改！";
        QTest::newRow("open item amount") << "AA_Update1" << QStringList{"ac_counteract", "totalamt=1", "counteractid=1", "", "counteractid=1"}
                                          << books;
        QTest::newRow("stock in a new row") << "AA_Insert1" << QStringList{"aa_partstore", "goodsid,storeid,stock", "1,3,5"}
                                            << "库存由出入库单据维护，不能直接修改！";
    }
    void booksTablesAreWrittenByAuditsOnly()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, request);
        QFETCH(QString, refusal);
        // Stock, number of movements and cost price, joined to one text. They are read again after
        // the refusal, so a request that was refused but had already written is caught.
        const QString before = text(stockState()) + text("select count(*) from st_move") + text("select costprice from aa_goods where goodsid=1");
        const HttpReply r = call(method, QJsonArray{TestClient::texts(request)});
        // Compares the end of the reply, so words may stand before the refusal.
        QVERIFY2(r.at(0).endsWith(refusal), qPrintable(r.at(0)));
        QCOMPARE(text(stockState()) + text("select count(*) from st_move") + text("select costprice from aa_goods where goodsid=1"), before);
        // These hold for every row, whichever table it aimed at: the opening bill is still
        // audited, no open item has appeared and the partner's receivable is still 0.
        QCOMPARE(text("select billstate from st_inout where inoutid=1"), QStringLiteral("1"));
        QCOMPARE(text("select count(*) from ac_counteract"), QStringLiteral("0"));
        QCOMPARE(text("select ar from aa_company where companyid=1"), QStringLiteral("0"));
    }

    // Of an open item the client changes its reminder date and remark (未结应收应付查询's
    // 修改明细), nothing that the books keep.
    void openItemsKeepTheirAmounts()
    {
        // Opened through the books' own posting, in a transaction as a bill would do it. No bill
        // of the stock windows makes an open item, and the general insert refuses one, as
        // booksTablesAreWrittenByAuditsOnly shows.
        xh::server::Database &db = srv->db();
        {
            xh::server::Transaction tx(db);
            xh::server::books::post(db, {QStringLiteral("ss_service"), 9, QStringLiteral("YW1"), QStringLiteral("2026-05-01")},
                                    {1, xh::test::testNow()}, [](xh::server::books::Posting &p) {
                                        xh::server::books::OpenItem item;
                                        item.companyId = 1;
                                        item.source = 2;
                                        item.amount = xh::Money::whole(300);
                                        p.openItem(item);
                                    });
            tx.commit();
        }
        // No condition is needed, as the posting above has made the only open item in these books.
        const QString id = text("select counteractid from ac_counteract");
        HttpReply r = call("AA_Update1", QJsonArray{TestClient::texts({"ac_counteract", "warndate='2026-06-01',remark='催一下'",
                                                                      "counteractid=" + id, "counteractid=0", "counteractid=" + id})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(text("select warndate || ' ' || remark from v_ac_counteract"), QStringLiteral("2026-06-01 催一下"));
        // The same request as before except for the column. The row may thus be reached and
        // changed, and it is the amount alone that is refused.
        r = call("AA_Update1", QJsonArray{TestClient::texts({"ac_counteract", "referamt=300", "counteractid=" + id, "counteractid=0",
                                                            "counteractid=" + id})});
        QVERIFY2(r.at(0).endsWith(QStringLiteral("库存和往来账款由单据审核记账，不能直接修改！")), qPrintable(r.at(0)));
        // After both requests the 300 are still due and the partner's receivable is still 300, so
        // the view and the partner's own figure agree.
        QCOMPARE(text("select by_shouldamt || '/' || (select ar from aa_company where companyid=1) from v_ac_counteract"), QStringLiteral("300.0/300"));
    }

    // An operator without a right is refused by the server with the client's own text, whatever
    // he sends by hand, for every action of every stock kind; given the right, the same request
    // passes.
    void rightsAreCheckedByTheServer_data()
    {
        // Four kinds by seven actions make 28 rows, so the tables below are multiplied instead of
        // written out. A right and its refusal are built from the same row, and must name the same
        // window.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("step"); // 0 new, 1 editor, 2 editor 审核, 3 list 审核, 4 反审核, 5 删除, 6 new with 审核
        const QString head = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->仓库管理->");
        // The kind is the number the bill requests carry and the entry the number in the rights
        // codes; the two do not run in step, as adjustments have kind 5 and entry 9.
        struct Kind {
            int kind;
            const char *name;
            int entry; // the entry form's module; the list's is the next one
        };
        const Kind kinds[] = {{0, "出入库", 3}, {1, "调拨", 5}, {2, "盘点", 7}, {5, "调价", 9}};
        // The step picks the request in the test. Whether it belongs to the list decides both the
        // module in the code and the window in the text.
        struct Action {
            const char *row;
            int step;
            bool list;
            const char *code;
            const char *name;
        };
        // The entry form's 审核 saves the new bill too, and tests the 审核 right alone.
        const Action actions[] = {{"新增", 0, false, "04", "新增"},        {"修改", 1, false, "05", "修改"},
                                  {"审核 of the editor", 2, false, "08", "审核"}, {"审核 of the entry form", 6, false, "08", "审核"},
                                  {"审核 of the list", 3, true, "08", "审核"},  {"反审核", 4, true, "09", "反审核"},
                                  {"删除", 5, true, "06", "删除"}};
        for (const Kind &k : kinds) {
            for (const Action &a : actions) {
                // For example, the list's 审核 of a transfer is module 5 + 1 = 6, written with three
                // digits between 15 and the action's 08: 1500608. The entry form's is 1500508, so
                // a right in one window must not open the other.
                const int module = k.entry + (a.list ? 1 : 0);
                const QString place = QString::fromUtf8(k.name) + (a.list ? QStringLiteral("查询") : QStringLiteral("开单"));
                QTest::addRow("%s %s", k.name, a.row)
                    << k.kind << QStringLiteral("15%1%2").arg(module, 3, 10, QLatin1Char('0')).arg(QLatin1String(a.code))
                    << head + place + QStringLiteral("中添加【") + QString::fromUtf8(a.name) + QStringLiteral("】权限！") << a.step;
            }
        }
    }
    void rightsAreCheckedByTheServer()
    {
        QFETCH(int, kind);
        QFETCH(QString, right);
        QFETCH(QString, refusal);
        QFETCH(int, step);
        // A new operator in a group of his own with the one browse code. Without it, the requests
        // could be refused for the window itself and not for the action under test.
        const int op = srv->addOperator(QStringLiteral("仓管员"), QStringLiteral("pw-1"));
        // The group holds the browse right of the stock windows, which opens them and what they
        // read; each action's right is added below.
        srv->db().execScript(QStringLiteral("insert into xt_authority (authorityid, name) values (5, '仓库组');"
                                            "insert into xt_authoritydetail (authorityid, tablecode) values (5, '1500303');"
                                            "insert into aa_staffauthority (staffid, authorityid) values (%1, 5);")
                                 .arg(op));
        TestClient keeper(srv->port());
        QCOMPARE(keeper.login(op, QStringLiteral("pw-1")).at(0), QStringLiteral("0"));
        // One bill of each kind that saves and audits: 5 of 亚克力板 into 主仓库, 5 of 户外喷绘布
        // from 材料仓 to 主仓库, 4 of 亚克力板 found in 材料仓, 户外喷绘布 priced 4.2.
        QString cols, vals, lineCols, lineVals;
        // The bill must be one that posts without trouble, because the second sending has to
        // succeed: the only thing between the two is the right. An adjustment falls to the default
        // branch.
        switch (kind) {
        case 0:
            cols = QStringLiteral("billdate,opid,billtype"), vals = QStringLiteral("'2026-05-02',1,0");
            lineCols = QStringLiteral("storeid,goodsid,qty,price,amt"), lineVals = QStringLiteral("1,3,5,5,25");
            break;
        case 1:
            cols = QStringLiteral("billdate,opid,billtype,outstoreid,instoreid"), vals = QStringLiteral("'2026-05-02',1,0,2,1");
            lineCols = QStringLiteral("goodsid,qty,price,amt"), lineVals = QStringLiteral("1,5,0,0");
            break;
        case 2:
            cols = QStringLiteral("billdate,opid,storeid"), vals = QStringLiteral("'2026-05-03',1,2");
            lineCols = QStringLiteral("goodsid,accqty,qty,plqty,price,plamt"), lineVals = QStringLiteral("3,0,4,4,5,20");
            break;
        default:
            cols = QStringLiteral("billdate,opid,disc"), vals = QStringLiteral("'2026-05-04',1,1.2");
            lineCols = QStringLiteral("goodsid,accqty,oldprice,disc,newprice,plamt"), lineVals = QStringLiteral("1,100,3.5,1.2,4.2,0");
            break;
        }
        // The maker is a parameter because the administrator saves the bill to act on, and the
        // keeper sends the new ones under his own id.
        const auto newBill = [&](bool audit, int by) { return stockNewBill(kind, cols, vals, {stockLine(kind, lineCols, lineVals)}, audit, by); };
        // A bill to act on, saved by the administrator (audited for 反审核).
        const HttpReply made = save(newBill(step == 4, 1));
        QCOMPARE(made.at(0), QString());
        const qint64 id = made.at(1).toLongLong();
        QVERIFY(id > 0);
        // Kept as a function so that exactly the same request is sent before and after the right
        // is given. For steps 0 and 6 the administrator's bill is not used; it merely stands in
        // the books.
        const auto send = [&]() {
            switch (step) {
            case 0: return keeper.call("AA_EditBill", newBill(false, op).params());
            case 1: return keeper.call("AA_EditBill", stockEditorSave(kind, id, "remark='x'", {}, {}, {}, false, op).params());
            case 2: return keeper.call("AA_EditBill", stockEditorSave(kind, id, "", {}, {}, {}, true, op).params());
            case 3: return keeper.call("AA_EditBill", stockListAudit(kind, id, op).params());
            case 4: return keeper.call("AA_NoPassDelBill", stockNoPassDel(kind, 0, id, op));
            case 5: return keeper.call("AA_NoPassDelBill", stockNoPassDel(kind, 1, id, op));
            default: return keeper.call("AA_EditBill", newBill(true, op).params());
            }
        };
        // Whatever a stock bill call may change: stock, cost prices, the kind's bills and lines.
        const QString table = QStringLiteral("st_") + QStringList{"inout", "allot", "bal", "", "", "adjust"}.at(kind);
        // Wide enough for all seven actions to show in it: a new bill changes the number of bills
        // and lines, the editor the remark, an audit or unaudit the sum of billstate, and a
        // deletion the counts again.
        const QString state = QStringLiteral("select (") + stockState() + QStringLiteral(") || '|' || (select group_concat(costprice, ' ') from aa_goods)")
                              + QStringLiteral(" || '|' || (select count(*) || '/' || sum(billstate) || '/' || group_concat(coalesce(remark, ''), ',') from %1)").arg(table)
                              + QStringLiteral(" || '|' || (select count(*) from %1detail)").arg(table);
        const QString before = text(state);
        HttpReply r = send();
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), refusal);
        // A refused save still answers the bill it was about: 0 for a new one, the id for an
        // existing one. Steps 4 and 5 go through the other method, whose second element is not
        // looked at.
        if (step <= 3 || step == 6)
            QCOMPARE(r.at(1), QString::number(step == 0 || step == 6 ? 0 : id));
        QCOMPARE(text(state), before);
        // Given while the keeper is signed in, and he does not sign in again. The next request
        // must already pass, so the rights have to be looked up anew and not kept from the login.
        srv->db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (5, ?1)"), {right});
        r = send();
        QCOMPARE(r.at(0), QString());
        // An empty reply alone would also come from a request that did nothing, so the state has
        // to differ as well.
        QVERIFY2(text(state) != before, qPrintable(text(state)));
        // A claim to be somebody else is refused whatever the right.
        r = keeper.call("AA_EditBill", stockListAudit(kind, id, 1).params());
        // Two forms of refusal are accepted here, words in the reply or another HTTP status, since
        // the point is only that the keeper cannot act under the administrator's id.
        QVERIFY(!r.at(0).isEmpty() || r.status != 200);
    }

    // Parts issued down to their last pieces: the value leaves with the stock in proportion
    // (value × quantity ÷ stock, at four places, the last piece taking what is left), so what
    // is left keeps the stock's sign and the cost price stays at or above zero; a transfer and a
    // count upwards of what is left are taken, moved at that cost price (no bill is refused on
    // a price it did not carry). Each bill of product 3 (亚克力板, 主仓库) is "in qty@price" or
    // "out qty", followed by "stock/value/cost price" after it; then the transfer of part of
    // the stock into 材料仓 and a count of 材料仓 three above what it holds.
    void aStockOutTakesNoMoreValueThanTheStockHolds_data()
    {
        // The list alternates a bill with the books after it, so its length must be even. The
        // figures are chosen where rounding bites: a cost price has four places, and quantity
        // times that price is not what the stock is worth.
        QTest::addColumn<QStringList>("bills");
        QTest::addColumn<QString>("transferred");
        QTest::addColumn<QString>("counted"); // the books after the count
        // 72 + 33 = 105 over 9000 is 0.011667, kept as 0.0117. Issued at that price, 8999 pieces
        // would take 105.2883 and leave the last one worth -0.2883. In proportion, 35, 35 and
        // 34.9883 leave, and 0.0117 stays. The last stock-in adds 0.12: 0.1317 over 11 is 0.012.
        // The count then adds 3 × 0.012 = 0.036.
        QTest::newRow("cheap parts issued to the last piece")
            << QStringList{"in 6000@0.012", "6000/72/0.012",      "in 3000@0.011", "9000/105/0.0117", "out 3000",    "6000/70/0.0117",
                           "out 3000",      "3000/35/0.0117",     "out 2999",      "1/0.0117/0.0117", "in 10@0.012", "11/0.1317/0.012"}
            << "5" << "14/0.1677/0.012";
        // 2000 over 3000 gives 0.6667. Of the 2000, the stock-out takes 2000 × 2999.9999 ÷ 3000 =
        // 1999.9999 at four places, so 0.0001 stays with the last 0.0001 pieces. One piece at
        // price 0 then brings the cost price down to 0.0001, and the count of three more adds
        // 0.0003.
        QTest::newRow("four-decimal quantities")
            << QStringList{"in 1000@1", "1000/1000/1", "in 2000@0.5", "3000/2000/0.6667", "out 2999.9999", "0.0001/0.0001/0.6667",
                           "in 1@0",    "1.0001/0.0001/0.0001"}
            << "1" << "4.0001/0.0004/0.0001";
        // 5 over 4 gives 1.25 without rounding. The last stock-out takes 1.875 × 1.4999 ÷ 1.5 =
        // 1.874875, rounded to 1.8749, and leaves 0.0001. The count brings in three pieces for 3 ×
        // 1.25 = 3.75.
        QTest::newRow("a piece of a third")
            << QStringList{"in 3@1", "3/3/1", "in 1@2", "4/5/1.25", "out 1", "3/3.75/1.25", "out 1.5", "1.5/1.875/1.25", "out 1.4999",
                           "0.0001/0.0001/1.25"}
            << "0.0001" << "3.0001/3.7501/1.25";
    }
    void aStockOutTakesNoMoreValueThanTheStockHolds()
    {
        QFETCH(QStringList, bills);
        QFETCH(QString, transferred);
        QFETCH(QString, counted);
        int day = 1;
        // Goes by twos: the bill, then the books it must leave. The day rises with each bill,
        // beginning at May 2, so the dates run in the order of posting.
        for (qsizetype i = 0; i < bills.size(); i += 2) {
            const QStringList bill = bills[i].split(QRegularExpression(QStringLiteral("[ @]")));
            const bool in = bill[0] == QLatin1String("in");
            const HttpReply r = save(stockNewBill(0, "billdate,opid,billtype,inouttypeid", QStringLiteral("'2026-05-%1',1,%2,%3").arg(++day, 2, 10, QLatin1Char('0')).arg(in ? 0 : 1).arg(in ? 1 : 4),
                                                  {stockLine(0, "storeid,goodsid,qty,price", QStringLiteral("1,3,%1,%2").arg(bill[1], in ? bill[2] : QStringLiteral("0")))},
                                                  true));
            QVERIFY2(r.at(0).isEmpty(), qPrintable(bills[i] + QStringLiteral(": ") + r.at(0)));
            QCOMPARE(productBooks(3), bills[i + 1]);
            // Asked after each bill and not once at the end, since a later stock-in can hide a
            // value that had gone below zero in between.
            QCOMPARE(unsoundBooks(), QString());
        }
        const QString left = bills.last();
        HttpReply r = save(stockNewBill(1, "billdate,opid,billtype,outstoreid,instoreid", "'2026-05-20',1,0,1,2",
                                        {stockLine(1, "goodsid,qty,price,amt", QStringLiteral("3,%1,0,0").arg(transferred))}, true));
        QCOMPARE(r.at(0), QString());
        // The product's figures are over all warehouses, so a transfer must leave all three as
        // they were, rounding included.
        QCOMPARE(productBooks(3), left);
        QCOMPARE(unsoundBooks(), QString());
        // The other warehouse held none of this product before, so its stock is just what was
        // transferred. Counting three more makes the difference 3 in each row, whatever the
        // quantity sent over.
        const xh::Money book = *xh::Money::parse(transferred);
        r = save(stockNewBill(2, "billdate,opid,storeid", "'2026-05-21',1,2",
                              {stockLine(2, "goodsid,accqty,qty,price", QStringLiteral("3,%1,%2,0").arg(transferred, (book + xh::Money::whole(3)).toString()))},
                              true));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(productBooks(3), counted);
        QCOMPARE(unsoundBooks(), QString());
        // The count's line shows the value its difference moved at the cost price.
        QCOMPARE(text("select plqty || '/' || (plamt = (select stockamt from st_move where billtable='st_bal')) from st_baldetail"), QStringLiteral("3/1"));
    }

    // An unaudit takes back the latest bills of a product only: while a bill posted after it
    // has moved one of its products (stock into or out of any warehouse, a transfer, a count, a
    // new cost price, a purchase receipt or return), it is refused naming the latest such bill,
    // nothing changed, whatever the stock is worth; taken back from the latest, every bill is,
    // and the books come back bit for bit to what they were before it. A later bill of another
    // product, or a count that found the stock as it was, holds nothing.
    void anUnauditWaitsForTheLaterBillsOfItsProducts_data()
    {
        // Stock bills are module 2 and purchases module 0, and both move the same books. The later
        // bill may therefore come from either, and an unaudit that looked at stock bills alone
        // would miss the last two kinds of it.
        QTest::addColumn<int>("module"); // of the later bill: 2 a stock bill, 0 a purchase
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cols");
        QTest::addColumn<QString>("vals");
        QTest::addColumn<QString>("lineCols");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("named"); // the kind of bill the refusal names; "" when the unaudit is taken
        const QString inout = QStringLiteral("billdate,opid,billtype,inouttypeid"), inoutLine = QStringLiteral("storeid,goodsid,qty,price");
        const QString purchase = QStringLiteral("billdate,opid,billtype,providerid");
        QTest::newRow("a stock-out") << 2 << 0 << inout << "'2026-05-03',1,1,4" << inoutLine << "1,3,5,0" << "出库单";
        QTest::newRow("a stock-in into another warehouse") << 2 << 0 << inout << "'2026-05-03',1,0,1" << inoutLine << "2,3,5,23.2" << "入库单";
        QTest::newRow("a transfer") << 2 << 1 << "billdate,opid,billtype,outstoreid,instoreid" << "'2026-05-03',1,0,1,2" << "goodsid,qty,price,amt"
                                    << "3,5,0,0" << "调拨单";
        QTest::newRow("a count") << 2 << 2 << "billdate,opid,storeid" << "'2026-05-03',1,1" << "goodsid,accqty,qty,price" << "3,15,12,0" << "盘点单";
        // Moves no piece, only the value, from 27.93 to 1.74 each. It still has to hold back the
        // earlier bill, as that one brought in value at the old price.
        QTest::newRow("a new cost price") << 2 << 5 << "billdate,opid,disc" << "'2026-05-03',1,1" << "goodsid,accqty,oldprice,disc,newprice,plamt"
                                          << "3,15,27.93,1,1.74,0" << "调价单";
        QTest::newRow("a purchase receipt") << 0 << 1 << purchase << "'2026-05-03',1,0,77" << inoutLine << "1,3,5,23.2" << "采购单";
        QTest::newRow("a purchase return") << 0 << 1 << purchase << "'2026-05-03',1,1,77" << inoutLine << "1,3,5,20" << "采购单";
        // Product 1 and not product 3, so the two bills have nothing in common and the earlier one
        // may go first.
        QTest::newRow("a bill of another product") << 2 << 0 << inout << "'2026-05-03',1,1,4" << inoutLine << "2,1,5,0" << "";
        // Counted 15 where 15 are in stock. The bill is audited and stands in the books, but with
        // no difference it has moved nothing to protect.
        QTest::newRow("a count that finds the stock as it is") << 2 << 2 << "billdate,opid,storeid" << "'2026-05-03',1,1" << "goodsid,accqty,qty,price"
                                                               << "3,15,15,0" << "";
    }
    void anUnauditWaitsForTheLaterBillsOfItsProducts()
    {
        QFETCH(int, module);
        QFETCH(int, kind);
        QFETCH(QString, cols);
        QFETCH(QString, vals);
        QFETCH(QString, lineCols);
        QFETCH(QString, line);
        QFETCH(QString, named);
        // The supplier the purchase rows name as 77. It is added in each row, so that the rows do
        // not differ in anything but the later bill.
        srv->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, provider) values (77, 'GY0077', '宏达材料', 1)"));
        // The mark the whole test returns to, taken before either bill. It is not the empty books
        // but the opening stock of init().
        const QString start = booksText();
        const HttpReply in = save(stockNewBill(0, "billdate,opid,billtype,inouttypeid", "'2026-05-02',1,0,1", {stockLine(0, "storeid,goodsid,qty,price", "1,3,15,27.93")}, true));
        QCOMPARE(in.at(0), QString());
        const qint64 first = in.at(1).toLongLong();
        const QString header = module == 0 ? QStringLiteral("purchaseid") : stockHeaderKey(kind);
        const QString lineKey = module == 0 ? QStringLiteral("purchasedetailid") : stockLineKey(kind);
        // The line is put together by hand because its key column differs for a purchase, which
        // stockLine() does not cover. For the same reason two places of the header are
        // overwritten: the module and the name of the key.
        StockSave later = stockNewBill(kind, cols, vals, {{lineCols, line, lineKey + QStringLiteral("=0"), QString(), lineKey}}, true);
        later.header[0] = QString::number(module);
        later.header[4] = header;
        const HttpReply made = save(later);
        QCOMPARE(made.at(0), QString());
        const qint64 laterId = made.at(1).toLongLong();
        // The number is read from the table the later bill was stored in, since the refusal must
        // name that very bill and not merely its kind.
        const QString code = text(QStringLiteral("select billcode from %1 where %2=%3").arg(module == 0 ? QStringLiteral("pp_purchase") : stockTable(kind), header).arg(laterId));
        // Written out instead of calling stockNoPassDel, because the module has to vary. The 0 in
        // second place asks for the unaudit.
        const auto unaudit = [&](int m, int k, qint64 id) {
            return call("AA_NoPassDelBill", QJsonArray{TestClient::texts({QString::number(m), "0", QString::number(k), QString::number(id), "1"})}).at(0);
        };
        const QString held = booksText();
        const QString reply = unaudit(2, 0, first);
        // With nothing named, the earlier bill is taken back while the later one still stands, and
        // the later one after it. That is the harder order, and the books must come out the same
        // as in the other.
        if (named.isEmpty()) {
            QCOMPARE(reply, QString());
            QCOMPARE(unaudit(module, kind, laterId), QString());
        } else {
            // After the refusal the books are equal to the last bit and the first bill is still
            // audited. Then the advice in the refusal is followed, the later bill first and the
            // earlier one next, and both are taken.
            QCOMPARE(reply, QStringLiteral("库存已变动，不能反审核！\r\n产品【CP0014 亚克力板】在本单之后又由%1%2记账，请先反审核%1%2。").arg(named, code));
            QCOMPARE(booksText(), held);
            QCOMPARE(text(QStringLiteral("select billstate from st_inout where inoutid=%1").arg(first)), QStringLiteral("1"));
            QCOMPARE(unaudit(module, kind, laterId), QString());
            QCOMPARE(unaudit(2, 0, first), QString());
        }
        QCOMPARE(unsoundBooks(), QString());
        // Compared with the state before both bills, so a rounding error made on the way in and
        // not undone on the way out would show here even if unsoundBooks() finds nothing.
        QCOMPARE(booksText(), start);
    }

    // The refusal of an unaudit names bills and a product, no figure: the same words to the
    // administrator, to a keeper, and to keepers from whom the stock's value is hidden
    // (查看库存总价值, or 查看入库价, of which cost prices are made), whatever the stock is worth.
    void anUnauditsRefusalIsTheSameToEveryOperator_data()
    {
        QTest::addColumn<QString>("restriction"); // "": none; "admin": the administrator
        QTest::newRow("the administrator") << "admin";
        QTest::newRow("a keeper") << "";
        QTest::newRow("a keeper under 查看库存总价值") << xh::rights::restriction("查看库存总价值").text();
        QTest::newRow("a keeper under 查看入库价") << xh::rights::restriction("查看入库价").text();
    }
    void anUnauditsRefusalIsTheSameToEveryOperator()
    {
        QFETCH(QString, restriction);
        // Hides the member of the same name, which is why the client is reached through
        // this->admin below.
        const bool admin = restriction == QLatin1String("admin");
        // A keeper is made for the administrator's row too, and not used there. "admin" marks the
        // row and is no code, so it must not be passed on as a restriction.
        auto [keeper, op] = keeperWith(admin ? QString() : restriction);
        TestClient &by = admin ? *this->admin : *keeper;
        const int me = admin ? 1 : op;
        // Answers the bill's id, or 0 when the bill was refused, so the callers test for more than
        // 0. The bills are the administrator's in each row; only the unaudit is sent by the
        // operator under test.
        const auto audited = [&](int kind, const char *cols, const char *vals, const char *lineCols, const char *line) {
            const HttpReply r = save(stockNewBill(kind, QLatin1String(cols), QLatin1String(vals), {stockLine(kind, QLatin1String(lineCols), QLatin1String(line))}, true));
            return r.at(0).isEmpty() ? r.at(1).toLongLong() : 0;
        };
        // 15 in at 27.93, the cost price adjusted to 1.74, 15 in at 23.2.
        const qint64 first = audited(0, "billdate,opid,billtype", "'2026-05-01',1,0", "storeid,goodsid,qty,price", "1,3,15,27.93");
        // The adjustment brings 15 × 27.93 = 418.95 down to 15 × 1.74 = 26.1, and the next
        // stock-in makes it 26.1 + 348 = 374.1. Taking 418.95 out of that would go below zero, a
        // fact the refusal must not let slip to somebody from whom the value is hidden.
        QVERIFY(audited(5, "billdate,opid,disc", "'2026-05-02',1,1", "goodsid,accqty,oldprice,disc,newprice,plamt", "3,15,27.93,1,1.74,0") > 0);
        const qint64 last = audited(0, "billdate,opid,billtype", "'2026-05-03',1,0", "storeid,goodsid,qty,price", "1,3,15,23.2");
        QVERIFY(first > 0 && last > 0);
        const QString held = booksText();
        // Two bills came after the first, the adjustment and the second stock-in. The text names
        // the latest, which is the one that has to go first.
        QCOMPARE(by.call("AA_NoPassDelBill", stockNoPassDel(0, 0, first, me)).at(0),
                 QStringLiteral("库存已变动，不能反审核！\r\n产品【CP0014 亚克力板】在本单之后又由入库单%1记账，请先反审核入库单%1。")
                     .arg(text(QStringLiteral("select billcode from st_inout where inoutid=%1").arg(last))));
        QCOMPARE(booksText(), held);
    }

    // A product allowed below zero, holding 100 at 3.4706: 200 out, 200 in at 49,999, 50 out.
    // The stock-in is neither taken back nor deleted while the stock-out after it stands; taken
    // back from the latest, each bill leaves the product exactly where the bills before it left
    // it, and the count that follows is posted at the cost price those bills make (3.4706),
    // never at a price of a bill taken back. "stock/value/cost price" after each step.
    void aProductBelowZeroIsLeftAtWhatItsRemainingBillsMake()
    {
        srv->db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values (5, 'CP0015', '灯箱布', 2, 0, 1)"));
        // Answers -1 for a refused bill, so that the checks for more than 0 below fail instead of
        // carrying on with an id that is none.
        const auto bill = [&](int type, const char *line) {
            const HttpReply r = save(stockNewBill(0, "billdate,opid,billtype,inouttypeid", QStringLiteral("'2026-05-02',1,%1,%2").arg(type).arg(type == 0 ? 1 : 4),
                                                  {stockLine(0, "storeid,goodsid,qty,price", QLatin1String(line))}, true));
            return r.at(0).isEmpty() ? r.at(1).toLongLong() : -1;
        };
        const auto unaudit = [&](qint64 id) { return call("AA_NoPassDelBill", stockNoPassDel(0, 0, id)).at(0); };
        QVERIFY(bill(0, "1,5,100,3.4706") > 0);
        QCOMPARE(productBooks(5), QStringLiteral("100/347.06/3.4706"));
        const qint64 out200 = bill(1, "1,5,200,0");
        // Goes below zero with its value: 100 - 200 = -100 pieces at 3.4706 are worth -347.06,
        // stock and value having the same sign.
        QCOMPARE(productBooks(5), QStringLiteral("-100/-347.06/3.4706"));
        const qint64 in200 = bill(0, "1,5,200,49999");
        // Not the plain sum, which would be 9,999,800 - 347.06. The first 100 pieces fill what was
        // missing, and the 100 that remain are worth the new price: 100 × 49999 = 4,999,900.
        QCOMPARE(productBooks(5), QStringLiteral("100/4999900/49999"));
        const qint64 out50 = bill(1, "1,5,50,0");
        QCOMPARE(productBooks(5), QStringLiteral("50/2499950/49999"));
        QVERIFY(out200 > 0 && in200 > 0 && out50 > 0);
        const QString code = text(QStringLiteral("select billcode from st_inout where inoutid=%1").arg(out50));
        // The stock-out of 50 was taken from the stock this bill brought in, so it has to go
        // first. Neither this refusal nor that of the deletion changes the books.
        QCOMPARE(unaudit(in200), QStringLiteral("库存已变动，不能反审核！\r\n产品【CP0015 灯箱布】在本单之后又由出库单%1记账，请先反审核出库单%1。").arg(code));
        QCOMPARE(call("AA_NoPassDelBill", stockNoPassDel(0, 1, in200)).at(0), QStringLiteral("出入库单已审核，不能删除！"));
        QCOMPARE(productBooks(5), QStringLiteral("50/2499950/49999"));
        QCOMPARE(unaudit(out50), QString());
        QCOMPARE(productBooks(5), QStringLiteral("100/4999900/49999"));
        QCOMPARE(unaudit(in200), QString());
        // Back to the figures after the stock-out of 200. They cannot be reached by subtracting
        // 200 × 49999 from 4,999,900, so the unaudit has to restore what stood before the bill.
        QCOMPARE(productBooks(5), QStringLiteral("-100/-347.06/3.4706"));
        QCOMPARE(call("AA_NoPassDelBill", stockNoPassDel(0, 1, in200)).at(0), QString());
        QCOMPARE(unsoundBooks(), QString());
        // The administrator's count of 主仓库 to 10 pieces: 110 in at 3.4706.
        QCOMPARE(save(stockNewBill(2, "billdate,opid,storeid", "'2026-05-03',1,1", {stockLine(2, "goodsid,accqty,qty,price", "5,-100,10,0")}, true)).at(0),
                 QString());
        // From -100 to 10 are 110 pieces, at 3.4706 worth 381.766, and -347.06 + 381.766 = 34.706.
        // The price of 49999, whose bill has been taken back and deleted, must leave no trace in
        // it.
        QCOMPARE(productBooks(5), QStringLiteral("10/34.706/3.4706"));
        QCOMPARE(text("select plqty || '/' || price || '/' || plamt from st_baldetail"), QStringLiteral("110/3.4706/381.766"));
        QCOMPARE(unsoundBooks(), QString());
    }

    // A stock-in of one piece at a price that brings the product's stock value to just below or
    // just above the bound tells nothing of its value to whom it is hidden: a price stock enters
    // at stays far below it, so both are refused by the price the bill carries (at the save, in
    // the bound's words), whatever the product is worth; at the highest price a bill may carry,
    // both products take it. A stock-out beyond the stock gets the same words whatever its
    // quantity at the cost price is worth: those of the bound of stock, or of the stock it leaves.
    void oneBillTellsNothingOfAHiddenStockValue()
    {
        // He may do all the stock actions but not see the stock's total value. What is tested is
        // whether the replies to his own bills would let him work that value out.
        auto [keeper, op] = keeperWith(xh::rights::restriction("查看库存总价值").text());
        // 户外喷绘布: 100 at 3.5 (350); 亚克力板: 10 at 40 (400).
        QCOMPARE(save(stockNewBill(0, "billdate,opid,billtype", "'2026-05-01',1,0", {stockLine(0, "storeid,goodsid,qty,price", "2,3,10,40")}, true)).at(0),
                 QString());
        // One piece audited at once by the keeper. When it is taken, the administrator takes it
        // back, or the next probe would meet a product worth more than the one before.
        const auto stockIn = [&](int goods, const QString &price) {
            const HttpReply r = keeper->call("AA_EditBill", stockNewBill(0, "billdate,opid,billtype", "'2026-05-02',1,0",
                                                                         {stockLine(0, "storeid,goodsid,qty,price",
                                                                                    QStringLiteral("2,%1,1,%2").arg(goods).arg(price))},
                                                                         true, op)
                                                                .params());
            // Taken back: the next probe meets the same value.
            if (r.at(0).isEmpty() && !call("AA_NoPassDelBill", stockNoPassDel(0, 0, r.at(1).toLongLong())).at(0).isEmpty())
                qFatal("a stock-in cannot be taken back");
            return r.at(0);
        };
        const QString stock = text(stockState());
        for (const auto &[goods, value] : {std::pair{1, 350}, std::pair{3, 400}}) {
            // For the product worth 350 the prices are 99,999,999,648.99 and 99,999,999,650.01.
            // Added to the 350 they give 99,999,999,998.99 and 100,000,000,000.01, one just under
            // 10^11 and one just over. If the two replies differed, the keeper could narrow the
            // value down by trying prices.
            const QString below = stockIn(goods, QStringLiteral("%1.99").arg(99999999999LL - value - 1));
            const QString above = stockIn(goods, QStringLiteral("%1.01").arg(99999999999LL - value + 1));
            // Refused at the save, by the price on the line, before anything is posted.
            const QString refusal = QStringLiteral("明细第1行的入库单价超出范围（须小于50000）！");
            QCOMPARE(below, refusal);
            QCOMPARE(above, refusal);
            // The bound itself is refused and the highest price below it at four places is taken,
            // for both products alike, so the answer depends on the price and not on what the
            // product is worth.
            QCOMPARE(stockIn(goods, QStringLiteral("50000")), refusal);
            QCOMPARE(stockIn(goods, QStringLiteral("49999.9999")), QString());
        }
        QCOMPARE(text(stockState()), stock);
        // 100 of 户外喷绘布 in 材料仓 at 3.5: 28,571,428,572 out would be worth 10^11 and more. Both
        // quantities lie beyond the bound of stock, refused by it at the save; one within it, beyond
        // the stock, is refused for the stock it would leave.
        for (const char *qty : {"28571428571", "28571428572", "999999"}) {
            // At 3.5 the first two quantities are worth 99,999,999,998.5 and 100,000,000,002, on
            // either side of 10^11. They must get the same words, as a difference would give away
            // the cost price.
            const HttpReply r = keeper->call("AA_EditBill", stockNewBill(0, "billdate,opid,billtype,inouttypeid", "'2026-05-02',1,1,4",
                                                                         {stockLine(0, "storeid,goodsid,qty,price,amt", QStringLiteral("2,1,%1,0,0").arg(QLatin1String(qty)))},
                                                                         true, op)
                                                                .params());
            // 999,999 is within the bound of quantities and goes on to the stock, where 100 -
            // 999,999 is below zero. The figure after the minus sign is left out of the
            // comparison: it is stock, which he may see, and not value.
            if (QLatin1String(qty) == QLatin1String("999999"))
                QVERIFY2(r.at(0).startsWith(QStringLiteral("库存不足，不能审核！\r\n产品【CP0012 户外喷绘布】在仓库【材料仓】的库存将为-")), qPrintable(r.at(0)));
            else
                QCOMPARE(r.at(0), QStringLiteral("明细第1行的数量超出范围（绝对值须小于1000000）！"));
        }
        QCOMPARE(text(stockState()), stock);
    }

    // PR_Print's header data set counts the print.
    void printingCountsPrints()
    {
        // The lowest id is the opening bill of init(), the only in/out bill in these books.
        const qint64 id = text("select min(inoutid) from st_inout").toLongLong();
        // Two prints, so that a counter set to 1 instead of being raised would show.
        for (int i = 0; i < 2; ++i) {
            const HttpReply r = call("PR_Print", QJsonArray{TestClient::texts({"2", "0", "0", QString::number(id), "", "1"})});
            QVERIFY2(r.status == 200, qPrintable(r.error()));
        }
        // The third place asks for the lines, 1, instead of the header, 0. A print fetches both,
        // so counting this one too would raise the number twice for one sheet; it has to stay at
        // 2.
        const HttpReply lines = call("PR_Print", QJsonArray{TestClient::texts({"2", "0", "1", QString::number(id), "", "1"})});
        QCOMPARE(lines.status, 200);
        QCOMPARE(text(QStringLiteral("select printqty from st_inout where inoutid=%1").arg(id)), QStringLiteral("2"));
    }
};

// Starts the tests on a QCoreApplication, without a display. The moc file is included after it
// because the class with its Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstServerStock)
#include "tst_server_stock.moc"
