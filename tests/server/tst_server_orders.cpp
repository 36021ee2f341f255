// Business orders and quotes through SO_EditBill over real HTTP against a fresh data folder:
// the saves of the entry forms and the editors, the confirmation, what the server refuses
// (and that a refusal leaves every row as it was), the rights of each save.
#include "orderfixture.h"
#include "testday.h"

#include <QJsonObject>
#include <QTest>

using namespace xh::test;

// Each test plays a client of the running server: it makes bills through the fixture, often forces
// their stage with direct SQL, sends one more save or print request, then compares the reply and
// the stored rows. A save answers a pair, the error text (empty when stored) and the bill's id
// ("0" when refused). Refusal tests take a snapshot with everything() just before the request and
// compare it afterwards, so setup must be finished by then. Qt Test runs init() and cleanup()
// around each data row, which is why bill numbers can be expected to start at 0001. QObject must
// stay the first base for moc.
class TstServerOrders : public QObject, public OrderFixture {
    Q_OBJECT

private:
    // Gives the middle part of the bill codes the tests expect, such as YW, then this day, then
    // 0001. It is taken from testDay(), so the expected codes follow the test day and not a clock
    // read here.
    static QString today() { return xh::test::testDay().toString(QStringLiteral("yyyyMMdd")); }

    // The tables of an order (kind "0") or a quote (kind "2").
    struct Names {
        // The line table has no field of its own: its name is the header's with "detail" added, as
        // in ss_servicedetail, and the queries that need it build it that way.
        QString header, headerKey, lineKey;
    };
    // A kind other than "0" is taken for a quote, so a mistyped kind in a data row would silently
    // test the quote tables.
    static Names namesOf(const QString &kind)
    {
        return kind == QLatin1String("0") ? Names{QStringLiteral("ss_service"), QStringLiteral("serviceid"), QStringLiteral("servicedetailid")}
                                          : Names{QStringLiteral("ss_quote"), QStringLiteral("quoteid"), QStringLiteral("quotedetailid")};
    }

    // Folds a bill's lines into one string that a single comparison can check, for example
    // "门头:2,灯箱:3". The inner select sorts by rowid so that the string follows the order in which
    // the lines were stored. A line whose content or quantity is null drops out of the string,
    // because joining with null gives null and group_concat skips it.
    QString lines(const QString &table, const QString &parent, int id)
    {
        // The two names are filled in by one arg() call and the id by a second, which takes the
        // lowest marker still left, %3.
        return text(QStringLiteral("select group_concat(content || ':' || qty, ',') from (select content, qty from %1 where %2=%3 order by rowid)")
                        .arg(table, parent)
                        .arg(id));
    }

    // PR_Print of an order's or quote's kind 5/flag2, data set k of the bill, as the operator me.
    static QJsonObject printDataSet(TestClient &c, const QString &me, const QString &flag2, int k, int bill)
    {
        // The request is a single list: the print kind "5", the sheet (flag2), the number of the
        // data set, the bill, an empty text and the operator's id. One call fetches one data set,
        // so a whole print job takes several calls.
        const HttpReply r = c.call(QStringLiteral("PR_Print"), QJsonArray{arr({"5", flag2, QString::number(k), QString::number(bill), "", me})});
        // QCOMPARE can't be used here, since on failure it returns without a value and this helper
        // must return an object. qFatal ends the whole test program instead, with the server's
        // error in the output.
        if (r.status != 200)
            qFatal("PR_Print refused: %s", qPrintable(r.error()));
        // The data set is read from the client's provider; the reply r serves only for the status
        // and the error text.
        return c.provider().result().toObject();
    }
    // The value of a print data set's column in one row; a column it lacks says so.
    static QString field(const QJsonObject &ds, int row, const QString &caption)
    {
        // Rows are plain arrays without names, so a cell is found by position: the index of the
        // caption among the columns is also the index of its value in the row.
        const QJsonArray cols = ds.value(QStringLiteral("columns")).toArray();
        // Going through toVariant().toString() lets numbers and texts be compared alike, so a
        // stored 50 matches "50". When the column exists but the row does not, the JSON lookups
        // give undefined values and the result is an empty string.
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].toObject().value(QStringLiteral("name")).toString() == caption)
                return ds.value(QStringLiteral("rows")).toArray().at(row).toArray().at(i).toVariant().toString();
        // The marker can't be mistaken for an empty cell, and a failed comparison then shows which
        // caption was missing.
        return QStringLiteral("<no column %1>").arg(caption);
    }

private slots:
    // Runs before each data row, not just once per test method, so no row sees bills, counters or
    // operators left by another.
    void init()
    {
        start();
        // Product 5 is what the materials row of the stage sheet test points to; its name 灯箱 is
        // expected there as the product printed on the third data set.
        db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name) values (5, 'CP0005', '灯箱')"));
    }
    // Qt Test calls this after a failed row too, so the server of one row does not stay up while
    // the next one starts.
    void cleanup() { stop(); }

    // Each row is a view and the columns expected of it. The key has to be the first entry,
    // because the test uses expected[0] to sort, to filter and to check the first column.
    void theEditorsViewsCarryEveryColumnTheyFill_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("expected");
        // Orders and quotes share this header list; just the key differs and is put in front of it
        // below. The by_ entries are columns of the views as well and are looked up like the
        // others.
        const QStringList header{"billcode", "billstate", "billdate", "opid", "servicetypeid", "customerid", "linkman", "phone", "adr",
                                 "chargetypeid", "ex_adr", "ex_orderdate", "is_adr", "is_orderdate", "sourceid", "priorityid", "departmentid",
                                 "salesmanid", "remark", "totalqty", "totalamt", "examt", "otheramt", "discamt", "factamt", "payamt2", "taxamt",
                                 "othercostamt", "b_design", "b_work", "b_ex_is", "printqty1", "by_servicetype", "by_customer",
                                 "by_customerbalance", "by_chargetype", "by_source", "by_priority", "by_department", "by_salesman"};
        // Shared by both line views. Here two ids go in front, the line's own key and then the key
        // of its bill.
        const QStringList lines{"goodsid", "content", "width", "height", "number", "qty", "price", "amt", "designid", "myprocess", "remark",
                                "costprice", "providerid", "outprice", "calctype", "acreage", "textureheight", "ck_condition", "bd_condition",
                                "installcostprice", "texture", "dispatch_ds", "dispatch_wk", "dispatch_ex", "dispatch_is", "by_goodsno",
                                "by_goodsname", "by_goodsunit", "by_goodsmodal", "by_design", "by_provider"};
        QTest::newRow("orders") << "v_ss_service" << QStringList{"serviceid"} + header;
        QTest::newRow("quotes") << "v_ss_quote" << QStringList{"quoteid"} + header;
        // Order lines carry a deliverer, an installer and a product code on top of the shared
        // list; the quote lines in the next row are not asked for them.
        QTest::newRow("order lines") << "v_ss_servicedetail"
                                     << QStringList{"servicedetailid", "serviceid"} + lines
                                            + QStringList{"expresserid", "installerid", "by_goodsnamecode", "by_expresser", "by_installer"};
        QTest::newRow("quote lines") << "v_ss_quotedetail" << QStringList{"quotedetailid", "quoteid"} + lines;
    }
    // The filter asks for key = 0, so the test is about the columns of the answer and not about
    // its rows; an empty data folder is enough for it.
    void theEditorsViewsCarryEveryColumnTheyFill()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, expected);
        // The editors read their rows through AA_GetPackData, the key as the first column.
        const HttpReply r = admin->call(QStringLiteral("AA_GetPackData"), QJsonArray{arr({"0", view, "*", expected[0] + " asc", "1", expected[0] + "=0"})});
        QCOMPARE(r.status, 200);
        const QJsonArray cols = admin->provider().result().toObject().value(QStringLiteral("columns")).toArray();
        QStringList have;
        for (const QJsonValue &c : cols)
            have << c.toObject().value(QStringLiteral("name")).toString();
        // value(0) gives an empty string when no column came back, so an empty answer fails the
        // comparison here instead of stopping the program on an index.
        QCOMPARE(have.value(0), expected[0]);
        // Columns beyond the expected ones are accepted. The message names view and column, since
        // a bare false would not tell which of some forty names is missing.
        for (const QString &c : expected)
            QVERIFY2(have.contains(c), qPrintable(view + QLatin1Char('.') + c));
    }

    // Shows the shape of a save. The header list holds the kind, the operation ("1" a new bill),
    // the columns, their values, the confirm flag, the bill's id (0 for a new one) and, last, the
    // operator. The second argument holds the line changes in three groups: inserts, updates,
    // deletes.
    void newOrderIsStoredWithItsLinesNumberedInTheFirstStage()
    {
        // The entry form's lists: no code, no stage, an apostrophe doubled, the writer claimed
        // as someone else, a stage box unticked.
        const HttpReply r = so({"0", "1", "billdate,customerid,opid,linkman,ex_orderdate,totalqty,totalamt,factamt,b_work",
                                "'2017-08-04 10:11:12',2,7,'O''Brien','2017-08-10',5,50.5,50.5,0", "0", "0", "1", "1"},
                               {orderLine("门头 6''x3''", "2") + orderLine("灯箱", "3"), {}, {}});
        // An empty text is the sign of success. Checking it first means that a refusal shows its
        // reason in the test output before the id check fails.
        QCOMPARE(r.at(0), QString());
        const int id = r.at(1).toInt();
        QVERIFY(id > 0);
        const QString row = QStringLiteral(" from ss_service where serviceid=%1").arg(id);
        // The request sent no code, so the server made it: the prefix YW, the day, and a
        // four-digit running number that starts at 0001 in a fresh data folder.
        QCOMPARE(text("select billcode" + row), QStringLiteral("YW") + today() + QStringLiteral("0001"));
        QCOMPARE(number("select billstate" + row), 0);
        // The request claimed operator 7 as the writer, but operator 1 is stored, the one who is
        // logged in as admin.
        QCOMPARE(number("select opid" + row), 1);
        QCOMPARE(text("select linkman" + row), QStringLiteral("O'Brien"));
        // The claimed total of 50.5 is not what is stored. The two lines are 2 x 10 and 3 x 10, so
        // the total becomes 50. The date columns, in contrast, are kept as sent, one with its time
        // and one without.
        QCOMPARE(text("select billdate || '/' || ex_orderdate || '/' || totalamt" + row), QStringLiteral("2017-08-04 10:11:12/2017-08-10/50"));
        // Only b_work was sent, as 0. The two boxes that were left out read 1, which gives 1, 0, 1
        // for design, work and delivery.
        QCOMPARE(text("select b_design || b_work || b_ex_is" + row), QStringLiteral("101"));
        QCOMPARE(lines(QStringLiteral("ss_servicedetail"), QStringLiteral("serviceid"), id), QStringLiteral("门头 6'x3':2,灯箱:3"));
        // logflag 3 marks the entries of orders. group_concat would join several entries into one
        // longer text, so this also proves that the save was logged exactly once.
        QCOMPARE(text(QStringLiteral("select group_concat(opcontent) from aa_oplog where logflag=3 and billid=%1").arg(id)),
                 QStringLiteral("新增单据：YW") + today() + QStringLiteral("0001"));
        // The next order takes the next number.
        QCOMPARE(text(QStringLiteral("select billcode from ss_service where serviceid=%1").arg(newOrder())), QStringLiteral("YW") + today() + QStringLiteral("0002"));
    }

    // The stages are numbered 1 to 4, and the first three each have a box: b_design, b_work and
    // b_ex_is. Confirming skips stages whose box is 0 and stops at the first one left; with all
    // three at 0 the order lands in 4. The column and value texts begin with a comma because the
    // test appends them to a fixed list.
    void confirmMovesANewOrderToTheFirstStageItPasses_data()
    {
        QTest::addColumn<QString>("cols");
        QTest::addColumn<QString>("vals");
        QTest::addColumn<int>("stage");
        // A ticked box sends nothing (the order passes the stage), an unticked one 0.
        QTest::newRow("every box ticked") << "" << "" << 1;
        // Stage 1 is skipped because its box is 0. b_work was not sent and so counts as ticked,
        // which makes 2 the first stage that is left.
        QTest::newRow("design unticked") << ",b_design" << ",0" << 2;
        QTest::newRow("only delivery") << ",b_design,b_work" << ",0,0" << 3;
        QTest::newRow("none ticked") << ",b_design,b_work,b_ex_is" << ",0,0,0" << 4;
        // A tick may also arrive as -1. Design is 0 and work is -1, so the order stops at stage 2;
        // if -1 were read as unticked, all three would be off and the order would end in 4.
        QTest::newRow("ticks sent as -1") << ",b_design,b_work,b_ex_is" << ",0,-1,0" << 2;
    }
    // Covers saving and confirming in one request: the last argument of newBill is the confirm
    // flag.
    void confirmMovesANewOrderToTheFirstStageItPasses()
    {
        QFETCH(QString, cols);
        QFETCH(QString, vals);
        QFETCH(int, stage);
        const int id = newBill(QStringLiteral("0"), "billdate,customerid,opid" + cols, "'2026-12-13 10:11:12',1,1" + vals, QStringLiteral("1"));
        QCOMPARE(number(QStringLiteral("select billstate from ss_service where serviceid=%1").arg(id)), stage);
        // The lines have to be stored along with the confirmation, not lost because the bill moves
        // on in the same request.
        QCOMPARE(number(QStringLiteral("select count(*) from ss_servicedetail where serviceid=%1").arg(id)), 2);
        // One more entry than a plain save leaves: a new order that is confirmed at once is logged
        // twice.
        QCOMPARE(number(QStringLiteral("select count(*) from aa_oplog where logflag=3 and billid=%1").arg(id)), 2);
    }

    // Confirms an order that was saved earlier, and then sends the same request again to show that
    // a repeated confirmation can't push the order a stage further.
    void confirmMovesAWaitingOrderOnlyFromTheFirstStage()
    {
        const int id = newOrder();
        // With the design box off, the confirmation has to go to stage 2, so a result of 1 would
        // show that the stored boxes were not read.
        db().exec(QStringLiteral("update ss_service set b_design=0 where serviceid=?1"), {id});
        // Operation "0" with empty column and value texts leaves the header fields alone; the
        // confirm flag "1" and the bill's id are what this request is about.
        const QStringList move{"0", "0", "", "", "1", QString::number(id), "0", "1"};
        // The six nulls stand where a save would pass its line changes, as there are none to make
        // here.
        const HttpReply r = admin->call(QStringLiteral("SO_EditBill"), {arr(move), null(), null(), null(), null(), null(), null()});
        QCOMPARE(r.array(), arr({"", QString::number(id)}));
        QCOMPARE(number(QStringLiteral("select billstate from ss_service where serviceid=%1").arg(id)), 2);
        const HttpReply again = admin->call(QStringLiteral("SO_EditBill"), {arr(move), null(), null(), null(), null(), null(), null()});
        // By now the order is in stage 2, so the identical request is refused with a text and id
        // "0".
        QCOMPARE(again.array(), arr({"业务单不在业务确认中，不能确认！", "0"}));
        QCOMPARE(number(QStringLiteral("select billstate from ss_service where serviceid=%1").arg(id)), 2);
    }

    // Quotes have their own prefix, BJ, and their own counter, as well as their own log flag, 10.
    // A quote that is saved without confirming stays in state 0.
    void newQuoteIsNumberedInItsOwnSeriesAndWaits()
    {
        const int id = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid,opid,remark"), QStringLiteral("'2026-12-13 09:00:00',3,1,'报价'"));
        const QString row = QStringLiteral(" from ss_quote where quoteid=%1").arg(id);
        QCOMPARE(text("select billcode" + row), QStringLiteral("BJ") + today() + QStringLiteral("0001"));
        QCOMPARE(number("select billstate" + row), 0);
        QCOMPARE(lines(QStringLiteral("ss_quotedetail"), QStringLiteral("quoteid"), id), QStringLiteral("门头:2,灯箱:3"));
        // Guards against a quote being written to the order table as well, or instead.
        QCOMPARE(number(QStringLiteral("select count(*) from ss_service")), 0);
        QCOMPARE(number(QStringLiteral("select count(*) from aa_oplog where logflag=10 and billid=%1").arg(id)), 1);
    }

    // Orders in production (2) and in settlement (4) are both still open to editors, as is a quote
    // that waits in state 0. The states that refuse a save are covered by the refusal test further
    // down.
    void editorSaveChangesDeletesAndAddsLinesWithoutAStageChange_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("stage");
        QTest::newRow("order in production") << "0" << 2;
        QTest::newRow("order in settlement") << "0" << 4;
        QTest::newRow("waiting quote") << "2" << 0;
    }
    // One request changes the header, updates the first line, deletes the second and adds a third.
    // Two more saves then deal with the bill's code: changing it to a free one, and offering that
    // same code for another new bill.
    void editorSaveChangesDeletesAndAddsLinesWithoutAStageChange()
    {
        QFETCH(QString, kind);
        QFETCH(int, stage);
        const bool order = kind == QLatin1String("0");
        const QString table = order ? QStringLiteral("ss_service") : QStringLiteral("ss_quote");
        const QString key = order ? QStringLiteral("serviceid") : QStringLiteral("quoteid");
        const QString lineTable = order ? QStringLiteral("ss_servicedetail") : QStringLiteral("ss_quotedetail");
        const QString lineKey = order ? QStringLiteral("servicedetailid") : QStringLiteral("quotedetailid");
        // b_design starts at 0 so that the tick sent by the editor later is a visible change.
        const int id = newBill(kind, QStringLiteral("billdate,customerid,opid,b_design"), QStringLiteral("'2026-12-13 10:00:00',1,1,0"));
        // The stage is set directly in the table, which spares the test the confirmations and
        // rights that lead there.
        db().exec(QStringLiteral("update %1 set billstate=?1 where %2=?2").arg(table, key), {stage, id});
        const int first = number(QStringLiteral("select min(%1) from %2 where %3=%4").arg(lineKey, lineTable, key).arg(id));
        // Relies on the bill's two lines having been inserted one after the other, with nothing in
        // between, so that their keys are neighbours.
        const int second = first + 1;
        // An update of a line is a group of four texts: the SET list, the condition for the row,
        // the condition key=0, and the condition for the row again. An insert is sent as five
        // texts and a delete as just its condition. The amount 70 must go with the quantity 7 at a
        // price of 10, or the amount check would refuse the save.
        const HttpReply r = so({kind, "2", "", "remark='it''s done',b_design=-1,discamt=1.5,servicetypeid=null,ex_orderdate='2026-12-20'", "0",
                                QString::number(id), "1", "1"},
                               {orderLine("招牌", "4", lineKey),
                                {"qty=7,amt=70,remark='改'", QStringLiteral("%1=%2").arg(lineKey).arg(first), lineKey + "=0",
                                 QStringLiteral("%1=%2").arg(lineKey).arg(first)},
                                {QStringLiteral("%1=%2").arg(lineKey).arg(second)}});
        QCOMPARE(r.array(), arr({"", QString::number(id)}));
        const QString row = QStringLiteral(" from %1 where %2=%3").arg(table, key).arg(id);
        // The tick sent as -1 is stored as 1, and the doubled apostrophe comes back as a single
        // one.
        QCOMPARE(text("select remark || '/' || b_design || '/' || discamt || '/' || ex_orderdate" + row),
                 QStringLiteral("it's done/1/1.5/2026-12-20"));
        // A null has to be stored as a real null, not as 0 or an empty text; scalar() is used
        // because the text and number helpers would hide that difference.
        QVERIFY(db().scalar("select servicetypeid" + row).isNull());
        // Ticking the design box on an order that is already past design must not send it back; an
        // editor's save leaves the stage alone.
        QCOMPARE(number("select billstate" + row), stage);
        // The second line is gone, the first shows its new quantity, and the new line comes last
        // because lines() sorts by rowid.
        QCOMPARE(lines(lineTable, key, id), QStringLiteral("门头:7,招牌:4"));
        // The bill already has an entry from its creation, so the newest one is picked by the
        // highest logid. Orders are logged under flag 3, quotes under 10.
        QCOMPARE(text(QStringLiteral("select opcontent from aa_oplog where billid=%1 and logflag=%2 order by logid desc limit 1").arg(id).arg(order ? 3 : 10)),
                 QStringLiteral("修改单据：") + text("select billcode" + row));
        // A changed code that no other bill holds is kept.
        QCOMPARE(so({kind, "2", "", "billcode='自编-01'", "0", QString::number(id), "1", "1"}).at(0), QString());
        // Both the kept code and the clash that follows depend on this value being stored, because
        // the next request offers it for a second bill.
        QCOMPARE(text("select billcode" + row), QStringLiteral("自编-01"));
        // A new bill given a code another bill holds gets the next code of its series instead.
        const HttpReply taken = so({kind, "1", "billdate,customerid,billcode", "'2026-12-13',1,'自编-01'", "0", "0", "1", "1"});
        QCOMPARE(taken.at(0), QString());
        const QString next = text(QStringLiteral("select billcode from %1 where %2=%3").arg(table, key).arg(taken.at(1)));
        // A clash is not an error for a new bill. Only the outcome is checked here, that the
        // second bill has a code and that it is not the taken one.
        QVERIFY2(!next.isEmpty() && next != QLatin1String("自编-01"), qPrintable(next));
    }

    // Each row is one request that must be refused as a whole. Placeholders in braces stand for
    // ids and codes that exist only once the test has made its bills; the test fills them in for
    // the values and the line updates, but not for the columns.
    void refusedSavesChangeNothingAndAnswerIdZero_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("target"); // "order", "ended", "audited", "quote", "confirmed", "gone", "new", "other"
        QTest::addColumn<QString>("cols");
        QTest::addColumn<QString>("vals");
        QTest::addColumn<QStringList>("updates");
        QTest::addColumn<QString>("error"); // the whole text, or its beginning when it ends with "…"
        const QStringList none;
        QTest::newRow("order in 业务审核") << "0" << "2" << "audited" << "" << "remark='x'" << none << "业务单已进入业务审核，不能修改！";
        // The header part is empty and only a line is changed, which shows that an ended order is
        // closed to line edits as well.
        QTest::newRow("order ended") << "0" << "0" << "ended" << "" << "" << QStringList{"qty=1", "servicedetailid={line}", "servicedetailid=0", "servicedetailid={line}"}
                                     << "业务单已进入业务结束，不能修改！";
        QTest::newRow("confirmed quote") << "2" << "2" << "confirmed" << "" << "remark='x'" << none << "报价单已确认，不能修改！";
        // Differs from the new bill with a taken code, which is given another number: when an
        // existing bill is edited, the clash is refused and the user is asked for a different
        // code.
        QTest::newRow("code of another bill") << "0" << "2" << "order" << "" << "billcode='{othercode}'" << none << "单据编号已存在，请重新输入！";
        QTest::newRow("empty code") << "2" << "2" << "quote" << "" << "billcode=''" << none << "单据编号不能为空！";
        // A permitted column comes first and the stage second, so a check that looked at the first
        // assignment alone would let this through.
        QTest::newRow("amount carrying a stage") << "0" << "2" << "order" << "" << "othercostamt=0,billstate=6" << none << "业务单不能写入列：billstate";
        // The editors' view shows printqty1, but a save may not write it. The counter goes up by
        // printing.
        QTest::newRow("print counter") << "2" << "2" << "quote" << "" << "printqty1=5" << none << "报价单不能写入列：printqty1";
        QTest::newRow("foreign column in a new bill") << "0" << "1" << "new" << "billdate,billstate" << "'2026-12-13',6" << none << "业务单不能写入列：billstate";
        // Values have to be plain literals. A subquery is refused as a bad value of the column it
        // was meant for, and the message repeats its text.
        QTest::newRow("value from a query") << "0" << "2" << "order" << "" << "remark=(select pwdhash from aa_staff where staffid=1)" << none
                                           << "remark的值不正确：(select pwdhash from aa_staff where staffid=1)";
        QTest::newRow("expression") << "0" << "2" << "order" << "" << "factamt=factamt*2" << none << "factamt的值不正确：factamt*2";
        QTest::newRow("text for an amount") << "0" << "2" << "order" << "" << "taxamt='1'" << none << "taxamt的值不正确：'1'";
        QTest::newRow("not a date") << "0" << "2" << "order" << "" << "billdate='tomorrow'" << none << "billdate的值不正确：'tomorrow'";
        // In a new bill, values belong to columns by position: 1+1 is the second value and so is
        // reported under customerid.
        QTest::newRow("value list with an expression") << "0" << "1" << "new" << "billdate,customerid" << "'2026-12-13',1+1" << none
                                                      << "customerid的值不正确：1+1";
        // Three values arrive for one column. The mismatch in number is reported before the odd
        // third value gets a message of its own.
        QTest::newRow("more values than columns") << "0" << "1" << "new" << "billdate" << "'2026-12-13',0,billstate=6" << none
                                                 << "业务单的列数与值的个数不符";
        // Writing serviceid would move a line to another order, so the link to the bill is the
        // server's to set and is refused even in an update of the order's own line.
        QTest::newRow("line column of the server") << "0" << "0" << "order" << "" << ""
                                                  << QStringList{"serviceid={other}", "servicedetailid={line}", "servicedetailid=0", "servicedetailid={line}"}
                                                  << "业务单明细不能写入列：serviceid";
        QTest::newRow("line value from a query") << "2" << "0" << "quote" << "" << ""
                                                << QStringList{"price=(select max(price) from ss_quotedetail)", "quotedetailid={line}", "quotedetailid=0", "quotedetailid={line}"}
                                                << "明细第1行的单价不正确：(select max(price) from ss_quotedetail)";
        // The line exists, but under a different order than the one in the header. It is treated
        // as not found, so naming a foreign line id does not reach it.
        QTest::newRow("line of another order") << "0" << "0" << "order" << "" << ""
                                              << QStringList{"qty=9", "servicedetailid={otherline}", "servicedetailid=0", "servicedetailid={otherline}"}
                                              << "要修改的明细记录不存在…";
        // The target is an existing order while the operation says new bill; id and operation
        // contradict each other, and the existing order must stay as it is.
        QTest::newRow("new bill with an id") << "0" << "1" << "order" << "billdate,customerid" << "'2026-12-13',1" << none << "新增的业务单不能指定单据ID：…";
        QTest::newRow("order gone") << "0" << "2" << "gone" << "" << "remark='x'" << none << "业务单不存在或已被删除！";
        QTest::newRow("quote gone") << "2" << "0" << "gone" << "" << "" << QStringList{"qty=1", "quotedetailid={line}", "quotedetailid=0", "quotedetailid={line}"}
                                    << "报价单不存在或已被删除！";
    }
    // Builds the same six bills for each row, picks the target by name, sends the request and then
    // checks three things: the error text, the id "0", and that the snapshot of the data is the
    // same as before.
    void refusedSavesChangeNothingAndAnswerIdZero()
    {
        QFETCH(QString, kind);
        QFETCH(QString, op);
        QFETCH(QString, target);
        QFETCH(QString, cols);
        QFETCH(QString, vals);
        QFETCH(QStringList, updates);
        QFETCH(QString, error);
        const int order = newOrder();
        const int other = newOrder();
        const int audited = newOrder();
        const int ended = newOrder();
        // Stages 5 and 6 are set directly. They are the two in which an order no longer takes
        // changes, each with its own message.
        db().exec(QStringLiteral("update ss_service set billstate=5 where serviceid=?1"), {audited});
        db().exec(QStringLiteral("update ss_service set billstate=6 where serviceid=?1"), {ended});
        const int quote = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid"), QStringLiteral("'2026-12-13',1"));
        const int confirmed = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid"), QStringLiteral("'2026-12-13',1"));
        db().exec(QStringLiteral("update ss_quote set billstate=1 where quoteid=?1"), {confirmed});
        // "gone" is 9999, an id that none of these few bills has, and "new" is 0, the id a new
        // bill is sent with.
        const std::map<QString, int> ids{{"order", order}, {"ended", ended}, {"audited", audited}, {"quote", quote},
                                         {"confirmed", confirmed}, {"gone", 9999}, {"new", 0}};
        const int id = ids.at(target);
        const bool isQuote = kind == QLatin1String("2");
        // min() over no rows gives null, which shows up as 0 for the targets "gone" and "new"; the
        // placeholder code below allows for that.
        const int line = number(isQuote ? QStringLiteral("select min(quotedetailid) from ss_quotedetail where quoteid=%1").arg(id)
                                        : QStringLiteral("select min(servicedetailid) from ss_servicedetail where serviceid=%1").arg(id));
        auto fill = [&](QString s) {
            return s.replace(QStringLiteral("{line}"), QString::number(line ? line : 1))
                .replace(QStringLiteral("{other}"), QString::number(other))
                .replace(QStringLiteral("{otherline}"), text(QStringLiteral("select min(servicedetailid) from ss_servicedetail where serviceid=%1").arg(other)))
                .replace(QStringLiteral("{othercode}"), text(QStringLiteral("select billcode from ss_service where serviceid=%1").arg(other)));
        };
        QStringList filled;
        for (const QString &u : updates)
            filled << fill(u);
        // Must come after the last setup statement and the filling of the placeholders. A row
        // changed between the snapshot and the request would be blamed on the refused save.
        const QString before = everything();
        const HttpReply r = so({kind, op, cols, fill(vals), "0", QString::number(id), "1", "1"}, {{}, filled, {}});
        // A refusal is an ordinary answer with status 200; the error is in the first element and
        // not in the HTTP status.
        QCOMPARE(r.status, 200);
        // Some messages go on with details that the table leaves out. Their expected text ends in
        // an ellipsis, which chopped(1) removes before the beginnings are compared.
        if (error.endsWith(QStringLiteral("…")))
            QVERIFY2(r.at(0).startsWith(error.chopped(1)), qPrintable(r.at(0)));
        else
            QCOMPARE(r.at(0), error);
        QCOMPARE(r.at(1), QStringLiteral("0"));
        QCOMPARE(everything(), before);
    }

    // The general table methods could bypass the checks of a bill save, so they have to refuse the
    // header and line tables of both kinds. The last column is the table name as the message is
    // expected to spell it.
    void genericRowWritesDoNotReachOrdersAndQuotes_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("request");
        QTest::addColumn<QString>("table");
        QTest::newRow("stage set by an update") << "AA_Update1" << QStringList{"ss_service", "billstate=0", "serviceid={order}", "serviceid=0", "serviceid={order}"}
                                                << "ss_service";
        QTest::newRow("line added to an ended order") << "AA_Insert1" << QStringList{"ss_servicedetail", "serviceid,content,qty", "{order},'加',1", "servicedetailid=0", "", "servicedetailid"}
                                                      << "ss_servicedetail";
        // The table is written SS_Quote here and expected as ss_quote in the answer, so the
        // refusal must not depend on upper or lower case.
        QTest::newRow("quote deleted") << "AA_Delete1" << QStringList{"SS_Quote", "quoteid={quote}"} << "ss_quote";
        QTest::newRow("quote lines rewritten") << "AA_Update1" << QStringList{"ss_quotedetail", "price=0", "quoteid={quote}", "quotedetailid=0", ""} << "ss_quotedetail";
        QTest::newRow("numbered insert") << "AA_Insert2" << QStringList{"ss_quote", "billstate", "1", "quoteid<0", "编号", "quoteid", "0", "0", "1"} << "ss_quote";
    }
    // The caller is the administrator, so the refusal comes from the table being closed to these
    // methods and not from a missing right.
    void genericRowWritesDoNotReachOrdersAndQuotes()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, request);
        QFETCH(QString, table);
        const int order = newOrder();
        db().exec(QStringLiteral("update ss_service set billstate=6 where serviceid=?1"), {order});
        const int quote = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid"), QStringLiteral("'2026-12-13',1"));
        // replace() works on the string itself and returns it, so the loop needs a reference and
        // both placeholders can be filled in one chain.
        for (QString &r : request)
            r.replace(QStringLiteral("{order}"), QString::number(order)).replace(QStringLiteral("{quote}"), QString::number(quote));
        const QString before = everything();
        const HttpReply r = admin->call(method, QJsonArray{arr(request)});
        QCOMPARE(r.at(0), table + QStringLiteral("只能通过单据保存修改！"));
        QCOMPARE(everything(), before);
    }

    // A row gives the operator's complete set of right codes, the save to try, and whether it must
    // pass. The stage matters just for the saves of an existing order, since the right asked for
    // depends on where the order stands.
    void eachSaveNeedsTheRightOfItsWindow_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("save"); // "new order", "confirm", "edit order", "new quote", "edit quote"
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("stage");    // of the order an editor saves
        QTest::newRow("new order with 新增") << QStringList{"0400104"} << "new order" << true << 0;
        QTest::newRow("new order without") << QStringList{"0400105"} << "new order" << false << 0;
        // Saving and confirming a new order in one request asks for the confirm right 0400105 and
        // is allowed without 0400104. The next row is the reverse: the right to add an order is
        // not enough to confirm one.
        QTest::newRow("confirm with 确认") << QStringList{"0400105"} << "confirm" << true << 0;
        QTest::newRow("confirm without") << QStringList{"0400104"} << "confirm" << false << 0;
        QTest::newRow("edit from delivery") << QStringList{"0800110"} << "edit order" << true << 3;
        QTest::newRow("edit from settlement") << QStringList{"0900110"} << "edit order" << true << 4;
        // Being allowed to enter and confirm orders does not include editing one that is already
        // saved, even while it is still in stage 0.
        QTest::newRow("edit with entry rights only") << QStringList{"0400104", "0400105"} << "edit order" << false << 0;
        QTest::newRow("new quote") << QStringList{"0200104"} << "new quote" << true << 0;
        QTest::newRow("new quote with order rights") << QStringList{"0400104"} << "new quote" << false << 0;
        QTest::newRow("edit quote") << QStringList{"0300104"} << "edit quote" << true << 0;
        QTest::newRow("edit quote with order rights") << QStringList{"0500104"} << "edit quote" << false << 0;
    }
    // The order and the quote are made by the fixture first, so the clerk's rights play no part in
    // the setup.
    void eachSaveNeedsTheRightOfItsWindow()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, save);
        QFETCH(bool, allowed);
        QFETCH(int, stage);
        const int order = newOrder();
        // Setting the stage is harmless in the rows for new bills and quotes, because their
        // requests do not refer to this order.
        db().exec(QStringLiteral("update ss_service set billstate=?1 where serviceid=?2"), {stage, order});
        const int quote = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid"), QStringLiteral("'2026-12-13',1"));
        auto clerk = operatorWith(codes);
        const QString me = QString::number(idOf(*clerk));
        QStringList header;
        // The two cases differ in nothing but the confirm flag, so a different outcome can come
        // only from the right that this flag calls for.
        if (save == QLatin1String("new order") || save == QLatin1String("confirm"))
            header = {"0", "1", "billdate,customerid", "'2026-12-13',1", save == QLatin1String("confirm") ? "1" : "0", "0", "1", me};
        else if (save == QLatin1String("new quote"))
            header = {"2", "1", "billdate,customerid", "'2026-12-13',1", "0", "0", "1", me};
        else if (save == QLatin1String("edit order"))
            header = {"0", "2", "", "remark='改'", "0", QString::number(order), "1", me};
        else
            header = {"2", "2", "", "remark='改'", "0", QString::number(quote), "1", me};
        // Taken after the clerk was created, because the new operator would otherwise count as a
        // change.
        const QString before = everything();
        const HttpReply r = so(*clerk, header);
        if (allowed) {
            QCOMPARE(r.at(0), QString());
            QVERIFY(r.at(1).toInt() > 0);
            // The writer of a new bill is the operator of the session.
            if (header[1] == QLatin1String("1"))
                QCOMPARE(text(QStringLiteral("select opid from %1 where %2=%3")
                                  .arg(header[0] == QLatin1String("0") ? QStringLiteral("ss_service") : QStringLiteral("ss_quote"),
                                       header[0] == QLatin1String("0") ? QStringLiteral("serviceid") : QStringLiteral("quoteid"), r.at(1))),
                         me);
        } else {
            // Only the beginning is compared. The rest of the message names the place and the
            // right that is missing, which the last test of this class checks word for word.
            QVERIFY2(r.at(0).startsWith(QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！")), qPrintable(r.at(0)));
            QCOMPARE(r.at(1), QStringLiteral("0"));
            QCOMPARE(everything(), before);
        }
    }

    // The two kinds are printed under different sheet numbers, "0" for an order and "6" for a
    // quote, and call their state by different captions. Both bills are new, so each shows the
    // name of its first state.
    void printJobsGiveTheHeaderThenTheLinesAndCountOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("flag2");
        QTest::addColumn<QString>("stateCaption");
        QTest::addColumn<QString>("state");
        QTest::newRow("order") << "0" << "0" << "业务阶段" << "业务确认";
        QTest::newRow("quote") << "2" << "6" << "状态" << "待确认";
    }
    // Prints the same bill twice and reads the counter after each job, with a second bill as a
    // control that must stay at 0.
    void printJobsGiveTheHeaderThenTheLinesAndCountOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, flag2);
        QFETCH(QString, stateCaption);
        QFETCH(QString, state);
        // The actual amount sent, 50, equals the sum of the two lines, 20 and 30, so the printed
        // amount is the same whether it was taken over or worked out.
        const int id = newBill(kind, QStringLiteral("billdate,customerid,linkman,factamt"), QStringLiteral("'2026-12-13 10:00:00',1,'陈经理',50"));
        const int other = newBill(kind, QStringLiteral("billdate,customerid"), QStringLiteral("'2026-12-13 11:00:00',2"));
        const QString table = kind == QLatin1String("0") ? QStringLiteral("ss_service") : QStringLiteral("ss_quote");
        const QString key = kind == QLatin1String("0") ? QStringLiteral("serviceid") : QStringLiteral("quoteid");
        auto dataSet = [&](int k, int bill) { return printDataSet(*admin, "1", flag2, k, bill); };
        // A job: data set 0 the header, data set 1 the lines.
        const QJsonObject head = dataSet(0, id);
        // The header data set is a table too, with one row for the bill.
        QCOMPARE(head.value(QStringLiteral("rows")).toArray().size(), 1);
        QCOMPARE(field(head, 0, QStringLiteral("单据编号")), text(QStringLiteral("select billcode from %1 where %2=%3").arg(table, key).arg(id)));
        QCOMPARE(field(head, 0, QStringLiteral("客户名称")), QStringLiteral("福州闽江饮料有限公司"));
        QCOMPARE(field(head, 0, QStringLiteral("联系人")), QStringLiteral("陈经理"));
        QCOMPARE(field(head, 0, QStringLiteral("实际金额")), QStringLiteral("50"));
        QCOMPARE(field(head, 0, QStringLiteral("开单人")), QStringLiteral("系统管理员"));
        QCOMPARE(field(head, 0, stateCaption), state);
        const QJsonObject body = dataSet(1, id);
        QCOMPARE(body.value(QStringLiteral("rows")).toArray().size(), 2);
        QCOMPARE(field(body, 0, QStringLiteral("内容")) + field(body, 1, QStringLiteral("内容")), QStringLiteral("门头灯箱"));
        // Row 1 is the second line, 3 pieces at 10, so quantity and amount read 3/30.
        QCOMPARE(field(body, 1, QStringLiteral("数量")) + QLatin1Char('/') + field(body, 1, QStringLiteral("金额")), QStringLiteral("3/30"));
        const QString printed = QStringLiteral("select printqty1 from %1 where %2=").arg(table, key);
        // Two data sets have been fetched by now and the counter stands at 1, so a job is counted
        // once and not once per call.
        QCOMPARE(number(printed + QString::number(id)), 1);
        // The next job counts again; another bill's count stays.
        dataSet(0, id);
        dataSet(1, id);
        QCOMPARE(number(printed + QString::number(id)), 2);
        QCOMPARE(number(printed + QString::number(other)), 0);
        // A bill that is gone gives the columns and no row.
        const QJsonObject gone = dataSet(0, 9999);
        QCOMPARE(gone.value(QStringLiteral("rows")).toArray().size(), 0);
        // The caller can still set up a sheet from the columns when the bill is missing. The bound
        // is just a floor, so adding columns does not break the test.
        QVERIFY(gone.value(QStringLiteral("columns")).toArray().size() > 20);
    }

    // The stage sheets of an order: each job counts in its own counter and no other; the header
    // names the people of the stage and the settlement, the lines their deliverer and installer,
    // the 制作单's third data set the materials. An order the operator may not see gives the
    // columns, no row, and counts nothing.
    void stageSheetsPrintTheOrderAndCountInTheirOwnCounter_data()
    {
        // Each row pairs a sheet number with the counter it must raise and with one header caption
        // that is typical of that sheet.
        QTest::addColumn<QString>("flag2");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("业务单") << "0" << "printqty1" << "业务阶段" << "加工制作";
        // The order's code is not known while the rows are being built, so "<code>" stands in for
        // it and the test swaps in the real one.
        QTest::newRow("设计单") << "1" << "printqty2" << "单据编号" << "<code>";
        QTest::newRow("制作单") << "2" << "printqty3" << "制作员" << "王制作";
        // Two people deliver this order, and their names are joined in the order their rows were
        // inserted, staff 2 before staff 1.
        QTest::newRow("送货单") << "3" << "printqty5" << "送货员" << "张业务、系统管理员";
        QTest::newRow("安装单") << "4" << "printqty6" << "安装员" << "李设计";
        // The open amount is the actual amount less the prepaid one: 50 - 10 = 40.
        QTest::newRow("结算单") << "5" << "printqty7" << "未收金额" << "40";
    }
    // Prints one sheet as the administrator, then as a clerk with limited sight: first an order
    // that is not his, then one that is. The six counters are read as a string after each step.
    void stageSheetsPrintTheOrderAndCountInTheirOwnCounter()
    {
        QFETCH(QString, flag2);
        QFETCH(QString, counter);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        const int id = orderIn(2, 1, 2);
        const int theirs = orderIn(2, 1, 3);
        db().exec(QStringLiteral("update ss_service set factamt=50, payamt2=10 where serviceid=?1"), {id});
        // Judging by the sheets' expected names, typeflag 3 is the maker (staff 4), 0 the
        // deliverers (staff 2 and 1) and 1 the installer (staff 3).
        db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, 3, 4), (?1, 0, 2), (?1, 0, 1), (?1, 1, 3)"),
                  {id});
        db().exec(QStringLiteral("insert into aa_store (storeid, tablecode, name, namecode) values (7, '07', '材料仓', 'CLC')"));
        // One material row: 6 pieces of product 5 from store 7. It is what the third data set of
        // sheet "2" must list.
        db().exec(QStringLiteral("insert into ss_goodsdetail (serviceid, usetype, storeid, goodsid, qty, price, amt, remark) values "
                                 "(?1, 0, 7, 5, 6, 3, 18, '裁切')"),
                  {id});
        // The lines have a deliverer and an installer of their own, apart from the order's staff
        // rows: one name on each line, where the header shows two deliverers.
        db().exec(QStringLiteral("update ss_servicedetail set expresserid=2, installerid=3 where serviceid=?1"), {id});
        // The operator's id in the request has to match the client that sends it, so it is worked
        // out from the client: 1 for admin, a lookup for the clerk.
        auto dataSet = [&](TestClient &c, int k, int bill) {
            return printDataSet(c, QString::number(&c == admin.get() ? 1 : idOf(c)), flag2, k, bill);
        };
        // Joins the six counters without a separator. That works as long as each stays below 10,
        // since a digit's position tells which counter it is.
        const QString counters = QStringLiteral("select printqty1||printqty2||printqty3||printqty5||printqty6||printqty7 from ss_service where serviceid=");
        const QString code = text(QStringLiteral("select billcode from ss_service where serviceid=%1").arg(id));
        const QJsonObject head = dataSet(*admin, 0, id);
        QCOMPARE(field(head, 0, QStringLiteral("单据编号")), code);
        QCOMPARE(field(head, 0, caption), expected == QLatin1String("<code>") ? code : expected);
        QString once = QStringLiteral("000000");
        // The last digit of the counter's name gives its place in the string. For printqty5 that
        // is index 3, so the expected text is 000100, and a count in the wrong column would show
        // as a 1 elsewhere.
        once[QStringList{"1", "2", "3", "5", "6", "7"}.indexOf(counter.right(1))] = QLatin1Char('1');
        // Just the header data set has been fetched at this point and the count is already 1. The
        // same check after the lines and materials shows that those add nothing.
        QCOMPARE(text(counters + QString::number(id)), once);
        const QJsonObject body = dataSet(*admin, 1, id);
        QCOMPARE(body.value(QStringLiteral("rows")).toArray().size(), 2);
        QCOMPARE(field(body, 1, QStringLiteral("内容")) + field(body, 1, QStringLiteral("金额")) + field(body, 1, QStringLiteral("送货员"))
                     + field(body, 1, QStringLiteral("安装员")),
                 QStringLiteral("灯箱30张业务李设计"));
        // Sheet "2" is the one with a third data set, so the materials are fetched for it alone.
        if (flag2 == QLatin1String("2")) {
            const QJsonObject used = dataSet(*admin, 2, id);
            QCOMPARE(field(used, 0, QStringLiteral("产品名称")) + field(used, 0, QStringLiteral("仓库")) + field(used, 0, QStringLiteral("数量"))
                         + field(used, 0, QStringLiteral("备注")),
                     QStringLiteral("灯箱材料仓6裁切"));
        }
        QCOMPARE(text(counters + QString::number(id)), once);

        // Another salesman's order, to one who sees only his own (and may print from 业务查询):
        // nothing leaves, nothing counts.
        auto clerk = operatorWith({"2000102", "1100106"});
        // Makes the clerk the salesman of the first order. The second order still belongs to
        // someone else and must stay hidden from him.
        db().exec(QStringLiteral("update ss_service set salesmanid=?1 where serviceid=?2"), {idOf(*clerk), id});
        // Every data set of the sheet is tried, because an order that is hidden in the header
        // could still leak through its lines or materials.
        for (int k = 0; k < (flag2 == QLatin1String("2") ? 3 : 2); ++k) {
            const QJsonObject none = dataSet(*clerk, k, theirs);
            QCOMPARE(none.value(QStringLiteral("rows")).toArray().size(), 0);
            QVERIFY(!none.value(QStringLiteral("columns")).toArray().isEmpty());
        }
        QCOMPARE(text(counters + QString::number(theirs)), QStringLiteral("000000"));
        // The check works both ways: the clerk's own order does print for him with the same
        // rights, so the empty answers above are due to the order and not to the sheet.
        QCOMPARE(field(dataSet(*clerk, 0, id), 0, QStringLiteral("单据编号")), code);
        // The clerk's print counts like any other, so the digit of this sheet goes from 1 to 2 and
        // the other five stay 0.
        once[QStringList{"1", "2", "3", "5", "6", "7"}.indexOf(counter.right(1))] = QLatin1Char('2');
        QCOMPARE(text(counters + QString::number(id)), once);
    }

    // Every number a save writes is a number within bounds (a line's quantity and amount may be
    // negative, nothing else), every id names a row, the header totals are the lines' sums, the
    // writer of a saved bill stays, and the prepaid amount is not above the actual amount.
    void savesTypeEveryValueAndRecomputeTheTotals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("op");      // "1" new bill, "2" an editor's save of a bill in 业务确认
        QTest::addColumn<QString>("cols");    // a new bill's columns after billdate,customerid
        QTest::addColumn<QString>("vals");    // its values, or the editor's SET list
        QTest::addColumn<QStringList>("line"); // a line added: columns and values
        QTest::addColumn<QString>("error");   // empty: saved
        // A line that is valid by itself, 1 x 10 = 10. Rows about the header use it so that the
        // line can't be the cause of a refusal.
        const QStringList plain{"goodsid,content,qty,price,amt", "4,'加',1,10,10"};
        // q holds "0", the kind of an order, and o holds "2", the kind of a quote. The rows that
        // start with o and "2" therefore save an existing quote.
        const QString q = QStringLiteral("0"), o = QStringLiteral("2");
        QTest::newRow("negative amount") << q << "1" << ",discamt" << ",-5" << plain << "discamt的值不正确：-5（不能为负数）";
        QTest::newRow("negative fee in an edit") << o << "2" << "" << "examt=-1" << plain << "examt的值不正确：-1（不能为负数）";
        QTest::newRow("huge prepaid amount") << q << "1" << ",payamt2" << ",1e308" << plain << "payamt2的值不正确：1e308（绝对值须小于100000000000）";
        // 1e999 is too large for a double and would become infinite. It is stopped by the same
        // bound as 1e308, which a double can still hold.
        QTest::newRow("infinite tax") << o << "2" << "" << "taxamt=1e999" << plain << "taxamt的值不正确：1e999（绝对值须小于100000000000）";
        QTest::newRow("negative price") << q << "1" << "" << "" << QStringList{"goodsid,content,qty,price,amt", "4,'加',1,-10,-10"}
                                        << "明细第1行的单价不正确：-10（不能为负数）";
        QTest::newRow("huge quantity") << q << "1" << "" << "" << QStringList{"goodsid,content,qty,price,amt", "4,'加',1e308,1,1"}
                                       << "明细第1行的数量不正确：1e308（绝对值须小于100000000000）";
        // The number in the message is the line's place in the bill. An edited bill already has
        // two lines, so the added one is the third; in a new bill it is the first.
        QTest::newRow("text for a quantity") << o << "2" << "" << "" << QStringList{"goodsid,content,qty,price,amt", "4,'加','abc',1,1"}
                                             << "明细第3行的数量不正确：'abc'";
        QTest::newRow("text for a width") << q << "1" << "" << "" << QStringList{"goodsid,content,width,qty,price,amt", "4,'加','1200',1,1,1"}
                                          << "明细第1行的宽不正确：'1200'";
        QTest::newRow("negative size") << q << "1" << "" << "" << QStringList{"goodsid,content,height,qty,price,amt", "4,'加',-3,1,1,1"}
                                       << "明细第1行的高不正确：-3（不能为负数）";
        QTest::newRow("text for a tick") << o << "2" << "" << "" << QStringList{"goodsid,content,myprocess,qty,price,amt", "4,'加','x',1,1,1"}
                                         << "明细第3行的自加工不正确：'x'";
        QTest::newRow("unknown customer") << q << "1" << "" << "" << plain << "客户不存在，请重新选择！";
        QTest::newRow("unknown customer in an edit") << o << "2" << "" << "customerid=999" << plain << "客户不存在，请重新选择！";
        QTest::newRow("unknown salesman") << q << "1" << ",salesmanid" << ",999" << plain << "业务员不存在，请重新选择！";
        QTest::newRow("unknown department") << o << "2" << "" << "departmentid=999" << plain << "业务部门不存在，请重新选择！";
        QTest::newRow("unknown business type") << q << "1" << ",servicetypeid" << ",999" << plain << "业务类别不存在，请重新选择！";
        // An id of 0 is not a way to say "none": it is refused like any id without a row.
        QTest::newRow("id zero") << o << "2" << "" << "sourceid=0" << plain << "单据来源不存在，请重新选择！";
        QTest::newRow("unknown product") << q << "1" << "" << "" << QStringList{"goodsid,content,qty,price,amt", "999,'加',1,10,10"}
                                         << "项目不存在，请重新选择！";
        QTest::newRow("unknown designer") << o << "2" << "" << "" << QStringList{"goodsid,content,designid,qty,price,amt", "4,'加',999,1,1,1"}
                                          << "设计员不存在，请重新选择！";
        QTest::newRow("quote with an unknown product") << "2" << "1" << "" << "" << QStringList{"goodsid,content,qty,price,amt", "999,'加',1,1,1"}
                                                       << "项目不存在，请重新选择！";
        QTest::newRow("handed to another operator") << o << "2" << "" << "opid=2" << plain << "开单人不能修改！";
        // The actual amount is worked out from the line, 10, so 10.5 is too much by half. Equal
        // amounts pass, as the last row shows.
        QTest::newRow("prepaid above the actual amount") << q << "1" << ",payamt2" << ",10.5" << plain << "预收金额不能大于实际金额，请修改预收金额！";
        QTest::newRow("quote prepaid above the actual amount") << "2" << "1" << ",payamt2" << ",11" << plain
                                                               << "预收金额不能大于实际金额，请修改预收金额！";
        // The existing lines make 50 and the added one 10. With a discount of 30 the actual amount
        // falls to 30, below the 40 prepaid, so the check has to use the amount after this save.
        QTest::newRow("prepaid above a lowered amount") << o << "2" << "" << "discamt=30,payamt2=40" << plain
                                                        << "预收金额不能大于实际金额，请修改预收金额！";
        // A return: -1 x 10 = -10. Quantity and amount may be negative while the price may not,
        // and the bill's total drops from 50 to 40.
        QTest::newRow("negative quantity") << o << "2" << "" << "" << QStringList{"goodsid,content,qty,price,amt", "4,'退',-1,10,-10"} << "";
        QTest::newRow("the writer unchanged") << o << "2" << "" << "opid=1,remark='同一开单人'" << plain << "";
        // The edge of the rule: 10 prepaid on an actual amount of 10 is stored.
        QTest::newRow("prepaid equal to the actual amount") << q << "1" << ",payamt2" << ",10" << plain << "";
    }
    // Sends either a new bill with the one added line or a save of the existing bill with that
    // line added. A refused row ends with the snapshot check; a stored one goes on to the totals.
    void savesTypeEveryValueAndRecomputeTheTotals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, op);
        QFETCH(QString, cols);
        QFETCH(QString, vals);
        QFETCH(QStringList, line);
        QFETCH(QString, error);
        const bool order = kind == QLatin1String("0");
        const QString key = order ? QStringLiteral("servicedetailid") : QStringLiteral("quotedetailid");
        const QString table = order ? QStringLiteral("ss_service") : QStringLiteral("ss_quote");
        // In this method id is the name of the header's key column, not a value; the bill's number
        // is in existing or bill.
        const QString id = order ? QStringLiteral("serviceid") : QStringLiteral("quoteid");
        // The existing bill: two lines of 20 and 30.
        const int existing = newBill(kind, QStringLiteral("billdate,customerid"), QStringLiteral("'2026-12-13',1"));
        // The five texts of an insert: columns, values, the condition key=0, an empty text and the
        // name of the key column.
        const Lines added{{line.value(0), line.value(1), key + QStringLiteral("=0"), QString(), key}, {}, {}};
        // In a new bill the customer is part of the fixed columns, so the table can't give a bad
        // one there. The expected error decides instead: if it begins with 客户, customer 999 is
        // sent, otherwise 1.
        const QString customer = error.startsWith(QStringLiteral("客户")) && op == QLatin1String("1") ? QStringLiteral("999") : QStringLiteral("1");
        const QStringList header = op == QLatin1String("1")
            ? QStringList{kind, "1", "billdate,customerid" + cols, "'2026-12-13'," + customer + vals, "0", "0", "1", "1"}
            : QStringList{kind, "2", "", vals, "0", QString::number(existing), "1", "1"};
        const QString before = everything();
        const HttpReply r = so(header, added);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), error);
        if (!error.isEmpty()) {
            QCOMPARE(r.at(1), QStringLiteral("0"));
            QCOMPARE(everything(), before);
            return;
        }
        const int bill = r.at(1).toInt();
        // The writer is still operator 1, also after the row that sends opid=1 in an edit. Sending
        // the same writer is allowed; changing it is not.
        QCOMPARE(number(QStringLiteral("select opid from %1 where %2=%3").arg(table, id).arg(bill)), 1);
        // The totals are the lines' sums whatever the request said.
        const QString sums = text(QStringLiteral("select sum(qty) || '/' || sum(amt) from %1detail where %2=%3").arg(table, id).arg(bill));
        QCOMPARE(text(QStringLiteral("select totalqty || '/' || totalamt from %1 where %2=%3").arg(table, id).arg(bill)), sums);
        // The actual amount follows from the stored parts: the lines' total plus the two fees less
        // the discount. The difference must be 0 even though no request here sends factamt.
        QCOMPARE(text(QStringLiteral("select factamt - (totalamt + otheramt + examt - discamt) from %1 where %2=%3").arg(table, id).arg(bill)),
                 QStringLiteral("0"));
    }

    // A line's amount is what its calculation type makes of its own figures, rounded as the
    // account set rounds amounts and areas (the client's posting rule): a line that says
    // otherwise is refused, on an order or a quote, new or changed by an editor, and nothing is
    // stored. A type the rule does not know keeps the amount it was given.
    void lineAmountsAreWhatTheirCalculationGives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("points"); // amtpoint/acreagepoint
        QTest::addColumn<QString>("cols");
        QTest::addColumn<QString>("vals");
        QTest::addColumn<QString>("change"); // an editor's SET of the bill's first line (2 × 10 = 20), or empty
        QTest::addColumn<QString>("error");
        // Two column lists cover most rows: a short one for quantity x price, and one with size,
        // count and area for the other calculation types.
        const QString qty = QStringLiteral("goodsid,calctype,qty,price,amt");
        const QString sized = QStringLiteral("goodsid,calctype,width,height,number,qty,price,acreage,amt");
        QTest::newRow("2 x 50 stored as 3") << "0" << "2/3" << qty << "4,0,2,50,3" << "" << "明细第3行的金额不正确：数量x单价应为100！";
        QTest::newRow("a quote's 2 x 50 stored as 3") << "2" << "2/3" << qty << "4,0,2,50,3" << "" << "明细第3行的金额不正确：数量x单价应为100！";
        QTest::newRow("2 x 50") << "0" << "2/3" << qty << "4,0,2,50,100" << "" << "";
        // A line that sends no calctype is checked as type 0, so leaving the type out is not a way
        // around the check: 2 x 50 = 100, not 99.
        QTest::newRow("no calculation type is 数量x单价") << "0" << "2/3" << "goodsid,qty,price,amt" << "4,2,50,99" << ""
                                                     << "明细第3行的金额不正确：数量x单价应为100！";
        QTest::newRow("份数 x 单价") << "0" << "2/3" << sized << "4,1,0,0,3,5,10,0,30" << "" << "";
        // Type 1 multiplies the count and not the quantity: 3 x 10 = 30. The 50 that was sent is
        // what 5 x 10 would give.
        QTest::newRow("份数 x 单价, the quantity's") << "0" << "2/3" << sized << "4,1,0,0,3,5,10,0,50" << ""
                                                  << "明细第3行的金额不正确：份数x单价应为30！";
        // The area is width x height divided by a million: 1200 x 500 gives 0.6. The amount is
        // then 0.6 x 2 x 35 = 42.
        QTest::newRow("面积 x 数量 x 单价") << "0" << "2/3" << sized << "4,2,1200,500,0,2,35,0.6,42" << "" << "";
        // 333 x 333 gives 0.110889, rounded to three places 0.111, and 0.111 x 100 x 10 = 111.
        // Rounding only at the end would give 110.89, which the next row expects to be refused.
        QTest::newRow("面积 rounded first") << "2" << "2/3" << sized << "4,2,333,333,0,100,10,0.111,111" << "" << "";
        QTest::newRow("面积 not rounded") << "2" << "2/3" << sized << "4,2,333,333,0,100,10,0.111,110.89" << ""
                                        << "明细第3行的金额不正确：面积x数量x单价应为111！";
        // The amount 70 does fit the area 1, but the area itself is checked against the size and
        // has to be 0.6.
        QTest::newRow("a made-up area") << "0" << "2/3" << sized << "4,2,1200,500,0,2,35,1,70" << "" << "明细第3行的面积不正确：应为0.6！";
        // Type 0 does not use an area, so it must be 0 even when a width and a height are given.
        QTest::newRow("an area on a 数量x单价 line") << "0" << "2/3" << sized << "4,0,1200,500,0,2,35,9,70" << "" << "明细第3行的面积不正确：应为0！";
        // Type 3 takes the longer side, here the height: 1200 x 2 x 0.5 = 1200. The row after it
        // makes the width the longer one, which gives 1500.
        QTest::newRow("长边 x 数量 x 单价") << "0" << "2/3" << sized << "4,3,500,1200,0,2,0.5,0,1200" << "" << "";
        QTest::newRow("长边 of the width") << "0" << "2/3" << sized << "4,3,1500,1200,0,2,0.5,0,1200" << ""
                                         << "明细第3行的金额不正确：长边x数量x单价应为1500！";
        QTest::newRow("a type the rule does not know") << "0" << "2/3" << qty << "4,7,1,1,77" << "" << "";
        // 1 x 0.125 lies exactly halfway between two amounts. It has to round up to 0.13; the next
        // row shows that 0.12 is refused.
        QTest::newRow("halves away from zero") << "0" << "2/3" << qty << "4,0,1,0.125,0.13" << "" << "";
        QTest::newRow("halves toward zero") << "0" << "2/3" << qty << "4,0,1,0.125,0.12" << "" << "明细第3行的金额不正确：数量x单价应为0.13！";
        // An amtpoint of -1 turns rounding off, so 3 x 0.3333 must be stored as 0.9999. With 0, as
        // in the next row, amounts are whole numbers and 0.6 becomes 1.
        QTest::newRow("unrounded amounts") << "0" << "-1/3" << qty << "4,0,3,0.3333,0.9999" << "" << "";
        QTest::newRow("whole amounts") << "2" << "0/3" << qty << "4,0,1,0.6,1" << "" << "";
        // With no decimals for areas, 0.6 becomes 1 before it is multiplied, so 1 x 2 x 35 = 70 is
        // right here, although the same line is refused with three decimals.
        QTest::newRow("whole areas") << "0" << "2/0" << sized << "4,2,1200,500,0,2,35,1,70" << "" << "";
        QTest::newRow("a returned piece") << "0" << "2/3" << qty << "4,0,-1,10,-10" << "" << "";
        // The editor sends just the price. The check runs on the line as it would be after the
        // change, 2 x 50 = 100, and the stored amount of 20 no longer fits.
        QTest::newRow("an editor's new price") << "0" << "2/3" << "" << "" << "price=50" << "明细第1行的金额不正确：数量x单价应为100！";
        QTest::newRow("an editor's new price and amount") << "2" << "2/3" << "" << "" << "price=50,amt=100" << "";
        QTest::newRow("an editor's amount alone") << "2" << "2/3" << "" << "" << "amt=3" << "明细第1行的金额不正确：数量x单价应为20！";
    }
    void lineAmountsAreWhatTheirCalculationGives()
    {
        QFETCH(QString, kind);
        QFETCH(QString, points);
        QFETCH(QString, cols);
        QFETCH(QString, vals);
        QFETCH(QString, change);
        QFETCH(QString, error);
        const Names names = namesOf(kind);
        const QString &key = names.lineKey, &header = names.header, &headerKey = names.headerKey;
        // The text before the slash sets the decimals of amounts, the one after it those of areas.
        // The bill made next has line amounts of 20 and 30, whole numbers that come out the same
        // under each setting.
        db().exec(QStringLiteral("update xt_accountset set cfgvalues=?1 where cfgkey='amtpoint'"), {points.section(QLatin1Char('/'), 0, 0)});
        db().exec(QStringLiteral("update xt_accountset set cfgvalues=?1 where cfgkey='acreagepoint'"), {points.section(QLatin1Char('/'), 1, 1)});
        // A bill of two lines, 2 × 10 and 3 × 10, saved as the entry form saves it.
        const int bill = newBill(kind, QStringLiteral("billdate,customerid"), QStringLiteral("'2026-12-13',1"));
        const QString first = text(QStringLiteral("select min(%1) from %2detail where %3=%4").arg(key, header, headerKey).arg(bill));
        Lines l;
        // An empty change selects the insert and leaves updates empty; otherwise it is the other
        // way round, so a request carries a single line change.
        if (change.isEmpty())
            l.inserts = {cols, vals, key + QStringLiteral("=0"), QString(), key};
        else
            l.updates = {change, key + QLatin1Char('=') + first, key + QStringLiteral("=0"), key + QLatin1Char('=') + first};
        const QString before = everything();
        // Operation "0" with empty header texts saves the lines alone. The header's total must
        // still follow, as the last check shows.
        const HttpReply r = so({kind, "0", "", "", "0", QString::number(bill), "1", "1"}, l);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), error);
        if (!error.isEmpty()) {
            QCOMPARE(everything(), before);
            return;
        }
        // The header's 项目金额 is the sum of what was checked.
        QCOMPARE(text(QStringLiteral("select totalamt - (select sum(amt) from %1detail where %2=%3) from %1 where %2=%3")
                          .arg(header, headerKey)
                          .arg(bill)),
                 QStringLiteral("0"));
    }

    // Three saves claim wrong totals: a new order, an edit that only deletes a line, and a new
    // quote. In each the header has to be worked out again from the lines that are stored in the
    // end.
    void theHeaderTotalsAreTheLinesWhateverTheClientSends()
    {
        // 2 x 10 and 3 x 10 with fees 5 and 3 and a discount of 2; the request claims other totals.
        const HttpReply r = so({"0", "1", "billdate,customerid,totalqty,totalamt,examt,otheramt,discamt,factamt",
                                "'2026-12-13',1,99,999,5,3,2,9999", "0", "0", "1", "1"},
                               {orderLine("门头", "2") + orderLine("灯箱", "3"), {}, {}});
        QCOMPARE(r.at(0), QString());
        const QString row = QStringLiteral(" from ss_service where serviceid=%1").arg(r.at(1));
        // 2 + 3 = 5 pieces, 20 + 30 = 50, and 50 + 5 + 3 - 2 = 56 with the two fees and the
        // discount. The claimed 99, 999 and 9999 leave no trace.
        QCOMPARE(text("select totalqty || '/' || totalamt || '/' || factamt" + row), QStringLiteral("5/50/56"));
        // An editor's save that only deletes a line and claims the old totals.
        const int first = number(QStringLiteral("select min(servicedetailid) from ss_servicedetail where serviceid=%1").arg(r.at(1)));
        QCOMPARE(so({"0", "2", "", "totalamt=50,factamt=56", "0", r.at(1), "1", "1"}, {{}, {}, {QStringLiteral("servicedetailid=%1").arg(first)}}).at(0),
                 QString());
        // The line of 2 x 10 is deleted, which leaves 3 pieces and 30. Fees and discount were not
        // sent again but still count: 30 + 5 + 3 - 2 = 36.
        QCOMPARE(text("select totalqty || '/' || totalamt || '/' || factamt" + row), QStringLiteral("3/30/36"));
        // A quote the same.
        const HttpReply quote = so({"2", "1", "billdate,customerid,totalamt,factamt", "'2026-12-13',1,1,1", "0", "0", "1", "1"},
                                   {orderLine("门头", "2", QStringLiteral("quotedetailid")), {}, {}});
        QCOMPARE(quote.at(0), QString());
        QCOMPARE(text(QStringLiteral("select totalqty || '/' || totalamt || '/' || factamt from ss_quote where quoteid=%1").arg(quote.at(1))),
                 QStringLiteral("2/20/20"));
    }

    // Each of the stages 0 to 4 has its own right to edit. The first five rows pair a stage with
    // its right, the other five give the clerk the right of a different stage.
    void anEditorSaveNeedsTheRightOfTheStageTheOrderIsIn_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal"); // the place and the right's name, empty: saved
        QTest::newRow("confirmation") << 0 << "0500104" << "";
        QTest::newRow("design") << 1 << "0600109" << "";
        QTest::newRow("production") << 2 << "0700111" << "";
        QTest::newRow("delivery") << 3 << "0800110" << "";
        QTest::newRow("settlement") << 4 << "0900110" << "";
        // The refusal names the stage the order is in and the right missing there, not the place
        // where the clerk does hold a right.
        QTest::newRow("delivery right in confirmation") << 0 << "0800110" << "业务确认中添加【修改单据】";
        QTest::newRow("confirmation right in delivery") << 3 << "0500104" << "送货安装中添加【修改单据】";
        QTest::newRow("settlement right in design") << 1 << "0900110" << "设计样图中添加【修改单据】";
        QTest::newRow("design right in production") << 2 << "0600109" << "加工制作中添加【修改单据】";
        QTest::newRow("production right in settlement") << 4 << "0700111" << "业务结算中添加【修改单据】";
    }
    // The clerk gets exactly one right, so a save that passes can be credited to that code alone.
    void anEditorSaveNeedsTheRightOfTheStageTheOrderIsIn()
    {
        QFETCH(int, stage);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        const int id = newOrder();
        db().exec(QStringLiteral("update ss_service set billstate=?1 where serviceid=?2"), {stage, id});
        auto clerk = operatorWith({code});
        // Creating the operator writes rows too, so the snapshot has to wait until the clerk
        // exists.
        const QString before = everything();
        const HttpReply r = so(*clerk, {"0", "2", "", "remark='改'", "0", QString::number(id), "1", QString::number(idOf(*clerk))});
        if (refusal.isEmpty()) {
            QCOMPARE(r.array(), arr({"", QString::number(id)}));
            QCOMPARE(text(QStringLiteral("select remark from ss_service where serviceid=%1").arg(id)), QStringLiteral("改"));
        } else {
            // Compares the full answer, including the advice about which right to add and where,
            // because users pass this text on to their administrator.
            QCOMPARE(r.array(),
                     arr({QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->%1权限！").arg(refusal), "0"}));
            QCOMPARE(everything(), before);
        }
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included after the class, because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TstServerOrders)
#include "tst_server_orders.moc"
