// The stage actions of business orders through SO_EditBill over real HTTP: each action moves
// an order from its own stage to the stage it leads to and is refused from every other stage
// (leaving everything as it was), the forward moves follow the order's stage flags, 删除 takes
// the order with all it holds, the audit stamps its auditor, and each action needs its right.
// A pending quote is turned into a business order (转确认) or deleted; a confirmed one is
// neither, and stays the source of its order.
#include "orderfixture.h"
#include "testday.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace xh::test;

// Each test puts an order or quote where it needs it, sends the action over HTTP with move or so,
// then reads the database directly instead of trusting the reply. For refusals, everything() is
// taken before and after the call and the two must be equal. Expected texts are spelled out in
// full, so a change in the server's wording shows up here as a failure.
class TstServerOrderStages : public QObject, public OrderFixture {
    Q_OBJECT

    struct Move {
        // The action number goes into the request and also serves as the data row's tag, so it
        // must be unique in the table. The caption could not do that: 返回业务确认 belongs to 18, 19, 21
        // and 22.
        int action;
        int from;
        int to;
        // UTF-8 text that must match the server's wording exactly, since it is expected both in
        // the refusal and in the log entry.
        const char *caption;
    };
    // Every pure move and where it leads for an order that passes every stage.
    static constexpr Move moves[] = {
        {1, 0, 1, "确认"},          {4, 1, 2, "设计完工"},       {18, 1, 0, "返回业务确认"}, {6, 2, 3, "加工制作完工"},
        {19, 2, 0, "返回业务确认"}, {106, 2, 1, "返回设计样图"}, {13, 3, 4, "送货安装完工"}, {21, 3, 0, "返回业务确认"},
        {105, 3, 1, "返回设计样图"}, {104, 3, 2, "返回加工制作"}, {22, 4, 0, "返回业务确认"}, {101, 4, 1, "返回设计样图"},
        {102, 4, 2, "返回加工制作"}, {103, 4, 3, "返回送货安装"}, {23, 5, 6, "审核通过"},     {24, 5, 4, "返回结算"},
        {17, 6, 5, "反审核"},
    };
    // Indexed by stage number, 0 to 6, so the order of the names matters: stages[from] goes into
    // the expected refusal and stages[to] into the expected log entry.
    static constexpr const char *stages[] = {"业务确认", "设计样图", "加工制作", "送货安装", "业务结算", "业务审核", "业务结束"};

private slots:
    // QtTest calls init before each test function and again before each data row, with cleanup
    // after it, so each row runs between its own start and stop.
    void init() { start(); }
    void cleanup() { stop(); }

    // One row per entry of moves, tagged with the action number, so a single action can be run by
    // itself from the command line.
    void eachMoveLeadsFromItsStageAndIsRefusedFromEveryOther_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("caption");
        for (const Move &m : moves)
            QTest::addRow("%d", m.action) << m.action << m.from << m.to << QString::fromUtf8(m.caption);
    }
    // Makes one order per stage, tries the action on the six wrong ones first, then on the right
    // one, then on that one again. For action 4, the orders in 0, 2, 3, 4, 5 and 6 are refused and
    // the order in 1 goes to 2.
    void eachMoveLeadsFromItsStageAndIsRefusedFromEveryOther()
    {
        QFETCH(int, action);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, caption);
        // The index is the stage the order stands in. All seven are made before the first
        // snapshot, so setting them up cannot show as a difference.
        int orders[7];
        for (int stage = 0; stage <= 6; ++stage)
            orders[stage] = orderIn(stage);
        for (int stage = 0; stage <= 6; ++stage) {
            if (stage == from)
                continue;
            // Taken anew for each refused call, so a failure points at the stage whose order was
            // changed.
            const QString before = everything();
            const HttpReply r = move(action, orders[stage]);
            // A refusal is still a successful HTTP exchange; the error travels in the first
            // element of the answer.
            QCOMPARE(r.status, 200);
            // The message names the stage the action needs, not the one the order is in. Action 4
            // on an order in 加工制作 gives 业务单不在设计样图中，不能设计完工！ The "0" stands where a success returns
            // the bill's id.
            QCOMPARE(r.array(), arr({QStringLiteral("业务单不在%1中，不能%2！").arg(QString::fromUtf8(stages[from]), caption), "0"}));
            QCOMPARE(everything(), before);
        }
        const int id = orders[from];
        // Success is an empty error text followed by the order's id as a string.
        QCOMPARE(move(action, id).array(), arr({"", QString::number(id)}));
        QCOMPARE(stageOf(id), to);
        // Sorting by logid downwards picks the newest entry for this order. For action 4 it reads
        // 设计完工：, the bill code, then ，转入加工制作. The three-argument arg fills the places in one pass,
        // so a percent sign in a value would not be taken as a place.
        QCOMPARE(text(QStringLiteral("select opcontent from aa_oplog where logflag=3 and billid=%1 order by logid desc limit 1").arg(id)),
                 QStringLiteral("%1：%2，转入%3").arg(caption, text(QStringLiteral("select billcode from ss_service where serviceid=%1").arg(id)),
                                                      QString::fromUtf8(stages[to])));
        // The same move again finds the order moved on.
        QVERIFY(!move(action, id).at(0).isEmpty());
        // No row has the same from and to, so the repeated call meets an order outside the
        // action's stage. It must stay at to and not be carried one stage further.
        QCOMPARE(stageOf(id), to);
    }

    // Runs the three forward actions against all eight flag combinations, 24 cases in a plain
    // loop. Only flags of stages ahead count: action 4 with flags 3 has b_design off, yet the
    // order leaves 设计样图 for 加工制作 because b_work is on.
    void forwardMovesGoToTheNextStageTheOrderPasses()
    {
        struct Case {
            // The three flags are packed into one number. Flags 5 is binary 101, so b_design and
            // b_ex_is are set and b_work is not; action 4 then skips 加工制作 and goes from 1 to 3.
            int action, from, flags, to; // flags: b_design 4, b_work 2, b_ex_is 1
        };
        // 确认 leaves 业务确认, 设计完工 leaves 设计样图, 加工制作完工 leaves 加工制作, each to
        // the next stage the order's flags say it passes, else to 业务结算.
        const Case cases[] = {
            {1, 0, 7, 1}, {1, 0, 6, 1}, {1, 0, 5, 1}, {1, 0, 4, 1}, {1, 0, 3, 2}, {1, 0, 2, 2}, {1, 0, 1, 3}, {1, 0, 0, 4},
            {4, 1, 7, 2}, {4, 1, 6, 2}, {4, 1, 5, 3}, {4, 1, 4, 4}, {4, 1, 3, 2}, {4, 1, 2, 2}, {4, 1, 1, 3}, {4, 1, 0, 4},
            {6, 2, 7, 3}, {6, 2, 6, 4}, {6, 2, 5, 3}, {6, 2, 4, 4}, {6, 2, 3, 3}, {6, 2, 2, 4}, {6, 2, 1, 3}, {6, 2, 0, 4},
        };
        for (const Case &c : cases) {
            // The cases are not data rows, so the failure message has to say which one broke, for
            // example "action 4 flags 101".
            const QString name = QStringLiteral("action %1 flags %2%3%4").arg(c.action).arg((c.flags >> 2) & 1).arg((c.flags >> 1) & 1).arg(c.flags & 1);
            const int id = orderIn(c.from);
            // Written straight to the table after the order has been put in its stage. This lets
            // an order stand in a stage its own flags would skip, and shows that the move goes by
            // the flags stored at that time.
            db().exec(QStringLiteral("update ss_service set b_design=?1, b_work=?2, b_ex_is=?3 where serviceid=?4"),
                      {(c.flags >> 2) & 1, (c.flags >> 1) & 1, c.flags & 1, id});
            QVERIFY2(move(c.action, id).at(0).isEmpty(), qPrintable(name));
            // The message adds the stage actually reached, which the bare comparison would not
            // show.
            QVERIFY2(stageOf(id) == c.to, qPrintable(name + QStringLiteral(": stage %1").arg(stageOf(id))));
        }
    }

    // Two orders get the same kinds of dependent rows and a file each, and only one is deleted.
    // The other shows that the delete is limited to the given id.
    void deleteTakesTheOrderWithItsLinesPicturesStaffAndMaterials()
    {
        const int id = orderIn(0);
        const int other = orderIn(0);
        // Picture files are laid out in a folder per account set under the server's data
        // directory, so the path needs the demo set's id.
        const QString filesDir = QDir(srv->dataDir()).filePath(QStringLiteral("files/%1").arg(srv->demo().accountSetId));
        QVERIFY(QDir().mkpath(filesDir));
        const QStringList names{"{11111111-2222-3333-4444-555555555555}.zipx", "{66666666-2222-3333-4444-555555555555}.zipx"};
        for (int i = 0; i < 2; ++i) {
            QFile f(QDir(filesDir).filePath(names[i]));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("packed");
            f.close();
            // The filename column is what ties the row to the file on disk: the first name goes to
            // the order to be deleted, the second to the one that stays.
            db().exec(QStringLiteral("insert into ss_docdetail (serviceid, opid, filename) values (?1, 1, ?2)"), {i == 0 ? id : other, names[i]});
        }
        for (int order : {id, other}) {
            db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, 2, 4), (?1, 0, 4)"), {order});
            db().exec(QStringLiteral("insert into ss_goodsdetail (serviceid, goodsid, qty, price, amt) values (?1, 4, 1, 2, 2)"), {order});
            // These rows point at the order through referbillid, not serviceid, which is why they
            // are counted separately from the tables in the loop below.
            db().exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, billtype, staffid, amt) values (0, ?1, 0, 4, 5)"),
                      {order});
        }
        // Read before the delete, because the row holding the code is gone by the time the log
        // entry is checked.
        const QString code = text(QStringLiteral("select billcode from ss_service where serviceid=%1").arg(id));
        // Action 2 leads to no stage, so it is absent from moves and is tested here, on an order
        // in stage 0.
        QCOMPARE(move(2, id).array(), arr({"", QString::number(id)}));
        for (const char *t : {"ss_service", "ss_servicedetail", "ss_docdetail", "ss_staffdetail", "ss_goodsdetail"}) {
            QCOMPARE(number(QStringLiteral("select count(*) from %1 where serviceid=%2").arg(QLatin1String(t)).arg(id)), 0);
            // Only presence is asked for, as the number of lines orderIn creates does not matter
            // here. The table name is the failure message.
            QVERIFY2(number(QStringLiteral("select count(*) from %1 where serviceid=%2").arg(QLatin1String(t)).arg(other)) > 0, t);
        }
        QCOMPARE(number(QStringLiteral("select count(*) from ac_dispatchdetail where referbillid=%1").arg(id)), 0);
        QCOMPARE(number(QStringLiteral("select count(*) from ac_dispatchdetail where referbillid=%1").arg(other)), 1);
        // The file has to go with its row, while the other order's file in the same folder stays.
        QVERIFY(!QFile::exists(QDir(filesDir).filePath(names[0])));
        QVERIFY(QFile::exists(QDir(filesDir).filePath(names[1])));
        // The log keeps what was deleted.
        QCOMPARE(text(QStringLiteral("select opcontent from aa_oplog where logflag=3 and billid=%1 order by logid desc limit 1").arg(id)),
                 QStringLiteral("删除单据：") + code);
        // A second delete finds no order at all, so the answer is the one for a missing bill and
        // not the one for a wrong stage.
        QCOMPARE(move(2, id).array(), arr({"业务单不存在或已被删除！", "0"}));
    }

    void auditStampsTheAuditorAndUnauditClearsIt()
    {
        // Holds both the audit right and the 反审核 right, so one operator can do both steps and
        // rights play no part in the result.
        auto auditor = operatorWith({"1000104", "1100104"});
        const int id = orderIn(5);
        // Read before the request, so it is the lower bound for the time the server stamps.
        const QDateTime asked = xh::test::testNow();
        QCOMPARE(move(*auditor, 23, id).at(0), QString());
        QCOMPARE(number(QStringLiteral("select empid from ss_service where serviceid=%1").arg(id)), idOf(*auditor));
        // The column is read as text and parsed with this exact format; a stamp stored in another
        // form would parse to an invalid date.
        const QDateTime stamped = QDateTime::fromString(text(QStringLiteral("select empdate from ss_service where serviceid=%1").arg(id)),
                                                        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(xh::test::stampedSince(stamped, asked));
        QCOMPARE(move(*auditor, 17, id).at(0), QString());
        QCOMPARE(stageOf(id), 5);
        // Unaudit must leave NULL, not 0 or an empty string. That is why scalar and isNull are
        // used here instead of number or text.
        QVERIFY(db().scalar(QStringLiteral("select empid from ss_service where serviceid=%1").arg(id)).isNull());
        QVERIFY(db().scalar(QStringLiteral("select empdate from ss_service where serviceid=%1").arg(id)).isNull());
    }

    // 反审核 is 业务查询's right (1100104), whoever audited the order: the order query's window
    // tests that right and nothing of the auditor. An operator holding it unaudits another's
    // audit in the orders he sees, and the log names him; the auditor without it, or an operator
    // who may not see the order, changes nothing.
    void unauditIsTheQuerysRightNotTheAuditors()
    {
        // This operator may audit but not undo it, so having made the audit himself is the only
        // thing that could speak for him.
        auto auditor = operatorWith({"1000104"});
        auto other = operatorWith({"1100104"});
        // Holds the right but is limited to {2}, while the order below is made with 1, so the
        // server answers him as if it did not exist.
        auto elsewhere = operatorWith({"1100104"}, {2});
        const int id = orderIn(5, 1);
        QCOMPARE(move(*auditor, 23, id).at(0), QString());
        // Taken after the audit, so one snapshot covers both refused calls that follow.
        const QString before = everything();
        QCOMPARE(move(*auditor, 17, id).array(),
                 arr({"操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->业务查询中添加【反审核】权限！", "0"}));
        QCOMPARE(move(*elsewhere, 17, id).array(), arr({"业务单不存在或已被删除！", "0"}));
        QCOMPARE(everything(), before);
        QCOMPARE(move(*other, 17, id).at(0), QString());
        QCOMPARE(stageOf(id), 5);
        QVERIFY(db().scalar(QStringLiteral("select empid from ss_service where serviceid=%1").arg(id)).isNull());
        // The entry must carry the operator who undid the audit, not the one who made it.
        QCOMPARE(number(QStringLiteral("select opid from aa_oplog where logflag=3 and billid=%1 order by logid desc limit 1").arg(id)),
                 idOf(*other));
    }

    // 转确认 makes a business order in 业务确认 of the quote, numbered in the orders' series,
    // with the quote's header and the same lines and amounts, and marks the quote 已确认 with
    // who confirmed it and when; all in one request.
    void quoteToOrderMakesAnOrderOfTheQuote()
    {
        // The right to confirm quotes is enough by itself; no right of the order windows is given.
        auto confirmer = operatorWith({"0300105"});
        // The values are chosen to show copying errors: the name holds an apostrophe, written
        // double for SQL, b_work is switched off, and the extra and discount amounts differ.
        const int quote = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid,linkman,departmentid,salesmanid,examt,discamt,b_work"),
                                  QStringLiteral("'2026-12-01 09:00:00',1,'O''Brien',1,2,7.5,2.5,0"));
        const QString quoteCode = text(QStringLiteral("select billcode from ss_quote where quoteid=%1").arg(quote));
        // The highest order id before the call, or 0 for an empty table, where max alone would
        // give NULL. Orders above it were made by the request.
        const int before = number(QStringLiteral("select coalesce(max(serviceid), 0) from ss_service"));
        const QDateTime asked = xh::test::testNow();
        // The answer carries the quote's id, not the new order's, so the order has to be looked up
        // in the table.
        QCOMPARE(move(*confirmer, 1, quote, 2).array(), arr({"", QString::number(quote)}));

        QCOMPARE(number(QStringLiteral("select count(*) from ss_service where serviceid>%1").arg(before)), 1);
        // The highest id is the new order, because the count above has just shown that exactly one
        // was added.
        const int order = number(QStringLiteral("select max(serviceid) from ss_service"));
        QCOMPARE(stageOf(order), 0);
        const QString orderCode = text(QStringLiteral("select billcode from ss_service where serviceid=%1").arg(order));
        QVERIFY2(orderCode.startsWith(QStringLiteral("YW")), qPrintable(orderCode));
        QCOMPARE(number(QStringLiteral("select opid from ss_service where serviceid=%1").arg(order)), idOf(*confirmer));
        // The header columns have the same names in both tables, so one expression serves both and
        // the two strings can be compared directly.
        const QString header = QStringLiteral("customerid||'|'||linkman||'|'||departmentid||'|'||salesmanid||'|'||totalqty||'|'||totalamt||'|'||"
                                              "examt||'|'||discamt||'|'||factamt||'|'||b_design||b_work||b_ex_is");
        QCOMPARE(text(QStringLiteral("select %1 from ss_service where serviceid=%2").arg(header).arg(order)),
                 text(QStringLiteral("select %1 from ss_quote where quoteid=%2").arg(header).arg(quote)));
        // The lines give 20 + 30 = 50; adding examt 7.5 and taking off discamt 2.5 leaves 55.
        QCOMPARE(text(QStringLiteral("select factamt from ss_service where serviceid=%1").arg(order)), QStringLiteral("55"));
        // The four places are table, key column, bill id and sort column. The inner select puts
        // the rows in line order before they are joined, so a changed order of lines shows as a
        // difference.
        const QString lines = QStringLiteral("select group_concat(goodsid||':'||content||':'||qty||':'||price||':'||amt||':'||myprocess, ',') from "
                                             "(select * from %1 where %2=%3 order by %4)");
        // Compared with fixed text first, so that the comparison with the quote below cannot pass
        // on two equally wrong or empty lists.
        QCOMPARE(text(lines.arg(QStringLiteral("ss_servicedetail"), QStringLiteral("serviceid")).arg(order).arg(QStringLiteral("servicedetailid"))),
                 QStringLiteral("4:门头:2:10:20:1,4:灯箱:3:10:30:1"));
        QCOMPARE(text(lines.arg(QStringLiteral("ss_servicedetail"), QStringLiteral("serviceid")).arg(order).arg(QStringLiteral("servicedetailid"))),
                 text(lines.arg(QStringLiteral("ss_quotedetail"), QStringLiteral("quoteid")).arg(quote).arg(QStringLiteral("quotedetailid"))));

        // A billstate of 1 marks the quote as confirmed.
        QCOMPARE(number(QStringLiteral("select billstate from ss_quote where quoteid=%1").arg(quote)), 1);
        QCOMPARE(number(QStringLiteral("select empid from ss_quote where quoteid=%1").arg(quote)), idOf(*confirmer));
        const QDateTime stamped = QDateTime::fromString(text(QStringLiteral("select empdate from ss_quote where quoteid=%1").arg(quote)),
                                                        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(xh::test::stampedSince(stamped, asked));
        // The view must resolve the stored empid to the staff member's name.
        QCOMPARE(text(QStringLiteral("select by_emp from v_ss_quote where quoteid=%1").arg(quote)),
                 text(QStringLiteral("select name from aa_staff where staffid=%1").arg(idOf(*confirmer))));
        // Quotes log under logflag 10 and orders under 3. The confirmation writes one entry on
        // each side, and the order's entry names both bill codes.
        QCOMPARE(text(QStringLiteral("select opcontent from aa_oplog where logflag=10 and billid=%1 order by logid desc limit 1").arg(quote)),
                 QStringLiteral("转确认：%1，转入已确认").arg(quoteCode));
        QCOMPARE(text(QStringLiteral("select opcontent from aa_oplog where logflag=3 and billid=%1").arg(order)),
                 QStringLiteral("报价单转确认：%1，生成%2").arg(quoteCode, orderCode));

        // A second 转确认 finds the quote confirmed: refused, no second order.
        const QString after = everything();
        QCOMPARE(move(*confirmer, 1, quote, 2).array(), arr({"报价单不在待确认中，不能转确认！", "0"}));
        QCOMPARE(everything(), after);
        // The confirmed quote is no longer edited either.
        QCOMPARE(so({"2", "2", "", "remark='x'", "0", QString::number(quote), "1", "1"}).at(0), QStringLiteral("报价单已确认，不能修改！"));
    }

    // 删除 takes a pending quote with its lines; a confirmed quote is refused (its order keeps
    // its source), as is a quote the operator may not see or a call without the right.
    void quoteDeleteTakesOnlyPendingQuotesTheOperatorMaySee()
    {
        // Three quotes with separate parts: pending stays deletable to the end, confirmed is
        // turned into an order first, and kept is used up to show that an operator's confirm right
        // works.
        const int pending = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid,salesmanid"), QStringLiteral("'2026-12-01',1,2"));
        const int confirmed = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid,salesmanid"), QStringLiteral("'2026-12-01',1,2"));
        const int kept = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid,salesmanid"), QStringLiteral("'2026-12-01',1,2"));
        QCOMPARE(move(1, confirmed, 2).at(0), QString());

        QString before = everything();
        QCOMPARE(move(2, confirmed, 2).array(), arr({"报价单不在待确认中，不能删除！", "0"}));
        QCOMPARE(everything(), before);

        auto without = operatorWith({"0300105"});
        QCOMPARE(move(*without, 2, pending, 2).array(),
                 arr({"操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->报价查询中添加【删除】权限！", "0"}));
        // The operator just refused the delete can confirm, so the refusal came from the one
        // missing right and not from the operator as such.
        QCOMPARE(move(*without, 1, kept, 2).at(0), QString());
        auto noConfirm = operatorWith({"0300106"});
        QCOMPARE(move(*noConfirm, 1, pending, 2).array(),
                 arr({"操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->报价查询中添加【转确认】权限！", "0"}));
        // Another salesman's quote, for an operator who sees only his own: as if it did not exist.
        auto ownOnly = operatorWith({"0300105", "0300106", "2000102"});
        // Taken again because confirming kept has changed the data since the first snapshot.
        before = everything();
        // He holds both rights, so only what he may see stands in the way. The answer is the same
        // as for a deleted quote and does not reveal that it exists.
        QCOMPARE(move(*ownOnly, 2, pending, 2).array(), arr({"报价单不存在或已被删除！", "0"}));
        QCOMPARE(move(*ownOnly, 1, pending, 2).array(), arr({"报价单不存在或已被删除！", "0"}));
        QCOMPARE(everything(), before);

        const QString code = text(QStringLiteral("select billcode from ss_quote where quoteid=%1").arg(pending));
        // The quote refused to others above is still pending, and the delete right by itself is
        // enough to remove it.
        QCOMPARE(move(*noConfirm, 2, pending, 2).array(), arr({"", QString::number(pending)}));
        QCOMPARE(number(QStringLiteral("select count(*) from ss_quote where quoteid=%1").arg(pending)), 0);
        QCOMPARE(number(QStringLiteral("select count(*) from ss_quotedetail where quoteid=%1").arg(pending)), 0);
        // The confirmed quote keeps its two lines, so the delete took only those of the given
        // quote.
        QCOMPARE(number(QStringLiteral("select count(*) from ss_quotedetail where quoteid=%1").arg(confirmed)), 2);
        QCOMPARE(text(QStringLiteral("select opcontent from aa_oplog where logflag=10 and billid=%1 order by logid desc limit 1").arg(pending)),
                 QStringLiteral("删除单据：") + code);
    }

    // The 17 moves and the delete, each with its right's code and the window and right names used
    // in the refusal. A right's name can differ from the action's caption: action 19 is 返回业务确认,
    // its right 返回确认.
    void eachActionNeedsItsRight_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("name");
        struct Case {
            int action, from;
            const char *code, *place, *name;
        };
        const Case cases[] = {
            {1, 0, "0500105", "业务确认", "确认通过"},   {2, 0, "0500106", "业务确认", "删除"},     {4, 1, "0600104", "设计样图", "设计完工"},
            {18, 1, "0600105", "设计样图", "返回确认"},  {6, 2, "0700106", "加工制作", "加工完工"}, {19, 2, "0700107", "加工制作", "返回确认"},
            {106, 2, "0700108", "加工制作", "返回设计"}, {13, 3, "0800105", "送货安装", "送货安装完工"},
            {21, 3, "0800106", "送货安装", "返回确认"},  {105, 3, "0800107", "送货安装", "返回设计"},
            {104, 3, "0800108", "送货安装", "返回加工"}, {22, 4, "0900105", "业务结算", "返回确认"},
            {101, 4, "0900106", "业务结算", "返回设计"}, {102, 4, "0900107", "业务结算", "返回加工"},
            {103, 4, "0900108", "业务结算", "返回送货安装"}, {23, 5, "1000104", "业务审核", "审核通过"},
            {24, 5, "1000106", "业务审核", "返回结算"},  {17, 6, "1100104", "业务查询", "反审核"},
        };
        for (const Case &c : cases)
            QTest::addRow("%d", c.action) << c.action << c.from << QString::fromLatin1(c.code) << QString::fromUtf8(c.place)
                                          << QString::fromUtf8(c.name);
    }
    // Tests the right from both sides on the same order: holding the other 17 rights is not
    // enough, and holding this one alone is.
    void eachActionNeedsItsRight()
    {
        QFETCH(int, action);
        QFETCH(int, from);
        QFETCH(QString, code);
        QFETCH(QString, place);
        QFETCH(QString, name);
        const int id = orderIn(from);
        // Every other right of the stage windows, but not this one.
        QStringList others;
        // The same codes as in the data table. The right of a new action has to be added in both
        // places, or the check would no longer withhold just one of them.
        for (const char *c : {"0500105", "0500106", "0600104", "0600105", "0700106", "0700107", "0700108", "0800105", "0800106", "0800107",
                              "0800108", "0900105", "0900106", "0900107", "0900108", "1000104", "1000106", "1100104"})
            if (code != QLatin1String(c))
                others << QLatin1String(c);
        auto without = operatorWith(others);
        const QString before = everything();
        QCOMPARE(move(*without, action, id).array(),
                 arr({QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->%1中添加【%2】权限！").arg(place, name), "0"}));
        QCOMPARE(everything(), before);
        // The refused call left the order in its stage, so the same order can be used for the
        // permitted call.
        auto with = operatorWith({code});
        QCOMPARE(move(*with, action, id).at(0), QString());
    }

    // Rows give the raw header fields for so. The order does not exist yet when the rows are
    // built, so {id} holds its place.
    void movesCarryNothingElseAndUnbuiltActionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("error");
        // The action and its stage are valid here; only the SET list in the fourth field is too
        // much.
        QTest::newRow("a SET list along") << QStringList{"0", "2", "", "remark='x'", "4", "{id}", "0", "1"} << false
                                           << "设计完工不修改单据内容，请求中不能带修改内容！";
        QTest::newRow("lines along") << QStringList{"0", "0", "", "", "18", "{id}", "1", "1"} << true
                                      << "返回业务确认不修改单据内容，请求中不能带修改内容！";
        QTest::newRow("an action the server does not offer") << QStringList{"0", "0", "", "", "99", "{id}", "0", "1"} << false
                                                              << "服务器尚未提供此操作：99";
        // The last field names the operator. The other rows send "1", and this one sends "2",
        // which does not match the login.
        QTest::newRow("another operator") << QStringList{"0", "0", "", "", "4", "{id}", "0", "2"} << false
                                           << "操作被拒绝：请求中的操作员与当前登录的操作员不符！";
    }
    void movesCarryNothingElseAndUnbuiltActionsAreRefused()
    {
        QFETCH(QStringList, header);
        QFETCH(bool, lines);
        QFETCH(QString, error);
        // Stage 1 is where actions 4 and 18 both start, so those refusals cannot come from a wrong
        // stage.
        const int id = orderIn(1);
        // Replaces the marker in the fetched copy of the row, in place.
        header.replaceInStrings(QStringLiteral("{id}"), QString::number(id));
        const QString before = everything();
        // Lines go in the first of the three lists after the header; rows without lines send all
        // three empty.
        const HttpReply r = so(header, {lines ? orderLine("加", "1") : QStringList(), {}, {}});
        QCOMPARE(r.array(), arr({error, "0"}));
        QCOMPARE(everything(), before);
    }
};

// Runs with a core application and no GUI. The moc include after it supplies the meta-object code,
// which is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstServerOrderStages)
#include "tst_server_orderstages.moc"
