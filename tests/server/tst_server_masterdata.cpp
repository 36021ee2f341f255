// The master data through the real HTTP path on loopback: the product as a master record
// with its three detail tables, the refusals of deletes and writes (rows in use, system
// rows, names, rules, rights), the outsourcer prices hidden from restricted operators, and
// the staff rules (administrator, own record, permission groups, password reset, formulas).
#include "testserver.h"

#include "common/packedfile.h"

#include <QDir>
#include <QTest>
#include <QUuid>

using namespace xh::test;

namespace {

// The order matters: counts and inserts of a save are matched to these tables by position. Counts
// of {"0", "1", "0"} therefore mean one row for aa_goodsdispatchcfg and none for the other two.
const QStringList GoodsDetails = {"aa_partstore", "aa_goodsdispatchcfg", "aa_goodsproviderprice"};

// Builds the full text the server answers when a right is missing, so tests can compare whole
// replies and not just a fragment. The place and the action must be spelled as the server spells
// them, line breaks included.
QString refusal(const QString &place, const QString &action)
{
    return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->%1中添加【%2】权限！").arg(place, action);
}

} // namespace

// All slots share one server and one database, and Qt Test runs them in declaration order, so rows
// left by one slot are seen by the later ones. Fixtures therefore use ids and codes of their own
// (501, 601, 701, 801), and a slot that changes a shared right or flag puts it back at its end.
// Moving a slot can change the product codes and row counts that others expect.
class TstServerMasterData : public QObject {
    Q_OBJECT

private:
    // Requests carry numbers and flags as JSON texts, "1" and not 1, and replies are compared in
    // the same form.
    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }
    // Fills the places of a save that do not apply. An insert leaves the master update and the
    // detail updates and deletes null; an update leaves the master insert null.
    static QJsonValue null() { return QJsonValue(QJsonValue::Null); }

    // Created in initTestCase, not with the object. Everything below reads its port or its
    // database, so it has to exist before any client and outlive them all.
    std::unique_ptr<TestServer> srv;
    // Optional because a client needs the port of a running server, which is known only once
    // initTestCase has started it.
    std::optional<TestClient> admin, clerk, keeper, restricted;
    // The ids addOperator hands out. They go into the fixtures' SQL and into requests, which have
    // to name the operator of the session that sends them.
    int clerkId = 0, keeperId = 0, restrictedId = 0;

    // Opens a fresh session on the running server and hands the client to the caller. A failed
    // login ends the whole run, since no later check would mean anything without its session.
    TestClient signedIn(int staffId, const QString &password)
    {
        TestClient c(srv->port());
        const HttpReply r = c.login(staffId, password);
        // Both "0" and "1" are accepted: "1" also means signed in, with the notice that the
        // password is empty. A refused password answers "2", as administratorsAloneResetPasswords
        // shows.
        if (r.status != 200 || (r.at(0) != QLatin1String("0") && r.at(0) != QLatin1String("1")))
            qFatal("login of %d failed", staffId);
        return c;
    }
    // Reads the database directly, past the HTTP path, so it shows what was really stored. A NULL
    // and a missing row both come back as an empty string; a test that must tell NULL from empty
    // text reads srv->db() itself.
    QString scalar(const QString &sql, const QVariantList &params = {}) { return srv->db().scalar(sql, params).toString(); }
    // Also used to fetch a single id. A result that is NULL or no number becomes 0, so 0 is no
    // proof that a row exists.
    int count(const QString &sql) { return srv->db().scalar(sql).toInt(); }
    // Runs fixtures straight in the database, so none of the server's checks apply. That is how
    // states are set up which a request would be refused for, such as stock on a warehouse row.
    void exec(const QString &script) { srv->db().execScript(script); }

    // The eleven arrays of a product save.
    static QJsonArray goodsInsert(const QStringList &master, const QStringList &counts, const QStringList &inserts, const QString &op = "1",
                                  const QString &autoCode = "1")
    {
        // The master array holds table, columns, values, duplicate condition, label, key column
        // and "0". With autoCode "1" the column list ends in tablecode but the values leave it
        // out, as the server supplies the code: five columns, four values in newGoods. With "0"
        // the code stands among the values. Each detail row takes five texts in inserts: columns,
        // values, duplicate condition, an empty label and key column.
        return {arr({"0", "0", "3"}), arr({autoCode, "6", op}), arr(master), null(), arr(GoodsDetails), arr(counts), arr(inserts),
                null(), null(), null(), null()};
    }
    // Builds the save of an existing product. The six entries of changes are split at '|', so no
    // value in them may contain that character. An update takes four texts: assignment, row
    // condition, duplicate condition, row condition. A delete takes one condition. For example
    // "1|0|0" as update counts with "stock=99|partstoreid=5|partstoreid=0|partstoreid=5" changes
    // one row of aa_partstore. Empty or absent entries become empty arrays, where split alone
    // would give one empty text.
    static QJsonArray goodsUpdate(int id, const QString &set, const QStringList &changes, const QString &op = "1")
    {
        // changes: insert counts, inserts, update counts, updates, delete counts, deletes, each joined by '|'
        auto part = [&](int i) { return changes.value(i).isEmpty() ? QStringList() : changes.value(i).split(QLatin1Char('|')); };
        // Serves both as the condition of the update and as the row identity repeated after the
        // duplicate condition.
        const QString key = QStringLiteral("goodsid=%1").arg(id);
        // The duplicate condition "goodsid<0" matches no product with a positive id, so it never
        // stops these saves. Any refusal then comes from the rule under test.
        return {arr({"1", "1", "3"}), arr({"0", "6", op}),
                null(), arr({"aa_goods", set, key, "goodsid<0", key, "goodsid", QString::number(id)}), arr(GoodsDetails),
                arr(part(0)), arr(part(1)), arr(part(2)), arr(part(3)), arr(part(4)), arr(part(5))};
    }
    // Makes a product through the real save as the administrator and returns its id. Each call
    // uses up the next automatic code, which matters to tests that expect a particular one. The
    // name goes into an SQL literal as it is, so it must not contain a quote.
    int newGoods(const QString &name)
    {
        const HttpReply r = admin->call(QStringLiteral("AA_MutliTB"),
                                        goodsInsert({"aa_goods", "name,namecode,updatetime,updateopid,tablecode",
                                                     QStringLiteral("'%1','X','2024-12-28 10:00:00',1").arg(name), "tablecode=''", "编号",
                                                     "goodsid", "0"},
                                                    {"0", "0", "0"}, {}));
        // QCOMPARE cannot be used here: on failure it returns without a value, which a function
        // returning int does not allow.
        if (!r.at(0).isEmpty())
            qFatal("product refused: %s", qPrintable(r.at(0)));
        // A successful save answers with an empty message first and the new row's id second.
        return r.at(1).toInt();
    }
    // Turns file contents into what AA_Doc takes: the packed stream as a JSON array with one
    // number for each byte.
    QJsonArray packed(const QByteArray &bytes)
    {
        QJsonArray out;
        // The cast to uchar in the loop keeps the numbers within 0 to 255. Where char is signed, a
        // byte of 0xFF would otherwise be sent as -1.
        for (char c : xh::PackFileStream(bytes))
            out.append(int(uchar(c)));
        return out;
    }

private slots:
    // Runs once, before the first test. The server comes first, then the operators whose ids the
    // rights refer to, then the shared rows, and last the sessions. Staff 3 to 5, department 2 and
    // partners such as 3, 4, 7 and 8 are used below without being inserted here: they come with
    // the test server's database.
    void initTestCase()
    {
        srv = std::make_unique<TestServer>();
        // The script below gives this operator no permission group. The tests send his requests to
        // see the refusals for a missing right.
        clerkId = srv->addOperator(QStringLiteral("柜台"), QStringLiteral("pw-c"));
        keeperId = srv->addOperator(QStringLiteral("资料员"), QStringLiteral("pw-k"));
        restrictedId = srv->addOperator(QStringLiteral("外协限制"), QStringLiteral("pw-r"));
        // The keeper holds the rights of the dictionaries and products; the restricted operator
        // those of the products and the restriction on outsourcer prices. Both may open the
        // product list (浏览), the keeper the dictionaries and the warehouses too.
        exec(QStringLiteral(
            "insert into xt_authority (authorityid, name) values (2, '资料员'), (3, '外协限制');"
            "insert into xt_authoritydetail (authorityid, tablecode) values "
            "(2, '0100104'), (2, '0100105'), (2, '0100106'), (2, '0100504'), (2, '0100505'), (2, '0100506'),"
            "(2, '0100704'), (2, '0100705'), (2, '0100706'), (2, '0100103'), (2, '0100503'), (2, '0100703'),"
            "(3, '0100704'), (3, '0100705'), (3, '0100706'), (3, '0100703'), (3, '2001702');"
            "insert into aa_staffauthority (staffid, authorityid) values (%1, 2), (%2, 3);")
                 .arg(keeperId).arg(restrictedId));
        // Later tests name these ids directly: unit 1, warehouses 1 and 2, product type 1. The
        // name of warehouse 1 is also what the duplicate name tests collide with.
        exec(QStringLiteral(
            "insert into aa_unit (unitid, name, namecode) values (1, '平方米', 'PFM');"
            "insert into aa_store (storeid, name, namecode) values (1, '主仓库', 'ZCK'), (2, '材料仓', 'CLC');"
            "insert into aa_goodstype (goodstypeid, parentid, tablecode, name, levelcode) values (1, -1, '01', '喷绘写真', '1.');"));
        // goodsUpdate and goodsInsert name operator "1" by default, so this session has to be that
        // of staff member 1.
        admin.emplace(signedIn(srv->demo().adminStaffId, AdminPassword));
        clerk.emplace(signedIn(clerkId, QStringLiteral("pw-c")));
        keeper.emplace(signedIn(keeperId, QStringLiteral("pw-k")));
        restricted.emplace(signedIn(restrictedId, QStringLiteral("pw-r")));
    }
    // The clients go before the server, so that none of them outlives the port it talks to.
    void cleanupTestCase()
    {
        admin.reset();
        clerk.reset();
        keeper.reset();
        restricted.reset();
        srv.reset();
    }

    // --- The product as a master record -------------------------------------------------------

    void aNewProductGetsItsCodeAndItsDetailRows()
    {
        // The fifteen texts of inserts are three rows of five, taken in the order of GoodsDetails.
        // None of the rows names goodsid: the server has to fill in the id of the product it has
        // just inserted, which the loop over the tables checks.
        const HttpReply r = admin->call(
            QStringLiteral("AA_MutliTB"),
            goodsInsert({"aa_goods", "name,namecode,goodsflag,calctype,goodstypeid,updatetime,updateopid,tablecode",
                         "'户外喷绘','HWPH',1,0,1,'2024-12-28 10:00:00',1", "tablecode=''", "编号", "goodsid", "0"},
                        {"1", "1", "1"},
                        {"storeid,stock,maxstock,minstock", "2,0,100,10", "partstoreid=0", "", "partstoreid",
                         "typeflag,startamt,endamt,dispatchamt,dispatchrate,roletype,useqty", "0,0,50,1,0,2,1", "goodsdispatchcfgid=0", "",
                         "goodsdispatchcfgid",
                         "providerid,price", "8,12.5", "goodsproviderpriceid=0", "", "goodsproviderpriceid"}));
        // An empty first element means accepted; a refusal would put its message there.
        QCOMPARE(r.at(0), QString());
        const QString id = r.at(1);
        // Holds only while no product has been given an automatic code before, so this slot has to
        // stay ahead of every other that calls newGoods or saves a product.
        QCOMPARE(scalar(QStringLiteral("select tablecode from aa_goods where goodsid=") + id), QStringLiteral("CP0001"));
        // Every detail row belongs to the new product.
        for (const char *table : {"aa_partstore", "aa_goodsdispatchcfg", "aa_goodsproviderprice"})
            QCOMPARE(scalar(QStringLiteral("select group_concat(goodsid) from %1").arg(QLatin1String(table))), id);
        // The defaults of what the insert leaves out.
        QCOMPARE(scalar(QStringLiteral("select myprocess || dispatch_ds || dispatch_wk || dispatch_ex || dispatch_is || losestock || useflag "
                                       "|| '/' || dispatchrate || '/' || costprice from aa_goods where goodsid=") + id),
                 QStringLiteral("1111100/0/0"));
        // The next one takes the next code; a code typed is kept, a taken one refused.
        QCOMPARE(scalar(QStringLiteral("select tablecode from aa_goods where goodsid=%1").arg(newGoods(QStringLiteral("写真")))), QStringLiteral("CP0002"));
        // autoCode is "0" here, so the code is one of the values, and the duplicate condition
        // finds the first product. The label "编号" passed with it is what the message begins with.
        // As nothing was inserted, the id in the reply is "0".
        HttpReply dup = admin->call(QStringLiteral("AA_MutliTB"),
                                    goodsInsert({"aa_goods", "name,tablecode", "'重复','CP0001'", "tablecode='CP0001'", "编号", "goodsid", "0"},
                                                {"0", "0", "0"}, {}, "1", "0"));
        QCOMPARE(dup.array(), arr({"编号已存在，请重新输入！", "0"}));
    }

    // Each row holds the six texts goodsUpdate takes as changes and the refusal expected. {row}
    // stands for the id of the warehouse row, which is known only after the test has made its
    // product.
    void warehouseRowsKeepTheirStock_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("refusal");
        // The insert count "1|0|0" addresses aa_partstore. The new row carries a stock of 5, and
        // that alone is the reason for the refusal.
        QTest::newRow("a new row with stock") << QStringList{"1|0|0", "storeid,stock|1,5|partstoreid=0||partstoreid", "0|0|0", "", "0|0|0", ""}
                                              << "库存由出入库单据维护，不能直接修改！";
        QTest::newRow("the stock of a row set") << QStringList{"0|0|0", "", "1|0|0", "stock=99|partstoreid={row}|partstoreid=0|partstoreid={row}", "0|0|0", ""}
                                                << "库存由出入库单据维护，不能直接修改！";
        // The row made by the test holds 5. A delete has a refusal text of its own; only inserts
        // and updates get the one about stock bills.
        QTest::newRow("a row holding stock deleted") << QStringList{"0|0|0", "", "0|0|0", "", "1|0|0", "partstoreid={row}"}
                                                     << "只有当库存为零时才能删除！";
        QTest::newRow("a negative limit") << QStringList{"0|0|0", "", "1|0|0", "maxstock=-1|partstoreid={row}|partstoreid=0|partstoreid={row}", "0|0|0", ""}
                                          << "最大库存和最小库存不能小于0！";
        // The middle count addresses aa_goodsdispatchcfg. The range runs from 10 to 5, so its
        // start lies above its end.
        QTest::newRow("a range starting above its end")
            << QStringList{"0|1|0", "typeflag,startamt,endamt|0,10,5|goodsdispatchcfgid=0||goodsdispatchcfgid", "0|0|0", "", "0|0|0", ""}
            << "起始值不能大于截止值！";
        QTest::newRow("a negative outsourcer price")
            << QStringList{"0|0|1", "providerid,price|7,-3|goodsproviderpriceid=0||goodsproviderpriceid", "0|0|0", "", "0|0|0", ""}
            << "外协价格不能小于0！";
    }
    // Every data row gets a fresh product with one warehouse row holding 5, sends one bad change
    // along with a harmless change of the master, and checks that the save as a whole left the
    // details untouched.
    void warehouseRowsKeepTheirStock()
    {
        QFETCH(QStringList, changes);
        // This local name hides the refusal() function of the file for the rest of the slot.
        QFETCH(QString, refusal);
        const int id = newGoods(QStringLiteral("库存测试"));
        // Written by SQL, because a save that brings stock with it is exactly what the server
        // refuses.
        exec(QStringLiteral("insert into aa_partstore (goodsid, storeid, stock) values (%1, 1, 5);").arg(id));
        const QString row = scalar(QStringLiteral("select partstoreid from aa_partstore where goodsid=%1").arg(id));
        // Rows without the placeholder pass through unchanged.
        for (QString &c : changes)
            c.replace(QStringLiteral("{row}"), row);
        // Row count, total stock and highest limit in one text, to be compared after the request.
        // The ifnull is needed because in SQLite one NULL makes the whole || chain NULL; both
        // readings would then be empty and equal whatever had happened.
        const QString before = scalar(QStringLiteral("select count(*) || '/' || sum(stock) || '/' || ifnull(max(maxstock),'') from aa_partstore "
                                                     "where goodsid=%1").arg(id));
        const HttpReply r = admin->call(QStringLiteral("AA_MutliTB"),
                                        goodsUpdate(id, "updatetime='2024-12-28 10:00:00',updateopid=1", changes));
        // A refused update answers with the id of the product it was meant for, whereas a refused
        // insert answers "0".
        QCOMPARE(r.array(), arr({refusal, QString::number(id)}));
        QCOMPARE(scalar(QStringLiteral("select count(*) || '/' || sum(stock) || '/' || ifnull(max(maxstock),'') from aa_partstore "
                                       "where goodsid=%1").arg(id)),
                 before);
        // Covers the row with the reversed range: it must not stay behind when its save is
        // refused.
        QCOMPARE(count(QStringLiteral("select count(*) from aa_goodsdispatchcfg where goodsid=%1").arg(id)), 0);
    }

    void stockIsNeverSetByAFragment()
    {
        // Whoever asks and by whichever method: the stock is the stock bills' own. A product's
        // warehouse rows are written with the product (the editor's save, AA_InsertStore),
        // never by a row write.
        const int id = newGoods(QStringLiteral("库存不可改"));
        exec(QStringLiteral("insert into aa_partstore (goodsid, storeid, stock) values (%1, 2, 7);").arg(id));
        const QString stock = QStringLiteral("select sum(stock) from aa_partstore where goodsid=%1").arg(id);
        // Sent by the administrator, so the refusal cannot be due to a missing right. Only part of
        // the message is compared.
        HttpReply r = admin->call(QStringLiteral("AA_Update1"),
                                  QJsonArray{arr({"aa_partstore", "stock=100", QStringLiteral("goodsid=%1").arg(id), "", ""})});
        QVERIFY2(r.at(0).contains(QStringLiteral("库存由出入库单据维护")), qPrintable(r.at(0)));
        // The cost price is kept by the stock bills in the same way as the stock and has its own
        // message.
        r = admin->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_goods", "costprice=9", QStringLiteral("goodsid=%1").arg(id), "", ""})});
        QVERIFY2(r.at(0).contains(QStringLiteral("成本价由出入库单据维护")), qPrintable(r.at(0)));
        // Deleting the row would take its stock of 7 away, so it is refused just like setting it.
        r = admin->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"aa_partstore", QStringLiteral("goodsid=%1").arg(id)})});
        QVERIFY2(r.at(0).contains(QStringLiteral("库存由出入库单据维护")), qPrintable(r.at(0)));
        // The sum would reveal an added or lost quantity; the next check reads the row itself.
        QCOMPARE(count(stock), 7);
        QCOMPARE(scalar(QStringLiteral("select stock from aa_partstore where goodsid=%1").arg(id)), QStringLiteral("7"));
        // The product was made without a cost price, so the default of 0 must still be there and
        // not the 9 that was sent.
        QCOMPARE(scalar(QStringLiteral("select costprice from aa_goods where goodsid=%1").arg(id)), QStringLiteral("0"));
    }

    // Whether several ranges are allowed depends on dispatchflag. The product is created without
    // one, so the server has to judge the ranges by the value that comes in the same save.
    void oneRangeForTheFixedAmountPlusRangeMethods()
    {
        const int id = newGoods(QStringLiteral("区间"));
        // One insert of five texts. Joined to itself it gives ten, which goes with a count of 2
        // for the ranges.
        const QString line = QStringLiteral("typeflag,startamt,endamt,dispatchamt|0,0,10,1|goodsdispatchcfgid=0||goodsdispatchcfgid");
        HttpReply r = admin->call(QStringLiteral("AA_MutliTB"),
                                  goodsUpdate(id, "dispatchflag=17", {"0|2|0", line + QLatin1Char('|') + line, "0|0|0", "", "0|0|0", ""}));
        QCOMPARE(r.at(0), QStringLiteral("该提成方式只能设一个区间！"));
        // Neither of the two ranges was stored, not even the first, which would have been allowed
        // alone.
        QCOMPARE(count(QStringLiteral("select count(*) from aa_goodsdispatchcfg where goodsid=%1").arg(id)), 0);
        // The same two ranges pass with dispatchflag 12. They are identical, so it was their
        // number that was refused before and not their overlap.
        r = admin->call(QStringLiteral("AA_MutliTB"), goodsUpdate(id, "dispatchflag=12", {"0|2|0", line + QLatin1Char('|') + line, "0|0|0", "", "0|0|0", ""}));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(count(QStringLiteral("select count(*) from aa_goodsdispatchcfg where goodsid=%1").arg(id)), 2);
        // Two blanks count as an empty name. The change arrays are all empty, so only the master
        // is judged.
        r = admin->call(QStringLiteral("AA_MutliTB"), goodsUpdate(id, "name='  '", {"0|0|0", "", "0|0|0", "", "0|0|0", ""}));
        QCOMPARE(r.at(0), QStringLiteral("产品名称不能为空！"));
    }

    // A product's 参考进价 is the price its purchase lines are proposed at: one a purchase or
    // stock-in line may carry, below the bound of prices. Every path that writes it refuses a
    // price at the bound or above, naming the field, and stores nothing; a price below it is
    // stored as written.
    void aReferencePurchasePriceIsOneALineMayCarry_data()
    {
        // Six paths times six prices give 36 rows. 50000 is refused and 49999.9999 accepted, which
        // pins the bound as strictly below 50000; 0 is allowed.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("refusal");
        const QString over = QStringLiteral("参考进价超出范围（须小于50000）！");
        for (const char *path : {"editor new", "editor change", "row insert", "row change", "import new", "import change"}) {
            QTest::addRow("%s 50000", path) << path << "50000" << over;
            QTest::addRow("%s 50000.0001", path) << path << "50000.0001" << over;
            QTest::addRow("%s 60000", path) << path << "60000" << over;
            QTest::addRow("%s 99999999999.9999", path) << path << "99999999999.9999" << over;
            QTest::addRow("%s 49999.9999", path) << path << "49999.9999" << QString();
            QTest::addRow("%s 0", path) << path << "0" << QString();
        }
    }
    // Each row writes its price by one path, then reads the product back. The product for a change
    // is made for the adding paths too, so that one fixture serves all six.
    void aReferencePurchasePriceIsOneALineMayCarry()
    {
        QFETCH(QString, path);
        QFETCH(QString, price);
        QFETCH(QString, refusal);
        // Static, so it goes on counting over the data rows: the first uses JJ0001 and JJ0001N,
        // the second JJ0002 and JJ0002N. No row can meet the product of another.
        static int made = 0;
        const QString code = QStringLiteral("JJ%1").arg(++made, 4, 10, QLatin1Char('0'));
        const QString admin1 = QString::number(srv->demo().adminStaffId);
        // The product a change writes: stored at 12.5.
        exec(QStringLiteral("insert into aa_goods (tablecode, name, pprice) values ('%1', '进价%1', 12.5);").arg(code));
        const int id = count(QStringLiteral("select goodsid from aa_goods where tablecode='%1'").arg(code));
        const QString key = QStringLiteral("goodsid=%1").arg(id);
        // The code for the paths that add. The two imports send the same request apart from the
        // code: an unused one adds a product, the existing one changes it.
        const QString newCode = code + QStringLiteral("N");
        HttpReply r;
        // The editor's insert passes autoCode "0", as the code is among its values. The import
        // names its columns by their titles, then gives one array for the row.
        if (path == QLatin1String("editor new"))
            r = admin->call(QStringLiteral("AA_MutliTB"), goodsInsert({"aa_goods", "name,pprice,tablecode", QStringLiteral("'新进价',%1,'%2'").arg(price, newCode),
                                                                       QStringLiteral("tablecode='%1'").arg(newCode), "编号", "goodsid", "0"},
                                                                      {"0", "0", "0"}, {}, admin1, "0"));
        else if (path == QLatin1String("editor change"))
            r = admin->call(QStringLiteral("AA_MutliTB"), goodsUpdate(id, QStringLiteral("pprice=%1").arg(price), {"0|0|0", "", "0|0|0", "", "0|0|0", ""}));
        else if (path == QLatin1String("row insert"))
            r = admin->call(QStringLiteral("AA_Insert1"), QJsonArray{arr({"aa_goods", "tablecode,name,pprice", QStringLiteral("'%1','新进价',%2").arg(newCode, price),
                                                                          "", "", "goodsid"})});
        else if (path == QLatin1String("row change"))
            r = admin->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_goods", QStringLiteral("pprice=%1").arg(price), key, "", key})});
        else
            r = admin->call(QStringLiteral("AA_InputData"),
                            QJsonArray{arr({"1", "3", admin1, "2", "1"}), arr({"*编号", "*名称", "参考进价"}),
                                       arr({path == QLatin1String("import new") ? newCode : code, QStringLiteral("导入进价"), price})});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), refusal);
        // What a path writes, or nothing.
        const bool adds = path.endsWith(QLatin1String("new")) || path.endsWith(QLatin1String("insert"));
        // Formatting to four decimals in SQL lets the price be compared as text, without depending
        // on how SQLite would print the stored number.
        const QString written = QStringLiteral("select printf('%.4f', pprice) from aa_goods where tablecode='%1'").arg(adds ? newCode : code);
        if (refusal.isEmpty()) {
            // The expected text is formatted alike, so "0" is expected as "0.0000".
            QCOMPARE(scalar(written), QStringLiteral("%1").arg(price.toDouble(), 0, 'f', 4));
        } else {
            // A refused insert leaves no row, which reads as an empty text. A refused change
            // leaves the 12.5 of the fixture.
            QCOMPARE(scalar(written), adds ? QString() : QStringLiteral("12.5000"));
        }
    }

    // The bound is held on the value a request writes, never on the stored one: a product stored
    // at a price beyond it (an earlier version's) keeps every other change of its own.
    void aStoredReferencePriceBeyondTheBoundRefusesNoOtherChange()
    {
        // Inserted by SQL, since every path of a request would refuse 80000.
        exec(QStringLiteral("insert into aa_goods (tablecode, name, pprice) values ('JJ9999', '旧进价', 80000);"));
        const int id = count(QStringLiteral("select goodsid from aa_goods where tablecode='JJ9999'"));
        const QString key = QStringLiteral("goodsid=%1").arg(id);
        // The fragment does not mention pprice, and so the stored price must not be judged. The
        // two requests after it repeat this for a row update and an import without the price
        // column.
        HttpReply r = admin->call(QStringLiteral("AA_MutliTB"), goodsUpdate(id, "remark='编辑器'", {"0|0|0", "", "0|0|0", "", "0|0|0", ""}));
        QCOMPARE(r.at(0), QString());
        r = admin->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_goods", "sprice=12", key, "", key})});
        QCOMPARE(r.at(0), QString());
        r = admin->call(QStringLiteral("AA_InputData"), QJsonArray{arr({"1", "3", QString::number(srv->demo().adminStaffId), "2", "1"}),
                                                                    arr({"*编号", "*名称", "备注"}), arr({"JJ9999", "旧进价", "导入"})});
        QCOMPARE(r.at(0), QString());
        // The import came last, so its remark has replaced the editor's; sprice comes from the row
        // update, and pprice is still the stored 80000.
        QCOMPARE(scalar(QStringLiteral("select remark || '/' || sprice || '/' || pprice from aa_goods where %1").arg(key)),
                 QStringLiteral("导入/12/80000"));
    }

    // --- Deleting what is still used ---------------------------------------------------------

    void deletesOfRowsInUseAreRefused_data()
    {
        // Fixtures stay in the database after their row, and some rows build on that or on the
        // server's own data. Each needs ids that no other uses.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a partner with an order")
            << "insert into ss_service (serviceid, customerid) values (501, 3);" << "aa_company" << "companyid=3" << "该往来单位已有业务往来，不能删除！";
        // The order belongs to partner 1; partner 8 appears only on its line as the outsourcer.
        // That alone has to block the delete.
        QTest::newRow("an outsourcer named by an order line")
            << "insert into ss_service (serviceid, customerid) values (502, 1); insert into ss_servicedetail (serviceid, providerid) values (502, 8);"
            << "aa_company" << "companyid=8" << "该往来单位已有业务往来，不能删除！";
        // The fixture adds no order, only an ar of 10, and expects the same refusal.
        QTest::newRow("a partner who owes")
            << "update aa_company set ar=10 where companyid=4;" << "aa_company" << "companyid=4" << "该往来单位已有业务往来，不能删除！";
        QTest::newRow("a product named by an order line")
            << "insert into aa_goods (goodsid, tablecode, name) values (601, 'T601', '用过'); insert into ss_quote (quoteid, customerid) values (601, 1);"
               "insert into ss_quotedetail (quoteid, goodsid) values (601, 601);"
            << "aa_goods" << "goodsid=601" << "该产品已有业务往来，不能删除！";
        // A product is refused for the quantity it holds. A warehouse row with a stock of 0 does
        // not stop the delete, as whatBelongsToARowGoesWithIt shows.
        QTest::newRow("a product holding stock")
            << "insert into aa_goods (goodsid, tablecode, name) values (602, 'T602', '有货'); insert into aa_partstore (goodsid, storeid, stock) values (602, 1, 2);"
            << "aa_goods" << "goodsid=602" << "该产品还有库存，不能删除！";
        QTest::newRow("a department with staff") << "" << "aa_department" << "departmentid=2" << "该部门下还有员工，不能删除！";
        // Here a row with a stock of 0 is enough: the warehouse is refused as soon as any product
        // has a row in it.
        QTest::newRow("a warehouse with stock rows")
            << "insert into aa_goods (goodsid, tablecode, name) values (603, 'T603', '库位'); insert into aa_partstore (goodsid, storeid, stock) values (603, 2, 0);"
            << "aa_store" << "storeid=2" << "该仓库已有产品库存记录，不能删除！";
        // An empty condition means every row. One warehouse in use refuses the whole delete, so
        // the unused ones stay too. It needs no fixture because the rows before it have left
        // warehouses in use.
        QTest::newRow("all warehouses while one is used") << "" << "aa_store" << "" << "该仓库已有产品库存记录，不能删除！";
        QTest::newRow("a unit of a product")
            << "insert into aa_goods (goodsid, tablecode, name, unitid) values (604, 'T604', '按平方', 1);" << "aa_unit" << "unitid=1"
            << "该单位已被产品使用，不能删除！";
        QTest::newRow("an account of a settlement method")
            << "insert into aa_chargeaccount (chargeaccountid, name) values (1, '现金'); update aa_chargetype set chargeaccountid=1 where chargetypeid=2;"
            << "aa_chargeaccount" << "chargeaccountid=1" << "该结算账户已被结算方式使用，不能删除！";
        QTest::newRow("a grade of a staff member")
            << "insert into aa_dispatchgrade (dispatchgradeid, name) values (1, '学徒'); update aa_staff set dispatchgradeid=1 where staffid=4;"
            << "aa_dispatchgrade" << "dispatchgradeid=1" << "该技术等级已被员工使用，不能删除！";
        QTest::newRow("a system role") << "" << "aa_roletype" << "roletypeid=2" << "系统默认数据，不能删除！";
        // Role 20 could be deleted by itself, but the empty condition also covers the system
        // roles. The delete is refused as a whole and role 20 stays, until
        // rolesOtherThanTheSystemsGoTogether removes it.
        QTest::newRow("every role") << "insert into aa_roletype (roletypeid, name) values (20, '质检员');" << "aa_roletype" << ""
                                    << "系统默认数据，不能删除！";
        QTest::newRow("staff member 1") << "" << "aa_staff" << "staffid=1" << "操作被阻止！\r\n原因：系统管理员不能删除！";
        QTest::newRow("a salesman of orders")
            << "insert into ss_service (serviceid, customerid, salesmanid) values (503, 1, 3);" << "aa_staff" << "staffid=3" << "该员工已有业务往来，不能删除！";
    }
    // Runs the fixture, asks for the delete as the administrator, so that rights play no part, and
    // checks both the message and that the table kept all its rows.
    void deletesOfRowsInUseAreRefused()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, table);
        QFETCH(QString, where);
        QFETCH(QString, refusal);
        if (!fixture.isEmpty())
            exec(fixture);
        const QString rows = QStringLiteral("select count(*) from %1").arg(table);
        // Counted after the fixture, so the rows it added belong to what must survive.
        const int before = count(rows);
        const HttpReply r = admin->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({table, where})});
        QCOMPARE(r.array(), arr({refusal, "0"}));
        QCOMPARE(count(rows), before);
    }

    // Uses the keeper because the administrator here is staff member 1, whose delete is already
    // refused with another message.
    void theOperatorNeverDeletesHimself()
    {
        // Even with the staff list's right to delete.
        exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (2, '0100406');"));
        const QString me = QString::number(keeperId);
        const HttpReply r = keeper->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"aa_staff", "staffid=" + me})});
        QCOMPARE(r.at(0), QStringLiteral("操作被阻止！\r\n原因：不能删除当前登录的操作员！"));
        QCOMPARE(count("select count(*) from aa_staff where staffid=" + me), 1);
        // Takes the right back, so that the later slots find the keeper with the rights given in
        // initTestCase.
        exec(QStringLiteral("delete from xt_authoritydetail where authorityid=2 and tablecode='0100406';"));
    }

    // Clearing the list of roles must remove every role that is not the system's and leave the six
    // that are.
    void rolesOtherThanTheSystemsGoTogether()
    {
        // Inserted without sysflag. The condition of the delete covers both 0 and NULL, so it
        // matches whichever value the column takes.
        exec(QStringLiteral("insert into aa_roletype (roletypeid, name) values (21, '跟单员'), (22, '质检主管');"));
        const HttpReply r = admin->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"aa_roletype", "(sysflag=0 or sysflag is null)"})});
        QCOMPARE(r.at(0), QString());
        // Role 20, left by an earlier data row, has to be gone as well as 21 and 22.
        QCOMPARE(scalar(QStringLiteral("select group_concat(roletypeid) from aa_roletype")), QStringLiteral("1,2,3,4,5,6"));
        // The system rows stay as they are: not changed, and no row made one.
        HttpReply u = admin->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_roletype", "name='设计师'", "roletypeid=2", "roletypeid<0", "roletypeid=2"})});
        QCOMPARE(u.at(0), QStringLiteral("系统默认数据，不能修改！"));
        // Sending a sysflag of -1 would create a row that could no longer be changed or deleted,
        // so the insert is refused with the same text as a change.
        u = admin->call(QStringLiteral("AA_Insert1"), QJsonArray{arr({"aa_roletype", "name,namecode,useflag,sysflag", "'伪系统','WXT',0,-1", "name='伪系统'", "角色", "roletypeid"})});
        QCOMPARE(u.at(0), QStringLiteral("系统默认数据，不能修改！"));
        QCOMPARE(scalar(QStringLiteral("select name from aa_roletype where roletypeid=2")), QStringLiteral("设计员"));
        QCOMPARE(count(QStringLiteral("select count(*) from aa_roletype")), 6);
    }

    // Deletes a product, a partner and a staff member and checks that dependent rows and stored
    // files go too. Rows that only refer to the deleted one are kept and lose the reference.
    void whatBelongsToARowGoesWithIt()
    {
        // A product: its warehouses, ranges, outsourcer prices and pictures with their files.
        const int id = newGoods(QStringLiteral("随产品删除"));
        // The warehouse row has a stock of 0, since any quantity would refuse the delete.
        exec(QStringLiteral("insert into aa_partstore (goodsid, storeid, stock) values (%1, 1, 0);"
                            "insert into aa_goodsdispatchcfg (goodsid, startamt, endamt) values (%1, 0, 1);"
                            "insert into aa_goodsproviderprice (goodsid, providerid, price) values (%1, 8, 3);").arg(id));
        const QString name = QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
        // The first text chooses whose picture it is: "1" stores it in aa_goodspic, while "0"
        // further down stores it in aa_staffpic. The file name appears in the values of the row
        // and again by itself.
        HttpReply r = admin->call(QStringLiteral("AA_Doc"),
                                  {arr({"1", "0", "opid,opdate,filename,filetype,filesize,goodsid,filepath,remark,username",
                                        QStringLiteral("1,'2024-12-28 10:00:00','%1','.jpg','0K',%2,'D:\\a.jpg','','a.jpg'").arg(name).arg(id),
                                        name, "", "0", QString::number(id), "1"}),
                                   packed("jpeg"), QJsonArray()});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalar(QStringLiteral("select filepath || '|' || filename from aa_goodspic where goodsid=%1").arg(id)),
                 QStringLiteral("D:\\a.jpg|") + name);
        // The product list reports that a picture exists.
        QCOMPARE(scalar(QStringLiteral("select by_goodspic from v_aa_goodslist where goodsid=%1").arg(id)), QStringLiteral("1"));
        // Checked before the delete, so that the file's absence afterwards proves that the delete
        // removed it.
        const QString file = QDir(srv->dataDir()).filePath(QStringLiteral("files/1/") + name);
        QVERIFY(QFile::exists(file));
        r = admin->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"aa_goods", QStringLiteral("goodsid=%1").arg(id)})});
        QCOMPARE(r.at(0), QString());
        for (const char *t : {"aa_goods", "aa_partstore", "aa_goodsdispatchcfg", "aa_goodsproviderprice", "aa_goodspic"})
            QCOMPARE(count(QStringLiteral("select count(*) from %1 where goodsid=%2").arg(QLatin1String(t)).arg(id)), 0);
        QVERIFY(!QFile::exists(file));

        // A partner: his prices go, products that named him as their outsourcer forget him.
        exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, outflag) values (701, 'GY0701', '将删外协', 1);"
                            "insert into aa_goods (goodsid, tablecode, name, providerid) values (701, 'T701', '外协品', 701);"
                            "insert into aa_goodsproviderprice (goodsid, providerid, price) values (701, 701, 5);"
                            "insert into aa_linkman (companyid, name) values (701, '联系人');"));
        // An outsourcer price and a product naming the partner do not count as business with him;
        // an order line does, as the refusals above show.
        r = admin->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"aa_company", "companyid=701"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(count(QStringLiteral("select count(*) from aa_goodsproviderprice where providerid=701")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from aa_linkman where companyid=701")), 0);
        // Read without the scalar() helper, which would turn NULL into an empty text. The product
        // itself remains, only its providerid is cleared.
        QVERIFY(srv->db().scalar(QStringLiteral("select providerid from aa_goods where goodsid=701")).isNull());

        // A staff member: his pictures and his own settings.
        const int gone = srv->addOperator(QStringLiteral("将离开"), QStringLiteral("pw"));
        exec(QStringLiteral("update aa_staff set loginflag=0 where staffid=%1;"
                            "insert into aa_stafflvcfg (staffid, gridname, colname) values (%1, '员工目录', 'name');"
                            "insert into xt_rememberquery (staffid, caption, queryidx) values (%1, '员工目录', 2);").arg(gone));
        const QString pic = QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
        r = admin->call(QStringLiteral("AA_Doc"), {arr({"0", "0", "opid,opdate,filename,filetype,filesize,staffid,filepath,remark,username",
                                                        QStringLiteral("1,'2024-12-28','%1','.jpg','0K',%2,'x','','x'").arg(pic).arg(gone), pic,
                                                        "", "0", QString::number(gone), "1"}),
                                                   packed("face"), QJsonArray()});
        QCOMPARE(r.at(0), QString());
        r = admin->call(QStringLiteral("AA_Delete1"), QJsonArray{arr({"aa_staff", QStringLiteral("staffid=%1").arg(gone)})});
        QCOMPARE(r.at(0), QString());
        // The rows of the staff member must go from all three tables, his own window settings
        // included.
        for (const char *t : {"aa_staffpic", "aa_stafflvcfg", "xt_rememberquery"})
            QCOMPARE(count(QStringLiteral("select count(*) from %1 where staffid=%2").arg(QLatin1String(t)).arg(gone)), 0);
        QVERIFY(!QFile::exists(QDir(srv->dataDir()).filePath(QStringLiteral("files/1/") + pic)));
    }

    // --- Names, rules, rights ------------------------------------------------------------------

    void namesAreUniqueAndNotBlank_data()
    {
        // The first text of each request is its table, which the test uses to compare the state
        // before and after. An insert goes on with columns, values, duplicate condition, label and
        // key column; an update with assignment, condition, duplicate condition and condition.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("request");
        QTest::addColumn<QString>("reply");
        // The client's duplicate condition may test nothing: the server's own check holds.
        QTest::newRow("a second warehouse of a name") << "AA_Insert1"
                                                      << QStringList{"aa_store", "name,namecode,useflag,remark", "'主仓库','ZCK',0,''", "storeid<0", "仓库", "storeid"}
                                                      << "仓库已存在，请重新输入！";
        QTest::newRow("a blank warehouse") << "AA_Insert1" << QStringList{"aa_store", "name,namecode,useflag,remark", "'   ','',0,''", "name='   '", "仓库", "storeid"}
                                           << "仓库不能为空！";
        QTest::newRow("renamed to another's name") << "AA_Update1" << QStringList{"aa_store", "name='主仓库'", "storeid=2", "storeid<0", "storeid=2"}
                                                   << "仓库已存在，请重新输入！";
        QTest::newRow("a blank unit") << "AA_Insert1" << QStringList{"aa_unit", "name,namecode,useflag", "'',' ',0", "name=''", "单位", "unitid"}
                                      << "单位不能为空，请重新输入！";
        // Collides with the row 其他 of typeflag 0 that the test itself puts in before sending.
        QTest::newRow("an in-type of a name twice") << "AA_Insert1"
                                                    << QStringList{"aa_inouttype", "name,namecode,typeflag,useflag", "'其他','QT',0,0", "inouttypeid<0", "类型", "inouttypeid"}
                                                    << "类型已存在，请重新输入！";
        // autoflag is set but no chargeaccountid is sent, so there is no account for the automatic
        // audit to book to.
        QTest::newRow("automatic audit without an account") << "AA_Insert1"
                                                            << QStringList{"aa_chargetype", "name,namecode,autoflag", "'刷卡','SK',1", "name='刷卡'", "方式", "chargetypeid"}
                                                            << "自动审核入账默认结算账户不能为空，请重新选择！";
        QTest::newRow("a negative rate") << "AA_Insert1"
                                         << QStringList{"aa_dispatchgrade", "name,namecode,useflag,dispatchrate", "'负数','FS',0,-0.5", "name='负数'", "等级", "dispatchgradeid"}
                                         << "提成比例必须是不小于0的数字！";
        // The operand is a known one; the blank around the multiplication sign is what is refused,
        // and the message shows it between the brackets.
        QTest::newRow("a formula with blanks") << "AA_Update1" << QStringList{"aa_staff", "ssformula='<业务总额> * 0.05'", "staffid=5", "staffid<0", "staffid=5"}
                                               << "您输入的提成公式含有非法运算符【 】，请重新输入！";
        // <提成> is not among the operands, so the check stops at its opening bracket and names just
        // that character.
        QTest::newRow("a formula with an unknown operand") << "AA_Update1" << QStringList{"aa_staff", "ssformula='<提成>*2'", "staffid=5", "staffid<0", "staffid=5"}
                                                           << "您输入的提成公式含有非法运算符【<】，请重新输入！";
        // The formula editor takes 500 characters: a longer formula is none it could have made.
        QTest::newRow("a formula of 501 characters") << "AA_Update1"
                                                     << QStringList{"aa_staff", QStringLiteral("ssformula='%1'").arg(QString(501, QLatin1Char('1'))), "staffid=5",
                                                                    "staffid<0", "staffid=5"}
                                                     << "您输入的提成公式超过500个字符，请重新输入！";
        QTest::newRow("a formula of 200,000 characters") << "AA_Update1"
                                                         << QStringList{"aa_staff", QStringLiteral("ssformula='%1'").arg(QStringLiteral("<业务总额>+").repeated(25'000)),
                                                                        "staffid=5", "staffid<0", "staffid=5"}
                                                         << "您输入的提成公式超过500个字符，请重新输入！";
        // The limit holds on an insert as it does on a change.
        QTest::newRow("a new staff member's formula of 501 characters")
            << "AA_Insert1"
            << QStringList{"aa_staff", "name,namecode,ssformula", QStringLiteral("'长公式','CGS','%1'").arg(QString(501, QLatin1Char('2'))), "name='长公式'", "员工", "staffid"}
            << "您输入的提成公式超过500个字符，请重新输入！";
        QTest::newRow("a negative base pay") << "AA_Update1" << QStringList{"aa_staff", "absepay=-1", "staffid=5", "staffid<0", "staffid=5"}
                                             << "底薪必须是不小于0的数字！";
    }
    void namesAreUniqueAndNotBlank()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, request);
        QFETCH(QString, reply);
        // Runs before every data row, hence "or ignore" for the fixed ids. The name is there in
        // both directions.
        exec(QStringLiteral("insert or ignore into aa_inouttype (inouttypeid, name, typeflag) values (1, '其他', 0), (2, '其他', 1);"));
        const QString table = request[0];
        // Count and names together show an added row as well as a renamed one.
        const QString state = QStringLiteral("select count(*) || '/' || group_concat(name, '|') from %1").arg(table);
        // The names say nothing of a refused formula or base pay, so these two are read
        // separately. It is done for every row, whichever table the request is for.
        const QString staff = scalar(QStringLiteral("select ifnull(ssformula, '') || '/' || absepay from aa_staff where staffid=5"));
        const QString before = scalar(state);
        const HttpReply r = admin->call(method, QJsonArray{arr(request)});
        QCOMPARE(r.at(0), reply);
        QCOMPARE(scalar(state), before);
        QCOMPARE(scalar(QStringLiteral("select ifnull(ssformula, '') || '/' || absepay from aa_staff where staffid=5")), staff);
    }

    // The counterpart of the refusals: requests close to the limits that have to be accepted.
    void goodNamesAndFormulasPass()
    {
        // The same name in the other direction, a rate of 0, a formula of the editor's operands.
        HttpReply r = admin->call(QStringLiteral("AA_Insert1"),
                                  QJsonArray{arr({"aa_inouttype", "name,namecode,typeflag,useflag", "'盘盈','PY',1,0", "name='盘盈' and typeflag=1", "类型", "inouttypeid"})});
        QCOMPARE(r.at(0), QString());
        r = admin->call(QStringLiteral("AA_Insert1"),
                        QJsonArray{arr({"aa_inouttype", "name,namecode,typeflag,useflag", "'盘盈','PY',0,0", "name='盘盈' and typeflag=0", "类型", "inouttypeid"})});
        QCOMPARE(r.at(0), QString());
        r = admin->call(QStringLiteral("AA_Update1"),
                        QJsonArray{arr({"aa_staff", "ssformula='<开单员>*<业务总额>*0.05+[<安装提成>-1]'", "staffid=5", "staffid<0", "staffid=5"})});
        QCOMPARE(r.at(0), QString());
        // As long a formula as the editor takes.
        const QString longest = QStringLiteral("<业务总额>*0.0001+").repeated(35) + QStringLiteral("1234567890");
        // One repeat has 14 characters, 35 of them make 490, and the ten digits bring it to 500.
        // With the 501 refused above, this fixes the limit as inclusive.
        QCOMPARE(longest.size(), 500);
        r = admin->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_staff", QStringLiteral("ssformula='%1'").arg(longest), "staffid=5", "staffid<0", "staffid=5"})});
        QCOMPARE(r.at(0), QString());
        QCOMPARE(scalar(QStringLiteral("select ssformula from aa_staff where staffid=5")), longest);
        r = admin->call(QStringLiteral("AA_Update1"),
                        QJsonArray{arr({"aa_staff", "ssformula='<开单员>*<业务总额>*0.05+[<安装提成>-1]'", "staffid=5", "staffid<0", "staffid=5"})});
        QCOMPARE(r.at(0), QString());
        // Renaming a row to its own name is no duplicate.
        r = admin->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_store", "name='主仓库',useflag=-1", "storeid=1", "name='主仓库'", "storeid=1"})});
        QCOMPARE(r.at(0), QString());
        // The request sent useflag as -1, yet the stored value reads 1: the server brings the flag
        // to its own form.
        QCOMPARE(scalar(QStringLiteral("select useflag from aa_store where storeid=1")), QStringLiteral("1"));
        // Warehouse 1 is used by other slots, so its flag is put back.
        exec(QStringLiteral("update aa_store set useflag=0 where storeid=1;"));
    }

    // Each request is sent by two operators, so {me} stands where the sender's id belongs. state
    // is a query whose result must stay the same after a refusal and change after an accepted
    // request.
    void rightsOfTheDictionariesAndProducts_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("state");
        QTest::newRow("a unit added") << "AA_Insert1" << QJsonArray{arr({"aa_unit", "name,namecode,useflag", "'箱','X',0", "name='箱'", "单位", "unitid"})}
                                      << refusal("系统字典", "新增") << "select count(*) from aa_unit";
        QTest::newRow("a warehouse changed") << "AA_Update1" << QJsonArray{arr({"aa_store", "remark='x'", "storeid=1", "storeid<0", "storeid=1"})}
                                             << refusal("仓库目录", "修改") << "select ifnull(remark,'') from aa_store where storeid=1";
        // The condition is empty, so without the check of the right the whole table would be
        // cleared.
        QTest::newRow("every settlement item deleted") << "AA_Delete1" << QJsonArray{arr({"aa_chargeitem", ""})}
                                                       << refusal("结算项目", "删除") << "select count(*) from aa_chargeitem";
        QTest::newRow("a product added") << "AA_MutliTB"
                                         << goodsInsert({"aa_goods", "name,tablecode", "'无权'", "tablecode=''", "编号", "goodsid", "0"}, {"0", "0", "0"}, {}, "{me}")
                                         << refusal("产品目录", "新增") << "select count(*) from aa_goods";
        // Adding a warehouse counts as a change of the product: the right asked for is 修改 and not
        // 新增.
        QTest::newRow("a product's warehouse added") << "AA_InsertStore" << QJsonArray{arr({"0", "1", "1", "{me}"})}
                                                     << refusal("产品目录", "修改") << "select count(*) from aa_partstore";
    }
    // Sends the same request first as the clerk, who is refused, then as the keeper, who holds the
    // right. That the second succeeds shows that only the right stood in the way.
    void rightsOfTheDictionariesAndProducts()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        // Hides the refusal() function used by the data slot; here it is the expected text.
        QFETCH(QString, refusal);
        QFETCH(QString, state);
        exec(QStringLiteral("insert or ignore into aa_chargeitem (chargeitemid, name) values (1, '房租');"
                            "insert or ignore into aa_goods (goodsid, tablecode, name) values (1, 'CP0001', '户外喷绘');"));
        // Copies the request with the sender's id in place of {me}. The null places of a product
        // save are not arrays and are passed on as they are.
        auto forOperator = [&](int id) {
            QJsonArray out;
            for (const QJsonValue &p : params) {
                if (!p.isArray()) {
                    out.append(p);
                    continue;
                }
                QJsonArray a;
                for (const QJsonValue &v : p.toArray())
                    a.append(v.toString().replace(QStringLiteral("{me}"), QString::number(id)));
                out.append(a);
            }
            return out;
        };
        const QString before = scalar(state);
        const HttpReply r = clerk->call(method, forOperator(clerkId));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), refusal);
        QCOMPARE(scalar(state), before);
        // Who holds the right may (the settlement items are not the keeper's).
        if (method != QLatin1String("AA_Delete1")) {
            const HttpReply k = keeper->call(method, forOperator(keeperId));
            QCOMPARE(k.at(0), QString());
            // Without this an accepted request that did nothing would pass for a success.
            QVERIFY(scalar(state) != before);
        }
    }

    // A partner is added as what it is: each kind ticked needs its own add right, whichever
    // method carries the insert (the quick add's AA_Insert2, AA_Insert1, the editors' AA_MutliTB).
    void aPartnerNeedsTheAddRightOfEachKind()
    {
        // This operator gets a group of his own with a single right, the one to add customers.
        // Every refusal he meets is therefore due to a kind he has no right for.
        const int customerClerkId = srv->addOperator(QStringLiteral("客户录入"), QStringLiteral("pw-cc"));
        exec(QStringLiteral("insert into xt_authority (authorityid, name) values (4, '客户录入');"
                            "insert into xt_authoritydetail (authorityid, tablecode) values (4, '0101104');"
                            "insert into aa_staffauthority (staffid, authorityid) values (%1, 4);")
                 .arg(customerClerkId));
        TestClient customerClerk = signedIn(customerClerkId, QStringLiteral("pw-cc"));
        const QString customers = refusal(QStringLiteral("客户目录"), QStringLiteral("新增"));
        // Suppliers and outsourcers share this right: the case with outflag alone expects the same
        // message as the one with provider.
        const QString suppliers = refusal(QStringLiteral("厂商目录"), QStringLiteral("新增"));
        struct Case {
            const char *name;
            TestClient *client;
            // The staff id behind the client, sent as updateopid and as the operator of the
            // request. It has to match the session.
            int op;
            const char *method;
            const char *kinds; // the flag columns set to 1
            QString refused;   // empty: accepted
        };
        // The third case has one right of the two it needs and is refused as a whole, with the
        // message of the missing one. The partner is not stored as a customer only.
        const Case cases[] = {
            {"quick add of a customer without the right", &*clerk, clerkId, "AA_Insert2", "customer", customers},
            {"quick add of a customer with it", &customerClerk, customerClerkId, "AA_Insert2", "customer", QString()},
            {"customer and supplier with the customer right only", &customerClerk, customerClerkId, "AA_Insert2", "customer,provider", suppliers},
            {"an outsourcer with the customer right only", &customerClerk, customerClerkId, "AA_Insert2", "outflag", suppliers},
            {"a supplier through AA_Insert1 without rights", &*clerk, clerkId, "AA_Insert1", "provider", suppliers},
            {"a customer through the editor's save without the right", &*clerk, clerkId, "AA_MutliTB", "customer", customers},
            {"the administrator adds every kind", &*admin, srv->demo().adminStaffId, "AA_Insert2", "customer,provider,outflag", QString()},
        };
        for (const Case &c : cases) {
            // A random part makes the name unique, so the count further down sees this case's row
            // and no other.
            const QString name = QStringLiteral("新单位%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
            const QStringList kinds = QString::fromLatin1(c.kinds).split(QLatin1Char(','));
            const QString columns = QStringLiteral("name,namecode,updateopid,%1").arg(kinds.join(QLatin1Char(',')));
            QStringList values{QStringLiteral("'%1'").arg(name), QStringLiteral("'XDW'"), QString::number(c.op)};
            // One value for each flag column: "customer,provider" gives the name, the namecode,
            // the operator and then 1,1. Columns and values have to stay the same in number.
            for (int i = 0; i < kinds.size(); ++i)
                values << QStringLiteral("1");
            const QString op = QString::number(c.op);
            const QString method = QString::fromLatin1(c.method);
            HttpReply r;
            // AA_Insert2 and AA_MutliTB get tablecode as an extra column without a value, since
            // the server assigns the code. AA_Insert1 is sent without that column.
            if (method == QLatin1String("AA_Insert2"))
                r = c.client->call(method, {arr({"aa_company", columns + ",tablecode", values.join(QLatin1Char(',')), "companyid<0", "编号", "companyid"}),
                                            arr({"1", kinds.contains(QStringLiteral("customer")) ? "1" : "2", op})});
            else if (method == QLatin1String("AA_Insert1"))
                r = c.client->call(method, QJsonArray{QJsonValue(arr({"aa_company", columns, values.join(QLatin1Char(',')), "", "名称", "companyid"}))});
            else
                r = c.client->call(method, {arr({"0", "0", "1"}), arr({"1", "1", op}),
                                            arr({"aa_company", columns + ",tablecode", values.join(QLatin1Char(',')), "tablecode=''", "编号", "companyid", "0"}),
                                            null(), arr({}), arr({}), arr({}), null(), null(), null(), null()});
            const int stored = count(QStringLiteral("select count(*) from aa_company where name='%1'").arg(name));
            // The cases run in a plain loop, so each check carries the name of its case to tell
            // which one failed.
            QVERIFY2(r.status == 200, c.name);
            QVERIFY2(r.at(0) == c.refused, qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(c.name), r.at(0))));
            QVERIFY2(stored == (c.refused.isEmpty() ? 1 : 0), c.name);
        }
    }

    // --- Outsourcer prices -------------------------------------------------------------------

    void outsourcerPricesAreHiddenFromRestrictedOperators()
    {
        // The prices are all different, so each expected value can come from one place only: 350
        // and 380 from the product, 340 and 360 from its outsourcers.
        exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, outprice, sprice) values (801, 'T801', '发光字', 350, 380);"
                            "insert into aa_goodsproviderprice (goodsid, providerid, price) values (801, 8, 340), (801, 7, 360);"));
        // Ordered by the partner's number, which puts the 360 of partner 7 before the 340 of
        // partner 8.
        const QJsonArray list{arr({"0", "v_aa_goodsproviderpricelist", "*", "by_providerno asc", "1", "goodsid=801"})};
        // Returns one column of a data set as texts. A hidden price appears as "null", which keeps
        // it apart from a row that is missing altogether. If the column were not in the reply, the
        // index would stay -1 and every row would read "0", which matches none of the expected
        // lists.
        auto prices = [&](TestClient &c, const QJsonArray &request, const QString &column) {
            const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), request);
            const QJsonObject ds = r.result().toObject();
            int at = -1;
            const QJsonArray cols = ds.value(QStringLiteral("columns")).toArray();
            for (int i = 0; i < cols.size(); ++i)
                if (cols[i].toObject().value(QStringLiteral("name")).toString() == column)
                    at = i;
            QStringList out;
            for (const QJsonValue &row : ds.value(QStringLiteral("rows")).toArray())
                out << (row.toArray().at(at).isNull() ? QStringLiteral("null") : QString::number(row.toArray().at(at).toDouble()));
            return out;
        };
        QCOMPARE(prices(*admin, list, "price"), (QStringList{"360", "340"}));
        QCOMPARE(prices(*keeper, list, "price"), (QStringList{"360", "340"}));
        // The rows still come, both of them, with their prices blanked.
        QCOMPARE(prices(*restricted, list, "price"), (QStringList{"null", "null"}));
        // Read from the table or the product list, or tested in a condition: still nothing.
        QCOMPARE(prices(*restricted, QJsonArray{arr({"0", "aa_goodsproviderprice", "price", "", "1", "goodsid=801"})}, "price"),
                 (QStringList{"null", "null"}));
        QCOMPARE(prices(*restricted, QJsonArray{arr({"0", "v_aa_goodslist a", "goodsid,outprice,sprice", "", "1", "goodsid=801"})}, "outprice"),
                 QStringList{"null"});
        // From the same request the selling price is readable: the restriction covers the
        // outsourcer price alone.
        QCOMPARE(prices(*restricted, QJsonArray{arr({"0", "v_aa_goodslist a", "goodsid,outprice,sprice", "", "1", "goodsid=801"})}, "sprice"),
                 QStringList{"380"});
        // Both prices exceed 300, so an unrestricted read would return two rows. None may come
        // back, or prices could be found out by trying different bounds.
        QCOMPARE(prices(*restricted, QJsonArray{arr({"0", "aa_goodsproviderprice", "price", "", "1", "goodsid=801 and price>300"})}, "price"),
                 QStringList());
        // Nor written.
        const QString me = QString::number(restrictedId);
        HttpReply r = restricted->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_goods", "outprice=1", "goodsid=801", "goodsid=0", "goodsid=801"})});
        QVERIFY2(r.at(0).contains(QStringLiteral("您没有查看外协价格的权限")), qPrintable(r.at(0)));
        r = restricted->call(QStringLiteral("AA_MutliTB"),
                             goodsUpdate(801, "name='发光字'", {"0|0|1", "providerid,price|12,1|goodsproviderpriceid=0||goodsproviderpriceid", "0|0|0", "", "0|0|0", ""}, me));
        QVERIFY2(r.at(0).contains(QStringLiteral("您没有查看外协价格的权限")), qPrintable(r.at(0)));
        // A new product is refused as well when its insert names outprice.
        r = restricted->call(QStringLiteral("AA_MutliTB"),
                             goodsInsert({"aa_goods", "name,outprice,tablecode", "'带外协价',99", "tablecode=''", "编号", "goodsid", "0"}, {"0", "0", "0"}, {}, me));
        QVERIFY2(r.at(0).contains(QStringLiteral("您没有查看外协价格的权限")), qPrintable(r.at(0)));
        // The inner select sorts the prices before they are joined, so the text is predictable. It
        // is unchanged from the fixture, so none of the refused requests wrote anything.
        QCOMPARE(scalar(QStringLiteral("select outprice || '/' || (select group_concat(price) from (select price from aa_goodsproviderprice "
                                       "where goodsid=801 order by price)) "
                                       "from aa_goods where goodsid=801")),
                 QStringLiteral("350/340,360"));
        // What his window sends still saves: the product without its prices.
        r = restricted->call(QStringLiteral("AA_MutliTB"), goodsUpdate(801, "remark='改过'", {"0|0|0", "", "0|0|0", "", "0|0|0", ""}, me));
        QCOMPARE(r.at(0), QString());
        // An administrator in the restricted group still sees them.
        exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (1, 3);"));
        // A new session, opened after staff member 1 has joined the restricted group.
        TestClient again = signedIn(1, AdminPassword);
        QCOMPARE(prices(again, list, "price"), (QStringList{"360", "340"}));
        // Takes staff member 1 out of the restricted group again, so the following slots find his
        // groups as they were.
        exec(QStringLiteral("delete from aa_staffauthority where staffid=1 and authorityid=3;"));
    }

    // --- Staff --------------------------------------------------------------------------------

    void administratorsAloneResetPasswords()
    {
        const int member = srv->addOperator(QStringLiteral("忘密码"), QStringLiteral("secret"));
        const QString id = QString::number(member);
        HttpReply r = clerk->call(QStringLiteral("XT_LoginPWD"), QJsonArray{arr({"1", "", "", QString::number(clerkId), id, "柜台"})});
        QCOMPARE(r.at(0), QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：增加系统管理员权限！"));
        // "2" for an empty password shows that the clerk's attempt did not reset it.
        QCOMPARE(TestClient(srv->port()).login(member, QString()).at(0), QStringLiteral("2"));
        // A request naming another operator than the session's is refused outright.
        r = clerk->call(QStringLiteral("XT_LoginPWD"), QJsonArray{arr({"1", "", "", "1", id, "系统管理员"})});
        QCOMPARE(r.status, 403);
        r = admin->call(QStringLiteral("XT_LoginPWD"), QJsonArray{arr({"1", "", "", "1", id, "系统管理员"})});
        QCOMPARE(r.array(), arr({""}));
        QCOMPARE(TestClient(srv->port()).login(member, QString()).at(0), QStringLiteral("1")); // signed in, told the password is empty
        // Exactly one entry: the two refused attempts must not be logged as resets.
        QVERIFY(count(QStringLiteral("select count(*) from xt_log where opcontent='重置登陆密码：忘密码'")) == 1);
    }

    // Even the administrator may not take the administrators' group away from staff member 1.
    void staffOneKeepsHisPermissionGroups()
    {
        // The same eleven places as a product update, here with two detail tables. The assignment
        // for the master is empty; the delete counts {"1", "0"} take one row from
        // aa_staffauthority, whose id is looked up because it is not fixed.
        const QJsonArray request{arr({"1", "0", "2"}), arr({"0", "4", "1"}), null(),
                                 arr({"aa_staff", "", "staffid=1", "staffid<0", "staffid=1", "staffid", "1"}),
                                 arr({"aa_staffauthority", "aa_staffdepartment"}), arr({"0", "0"}), arr({}), arr({"0", "0"}), arr({}),
                                 arr({"1", "0"}),
                                 arr({QStringLiteral("staffauthorityid=%1").arg(scalar(QStringLiteral("select staffauthorityid from aa_staffauthority where staffid=1 and authorityid=1")))})};
        const HttpReply r = admin->call(QStringLiteral("AA_MutliTB"), request);
        QCOMPARE(r.array(), arr({"系统管理员的权限组不能修改！", "1"}));
        QCOMPARE(count(QStringLiteral("select count(*) from aa_staffauthority where staffid=1 and authorityid=1")), 1);
    }

    // The staff counterpart of the new product: the master gets its number from the server, and
    // the rows of both detail tables get the new id.
    void aNewStaffMemberIsNumberedAndGetsHisDetailRows()
    {
        // Seven columns but six values, as tablecode is left for the server to fill.
        const QJsonArray request{arr({"0", "0", "2"}), arr({"1", "3", "1"}),
                                 arr({"aa_staff", "name,namecode,sex,education,absepay,subsidy,tablecode", "'王小红','WXH','0','本科',0,0",
                                      "tablecode=''", "编号", "staffid", "0"}),
                                 null(), arr({"aa_staffauthority", "aa_staffdepartment"}), arr({"1", "1"}),
                                 arr({"authorityid", "2", "staffauthorityid=0", "", "staffauthorityid", "departmentid", "2", "staffdepartmentid=0", "",
                                      "staffdepartmentid"}),
                                 null(), null(), null(), null()};
        const HttpReply r = admin->call(QStringLiteral("AA_MutliTB"), request);
        QCOMPARE(r.at(0), QString());
        const QString id = r.at(1);
        // The number is not predicted: it is read back into the expected text, so this compares
        // name and sex. The next check makes sure that a number was given at all.
        QCOMPARE(scalar(QStringLiteral("select name || '/' || sex || '/' || tablecode from aa_staff where staffid=") + id),
                 QStringLiteral("王小红/0/") + scalar(QStringLiteral("select tablecode from aa_staff where staffid=") + id));
        QVERIFY(!scalar(QStringLiteral("select tablecode from aa_staff where staffid=") + id).isEmpty());
        QCOMPARE(scalar(QStringLiteral("select group_concat(authorityid) from aa_staffauthority where staffid=") + id), QStringLiteral("2"));
        QCOMPARE(scalar(QStringLiteral("select group_concat(departmentid) from aa_staffdepartment where staffid=") + id), QStringLiteral("2"));
        // The list reads him with his dates as dates and the names of his codes.
        exec(QStringLiteral("update aa_staff set birthday='1996-03-04 00:00:00', entrydate='2020-09-01', departmentid=2 where staffid=") + id);
        // The view cuts the time off the birthday and turns the stored codes into names: sex 0
        // into 男 and department 2 into 设计部.
        QCOMPARE(scalar(QStringLiteral("select birthday || '|' || entrydate || '|' || by_sex || '|' || by_department from v_aa_stafflist "
                                       "where staffid=") + id),
                 QStringLiteral("1996-03-04|2020-09-01|男|设计部"));
    }
};

// Runs the tests with an event loop but without a window system, so they also work on a machine
// that has no display.
QTEST_GUILESS_MAIN(TstServerMasterData)
#include "tst_server_masterdata.moc"
