// The order windows' reads as they are sent, run on the server over HTTP: every condition of
// the combined conditions dialog (order and line fragment), every quick search, the stage and
// range conditions, the visibility restrictions the lists append, the detail reads and the
// sums of the order query; each runs without an error, for the administrator and for a
// restricted operator, and the conditions select the orders they say. The sums come as one
// row over every matching order, a sum over none as 0. The remembered quick-search field
// belongs to its operator.
#include "orderfixture.h"
#include "testday.h"

#include <QJsonObject>
#include <QTest>

using namespace xh::test;

namespace {

// The quick-search texts of the order windows, X standing for the typed text (its quotes doubled).
const char *const quickSearches[] = {
    " (a.by_op like '%X%' or a.by_opcode like '%X%')",
    " (a.by_servicetype like '%X%' or a.by_servicetypecode like '%X%')",
    " a.billcode like '%X%'",
    " (a.by_customer like '%X%' or a.by_customercode like '%X%')",
    " a.linkman like '%X%'",
    " a.phone like '%X%'",
    " a.adr like '%X%'",
    " (a.by_source like '%X%' or a.by_sourcecode like '%X%')",
    " (a.by_priority like '%X%' or a.by_prioritycode like '%X%')",
    " (a.by_department like '%X%' or a.by_departmentcode like '%X%')",
    " (a.by_salesman like '%X%' or a.by_salesmancode like '%X%')",
    " (a.by_emp like '%X%' or a.by_empcode like '%X%')",
    " a.remark like '%X%' ",
    " exists (select 1 from ss_servicedetail x where a.serviceid=x.serviceid and (x.content like '%X%'))",
    " exists (select 1 from ss_servicedetail x left join aa_staff y on x.designid=y.staffid where a.serviceid=x.serviceid and (y.name like '%X%' or y.namecode like '%X%'))",
    " (billcode like '%X%' or (by_customer like '%X%' or by_customercode like '%X%') or linkman like '%X%' or phone like '%X%' or adr like '%X%' or"
    " (by_source like '%X%' or by_sourcecode like '%X%') or (by_priority like '%X%' or by_prioritycode like '%X%') or a.remark like '%X%')",
    // The historical order picker's keyword search.
    " (billcode like '%X%' or (by_customer like '%X%' or by_customercode like '%X%') or linkman like '%X%' or phone like '%X%' or adr like '%X%' or"
    " remark like '%X%')",
};

// What follows a quick search: the stage of a stage window, the ranges of the order query.
const char *const suffixes[] = {
    " and a.billstate=0", " and a.billstate=3", " and convert(nvarchar,billdate,23)=convert(nvarchar,getdate(),23)",
    " and Year(billdate)=Year(getdate()) and Month(billdate)=Month(getdate())", " and billstate<6", " and billstate=6",
    " and a.factamt<>a.by_referpayamt", " and a.serviceid>0", " and a.billstate>0",
};

// Whole conditions: the windows' first and 显示全部 conditions, the ranges of the order query,
// the picker's first condition.
const char *const conditions[] = {
    "billstate=0", "billstate=1", "billstate=2", "billstate=3", "billstate=4", "billstate=5",
    " a.billstate=0", " a.billstate=1", " a.billstate=2", " a.billstate=3", " a.billstate=4", " a.billstate=5",
    "convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)", "convert(nvarchar,billdate,23)=convert(nvarchar,getdate(),23)",
    "Year(billdate)=Year(getdate()) and Month(billdate)=Month(getdate())", "billstate<6", "billstate=6", "a.factamt<>a.by_referpayamt",
    "a.serviceid>0", "serviceid<0", " 1=1 and a.billstate=0",
};

// The restrictions the lists append (the staff ones with production staff 2 and 3, delivery
// and installation staff 0 and 1).
const char *const restrictions[] = {
    " and exists(select 1 from aa_staffdepartment aa where aa.departmentid=a.departmentid and aa.staffid=ME)",
    " and (a.salesmanid=ME)",
    " and exists(select 1 from ss_servicedetail aa where aa.serviceid=a.serviceid and aa.designid=ME)",
    " and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and (aa.typeflag=2 or aa.typeflag=3) and aa.staffid=ME)",
    " and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and (aa.typeflag=0 or aa.typeflag=1) and aa.staffid=ME)",
    " and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and aa.typeflag in (2,3) and aa.staffid=ME)",
    " and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and aa.typeflag in (0,1) and aa.staffid=ME)",
};

// The main lists' fixed field lists.
const char *const fieldLists[] = {
    "serviceid,billcode,billtype,printqty1",
    "serviceid,billcode,billtype,printqty2",
    "serviceid,billcode,billtype,printqty3",
    "serviceid,billcode,billtype,ex_orderdate,ex_senddate,is_orderdate,is_installdate,printqty5,printqty6",
    "serviceid,billcode,billtype,customerid,factamt,printqty7",
    "serviceid,billcode,billtype,commissionnote",
    "serviceid,billcode,billtype,billstate,factamt",
    "serviceid,billcode,billstate",
    // The settlement dialog's and the dispatch dialog's reads of one order.
    "serviceid,by_customerbalance,by_customer,linkman,billcode,totalqty,totalamt,examt,discamt,factamt,taxamt,otheramt,payamt,payamt2,"
    "chargetypeid,by_chargetype,invoiceid,by_invoice,invoiceno",
    "ex_adr,ex_senddate,ex_rcver,ex_info,is_adr,is_installdate,linkman,customerid",
    // The viewer reads every column the order view has.
    "*",
};

// One entry of the dialog in its two shapes: for a read of the order view alone, and for a read of
// the order lines. Both begin with " and", so they can't open a condition; the tests put "1=1" in
// front.
struct OrderCondition {
    // Written for a FROM that knows just alias a. Fields of lines, goods and staff are reached
    // through exists rather than a join, so an order with several fitting lines still comes once.
    const char *order;
    // Written for linesFrom, with b as the line and c as its goods. Must be "" and not null when
    // there is no text of its own, because combinedText reads its first character.
    const char *line;
};

// The conditions of the combined conditions dialog: {v} a typed text, {n} a chosen id,
// {from} {to} a date range. An empty line text is the same as the order text.
const OrderCondition combined[] = {
    {" and (convert(nvarchar,a.billdate,23)>='{from}' and convert(nvarchar,a.billdate,23)<='{to}')", ""},
    {" and (convert(nvarchar,a.ex_orderdate,23)>='{from}' and convert(nvarchar,a.ex_orderdate,23)<='{to}')", ""},
    {" and (convert(nvarchar,a.is_orderdate,23)>='{from}' and convert(nvarchar,a.is_orderdate,23)<='{to}')", ""},
    {" and (convert(nvarchar,a.chargedate,23)>='{from}' and convert(nvarchar,a.chargedate,23)<='{to}')", ""},
    {" and (convert(nvarchar,a.ex_senddate,23)>='{from}' and convert(nvarchar,a.ex_senddate,23)<='{to}')", ""},
    {" and (convert(nvarchar,a.is_installdate,23)>='{from}' and convert(nvarchar,a.is_installdate,23)<='{to}')", ""},
    {" and (convert(nvarchar,a.empdate,23)>='{from}' and convert(nvarchar,a.empdate,23)<='{to}')", ""},
    {" and (a.billcode like '%{v}%')", ""},
    {" and (a.billstate={n})", ""},
    {" and (a.servicetypeid={n})", ""},
    {" and (a.by_customer like '%{v}%' or a.by_customercode like '%{v}%')", ""},
    {" and (a.linkman like '%{v}%')", ""},
    {" and (a.phone like '%{v}%')", ""},
    {" and (a.opid={n})", ""},
    {" and (a.empid={n})", ""},
    {" and (a.departmentid={n})", ""},
    {" and (a.salesmanid={n})", ""},
    {" and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.designid={n})", " and (b.designid={n})"},
    {" and exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=2 and y.staffid={n})", ""},
    {" and exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=0 and y.staffid={n})", ""},
    {" and exists(select 1 from ss_staffdetail y where y.serviceid=a.serviceid and typeflag=1 and y.staffid={n})", ""},
    {" and (a.sourceid={n})", ""},
    {" and (a.priorityid={n})", ""},
    {" and (a.remark like '%{v}%')", ""},
    {" and exists(select 1 from ss_servicedetail x left join aa_goods xx on x.goodsid=xx.goodsid where x.serviceid=a.serviceid and xx.tablecode like '%{v}%')",
     " and (c.tablecode like '%{v}%')"},
    {" and exists(select 1 from ss_servicedetail x left join aa_goods xx on x.goodsid=xx.goodsid where x.serviceid=a.serviceid and (xx.name like '%{v}%' or xx.namecode like '%{v}%'))",
     " and (c.name like '%{v}%' or c.namecode like '%{v}%')"},
    {" and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.content like '%{v}%')", " and (b.content like '%{v}%')"},
    {" and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.texture like '%{v}%')", " and (b.texture like '%{v}%')"},
    {" and exists(select 1 from ss_servicedetail x where x.serviceid=a.serviceid and x.remark like '%{v}%')", " and (b.remark like '%{v}%')"},
    {" and (a.factamt<>a.by_referpayamt)", ""},
};

// What the matching order holds, per condition above: {v} and {n}.
const char *const combinedValues[][2] = {
    {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""},
    {"匹配", ""}, {"", "5"}, {"", "1"}, {"闽江", ""}, {"O''Neil", ""}, {"8765", ""}, {"", "1"}, {"", "1"}, {"", "1"}, {"", "2"},
    {"", "3"}, {"", "4"}, {"", "4"}, {"", "4"}, {"", "1"}, {"", "1"}, {"含''引号", ""},
    {"CP09", ""}, {"YKL", ""}, {"门头", ""}, {"亚克力", ""}, {"加急", ""}, {"", ""},
};

// Keeps alias a for the order view, so the order texts without a line text of their own work here
// unchanged. The inner join drops orders without lines and repeats an order once per line; the
// left join keeps a line whose goods are not found.
const char *const linesFrom =
    "v_ss_service a join v_ss_servicedetail b on a.serviceid=b.serviceid left join aa_goods c on b.goodsid=c.goodsid";

} // namespace

// Test slots over the shared fixture. matchingAndOther seeds two opposite orders, combinedText
// builds the dialog's texts from the tables above, and tq, rows and firstColumn pack the requests
// and unpack the replies.
class TstServerOrderQueries : public QObject, public OrderFixture {
    Q_OBJECT

    static QJsonArray tq(const QString &mode, const QString &table, const QString &fields, const QString &order, const QString &where)
    {
        // The server gets six texts by position, with the condition last, at index 5; the sums
        // test overwrites that index, so the order must not change. The modes used here are "1"
        // for a page, "2" for its counts, "3" for sums and "0" in the selection checks.
        return TestClient::texts({mode, table, fields, order, "1", where});
    }
    // A reply without a "rows" array gives an empty array instead of an error, so a failed call
    // looks like a read that found nothing. Callers therefore check the status first or expect at
    // least one row.
    static QJsonArray rows(const HttpReply &r) { return r.result().toObject().value(QStringLiteral("rows")).toArray(); }
    // Reduces a reply to its ids for comparison. Duplicates are kept, so an order listed twice
    // does not equal a list that names it once.
    static QStringList firstColumn(const HttpReply &r)
    {
        QStringList out;
        // Going through QVariant turns an id into the same text whether the JSON holds it as a
        // number or as a string.
        for (const QJsonValue &row : rows(r))
            out << row.toArray().at(0).toVariant().toString();
        // Sorts as text, "10" before "9", which makes the result independent of the row order the
        // server chose. An expected list of several ids would have to be sorted the same way.
        out.sort();
        return out;
    }

    // The same shape as convert style 23 in the conditions, yyyy-mm-dd. The server compares these
    // as texts, which orders them like dates only while both sides have this shape.
    QString today() const { return xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")); }

    // Runs a read as the stage windows and the order query send it (a page and its counts) and
    // fails on any error.
    void runs(TestClient &c, const QString &table, const QString &fields, const QString &order, const QString &where)
    {
        // tq's texts go as one nested array, the single argument of the call. The rows themselves
        // are not looked at here; what a condition selects is checked in
        // combinedConditionsSelectTheOrdersTheySay.
        const HttpReply page = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("1", table, fields, order, where)});
        // A failing QVERIFY2 returns from this helper, not from the test that called it: the
        // counts of this condition are skipped, the test is marked failed, and the caller's loop
        // goes on. The message carries table and condition, as hundreds of calls share this line.
        QVERIFY2(page.status == 200, qPrintable(QStringLiteral("%1 | %2: %3").arg(table, where, page.error())));
        // The counts are a call of their own with the same table and condition, so a text the page
        // read accepts can still fail here. The field list is "*" whatever the page asked for.
        const HttpReply counts = c.call(QStringLiteral("AA_GetRowsPages"), QJsonArray{tq("2", table, "*", order, where)});
        QVERIFY2(counts.status == 200, qPrintable(QStringLiteral("%1 | %2: %3").arg(table, where, counts.error())));
    }

    // One order that every condition of the combined dialog selects, and one that none does.
    std::pair<int, int> matchingAndOther()
    {
        // Names the lookup rows with ids 1 and 2 that the two orders point to. Goods 4 is updated
        // rather than inserted, so it has to exist already; its code and name code are what the
        // typed CP09 and YKL must hit.
        db().execScript(QStringLiteral(
            "insert into aa_servicetype (servicetypeid, tablecode, name) values (1, '01', '招牌'), (2, '02', '喷绘');"
            "insert into aa_source (sourceid, tablecode, name) values (1, '01', '电话'), (2, '02', '上门');"
            "insert into aa_priority (priorityid, tablecode, name) values (1, '01', '加急'), (2, '02', '普通');"
            "update aa_goods set tablecode='CP0901', name='亚克力招牌', namecode='YKLZP' where goodsid=4;"));
        // One moment for the seven date columns of the match. The conditions cut it to its day and
        // include both ends, so a range from today to today finds it at whatever hour the test
        // runs.
        const QString now = xh::test::testNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const int match = newOrder();
        // These values answer combinedValues entry by entry: state 5 for {n}=5, the phone for
        // 8765, the bill code for 匹配. The doubled quotes are SQL escapes, so the stored name is
        // O'Neil. Amount 100 against 10 paid makes factamt differ from by_referpayamt, as the last
        // condition asks. Changing a value here means changing its entry there.
        db().exec(QStringLiteral("update ss_service set billcode='YW-匹配-1', billstate=5, servicetypeid=1, customerid=1, linkman='O''Neil', "
                                 "phone='0591-87654321', opid=1, empid=1, departmentid=1, salesmanid=2, sourceid=1, priorityid=1, "
                                 "remark='备注含''引号', billdate=?1, ex_orderdate=?1, is_orderdate=?1, chargedate=?1, ex_senddate=?1, "
                                 "is_installdate=?1, empdate=?1, factamt=100, payamt2=10, payamt=0 where serviceid=?2"),
                  {now, match});
        // Changes each line of the order alike, so the line conditions for designer 3, content,
        // texture and remark hold together on the same line. The goods are left as newOrder set
        // them, and they must be goods 4 for CP09 and YKL to match.
        db().exec(QStringLiteral("update ss_servicedetail set designid=3, content='门头招牌', texture='亚克力', remark='加急' where serviceid=?1"),
                  {match});
        // One row per type flag, because the dialog has a separate condition for each of 2, 0 and
        // 1, all asked with staff 4.
        db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, 2, 4), (?1, 0, 4), (?1, 1, 4)"), {match});
        const int other = newOrder();
        // Misses each condition on purpose: other ids, texts without the typed parts, dates far
        // outside today's range. Its 50 paid equals factamt 50, so the condition on differing
        // amounts passes it over too.
        db().exec(QStringLiteral("update ss_service set billcode='YW-9', billstate=2, servicetypeid=2, customerid=2, linkman='林', phone='0591-1', "
                                 "opid=2, empid=2, departmentid=2, salesmanid=3, sourceid=2, priorityid=2, remark='无', billdate='2001-01-01', "
                                 "ex_orderdate='2001-01-01', is_orderdate='2001-01-01', chargedate='2001-01-01', ex_senddate='2001-01-01', "
                                 "is_installdate='2001-01-01', empdate='2001-01-01', factamt=50, payamt2=50, payamt=0 where serviceid=?1"),
                  {other});
        // Needed because the match's goods fit the typed texts. CP0105 does not contain CP09 and
        // DXB does not contain YKL, so moving the other order's lines to goods 5 takes it out of
        // both goods conditions.
        db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, namecode) values (5, 'CP0105', '灯箱布', 'DXB')"));
        db().exec(QStringLiteral("update ss_servicedetail set goodsid=5, designid=5, content='灯箱', texture='铝板', remark='慢' where serviceid=?1"),
                  {other});
        // The same three type flags as the match but with staff 5, so the staff conditions have to
        // tell the orders apart by the staff id.
        db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, 2, 5), (?1, 0, 5), (?1, 1, 5)"), {other});
        // The match comes first; callers unpack the pair by position, and as both are plain ints a
        // swap would still compile.
        return {match, other};
    }

    // Builds the dialog's text number i with its values filled in, for the order read or, with
    // line set, for the line read. Example: i=8 gives " and (a.billstate=5)" either way, while
    // i=17 gives the exists text with designid=3 for orders and " and (b.designid=3)" for lines.
    QString combinedText(int i, bool line, const QString &from, const QString &to)
    {
        // The same i indexes combined and combinedValues, and nothing checks i or ties the two
        // tables together. A condition added to one needs its values at the same place in the
        // other, or the later ones are asked with the wrong values.
        const OrderCondition &c = combined[i];
        QString text = QString::fromUtf8(line && *c.line ? c.line : c.order);
        // The values go in as they stand, so a quote must already be doubled in the table, as in
        // O''Neil. The replacements run one after another over the whole text, so a value must not
        // itself contain a later placeholder such as {n}.
        return text.replace(QStringLiteral("{v}"), QString::fromUtf8(combinedValues[i][0]))
            .replace(QStringLiteral("{n}"), QString::fromUtf8(combinedValues[i][1]))
            .replace(QStringLiteral("{from}"), from)
            .replace(QStringLiteral("{to}"), to);
    }

private slots:
    // Qt Test calls init before and cleanup after each test slot, also when the slot failed. The
    // tests rely on that separation: two of them insert the same fixed ids, and the sums test
    // changes orders without a condition and then expects exact totals.
    void init() { start(); }
    void cleanup() { stop(); }

    void everyFragmentOfTheOrderWindowsRunsOnTheServer()
    {
        // Just for the data: the reads below run over orders with filled columns, and the returned
        // ids are not needed.
        matchingAndOther();
        auto restricted = operatorWith(orderWindows() + QStringList{"2000102", "2000202", "2000302", "2000402"}, {1});
        // Goes into the restrictions for both clients, so the administrator's reads also carry the
        // restricted operator's id.
        const QString me = QString::number(idOf(*restricted));
        // Plain pointers borrowed from admin and restricted, which both outlive the loop.
        for (TestClient *c : {admin.get(), restricted.get()}) {
            // 17 searches with 9 suffixes and 2 typed texts make 306 conditions per client. The
            // replacement of X is case sensitive, which leaves the alias x of the exists searches
            // alone. The first typed text carries a doubled quote, the second the LIKE wildcards %
            // and _, which must not upset the statement.
            for (const char *search : quickSearches)
                for (const char *suffix : suffixes)
                    for (const char *typed : {"O''Neil", "100%_"})
                        runs(*c, QStringLiteral("v_ss_service a"), QStringLiteral("serviceid,billcode"), QStringLiteral("serviceid desc"),
                             QString::fromUtf8(search).replace(QStringLiteral("X"), QString::fromUtf8(typed)) + QString::fromUtf8(suffix));
            // Pairs each of the 21 conditions with each of the 7 restrictions. ME is also replaced
            // by case, so the "me" inside departmentid stays whole; a restriction with a capital
            // ME elsewhere would be damaged.
            for (const char *condition : conditions)
                for (const char *restriction : restrictions)
                    runs(*c, QStringLiteral("v_ss_service a"), QStringLiteral("serviceid"), QStringLiteral("serviceid desc"),
                         QString::fromUtf8(condition) + QString::fromUtf8(restriction).replace(QStringLiteral("ME"), me));
            // The two orders seeded above are in states 5 and 2, not 4, so what counts here is
            // that the server knows and allows the named columns, not what they hold.
            for (const char *fields : fieldLists)
                runs(*c, QStringLiteral("v_ss_service a"), QString::fromUtf8(fields), QStringLiteral("serviceid desc"), QStringLiteral("billstate=4"));
            for (int i = 0; i < int(std::size(combined)); ++i) {
                // The fragments start with " and", so "1=1" gives them something to follow.
                runs(*c, QStringLiteral("v_ss_service a"), QStringLiteral("serviceid"), QStringLiteral("serviceid desc"),
                     QStringLiteral("1=1") + combinedText(i, false, today(), today()));
                // Reads by line id instead of order id, with the line form of the same condition.
                // Both forms are run because they use different aliases and can fail separately.
                runs(*c, QString::fromUtf8(linesFrom), QStringLiteral("b.servicedetailid"), QStringLiteral("b.servicedetailid asc"),
                     QStringLiteral("1=1") + combinedText(i, true, today(), today()));
            }
            // The lower tabs, the viewer and the dialogs.
            const struct {
                // Passed on in this order to runs, which asks for a page and its counts of each.
                // Some entries differ just in wording, such as the order of typeflag and
                // serviceid; they are kept apart because the server is given the text itself.
                const char *table, *fields, *order, *where;
            } details[] = {
                {"v_ss_servicedetail", "*", "servicedetailid asc", "serviceid=1"},
                {"v_ss_docdetail", "*", "docdetailid asc", "serviceid=1"},
                {"v_ss_staffdetail", "*", "staffdetailid asc", "typeflag=2 and serviceid=1"},
                {"v_ss_staffdetail", "*", "staffdetailid asc", "(typeflag=2 or typeflag=3) and serviceid=1"},
                {"v_ss_staffdetail", "*", "staffdetailid asc", "serviceid=1 and typeflag=0"},
                {"ss_staffdetail", "*", "staffdetailid asc", "serviceid=1 and typeflag=2"},
                {"v_ss_goodsdetail", "*", "goodsdetailid asc", "serviceid=1 and usetype=0"},
                {"ss_goodsdetail", "*", "goodsdetailid asc", "serviceid=1"},
                {"v_ac_dispatchdetail", "*", "dispatchdetailid asc", "billtype=0 and referbilltype=0 and referbillid=1"},
                {"v_ac_dispatchdetail", "*", "dispatchdetailid asc", "billtype=1 and referbilltype=0 and referbillid=1"},
                {"v_aa_oplog", "*", "logid asc", "logflag=3 and billid=1"},
                {"v_aa_oplog", "*", "logid asc", "billid=1 and logflag=10"},
                {"v_ss_quote a", "quoteid,billcode,billstate,printqty1", "quoteid desc", "a.billstate=0"},
                {"v_ss_quotedetail", "*", "quotedetailid asc", "quoteid=1"},
                {"v_aa_chargetype", "*", "name asc", "useflag=0"},
                {"aa_invoice", "*", "name asc", "useflag=0"},
                {"aa_staff", "name,staffid", "name asc", "useflag=0 and make=1"},
                {"v_ss_service a", "serviceid,by_customerbalance,by_customer,linkman,billcode,totalqty,totalamt,examt,discamt,factamt,taxamt,"
                                   "otheramt,payamt,payamt2,chargetypeid,by_chargetype,invoiceid,by_invoice,invoiceno",
                 "serviceid desc", "billstate=4 and serviceid=1"},
            };
            for (const auto &d : details)
                runs(*c, QString::fromUtf8(d.table), QString::fromUtf8(d.fields), QString::fromUtf8(d.order), QString::fromUtf8(d.where));
        }
    }

    void combinedConditionsSelectTheOrdersTheySay()
    {
        // The two orders differ in each point the dialog can ask about, so one read per condition
        // shows both that it finds the match and that it leaves the other out.
        const auto [match, other] = matchingAndOther();
        const QString day = today();
        for (int i = 0; i < int(std::size(combined)); ++i) {
            const QString order = combinedText(i, false, day, day);
            const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"),
                                            QJsonArray{tq("0", "v_ss_service a", "serviceid", "serviceid asc", QStringLiteral("1=1") + order)});
            // Checked before the rows, since firstColumn would turn an error into an empty list
            // and the server's message would be lost.
            QVERIFY2(r.status == 200, qPrintable(order + QStringLiteral(": ") + r.error()));
            // Compares the whole list, so it fails when the match is missing, when the other order
            // slips in, and when the match comes twice.
            QVERIFY2(firstColumn(r) == QStringList{QString::number(match)}, qPrintable(order));
            const QString line = combinedText(i, true, day, day);
            // Without distinct the join would give the order once per line. With it, SQL Server
            // wants the sort column in the select list, which a.serviceid is.
            const HttpReply l = admin->call(QStringLiteral("AA_GetDataSet"),
                                            QJsonArray{tq("0", QString::fromUtf8(linesFrom), "distinct a.serviceid", "a.serviceid asc", QStringLiteral("1=1") + line)});
            QVERIFY2(l.status == 200, qPrintable(line + QStringLiteral(": ") + l.error()));
            QVERIFY2(firstColumn(l) == QStringList{QString::number(match)}, qPrintable(line));
        }
        // Every condition at once, as 全选 sends it.
        QString all = QStringLiteral("1=1");
        // The texts can simply be strung together: each brings its own " and" and encloses its
        // alternatives in brackets, so an or inside one can't loosen the others.
        for (int i = 0; i < int(std::size(combined)); ++i)
            all += combinedText(i, false, day, day);
        // Holds only while a single order meets all conditions together, which is why the match
        // carries all the values at once instead of one order per condition.
        QCOMPARE(firstColumn(admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("0", "v_ss_service a", "serviceid", "serviceid asc", all)})),
                 QStringList{QString::number(match)});
        // A range the other order's dates fall into.
        QCOMPARE(firstColumn(admin->call(QStringLiteral("AA_GetDataSet"),
                                         QJsonArray{tq("0", "v_ss_service a", "serviceid", "serviceid asc", QStringLiteral("1=1") + combinedText(4, false, "2001-01-01", "2001-01-01"))})),
                 QStringList{QString::number(other)});
    }

    void sumsAreOneRowOverEveryMatchingOrderAndNoneReadsAsZero()
    {
        // More orders than a page holds.
        db().exec(QStringLiteral("update xt_accountset set cfgvalues='2' where cfgkey='pagesize'"));
        // Five orders against a page size of 2, so a sum taken over one page would fall short of
        // the totals below.
        QList<int> ids;
        for (int i = 0; i < 5; ++i)
            ids << newOrder();
        // No condition, so it sets each order there is. The totals below are exact and would shift
        // if orders other than these five were present.
        db().exec(QStringLiteral("update ss_service set factamt=10, payamt2=4, totalqty=5"));
        db().exec(QStringLiteral("update ss_servicedetail set acreage=1.5"));
        // Paid 10 now equals factamt 10, so the first order fails a.factamt<>a.by_referpayamt and
        // four orders remain to be summed.
        db().exec(QStringLiteral("update ss_service set payamt2=10 where serviceid=?1"), {ids[0]});
        // The area lies on the lines and needs the join, which repeats an order's own columns once
        // per line. That is why the amounts are read separately: joined to two lines each, factamt
        // would add up to 80 instead of 40.
        const QJsonArray area = tq("3", "v_ss_service a left join ss_servicedetail b on a.serviceid=b.serviceid", "sum(b.acreage) as t_acreage",
                                   "a.serviceid asc", "a.factamt<>a.by_referpayamt");
        const QJsonArray money = tq("3", "v_ss_service a ", "sum(a.totalqty) as t_totalqty,sum(a.factamt) as t_factamt,sum(a.by_referpayamt) as t_by_referpayamt",
                                    "a.serviceid asc", "a.factamt<>a.by_referpayamt");
        // Four orders with two lines each at 1.5 make 12. The first order's lines would have
        // raised it to 15.
        QCOMPARE(rows(admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{area})), QJsonArray{QJsonArray{12}});
        // Four orders remain: 4 times 5 pieces is 20, 4 times 10 is 40, and 4 times 4 paid is 16.
        QCOMPARE(rows(admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{money})), (QJsonArray{QJsonArray{20, 40, 16}}));
        // Over no order: one row of zeros.
        QJsonArray none = money;
        // Index 5 is the condition in tq's order. none is a copy, so money keeps its own
        // condition.
        none[5] = QStringLiteral("serviceid<0");
        // In SQL a sum over no rows is null, so the zeros expected next have to come from the
        // server's handling of this mode.
        const HttpReply zero = admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{none});
        QCOMPARE(rows(zero), (QJsonArray{QJsonArray{0, 0, 0}}));
        const QJsonArray cols = zero.result().toObject().value(QStringLiteral("columns")).toArray();
        // Must stand before the loop: with no columns in the reply the loop would not run and the
        // type check would pass unnoticed.
        QCOMPARE(cols.size(), 3);
        // Looks at the declared type as well as the value, because a column of a sum over nothing
        // must still be announced as a number.
        for (const QJsonValue &c : cols)
            QVERIFY2(c.toObject().value(QStringLiteral("type")).toString() != QLatin1String("text"), "a sum over no order is a number");
        // A read of columns in this mode still gives one row.
        QCOMPARE(rows(admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("3", "v_ss_service a", "serviceid", "a.serviceid asc", "1=1")})).size(), 1);
    }

    void theRememberedQuickSearchFieldIsTheOperatorsOwn()
    {
        // An operator created without any window rights, which shows that remembering the field
        // does not depend on them.
        auto clerk = operatorWith({});
        const QString me = QString::number(idOf(*clerk));
        // As the calls below show, op "1" saves index and answers with it, while "0" answers with
        // what was saved. who is the operator the entry is for and is sent by the client, so it
        // can name somebody else. The window name is the same in each call, which leaves the
        // operator as the one thing that separates the entries.
        auto remember = [](TestClient &c, const QString &op, const QString &who, const QString &index) {
            return c.call(QStringLiteral("XT_RemeberQuery"), QJsonArray{TestClient::texts({op, who, "业务确认", index})});
        };
        QCOMPARE(remember(*admin, "1", "1", "3").at(0), QStringLiteral("3"));
        // Read before the clerk has saved: the answer is 0, not the 3 the administrator has just
        // stored under the same window name.
        QCOMPARE(remember(*clerk, "0", me, "0").at(0), QStringLiteral("0"));
        QCOMPARE(remember(*clerk, "1", me, "15").at(0), QStringLiteral("15"));
        // The index sent along is 0 and the answer 3, so a read returns the saved value rather
        // than echoing the request. It also shows that the clerk's 15 did not replace the
        // administrator's entry.
        QCOMPARE(remember(*admin, "0", "1", "0").at(0), QStringLiteral("3"));
        QCOMPARE(remember(*clerk, "0", me, "0").at(0), QStringLiteral("15"));
        // Nobody saves or reads another's.
        QVERIFY(remember(*clerk, "1", "1", "9").at(0) != QLatin1String("9"));
        // The answer to the clerk's attempt alone would not prove that nothing was stored; reading
        // the entry back as its owner does.
        QCOMPARE(remember(*admin, "0", "1", "0").at(0), QStringLiteral("3"));
    }
};

// Builds a main with a QCoreApplication and no GUI, so the test runs without a display. The moc
// file is included after it because a Q_OBJECT class defined in a .cpp needs its generated code in
// the same file.
QTEST_GUILESS_MAIN(TstServerOrderQueries)
#include "tst_server_orderqueries.moc"
