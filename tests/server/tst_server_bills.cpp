// Bill saves, audits and deletions, master records with details, category trees and
// the dataset dispatch, through real HTTP against a fresh data folder. The bill kind
// under test is registered on the running server the way a subsystem registers its own.
#include "testserver.h"

#include "bills/registries.h"
#include "common/packedfile.h"
#include "testday.h"

#include <QUuid>

#include <QTest>

using namespace xh::test;
using xh::server::BillKind;
using xh::server::DetailSlot;

// Checks what each request answers and what it leaves in the database. A test sends positional
// arrays of text through the client, then reads the tables directly through srv->db(), so a wrong
// reply and a wrong row are both caught. init() builds a new server, a small header and line table
// and a logged-in administrator before every test and data row, and cleanup() drops them, so
// expected numbers such as a first code ending in 0001 hold in whatever order the tests run. Slots
// ending in _data feed rows to the test of the same name.
class TstServerBills : public QObject {
    Q_OBJECT

private:
    // Owns the running server and, through db(), the database the checks read. It is declared
    // before the client, so that even without cleanup() the client would be destroyed first.
    std::unique_ptr<TestServer> srv;
    // Logged in as operator 1 by init(). Requests sent through it have to name operator 1 as well,
    // since one naming another operator is refused with 403.
    std::unique_ptr<TestClient> admin;

    // Request fields travel as text, numbers included, which is why the tests turn ids into
    // strings before they put them in an array.
    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }
    // Fills the place of a change array that has no entries. The places are positional, so an
    // empty one is still sent.
    static QJsonValue null() { return QJsonValue(QJsonValue::Null); }

    // A null value becomes 0 here, so null and a stored 0 look the same. A test that has to tell
    // them apart asks the variant itself with isNull(), as the unaudit check on empid does.
    int scalarInt(const QString &sql) { return srv->db().scalar(sql).toInt(); }
    // A null value comes back as an empty text, so comparing with a non-empty text also proves
    // that a value was there.
    QString scalarText(const QString &sql) { return srv->db().scalar(sql).toString(); }
    // Puts a bill's lines into one text that a single comparison can check. The inner select
    // orders by lineid before the outer one joins, so the lines of newBill() read "喷绘布:2.5,写真:1".
    // A bill without lines gives an empty text, because group_concat over no rows is null.
    QString lines(int bill)
    {
        return scalarText(QStringLiteral("select group_concat(goodsname || ':' || qty, ',') from "
                                         "(select goodsname, qty from tb_line where billid=%1 order by lineid)").arg(bill));
    }
    // A header of AA_EditBill for the test kind.
    QJsonArray header(const QString &mode, int id, const QString &cols, const QString &vals, const QString &audit = "0")
    {
        // The first two fields name the kind that init() registers. Mode "1" adds a bill from a
        // column list and a value list, "2" changes one with vals as its SET list, and "0" leaves
        // the header alone. The "1" after vals is the operator and has to match the session; the
        // audit flag follows it.
        return arr({"90", "1", mode, QString::number(id), "billid", cols, vals, "1", audit, "0", "1"});
    }
    // Takes seven parameters in a fixed order: the header, then a count array and a change array
    // for added, for changed and for deleted lines. An added line takes five texts (columns,
    // values, key condition, an empty text, key name), a changed line four and a deleted line one,
    // so a count has to agree with the length of the array after it.
    HttpReply save(const QJsonArray &params) { return admin->call(QStringLiteral("AA_EditBill"), params); }
    // Saves a bill with two lines and returns its id. The header names operator 99 on purpose: the
    // bill must still end up with operator 1, which the first test checks. The empty billcode asks
    // the server for the next code of the series, and the billid 0 in each line stands for the id
    // the new header is about to get.
    int newBill()
    {
        const HttpReply r = save({header("1", 0, "billcode,billdate,opid,remark", "'','2026-03-09',99,'first'"),
                                  arr({"2"}),
                                  arr({"billid,goodsname,qty", "0,'喷绘布',2.5", "lineid=0", "", "lineid",
                                       "billid,goodsname,qty", "0,'写真',1", "lineid=0", "", "lineid"}),
                                  arr({"0"}), null(), arr({"0"}), null()});
        // QVERIFY expands to a return without a value, which a method returning int can't contain.
        // Stopping the whole run also keeps later checks from working on a bill that doesn't
        // exist.
        if (!r.at(0).isEmpty())
            qFatal("new bill refused: %s", qPrintable(r.at(0)));
        // The answer is a pair: the refusal text, empty on success, and the bill's id.
        return r.at(1).toInt();
    }

private slots:
    // Runs before every test function and every data row. The order matters: the tables must exist
    // before a request reaches the kind that uses them, and the client needs the port of a server
    // that is already running. If a check in here fails, Qt Test doesn't run the test itself.
    void init()
    {
        srv = std::make_unique<TestServer>();
        // The update ties row 7 of the bill configuration to tb_bill, matching the series given to
        // the kind below. Both tables use a plain integer primary key, so SQLite numbers rows from
        // 1 in the new tables and goes on from the highest key present.
        srv->db().execScript(QStringLiteral(
            "create table tb_bill (billid integer primary key, billcode text, billdate datetime, opid integer, "
            "billstate integer default 0, empid integer, empdate datetime, remark text);"
            "create table tb_line (lineid integer primary key, billid integer, goodsname text, qty numeric);"
            "update xt_billconfig set tablename='tb_bill' where billconfigid=7;"));
        // Tells the generic bill code which tables and keys to work on; the server needs no code
        // of its own for this kind.
        BillKind k;
        k.name = QStringLiteral("测试单");
        k.headerTable = QStringLiteral("tb_bill");
        k.headerKey = QStringLiteral("billid");
        // Names the line table, its own key and the column that points to the header. With this
        // single slot the count arrays of the kind hold one number; a kind with two slots, such as
        // the settings kind 100, sends two.
        k.details = {{QStringLiteral("tb_line"), QStringLiteral("lineid"), QStringLiteral("billid")}};
        // The same 7 as the billconfigid updated above and as the first field XT_CreateBill is
        // called with in billCodes(). If they differed, the code shown in advance and the code
        // given at the save would come from different series.
        k.codeSeries = 7;
        // Log entries of this kind are stored under flag 3, which the first test uses to find them
        // in v_aa_oplog.
        k.logFlag = 3;
        // The kind is registered twice because two methods look it up: AA_EditBill by the pair 90
        // and 1, SO_EditBill by 90 alone.
        srv->server().registries().bills.addEditBill(90, 1, k);
        srv->server().registries().bills.addSoBill(90, k);
        // Action 5 leaves a visible mark in remark, so a test can prove that this function ran for
        // the right bill. It writes through the connection in the bill context instead of opening
        // another. No other action number is registered, so 6 can serve as the unknown one.
        srv->server().registries().bills.addSoAction(90, 5, [](xh::server::BillContext &bc, const QStringList &, const xh::server::ChangeArrays &) {
            bc.db.exec(QStringLiteral("update tb_bill set remark='moved' where billid=?1"), {bc.billId});
        });
        // The port is read from the running server, so the server has to be made first. A login
        // that succeeds answers "0" in its first field.
        admin = std::make_unique<TestClient>(srv->port());
        QCOMPARE(admin->login(1, AdminPassword).at(0), QStringLiteral("0"));
    }
    // Qt Test calls this after a failed test too, so a failure doesn't leave a server behind for
    // the next one.
    void cleanup()
    {
        // The client goes first, while the server it is connected to still exists.
        admin.reset();
        srv.reset();
    }

    void newBillThenEditWithEveryKindOfLineChange()
    {
        const int id = newBill();
        QVERIFY(id > 0);
        QCOMPARE(lines(id), QStringLiteral("喷绘布:2.5,写真:1"));
        // The bill belongs to the session's operator and got a code of its series.
        QCOMPARE(scalarInt(QStringLiteral("select opid from tb_bill where billid=%1").arg(id)), 1);
        // The day in the expected code comes from testDay(), not from the 2026-03-09 sent as
        // billdate. The number is 0001 because this is the first bill of the series in a new data
        // folder.
        QCOMPARE(scalarText(QStringLiteral("select billcode from tb_bill where billid=%1").arg(id)),
                 QStringLiteral("YW") + xh::test::testDay().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001"));
        // The table holds just this bill's two lines, added one after the other in one save, so
        // the smallest key is the first line and the next key the second.
        const int first = scalarInt(QStringLiteral("select min(lineid) from tb_line"));
        const int second = first + 1;
        // One request adds a line, changes the first and deletes the second, so all three kinds of
        // change are tried in a single save. The doubled quotes are SQL escaping: 6''x3'' has to
        // be stored as 6'x3', which shows that the value list is read as SQL literals and not
        // split at every quote.
        const HttpReply r = save({header("2", id, "", "remark='second'"),
                                  arr({"1"}), arr({"billid,goodsname,qty", "0,'门头 6''x3''',3", "lineid=0", "", "lineid"}),
                                  arr({"1"}), arr({"qty=4", QStringLiteral("lineid=%1").arg(first), "lineid=0", QStringLiteral("lineid=%1").arg(first)}),
                                  arr({"1"}), arr({QStringLiteral("lineid=%1").arg(second)})});
        // Compares the whole array and not single fields, so an extra or missing element in the
        // answer fails as well.
        QCOMPARE(r.array(), arr({"", QString::number(id)}));
        // The first line keeps its key and its place with the quantity 4, the second is gone, and
        // the added line has a higher key than the first and so comes last.
        QCOMPARE(lines(id), QStringLiteral("喷绘布:4,门头 6'x3':3"));
        QCOMPARE(scalarText(QStringLiteral("select remark from tb_bill where billid=%1").arg(id)), QStringLiteral("second"));
        // One separator means two joined entries: one for the new bill and one for the edit. A
        // save that logged nothing, or logged twice, would change the count.
        QCOMPARE(scalarText(QStringLiteral("select group_concat(opcontent, '|') from v_aa_oplog where logflag=3 and billid=%1").arg(id)).count(QLatin1Char('|')), 1);
    }

    // A bill code belongs to one bill. Two entry forms shown the same next code both send it:
    // the later save gets the next number. A code typed into an editor that another bill holds
    // is refused; a free one is kept, in an entry form as in an editor.
    void billCodes_data()
    {
        QTest::addColumn<QString>("secondSave"); // "new": an entry form's save; "editor": a SET list of a saved bill
        QTest::addColumn<QString>("code");       // {shown}: the next code both forms showed; {first}: the first bill's code
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("kept"); // the second bill's code after the save: {next}, {own} (as it was) or the text
        // Traced: both forms show a code ending in 0001, the first save takes it, and the second
        // sends the same text, is not refused and ends up with 0002.
        QTest::newRow("two entry forms shown the same next code") << "new" << "{shown}" << "" << "{next}";
        // A code typed into an editor is a deliberate choice, so it is refused and not quietly
        // replaced. The bill being edited has to keep the code it had before.
        QTest::newRow("editor: the code of another bill typed") << "editor" << "{first}" << "单据编号已存在，请重新输入！" << "{own}";
        QTest::newRow("editor: a free code typed") << "editor" << "自编-07" << "" << "自编-07";
        QTest::newRow("entry form: a free code typed") << "new" << "自编-08" << "" << "自编-08";
    }
    void billCodes()
    {
        QFETCH(QString, secondSave);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        QFETCH(QString, kept);
        // Asking for the next code stores no bill. The first save below sends the same code and
        // keeps it, so showing a code doesn't use it up.
        const QString shown = admin->call(QStringLiteral("XT_CreateBill"), QJsonArray{arr({"7", "0", "1"})}).at(0);
        const QString day = xh::test::testDay().toString(QStringLiteral("yyyyMMdd"));
        QCOMPARE(shown, QStringLiteral("YW") + day + QStringLiteral("0001"));
        // Saves a header without lines, all three counts being 0, because only the code matters
        // here. An empty argument leaves the choice of the code to the server.
        const auto saveNew = [&](const QString &billcode) {
            return save({header("1", 0, "billcode,billdate,opid", QStringLiteral("'%1','2026-03-09',1").arg(billcode)), arr({"0"}), null(),
                         arr({"0"}), null(), arr({"0"}), null()});
        };
        const HttpReply first = saveNew(shown);
        QCOMPARE(first.at(0), QString());
        const QString firstCode = scalarText(QStringLiteral("select billcode from tb_bill where billid=%1").arg(first.at(1)));
        QCOMPARE(firstCode, shown);
        // QString::replace changes the text in place, so it works on a copy and leaves the fetched
        // column as it was. A row without a placeholder, such as 自编-07, passes through unchanged.
        const QString typed = QString(code).replace(QStringLiteral("{shown}"), shown).replace(QStringLiteral("{first}"), firstCode);
        HttpReply second;
        QString own;
        if (secondSave == QLatin1String("new")) {
            second = saveNew(typed);
        } else {
            // The editor rows need a second bill that is already saved. It is made with an empty
            // code, so the server picks one, and that code is remembered as {own} before the edit
            // tries to change it.
            const HttpReply made = saveNew(QString());
            own = scalarText(QStringLiteral("select billcode from tb_bill where billid=%1").arg(made.at(1)));
            second = save({header("2", made.at(1).toInt(), "", QStringLiteral("billcode='%1'").arg(typed)), arr({"0"}), null(), arr({"0"}),
                           null(), arr({"0"}), null()});
            // The edit answers with the id of its bill even when the code is refused, unlike a new
            // bill that fails, which answers 0.
            QCOMPARE(second.at(1), made.at(1));
        }
        QCOMPARE(second.at(0), refusal);
        // After an editor's refusal the bill is still there, and its id is in the answer. A
        // refused new save would have no bill to look up, so 0 is used, which matches no row.
        const int id = secondSave == QLatin1String("new") && !refusal.isEmpty() ? 0 : second.at(1).toInt();
        const QString expected = QString(kept)
                                     .replace(QStringLiteral("{next}"), QStringLiteral("YW") + day + QStringLiteral("0002"))
                                     .replace(QStringLiteral("{own}"), own);
        QCOMPARE(scalarText(QStringLiteral("select billcode from tb_bill where billid=%1").arg(id)), expected);
        // Looks over the whole table and not just the two bills compared above: no code may occur
        // on more than one row, whichever way it got there.
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from (select billcode from tb_bill group by billcode having count(*) > 1)")), 0);
    }

    void aFailingStatementLeavesEverythingAsItWas()
    {
        const int id = newBill();
        const QString before = lines(id);
        // The bad column comes last on purpose. By then the header change and two valid lines have
        // had their turn, so the checks below pass only if the whole save is undone and not just
        // the failing statement.
        const HttpReply r = save({header("2", id, "", "remark='changed'"),
                                  arr({"3"}),
                                  arr({"billid,goodsname,qty", "0,'a',1", "lineid=0", "", "lineid",
                                       "billid,goodsname,qty", "0,'b',1", "lineid=0", "", "lineid",
                                       "billid,nosuchcolumn", "0,1", "lineid=0", "", "lineid"}),
                                  arr({"0"}), null(), arr({"0"}), null()});
        // A statement that fails inside a save is reported as a text in a normal reply, so a
        // caller has to look at the first field and not at the HTTP status.
        QCOMPARE(r.status, 200);
        QVERIFY(!r.at(0).isEmpty());
        // An edit that fails still names the bill it was meant for; the failing new bill further
        // down answers 0 instead.
        QCOMPARE(r.at(1), QString::number(id));
        QCOMPARE(lines(id), before);
        QCOMPARE(scalarText(QStringLiteral("select remark from tb_bill where billid=%1").arg(id)), QStringLiteral("first"));
        // A new bill that fails answers id 0 and leaves no header behind.
        const int bills = scalarInt(QStringLiteral("select count(*) from tb_bill"));
        const HttpReply n = save({header("1", 0, "billcode,remark", "'','x'"), arr({"1"}),
                                  arr({"billid,nosuchcolumn", "0,1", "lineid=0", "", "lineid"}), arr({"0"}), null(), arr({"0"}), null()});
        QVERIFY(!n.at(0).isEmpty());
        QCOMPARE(n.at(1), QStringLiteral("0"));
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from tb_bill")), bills);
    }

    void linesOfAnotherBillAreOutOfReach()
    {
        // Both bills get two lines, which gives the expected numbers below: two lines left on the
        // second bill and four in the whole table.
        const int a = newBill();
        const int b = newBill();
        const int lineOfB = scalarInt(QStringLiteral("select min(lineid) from tb_line where billid=%1").arg(b));
        // The request names the first bill but asks to delete a line of the second. Mode "0"
        // leaves the header alone, so the deletion is the one thing there is to refuse.
        const HttpReply r = save({header("0", a, "", ""), arr({"0"}), null(), arr({"0"}), null(), arr({"1"}),
                                  arr({QStringLiteral("lineid=%1").arg(lineOfB)})});
        QVERIFY(!r.at(0).isEmpty());
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from tb_line where billid=%1").arg(b)), 2);
        // A condition that is not "key=id" is refused rather than run.
        const HttpReply w = save({header("0", a, "", ""), arr({"0"}), null(), arr({"0"}), null(), arr({"1"}), arr({"lineid>0"})});
        // Run as SQL, lineid>0 would match all four lines of both bills, so the count of 4 below
        // shows that none of them was touched.
        QVERIFY(!w.at(0).isEmpty());
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from tb_line")), 4);
    }

    void auditUnauditAndDelete()
    {
        const int id = newBill();
        const QString sid = QString::number(id);
        // List audit: header unchanged, audit flag set, no change arrays.
        HttpReply r = save({arr({"90", "1", "0", sid, "billid", "", "", "1", "1", "0", "0"}), null(), null(), null(), null(), null(), null()});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarInt(QStringLiteral("select billstate from tb_bill where billid=%1").arg(id)), 1);
        // The audit also records who did it: empid takes the operator of the session. Unauditing
        // has to clear it again, which is checked further down.
        QCOMPARE(scalarInt(QStringLiteral("select empid from tb_bill where billid=%1").arg(id)), 1);
        // An audited bill refuses change and deletion.
        r = save({header("2", id, "", "remark='late'"), arr({"0"}), null(), arr({"0"}), null(), arr({"0"}), null()});
        QCOMPARE(r.at(0), QStringLiteral("测试单已审核，不能修改！"));
        // For AA_NoPassDelBill the second field chooses the operation: "1" deletes the bill and
        // "0" takes the audit back. The bill's id and the operator stand at the end.
        r = admin->call(QStringLiteral("AA_NoPassDelBill"), QJsonArray{arr({"90", "1", "1", sid, "1"})});
        QCOMPARE(r.at(0), QStringLiteral("测试单已审核，不能删除！"));
        // A refusal text alone doesn't prove that nothing happened, so the row is counted as well.
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from tb_bill where billid=%1").arg(id)), 1);
        // Unaudit, then delete takes the lines along.
        r = admin->call(QStringLiteral("AA_NoPassDelBill"), QJsonArray{arr({"90", "0", "1", sid, "1"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarInt(QStringLiteral("select billstate from tb_bill where billid=%1").arg(id)), 0);
        // Asks for null directly, because scalarInt() would give 0 both for a cleared field and
        // for a stored 0.
        QVERIFY(srv->db().scalar(QStringLiteral("select empid from tb_bill where billid=%1").arg(id)).isNull());
        // The same request a second time: the bill is now back in state 0, so there is no audit
        // left to undo and the request is refused.
        r = admin->call(QStringLiteral("AA_NoPassDelBill"), QJsonArray{arr({"90", "0", "1", sid, "1"})});
        QCOMPARE(r.at(0), QStringLiteral("测试单未审核，不能反审核！"));
        r = admin->call(QStringLiteral("AA_NoPassDelBill"), QJsonArray{arr({"90", "1", "1", sid, "1"})});
        QCOMPARE(r.at(0), QString());
        // The delete request names just the header. The lines go because the kind's detail slot
        // says which table and column belong to it.
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from tb_line where billid=%1").arg(id)), 0);
        // The log is read by the id of a bill that no longer exists, so its entries have to
        // outlive the bill.
        QVERIFY(scalarText(QStringLiteral("select group_concat(opcontent) from aa_oplog where billid=%1").arg(id)).contains(QStringLiteral("删除单据")));
    }

    void unknownKindsAndActionsAreRefused()
    {
        // Nothing is registered under 77 and 7. The refusal names the pair it looked for, and the
        // id answered is 0, since no bill was reached.
        HttpReply r = save({arr({"77", "7", "1", "0", "x", "a", "1", "1", "0", "0", "0"}), null(), null(), null(), null(), null(), null()});
        QCOMPARE(r.at(0), QStringLiteral("不支持的单据类型：77/7"));
        QCOMPARE(r.at(1), QStringLiteral("0"));
        const int id = newBill();
        // In this request the fifth field is the action and the sixth the bill. The kind is found
        // by the 90 alone, as init() registered it for this method.
        r = admin->call(QStringLiteral("SO_EditBill"), {arr({"90", "0", "", "", "5", QString::number(id), "0", "1"}), null(), null(), null(), null(), null(), null()});
        QCOMPARE(r.at(0), QString());
        // The text "moved" can come only from the function registered for action 5, so it proves
        // that the call reached it with the right bill id.
        QCOMPARE(scalarText(QStringLiteral("select remark from tb_bill where billid=%1").arg(id)), QStringLiteral("moved"));
        r = admin->call(QStringLiteral("SO_EditBill"), {arr({"90", "0", "", "", "6", QString::number(id), "0", "1"}), null(), null(), null(), null(), null(), null()});
        QCOMPARE(r.at(0), QStringLiteral("服务器尚未提供此操作：6"));
        // Here the kind is known and just the action is not, so the answer keeps the bill's id,
        // where an unknown kind answers 0.
        QCOMPARE(r.at(1), QString::number(id));
    }

    void settingsAreSavedByAdministratorsOnly()
    {
        // The settings are saved through the same method as bills, as kind 100 and 0, with no
        // header key, columns or values. Its changes go to two tables, so each count array below
        // holds two numbers, first for xt_accountset and then for xt_billconfig.
        const QJsonArray h = arr({"100", "0", "0", "0", "", "", "", "1", "0", "0", "2"});
        // The counts "1","1" split the eight texts of the change array into two groups of four:
        // one row of the account set table, then one of the bill configuration.
        HttpReply r = save({h, arr({"0", "0"}), null(), arr({"1", "1"}),
                            arr({"cfgvalues='25'", "accountsetid=1", "accountsetid=0", "accountsetid=1",
                                 "departmentlimit=1,example='CD-2009-12-03-0001'", "billconfigid=4", "billconfigid=0", "billconfigid=4"}),
                            arr({"0", "0"}), null()});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarText(QStringLiteral("select cfgvalues from xt_accountset where accountsetid=1")), QStringLiteral("25"));
        QCOMPARE(scalarInt(QStringLiteral("select departmentlimit from xt_billconfig where billconfigid=4")), 1);
        // Setting rows are never added.
        r = save({h, arr({"1", "0"}), arr({"cfgkey,cfgvalues", "'x','1'", "accountsetid=0", "", "accountsetid"}), arr({"0", "0"}), null(), arr({"0", "0"}), null()});
        QVERIFY(!r.at(0).isEmpty());
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c(srv->port());
        c.login(clerk, QStringLiteral("pw2"));
        // The clerk's own id stands in the operator field, so the request passes the check of the
        // operator and is refused for the missing right, which is what this test is about.
        r = c.call(QStringLiteral("AA_EditBill"), {arr({"100", "0", "0", "0", "", "", "", QString::number(clerk), "0", "0", "2"}), arr({"0", "0"}), null(),
                                                   arr({"1", "0"}), arr({"cfgvalues='5'", "accountsetid=1", "accountsetid=0", "accountsetid=1"}), arr({"0", "0"}), null()});
        QVERIFY(r.at(0).startsWith(QStringLiteral("操作被阻止！")));
        // Still the 25 saved by the administrator, not the 5 the clerk sent.
        QCOMPARE(scalarText(QStringLiteral("select cfgvalues from xt_accountset where accountsetid=1")), QStringLiteral("25"));
    }

    void staffRecordWithDetailsAndAutomaticCode()
    {
        const QJsonArray control = arr({"0", "0", "2"});
        // The record lists four columns but three values: tablecode comes last and is left for the
        // server to fill. The count arrays follow the order of the two detail tables, so "0","1"
        // adds nothing to aa_staffauthority and one row to aa_staffdepartment.
        HttpReply r = admin->call(QStringLiteral("AA_MutliTB"),
                                  {control, arr({"1", "3", "1"}),
                                   arr({"aa_staff", "name,namecode,loginflag,tablecode", "'新员工','XYG',-1", "tablecode='NO'", "编号", "staffid", "0"}),
                                   null(), arr({"aa_staffauthority", "aa_staffdepartment"}),
                                   arr({"0", "1"}), arr({"departmentid", "3", "staffdepartmentid=0", "", "staffdepartmentid"}),
                                   arr({"0", "0"}), null(), arr({"0", "0"}), null()});
        QCOMPARE(r.at(0), QString());
        const int staff = r.at(1).toInt();
        QCOMPARE(scalarText(QStringLiteral("select tablecode from aa_staff where staffid=%1").arg(staff)), QStringLiteral("006"));
        // The request sends -1 for a set flag, while the table has to hold 1, so the value is
        // converted on the way in.
        QCOMPARE(scalarInt(QStringLiteral("select loginflag from aa_staff where staffid=%1").arg(staff)), 1);
        QCOMPARE(scalarInt(QStringLiteral("select departmentid from aa_staffdepartment where staffid=%1").arg(staff)), 3);
        // A code that is taken is refused with the caption.
        r = admin->call(QStringLiteral("AA_MutliTB"),
                        {control, arr({"0", "3", "1"}), arr({"aa_staff", "name,tablecode", "'重复','006'", "tablecode='006'", "编号", "staffid", "0"}),
                         null(), arr({}), arr({}), null(), arr({}), null(), arr({}), null()});
        // The refusal begins with the caption 编号 sent in the request, so the wording follows the
        // field name the caller gives.
        QCOMPARE(r.at(0), QStringLiteral("编号已存在，请重新输入！"));
        // Only an administrator hands out permission groups.
        const int clerk = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw2"));
        TestClient c(srv->port());
        c.login(clerk, QStringLiteral("pw2"));
        const QString me = QString::number(clerk);
        // The clerk edits their own record and tries to join permission group 1. The operator
        // field is truthful, so what stops the request is the missing administrator right.
        r = c.call(QStringLiteral("AA_MutliTB"),
                   {arr({"1", "0", "1"}), arr({"0", "4", me}), null(),
                    arr({"aa_staff", "", QStringLiteral("staffid=%1").arg(clerk), "staffid<0", QStringLiteral("staffid=%1").arg(clerk), "staffid", me}),
                    arr({"aa_staffauthority"}), arr({"1"}), arr({"authorityid", "1", "staffauthorityid=0", "", "staffauthorityid"}),
                    arr({"0"}), null(), arr({"0"}), null()});
        QVERIFY(r.at(0).startsWith(QStringLiteral("操作被阻止！")));
        QCOMPARE(r.at(1), me);
        // Nothing was added to the clerk's groups; a check made after the insert without undoing
        // it would show up here.
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_staffauthority where staffid=%1").arg(clerk)), 0);
    }

    void quickAddWithAutomaticCode_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("expected");
        // The test adds the codes KH0041 and 0099. The next customer code has to be KH0042: one
        // more than the highest number behind the prefix, with the code that has no prefix left
        // out of the count.
        QTest::newRow("customer after KH0041") << "1" << "customer" << "KH0042";
        // The customer rows the test adds must not affect this series: the supplier goes on from
        // GY0002 to GY0003.
        QTest::newRow("supplier after the demo's GY0002") << "2" << "provider" << "GY0003";
    }
    void quickAddWithAutomaticCode()
    {
        QFETCH(QString, series);
        QFETCH(QString, flag);
        QFETCH(QString, expected);
        // KH0041 lies well above the demo's last customer code, so a next code made by counting
        // rows would differ from KH0042. 0099 checks that a larger number without the prefix
        // doesn't raise the series.
        srv->db().exec(QStringLiteral("insert into aa_company (tablecode, name, customer) values ('KH0041', '老客户', 1), ('0099', '无前缀', 1)"));
        // The code left empty arrives as a column without a value.
        const HttpReply r = admin->call(QStringLiteral("AA_Insert2"),
                                        QJsonArray{arr({"aa_company", "name," + flag + ",tablecode", "'新单位',1", "companyid<0", "编号", "companyid", "1", series, "1"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarText(QStringLiteral("select tablecode from aa_company where companyid=%1").arg(r.at(1))), expected);
        // The flag column differs by row (customer or provider), so this shows that the new
        // company was stored as the right sort and not just under the right code.
        QCOMPARE(scalarInt(QStringLiteral("select %1 from aa_company where companyid=%2").arg(flag, r.at(1))), 1);
    }

    void customerWithAddressesThroughMutliTB()
    {
        // The addresses are sent with companyid 0 because the customer has no id yet. Both have to
        // be stored under the new id, which the count of 2 further down proves.
        HttpReply r = admin->call(QStringLiteral("AA_MutliTB"),
                                  {arr({"0", "0", "1"}), arr({"1", "1", "1"}),
                                   arr({"aa_company", "name,namecode,customer,disc,tablecode", "'光明广告','GMGG',-1,1", "tablecode=''", "编号", "companyid", "0"}),
                                   QJsonValue(QJsonValue::Null), arr({"aa_companyadr"}),
                                   arr({"2"}), arr({"companyid,name,namecode,useflag", "0,'福州市五四路1号','FZSWSL1H',0", "companyadrid=0", "", "companyadrid",
                                                    "companyid,name,namecode,useflag", "0,'福州市八一七路2号','',0", "companyadrid=0", "", "companyadrid"}),
                                   arr({"0"}), QJsonValue(QJsonValue::Null), arr({"0"}), QJsonValue(QJsonValue::Null)});
        QCOMPARE(r.at(0), QString());
        const QString id = r.at(1);
        QCOMPARE(scalarText(QStringLiteral("select tablecode from aa_company where companyid=") + id), QStringLiteral("KH0007")); // after the demo's six customers
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_companyadr where companyid=") + id), 2);
        // Reads the customer back through the dataset dispatch and not from the table, so it also
        // shows that the new row fulfils the conditions of the list view.
        r = admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", "v_aa_customerlist a", "a.companyid,a.name,a.by_area", "a.tablecode asc", "1", "a.companyid=" + id})});
        QCOMPARE(r.result().toObject().value(QStringLiteral("rows")).toArray().size(), 1);
        // Deleting the customer takes its addresses along.
        r = admin->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"aa_company", "companyid=" + id})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_companyadr where companyid=") + id), 0);
    }

    void categoryTreeWithLevelCodes()
    {
        // Adds one category and returns its id. With an empty code the text qav2016 goes into the
        // condition and the last field stays empty, so the server picks the code; otherwise the
        // typed code stands in both places. A refusal is printed and not checked here, because a
        // lambda that returns a value can't use QCOMPARE.
        auto add = [&](const QString &name, int parent, const QString &code) {
            const HttpReply r = admin->call(QStringLiteral("AA_Tree1"),
                                            {0, arr({"aa_goodstype", QStringLiteral("'%1','',%2").arg(name).arg(parent),
                                                     QStringLiteral("tablecode='%1'").arg(code.isEmpty() ? QStringLiteral("qav2016") : code),
                                                     "goodstypeid", QString::number(parent), code})});
            if (!r.at(0).isEmpty())
                qWarning("%s", qPrintable(r.at(0)));
            return r.at(1).toInt();
        };
        // Builds a chain of three levels and one separate top category. The separate one is needed
        // to show that a search below the first branch doesn't pick up its sibling.
        const int top = add(QStringLiteral("喷绘"), -1, QString());
        const int mid = add(QStringLiteral("户外"), top, QString());
        const int leaf = add(QStringLiteral("高精度"), mid, QStringLiteral("X1"));
        const int other = add(QStringLiteral("写真"), -1, QString());
        // An id of 0 would mean that an add was refused; the warning printed by the lambda then
        // tells why.
        QVERIFY(top && mid && leaf && other);
        // No code was sent for this category. 0101 is what the first child of the first top
        // category has to get.
        QCOMPARE(scalarText(QStringLiteral("select tablecode from aa_goodstype where goodstypeid=%1").arg(mid)), QStringLiteral("0101"));
        // Every descendant's levelcode begins with its ancestor's; siblings don't share theirs.
        const QString topLevel = scalarText(QStringLiteral("select levelcode from aa_goodstype where goodstypeid=%1").arg(top));
        // The search by prefix must find the category itself, its child and its grandchild, three
        // rows in all. A fourth would mean that the separate top category shares the prefix.
        HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"),
                                  QJsonArray{arr({"0", "aa_goodstype", "goodstypeid", "tablecode asc", "1", QStringLiteral("levelcode like '%1%'").arg(topLevel)})});
        QCOMPARE(r.result().toObject().value(QStringLiteral("rows")).toArray().size(), 3);
        // The leaf was given the typed code X1, which says nothing about its place, so the parent
        // is checked by id.
        QCOMPARE(scalarInt(QStringLiteral("select parentid from aa_goodstype where goodstypeid=%1").arg(leaf)), mid);
        // A taken code is refused; a rename keeps the code.
        r = admin->call(QStringLiteral("AA_Tree1"), {0, arr({"aa_goodstype", "'又一个','',-1", "tablecode='X1'", "goodstypeid", "-1", "X1"})});
        QCOMPARE(r.at(0), QStringLiteral("编号已存在，请重新输入！"));
        r = admin->call(QStringLiteral("AA_Tree1"), {1, arr({"0", "aa_goodstype", "name='户外广告',namecode='HWGG'", "'qav2016'", "goodstypeid",
                                                            QString::number(mid), QString::number(top)})});
        QCOMPARE(r.at(0), QString());
        // Joins name and code into one text, so a single comparison shows that the name changed
        // and the code 0101 stayed.
        QCOMPARE(scalarText(QStringLiteral("select name || tablecode from aa_goodstype where goodstypeid=%1").arg(mid)), QStringLiteral("户外广告0101"));
        // Only category tables are served; op 2 empties the table.
        r = admin->call(QStringLiteral("AA_Tree1"), {2, arr({"aa_staff"})});
        QVERIFY(!r.at(0).isEmpty());
        // The refusal matters most here: op 2 empties a whole table, so the staff rows are counted
        // to show that they are still there.
        QVERIFY(scalarInt(QStringLiteral("select count(*) from aa_staff")) > 0);
        r = admin->call(QStringLiteral("AA_Tree1"), {2, arr({"aa_goodstype"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_goodstype")), 0);
    }

    // A customer category that customers use is not deleted (they would keep an id that
    // names nothing); an unused one is.
    void customerCategoryInUseIsNotDeleted()
    {
        // Takes a category from the demo data that some customer really has. The check after it
        // stops the test if there is none, since id 0 would make the refusal below meaningless.
        const int used = scalarInt(QStringLiteral("select customertypeid from aa_company where customertypeid is not null limit 1"));
        QVERIFY(used > 0);
        HttpReply r = admin->call(QStringLiteral("AA_Delete1"),
                                  QJsonArray{arr({"aa_customertype", QStringLiteral("customertypeid=%1").arg(used)})});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), QStringLiteral("该客户分类已有客户使用，不能删除！"));
        QCOMPARE(r.at(1), QStringLiteral("0"));
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_customertype where customertypeid=%1").arg(used)), 1);
        // The whole table at once: refused as well, nothing deleted.
        const int before = scalarInt(QStringLiteral("select count(*) from aa_customertype"));
        // Op 2 takes no id, so the rule has to look at the whole table: one category in use is
        // enough to refuse, and the unused ones stay too.
        r = admin->call(QStringLiteral("AA_Tree1"), {2, arr({"aa_customertype"})});
        QCOMPARE(r.at(0), QStringLiteral("该客户分类已有客户使用，不能删除！"));
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_customertype")), before);
        // A category nobody uses goes.
        r = admin->call(QStringLiteral("AA_Tree1"), {0, arr({"aa_customertype", "'闲置分类','',-1", "tablecode='qav2016'", "customertypeid", "-1", ""})});
        QCOMPARE(r.at(0), QString());
        // The id of the new category, which no customer can refer to yet, so the rule has no
        // reason to hold back its deletion.
        const QString spare = r.at(1);
        r = admin->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"aa_customertype", "customertypeid=" + spare})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_customertype where customertypeid=") + spare), 0);
    }

    void datasetsForTheProvider()
    {
        // A dataset takes two steps: a call prepares it, and provider() then fetches the rows and
        // columns in a request of its own. Here the prepared set has 30 columns and no rows.
        HttpReply r = admin->call(QStringLiteral("TT_Tmp"), {QJsonArray()});
        QCOMPARE(r.status, 200);
        r = admin->provider();
        QCOMPARE(r.result().toObject().value(QStringLiteral("rows")).toArray().size(), 0);
        QCOMPARE(r.result().toObject().value(QStringLiteral("columns")).toArray().size(), 30);
        // Print and report datasets come from registered builders; unknown ones are refused clearly.
        r = admin->call(QStringLiteral("PR_Print"), QJsonArray{arr({"5", "9", "0", "1", "", "1"})});
        QCOMPARE(r.status, 400);
        QCOMPARE(r.error(), QStringLiteral("不支持的打印类型：5/9/0"));
        // A refused print prepares nothing, so the second step finds no dataset and answers 404.
        QCOMPARE(admin->provider().status, 404);
        // Registers a builder while the server is running, after which the very request refused
        // above succeeds. Index 3 of the arguments is the fourth field of the request, here "1",
        // so the row returned is the staff member with id 1.
        srv->server().registries().datasets.addPrint(5, 9, 0, [](xh::server::DatasetRequest &req) {
            return req.db.query(QStringLiteral("select name as 开单人 from aa_staff where staffid=?1"), {req.args.value(3).toInt()});
        });
        r = admin->call(QStringLiteral("PR_Print"), QJsonArray{arr({"5", "9", "0", "1", "", "1"})});
        QCOMPARE(r.status, 200);
        r = admin->provider();
        QCOMPARE(r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0).toString(), QStringLiteral("系统管理员"));
        r = admin->call(QStringLiteral("RE_AllReport"), QJsonArray{arr({"999", "0", "", "", "", "", "0", "0"})});
        QCOMPARE(r.status, 400);
    }

    // A print job's data sets need the 打印 of a window that prints the kind (an entry form's
    // or a list's), checked by the server for an operator without it: refused with the list's
    // words before anything is read or counted; another kind's right does not do; with the
    // right the bill comes and is counted. A request of bill 0 of a bill kind (the style
    // designer's) holds no bill and needs none; a list print (the open items) always does.
    void printJobsNeedAPrintRight()
    {
        // The three bills share the id 7001 but lie in different tables, so a print that read the
        // wrong table would not be noticed by the id alone; the separate counters tell them apart.
        // Group 6 starts without any rights.
        srv->db().execScript(QStringLiteral(
            "insert into pp_order (orderid, billcode, billdate, opid, providerid) values (7001, 'CG7001', '2026-05-02', 1, 1);"
            "insert into st_inout (inoutid, billcode, billtype, billdate, opid) values (7001, 'RK7001', 1, '2026-05-02', 1);"
            "insert into ss_service (serviceid, billcode, billdate, opid, customerid) values (7001, 'YW7001', '2026-05-02', 1, 1);"
            "insert into xt_authority (authorityid, name) values (6, '打印组');"));
        const int op = srv->addOperator(QStringLiteral("打印员"), QStringLiteral("pw-p"));
        srv->db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, 6)"), {op});
        TestClient clerk(srv->port());
        QCOMPARE(clerk.login(op, QStringLiteral("pw-p")).at(0), QStringLiteral("0"));
        // Adds a right to the operator's group while the clerk is already logged in. It has to
        // count from the next request on, so rights kept from the time of the login would fail
        // this test.
        const auto grant = [&](const char *code) {
            srv->db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (6, ?1)"), {QString::fromLatin1(code)});
        };
        // Sends the clerk's own id as the operator, so a 403 here comes from the missing right and
        // not from a wrong operator.
        const auto print = [&](const char *flag1, const char *flag2, const char *bill) {
            return clerk.call(QStringLiteral("PR_Print"), QJsonArray{arr({flag1, flag2, "0", bill, "", QString::number(op)})});
        };
        // Fetches the dataset prepared by the print just before, so it has to be called after that
        // print and before the next one.
        const auto rows = [&] { return clerk.provider().result().toObject().value(QStringLiteral("rows")).toArray().size(); };
        struct Case {
            const char *flag1, *flag2, *bill;
            const char *counter; // the bill's print count; empty for a list print
            const char *right;   // a code of a window that prints the kind
            const char *place, *action;
        };
        const Case cases[] = {
            {"0", "0", "7001", "select printqty from pp_order where orderid=7001", "1400207", "采购管理->采购订单查询", "打印"},
            {"2", "1", "7001", "select printqty from st_inout where inoutid=7001", "1500307", "仓库管理->出入库查询", "打印"},
            {"5", "0", "7001", "select printqty1 from ss_service where serviceid=7001", "0700112", "业务查询", "打印"},
            {"7", "1", "0", "", "1601407", "账款管理->未结应收应付", "打印"},
        };
        const char *otherKind = "1300107"; // 外协查询's 打印 prints none of these
        // Granted before the loop, so the very first refusal is already that of an operator who
        // may print something, only not this kind.
        grant(otherKind);
        // The rights pile up from case to case. By the fourth case the clerk holds 1300107,
        // 1400207, 1500307 and 0700112 and must still be refused until 1601407 is added.
        for (const Case &c : cases) {
            const QString what = QStringLiteral("%1/%2").arg(QLatin1String(c.flag1), QLatin1String(c.flag2));
            const QString counter = QString::fromLatin1(c.counter);
            HttpReply r = print(c.flag1, c.flag2, c.bill);
            QVERIFY2(r.status == 403, qPrintable(what));
            QCOMPARE(r.error(), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->%1中添加【%2】权限！")
                                    .arg(QString::fromUtf8(c.place), QString::fromUtf8(c.action)));
            QCOMPARE(clerk.provider().status, 404);
            if (!counter.isEmpty()) {
                // The refused request must not count as a print, so the right has to be checked
                // before the counter is raised.
                QCOMPARE(scalarInt(counter), 0);
                // The designer's request of no bill: nothing of a bill, no right asked.
                r = print(c.flag1, c.flag2, "0");
                QVERIFY2(r.status == 200, qPrintable(what));
                // A request without a bill is answered with an empty set and not an error, so the
                // columns are available without any data.
                QCOMPARE(rows(), 0);
            }
            grant(c.right);
            r = print(c.flag1, c.flag2, c.bill);
            QVERIFY2(r.status == 200, qPrintable(what + QLatin1Char(' ') + r.error()));
            QVERIFY2(rows() > 0, qPrintable(what));
            // Exactly 1 after three requests: the refused one and the one without a bill left the
            // counter at 0, and just the last one raised it.
            if (!counter.isEmpty())
                QCOMPARE(scalarInt(counter), 1);
        }
        // The administrator holds every right.
        QCOMPARE(admin->call(QStringLiteral("PR_Print"), QJsonArray{arr({"0", "2", "0", "7001", "", "1"})}).status, 200);
    }

    void packedFilesRoundTripAndForeignNamesAreRefused()
    {
        // 5000 bytes of a running pattern that goes through all byte values, zero included, so a
        // step that treats the content as text would damage it.
        QByteArray picture(5000, '\0');
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7);
        const QByteArray packed = xh::PackFileStream(picture);
        // The file travels as a JSON array of numbers from 0 to 255. Where char is signed, a byte
        // such as 0xFF would turn into -1 without the cast to uchar.
        QJsonArray bytes;
        for (char c : packed)
            bytes.append(int(uchar(c)));
        // The client chooses the stored name: a UUID in braces and upper case with the ending
        // .zipx. The names refused further down differ from this form.
        const QString name = QUuid::createUuid().toString().toUpper() + QStringLiteral(".zipx");
        // The second field of the request chooses the operation: "0" stores a file with its
        // record, and "2" deletes the record given by id.
        auto doc = [&](const QString &op, const QString &cols, const QString &vals, const QString &newName, const QString &id, const QJsonArray &b) {
            return admin->call(QStringLiteral("AA_Doc"), {arr({"0", op, cols, vals, newName, "", id, "3", "1"}), b, QJsonArray()});
        };
        HttpReply r = doc("0", "opid,filename,filetype,filesize,staffid,filepath,remark,username",
                          QStringLiteral("1,'工牌.jpg','.jpg',5000,3,'%1','',''").arg(name), name, "0", bytes);
        QCOMPARE(r.at(0), QString());
        const QString id = r.at(1);
        QCOMPARE(scalarInt(QStringLiteral("select staffid from aa_staffpic where staffpicid=%1").arg(id)), 3);
        r = admin->call(QStringLiteral("AA_RecFile"), QJsonArray{arr({"0", name})});
        // file() is an optional. If the reply were no file, the substitute text would fail the
        // comparison below, where reading an empty optional would be undefined.
        const QByteArray received = r.file().value_or("not a file");
        QCOMPARE(received, packed);
        QCOMPARE(xh::UnpackFileStream(received), picture);
        // Names of any other form are refused, for storing and for reading.
        for (const QString &bad : {QStringLiteral("../x.zipx"), QStringLiteral("a.exe"), QStringLiteral("{../../etc}.zipx")}) {
            r = doc("0", "staffid,filepath", QStringLiteral("3,'%1'").arg(bad), bad, "0", bytes);
            QVERIFY2(!r.at(0).isEmpty(), qPrintable(bad));
            // Storing under a bad name answers with a text, while reading one is refused as a call
            // with 400, so the two need different checks.
            QCOMPARE(admin->call(QStringLiteral("AA_RecFile"), QJsonArray{arr({"0", bad})}).status, 400);
        }
        // A packed file whose length field lies is refused and leaves nothing behind.
        QJsonArray lying = bytes;
        // Only the first byte is changed; the rest stays the packed file that was accepted above,
        // so the refusal is due to this byte.
        lying[0] = 0xFF;
        const QString other = QUuid::createUuid().toString().toUpper() + QStringLiteral(".zipx");
        r = doc("0", "staffid,filepath", QStringLiteral("3,'%1'").arg(other), other, "0", lying);
        QVERIFY(!r.at(0).isEmpty());
        // A name of the right form without a file behind it answers with an empty file, not an
        // error. The comparison with an optional holding an empty array tells this from a reply
        // that is no file at all.
        QCOMPARE(admin->call(QStringLiteral("AA_RecFile"), QJsonArray{arr({"0", other})}).file(), std::optional<QByteArray>(QByteArray()));
        // Just the first upload has a record. None of the refused ones, for their names or for
        // their content, left a row.
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_staffpic")), 1);
        // Deleting the record removes its file.
        r = doc("2", "", "", "", id, QJsonArray());
        QCOMPARE(r.at(0), QString());
        QCOMPARE(admin->call(QStringLiteral("AA_RecFile"), QJsonArray{arr({"0", name})}).file(), std::optional<QByteArray>(QByteArray()));
    }

    void warehousesOfAProduct()
    {
        // Only products and warehouses that exist.
        HttpReply r = admin->call(QStringLiteral("AA_InsertStore"), QJsonArray{arr({"0", "7", "2", "1"})});
        // Neither the product nor the warehouse exists at this point, and the text names the
        // product, so the product is checked first.
        QCOMPARE(r.at(0), QStringLiteral("产品不存在或已被删除！"));
        srv->db().execScript(QStringLiteral("insert into aa_goods (goodsid, tablecode, name) values (7, 'CP0007', '易拉宝');"));
        r = admin->call(QStringLiteral("AA_InsertStore"), QJsonArray{arr({"0", "7", "2", "1"})});
        QCOMPARE(r.at(0), QStringLiteral("仓库不存在或已被删除！"));
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_partstore")), 0);
        srv->db().execScript(QStringLiteral("insert into aa_store (storeid, name) values (2, '材料仓');"));
        r = admin->call(QStringLiteral("AA_InsertStore"), QJsonArray{arr({"0", "7", "2", "1"})});
        QCOMPARE(r.at(0), QString());
        // Adding the same warehouse again is accepted but must not add a second row, as the count
        // of 1 below shows.
        r = admin->call(QStringLiteral("AA_InsertStore"), QJsonArray{arr({"0", "7", "2", "1"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_partstore where goodsid=7")), 1);
        // The stock is set directly in the table, because the test needs a product that is not at
        // zero and no bill is saved here to move stock.
        srv->db().exec(QStringLiteral("update aa_partstore set stock=3 where goodsid=7"));
        r = admin->call(QStringLiteral("AA_InsertStore"), QJsonArray{arr({"1", "7", "2", "1"})});
        QCOMPARE(r.at(0), QStringLiteral("只有当库存为零时才能删除！"));
        srv->db().exec(QStringLiteral("update aa_partstore set stock=0 where goodsid=7"));
        // The first field "1" removes the warehouse from the product. The same request was refused
        // while the stock was 3 and passes now that it is 0.
        r = admin->call(QStringLiteral("AA_InsertStore"), QJsonArray{arr({"1", "7", "2", "1"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from aa_partstore where goodsid=7")), 0);
    }

    // A request naming another operator than the session's is refused as a call (403), also by
    // the methods that answer their own refusals as a text in a reply; a refusal of what it asks
    // stays such an answer (200).
    void anotherOperatorIsRefusedAsACall_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The same text is expected from both methods, so the operator check has to answer alike
        // wherever it is met.
        const QString other = QStringLiteral("操作被拒绝：请求中的操作员与当前登录的操作员不符！");
        // Here and in the next row the requests differ in the last field alone, the operator. With
        // "2" the call itself is refused; with "1", the session's own operator, it gets as far as
        // the state of the bill.
        QTest::newRow("unaudit, another operator") << "AA_NoPassDelBill" << QStringList{"90", "0", "1", "{bill}", "2"} << 403 << other;
        QTest::newRow("unaudit, a bill not audited") << "AA_NoPassDelBill" << QStringList{"90", "0", "1", "{bill}", "1"} << 200
                                                     << "测试单未审核，不能反审核！";
        QTest::newRow("import, another operator") << "AA_InputData" << QStringList{"20", "0", "2", "1", "0"} << 403 << other;
    }
    void anotherOperatorIsRefusedAsACall()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, request);
        QFETCH(int, status);
        QFETCH(QString, text);
        // Made anew for each row and never audited, which is why the unaudit request with the
        // right operator is refused for the bill's state.
        const int bill = newBill();
        // The data rows are written before any bill exists, so they hold a mark that is replaced
        // here. A row without the mark, such as the import, stays as it is.
        request.replaceInStrings(QStringLiteral("{bill}"), QString::number(bill));
        const HttpReply r = admin->call(method, QJsonArray{arr(request)});
        QCOMPARE(r.status, status);
        // The text is found in different places: in the first field of an ordinary reply, or in
        // the error of a refused call.
        QCOMPARE(status == 200 ? r.at(0) : r.error(), text);
        QCOMPARE(scalarInt(QStringLiteral("select count(*) from tb_bill where billid=%1").arg(bill)), 1);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code that Q_OBJECT needs when the class is declared in a .cpp.
QTEST_GUILESS_MAIN(TstServerBills)
#include "tst_server_bills.moc"
