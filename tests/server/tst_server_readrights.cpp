// What an operator may read (sql/readrights.h), through the real HTTP path, as a hostile operator
// asks for it by hand. Every table and view of the schema is walked as an operator holding no
// right, as one holding one unrelated right and as one held by every restriction: what each
// reads is exactly what sign-in and the main window need (docs/RIGHTS.md); a table added
// tomorrow is refused until its row says who reads it. The values of a table an operator reads
// that only some windows show (salaries, costs, profit, balances, commissions) come back null,
// and so do the columns of a table a reminder opens that the reminder does not show;
// a table no window of his reads is refused in every read path (lists, pages, counts, sums, the
// provider, reports, prints), in a condition's subquery and in what a write reads.
#include "orderfixture.h"

#include <QSet>

using namespace xh::test;

namespace {

// What sign-in and the main window read for every operator signed in.
const QStringList SignedIn = {"aa_staff",        "v_aa_staff_select1", "v_aa_stafflist", "aa_department",  "aa_staffdepartment",
                              "aa_stafflvcfg",   "xt_rememberquery",   "aa_stafftoolsbarbtn", "xt_accountset", "oa_callboard",
                              "v_oa_callboard",  "oa_notice",          "v_oa_notice",    "oa_note",        "v_oa_note",
                              "v_aa_customerlist"};
// What the navigation page's reminders, 价格查询 and 数据导入 read for everyone their restrictions
// do not hold.
const QStringList Reminders = {"v_ss_service",  "v_ss_servicedetail", "v_ss_docdetail", "v_ss_staffdetail", "v_ss_goodsdetail",
                               "v_ac_dispatchdetail", "v_aa_oplog", "v_ot_out", "v_st_partstock", "v_st_baldetail", "v_tx_counteract"};

const QStringList EveryRestriction = {"2000102", "2000202", "2000302", "2000402", "2000502", "2000602", "2000702", "2000802",
                                      "2000902", "2001002", "2001102", "2001202", "2001302", "2001402", "2001502", "2001602",
                                      "2001702", "2001802", "2001902", "2002002", "2002102", "2002202"};

QStringList without(QStringList l, const QStringList &gone)
{
    for (const QString &g : gone)
        l.removeAll(g);
    return l;
}

QSet<QString> setOf(const QStringList &l)
{
    return QSet<QString>(l.cbegin(), l.cend());
}

QString sorted(QSet<QString> s)
{
    QStringList l(s.cbegin(), s.cend());
    l.sort();
    return l.join(QLatin1Char(' '));
}

} // namespace

class TstServerReadRights : public QObject, public OrderFixture {
    Q_OBJECT

    QStringList relations; // every table and view of the account set

    QJsonArray query(const QString &table, const QString &fields = QStringLiteral("*"), const QString &where = QString(),
                     const QString &mode = QStringLiteral("0"))
    {
        return QJsonArray{arr({mode, table, fields, QString(), QStringLiteral("1"), where})};
    }
    // The first cell of a read ("null" for a null), or the refusal.
    QString cell(TestClient &c, const QString &table, const QString &field, const QString &where)
    {
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), query(table, field, where));
        if (r.status != 200)
            return QStringLiteral("refused %1").arg(r.status);
        const QJsonValue v = r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0);
        return v.isNull() ? QStringLiteral("null") : v.toVariant().toString();
    }

private slots:
    void initTestCase()
    {
        start();
        for (const QVariantList &r :
             db().query(QStringLiteral("select name from sqlite_master where type in ('table','view') and name not like 'sqlite%' order by name")).rows)
            relations << r.value(0).toString();
        // Something to read in what only some windows show: a salary, a debt, an order's profit
        // and its commission, a product's cost price with stock.
        db().execScript(QStringLiteral(
            "update aa_staff set absepay=3200, subsidy=150, salaryaccount='6222' where staffid=2;"
            "update aa_company set ar=880, ap=40, balance=-840, creditamt=5000, birthday='1980-05-06' where companyid=1;"
            "update aa_goods set costprice=12.5 where goodsid=4;"
            "insert or ignore into aa_partstore (goodsid, storeid, stock) values (4, 1, 8);"));
        const int order = orderIn(2, 1);
        db().exec(QStringLiteral("update ss_servicedetail set costprice=7, installcostprice=3 where serviceid=?1"), {order});
        db().exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, staffid, amt) values (0, ?1, 2, 66)"), {order});
    }
    void cleanupTestCase() { stop(); }

    // Every table and view of the schema, read whole: what an operator reads is exactly what his
    // rights open, and every other one is refused in the system's words.
    void everyTableAndViewIsReadAsTheRightsSay_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("readable");
        QTest::newRow("no right") << QStringList{} << SignedIn + Reminders;
        // 共享文档's browse right opens its documents, nothing of the money, stock or salaries.
        QTest::newRow("one unrelated right") << QStringList{"1700503"} << SignedIn + Reminders + QStringList{"oa_sharedoc", "v_oa_sharedoc"};
        // Held by every restriction, he reads what sign-in and the main window read alone: the
        // reminders, 价格查询 and 数据导入 are closed to him.
        QTest::newRow("every restriction") << EveryRestriction << SignedIn;
        // 查看业务单提醒 alone closes the order viewer, but 价格查询 still reads the orders' lines.
        QTest::newRow("no order reminder")
            << QStringList{"2000502"}
            << without(SignedIn + Reminders, {"v_ss_docdetail", "v_ss_staffdetail", "v_ss_goodsdetail", "v_ac_dispatchdetail", "v_aa_oplog"});
    }
    void everyTableAndViewIsReadAsTheRightsSay()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, readable);
        auto c = operatorWith(codes);
        QSet<QString> read;
        for (const QString &name : relations) {
            const HttpReply r = c->call(QStringLiteral("AA_GetDataSet"), query(name));
            if (r.status == 200) {
                read.insert(name);
                continue;
            }
            QCOMPARE(r.status, 403);
            QVERIFY2(r.error().contains(QStringLiteral("您没有查看%1的权限").arg(name)), qPrintable(name + QLatin1Char(' ') + r.error()));
            QVERIFY(!r.body.contains(QStringLiteral("result")));
        }
        QVERIFY2(read == setOf(readable), qPrintable(QStringLiteral("read beyond: ") + sorted(read - setOf(readable)) +
                                                     QStringLiteral("; refused: ") + sorted(setOf(readable) - read)));
        QVERIFY(relations.size() > 150);
    }

    // What he reads of the tables open to him: the salaries of the staff, what a customer owes,
    // what an order costs and earns, its commissions, the cost and value of stock are the
    // windows' that show them; the administrator and a holder of those windows read them.
    void whatOnlySomeWindowsShowReadsAsNull_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("window"); // the codes of a window that shows it
        QTest::newRow("salary") << "aa_staff" << "absepay" << "staffid=2" << "3200" << QStringList{"0100403"};
        QTest::newRow("salary in the staff list") << "v_aa_stafflist" << "subsidy" << "staffid=2" << "150" << QStringList{"1701003"};
        QTest::newRow("salary account") << "v_aa_stafflist" << "salaryaccount" << "staffid=2" << "6222" << QStringList{"0100403"};
        QTest::newRow("salary in a condition") << "aa_staff" << "count(*)" << "staffid=2 and absepay>3000" << "1" << QStringList{"0100403"};
        QTest::newRow("a customer's debt") << "v_aa_customerlist" << "ar" << "companyid=1" << "880" << QStringList{"0101103"};
        QTest::newRow("a customer's balance") << "v_aa_customerlist" << "balance" << "companyid=1" << "-840" << QStringList{"0400103"};
        // The birthday reminder lists every customer to everyone: his name and birthday alone.
        QTest::newRow("a customer's phone") << "v_aa_customerlist" << "phone" << "companyid=1" << "0591-87654321" << QStringList{"0101103"};
        QTest::newRow("a customer's address") << "v_aa_customerlist a" << "a.adr" << "a.companyid=1" << "福州市仓山区金山大道88号"
                                              << QStringList{"1600103"};
        QTest::newRow("a customer's discount in a condition") << "v_aa_customerlist" << "count(*)" << "companyid=1 and disc=1" << "1"
                                                              << QStringList{"0900103"};
        QTest::newRow("a customer's credit limit") << "v_aa_customerlist" << "count(*)" << "companyid=1 and creditamt=5000" << "1"
                                                   << QStringList{"1800103"};
        QTest::newRow("an order's profit") << "v_ss_service" << "count(profitamt)" << "1=1" << "1" << QStringList{"1100103"};
        QTest::newRow("an order's costs") << "v_ss_service" << "count(goodscostamt)" << "1=1" << "1" << QStringList{"1800103"};
        QTest::newRow("a line's cost price") << "v_ss_servicedetail" << "max(costprice)" << "1=1" << "7" << QStringList{"0500103"};
        QTest::newRow("a line's installation cost") << "v_ss_servicedetail" << "max(installcostprice)" << "1=1" << "3" << QStringList{"1600303"};
        QTest::newRow("a commission") << "v_ac_dispatchdetail" << "max(amt)" << "1=1" << "66" << QStringList{"1000103"};
        QTest::newRow("a cost price of stock") << "v_st_partstock" << "by_costprice" << "goodsid=4 and storeid=1" << "12.5" << QStringList{"1500203"};
        QTest::newRow("the value of stock") << "v_st_partstock" << "amt" << "goodsid=4 and storeid=1" << "100" << QStringList{"1500103"};
    }
    void whatOnlySomeWindowsShowReadsAsNull()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, where);
        QFETCH(QString, value);
        QFETCH(QStringList, window);
        auto outsider = operatorWith({});
        auto insider = operatorWith(window);
        QCOMPARE(cell(*admin, table, field, where), value);
        QCOMPARE(cell(*insider, table, field, where), value);
        QCOMPARE(cell(*outsider, table, field, where), field.startsWith(QLatin1String("count(")) ? QStringLiteral("0") : QStringLiteral("null"));
    }

    // What the birthday reminder needs, every operator reads: each customer's code, name and
    // birthday, in its condition too.
    void theBirthdayReminderReadsNamesAndBirthdays()
    {
        auto outsider = operatorWith({});
        const QString near = QStringLiteral("a.companyid=1 and a.useflag=0 and a.birthday is not null and a.tablecode='KH0001'");
        QCOMPARE(cell(*outsider, QStringLiteral("v_aa_customerlist a"), QStringLiteral("a.name"), near), QStringLiteral("福州闽江饮料有限公司"));
        QVERIFY(cell(*outsider, QStringLiteral("v_aa_customerlist a"), QStringLiteral("a.birthday"), near).startsWith(QStringLiteral("1980-05-06")));
        QCOMPARE(cell(*outsider, QStringLiteral("v_aa_customerlist"), QStringLiteral("count(*)"), QStringLiteral("phone is not null")),
                 QStringLiteral("0"));
    }

    // 查看库存总价值 (2001102) hides what the stock is worth, 查看入库价 (2001202) what goods came in
    // at, in the windows that show them (总库存, 分仓库存, 采购查询 and its lines): the holder of the
    // window reads each value, the same holder under the restriction reads null.
    void theStockValueAndIncomingPriceRestrictionsHideWhatTheyName_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("window");
        QTest::addColumn<QString>("restriction");
        const QStringList stock{"1500103", "1500203"};
        const QStringList purchases{"1400303", "1400403"};
        QTest::newRow("总库存's stock value") << "v_st_totalstock" << "amt" << "goodsid=4" << "100" << stock << "2001102";
        QTest::newRow("总库存's cost price") << "v_st_totalstock" << "by_costprice" << "goodsid=4" << "12.5" << stock << "2001102";
        QTest::newRow("a warehouse's stock value") << "v_st_partstock" << "amt" << "goodsid=4 and storeid=1" << "100" << stock << "2001102";
        QTest::newRow("the value in a condition") << "v_st_totalstock" << "count(*)" << "goodsid=4 and amt>0" << "1" << stock << "2001102";
        QTest::newRow("总库存's last purchase price") << "v_st_totalstock" << "by_newprice" << "goodsid=4" << "30" << stock << "2001202";
        QTest::newRow("a purchase's amount") << "v_pp_purchase" << "totalamt" << "purchaseid=9501" << "300" << purchases << "2001202";
        QTest::newRow("a purchase line's price") << "v_pp_purchasedetail" << "price" << "purchasedetailid=9501" << "30" << purchases << "2001202";
        QTest::newRow("a purchase line's amount") << "pp_purchasedetail" << "sum(amt)" << "purchaseid=9501" << "300" << purchases << "2001202";
    }
    void theStockValueAndIncomingPriceRestrictionsHideWhatTheyName()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, where);
        QFETCH(QString, value);
        QFETCH(QStringList, window);
        QFETCH(QString, restriction);
        db().execScript(QStringLiteral(
            "insert or ignore into pp_purchase (purchaseid, billcode, billtype, billstate, billdate, providerid, totalamt, payamt, opid) "
            "values (9501, 'CGH9501', 0, 1, '2026-12-01', 1, 300, 0, 1);"
            "insert or ignore into pp_purchasedetail (purchasedetailid, purchaseid, goodsid, storeid, qty, price, amt) "
            "values (9501, 9501, 4, 1, 10, 30, 300);"));
        auto holder = operatorWith(window);
        auto restricted = operatorWith(window + QStringList{restriction});
        QCOMPARE(cell(*holder, table, field, where), value);
        QCOMPARE(cell(*restricted, table, field, where), field.startsWith(QLatin1String("count(")) ? QStringLiteral("0") : QStringLiteral("null"));
    }

    // A server SQL function reads under its caller's rights for as long as his statement runs:
    // the latest purchase price of dbo.aa_getnewprice is a purchase line's price, read only by
    // whom the purchase lines are open to and hidden with them under 查看入库价, whatever table
    // the column list stands on and in what a write reads.
    void aServerFunctionReadsUnderItsCallersRights_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("read");
        QTest::newRow("no right, beside the staff") << QStringList{} << "aa_staff" << "top 1 dbo.aa_getnewprice(4) as np" << "refused 403";
        QTest::newRow("no right, in a condition")
            << QStringList{} << "aa_staff" << "count(*)" << "refused 403";
        QTest::newRow("a product window, beside the products") << QStringList{"0100703"} << "v_aa_goodslist" << "dbo.aa_getnewprice(goodsid)"
                                                              << "refused 403";
        QTest::newRow("the purchases") << QStringList{"1400403"} << "aa_staff" << "top 1 dbo.aa_getnewprice(4) as np" << "30";
        QTest::newRow("the purchases under 查看入库价") << QStringList{"1400403", "2001202"} << "aa_staff" << "top 1 dbo.aa_getnewprice(4) as np"
                                                   << "null";
        QTest::newRow("the purchases under 查看入库价, beside the products")
            << QStringList{"1400403", "2001202"} << "v_aa_goodslist" << "dbo.aa_getnewprice(goodsid)" << "null";
        QTest::newRow("the purchases under 查看入库价, in a condition")
            << QStringList{"1400403", "2001202"} << "aa_staff" << "count(*)" << "0";
    }
    void aServerFunctionReadsUnderItsCallersRights()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, read);
        db().execScript(QStringLiteral(
            "insert or ignore into pp_purchase (purchaseid, billcode, billtype, billstate, billdate, providerid, totalamt, payamt, opid) "
            "values (9501, 'CGH9501', 0, 1, '2026-12-01', 1, 300, 0, 1);"
            "insert or ignore into pp_purchasedetail (purchasedetailid, purchaseid, goodsid, storeid, qty, price, amt) "
            "values (9501, 9501, 4, 1, 10, 30, 300);"
            "update aa_goods set pprice=28 where goodsid=4;"));
        auto c = operatorWith(codes);
        const QString where = field == QLatin1String("count(*)") ? QStringLiteral("dbo.aa_getnewprice(4)=30")
                              : table == QLatin1String("v_aa_goodslist") ? QStringLiteral("goodsid=4")
                                                                        : QString();
        QCOMPARE(cell(*c, table, field, where), read);
        QCOMPARE(cell(*admin, QStringLiteral("aa_staff"), QStringLiteral("top 1 dbo.aa_getnewprice(4) as np"), QString()), QStringLiteral("30"));
    }
    // What a write reads through a server function is held to the same rights: a dictionary's
    // editor writes no purchase price into a dictionary.
    void aWriteReadsNoServerFunctionItsWriterMayNot()
    {
        auto c = operatorWith({"0100103", "0100105"}); // 系统字典: 浏览, 修改
        db().exec(QStringLiteral("insert or ignore into aa_unit (unitid, name) values (78, '张')"));
        const HttpReply r = c->call(QStringLiteral("AA_Update1"),
                                    QJsonArray{arr({"aa_unit", "remark=dbo.aa_getnewprice(4)", "unitid=78", QString(), "unitid=78"})});
        QVERIFY2(r.at(0).contains(QStringLiteral("您没有查看pp_purchasedetail的权限")), qPrintable(r.at(0)));
        QCOMPARE(db().scalar(QStringLiteral("select coalesce(remark, '') from aa_unit where unitid=78")).toString(), QString());
    }

    // The order viewer of the delivery reminders reads the log of orders: an operator who may
    // open no bill list reads no other line of the operation log; one who may reads them.
    void theReminderOrderViewerReadsTheLogOfOrdersAlone()
    {
        const int order = number(QStringLiteral("select max(serviceid) from ss_service"));
        db().exec(QStringLiteral("insert into aa_oplog (billid, logflag, opid, opdate, opcontent) values "
                                 "(?1, 3, 1, '2026-12-15', '业务单'), (1, 5, 1, '2026-12-15', '采购单')"),
                  {order});
        auto outsider = operatorWith({});
        auto buyer = operatorWith({"1400403"});
        QCOMPARE(cell(*outsider, QStringLiteral("v_aa_oplog"), QStringLiteral("count(*)"), QStringLiteral("logflag<>3")), QStringLiteral("0"));
        QVERIFY(cell(*outsider, QStringLiteral("v_aa_oplog"), QStringLiteral("count(*)"), QStringLiteral("logflag=3")) != QLatin1String("0"));
        QCOMPARE(cell(*buyer, QStringLiteral("v_aa_oplog"), QStringLiteral("count(*)"), QStringLiteral("logflag=5")), QStringLiteral("1"));
        QCOMPARE(cell(*outsider, QStringLiteral("aa_oplog"), QStringLiteral("count(*)"), QString()), QStringLiteral("refused 403"));
    }

    // A reminder opens to everyone only the columns it shows, as the birthday reminder does the
    // customers': the delivery reminder's list and the order viewer its 单据 opens show an
    // order's customer, addresses, dates, lines and what it comes to, not the costs its profit is
    // the rest of (tax, extra cost, what an outsourcer is paid for a line, what the materials
    // cost); 价格查询 shows the lines' sale prices. Each request is the client's own; an operator
    // of the orders reads everything the order windows show.
    void aReminderOpensTheColumnsItShowsAlone_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QJsonArray>("request");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        const QJsonArray reminder = query(QStringLiteral("v_ss_service a"),
                                          QStringLiteral("serviceid,billcode,billdate,by_customer,linkman,phone,ex_adr,ex_orderdate,by_salesman,"
                                                         "by_department,factamt"),
                                          QStringLiteral(" a.billstate=4 and a.ex_senddate is null and datediff(d,convert(nvarchar,getdate(),23),"
                                                         "a.ex_orderdate)<0 and a.serviceid=9601"));
        const auto viewer = [](const char *view, const char *key) {
            return QJsonArray{arr({"0", QLatin1String(view), "*", QStringLiteral("%1 asc").arg(QLatin1String(key)), "1", "serviceid=9601"})};
        };
        const QJsonArray header = viewer("v_ss_service", "serviceid"), lines = viewer("v_ss_servicedetail", "servicedetailid"),
                         materials = viewer("v_ss_goodsdetail", "goodsdetailid");
        const QString priceQueryView = QStringLiteral("v_ss_servicedetail a left join v_ss_service b on a.serviceid=b.serviceid");
        const QJsonArray priceQuery{arr({"0", priceQueryView,
                                         "a.price,a.by_goodsno,a.by_goodsname,a.by_goodsmodal,a.height,a.width,a.by_calctype,a.content,a.remark,"
                                         "b.billdate,b.by_customer,a.serviceid",
                                         "a.servicedetailid desc", "1",
                                         "1=1 and (by_customer like '%闽江%' or by_customercode like '%闽江%') and (by_goodsno like '%CP0004%' or "
                                         "by_goodsname like '%CP0004%' or by_goodsnamecode like '%CP0004%') and a.serviceid=9601"})};
        const QJsonArray byHand{arr({"0", priceQueryView, "a.outprice,b.taxamt,b.othercostamt", "a.servicedetailid desc", "1", "a.serviceid=9601"})};
        const QStringList none, products{"0100703"}, orders{"1100103"};
        QTest::newRow("the reminder: what it comes to") << none << reminder << "factamt" << "600";
        QTest::newRow("the reminder: the customer") << none << reminder << "by_customer" << "福州闽江饮料有限公司";
        QTest::newRow("the viewer: the code") << none << header << "billcode" << "YW9601";
        QTest::newRow("the viewer: what it comes to") << none << header << "factamt" << "600";
        QTest::newRow("the viewer: no tax") << none << header << "taxamt" << "null";
        QTest::newRow("the viewer: no extra cost") << none << header << "othercostamt" << "null";
        QTest::newRow("the viewer: a line's content") << none << lines << "content" << "门头";
        QTest::newRow("the viewer: a line's price") << none << lines << "price" << "300";
        QTest::newRow("the viewer: no outsourcing price") << none << lines << "outprice" << "null";
        QTest::newRow("the viewer: the materials") << none << materials << "by_goodsname" << "写真";
        QTest::newRow("the viewer: their quantity") << none << materials << "qty" << "3";
        QTest::newRow("the viewer: no materials' amount") << none << materials << "amt" << "null";
        QTest::newRow("products: the materials") << products << materials << "qty" << "3";
        QTest::newRow("products: no materials' amount") << products << materials << "amt" << "null";
        QTest::newRow("products: no materials' price") << products << materials << "price" << "null";
        QTest::newRow("products: no tax") << products << header << "taxamt" << "null";
        QTest::newRow("the price query: a sale price") << none << priceQuery << "price" << "300";
        QTest::newRow("the price query: the customer") << none << priceQuery << "by_customer" << "福州闽江饮料有限公司";
        QTest::newRow("the price query by hand: no outsourcing price") << none << byHand << "outprice" << "null";
        QTest::newRow("the price query by hand: no tax") << none << byHand << "taxamt" << "null";
        QTest::newRow("the price query by hand: no extra cost") << none << byHand << "othercostamt" << "null";
        QTest::newRow("orders: tax") << orders << header << "taxamt" << "12.34";
        QTest::newRow("orders: extra cost") << orders << header << "othercostamt" << "5.55";
        QTest::newRow("orders: outsourcing price") << orders << lines << "outprice" << "175";
        QTest::newRow("orders: the materials' amount") << orders << materials << "amt" << "37.5";
        QTest::newRow("orders: by hand") << orders << byHand << "outprice" << "175";
    }
    void aReminderOpensTheColumnsItShowsAlone()
    {
        QFETCH(QStringList, codes);
        QFETCH(QJsonArray, request);
        QFETCH(QString, column);
        QFETCH(QString, value);
        db().execScript(QStringLiteral(
            "insert or ignore into ss_service (serviceid, billcode, billstate, billdate, customerid, totalamt, factamt, taxamt, othercostamt, "
            "ex_orderdate, departmentid) values (9601, 'YW9601', 4, '2026-12-01 10:00:00', 1, 600, 600, 12.34, 5.55, '2020-01-01', 1);"
            "insert or ignore into ss_servicedetail (servicedetailid, serviceid, goodsid, content, qty, price, amt, myprocess, providerid, outprice, "
            "calctype) values (9601, 9601, 4, '门头', 2, 300, 600, 0, 1, 175, 0);"
            "insert or ignore into ss_goodsdetail (goodsdetailid, serviceid, goodsid, qty, price, amt) values (9601, 9601, 4, 3, 12.5, 37.5);"));
        auto c = operatorWith(codes);
        const HttpReply r = c->call(QStringLiteral("AA_GetDataSet"), request);
        QVERIFY2(r.status == 200, qPrintable(r.error()));
        const QJsonObject ds = r.result().toObject();
        const QJsonArray columns = ds.value(QStringLiteral("columns")).toArray();
        const QJsonArray rows = ds.value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 1);
        int at = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).toObject().value(QStringLiteral("name")).toString().compare(column, Qt::CaseInsensitive) == 0)
                at = i;
        QVERIFY2(at >= 0, qPrintable(column));
        const QJsonValue v = rows.at(0).toArray().at(at);
        QCOMPARE(v.isNull() ? QStringLiteral("null") : v.toVariant().toString(), value);
    }

    // The tables no window of his reads (every account movement, the stock movements, commissions
    // as lines, the open items) come through no read path: lists, pages, page counts, sums, the
    // provider; an administrator reads them all.
    void aTableNoWindowOfHisReadsComesThroughNoPath_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::newRow("account movements") << "AA_GetDataSet" << query(QStringLiteral("ac_accountmove"));
        QTest::newRow("a page of them") << "AA_GetDataSet" << query(QStringLiteral("ac_accountmove"), QStringLiteral("*"), QString(), QStringLiteral("1"));
        QTest::newRow("their sum") << "AA_GetDataSet"
                                   << query(QStringLiteral("ac_accountmove"), QStringLiteral("sum(amt)"), QString(), QStringLiteral("3"));
        QTest::newRow("their page counts") << "AA_GetRowsPages" << query(QStringLiteral("ac_accountmove"));
        QTest::newRow("for the provider") << "AA_GetPackData" << query(QStringLiteral("ac_accountmove"));
        QTest::newRow("stock movements") << "AA_GetDataSet" << query(QStringLiteral("st_move"));
        QTest::newRow("commission lines") << "AA_GetDataSet" << query(QStringLiteral("ac_dispatchdetail"), QStringLiteral("sum(amt)"));
        QTest::newRow("open items") << "AA_GetDataSet" << query(QStringLiteral("v_ac_counteract"));
        QTest::newRow("in a join") << "AA_GetDataSet" << query(QStringLiteral("aa_staff a left join ac_accountmove b on b.chargeaccountid=a.staffid"));
        QTest::newRow("as a derived table") << "AA_GetDataSet" << query(QStringLiteral("(select amt from ac_accountmove) t"), QStringLiteral("t.amt"));
        QTest::newRow("by another spelling") << "AA_GetDataSet" << query(QStringLiteral("dbo.[AC_ACCOUNTMOVE]"));
        QTest::newRow("in a list's condition")
            << "AA_GetDataSet" << query(QStringLiteral("v_aa_customerlist"), QStringLiteral("companyid"), QStringLiteral("(select count(*) from ac_accountmove)>0"));
        QTest::newRow("in a column") << "AA_GetDataSet" << query(QStringLiteral("aa_staff"), QStringLiteral("(select max(amt) from st_move)"));
        QTest::newRow("in a counted page's condition")
            << "AA_GetRowsPages" << query(QStringLiteral("aa_staff"), QStringLiteral("*"), QStringLiteral("exists(select 1 from st_move)"));
    }
    void aTableNoWindowOfHisReadsComesThroughNoPath()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        db().exec(QStringLiteral("insert into ac_accountmove (chargeaccountid, amt, billtable, billid) values (1, 100, 'ac_charge', 1)"));
        auto c = operatorWith({"1700503"});
        const HttpReply r = c->call(method, params);
        QCOMPARE(r.status, 403);
        QVERIFY2(r.error().startsWith(QStringLiteral("操作被阻止！")), qPrintable(r.error()));
        QVERIFY(!r.body.contains(QStringLiteral("result")));
        if (method == QLatin1String("AA_GetPackData"))
            QVERIFY(c->provider().result().toObject().value(QStringLiteral("rows")).toArray().isEmpty());
        QCOMPARE(admin->call(method, params).status, 200);
    }

    // A report's conditions are held to the same rights as a list's: the report's right opens its
    // row source, not what a subquery of its conditions names. The report reads as before when
    // the condition reads what he may read.
    void aReportsConditionReadsNoTableItsOperatorMayNot()
    {
        auto c = operatorWith({"1802003"}); // 收支日报表
        const auto report = [](TestClient &who, const QString &where1) {
            return who.call(QStringLiteral("RE_AllReport"), QJsonArray{arr({"3", "0", "2000-01-01", "2099-12-31", where1, "", "0", "0"})});
        };
        QCOMPARE(report(*c, QString()).status, 200);
        QCOMPARE(report(*c, QStringLiteral(" and (select count(*) from aa_staff)>0")).status, 200);
        const HttpReply refused = report(*c, QStringLiteral(" and (select count(*) from ac_dispatchdetail where amt>0)>0"));
        QCOMPARE(refused.status, 403);
        QVERIFY2(refused.error().contains(QStringLiteral("ac_dispatchdetail")), qPrintable(refused.error()));
        QCOMPARE(report(*admin, QStringLiteral(" and (select count(*) from ac_dispatchdetail where amt>0)>0")).status, 200);
        // A salary tested in the condition reads as null: the condition holds for no row.
        QCOMPARE(report(*c, QStringLiteral(" and (select count(*) from aa_staff where absepay>0)>0"))
                     .result()
                     .toObject()
                     .value(QStringLiteral("rows"))
                     .toArray()
                     .size(),
                 0);
    }

    // The print provider's list prints take the list's condition: held to the same rights.
    void aListPrintsConditionReadsNoTableItsOperatorMayNot()
    {
        auto c = operatorWith({"0100703", "0100707"}); // 产品目录: 浏览, 导出 (its labels)
        const auto print = [&c, this](const QString &condition) {
            return c->call(QStringLiteral("PR_Print"), QJsonArray{arr({"7", "0", "0", "0", condition, QString::number(idOf(*c))})});
        };
        QCOMPARE(print(QStringLiteral("a.goodsid=4")).status, 200);
        QCOMPARE(print(QStringLiteral("a.goodsid=4 and exists(select 1 from ac_accountmove)")).status, 403);
    }

    // What a write reads besides the table it writes (a value or a condition's subquery) is held
    // to his read rights: he writes no account movement into a dictionary he may change.
    void aWriteReadsNoTableItsWriterMayNot()
    {
        auto c = operatorWith({"0100103", "0100105"}); // 系统字典: 浏览, 修改
        db().exec(QStringLiteral("insert or ignore into aa_unit (unitid, name) values (77, '米')"));
        const auto update = [&c](const QString &set, const QString &where) {
            return c->call(QStringLiteral("AA_Update1"), QJsonArray{arr({"aa_unit", set, where, QString(), where})});
        };
        const HttpReply leak = update(QStringLiteral("remark=(select max(billcode) from ac_accountmove)"), QStringLiteral("unitid=77"));
        QVERIFY2(leak.at(0).contains(QStringLiteral("您没有查看ac_accountmove的权限")), qPrintable(leak.at(0)));
        QVERIFY(update(QStringLiteral("remark='x'"), QStringLiteral("unitid=77 and exists(select 1 from st_move)")).at(0).contains(QStringLiteral("st_move")));
        QCOMPARE(db().scalar(QStringLiteral("select coalesce(remark, '') from aa_unit where unitid=77")).toString(), QString());
        // What he reads is his to use.
        QCOMPARE(update(QStringLiteral("remark=(select name from aa_department where departmentid=1)"), QStringLiteral("unitid=77")).at(0), QString());
    }

    // The duplicate condition a write sends is a read of its writer's: a table he may not read is
    // refused in words (a customer's phone is not read a character at a time through the
    // answer), a hidden figure reads as null; the editors' own checks go on for who reads the list.
    void aDuplicateConditionReadsAsItsWriter_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<QString>("answer"); // empty: written; else what the reply says
        const QString phone = QStringLiteral("name like '福州闽江%' and phone like '0591-876%'");
        const QString refused = QStringLiteral("您没有查看aa_company的权限");
        const auto insert1 = [](const QString &dup) {
            return QJsonArray{arr({"aa_company", "name,namecode,customer", "'探A','TA',1", dup, "客户", "companyid"})};
        };
        const QStringList adds{"0101104"}, changes{"0101105"};
        QTest::newRow("a customer added, a phone probed") << adds << "AA_Insert1" << insert1(phone) << refused;
        QTest::newRow("a customer added, another phone probed")
            << adds << "AA_Insert1" << insert1(QStringLiteral("name like '福州闽江%' and phone like '0591-877%'")) << refused;
        QTest::newRow("a quick add (AA_Insert2)")
            << adds << "AA_Insert2"
            << QJsonArray{arr({"aa_company", "name,namecode,customer,tablecode", "'探B','TB',1,'TB01'", phone, "客户", "companyid", "0", "0", "{me}"})}
            << refused;
        QTest::newRow("the customer editor's new record (AA_MutliTB)")
            << adds << "AA_MutliTB"
            << QJsonArray{arr({"0", "0", "1"}), arr({"0", "0", "{me}"}),
                          arr({"aa_company", "name,namecode,customer,tablecode", "'探C','TC',1,'TC01'", phone, "客户", "companyid", "0"}), null(),
                          arr({}), arr({}), null(), arr({}), null(), arr({}), null()}
            << refused;
        QTest::newRow("a customer changed (AA_Update1)")
            << changes << "AA_Update1" << QJsonArray{arr({"aa_company", "remark='探'", "companyid=2", phone, "companyid=2"})} << refused;
        const auto editorSave = [](const QString &dup, const QJsonValue &linkmen) {
            return QJsonArray{arr({"1", "1", "1"}), arr({"0", "0", "{me}"}), null(),
                              arr({"aa_company", "remark='探'", "companyid=2", dup, "companyid=2", "companyid", "2"}),
                              arr({"aa_linkman"}), arr({linkmen.isNull() ? "0" : "1"}), linkmen, arr({"0"}), null(), arr({"0"}), null()};
        };
        QTest::newRow("the customer editor's change (AA_MutliTB)") << changes << "AA_MutliTB" << editorSave(phone, null()) << refused;
        QTest::newRow("a contact person of the customer editor")
            << changes << "AA_MutliTB"
            << editorSave(QString(),
                          arr({"name,phone", "'探','1'", "companyid=1 and phone like '0591%'", "联系人", "linkmanid"}))
            << QStringLiteral("您没有查看aa_linkman的权限");
        // Who reads the customers has the editors' checks as before; a balance hidden from him is
        // null in them too.
        const QStringList browsing{"0101103", "0101104"};
        QTest::newRow("a duplicate of who reads the list") << browsing << "AA_Insert1" << insert1(phone) << QStringLiteral("客户已存在，请重新输入！");
        QTest::newRow("no duplicate of who reads the list") << browsing << "AA_Insert1" << insert1(QStringLiteral("phone like '0591-877%'")) << "";
        QTest::newRow("a hidden balance in the condition")
            << QStringList{"0101103", "0101104", "2001602"} << "AA_Insert1" << insert1(QStringLiteral("companyid=1 and ar=880")) << "";
    }
    void aDuplicateConditionReadsAsItsWriter()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(QString, answer);
        auto c = operatorWith(codes);
        for (QJsonValueRef v : params)
            if (v.isArray()) {
                QJsonArray a = v.toArray();
                for (QJsonValueRef item : a)
                    if (item.isString())
                        item = item.toString().replace(QStringLiteral("{me}"), QString::number(idOf(*c)));
                v = a;
            }
        const QString before = rowsOf({"aa_company", "aa_linkman"});
        const HttpReply r = c->call(method, params);
        QCOMPARE(r.status, 200);
        if (answer.isEmpty()) {
            QCOMPARE(r.at(0), QString());
            QVERIFY(rowsOf({"aa_company", "aa_linkman"}) != before);
            db().exec(QStringLiteral("delete from aa_company where name like '探%'"));
        } else {
            QVERIFY2(r.at(0).contains(answer), qPrintable(r.at(0)));
            QCOMPARE(rowsOf({"aa_company", "aa_linkman"}), before);
        }
    }

    // Each reminder of the navigation page reads for everyone its restriction does not hold, and
    // for nobody it holds (who may open none of the windows that read the same): the stock
    // limits (2000702; 数据导入's stocktake, 2001802, reads the same stock), the outsourcing bills
    // due (2001502), the orders due (2000502; 价格查询, 2002202, reads them too), the purchase
    // order lines due (2000602, report 0/3).
    void eachReminderFollowsItsRestriction_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("status");
        QTest::newRow("stock limits") << QStringList{} << "v_st_partstock" << 200;
        QTest::newRow("stock limits restricted") << QStringList{"2000702", "2001802"} << "v_st_partstock" << 403;
        QTest::newRow("stock limits restricted, a stock window") << QStringList{"2000702", "2001802", "1500203"} << "v_st_partstock" << 200;
        QTest::newRow("outsourcing due") << QStringList{} << "v_ot_out" << 200;
        QTest::newRow("outsourcing due restricted") << QStringList{"2001502"} << "v_ot_out" << 403;
        QTest::newRow("orders due restricted") << QStringList{"2000502", "2002202"} << "v_ss_service" << 403;
        QTest::newRow("orders due, restricted, the price query") << QStringList{"2000502"} << "v_ss_service" << 200;
        QTest::newRow("purchase order lines due") << QStringList{} << "report 0/3" << 200;
        QTest::newRow("purchase order lines due restricted") << QStringList{"2000602"} << "report 0/3" << 403;
    }
    void eachReminderFollowsItsRestriction()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, table);
        QFETCH(int, status);
        auto c = operatorWith(codes);
        const HttpReply r = table.startsWith(QLatin1String("report"))
                                ? c->call(QStringLiteral("RE_AllReport"), QJsonArray{arr({"0", "3", "", "", " and b.notqty>0", "", "0", "0"})})
                                : c->call(QStringLiteral("AA_GetDataSet"), query(table));
        QCOMPARE(r.status, status);
    }

    // The due receivables and payables of the navigation page: each side for everyone its
    // reminder's restriction does not hold, the other side's rows not at all.
    void theDueOpenItemsFollowTheirReminders_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("sides");
        QTest::newRow("both reminders") << QStringList{} << "0 1";
        QTest::newRow("no receivables reminder") << QStringList{"2000802"} << "1";
        QTest::newRow("no payables reminder") << QStringList{"2000902"} << "0";
        QTest::newRow("neither") << QStringList{"2000802", "2000902"} << "refused 403";
    }
    void theDueOpenItemsFollowTheirReminders()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, sides);
        db().execScript(QStringLiteral("delete from ac_counteract;"
                                       "insert into ac_counteract (companyid, billtype, warndate, totalamt, billtable, billid) values "
                                       "(1, 0, '2000-01-01', 100, 'ss_service', 1), (1, 1, '2000-01-01', 50, 'pp_purchase', 1);"));
        auto c = operatorWith(codes);
        const QString read = cell(*c, QStringLiteral("v_tx_counteract"), QStringLiteral("count(*)*10+sum(billtype)"), QString());
        const QString listed = read == QLatin1String("21") ? QStringLiteral("0 1")
                               : read == QLatin1String("11") ? QStringLiteral("1")
                               : read == QLatin1String("10") ? QStringLiteral("0")
                                                             : read;
        QCOMPARE(listed, sides);
    }
};

QTEST_GUILESS_MAIN(TstServerReadRights)
#include "tst_server_readrights.moc"
