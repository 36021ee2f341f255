// What the master-data windows read, through the real HTTP path on loopback over the demo's
// sample data: the views with the columns the windows name, the shipped column layouts
// against them, the birthday counts against the birthday lists, the latest purchase price,
// the label print set, the demo itself, and an earlier version's tables brought up to date.
#include "testserver.h"
#include "methods/serversetup.h"

#include "common/packedfile.h"
#include "core/schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace xh::test;

namespace {

// The server takes the six texts by position, and the order comes before the condition, unlike in
// SQL. The tests send mode "0" to AA_GetDataSet to get rows and mode "2" to AA_GetRowsPages to get
// the paging figures. The fifth text is the same "1" in each request built here. An empty order or
// condition may be passed and means none.
QJsonArray query(const QString &mode, const QString &table, const QString &fields, const QString &order, const QString &where)
{
    return QJsonArray{TestClient::texts({mode, table, fields, order, "1", where})};
}

// The names keep the order the server sent them in, which the exact comparisons rely on. An answer
// without "columns" gives an empty list, because a missing JSON value converts to an empty array;
// the caller's comparison then fails instead of the test crashing.
QStringList columnsOf(const QJsonObject &ds)
{
    QStringList out;
    for (const QJsonValue &c : ds.value(QStringLiteral("columns")).toArray())
        out << c.toObject().value(QStringLiteral("name")).toString();
    return out;
}

// A column that is absent gives an empty text, so comparing the result with "float" or "text"
// checks both that the column is there and that it has this type.
QString typeOf(const QJsonObject &ds, const QString &column)
{
    for (const QJsonValue &c : ds.value(QStringLiteral("columns")).toArray())
        if (c.toObject().value(QStringLiteral("name")).toString() == column)
            return c.toObject().value(QStringLiteral("type")).toString();
    return {};
}

// The birthday lists' condition exactly as the client builds it.
QString birthdayList(int days)
{
    // The condition moves the birthday into the current year, and in a second branch into the year
    // of the last day looked at. The second branch is what carries the window over the new year.
    // With today 2024-12-28 and 7 days the window ends at 2025-01-04: a birthday of 1990-01-02
    // becomes 2024-01-02 in the first branch, which is outside, and 2025-01-02 in the second,
    // which is inside. Style 23 writes yyyy-mm-dd, so comparing the texts compares the dates.
    const QString n = QString::number(days);
    return QStringLiteral("a.birthday is not null and a.useflag=0 and (dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate(),23)),a.birthday) "
                          "between convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+")
        + n + QStringLiteral(",23) or dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate()+") + n
        + QStringLiteral(",23)),a.birthday) between convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+") + n + QStringLiteral(",23))");
}

} // namespace

// One server, one database and one logged-in client serve nearly all the tests, and Qt Test runs
// the slots in the order they are declared. What a test changes in the shared data or the clock is
// therefore seen by the later ones, so a test either puts it back or the later expectations leave
// it out. The last three tests work in temporary folders of their own.
class TstServerMasterViews : public QObject {
    Q_OBJECT

private:
    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }

    // The server's clock reads this member at each call, so assigning to it moves the server's
    // time without a restart. The date lies shortly before the new year on purpose of the birthday
    // windows, which have to run over into January. It is declared before the server and so
    // outlives it.
    QDateTime now = QDateTime(QDate(2024, 12, 28), QTime(10, 0));
    std::unique_ptr<TestServer> srv;
    // The client needs the port, which is known once the server exists, so it can't be built
    // together with the fixture.
    std::optional<TestClient> admin;

    // A status other than 200 is logged with the server's error text but does not fail the test
    // here. The caller's own comparison has to do that, and the log then tells why the dataset was
    // not as expected.
    QJsonObject dataset(const QJsonArray &request)
    {
        const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"), request);
        if (r.status != 200)
            qWarning() << r.error();
        return r.result().toObject();
    }
    // Two kinds of source are told apart by their text: a table or view name is read with
    // AA_GetDataSet, and a text that begins with "RE_AllReport|" is run as a report. This lets the
    // layout test keep both in one table of names.
    QStringList columns(const QString &view)
    {
        // The rows of a report: "RE_AllReport|family|code|date from|date to".
        if (view.startsWith(QLatin1String("RE_AllReport|"))) {
            // For "RE_AllReport|3|0|2000-01-01|2000-01-02" the parts 1 to 4 are "3", "0" and the
            // two dates. A shorter text such as "RE_AllReport|3|12" is fine too: value() gives an
            // empty text for a part that isn't there, so the report is asked without dates.
            const QStringList p = view.split(QLatin1Char('|'));
            const HttpReply r = admin->call(QStringLiteral("RE_AllReport"), QJsonArray{arr({p.value(1), p.value(2), p.value(3), p.value(4), "", "", "0", "0"})});
            if (r.status != 200)
                qWarning() << r.error();
            return columnsOf(r.result().toObject());
        }
        // The condition 1=0 matches no row, so the answer carries the columns alone. This works
        // because the server describes the columns of an empty result as well, which
        // emptyResultsKeepTheirTypes checks.
        return columnsOf(dataset(query("0", view, "*", "", "1=0")));
    }
    // Going through a variant turns numbers and texts alike into text, so a key 17 and a price 3.6
    // can both be compared with the string lists of the data rows.
    QStringList firstColumn(const QJsonObject &ds)
    {
        QStringList out;
        for (const QJsonValue &r : ds.value(QStringLiteral("rows")).toArray())
            out << r.toArray().at(0).toVariant().toString();
        return out;
    }
    // Reads the server's database directly, past HTTP, so that a test can check what is stored
    // independently of what the server answers.
    QString scalar(const QString &sql) { return srv->db().scalar(sql).toString(); }
    // The value is bound as a parameter, so texts such as "abc" or an empty one reach the setting
    // unchanged. It is an update, so the setting's row has to exist already.
    void setAhead(const QString &value)
    {
        srv->db().exec(QStringLiteral("update xt_accountset set cfgvalues=?1 where cfgkey='birthdayahead'"), {value});
    }
    // Report family 100, code 0 answers with one row that has a column for each counter. The
    // counter is found by its column name, not by a fixed position. A name that the report doesn't
    // have gives -1, which can't be mistaken for a count of 0.
    qint64 navigationCount(const QString &name)
    {
        const HttpReply r = admin->call(QStringLiteral("RE_AllReport"), QJsonArray{arr({"100", "0", "", "", "", "", "0", "0"})});
        const QJsonObject ds = r.result().toObject();
        const int at = int(columnsOf(ds).indexOf(name));
        return at < 0 ? -1 : ds.value(QStringLiteral("rows")).toArray().at(0).toArray().at(at).toInteger();
    }

private slots:
    void initTestCase()
    {
        // The clock has to be set in the configuration before the server is built. The lambda
        // captures this and not a copy of the date, which is what lets a test change the time
        // later.
        srv = std::make_unique<TestServer>([this](xh::server::ServerConfig &c) { c.clock = [this] { return now; }; });
        // The samples are laid out around the date of the clock: the customers' birthdays fall on
        // that day, two days later and ten days later. Passing the real date here would break the
        // fixed names expected by the birthday tests.
        xh::server::addDemoSamples(srv->server().catalog(), srv->demo().accountSetId, now.date());
        admin.emplace(srv->port());
        // The login answers "0" on success. If this comparison fails, Qt Test skips the test
        // functions, so they can count on a logged-in client.
        QCOMPARE(admin->login(1, AdminPassword).at(0), QStringLiteral("0"));
    }
    void cleanupTestCase()
    {
        // The client goes first, while the server it is connected to still runs.
        admin.reset();
        srv.reset();
    }

    // The demo's stock comes from its bills, audited through the books: the opening stock bill
    // posted its ten lines, every stock row is the sum of the movements, the total what the
    // bills moved (2658 opened, 518 + 215 + 4 + 3 received, 2 returned, 1 broken, 1 short at
    // the count, 14 taken for an order), and the cost prices follow (the power supplies' raised).
    void demoStockIsPostedByItsBills()
    {
        // The checks of this test read the tables directly, since postings and movements are what
        // the books leave behind and not what a window asks for.
        xh::server::Database &db = srv->db();
        QCOMPARE(db.scalar(QStringLiteral("select billstate || '/' || (select count(*) from xt_posting where billtable='st_inout' and billid=1) || '/' "
                                          "|| (select count(*) from st_move where billtable='st_inout' and billid=1) from st_inout where inoutid=1"))
                     .toString(),
                 QStringLiteral("1/1/10"));
        // Counts the stock rows that disagree with their movements, so 0 is the good result. A
        // movement with inoutflag 0 adds its quantity and another one subtracts it. The coalesce
        // makes the sum 0 for a product without movements in that warehouse; without it the
        // comparison would be null and such a row would escape the check.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from aa_partstore p where stock <> coalesce((select sum(case inoutflag when 0 then qty "
                                          "else -qty end) from st_move m where m.goodsid=p.goodsid and m.storeid=p.storeid), 0)"))
                     .toInt(),
                 0);
        // The movements named above give 2658 + 518 + 215 + 4 + 3 = 3398 coming in and 2 + 1 + 1 +
        // 14 = 18 going out, which leaves 3380.
        QCOMPARE(db.scalar(QStringLiteral("select sum(stock) from aa_partstore")).toDouble(), 3380.0);
        // The inner select sorts by goodsid so that the joined text has a fixed order: the prices
        // belong to products 17, 18 and 20, in this order.
        QCOMPARE(db.scalar(QStringLiteral("select group_concat(costprice, ' ') from (select costprice from aa_goods where goodsid in (17, 18, 20) "
                                          "order by goodsid)"))
                     .toString(),
                 QStringLiteral("0.8 48 25"));
        // The stock-out bill of today waits for its audit: nothing posted yet.
        QCOMPARE(db.scalar(QStringLiteral("select billstate || '/' || (select count(*) from st_move where billtable='st_inout' and billid=2) "
                                          "from st_inout where inoutid=2"))
                     .toString(),
                 QStringLiteral("0/0"));
    }

    // --- Views ---------------------------------------------------------------------------------

    void viewsAnswerWithTheColumnsTheWindowsRead_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("expected");
        // True asks for precisely these columns in this order. False asks for the first one in
        // first place and the others anywhere, and lets the view have more.
        QTest::addColumn<bool>("exact");
        QTest::newRow("warehouses of a product") << "v_aa_partstorelist"
                                                 << QStringList{"partstoreid", "goodsid", "storeid", "by_store", "stock", "maxstock", "minstock"} << true;
        QTest::newRow("outsourcer prices of a product")
            << "v_aa_goodsproviderpricelist"
            << QStringList{"goodsproviderpriceid", "goodsid", "providerid", "by_providerno", "by_providername", "by_providernamecode", "price"} << true;
        QTest::newRow("stock of one warehouse")
            << "v_aa_partstore_stock1"
            << QStringList{"partstoreid", "storeid", "goodsid", "levelcode", "by_goodspic", "by_costprice", "by_goodsno", "by_goodsname", "by_namecode",
                           "by_providerno", "producingarea", "by_goodsmodal", "by_goodsunit", "barcode", "stock", "maxstock", "minstock", "by_store",
                           "by_goodsbrand", "by_goodscolor"}
            << true;
        QTest::newRow("settlement accounts") << "v_aa_chargeaccount"
                                             << QStringList{"chargeaccountid", "tablecode", "name", "namecode", "typeflag", "remark", "useflag",
                                                            "by_typeflag", "by_useflag", "amt"}
                                             << true;
        QTest::newRow("settlement items") << "v_aa_chargeitem"
                                          << QStringList{"chargeitemid", "tablecode", "name", "namecode", "typeflag", "remark", "useflag", "by_typeflag",
                                                         "by_useflag"}
                                          << true;
        QTest::newRow("settlement methods") << "v_aa_chargetype"
                                            << QStringList{"chargetypeid", "tablecode", "name", "namecode", "chargeaccountid", "autoflag", "remark", "useflag",
                                                           "by_chargeaccount", "by_autoflag", "by_useflag"}
                                            << true;
        QTest::newRow("warehouses") << "v_aa_storelist" << QStringList{"storeid", "tablecode", "name", "namecode", "remark", "useflag", "by_useflag"}
                                    << true;
        QTest::newRow("staff pickers") << "v_aa_staff_select1"
                                       << QStringList{"staffid", "tablecode", "name", "by_department", "by_departmentcode", "namecode", "loginflag",
                                                      "salesman", "departmentid", "express", "install", "design", "make", "useflag", "phone"}
                                       << true;
        QTest::newRow("staff list") << "v_aa_stafflist"
                                    << QStringList{"staffid", "tablecode", "name", "birthday", "entrydate", "leavedate", "ssformula", "loginflag_mobile",
                                                   "by_department", "by_departmentcode", "by_dispatchgrade", "by_sex", "by_chargetype", "by_invoice",
                                                   "by_useflag", "by_staffpic"}
                                    << false;
        QTest::newRow("product list")
            << "v_aa_goodslist"
            << QStringList{"goodsid", "tablecode", "name", "namecode", "providerno", "producingarea", "goodsmodal", "barcode", "remark", "userdef5",
                           "texture", "textureheight", "ck_condition", "bd_condition", "goodsflag", "calctype", "dispatchflag", "providerid",
                           "goodstypeid", "unitid", "brandid", "colorid", "storeid", "dispatchamount", "dispatchrate", "pprice", "sprice",
                           "outprice", "itemcostprice", "installcostprice", "deliveramt", "installamt", "width", "height", "myprocess",
                           "dispatch_ds", "dispatch_wk", "dispatch_ex", "dispatch_is", "losestock", "useflag", "updatetime", "updateopid",
                           "costprice", "levelcode", "by_goodstype", "by_goodsunit", "by_unitcode", "by_goodsbrand", "by_brandcode",
                           "by_goodscolor", "by_store", "by_provider", "by_updateop", "by_goodspic", "stock", "by_orderstock",
                           "by_goodsflag", "by_calctype", "by_myprocess"}
            << false;
        QTest::newRow("supplier list") << "v_aa_providerlist"
                                       << QStringList{"companyid", "useflag", "tablecode", "name", "namecode", "levelcode", "by_area", "by_salesman",
                                                      "linkman", "phone", "adr", "remark", "by_providertype", "by_updateop", "provider", "outflag",
                                                      "customer", "ar", "ap", "balance"}
                                       << false;
        // Here a plain table is read without a view, and the list is exact. A column added to the
        // table has to be added to this list too, and in the same place.
        QTest::newRow("contact persons") << "aa_linkman"
                                         << QStringList{"linkmanid", "companyid", "name", "sex", "department", "job", "phone", "e_mail", "qq", "remark"}
                                         << true;
        QTest::newRow("commission ranges")
            << "aa_goodsdispatchcfg"
            << QStringList{"goodsdispatchcfgid", "goodsid", "typeflag", "startamt", "endamt", "dispatchamt", "dispatchrate", "remark", "roletype", "useqty"}
            << true;
        QTest::newRow("order lines") << "v_ss_servicedetail"
                                     << QStringList{"servicedetailid", "serviceid", "goodsid", "price", "outprice", "providerid", "content", "width",
                                                    "height", "remark", "expresserid", "installerid", "by_provider", "by_goodsno", "by_goodsname",
                                                    "by_goodsnamecode", "by_goodsmodal", "by_goodsunit", "by_calctype", "by_design", "by_expresser",
                                                    "by_installer", "by_myprocess"}
                                     << false;
        QTest::newRow("orders") << "v_ss_service"
                                << QStringList{"serviceid", "billcode", "billstate", "billdate", "customerid", "by_customer", "by_customercode",
                                               "by_customerbalance", "by_servicetype", "by_chargetype", "by_source", "by_priority", "by_department",
                                               "by_salesman"}
                                << false;
        QTest::newRow("quote lines") << "v_ss_quotedetail"
                                     << QStringList{"quotedetailid", "quoteid", "goodsid", "price", "by_goodsno", "by_goodsname", "by_goodsmodal",
                                                    "by_calctype"}
                                     << false;
        QTest::newRow("quotes") << "v_ss_quote" << QStringList{"quoteid", "billdate", "customerid", "by_customer", "by_customercode"} << false;
        QTest::newRow("purchase order lines") << "pp_orderdetail" << QStringList{"orderdetailid", "orderid", "goodsid", "price"} << false;
        QTest::newRow("purchase lines") << "pp_purchasedetail" << QStringList{"purchasedetailid", "purchaseid", "goodsid", "price"} << false;
        QTest::newRow("in/out types") << "aa_inouttype" << QStringList{"inouttypeid", "name", "namecode", "typeflag", "useflag"} << false;
        QTest::newRow("roles") << "aa_roletype" << QStringList{"roletypeid", "name", "namecode", "useflag", "sysflag"} << false;
        QTest::newRow("grades") << "aa_dispatchgrade" << QStringList{"dispatchgradeid", "name", "namecode", "dispatchrate", "useflag"} << false;
        // These lookup tables share one shape, so the names are built from the short name: "unit"
        // gives the table aa_unit with the key unitid, followed by name, namecode and useflag.
        for (const char *t : {"unit", "color", "brand", "servicetype", "source", "texture", "craftwork", "bind", "priority", "store"})
            QTest::newRow(t) << QStringLiteral("aa_") + QLatin1String(t)
                             << QStringList{QLatin1String(t) + QStringLiteral("id"), "name", "namecode", "useflag"} << false;
    }
    void viewsAnswerWithTheColumnsTheWindowsRead()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, expected);
        QFETCH(bool, exact);
        // Read once per row with a condition that matches nothing, so the test doesn't depend on
        // the sample data.
        const QStringList have = columns(view);
        // QStringList compares element by element, so a column that is missing, added or moved
        // fails here.
        if (exact) {
            QCOMPARE(have, expected);
            return;
        }
        // value(0) gives an empty text for an empty list, so an answer without columns already
        // fails at this line.
        QCOMPARE(have.value(0), expected.value(0)); // the key first
        for (const QString &c : expected)
            QVERIFY2(have.contains(c), qPrintable(view + QStringLiteral(" lacks ") + c));
        // The password hash must not leave the server through a view. The exact rows return before
        // this check, but their expected lists don't name the column, so equality covers them. For
        // the staff list the loop below demands the other columns of aa_staff in full, so that a
        // new column of the table has to reach the view as well.
        QVERIFY(!have.contains(QStringLiteral("pwdhash")));
        // What a client dataset edits names its display-only columns by_... .
        if (view == QLatin1String("v_aa_stafflist"))
            for (const QString &c : srv->db().columnsOf(QStringLiteral("aa_staff")))
                if (c != QLatin1String("pwdhash"))
                    QVERIFY2(have.contains(c), qPrintable(c));
    }

    void emptyResultsKeepTheirTypes()
    {
        // The empty line set of a new order: the view's columns, key first, typed.
        const QJsonObject lines = dataset(query("0", "v_ss_servicedetail", "*", "servicedetailid asc", "serviceid=0"));
        // The set has to be really empty for the type checks to mean anything: without rows there
        // is no value that a type could be read from.
        QCOMPARE(lines.value(QStringLiteral("rows")).toArray().size(), 0);
        QCOMPARE(columnsOf(lines).value(0), QStringLiteral("servicedetailid"));
        QCOMPARE(typeOf(lines, "qty"), QStringLiteral("float"));
        QCOMPARE(typeOf(lines, "by_goodsname"), QStringLiteral("text"));
        // SQLite has no boolean type of its own and stores such marks as numbers, so "bool" shows
        // that the answer carries more than the stored value would tell.
        QCOMPARE(typeOf(lines, "dispatch_ds"), QStringLiteral("bool"));
        const QJsonObject stores = dataset(query("0", "v_aa_partstorelist", "*", "by_store asc", "goodsid=0"));
        QCOMPARE(stores.value(QStringLiteral("rows")).toArray().size(), 0);
        QCOMPARE(typeOf(stores, "partstoreid"), QStringLiteral("int"));
        QCOMPARE(typeOf(stores, "stock"), QStringLiteral("float"));
        // This request sends an empty order, which the server has to accept like the ordered ones.
        const QJsonObject prices = dataset(query("0", "v_aa_goodsproviderpricelist", "*", "", "goodsid=0"));
        QCOMPARE(typeOf(prices, "price"), QStringLiteral("float"));
        QCOMPARE(typeOf(prices, "by_providername"), QStringLiteral("text"));
        // The empty line set of a new receipt: 本次结算 a number, so that a new line sends one.
        const QJsonObject charges = dataset(query("0", "v_ac_chargedetail", "*", "chargedetailid asc", "chargeid=0"));
        QCOMPARE(columnsOf(charges).value(0), QStringLiteral("chargedetailid"));
        QCOMPARE(typeOf(charges, "amt"), QStringLiteral("float"));
        QCOMPARE(typeOf(charges, "by_totalamt"), QStringLiteral("float"));
        // The empty line set of a new income or expense bill: the key first, 结算金额 a number.
        const QJsonObject cash = dataset(query("0", "v_ac_cashdetail", "*", "cashdetailid asc", "cashid=0"));
        QCOMPARE(columnsOf(cash).value(0), QStringLiteral("cashdetailid"));
        QCOMPARE(typeOf(cash, "amt"), QStringLiteral("float"));
        const QJsonObject ranges = dataset(query("0", "aa_goodsdispatchcfg", "*", "startamt asc", "goodsid=0"));
        // A mark read from a plain table comes back typed as well, not just one that passes
        // through a view.
        QCOMPARE(typeOf(ranges, "useqty"), QStringLiteral("bool"));
        QCOMPARE(typeOf(dataset(query("0", "aa_linkman", "*", "linkmanid asc", "companyid=0")), "sex"), QStringLiteral("text"));
        // A computed quantity is read as a real number whatever the first row holds: a whole
        // first value never cuts the fraction off the next.
        srv->db().exec(QStringLiteral("update aa_partstore set stock=2.5 where goodsid=18"));
        // Sorted by goodsid, product 7 is row 0 and product 18 is row 1. The value checked below,
        // row 1 and column 1, is therefore the 2.5 that was just stored.
        const QJsonObject stock = dataset(query("0", "v_aa_goodslist a", "goodsid,stock", "goodsid asc", "goodsid in (7, 18)"));
        QCOMPARE(typeOf(stock, "stock"), QStringLiteral("float"));
        QCOMPARE(stock.value(QStringLiteral("rows")).toArray().at(1).toArray().at(1).toDouble(), 2.5);
        // Back to a whole figure, since the database is shared and later tests list and count
        // products by their stock.
        srv->db().exec(QStringLiteral("update aa_partstore set stock=14 where goodsid=18"));
    }

    void theWindowsQueriesRunAsTheySendThem_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("where");
        // The whole first column in the order of the answer, not just its first value. One
        // comparison thus checks the filter, the sorting and a "top" limit together. What it holds
        // depends on the field list: a key in some rows, a price in others.
        QTest::addColumn<QStringList>("first");
        QTest::newRow("product picker page") << "v_aa_goodslist a" << "goodsid,by_goodspic,tablecode,name,dbo.aa_getnewprice(goodsid)" << "goodsid asc"
                                             << "useflag=0 and (levelcode like '5.%') and (goodsflag=0 or goodsflag=1)" << QStringList{"17", "18", "19", "20"};
        QTest::newRow("product picker of stock bills") << "v_aa_goodslist a" << "goodsid,stock" << "goodsid asc"
                                                       << "useflag=0 and (stock<>0) and goodsflag<>1" << QStringList{"12", "13", "14", "15", "16", "17", "18", "19", "20"};
        // The pattern '%CP001%' fits any code that contains CP001, so the search alone could take
        // in products of the other warehouse. The condition storeid=2 narrows it to products 12 to
        // 17.
        QTest::newRow("one warehouse, searched") << "v_aa_partstore_stock1 a" << "goodsid,by_costprice" << "partstoreid asc"
                                                 << "storeid=2 and 1=1 and (a.by_goodsno like '%CP001%' or  (a.by_goodsname like '%CP001%' or "
                                                    "a.by_namecode like '%CP001%') or a.by_providerno like '%CP001%' or a.producingarea like '%CP001%' or "
                                                    "a.by_goodsmodal like '%CP001%'  or a.by_goodsunit like '%CP001%' or a.barcode like '%CP001%')"
                                                 << QStringList{"12", "13", "14", "15", "16", "17"};
        // The condition names by_customer and by_goodsno without an alias, across a join of two
        // views, and compares them with Chinese texts. The first field is a.price, so the 380
        // expected here is a price and not a key.
        QTest::newRow("price query over order lines") << "v_ss_servicedetail a left join v_ss_service b on a.serviceid=b.serviceid"
                                                      << "a.price,a.by_goodsno,b.billdate,b.by_customer,a.serviceid" << "a.servicedetailid desc"
                                                      << "1=1 and (by_customer like '%闽江%' or by_customercode like '%闽江%') and "
                                                         "(by_goodsno like '%发光字%' or by_goodsname like '%发光字%' or by_goodsnamecode like '%发光字%')"
                                                      << QStringList{"380"};
        // The row limit travels inside the field list, as "top 50 a.price,...". SQLite itself
        // knows no "top", so the server has to turn it into a limit of its own.
        QTest::newRow("price history of quotes") << "v_ss_quotedetail a left join v_ss_quote b on a.quoteid=b.quoteid"
                                                 << "top 50 a.price,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,a.by_calctype,a.content,a.remark,b.billdate,b.by_customer,a.quoteid"
                                                 << "a.quotedetailid desc" << "a.goodsid=4 and b.customerid=1" << QStringList{"380"};
        // Sorted by the line key downwards, the newest purchase comes first: 3.6, then the older
        // 3.4. The same 3.6 is what theLatestPurchasePriceReadsBackUnderItsText expects for
        // product 12.
        QTest::newRow("price history of purchases") << "pp_purchasedetail a" << "top 50 price,purchaseid" << "purchasedetailid desc" << "a.goodsid=12"
                                                    << QStringList{"3.6", "3.4"};
        // "Last" comes from sorting the line keys downwards and taking one row. The limit must
        // apply after the sort, or an older price could come back.
        QTest::newRow("last price of the customer") << "ss_servicedetail aa left join ss_service bb on aa.serviceid=bb.serviceid" << "top 1 aa.price"
                                                    << "aa.servicedetailid desc" << "aa.goodsid=1 and bb.customerid=2" << QStringList{"15"};
        QTest::newRow("outsourcer lookup") << "v_aa_company" << "top 10 *" << "tablecode asc" << "outflag=1" << QStringList{"8", "10", "11", "13"};
        // An empty search text gives '%%', which fits any text that isn't null, so both prices of
        // product 4 are found. The numbers are the keys of the price rows, and 4 stands before 3
        // because the rows are sorted by the outsourcer's code.
        QTest::newRow("outsourcer price picker") << "v_aa_goodsproviderpricelist" << "*" << "by_providerno asc"
                                                 << "goodsid=4 and (by_providerno like '%%' or by_providername like '%%' or by_providernamecode like '%%')"
                                                 << QStringList{"4", "3"};
        // An empty condition asks for the view's rows without a filter. The list ends at 7 because
        // it is read before birthdayCountsAreTheListsRows adds staff 901 to 903 to the same
        // database.
        QTest::newRow("staff in service for the pickers") << "v_aa_staff_select1" << "staffid" << "tablecode asc" << "" << QStringList{"1", "2", "3", "4", "5", "6", "7"};
        // The order header's lookups: the customer found by a search that runs on from his
        // name, or his initials, into his phone (texts joined by "+").
        const auto orderCustomerSearch = [](const QString &t) {
            // The one arg() call replaces each %1 with the text between percent signs. A name
            // followed by a phone number fits neither column alone, only the joined name+phone.
            // The initials row ends in the middle of the number and is still found, since the
            // pattern asks for a part and not for the whole. The "+" has to join texts here;
            // SQLite's own "+" would add them as numbers.
            return QStringLiteral("(name like '%1' or namecode like '%1' or tablecode like '%1' or adr like '%1' or phone like '%1' or "
                                  "name+phone like '%1' or namecode+phone like '%1') and customer=1")
                .arg(QLatin1Char('%') + t + QLatin1Char('%'));
        };
        QTest::newRow("order customer: name then phone") << "v_aa_company" << "top 10 *" << "tablecode asc"
                                                         << orderCustomerSearch(QStringLiteral("王小明13905910001")) << QStringList{"5"};
        QTest::newRow("order customer: initials then phone") << "v_aa_company" << "top 10 *" << "tablecode asc"
                                                             << orderCustomerSearch(QStringLiteral("WXM139059")) << QStringList{"5"};
        QTest::newRow("order customer: phone alone") << "v_aa_company" << "top 10 *" << "tablecode asc"
                                                     << orderCustomerSearch(QStringLiteral("13805910009")) << QStringList{"9"};
        QTest::newRow("order header: the chosen settlement type") << "aa_chargetype" << "*" << "name asc" << "useflag=0 and chargetypeid=2"
                                                                  << QStringList{"2"};
        // The condition asks for two things at once, so the list is shorter than that of the whole
        // staff: of the seven only 1 and 2 are salesmen of department 1.
        QTest::newRow("order header: salesmen of a department") << "v_aa_staff_select1" << "*" << "tablecode asc"
                                                                << "salesman=1 and departmentid=1" << QStringList{"1", "2"};
    }
    void theWindowsQueriesRunAsTheySendThem()
    {
        QFETCH(QString, table);
        QFETCH(QString, fields);
        QFETCH(QString, order);
        QFETCH(QString, where);
        QFETCH(QStringList, first);
        const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"), query("0", table, fields, order, where));
        // The server's error text becomes the failure message, so a query that it can't translate
        // shows its reason next to the name of the data row.
        QVERIFY2(r.status == 200, qPrintable(r.error()));
        const QStringList got = firstColumn(r.result().toObject());
        if (!first.isEmpty())
            QCOMPARE(got, first);
        else
            QVERIFY(!got.isEmpty());
    }

    void theLatestPurchasePriceReadsBackUnderItsText()
    {
        const QJsonObject ds = dataset(query("0", "v_aa_goodslist a", "goodsid,dbo.aa_getnewprice(goodsid)", "goodsid asc", "goodsid in (1,12,13,17)"));
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the macro. The second name has to come back spelled just as it was sent,
        // since the caller finds the computed column by this text.
        QCOMPARE(columnsOf(ds), (QStringList{"goodsid", "dbo.aa_getnewprice(goodsid)"}));
        QStringList prices;
        // QString::number drops trailing zeros, so 6.0 reads "6" and 0.8 stays "0.8".
        for (const QJsonValue &row : ds.value(QStringLiteral("rows")).toArray())
            prices << QString::number(row.toArray().at(1).toDouble());
        // 12 and 17 bought twice or once (the newer price wins), 13 once; 1 never: its reference price.
        QCOMPARE(prices, (QStringList{"6", "3.6", "255", "0.8"}));
        // A product without purchases and without a reference price: 0; none at all: null.
        const QJsonObject none = dataset(query("0", "aa_staff", "dbo.aa_getnewprice(999)", "", "staffid=1"));
        // Product 999 doesn't exist. The staff table is named just to have one row on which the
        // function is evaluated; its columns play no part.
        QVERIFY(none.value(QStringLiteral("rows")).toArray().at(0).toArray().at(0).isNull());
        // Paged with its count, as the product picker asks.
        const HttpReply pages = admin->call(QStringLiteral("AA_GetRowsPages"),
                                            query("2", "v_aa_goodslist a", "*", "goodsid asc", "useflag=0 and (goodsflag=0 or goodsflag=1)"));
        // The second text is the number of rows that the condition finds: 16 of the 22 products
        // are in use and have goodsflag 0 or 1. The same request with goodsid>0 gives 22 in the
        // last but two test.
        QCOMPARE(pages.array(), arr({"1", "16"}));
    }

    // --- The shipped column layouts -----------------------------------------------------------

    void layoutsNameColumnsOfTheirViews_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("views");
        QTest::addColumn<QStringList>("names");
        // The test command names the source folder; run by hand from the build folder, it is "..".
        const QString source = qEnvironmentVariable("XH_SOURCE_DIR", QStringLiteral(".."));
        QFile f(QDir(source).filePath(QStringLiteral("resources/localdb/grids.sql")));
        // Without the file there would be no data rows, so a wrong folder is reported here with
        // the path that was tried.
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QString text = QString::fromUtf8(f.readAll());
        // Matches one row of values in the script: two numbers, a final digit and quoted texts, of
        // which the first (the grid) and the last (the column) are captured. From ('G', 1, 'a',
        // 'b', 80, 'name', 1) it takes G and name. The two texts in between may be empty, the
        // captured ones may not. A row has to keep this shape to take part in the test.
        static const QRegularExpression row(QStringLiteral("\\('([^']+)', \\d+, '[^']*', '[^']*', \\d+, '([^']+)', \\d\\)"));
        // Per grid, the column names in the order of the script, each once. A grid that names a
        // column in several rows is thus checked once for it.
        QMap<QString, QStringList> names;
        for (auto it = row.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            if (!names[m.captured(1)].contains(m.captured(2)))
                names[m.captured(1)] << m.captured(2);
        }
        // Says for each grid where its rows come from. A grid with several sources is checked
        // against each of them, so its layout may name just the columns that they have in common.
        // An entry that begins with RE_AllReport| is run as a report by columns(), with dates
        // where they are given.
        QMap<QString, QStringList> views = {
            {"客户目录", {"v_aa_customerlist"}},
            {"客户历史业务", {"v_aa_customerhistory"}},
            {"系统提醒-客户生日提醒", {"v_aa_customerlist"}},
            {"选择客户0", {"v_aa_customerlist"}},
            {"选择往来单位0", {"v_aa_company", "v_aa_customerlist", "v_aa_providerlist"}},
            {"厂商/外协目录", {"v_aa_providerlist"}},
            {"选择厂商0", {"v_aa_providerlist"}},
            {"员工目录", {"v_aa_stafflist"}},
            {"系统提醒-员工生日提醒", {"v_aa_stafflist"}},
            {"产品目录", {"v_aa_goodslist"}},
            {"选择产品1", {"v_aa_goodslist"}},
            {"选择产品2", {"v_aa_partstore_stock1"}},
            {"业务开单明细1", {"v_ss_servicedetail"}},
            {"业务开单明细2", {"v_ss_quotedetail"}},
            {"业务通用主项", {"v_ss_service"}},
            {"业务通用明细", {"v_ss_servicedetail"}},
            {"业务报价主项", {"v_ss_quote"}},
            {"业务报价明细1", {"v_ss_quotedetail"}},
            {"引用历史业务", {"v_ss_service"}},
            {"外协查询主项", {"v_ot_out"}},
            {"外协查询明细1", {"v_ot_outdetail"}},
            {"外协开单明细1", {"v_ot_outdetail"}},
            {"采购订单查询主项", {"v_pp_order"}},
            {"采购订单查询明细", {"v_pp_orderdetail"}},
            {"引用采购订单", {"v_pp_order_select1"}},
            {"采购查询主项", {"v_pp_purchase"}},
            {"采购查询明细", {"v_pp_purchasedetail"}},
            {"引用采购单", {"v_pp_purchase_select1"}},
            {"出入库查询主项", {"v_st_inout"}},
            {"出入库查询明细", {"v_st_inoutdetail"}},
            {"总库存", {"v_st_totalstock"}},
            {"分仓库存", {"v_st_partstock"}},
            {"在途量明细", {"v_st_orderqtydetail"}},
            {"调拨查询主项", {"v_st_allot"}},
            {"调拨查询明细", {"v_st_allotdetail"}},
            {"盘点查询主项", {"v_st_bal"}},
            {"盘点查询明细", {"v_st_baldetail"}},
            {"调价查询主项", {"v_st_adjust"}},
            {"调价查询明细", {"v_st_adjustdetail"}},
            {"收付款查询主项", {"v_ac_charge"}},
            {"收付款查询明细", {"v_ac_chargedetail"}},
            {"选择未结应收应付明细", {"v_ac_counteract"}},
            {"未结应收应付查询主项", {"v_ac_counteract_company"}},
            {"未结应收应付查询明细1", {"v_ac_counteract_query"}},
            {"未结应收应付查询明细2", {"v_ac_counteract_query"}},
            // money6
            {"员工借款查询主项", {"v_ac_loan"}},
            {"补充应收应付查询主项", {"v_ac_rebate"}},
            // 账户转账查询
            {"账户转账查询主项", {"v_ac_bankmove"}},
            {"短信查询", {"v_oa_sms"}},
            // 应收应付对冲查询
            {"应收应付对冲查询主项", {"v_ac_income"}},
            {"应收应付对冲查询明细1", {"v_ac_incomedetail"}},
            {"应收应付对冲查询明细2", {"v_ac_incomedetail"}},
            // shared
            {"共享文档", {"v_oa_sharedoc"}},
            {"员工提成奖惩", {"v_oa_dispatchdetail"}},
            // cashq
            {"收入费用查询主项", {"v_ac_cash"}},
            {"收入费用查询明细", {"v_ac_cashdetail"}},
            // rframe: the money reports' grids name fields of their reports' rows
            {"收支日报表", {"RE_AllReport|3|0|2000-01-01|2000-01-02"}},
            {"收支月报表", {"RE_AllReport|3|1|20001|20002"}},
            {"收支分布表0", {"RE_AllReport|3|12"}},
            {"收支分布表1", {"RE_AllReport|3|13"}},
            {"统计分析-收支明细表1", {"RE_AllReport|3|15"}},
            {"收入费用汇总表", {"RE_AllReport|3|2"}},
            {"收入费用明细表1", {"RE_AllReport|3|3"}},
            {"账户流水表", {"RE_AllReport|3|11"}},
            // salary
            {"员工工资汇总", {"RE_AllReport|3|14|2000-01-01|2000-01-31"}},
            // the purchase and outsourcing reports
            {"外协业务汇总表0", {"RE_AllReport|5|0"}},
            {"外协业务汇总表1", {"RE_AllReport|5|1"}},
            {"外协业务明细表1", {"RE_AllReport|5|2"}},
            {"外协明细", {"RE_AllReport|5|2"}},
            {"采购订单汇总表", {"RE_AllReport|0|2"}},
            {"采购订单明细表1", {"RE_AllReport|0|3"}},
            {"采购订单明细表2", {"RE_AllReport|0|3"}},
            {"采购入库汇总表0", {"RE_AllReport|0|4"}},
            {"采购入库汇总表1", {"RE_AllReport|0|5"}},
            {"采购退货汇总表0", {"RE_AllReport|0|6"}},
            {"采购退货汇总表1", {"RE_AllReport|0|7"}},
            {"采购入库明细表", {"RE_AllReport|0|8"}},
            {"采购退货明细表", {"RE_AllReport|0|9"}},
            {"采购明细", {"RE_AllReport|0|8", "RE_AllReport|0|9"}},
            {"系统提醒-外协明细1", {"v_ot_out"}},
            {"系统提醒-账款明细1", {"v_tx_counteract"}},
            {"系统提醒-采购订单明细1", {"RE_AllReport|0|3"}},
            // business: the customer business and turnover reports' grids
            {"客户业务日报表", {"RE_AllReport|6|0|2000-01-01|2000-01-02"}},
            {"客户业务月报表", {"RE_AllReport|6|1|20001|20002"}},
            {"客户业务汇总表0", {"RE_AllReport|6|2"}},
            {"客户业务汇总表1", {"RE_AllReport|6|3"}},
            {"统计分析-业务明细1", {"v_ss_service"}},
            {"客户业务项目明细表2", {"RE_AllReport|6|17"}},
            {"日营业额汇总表", {"RE_AllReport|4|0|2000-01-01|2000-01-02"}},
            {"月营业额汇总表", {"RE_AllReport|4|1|20001|20002"}},
            {"营业额明细", {"RE_AllReport|4|2"}},
            // the stock reports over the books' movements, and the reminder lists
            {"库存汇总表", {"RE_AllReport|2|0|2000-01-01|2000-01-31"}},
            {"入库汇总表", {"RE_AllReport|2|5"}},
            {"出库汇总表", {"RE_AllReport|2|7"}},
            {"入库明细表", {"RE_AllReport|2|6"}},
            {"出库明细表", {"RE_AllReport|2|8"}},
            {"出入库明细表", {"RE_AllReport|2|9"}},
            {"系统提醒-业务明细1", {"v_ss_service"}},
            {"系统提醒-业务明细2", {"v_ss_service"}},
            {"系统提醒-仓库明细1", {"v_st_partstock"}},
        };
        // The order lists: every stage window and 业务查询 over orders, their 项目 lists over lines.
        for (const char *stage : {"业务确认", "设计样图", "加工制作", "送货安装", "业务结算", "业务审核", "业务查询"}) {
            views.insert(QString::fromUtf8(stage) + QStringLiteral("主项"), {QStringLiteral("v_ss_service")});
            // 业务审核 is left out because its tabs are numbered differently: its 明细1 holds commission
            // lines and its order lines are under 明细3, both entered further down.
            if (QString::fromUtf8(stage) != QStringLiteral("业务审核"))
                views.insert(QString::fromUtf8(stage) + QStringLiteral("明细1"), {QStringLiteral("v_ss_servicedetail")});
        }
        // The 图文 tabs of the stage windows over the order's pictures and documents.
        for (const char *stage : {"业务确认", "设计样图", "加工制作"})
            views.insert(QString::fromUtf8(stage) + QStringLiteral("明细2"), {QStringLiteral("v_ss_docdetail")});
        // 加工制作's 使用材料 and 制作员 tabs, 送货安装's 送货员 and 安装员.
        views.insert(QStringLiteral("加工制作明细3"), {QStringLiteral("v_ss_goodsdetail")});
        views.insert(QStringLiteral("加工制作明细4"), {QStringLiteral("v_ss_staffdetail")});
        views.insert(QStringLiteral("送货安装明细2"), {QStringLiteral("v_ss_staffdetail")});
        views.insert(QStringLiteral("送货安装明细3"), {QStringLiteral("v_ss_staffdetail")});
        // 业务审核's 项目 tab, and its 提成明细 and 奖惩明细 tabs over the commission lines.
        views.insert(QStringLiteral("业务审核明细3"), {QStringLiteral("v_ss_servicedetail")});
        views.insert(QStringLiteral("业务审核明细1"), {QStringLiteral("v_ac_dispatchdetail")});
        views.insert(QStringLiteral("业务审核明细2"), {QStringLiteral("v_ac_dispatchdetail")});
        // The line grids also show the marks their line sets calculate.
        static const QStringList calculated = {"by_dispatch_ds", "by_dispatch_wk", "by_dispatch_ex", "by_dispatch_is"};
        // These marks are taken out for the two entry grids alone. Any other grid that names one
        // of them still needs a view that has the column.
        for (const QString &grid : {QStringLiteral("业务开单明细1"), QStringLiteral("业务开单明细2")})
            for (const QString &name : calculated)
                names[grid].removeAll(name);
        for (auto it = views.begin(); it != views.end(); ++it) {
            // A grid entered above has to appear in the script, so a renamed or removed layout
            // doesn't stay in the table unnoticed. A failure in a data function returns at once,
            // and the rows after it are not added.
            QVERIFY2(names.contains(it.key()), qPrintable(it.key()));
            QTest::newRow(qPrintable(it.key())) << it.key() << it.value() << names.value(it.key());
        }
        // The check in the other direction: a grid in the script needs an entry above. Whoever
        // adds a layout to grids.sql therefore has to say here which view it reads.
        for (const QString &grid : names.keys())
            QVERIFY2(views.contains(grid), qPrintable(QStringLiteral("grids.sql has rows of %1, the test knows no view of it").arg(grid)));
    }
    void layoutsNameColumnsOfTheirViews()
    {
        QFETCH(QStringList, views);
        QFETCH(QStringList, names);
        // One request per source, then each name is looked up in its columns. The order doesn't
        // matter, and the view may have columns that the layout doesn't show.
        for (const QString &view : views) {
            const QStringList have = columns(view);
            for (const QString &name : names)
                QVERIFY2(have.contains(name), qPrintable(view + QStringLiteral(" has no ") + name));
        }
    }

    // --- Birthday counts ------------------------------------------------------------------------

    void birthdayCountsAreTheListsRows_data()
    {
        QTest::addColumn<QDate>("today");
        // Kept as text, since the setting can hold something that isn't a number.
        QTest::addColumn<QString>("ahead");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QStringList>("listed"); // names, in code order
        // Seven days from 2024-12-28 end at 2025-01-04. The birthdays of 12-28, 12-30 and 01-02
        // lie inside, those of 01-05 and 01-07 outside.
        QTest::newRow("a week over the new year") << QDate(2024, 12, 28) << "7" << "v_aa_customerlist" << "CustomerBirthday"
                                                  << QStringList{"台江万达广场商户服务中心", "王小明", "一月二日"};
        // With 0 days the window is the one day itself, so 12-28 is in and 12-30 is not.
        QTest::newRow("today only") << QDate(2024, 12, 28) << "0" << "v_aa_customerlist" << "CustomerBirthday" << QStringList{"王小明"};
        QTest::newRow("the demo's three days") << QDate(2024, 12, 28) << "3" << "v_aa_customerlist" << "CustomerBirthday"
                                               << QStringList{"台江万达广场商户服务中心", "王小明"};
        // Ten days end at 2025-01-07, the very birthday of the third demo customer, so this row
        // also shows that the last day counts.
        QTest::newRow("ten days reach the third") << QDate(2024, 12, 28) << "10" << "v_aa_customerlist" << "CustomerBirthday"
                                                  << QStringList{"台江万达广场商户服务中心", "王小明", "福建恒通机械制造厂", "一月二日", "一月五日"};
        // "abc", "2.5" and the empty text don't read as a whole number. "-2" does, but it is
        // negative. In each case 3 days are used, which end at 2024-12-31, so the list is that of
        // the row before last.
        for (const char *bad : {"abc", "-2", "2.5", ""})
            QTest::newRow(qPrintable(QStringLiteral("unusable '%1' counts as 3").arg(QLatin1String(bad)))) << QDate(2024, 12, 28) << QString::fromLatin1(bad)
                                                                                                          << "v_aa_customerlist" << "CustomerBirthday"
                                                                                                          << QStringList{"台江万达广场商户服务中心", "王小明"};
        // Three days from 2024-12-30 end at 2025-01-02. The staff of 12-30 and 01-02 are listed,
        // and the one of 01-03 is the first day outside.
        QTest::newRow("staff over the new year") << QDate(2024, 12, 30) << "3" << "v_aa_stafflist" << "StaffBirthday"
                                                 << QStringList{"十二月三十", "一月二日生"};
    }
    void birthdayCountsAreTheListsRows()
    {
        QFETCH(QDate, today);
        QFETCH(QString, ahead);
        QFETCH(QString, view);
        QFETCH(QString, counter);
        QFETCH(QStringList, listed);
        // This runs again for each data row, so "insert or ignore" leaves the rows of the first
        // run alone. The demo staff lose their birthdays, so that the staff list holds the three
        // people added here and nobody else. These rows stay in the shared database; a later check
        // of the demo's customers leaves them out with companyid < 900.
        srv->db().execScript(QStringLiteral(
            "insert or ignore into aa_company (companyid, tablecode, name, customer, birthday) values "
            "(901, 'KH0901', '一月二日', 1, '1990-01-02'), (902, 'KH0902', '一月五日', 1, '1990-01-05');"
            "insert or ignore into aa_staff (staffid, tablecode, name, birthday) values "
            "(901, '901', '十二月三十', '1985-12-30'), (902, '902', '一月二日生', '1985-01-02'), (903, '903', '一月三日生', '1985-01-03');"
            "update aa_staff set birthday=null where staffid<900;"));
        // Clock and setting have to be in place before both requests, since the list and the count
        // are each worked out from the server's current day.
        now = QDateTime(today, QTime(9, 30));
        setAhead(ahead);
        // The list as the client reads it, with the days it reads (3 when it cannot).
        bool ok = false;
        // Does the client's part of the rule: toInt clears ok for "abc", "2.5" and the empty text,
        // and the test for a negative number catches "-2". The server has to reach the same number
        // of days by itself from the stored setting.
        const int days = ahead.toInt(&ok);
        // The view is given the alias a because the condition built by birthdayList names its
        // columns as a.birthday and a.useflag.
        const QJsonObject rows = dataset(query("0", view + QStringLiteral(" a"), "name", "tablecode asc", birthdayList(ok && days >= 0 ? days : 3)));
        QCOMPARE(firstColumn(rows), listed);
        // The list came from a condition sent by the caller, the count comes from the server's own
        // report. Both must give the same number for the same day and setting. The size is
        // converted because QCOMPARE wants equal types on both sides.
        QCOMPARE(navigationCount(counter), qint64(listed.size()));
        // Gives the clock and the setting back as initTestCase left them, for the next data row
        // and the later tests.
        now = QDateTime(QDate(2024, 12, 28), QTime(10, 0));
        setAhead(QStringLiteral("3"));
    }

    // --- Labels ---------------------------------------------------------------------------------

    void labelsPrintTheListsCondition()
    {
        // The fifth text carries the condition that picks the products. The call itself answers an
        // empty text on success and no rows; these are fetched afterwards with provider().
        auto print = [&](const QString &text) { return admin->call(QStringLiteral("PR_Print"), QJsonArray{arr({"7", "0", "0", "0", text, "1"})}); };
        QCOMPARE(print(QStringLiteral(" (levelcode like '4.%')")).at(0), QString());
        // Fetches the set that the print before it prepared, so each print is followed by its own
        // fetch before the next one.
        const HttpReply p = admin->provider();
        const QJsonObject ds = p.result().toObject();
        QCOMPARE(columnsOf(ds), (QStringList{"编号", "名称", "规格型号", "单位", "品牌", "颜色", "产地", "原厂编号", "类别", "条码", "售价", "备注"}));
        QCOMPARE(firstColumn(ds), (QStringList{"CP0012", "CP0013", "CP0014", "CP0015", "CP0016"}));
        // The barcode is the product's own, else its code.
        const QJsonArray rows = ds.value(QStringLiteral("rows")).toArray();
        // Index 9 counts from 0 and is the column 条码 in the list of names above.
        QCOMPARE(rows.at(0).toArray().at(9).toString(), QStringLiteral("6901234567908"));
        QCOMPARE(rows.at(1).toArray().at(9).toString(), QStringLiteral("CP0013"));
        // The condition may name columns with the alias a, as here, or without one, as in the
        // first print. Codes with CP000 in them are the nine from CP0001 to CP0009.
        QCOMPARE(print(QStringLiteral(" a.tablecode like '%CP000%'")).at(0), QString());
        QCOMPARE(firstColumn(admin->provider().result().toObject()).size(), 9);
        QCOMPARE(print(QString()).at(0), QString());
        // An empty condition prints the whole product table, stopped products included: 22, the
        // same number as aa_goods holds.
        QCOMPARE(firstColumn(admin->provider().result().toObject()).size(), 22);
        // The text is a condition read under the guard, nothing more.
        const HttpReply bad = print(QStringLiteral("1=1); delete from aa_goods where (1=1"));
        // The text closes the parenthesis it is put into and adds a second statement. The request
        // has to be refused with 400, and the count read directly from the table shows that no
        // product went.
        QCOMPARE(bad.status, 400);
        QCOMPARE(scalar(QStringLiteral("select count(*) from aa_goods")), QStringLiteral("22"));
    }

    // --- The demo -------------------------------------------------------------------------------

    void theDemoHasWhatTheWindowsShow()
    {
        // Null or a text that isn't a number reads as 0, so a count compared with more than 0
        // fails in that case too.
        auto n = [&](const QString &sql) { return srv->db().scalar(sql).toInt(); };
        for (const char *t : {"aa_chargeaccount", "aa_chargeitem", "aa_unit", "aa_color", "aa_brand", "aa_inouttype", "aa_servicetype", "aa_source",
                              "aa_texture", "aa_craftwork", "aa_bind", "aa_roletype", "aa_priority", "aa_dispatchgrade", "aa_store", "aa_department",
                              "aa_area", "aa_invoice", "aa_chargetype"})
            QVERIFY2(n(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))) > 0, t);
        QCOMPARE(n("select typeflag from aa_chargeaccount where name='工商银行基本户'"), 1);
        QCOMPARE(n("select count(*) from aa_texture where name='户外喷绘布'"), 1);
        QCOMPARE(scalar("select dispatchrate from aa_dispatchgrade where name='学徒'"), QStringLiteral("0.8"));
        // One warehouse is stopped. Together with the two in use that are named further down, this
        // gives the lists something to leave out.
        QCOMPARE(n("select count(*) from aa_store where useflag=1"), 1);
        QCOMPARE(n("select count(*) from aa_inouttype where typeflag=0") > 0 && n("select count(*) from aa_inouttype where typeflag=1") > 0, true);
        // Customers' birthdays: today, in two and in ten days, a stopped one; a stopped address.
        QCOMPARE(scalar("select group_concat(substr(birthday, 6), ',') from (select birthday from aa_company where birthday is not null and useflag=0 "
                        "and companyid < 900 order by companyid)"),
                 QStringLiteral("12-30,12-28,01-07"));
        // A stopped customer has his birthday on the demo's day as well. A birthday list or count
        // that forgot useflag would show one name too many in the row for today only.
        QCOMPARE(n("select count(*) from aa_company where customer=1 and useflag=1 and substr(birthday, 6)='12-28'"), 1);
        QCOMPARE(n("select count(*) from aa_companyadr where useflag=1"), 1);
        // Partners of both categories, a stopped one, one a customer too, contact persons, prices.
        QVERIFY(n("select count(*) from aa_company where provider=1") >= 3);
        QVERIFY(n("select count(*) from aa_company where outflag=1") >= 4);
        QCOMPARE(n("select count(*) from aa_company where (provider=1 or outflag=1) and useflag=1"), 1);
        QCOMPARE(n("select count(*) from aa_company where (provider=1 or outflag=1) and customer=1"), 1);
        QVERIFY(n("select count(*) from aa_linkman") >= 5);
        // The sex is stored as one of these words and not as a number, which is what the text
        // column of the current contact table is for.
        QCOMPARE(n("select count(*) from aa_linkman where sex not in ('男', '女', '未知')"), 0);
        QVERIFY(n("select count(distinct goodsid) from aa_goodsproviderprice") >= 3);
        // Staff with phones and roles, a picture that reads back as a JPEG.
        QCOMPARE(n("select count(*) from aa_staff where staffid between 2 and 7 and (phone is null or phone='')"), 0);
        QVERIFY(n("select count(*) from aa_staff where design=1") >= 2 && n("select count(*) from aa_staff where express=1 and install=1") >= 2);
        const QString pic = scalar("select filename from aa_staffpic where staffid=6");
        // If no file comes back, value_or supplies a text that isn't a picture, so the test fails
        // at the next check instead of reading an empty optional.
        const QByteArray packed = admin->call(QStringLiteral("AA_RecFile"), QJsonArray{arr({"0", pic})}).file().value_or("not a file");
        // The file travels packed and has to be unpacked first. The bytes FF D8 FF are how a JPEG
        // file begins.
        QVERIFY(xh::UnpackFileStream(packed).startsWith("\xFF\xD8\xFF"));
        // About twenty products of the four calculation types, with stock, ranges, a picture.
        QCOMPARE(n("select count(*) from aa_goods"), 22);
        // One product of each calculation type for the order lines, 安装服务 by quantity made in-house.
        QCOMPARE(scalar("select group_concat(calctype || myprocess, ',') from (select calctype, myprocess from aa_goods "
                        "where name in ('户外喷绘', '亚克力发光字', '名片', '安装服务') order by calctype)"),
                 QStringLiteral("01,11,21,30"));
        QCOMPARE(n("select count(distinct calctype) from aa_goods"), 4);
        QCOMPARE(n("select count(distinct goodsflag) from aa_goods"), 3);
        QVERIFY(n("select count(*) from v_aa_goodslist where stock > 0") >= 9);
        // Exactly one product has a picture, so the lists show both cases, with and without.
        QCOMPARE(n("select count(*) from v_aa_goodslist where by_goodspic > 0"), 1);
        QVERIFY(n("select count(*) from aa_goodsdispatchcfg") >= 3);
        // Products types hang in a tree, and parentid -1 marks the top level. The inner select
        // sorts by code, which fixes the order of the joined names.
        QCOMPARE(scalar("select group_concat(name, ',') from (select name from aa_goodstype where parentid=-1 order by tablecode)"),
                 QStringLiteral("喷绘写真,标识标牌,灯箱展架,材料,配件"));
        QCOMPARE(scalar("select group_concat(name, ',') from (select name from aa_store where useflag=0 order by storeid)"), QStringLiteral("主仓库,材料仓"));
        // Bills: orders, quotes, purchases and a purchase order.
        for (const char *t : {"ss_service", "ss_servicedetail", "ss_quote", "ss_quotedetail", "pp_purchase", "pp_purchasedetail", "pp_order", "pp_orderdetail"})
            QVERIFY2(n(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))) > 0, t);
    }

    void initDemoWithSamplesMakesAFolderThatServes()
    {
        // Declared first and so destroyed last: the database and the server that use files in the
        // folder are gone before it is removed.
        QTemporaryDir dir;
        const xh::server::DemoInfo info = xh::server::initDemo(dir.path(), QStringLiteral("pw-demo"), xh::server::DemoContent::Samples);
        // The file name is made from the account set's id that initDemo returned, so the test
        // doesn't assume a number.
        xh::server::Database db(QDir(dir.path()).filePath(QStringLiteral("accountset%1.db").arg(info.accountSetId)));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from aa_goods")).toInt(), 22);
        // No *.zipx file may be left in the folder once the demo has been set up.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.zipx")}, QDir::Files).size(), 0);
        // A staff picture, a product picture and the two pictures of the first order.
        QCOMPARE(QDir(QDir(dir.path()).filePath(QStringLiteral("files/1"))).entryList(QDir::Files).size(), 4);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from ss_docdetail where serviceid=1")).toInt(), 2);
        xh::server::ServerConfig cfg;
        cfg.dataDir = dir.path();
        // Port 0 lets the system pick a free one, so the test can run beside another server.
        // start() returns the port that was really taken, and the client must use that one.
        cfg.port = 0;
        xh::server::AppServer server(cfg, xh::server::standardServerSetup());
        const int port = server.start();
        TestClient c(port);
        // Logs in with the password given to initDemo, which shows that the folder alone, without
        // the fixture's setup, is enough to serve.
        QCOMPARE(c.login(1, QStringLiteral("pw-demo")).at(0), QStringLiteral("0"));
        const HttpReply r = c.call(QStringLiteral("AA_GetRowsPages"), query("2", "v_aa_goodslist a", "*", "goodsid asc", "goodsid>0"));
        QCOMPARE(r.array(), arr({"1", "22"}));
        server.stop();
    }

    // --- An earlier version's tables ------------------------------------------------------------

    void tablesOfAnEarlierVersionAreBroughtUpToDate()
    {
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("old.db"));
        {
            // The inner block closes this connection before the file is opened again, so the
            // second part starts from what is on disk, as a new server start would.
            xh::server::Database db(file);
            // Builds today's tables first and then swaps two of them for their old form, so that
            // the other tables the schema refers to exist. The script ends by setting user_version
            // to 0, so the next applySchema has work to do on this file.
            xh::server::applySchema(db, xh::server::accountSetSchemaFiles());
            // As the previous version left them: products of six columns, contact persons'
            // sex as a number, and a view over them.
            db.execScript(QStringLiteral(
                "drop view if exists v_aa_goodslist; drop view if exists v_aa_customerhistory; drop table aa_goods; drop table aa_linkman;"
                "create table aa_goods (goodsid integer primary key, tablecode text, name text not null, namecode text, goodsmodal text,"
                "  useflag boolean not null default 0);"
                "create table aa_linkman (linkmanid integer primary key, companyid integer not null references aa_company(companyid) on delete cascade,"
                "  name text not null, sex integer default 0, department text, job text, phone text, e_mail text, qq text, remark text);"
                "create view v_aa_customerhistory as select g.goodsid, g.name from aa_goods g;"
                "insert into aa_company (companyid, tablecode, name) values (1, 'GY0001', '旧厂商');"
                "insert into aa_goods (goodsid, tablecode, name, useflag) values (5, 'CP0005', '旧产品', 1);"
                "insert into aa_linkman (companyid, name, sex, phone) values (1, '老联系人', 1, '138');"
                "PRAGMA user_version=0;"));
        }
        xh::server::Database db(file);
        // The same call that creates a new database also brings an old one up to date. It meets
        // old tables with rows in them here, and has to keep those rows.
        xh::server::applySchema(db, xh::server::accountSetSchemaFiles());
        // Columns added with their defaults, rows and their values kept.
        QCOMPARE(db.scalar(QStringLiteral("select name || '/' || useflag || '/' || goodsflag || '/' || myprocess || '/' || costprice from aa_goods")).toString(),
                 QStringLiteral("旧产品/1/1/1/0"));
        // SQLite can't change the type of an existing column in place, so unlike an added column
        // this one needs the table built anew and its rows copied.
        QCOMPARE(db.scalar(QStringLiteral("select lower(type) from pragma_table_info('aa_linkman') where name='sex'")).toString(), QStringLiteral("text"));
        // The old number 1 is carried over as the text "1" and not translated into a word.
        QCOMPARE(db.scalar(QStringLiteral("select name || '/' || sex || '/' || phone from aa_linkman")).toString(), QStringLiteral("老联系人/1/138"));
        db.execScript(QStringLiteral("insert into aa_linkman (companyid, name, sex) values (1, '新联系人', '女');"));
        QCOMPARE(db.scalar(QStringLiteral("select typeof(sex) from aa_linkman where name='新联系人'")).toString(), QStringLiteral("text"));
        // The views read them again; the contact persons still go with their partner.
        QCOMPARE(db.scalar(QStringLiteral("select by_goodspic || '/' || stock from v_aa_goodslist where goodsid=5")).toString(), QStringLiteral("0/0.0"));
        // Both contact persons, the copied and the new one, belong to partner 1. They go with it
        // if the rebuilt table still has its foreign key with "on delete cascade".
        db.execScript(QStringLiteral("delete from aa_company where companyid=1;"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from aa_linkman")).toInt(), 0);
        // The script set the version to 0. A value other than 0 shows that the update ran to its
        // end and marked the file.
        QVERIFY(db.scalar(QStringLiteral("PRAGMA user_version")).toInt() != 0);
        // SQLite keeps this switch per connection. It has to be on after the update, or deletes on
        // this connection would no longer cascade.
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    }

    // A column that an earlier version kept from null and that may be empty now (the related
    // order of an outsourcing bill) is rebuilt with its rows, and takes null afterwards.
    void aColumnThatMayBeEmptyNowTakesNull()
    {
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("old.db"));
        {
            xh::server::Database db(file);
            xh::server::applySchema(db, xh::server::accountSetSchemaFiles());
            // Takes the table's present definition from SQLite and changes one column in it, so
            // the test needs no copy of the whole table that would have to follow each change of
            // the schema.
            QString definition = db.scalar(QStringLiteral("select sql from sqlite_master where type='table' and name='ot_out'")).toString();
            // The pattern runs from the column's name to the next comma, so whatever stands after
            // "integer" is replaced by the old "not null default 0".
            definition.replace(QRegularExpression(QStringLiteral("referbillid\\s+integer[^,]*,")),
                               QStringLiteral("referbillid integer not null default 0,"));
            // replace() leaves the text as it is when nothing matches. This check stops the test
            // if the definition is ever written in a way the pattern doesn't fit, since the old
            // table would then not be old.
            QVERIFY(definition.contains(QStringLiteral("referbillid integer not null default 0,")));
            // Foreign keys are switched off for this connection, so the table can be dropped and
            // filled without the rows it refers to. The connection opened below is not affected.
            db.execScript(QStringLiteral("PRAGMA foreign_keys=OFF; drop table ot_out;"));
            db.execScript(definition + QLatin1Char(';'));
            // The row carries a related order, number 7, whose survival is checked after the
            // rebuild. Setting the version to 0 makes the next applySchema look at the tables
            // again.
            db.execScript(QStringLiteral("insert into ot_out (outid, billcode, billstate, billdate, opid, providerid, referbilltype, referbillid) "
                                         "values (1, 'W1', 0, '2026-01-02', 1, 1, 1, 7); PRAGMA user_version=0;"));
        }
        xh::server::Database db(file);
        xh::server::applySchema(db, xh::server::accountSetSchemaFiles());
        QCOMPARE(db.scalar(QStringLiteral("select billcode || '/' || referbilltype || '/' || referbillid from ot_out")).toString(),
                 QStringLiteral("W1/1/7"));
        // With the old definition this update would fail on the "not null". That it runs, and that
        // null is read back, shows that the column was really rebuilt.
        db.execScript(QStringLiteral("update ot_out set referbilltype=0, referbillid=null where outid=1;"));
        QVERIFY(db.scalar(QStringLiteral("select referbillid from ot_out where outid=1")).isNull());
    }
};

// Makes a main() with a QCoreApplication, so the test runs without a display. The include that
// follows is needed because a class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TstServerMasterViews)
#include "tst_server_masterviews.moc"
