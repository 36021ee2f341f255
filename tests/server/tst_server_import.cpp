// Commission lines (CO_EditBill) and the data import (AA_InputData) through HTTP: the server
// ties each line to its source itself and touches no line of another source; an imported row
// maps its captions to columns, binds its values, looks names up among the rows in use and
// updates the record of an existing code.
#include "testserver.h"

#include "common/rightcodes.h"

#include <QTest>
#include <memory>

using xh::test::HttpReply;
using xh::test::TestClient;
using xh::test::TestServer;

namespace {

QJsonArray importTexts(const QStringList &items)
{
    return TestClient::texts(items);
}

// The seven arrays of CO_EditBill: header, then counts and statements of inserts, updates, deletes.
struct CoRequest {
    // The two counts stand for the two pages: slot 0 commission lines (billtype 0), slot 1
    // reward/penalty lines (billtype 1). They start at "0", so a test raises just the count it
    // needs and fills the matching list. The header holds source kind, source id and operator id.
    QStringList header, insertCounts{"0", "0"}, inserts, updateCounts{"0", "0"}, updates, deleteCounts{"0", "0"}, deletes;
    // Arrays are told apart by position alone, so an unused one is still passed in its place;
    // leaving it out would shift the ones after it.
    QJsonArray params() const
    {
        return {importTexts(header), importTexts(insertCounts), importTexts(inserts), importTexts(updateCounts), importTexts(updates), importTexts(deleteCounts),
                importTexts(deletes)};
    }
};

// An inserted line as the editor collects it; referbillid is never sent.
QStringList coInsertTexts(const QString &columns, const QString &values)
{
    // Five texts make one inserted line: column list, value list, a key condition with id 0 as the
    // line has no id yet, an empty text and the key column's name. A changed line takes four texts
    // with another layout, so this helper does not serve updates.
    return {columns, values, QStringLiteral("dispatchdetailid=0"), QString(), QStringLiteral("dispatchdetailid")};
}

} // namespace

// Qt Test runs each slot once for every row of its _data slot. A test builds a request from the
// row, sends it over HTTP as admin or clerk, then reads the server's database directly to see what
// was really stored. The server and both sessions are shared by all cases, so what a test changes
// must be undone by init().
class TstServerImport : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> srv;
    // Optional because a client needs the server's port, which is known only after initTestCase()
    // has started the server.
    std::optional<TestClient> admin;
    std::optional<TestClient> clerk;
    // Set in initTestCase(). Data rows write CLERK or OP where this id belongs, and the test puts
    // the number in before sending.
    int clerkId = 0;

    // Reads past the HTTP layer, so a check does not depend on what the reply claims. It gives a
    // null value when no row matches.
    QVariant scalar(const QString &sql) { return srv->db().scalar(sql); }
    // Sends as admin, so the third header text has to be "1", the admin's id. refusals() needs the
    // clerk's session too and therefore makes the call itself.
    HttpReply co(const CoRequest &r) { return admin->call(QStringLiteral("CO_EditBill"), r.params()); }
    // The header begins with the import type, the number of captions and the operator id. Captions
    // and values are parallel lists: value n belongs to caption n.
    HttpReply input(TestClient &c, const QStringList &header, const QStringList &captions, const QStringList &values)
    {
        return c.call(QStringLiteral("AA_InputData"), {importTexts(header), importTexts(captions), importTexts(values)});
    }

private slots:
    // One server for the whole test (signing in costs a password hash); each case starts
    // from the same rows.
    void initTestCase()
    {
        srv = std::make_unique<TestServer>();
        clerkId = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw-c"));
        admin.emplace(srv->port());
        // A login answers "0" first when it succeeds. If a check fails here, Qt Test runs none of
        // the test functions, so a broken login does not show up as many unrelated failures.
        QCOMPARE(admin->login(srv->demo().adminStaffId, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        clerk.emplace(srv->port());
        QCOMPARE(clerk->login(clerkId, QStringLiteral("pw-c")).at(0), QStringLiteral("0"));
    }
    void init()
    {
        srv->db().execScript(QStringLiteral(
            "delete from ac_dispatchdetail; delete from ss_service; delete from aa_company where companyid > 8;"
            "delete from aa_staff where staffid > 5 and loginflag = 0; delete from aa_goods; delete from aa_unit;"
            "delete from aa_department where departmentid = 9; delete from aa_staffauthority where authorityid in (5, 6);"
            "delete from xt_authoritydetail where authorityid in (5, 6); delete from xt_authority where authorityid in (5, 6);"
            "update aa_company set linkman='林科长' where companyid = 2;"
            "insert into ss_service (serviceid, billcode, billstate, customerid) values (7, 'YW7', 5, 1), (8, 'YW8', 5, 2);"
            "insert into ac_dispatchdetail (dispatchdetailid, referbilltype, referbillid, billtype, billdate, staffid, roletypeid, amt, opid) values "
            "(1, 0, 7, 0, '2017-08-01', 3, 2, 10, 1), (2, 0, 8, 0, '2017-08-01', 4, 6, 20, 1), (3, 0, 7, 1, '2017-08-01', 3, 2, -5, 1),"
            "(4, 20, 0, 1, '2017-08-02', 2, 1, 50, 1);"
            "insert into aa_unit (unitid, tablecode, name) values (1, '01', '平方米');"
            "insert into aa_department (departmentid, tablecode, name, useflag) values (9, '09', '停用部', 1);"));
    }
    void cleanupTestCase()
    {
        // Clients go before the server, so neither outlives the server it talks to.
        clerk.reset();
        admin.reset();
        srv.reset();
    }

    // New lines take the source, their page's kind and the session's operator from the server,
    // whatever the statement said.
    void newLinesAreTiedToTheirSource_data()
    {
        QTest::addColumn<QString>("sourceKind");
        QTest::addColumn<QString>("sourceId");
        // Index into the insert counts, and so the page. The stored billtype must equal it,
        // whatever billtype the statement carries.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("expected"); // referbilltype,referbillid,billtype,opid,billstate

        QTest::newRow("order, commission") << "0" << "7" << 0 << "referbilltype,billtype,billdate,staffid,roletypeid,amt"
                                           << "0,0,'2017-08-04',3,2,0" << "0,7,0,1,0";
        QTest::newRow("order, reward/penalty") << "0" << "7" << 1 << "referbilltype,billtype,billdate,staffid,roletypeid,amt"
                                               << "0,1,'2017-08-04',3,2,0" << "0,7,1,1,0";
        // The statement claims kind 20, order 8, billtype 1 and operator 5. The header says kind
        // 0, order 7 and operator 1, and slot 0 means billtype 0, so the line must be stored as
        // 0,7,0,1,0.
        QTest::newRow("order, a line claiming another order and operator")
            << "0" << "7" << 0 << "referbilltype,referbillid,billtype,billdate,staffid,roletypeid,amt,opid"
            << "20,8,1,'2017-08-04',3,2,0,5" << "0,7,0,1,0";
        // A list line belongs to no order, so its referbillid is 0. Its billstate 1 is kept as
        // sent, while the order lines above, which send none, end with 0.
        QTest::newRow("commission list, new line") << "20" << "0" << 1
                                                   << "referbilltype,billtype,billdate,staffid,roletypeid,amt,billstate"
                                                   << "20,1,'2017-08-04',4,2,0,1" << "20,0,1,1,1";
    }
    void newLinesAreTiedToTheirSource()
    {
        QFETCH(QString, sourceKind);
        QFETCH(QString, sourceId);
        QFETCH(int, slot);
        QFETCH(QString, columns);
        QFETCH(QString, values);
        QFETCH(QString, expected);
        CoRequest r;
        r.header = {sourceKind, sourceId, "1"};
        r.insertCounts[slot] = "1";
        r.inserts = coInsertTexts(columns, values);
        const HttpReply reply = co(r);
        QCOMPARE(reply.at(0), QString());
        // The highest id is the line just inserted, since init() leaves only ids 1 to 4. Joining
        // with || gives null as soon as one column is null, so a column left unset fails the
        // comparison too.
        QCOMPARE(scalar("select referbilltype || ',' || referbillid || ',' || billtype || ',' || opid || ',' || billstate "
                        "from ac_dispatchdetail order by dispatchdetailid desc limit 1")
                     .toString(),
                 expected);
    }

    // Changes and deletes reach only lines of the source and page named; the call is refused
    // as a whole and nothing changes otherwise.
    void onlyLinesOfTheSourceChange_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("isDelete");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("allowed");

        QTest::newRow("delete own commission line") << QStringList{"0", "7", "1"} << 0 << true << 1 << true;
        QTest::newRow("delete another order's line") << QStringList{"0", "7", "1"} << 0 << true << 2 << false;
        QTest::newRow("delete own line on the wrong page") << QStringList{"0", "7", "1"} << 1 << true << 1 << false;
        QTest::newRow("change another order's line") << QStringList{"0", "7", "1"} << 0 << false << 2 << false;
        QTest::newRow("change own reward/penalty line") << QStringList{"0", "7", "1"} << 1 << false << 3 << true;
        // For kind 20 the second header text is the id of the line opened, not an order's id.
        QTest::newRow("list: change the line opened") << QStringList{"20", "4", "1"} << 1 << false << 4 << true;
        QTest::newRow("list: an order's line") << QStringList{"20", "3", "1"} << 1 << false << 3 << false;
        QTest::newRow("list opened for a new line: delete a line") << QStringList{"20", "0", "1"} << 1 << true << 4 << false;
    }
    void onlyLinesOfTheSourceChange()
    {
        QFETCH(QStringList, header);
        QFETCH(int, slot);
        QFETCH(bool, isDelete);
        QFETCH(int, line);
        QFETCH(bool, allowed);
        // Takes in the order id and the amount because the change below tries to write exactly
        // these two columns.
        const QString before = scalar("select group_concat(dispatchdetailid || ':' || referbillid || ':' || amt, ';') from ac_dispatchdetail").toString();
        CoRequest r;
        r.header = header;
        if (isDelete) {
            r.deleteCounts[slot] = "1";
            r.deletes = {QStringLiteral("dispatchdetailid=%1").arg(line)};
        } else {
            r.updateCounts[slot] = "1";
            // The SET list also tries to move the line to order 8. On an allowed line this part
            // must have no effect while the amount is still written; it does not cause a refusal.
            r.updates = {QStringLiteral("amt=99,referbillid=8"), QStringLiteral("dispatchdetailid=%1").arg(line), "dispatchdetailid=0",
                         QStringLiteral("dispatchdetailid=%1").arg(line)};
        }
        const HttpReply reply = co(r);
        // A refusal also comes back with status 200. Its words are in the first text of the reply,
        // which is empty on success.
        QCOMPARE(reply.status, 200);
        const QString after = scalar("select group_concat(dispatchdetailid || ':' || referbillid || ':' || amt, ';') from ac_dispatchdetail").toString();
        if (!allowed) {
            QVERIFY2(!reply.at(0).isEmpty(), qPrintable(after));
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(reply.at(0), QString());
        const QVariant row = scalar(QStringLiteral("select referbillid || ':' || amt from ac_dispatchdetail where dispatchdetailid=%1").arg(line));
        if (isDelete)
            QVERIFY(row.isNull());
        else // the amount changed, the line stays with its source
            QCOMPARE(row.toString(), QStringLiteral("%1:99").arg(header[0] == "0" ? header[1] : "0"));
    }

    // Each line is checked as the editor makes it: its amount one number of at most four places,
    // its date a day without a time (the commission list compares the day), ids and texts as
    // such; the call is refused as a whole, naming the value, and nothing changes.
    void linesAreCheckedAsTheEditorMakesThem_data()
    {
        QTest::addColumn<QString>("sourceKind");
        QTest::addColumn<QString>("set"); // an update of line 4 (the list's own); empty: an insert
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("refusal");
        // The values follow the column list in the test below; %1 is the amount. Each bad row
        // spoils one value of this good line, so the refusal can be traced to that value.
        const QString good = QStringLiteral("20,1,'2017-08-04',4,2,%1,1");
        QTest::newRow("an amount as text") << "20" << "" << good.arg(QStringLiteral("'abc'")) << "明细第1行的金额不正确：'abc'";
        QTest::newRow("an amount of five places") << "20" << "" << good.arg(QStringLiteral("0.12345")) << "明细第1行的金额不正确：0.12345（最多保留4位小数）";
        // 1e308 is a well-formed number, so only the bound on its size refuses it. The values
        // still say kind 20 although the header says 0, which does no harm because the kind comes
        // from the header.
        QTest::newRow("an amount beyond every amount") << "0" << "" << good.arg(QStringLiteral("1e308")) << "明细第1行的金额不正确：1e308（绝对值须小于100000000000）";
        QTest::newRow("a date with a time") << "20" << "" << QStringLiteral("20,1,'2017-08-04 10:11:12',4,2,5,1")
                                            << "明细第1行的日期不正确：'2017-08-04 10:11:12'";
        QTest::newRow("a date that is none") << "0" << "" << QStringLiteral("20,1,'2017-13-04',4,2,5,1") << "明细第1行的日期不正确：'2017-13-04'";
        // The subquery would yield 4, the staff id of the good line. It is refused because an id
        // has to be a plain number, not something to evaluate.
        QTest::newRow("a staff id as an expression") << "20" << "" << QStringLiteral("20,1,'2017-08-04',(select 4),2,5,1")
                                                     << "明细第1行的员工不正确：(select 4)";
        // amt=5 alone would pass; one foreign column refuses the whole call. The message names the
        // column and no line number.
        QTest::newRow("a column of no line") << "20" << "amt=5,pwdhash='x'" << "" << "明细不能写入列：pwdhash";
        QTest::newRow("a changed amount as text") << "20" << "amt='abc'" << "" << "明细第1行的金额不正确：'abc'";
        QTest::newRow("a changed date with a time") << "20" << "billdate='2017-08-05 08:00'" << "" << "明细第1行的日期不正确：'2017-08-05 08:00'";
        QTest::newRow("a good line") << "20" << "" << good.arg(QStringLiteral("-12.5")) << "";
        // -0.0001 has exactly four places, the most allowed, and shows that negative amounts pass.
        QTest::newRow("a good change") << "20" << "amt=-0.0001,billdate='2017-08-05'" << "" << "";
    }
    void linesAreCheckedAsTheEditorMakesThem()
    {
        QFETCH(QString, sourceKind);
        QFETCH(QString, set);
        QFETCH(QString, values);
        QFETCH(QString, refusal);
        const auto lines = [&] {
            // Without coalesce a null amount would turn the whole entry into null, and
            // group_concat leaves nulls out, so the line would vanish from the snapshot.
            return scalar("select group_concat(dispatchdetailid || ':' || coalesce(amt, 'null') || ':' || billdate, ';') from ac_dispatchdetail").toString();
        };
        const QString before = lines();
        CoRequest r;
        r.header = {sourceKind, sourceKind == QLatin1String("0") ? "7" : (set.isEmpty() ? "0" : "4"), "1"};
        if (set.isEmpty()) {
            r.insertCounts[1] = "1";
            r.inserts = coInsertTexts("referbilltype,billtype,billdate,staffid,roletypeid,amt,billstate", values);
        } else {
            r.updateCounts[1] = "1";
            r.updates = {set, "dispatchdetailid=4", "dispatchdetailid=0", "dispatchdetailid=4"};
        }
        const HttpReply reply = co(r);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.at(0), refusal);
        if (!refusal.isEmpty())
            QCOMPARE(lines(), before);
        else
            QVERIFY(lines() != before);
    }

    // Who may save: the audit stage's right for orders, the list's rights for kind 20, an order
    // that exists, the session's own operator in the header.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<bool>("asClerk");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no such order") << QStringList{"0", "99", "1"} << false << "业务单不存在或已被删除！";
        QTest::newRow("unknown source kind") << QStringList{"5", "7", "1"} << false << "不支持的来源类型：5";
        QTest::newRow("order without 1000105") << QStringList{"0", "7", "CLERK"} << true << "修改提成奖惩";
        QTest::newRow("list without 1700904") << QStringList{"20", "0", "CLERK"} << true << "员工提成奖惩";
    }
    void refusals()
    {
        QFETCH(QStringList, header);
        QFETCH(bool, asClerk);
        QFETCH(QString, refusal);
        // Changes nothing in the admin's rows, which hold no placeholder.
        header.replaceInStrings(QStringLiteral("CLERK"), QString::number(clerkId));
        CoRequest r;
        r.header = header;
        r.insertCounts[0] = "1";
        r.inserts = coInsertTexts("billdate,staffid,roletypeid,amt", "'2017-08-04',3,2,0");
        const HttpReply reply = (asClerk ? *clerk : *admin).call(QStringLiteral("CO_EditBill"), r.params());
        // Looks for a part of the text only, because the data rows give just the part that
        // identifies the refusal.
        QVERIFY2(reply.at(0).contains(refusal), qPrintable(reply.at(0)));
        // 4 is the number of lines init() inserts, so the refused line was not added.
        QCOMPARE(scalar("select count(*) from ac_dispatchdetail").toInt(), 4);
    }

    // One sheet row of each type: captions (with or without "*") mapped to columns, trimmed
    // values bound as they are, names looked up among the rows in use, a new record numbered
    // in its series, an existing code updating its record.
    void importRows_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("check"); // a query of the record written
        QTest::addColumn<QString>("expected");

        // The apostrophe in the name must reach the table unchanged; the check query doubles it
        // only because it is written as an SQL literal. Area and salesman are sent as names and
        // stored as ids, 2 and 2. Type 2 sets the customer flag.
        QTest::newRow("customer, new, numbered KH")
            << "2" << QStringList{"*名称", "客户区域", "业务员", "联系电话", "信用天数"}
            << QStringList{"O'Brien 广告", "台江区", "张业务", "0591-1", "30"} << ""
            << "select tablecode||'|'||areaid||'|'||salesmanid||'|'||phone||'|'||creditdays||'|'||customer from aa_company where name='O''Brien 广告'"
            << "KH0007|2|2|0591-1|30|1";
        // The count stays at 8, so the known code changed its record and added none.
        QTest::newRow("customer, existing code updates")
            << "2" << QStringList{"编号", "*名称", "联系人"} << QStringList{"KH0002", "鼓楼区文化体育局", "新科长"} << ""
            << "select count(*)||'|'||(select linkman from aa_company where tablecode='KH0002') from aa_company" << "8|新科长";
        QTest::newRow("customer, unknown salesman")
            << "2" << QStringList{"*名称", "业务员"} << QStringList{"新客户", "不存在的人"} << "业务员“不存在的人”不存在或已停用！"
            << "select count(*) from aa_company where name='新客户'" << "0";
        // Had the name been run as SQL, companies would be gone; the count is 9, the eight kept
        // and the new one. The remark comes back letter for letter, so its subquery was not
        // evaluated either.
        QTest::newRow("customer, a value that is SQL")
            << "2" << QStringList{"*名称", "备注"} << QStringList{"x'); delete from aa_company; --", "'||(select pwdhash from aa_staff)||'"} << ""
            << "select count(*)||'|'||(select remark from aa_company where name like 'x''%') from aa_company"
            << "9|'||(select pwdhash from aa_staff)||'";
        QTest::newRow("supplier, new, numbered GY")
            << "3" << QStringList{"*名称", "厂商类别"} << QStringList{"新材料行", "材料供应商"} << ""
            << "select tablecode||'|'||providertypeid||'|'||provider||'|'||customer from aa_company where name='新材料行'" << "GY0003|1|1|0";
        // The empty 工号 is no error: the record gets the next number, 006. 女 and 是 are both stored
        // as 1, and 2017/8/4 is stored as 2017-08-04.
        QTest::newRow("staff with department, sex and flags")
            << "0" << QStringList{"工号", "*姓名", "部门", "性别", "设计员标志", "底薪", "入职日期"}
            << QStringList{"", "钱新", "设计部", "女", "是", "3000", "2017/8/4"} << ""
            << "select tablecode||'|'||departmentid||'|'||sex||'|'||design||'|'||absepay||'|'||entrydate from aa_staff where name='钱新'"
            << "006|2|1|1|3000|2017-08-04";
        // init() inserts this department with useflag 1. The row exists, yet it is refused in the
        // same words as a name that is not there.
        QTest::newRow("staff, a stopped department")
            << "0" << QStringList{"*姓名", "部门"} << QStringList{"孙停", "停用部"} << "部门“停用部”不存在或已停用！"
            << "select count(*) from aa_staff where name='孙停'" << "0";
        QTest::newRow("product with unit and calculation type")
            << "1" << QStringList{"*编号", "*名称", "单位", "计算方式", "参考售价", "条码"}
            << QStringList{"CP9001", "写真纸", "平方米", "面积x数量x单价", "12.5", "690001"} << ""
            << "select tablecode||'|'||unitid||'|'||calctype||'|'||sprice||'|'||barcode from aa_goods where name='写真纸'"
            << "CP9001|1|2|12.5|690001";
        QTest::newRow("product, a number that is none")
            << "1" << QStringList{"*编号", "*名称", "参考售价"} << QStringList{"CP9002", "喷绘布", "十元"} << "参考售价“十元”不是有效的数字！"
            << "select count(*) from aa_goods where tablecode='CP9002'" << "0";
        // An unknown caption refuses the row; it is not skipped with the rest imported.
        QTest::newRow("a caption of no field") << "2" << QStringList{"*名称", "密码"} << QStringList{"甲", "x"} << "不能导入的字段：密码"
                                               << "select count(*) from aa_company where name='甲'" << "0";
        QTest::newRow("an empty name") << "2" << QStringList{"*名称"} << QStringList{""} << "“*名称”为空：带*号的为必选字段，请填写后重新导入！"
                                       << "select count(*) from aa_company" << "8";
    }
    void importRows()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, values);
        QFETCH(QString, error);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        const HttpReply reply =
            input(*admin, {type, QString::number(captions.size()), "1", "2", "1"}, captions, values);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.at(0), error);
        // Runs after refusals as well, where the query counts the records that must not have
        // appeared.
        QCOMPARE(scalar(check).toString(), expected);
    }

    // A row without a field the wizard marks "*" (编号 and 名称 of a product, 姓名 of a staff
    // member, 名称 of a partner), or with it empty or blank, is refused naming the column (the
    // wizard names the sheet row before it), whether or not its caption carries the "*", and
    // nothing of it is stored: no product numbered in its series, no existing record changed.
    void rowsWithoutTheirRequiredFieldsAreRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("field");
        // A product's code is not made up by the server, unlike the 工号 of a staff member or the 编号
        // of a partner, which may be left out.
        QTest::newRow("product without its code") << "1" << QStringList{"*名称", "单位"} << QStringList{"写真纸", "平方米"} << "编号";
        QTest::newRow("product with a blank code") << "1" << QStringList{"*编号", "*名称"} << QStringList{"  ", "喷绘布"} << "编号";
        QTest::newRow("product without its name") << "1" << QStringList{"*编号", "参考售价"} << QStringList{"CP9001", "12"} << "名称";
        QTest::newRow("product, the code's caption without its star") << "1" << QStringList{"编号", "名称"} << QStringList{"", "灯片"} << "编号";
        QTest::newRow("staff without a name") << "0" << QStringList{"工号", "部门"} << QStringList{"099", "设计部"} << "姓名";
        // The code alone would find the record, but an update needs the name as well, so the new
        // linkman must not be stored.
        QTest::newRow("customer of an existing code without a name") << "2" << QStringList{"编号", "联系人"} << QStringList{"KH0002", "新科长"}
                                                                   << "名称";
        QTest::newRow("supplier with an empty name") << "3" << QStringList{"*名称", "联系人"} << QStringList{"", "何老板"} << "名称";
    }
    void rowsWithoutTheirRequiredFieldsAreRefused()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, values);
        QFETCH(QString, field);
        // Joins every column of the three tables a row could be written to, ordered by the first
        // column, so an added record and a changed field both alter the text.
        const auto master = [this] {
            QString out;
            for (const char *table : {"aa_goods", "aa_staff", "aa_company"})
                for (const QVariantList &row : srv->db().query(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(table))).rows)
                    for (const QVariant &v : row)
                        out += v.toString() + QLatin1Char('|');
            return out;
        };
        const QString before = master();
        const HttpReply reply = input(*admin, {type, QString::number(captions.size()), "1", "7", "1"}, captions, values);
        QCOMPARE(reply.status, 200);
        // The message shows the field with its star even when the caption was sent without one or
        // not at all.
        QCOMPARE(reply.at(0), QStringLiteral("“*%1”为空：带*号的为必选字段，请填写后重新导入！").arg(field));
        QCOMPARE(master(), before);
    }

    // The request itself: the operator is the session's, the counts agree, the restriction of
    // the menu holds on the server.
    void importRequestRefusals_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<QString>("refusal");
        // The header announces 3 fields while the test sends one caption and one value. The clerk
        // has no add right here, as the last row shows, so the count is refused before rights are
        // looked at; the same holds for the type in the next row.
        QTest::newRow("count does not match") << QStringList{"2", "3", "OP", "2", "1"} << false << "字段数与字段名、值的个数不符";
        QTest::newRow("stocktake is no server type") << QStringList{"8", "1", "OP", "2", "1"} << false << "不支持的导入类别：8";
        QTest::newRow("restriction 2001802") << QStringList{"2", "1", "OP", "2", "1"} << true << "数据导入中取消【限制】权限";
        QTest::newRow("no add right") << QStringList{"2", "1", "OP", "2", "1"} << false << "客户目录中添加【新增】权限";
    }
    void importRequestRefusals()
    {
        QFETCH(QStringList, header);
        QFETCH(bool, restricted);
        QFETCH(QString, refusal);
        // 2001802 is a restriction: being in the operator's group, it takes the import away
        // instead of granting it. Without this group the same header is refused for the missing
        // add right.
        if (restricted)
            srv->db().execScript(QStringLiteral("insert into xt_authority (authorityid, name) values (5, '限制导入');"
                                                "insert into xt_authoritydetail (authorityid, tablecode) values (5, '2001802'), (5, '0101104');"
                                                "insert into aa_staffauthority (staffid, authorityid) values (%1, 5);")
                                     .arg(clerkId));
        header.replaceInStrings(QStringLiteral("OP"), QString::number(clerkId));
        const HttpReply reply = input(*clerk, header, {"*名称"}, {"新客户"});
        QVERIFY2(reply.at(0).contains(refusal), qPrintable(reply.at(0)));
        QCOMPARE(scalar("select count(*) from aa_company where name='新客户'").toInt(), 0);
    }

    // 默认外协价 is no value an operator under 查看外协价格 may set: a product sheet giving it is
    // refused in the words that ask to lift the restriction, and the product is not added; the
    // same sheet without it is imported. An operator the restriction does not hold imports it.
    void theOutsourcingPriceRestrictionHoldsForTheImport_data()
    {
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<bool>("withOutPrice");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("restricted, 默认外协价 given")
            << true << true << "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->其它->查看外协价格中取消【限制】权限！";
        QTest::newRow("restricted, no 默认外协价") << true << false << "";
        QTest::newRow("unrestricted, 默认外协价 given") << false << true << "";
    }
    void theOutsourcingPriceRestrictionHoldsForTheImport()
    {
        QFETCH(bool, restricted);
        QFETCH(bool, withOutPrice);
        QFETCH(QString, refusal);
        using xh::rights::right;
        srv->db().exec(QStringLiteral("insert into xt_authority (authorityid, name) values (6, '产品导入')"));
        // The add right is given in every case, so a refusal can come only from the restriction.
        QStringList codes{right("产品目录", "新增").text()};
        if (restricted)
            codes << xh::rights::restriction("查看外协价格").text();
        for (const QString &code : codes)
            srv->db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (6, ?1)"), {code});
        srv->db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, 6)"), {clerkId});
        // Caption and value are added in pairs below, and the header takes its count from the
        // captions, so the request itself stays valid.
        QStringList captions{"*编号", "*名称"}, values{"CP9100", "外协灯箱"};
        if (withOutPrice) {
            captions << "默认外协价";
            values << "35";
        }
        const HttpReply reply = input(*clerk, {"1", QString::number(captions.size()), QString::number(clerkId), "2", "1"}, captions, values);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.at(0), refusal);
        QCOMPARE(scalar("select count(*) from aa_goods where tablecode='CP9100'").toInt(), refusal.isEmpty() ? 1 : 0);
        // The price is checked only where it was sent and accepted.
        if (refusal.isEmpty() && withOutPrice)
            QCOMPARE(scalar("select outprice from aa_goods where tablecode='CP9100'").toDouble(), 35.0);
    }

    // Another operator's id in the header is refused as a whole.
    void anotherOperatorIsRefused()
    {
        const HttpReply reply = input(*admin, {"2", "1", QString::number(clerkId), "2", "1"}, {"*名称"}, {"新客户"});
        // Accepts a refusal by status or by text; what matters is the next check, that no company
        // was added.
        QVERIFY(reply.status != 200 || !reply.at(0).isEmpty());
        QCOMPARE(scalar("select count(*) from aa_company where name='新客户'").toInt(), 0);
    }
};

// Starts the test with a QCoreApplication: the event loop is there for the network, and no display
// is needed.
QTEST_GUILESS_MAIN(TstServerImport)
#include "tst_server_import.moc"
