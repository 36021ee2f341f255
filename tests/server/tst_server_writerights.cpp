// The generic writes (AA_Insert1, AA_Insert2, AA_Update1, AA_Delete1, AA_MutliTB, AA_Tree1,
// AA_Doc, AA_BigFld) through HTTP, as a hostile operator sends them by hand: a table that no
// row of the server's rights table (sql/writerights.h) lets the method reach is refused
// whoever asks, and a listed one only under the right its windows test, in the rows its
// writer may reach. The walk over the schema needs no list of tables: a table added tomorrow
// is refused until its row says who may write it.
#include "orderfixture.h"

#include "common/packedfile.h"
#include "sql/writerights.h"

#include <QDir>
#include <QFile>
#include <QUuid>

using namespace xh::test;

namespace {

// The name is unique per call, so pictures stored by different tests never share a file. Only the
// GUID part is upper-cased; the extension stays in lower case.
QString storedName()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
}

// A write that got to run its statement: it succeeded, or its statement failed on the data.
bool reached(const HttpReply &r)
{
    // An empty text is success, and the two prefixes are what a statement reports after it was run
    // and failed. Any other text counts as a refusal. So does a status other than 200, which is
    // why tablesNoRightGuardsAreRefused compares the status by itself first.
    const QString text = r.at(0);
    return r.status == 200 && (text.isEmpty() || text.startsWith(QStringLiteral("保存失败")) || text.startsWith(QStringLiteral("SQL语句错误")));
}

} // namespace

// The tests share one running server, one database and the ids and files made in initTestCase, so
// a test that removes shared rows has to put them back. Most checks follow one pattern: take
// state(), send the request as some operator, then compare both the reply and state() again,
// because a refusal in words could still have left a change behind.
class TstServerWriteRights : public QObject, public OrderFixture {
    Q_OBJECT

    int hidden = 0;    // an order of department 2, which the clerk may not see
    // Both ids are filled in by initTestCase. The pair lets a test tell a refusal for want of a
    // right from one for want of sight of the order.
    int visible = 0;   // an order of department 1
    // Names of files that lie on disk and are also recorded in ss_docdetail, aa_goodspic and
    // aa_staffpic, so that both the row and the file can be checked after an attempt.
    QString orderFile, goodsFile, staffFile;
    std::unique_ptr<TestClient> clerk; // two browse rights, restricted to department 1

    QString filePath(const QString &name) const { return QDir(srv->dataDir()).filePath(QStringLiteral("files/1/") + name); }
    void storeFile(const QString &name)
    {
        // The directory may not exist before the first file is stored, and opening a file does not
        // create it.
        QDir().mkpath(QFileInfo(filePath(name)).absolutePath());
        QFile f(filePath(name));
        // QVERIFY returns from this helper alone: on failure the test is marked as failed, but the
        // caller goes on with its next line.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content is arbitrary, since the tests look at whether the file exists and not at
        // what is in it.
        f.write(xh::PackFileStream(QByteArray(64, 'x')));
    }
    QString state()
    {
        // The listed tables are added to what the fixture's everything() returns. A table that
        // neither covers could change without a before and after comparison noticing, so extend
        // the list when a new case aims at another table.
        return everything() + rowsOf({"aa_goodspic", "aa_staffpic", "aa_linkman", "aa_companyadr", "aa_staff", "aa_company", "oa_callboard",
                                      "aa_customertype", "aa_staffdepartment", "aa_staffauthority"});
    }
    QString me(TestClient &c) { return QString::number(idOf(c)); }
    QJsonArray withMe(TestClient &c, QJsonArray params)
    {
        // The data functions cannot know the id of an operator who is created later, so they write
        // {me} and {hidden}, and the values go in just before sending. With id 9, "staffid={me}"
        // becomes "staffid=9". Strings inside the nested arrays are replaced; top-level nulls and
        // numbers pass through untouched, and so do items that are no strings.
        for (QJsonValueRef v : params)
            if (v.isArray()) {
                QJsonArray a = v.toArray();
                for (QJsonValueRef item : a)
                    if (item.isString())
                        item = item.toString().replace(QStringLiteral("{me}"), me(c)).replace(QStringLiteral("{hidden}"), QString::number(hidden));
                // toArray() gave a copy, so the changed array has to be assigned back through the
                // reference or the placeholders would be sent as they are.
                v = a;
            }
        return params;
    }
    static QJsonArray bytes(const QByteArray &b)
    {
        // File content travels as a JSON array of numbers. The cast to uchar matters where char is
        // signed: the byte 0xFF must go out as 255, not as -1.
        QJsonArray a;
        for (char c : b)
            a.append(int(uchar(c)));
        return a;
    }

private slots:
    void initTestCase()
    {
        // The server and its database have to be up before db(), srv or operatorWith can be used,
        // so this comes first.
        start();
        // The second argument is the department: 2 puts the order out of the clerk's reach, 1
        // within it.
        hidden = orderIn(3, 2);
        visible = orderIn(2, 1);
        orderFile = storedName();
        goodsFile = storedName();
        staffFile = storedName();
        storeFile(orderFile);
        storeFile(goodsFile);
        storeFile(staffFile);
        // Each guarded table gets at least one row that the refused requests would hit. Without it
        // a delete or update that slipped through would change nothing, and the comparison of
        // states would pass for the wrong reason. The id 1 is fixed because the cases name
        // dispatchdetailid=1.
        db().exec(QStringLiteral("insert into ac_dispatchdetail (dispatchdetailid, referbilltype, referbillid, staffid, amt) values (1, 0, ?1, 2, 10)"),
                  {hidden});
        db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, 0, 2)"), {hidden});
        db().exec(QStringLiteral("insert into ss_goodsdetail (serviceid, usetype, goodsid, qty) values (?1, 0, 4, 3)"), {hidden});
        db().exec(QStringLiteral("insert into ss_docdetail (serviceid, opid, filename) values (?1, 1, ?2)"), {hidden, orderFile});
        // The uploader is operator 1, not the clerk, so that a takeover through opid={me} would
        // show, and storedFilesFollowTheirOwnersAndUploaders can expect "1" to remain.
        db().exec(QStringLiteral("insert into aa_goodspic (goodsid, opid, filename) values (4, 1, ?1)"), {goodsFile});
        db().exec(QStringLiteral("insert into aa_staffpic (staffid, opid, filename) values (2, 1, ?1)"), {staffFile});
        db().exec(QStringLiteral("insert into aa_linkman (companyid, name, phone) values (1, '张三', '1')"));
        // The second list is the departments he is restricted to. Department 1 alone makes the
        // visible order his to see and the hidden one not.
        clerk = operatorWith({"0100103", "1100103"}, {1});
    }
    void cleanupTestCase()
    {
        // The client is released while the server it talks to is still running.
        clerk.reset();
        stop();
    }

    // What the operator sent: rows of tables no right guards, of orders he may not see.
    void tablesNoRightGuardsAreRefused_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        // These methods take a single array of strings as their only parameter, so each case is
        // wrapped once more.
        const auto one = [](const QStringList &a) { return QJsonArray{arr(a)}; };
        // The update rows give the table, the assignments and the condition, and repeat the
        // condition in the fifth place. Row 1 was inserted for the hidden order, so the case
        // covers both a table without a guard and an order out of sight.
        QTest::newRow("a commission line rewritten")
            << "AA_Update1" << one({"ac_dispatchdetail", "amt=99999,staffid=4", "dispatchdetailid=1", "", "dispatchdetailid=1"});
        // The insert rows give the table, the columns, the values and, last, the key column. Here
        // the clerk tries to credit himself with 500 on an order he may not see.
        QTest::newRow("a commission line added")
            << "AA_Insert1" << one({"ac_dispatchdetail", "referbilltype,referbillid,staffid,amt", "0,{hidden},{me},500", "", "", "dispatchdetailid"});
        QTest::newRow("commission lines deleted") << "AA_Delete1" << one({"ac_dispatchdetail", "referbillid={hidden}"});
        QTest::newRow("an order's staff taken over")
            << "AA_Update1" << one({"ss_staffdetail", "staffid={me}", "serviceid={hidden}", "", "serviceid={hidden}"});
        QTest::newRow("an order's staff deleted") << "AA_Delete1" << one({"ss_staffdetail", "serviceid={hidden}"});
        QTest::newRow("an order's materials") << "AA_Update1" << one({"ss_goodsdetail", "qty=0", "serviceid={hidden}", "", "serviceid={hidden}"});
        QTest::newRow("an order's materials deleted") << "AA_Delete1" << one({"ss_goodsdetail", "serviceid={hidden}"});
        QTest::newRow("a product picture taken over") << "AA_Update1" << one({"aa_goodspic", "opid={me}", "goodsid=4", "", "goodsid=4"});
        // The stored name is what ties a row to its file, so a rewritten one would make the record
        // point at another file.
        QTest::newRow("a product picture's stored name")
            << "AA_Update1" << one({"aa_goodspic", "filename='{00000000-0000-0000-0000-000000000000}.zipx'", "goodsid=4", "", "goodsid=4"});
        QTest::newRow("product pictures deleted") << "AA_Delete1" << one({"aa_goodspic", "goodsid=4"});
        QTest::newRow("a staff picture taken over") << "AA_Update1" << one({"aa_staffpic", "opid={me}", "staffid=2", "", "staffid=2"});
        QTest::newRow("staff pictures deleted") << "AA_Delete1" << one({"aa_staffpic", "staffid=2"});
        QTest::newRow("a contact person") << "AA_Update1" << one({"aa_linkman", "phone='110'", "companyid=1", "", "companyid=1"});
        QTest::newRow("contact persons deleted") << "AA_Delete1" << one({"aa_linkman", "companyid=1"});
        QTest::newRow("an order's pictures deleted") << "AA_Delete1" << one({"ss_docdetail", "serviceid={hidden}"});
        QTest::newRow("an order's picture taken over") << "AA_Update1" << one({"ss_docdetail", "opid={me}", "serviceid={hidden}", "", "serviceid={hidden}"});
        QTest::newRow("an order's picture's stored name")
            << "AA_Update1" << one({"ss_docdetail", "filename='x.zipx'", "serviceid={hidden}", "", "serviceid={hidden}"});
        QTest::newRow("a partner's address added") << "AA_Insert1" << one({"aa_companyadr", "companyid,name", "1,'后门'", "", "", "companyadrid"});
        // The row is his own, and legitimateWritesNeedTheirWindowsRights shows that he may set
        // idlemin there. What is refused here is the column, not the row.
        QTest::newRow("a staff member's base pay") << "AA_Update1" << one({"aa_staff", "absepay=99999", "staffid={me}", "", "staffid={me}"});
        QTest::newRow("a customer deleted") << "AA_Delete1" << one({"aa_company", "companyid=1"});
        QTest::newRow("a customer's discount") << "AA_Update1" << one({"aa_company", "disc=0.1", "companyid=1", "", "companyid=1"});
        // An empty condition would take in the whole table.
        QTest::newRow("every customer category") << "AA_Delete1" << one({"aa_customertype", ""});
    }
    void tablesNoRightGuardsAreRefused()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        // Taken after the clerk and all rows exist, so that the request is the one thing that can
        // make a difference.
        const QString before = state();
        const HttpReply r = clerk->call(method, withMe(*clerk, params));
        QCOMPARE(r.status, 200);
        // On failure the server's text is printed, which shows whether the write succeeded or got
        // as far as an error in its statement.
        QVERIFY2(!reached(r), qPrintable(r.at(0)));
        QCOMPARE(state(), before);
        // The files are checked separately because a row could survive while its file is gone.
        for (const QString &f : {orderFile, goodsFile, staffFile})
            QVERIFY(QFile::exists(filePath(f)));
    }

    // Every table of the schema: one that no row of the rights table lets the row writes reach
    // is refused to them, even to an administrator; one listed is refused to an operator who
    // holds none of its rights.
    void theWalkOverTheSchemaFindsNoTableUnguarded()
    {
        // Findings are collected and checked after the walk, so one run names every table that is
        // reachable instead of stopping at the first.
        QStringList unguarded, unlisted, names;
        // The tables are read from the live database rather than from a list kept here. SQLite's
        // own tables, whose names begin with sqlite, are left out.
        const auto tables = db().query(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite%' order by name"));
        for (const QVariantList &row : tables.rows) {
            const QString table = row.value(0).toString().toLower();
            names << table;
            // The first column is enough to form all four writes, whatever the table looks like.
            const QString column = db().columnsOf(table).value(0);
            // Writes that would change nothing, or fail on the data, once they reach the table.
            const auto writes = [&](const QString &op) -> QList<std::pair<QString, QJsonArray>> {
                // The update sets the column to itself and, like the delete, carries the condition
                // 1=0, so no row matches even if the table is open. The last value of AA_Insert2
                // is the id of the operator in whose name it is sent.
                return {
                    {QStringLiteral("AA_Insert1"), QJsonArray{arr({table, column, "null", "", "", column})}},
                    {QStringLiteral("AA_Insert2"), QJsonArray{arr({table, column, "null", "", "", column, "0", "0", op})}},
                    {QStringLiteral("AA_Update1"), QJsonArray{arr({table, column + QLatin1Char('=') + column, "1=0", "", "1=0"})}},
                    {QStringLiteral("AA_Delete1"), QJsonArray{arr({table, "1=0"})}},
                };
            };
            // The result is null for a table without an entry, so it is tested before any of its
            // members is read.
            const xh::server::sql::TableWrites *listed = xh::server::sql::tableWrites(table);
            // The routes are bit flags. A table listed for other routes but without Rows counts as
            // not listed here, since these four methods must not reach it either.
            const bool rows = listed && (listed->routes & xh::server::sql::route::Rows) != 0;
            if (!rows) {
                // Sent by the administrator under his own id, 1: no right is missing in his case,
                // so a refusal can come only from the table not being open to row writes.
                for (const auto &[method, params] : writes(QStringLiteral("1")))
                    if (reached(admin->call(method, params)))
                        unlisted << method + QLatin1Char(' ') + table;
                continue;
            }
            for (const auto &[method, params] : writes(me(*clerk))) {
                // The operator with two browse rights reaches a listed table only where it needs no right.
                const std::vector<xh::server::sql::WriteRight> &rights =
                    method == QLatin1String("AA_Update1") ? listed->change : method == QLatin1String("AA_Delete1") ? listed->remove : listed->add;
                // byRow says that every right for this method is limited to some rows. It starts
                // as false for an empty list, because otherwise "all of none" would count as true.
                // One right without a row condition makes it false: with two rights, one limited
                // and one not, the write is not judged by row.
                bool free = false, byRow = !rights.empty();
                for (const auto &r : rights) {
                    // He holds no restriction: what every operator it does not hold may do is his.
                    free = free || r.who == xh::server::sql::WriteRight::Who::Everyone || r.who == xh::server::sql::WriteRight::Who::Unrestricted;
                    byRow = byRow && !r.rows.isEmpty();
                }
                // Such a table lets an operator change certain columns of his own row without a
                // right, as idlemin of aa_staff does, so a refusal of the update cannot be
                // expected here.
                if (method == QLatin1String("AA_Update1") && !listed->ownRowColumns.isEmpty())
                    free = true;
                if (free)
                    continue;
                // Rights of some rows only are judged on the row an insert wrote, before its
                // transaction commits: nothing is left of it.
                const int rowsBefore = number(QStringLiteral("select count(*) from ") + table);
                const HttpReply r = clerk->call(method, params);
                // The && binds more tightly than the ?:, so the condition is "an insert, and
                // judged by row". In that case a changed row count is the finding; in all others
                // the reply is.
                if (method.startsWith(QLatin1String("AA_Insert")) && byRow ? number(QStringLiteral("select count(*) from ") + table) != rowsBefore
                                                                           : reached(r))
                    unguarded << method + QLatin1Char(' ') + table;
            }
        }
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("reached without a row of the rights table: ") + unlisted.join(QStringLiteral(", "))));
        QVERIFY2(unguarded.isEmpty(), qPrintable(QStringLiteral("reached without the right: ") + unguarded.join(QStringLiteral(", "))));
        // Every row of the rights table names a table of the schema (or a prefix of some).
        for (const xh::server::sql::TableWrites &t : xh::server::sql::allTableWrites()) {
            // An entry ending in * stands for all tables that begin with the rest: "abc*" gives
            // the prefix "abc" and matches a table "abc1". Other entries have an empty prefix and
            // must match in full.
            const QString prefix = t.table.endsWith(QLatin1Char('*')) ? t.table.chopped(1) : QString();
            bool found = false;
            // The names were turned to lower case above, so an entry written with capitals would
            // not be found.
            for (const QString &n : names)
                found = found || (prefix.isEmpty() ? n == t.table : n.startsWith(prefix));
            QVERIFY2(found, qPrintable(t.table + QStringLiteral(" is no table of the schema")));
        }
        // If the query returned nothing, both lists would be empty and the test would pass without
        // having looked at a table. The lower bound rules that out.
        QVERIFY(names.size() > 60);
    }

    // Stored files' records (AA_Doc): an order's picture only on an order the operator sees and
    // under a right of the windows that edit them; a picture's uploader is who sent it and stays.
    void storedFilesFollowTheirOwnersAndUploaders()
    {
        // Restricted to department 1 like the clerk, so the two differ in the rights they hold and
        // not in the orders they see.
        auto designer = operatorWith({"0600107"}, {1});
        const QString picture = storedName();
        const auto addDoc = [&](TestClient &c, int order) {
            // The values claim operator 1 as uploader, while the request is sent by c. That
            // mismatch is what the later check on opid relies on.
            const QString values = QStringLiteral("%1,1,'2026-12-13 09:00:00','%2','.png','1K','a.png','','a.png'").arg(order).arg(picture);
            // In the first array "2" selects order pictures, as "1" does product pictures further
            // down. The next value is the action: "0" adds, "1" edits, "2" deletes. The last two
            // are the owning record's id and the sender's id. The file's bytes follow as the
            // second parameter.
            return c.call(QStringLiteral("AA_Doc"), {arr({"2", "0", "serviceid,opid,opdate,filename,filetype,filesize,filepath,remark,username",
                                                          values, picture, "", "0", QString::number(order), me(c)}),
                                                     bytes(xh::PackFileStream("png")), QJsonArray()});
        };
        const int docs = number(QStringLiteral("select count(*) from ss_docdetail"));
        // An order he may not see is one that is not there.
        HttpReply r = addDoc(*designer, hidden);
        // The second element is the id of the new record, "0" when none was made. The success case
        // below uses the same element to look the row up.
        QCOMPARE(r.array(), arr({"业务单据不存在或已被删除！", "0"}));
        // Without a right of 业务确认 or 设计样图.
        r = addDoc(*clerk, visible);
        QVERIFY2(r.at(0).contains(QStringLiteral("【编辑图文】")), qPrintable(r.at(0)));
        // Both refused attempts are covered here, as they used the same order table and the same
        // picture name: no row was added, and the next line checks that no file was written.
        QCOMPARE(number(QStringLiteral("select count(*) from ss_docdetail")), docs);
        QVERIFY(!QFile::exists(filePath(picture)));
        // With it: his, whatever the values say.
        r = addDoc(*designer, visible);
        QCOMPARE(r.at(0), QString());
        // The row holds the designer's id although the values said 1, so the server sets the
        // uploader itself.
        QCOMPARE(text(QStringLiteral("select opid from ss_docdetail where docdetailid=") + r.at(1)), me(*designer));
        // Another's picture of a product keeps its uploader.
        const QString goodsPic = text(QStringLiteral("select goodspicid from aa_goodspic"));
        r = clerk->call(QStringLiteral("AA_Doc"), {arr({"1", "1", "", "opid=" + me(*clerk) + ",remark='我的'", goodsFile, goodsFile, goodsPic, "4", me(*clerk)}),
                                                  QJsonArray(), QJsonArray()});
        // Any text will do as a refusal; what counts is the next line, that opid is still 1.
        QVERIFY2(!r.at(0).isEmpty(), qPrintable(r.at(0)));
        QCOMPARE(text(QStringLiteral("select opid from aa_goodspic where goodspicid=") + goodsPic), QStringLiteral("1"));
        // His own picture of an order is deleted under the right alone.
        const QString own = storedName();
        // File and row are put in place directly, because the clerk lacks the right to add an
        // order picture through AA_Doc.
        storeFile(own);
        db().exec(QStringLiteral("insert into ss_docdetail (serviceid, opid, filename) values (?1, ?2, ?3)"), {visible, idOf(*clerk), own});
        // The row just inserted has the highest id.
        const QString ownId = text(QStringLiteral("select max(docdetailid) from ss_docdetail"));
        r = clerk->call(QStringLiteral("AA_Doc"), {arr({"2", "2", "", "", own, own, ownId, QString::number(visible), me(*clerk)}),
                                                  QJsonArray(), QJsonArray()});
        // Being the uploader and seeing the order are both given here, so the missing right is the
        // one reason left for the refusal.
        QVERIFY2(r.at(0).contains(QStringLiteral("【编辑图文】")), qPrintable(r.at(0)));
        QVERIFY(QFile::exists(filePath(own)));
        QCOMPARE(number(QStringLiteral("select count(*) from ss_docdetail where docdetailid=") + ownId), 1);
    }

    // Product pictures are the product editor's (产品目录's 修改, which its 图片管理 tests): an
    // operator holding an unrelated right neither adds one nor deletes another's; the holder
    // does both.
    void productPicturesNeedTheProductEditorsRight()
    {
        auto editor = operatorWith({"0100703", "0100705"});
        const auto add = [this](TestClient &c, const QString &name) {
            // The two values are filled in by one arg() call, which replaces both markers in a
            // single pass, so a percent sign in a value could not be taken for a marker.
            const QString values = QStringLiteral("4,%1,'2026-12-13 09:00:00','%2','.jpg','1K','a.jpg','','a.jpg'").arg(me(c), name);
            return c.call(QStringLiteral("AA_Doc"), {arr({"1", "0", "goodsid,opid,opdate,filename,filetype,filesize,filepath,remark,username",
                                                          values, name, "", "0", "4", me(c)}),
                                                     bytes(xh::PackFileStream("jpg")), QJsonArray()});
        };
        const auto remove = [this](TestClient &c, const QString &id, const QString &name) {
            return c.call(QStringLiteral("AA_Doc"), {arr({"1", "2", "", "", name, name, id, "4", me(c)}), QJsonArray(), QJsonArray()});
        };
        // Looked up by file name, so that the id is right however many pictures the table holds.
        const QString theirs = text(QStringLiteral("select goodspicid from aa_goodspic where filename='%1'").arg(goodsFile));
        const QString before = state();
        const QString refusedName = storedName();
        HttpReply r = add(*clerk, refusedName);
        QVERIFY2(r.at(0).contains(QStringLiteral("基础数据->产品目录中添加【修改】")), qPrintable(r.at(0)));
        QCOMPARE(r.at(1), QStringLiteral("0"));
        QVERIFY(!QFile::exists(filePath(refusedName)));
        r = remove(*clerk, theirs, goodsFile);
        QVERIFY2(r.at(0).contains(QStringLiteral("【修改】")), qPrintable(r.at(0)));
        // One comparison covers both the refused add and the refused delete.
        QCOMPARE(state(), before);
        QVERIFY(QFile::exists(filePath(goodsFile)));

        const QString mine = storedName();
        r = add(*editor, mine);
        QCOMPARE(r.at(0), QString());
        QCOMPARE(text(QStringLiteral("select opid from aa_goodspic where goodspicid=") + r.at(1)), me(*editor));
        // The picture was uploaded by operator 1: with the product editor's right, deleting is not
        // limited to one's own pictures.
        QCOMPARE(remove(*editor, theirs, goodsFile).at(0), QString());
        // Deleting the record removes the stored file as well.
        QVERIFY(!QFile::exists(filePath(goodsFile)));
        // File and row are put back for whatever test follows. The row gets a new id, so no test
        // may rely on the old one.
        storeFile(goodsFile);
        db().exec(QStringLiteral("insert into aa_goodspic (goodsid, opid, filename) values (4, 1, ?1)"), {goodsFile});
    }

    // Of an open item the window changes the reminder date and the remark; the reminded mark is
    // the SMS reminder's (OA_Mysms), set by no fragment.
    void anOpenItemsReminderMarkIsTheSmsReminders()
    {
        // The fixed id 77 lets the requests, the checks and the final delete name the same row.
        db().exec(QStringLiteral("insert into ac_counteract (counteractid, companyid, billtype, totalamt, billtable, billid) "
                                 "values (77, 1, 0, 10, 'ss_service', 1)"));
        auto keeper = operatorWith({"1601403", "1601405"});
        const auto update = [&keeper](const QString &set) {
            return keeper->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"ac_counteract", set, "counteractid=77", "", "counteractid=77"})});
        };
        // The operator holds the rights for this window, and the answer is the specific text about
        // the mark, so it is the column that is refused and not the table.
        QCOMPARE(update(QStringLiteral("smsflag=1")).at(0), QStringLiteral("短信提醒标记由发送短信催款设置，不能直接修改！"));
        // An allowed column next to a forbidden one does not help: the whole request is refused.
        QCOMPARE(update(QStringLiteral("remark='催',smsflag=1")).at(0), QStringLiteral("短信提醒标记由发送短信催款设置，不能直接修改！"));
        QCOMPARE(number(QStringLiteral("select smsflag from ac_counteract where counteractid=77")), 0);
        // The same request without smsflag goes through, which shows that the two refusals above
        // were due to that column.
        QCOMPARE(update(QStringLiteral("remark='催',warndate='2027-01-05'")).at(0), QString());
        QCOMPARE(text(QStringLiteral("select remark from ac_counteract where counteractid=77")), QStringLiteral("催"));
        db().exec(QStringLiteral("delete from ac_counteract where counteractid=77"));
    }

    // What the windows send keeps working under the rights they test; without the right, or
    // beyond the rows it covers, the same request is refused and changes nothing.
    void legitimateWritesNeedTheirWindowsRights_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<bool>("passes");
        const auto one = [](const QStringList &a) { return QJsonArray{arr(a)}; };
        // Used by the one case that passes without any right: an allowed column in his own row.
        // The next two cases each break one half of that, first by adding absepay, then by naming
        // staff member 2.
        const QJsonArray lockMinutes = one({"aa_staff", "idlemin=7", "staffid={me}", "staffid=0", "staffid={me}"});
        QTest::newRow("his own lock minutes, no right") << QStringList{} << "AA_Update1" << lockMinutes << true;
        QTest::newRow("his own base pay, no right")
            << QStringList{} << "AA_Update1" << one({"aa_staff", "idlemin=7,absepay=9", "staffid={me}", "", "staffid={me}"}) << false;
        QTest::newRow("another's lock minutes, no right")
            << QStringList{} << "AA_Update1" << one({"aa_staff", "idlemin=7", "staffid=2", "", "staffid=2"}) << false;
        QTest::newRow("a staff member's phone, 修改") << QStringList{"0100405"} << "AA_Update1"
                                                 << one({"aa_staff", "phone='1'", "staffid=2", "", "staffid=2"}) << true;
        // Customers and suppliers share aa_company, so the right needed depends on the row. The
        // same request is sent under both kinds of right, and company 1 being a customer decides
        // which one serves.
        const QJsonArray customerFlag = one({"aa_company", "linkman='李四'", "companyid=1", "companyid=0", "companyid=1"});
        QTest::newRow("a customer's salesman, customers' 修改") << QStringList{"0101103", "0101105"} << "AA_Update1" << customerFlag << true;
        QTest::newRow("a customer's salesman, suppliers' 修改") << QStringList{"0100905"} << "AA_Update1" << customerFlag << false;
        // The row is a customer before the write and a supplier after it. The right for customers
        // covers the first state but not the second, so checking the old row alone would not be
        // enough.
        QTest::newRow("a customer made a supplier, customers' 修改")
            << QStringList{"0101105"} << "AA_Update1" << one({"aa_company", "customer=0,provider=1", "companyid=1", "", "companyid=1"}) << false;
        // There is no row yet to judge by: it is customer set to 1 in the new values that makes
        // this the customers' business.
        const QJsonArray quickAdd = one({"aa_company", "name,namecode,customer,tablecode", "'速加','SJ',1", "companyid<0", "编号", "companyid", "1", "1", "{me}"});
        QTest::newRow("a quick-added customer, customers' 新增") << QStringList{"0101104"} << "AA_Insert2" << quickAdd << true;
        QTest::newRow("a quick-added customer, suppliers' 新增") << QStringList{"0100904"} << "AA_Insert2" << quickAdd << false;
        // The fifth array names the detail tables, and the arrays of counts that follow are in the
        // same order. All counts are "0" here, so just the main record is written.
        const QJsonArray staffEditor{arr({"1", "1", "2"}), arr({"0", "4", "{me}"}), null(),
                                     arr({"aa_staff", "phone='2'", "staffid=2", "staffid<0", "staffid=2", "staffid", "2"}),
                                     arr({"aa_staffauthority", "aa_staffdepartment"}), arr({"0", "0"}), null(), arr({"0", "0"}), null(),
                                     arr({"0", "0"}), null()};
        QTest::newRow("the staff editor, 修改") << QStringList{"0100405"} << "AA_MutliTB" << staffEditor << true;
        QTest::newRow("the staff editor, no right") << QStringList{} << "AA_MutliTB" << staffEditor << false;
        // The departments a staff member works for are the staff editor's, saved with the record
        // by whoever may save it; his permission groups stay the administrators'.
        const auto staffDetails = [](const QStringList &counts, const QJsonValue &inserts) {
            // The assignments for the main record are empty, so the outcome depends on the detail
            // rows alone. The first count belongs to aa_staffauthority and the second to
            // aa_staffdepartment: {"0", "1"} means one department row, {"1", "0"} one permission
            // group row.
            return QJsonArray{arr({"1", "1", "2"}), arr({"0", "4", "{me}"}), null(),
                              arr({"aa_staff", "", "staffid=3", "staffid<0", "staffid=3", "staffid", "3"}),
                              arr({"aa_staffauthority", "aa_staffdepartment"}), arr(counts), inserts, arr({"0", "0"}), null(),
                              arr({"0", "0"}), null()};
        };
        const QJsonArray department = staffDetails({"0", "1"}, arr({"departmentid", "4", "staffdepartmentid=0", "", "staffdepartmentid"}));
        QTest::newRow("a staff member's department, the staff editor's 修改") << QStringList{"0100405"} << "AA_MutliTB" << department << true;
        QTest::newRow("a staff member's department, 浏览 only") << QStringList{"0100403"} << "AA_MutliTB" << department << false;
        QTest::newRow("a staff member's department, no right") << QStringList{} << "AA_MutliTB" << department << false;
        const QJsonArray group = staffDetails({"1", "0"}, arr({"authorityid", "2", "staffauthorityid=0", "", "staffauthorityid"}));
        // The same right that saves a department above fails for a group, so a detail table is not
        // covered simply because it is saved along with the main record.
        QTest::newRow("a staff member's permission group, the staff editor's 修改") << QStringList{"0100405"} << "AA_MutliTB" << group << false;
        // The department row carries no staffid, since the new member's id does not exist until
        // his record is written. The main insert therefore has to come first.
        const QJsonArray newcomer{arr({"0", "0", "2"}), arr({"1", "3", "{me}"}),
                                  arr({"aa_staff", "name,namecode,sex,education,absepay,subsidy,tablecode", "'新同事','XTS','0','本科',0,0",
                                       "tablecode=''", "编号", "staffid", "0"}),
                                  null(), arr({"aa_staffauthority", "aa_staffdepartment"}), arr({"0", "1"}),
                                  arr({"departmentid", "2", "staffdepartmentid=0", "", "staffdepartmentid"}), null(), null(), null(), null()};
        QTest::newRow("a new staff member with his department, 新增") << QStringList{"0100404"} << "AA_MutliTB" << newcomer << true;
        // The first parameter is a plain number and not an array, so withMe leaves it as it is.
        const QJsonArray category{0, arr({"aa_customertype", "'新类','XL',-1", "tablecode='qav2016'", "customertypeid", "-1", ""})};
        QTest::newRow("a customer category, 新增") << QStringList{"0101004"} << "AA_Tree1" << category << true;
        QTest::newRow("a customer category, no right") << QStringList{} << "AA_Tree1" << category << false;
        const QJsonArray announcement = one({"0", "2", "title,content,opid", "'通知','内容',{me}", "0"});
        QTest::newRow("an announcement, 新增") << QStringList{"1700604"} << "AA_BigFld" << announcement << true;
        QTest::newRow("an announcement, no right") << QStringList{} << "AA_BigFld" << announcement << false;
    }
    void legitimateWritesNeedTheirWindowsRights()
    {
        QFETCH(QStringList, rights);
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(bool, passes);
        // Each row gets a new operator without a department restriction. He is created before the
        // state is taken, because his own staff record is in a table that state() reads.
        auto c = operatorWith(rights);
        const QString before = state();
        const HttpReply r = c->call(method, withMe(*c, params));
        QCOMPARE(r.status, 200);
        if (passes) {
            QCOMPARE(r.at(0), QString());
            // An empty reply is not enough, something must have changed. A new passing row
            // therefore has to send a value that is not already in place: phone of staff member 2
            // is set to '1' in one case and to '2' in another.
            QVERIFY(state() != before);
        } else {
            // The prefix marks a refusal by rights. An error in the statement would also leave the
            // state unchanged but would fail here.
            QVERIFY2(r.at(0).startsWith(QStringLiteral("操作被阻止！")), qPrintable(r.at(0)));
            QCOMPARE(state(), before);
        }
    }

    // The departments an operator is restricted to are no one's to change but an administrator's
    // when they are his own: the staff editor's rights set other staff members' departments, by
    // every write path, and never his own, however a condition or a value names him.
    void noOneButAnAdministratorChangesHisOwnDepartments_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<QString>("answer"); // empty: written
        const QString own = QStringLiteral("操作被阻止！\r\n原因：您不能修改自己的可操作业务部门！\r\n建议：请使用系统管理员登录！");
        const auto one = [](const QStringList &a) { return QJsonArray{arr(a)}; };
        // Names the operator without his id appearing in the request, so a check that merely
        // searched the condition for his id would miss it.
        const QString newest = QStringLiteral("(select max(staffid) from aa_staff)"); // he was added last
        QTest::newRow("his departments deleted") << "AA_Delete1" << one({"aa_staffdepartment", "staffid={me}"}) << own;
        // His row is one of several that match. The whole delete is refused, not cut down to the
        // rows of others.
        QTest::newRow("every department row deleted") << "AA_Delete1" << one({"aa_staffdepartment", "1=1"}) << own;
        QTest::newRow("his departments deleted through a subquery")
            << "AA_Delete1" << one({"aa_staffdepartment", "staffid in " + newest}) << own;
        QTest::newRow("a department added to himself")
            << "AA_Insert1" << one({"aa_staffdepartment", "staffid,departmentid", "{me},2", "", "", "staffdepartmentid"}) << own;
        // What is checked after an add is the row of its id: a statement adds one row.
        QTest::newRow("two department rows in one insert, his the first")
            << "AA_Insert1" << one({"aa_staffdepartment", "staffid,departmentid", "{me},2),(3,1", "", "", "staffdepartmentid"})
            << QStringLiteral("一次只能新增一条记录！");
        QTest::newRow("a department added to himself (AA_Insert2)")
            << "AA_Insert2" << one({"aa_staffdepartment", "staffid,departmentid", "{me},2", "", "", "staffdepartmentid", "0", "0", "{me}"})
            << own;
        QTest::newRow("his department changed")
            << "AA_Update1" << one({"aa_staffdepartment", "departmentid=2", "staffid={me}", "", "staffid={me}"}) << own;
        // The condition names staff member 3 and the new value names him, so the row is his only
        // after the write.
        QTest::newRow("another's department moved to him")
            << "AA_Update1" << one({"aa_staffdepartment", "staffid={me}", "staffid=3", "", "staffid=3"}) << own;
        // His own record in the staff editor: its departments travel with it.
        const auto ownRecord = [](const QStringList &inserts, const QStringList &deletes) {
            // A count is "1" exactly when its list is given, and the payload is null otherwise.
            // With an insert and no delete this gives the counts {"0", "1"} and {"0", "0"}, both
            // pointing at aa_staffdepartment as the second table.
            return QJsonArray{arr({"1", "1", "2"}), arr({"0", "4", "{me}"}), null(),
                              arr({"aa_staff", "phone='0591-5'", "staffid={me}", "staffid<0", "staffid={me}", "staffid", "{me}"}),
                              arr({"aa_staffauthority", "aa_staffdepartment"}), arr({"0", inserts.isEmpty() ? "0" : "1"}),
                              inserts.isEmpty() ? null() : QJsonValue(arr(inserts)), arr({"0", "0"}), null(),
                              arr({"0", deletes.isEmpty() ? "0" : "1"}), deletes.isEmpty() ? null() : QJsonValue(arr(deletes))};
        };
        QTest::newRow("his record saved with a department more")
            << "AA_MutliTB" << ownRecord({"departmentid", "2", "staffdepartmentid=0", "", "staffdepartmentid"}, {}) << own;
        // {mine} is the id of his own department row, which the test fills in once he exists.
        QTest::newRow("his record saved without his department")
            << "AA_MutliTB" << ownRecord({}, {"staffdepartmentid={mine}"}) << own;
        // What stays his: other staff members' departments, and the rest of his own record.
        QTest::newRow("his record saved as it was") << "AA_MutliTB" << ownRecord({}, {}) << QString();
        QTest::newRow("another's departments deleted") << "AA_Delete1" << one({"aa_staffdepartment", "staffid=3"}) << QString();
        QTest::newRow("a department added to another")
            << "AA_Insert1" << one({"aa_staffdepartment", "staffid,departmentid", "3,1", "", "", "staffdepartmentid"}) << QString();
    }
    void noOneButAnAdministratorChangesHisOwnDepartments()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(QString, answer);
        // Repeated for each data row, as an earlier case may have deleted or moved the departments
        // of staff member 3, and the cases about another's departments need something to hit.
        db().exec(QStringLiteral("insert into aa_staffdepartment (staffid, departmentid) values (3, 2)"));
        // He holds all the staff editor's rights used here, so a refusal comes from the rule about
        // his own departments and not from a missing right. Restricting him to department 1 gives
        // him the single row that mine and his refer to.
        auto editor = operatorWith({"0100403", "0100404", "0100405"}, {1});
        const QString mine = text(QStringLiteral("select staffdepartmentid from aa_staffdepartment where staffid=") + me(*editor));
        for (QJsonValueRef v : params)
            if (v.isArray()) {
                QJsonArray a = v.toArray();
                // withMe does not know {mine}, so it is replaced here first. toString() yields an
                // empty string for a value of another type, so the arrays of this test must hold
                // strings only.
                for (QJsonValueRef item : a)
                    item = item.toString().replace(QStringLiteral("{mine}"), mine);
                v = a;
            }
        const QString his = QStringLiteral("select group_concat(departmentid) from aa_staffdepartment where staffid=") + me(*editor);
        // Confirms the starting point. Without it, the same comparison at the end could not show
        // that his departments were kept.
        QCOMPARE(text(his), QStringLiteral("1"));
        const QString before = state();
        const HttpReply r = editor->call(method, withMe(*editor, params));
        QCOMPARE(r.status, 200);
        // The full text is compared, so a refusal for any other reason, such as a missing right,
        // fails the test.
        QCOMPARE(r.at(0), answer);
        if (answer.isEmpty())
            QVERIFY(state() != before);
        else
            QCOMPARE(state(), before);
        // Checked after the permitted writes too: they may change other rows, but his own list
        // stays "1". An added department 2 would give two values joined by a comma.
        QCOMPARE(text(his), QStringLiteral("1"));
        // An administrator sets anyone's departments, his own too.
        QCOMPARE(admin->call(QStringLiteral("AA_Insert1"), QJsonArray{arr({"aa_staffdepartment", "staffid,departmentid", "1,3", "", "", "staffdepartmentid"})})
                     .at(0),
                 QString());
        // Takes back the department just given to operator 1, so the next data row starts with him
        // unrestricted again.
        QCOMPARE(admin->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"aa_staffdepartment", "staffid=1"})}).at(0), QString());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, which is why its moc output is included right after.
QTEST_GUILESS_MAIN(TstServerWriteRights)
#include "tst_server_writerights.moc"
