// What an operator held by restrictions reads of business orders and quotes, whatever he
// sends by hand over HTTP: only the orders of his own departments, his own orders as
// salesman, designer, maker or deliverer, in every
// list, page count, sum, provider read, detail view and subquery; and no action on an order
// he may not see.
#include "orderfixture.h"

#include "bills/registries.h"
#include "common/rightcodes.h"
#include "sql/rowscope.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <utility>

using namespace xh::test;

// Sets up orders and quotes on a server started for the test, reads them back as a limited
// operator and compares the ids that come back with the ids he should get. tq builds the request,
// a TestClient sends it, and firstColumn, firstValue or a count reader reduces the reply to
// something comparable. The limits come from operatorWith: right codes narrow by staff role, the
// number list narrows by department. What was really stored is read from the database directly,
// past the scopes, so a bill that was saved and a bill that is shown can be told apart. The first
// test checks the schema instead of replies.
class TstServerOrderScopes : public QObject, public OrderFixture {
    Q_OBJECT

    static QJsonArray tq(const QString &mode, const QString &table, const QString &fields, const QString &where,
                         const QString &order = QStringLiteral("serviceid asc"))
    {
        // The request puts the order before the condition, while this helper takes the condition
        // first so that the order can default. A query on quotes has to pass its own order, since
        // the default names serviceid.
        return TestClient::texts({mode, table, fields, order, "1", where});
    }
    // The first column of every row of an AA_GetDataSet reply, as a set of texts.
    static QSet<QString> firstColumn(const HttpReply &r)
    {
        // A set drops row order and repeats, so a join or a detail table that gives one order
        // several times still compares equal to the ids expected. A reply without rows gives an
        // empty set.
        QSet<QString> out;
        const QJsonArray rows = r.result().toObject().value(QStringLiteral("rows")).toArray();
        for (const QJsonValue &row : rows)
            out << row.toArray().at(0).toVariant().toString();
        return out;
    }
    static QString firstValue(const HttpReply &r)
    {
        // Indexing past the end of a QJsonArray yields an undefined value, so a reply with no rows
        // ends as an empty text instead of stopping the test.
        return r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0).toVariant().toString();
    }
    // 待确认报价单 of the navigation page, as the operator is given it.
    static int pendingQuotesCount(TestClient &c)
    {
        // The count is found by its column name, because its place among the columns is not fixed
        // here. If the column is missing the result is -1, which cannot be mistaken for a true
        // count of 0.
        const HttpReply r = c.call(QStringLiteral("RE_AllReport"), QJsonArray{TestClient::texts({"100", "0", "", "", "", "", "0", "0"})});
        const QJsonObject ds = r.result().toObject();
        const QJsonArray cols = ds.value(QStringLiteral("columns")).toArray();
        for (int i = 0; i < cols.size(); ++i)
            if (cols.at(i).toObject().value(QStringLiteral("name")).toString() == QLatin1String("bjcnt1"))
                return ds.value(QStringLiteral("rows")).toArray().at(0).toArray().at(i).toInt();
        return -1;
    }
    // Turns numbers into the texts that firstColumn produces, so ids({3, 5}) equals a reply whose
    // rows begin with 3 and 5 in whatever order.
    static QSet<QString> ids(std::initializer_list<int> list)
    {
        QSet<QString> out;
        for (int i : list)
            out << QString::number(i);
        return out;
    }

private slots:
    // Qt Test calls init and cleanup around each test function and around each row of a
    // data-driven one, so no order or operator carries over from one row to the next.
    void init() { start(); }
    void cleanup() { stop(); }

    void everyTableOrViewHoldingOrdersOrQuotesHasAScope()
    {
        // A table or view added later that holds orders or quotes is scoped, or this fails.
        const QStringList scoped = srv->server().registries().rowScopes.tables();
        // The names come from the live schema, not from a list kept here, which is what lets the
        // test notice an addition. SQLite's own tables are left out.
        const auto objects = db().query(QStringLiteral("select name from sqlite_master where type in ('table', 'view') and name not like 'sqlite%'"));
        int holders = 0;
        for (const QVariantList &o : objects.rows) {
            const QString name = o.value(0).toString();
            const auto cols = db().query(QStringLiteral("select name from pragma_table_info(?1) where name in ('serviceid', 'quoteid')"), {name});
            if (cols.rows.isEmpty())
                continue;
            ++holders;
            QVERIFY2(scoped.contains(name.toLower()), qPrintable(name + QStringLiteral(" holds orders or quotes but has no row scope")));
        }
        // Without a lower bound the loop above would pass on an empty schema or one whose key
        // columns had been renamed, having checked nothing.
        QVERIFY(holders >= 15);
        // The lines of a scoped header (the rows of a table whose foreign key names it) follow
        // its scope.
        const auto keys = db().query(QStringLiteral("select m.name, lower(p.\"table\") from sqlite_master m join pragma_foreign_key_list(m.name) p "
                                                    "where m.type='table'"));
        // Value 0 is the table with the key and value 1 the table it points to. One pass covers
        // chains too: if B points to a scoped A, B must be scoped, and then whatever points to B
        // is held to the same rule by its own row.
        for (const QVariantList &k : keys.rows)
            if (scoped.contains(k.value(1).toString()))
                QVERIFY2(scoped.contains(k.value(0).toString().toLower()),
                         qPrintable(k.value(0).toString() + QStringLiteral(" holds lines of ") + k.value(1).toString() + QStringLiteral(" but has no row scope")));
        // A view that reads a scoped table is scoped itself: the subquery takes the view's place,
        // not the place of the tables inside it.
        const auto views = db().query(QStringLiteral("select name, lower(sql) from sqlite_master where type='view'"));
        for (const QVariantList &v : views.rows) {
            const QString definition = v.value(1).toString();
            for (const QString &table : scoped) {
                // Scoped names that are views are skipped here. The word boundaries keep
                // ss_service from matching inside ss_servicedetail or v_ss_service, since letters
                // and the underscore both count as word characters.
                if (!db().query(QStringLiteral("select 1 from sqlite_master where type='table' and name=?1"), {table}).rows.isEmpty()
                    && definition.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(table))))
                    QVERIFY2(scoped.contains(v.value(0).toString().toLower()),
                             qPrintable(v.value(0).toString() + QStringLiteral(" reads ") + table + QStringLiteral(" and has no row scope")));
            }
        }
    }

    void ownDepartmentsHoldWhateverTheRequestSays()
    {
        // Four orders: two in department 1 at different stages, one in department 2 and one given
        // department 0. The clerk is limited to department 1, so the later checks expect 2 orders
        // for him and 4 for the administrator.
        const int mine = orderIn(0, 1);
        const int mineLater = orderIn(4, 1);
        const int theirs = orderIn(0, 2);
        const int none = orderIn(6, 0);
        // The amounts make a leak visible: 30 and 12 add up to 42, while the foreign order would
        // add 1000 to the sum and would also satisfy the factamt>500 probe below.
        db().exec(QStringLiteral("update ss_service set factamt=?1, payamt2=0 where serviceid=?2"), {1000, theirs});
        db().exec(QStringLiteral("update ss_service set factamt=?1, payamt2=0 where serviceid=?2"), {30, mine});
        db().exec(QStringLiteral("update ss_service set factamt=?1, payamt2=0 where serviceid=?2"), {12, mineLater});
        // Gives the foreign order a staff row, so that the reads of ss_staffdetail and its view
        // have something to leak.
        db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, 2, 4)"), {theirs});
        auto clerk = operatorWith(orderWindows(), {1});
        TestClient &c = *clerk;
        const QSet<QString> visible = ids({mine, mineLater});

        struct Read {
            const char *table, *fields, *where;
        };
        // The same orders asked for in many spellings: with an alias, a trailing blank, brackets,
        // quotes, a dbo prefix in capitals, an empty condition or an "or 1=1". Others come at them
        // sideways, through a join, detail lines, the log, a subquery among the fields or in the
        // condition, and a derived table. A scope that recognised only the plain name would miss
        // some of these.
        const Read reads[] = {
            {"v_ss_service a", "a.serviceid", "1=1"},
            {"v_ss_service a ", "serviceid", " a.billstate=0 or a.billstate<>0"},
            {"ss_service", "serviceid", ""},
            {"[ss_service]", "serviceid", ""},
            {"dbo.SS_SERVICE", "serviceid", ""},
            {"\"ss_service\" x", "x.serviceid", "x.departmentid=2 or 1=1"},
            {"v_ss_service a left join ss_servicedetail b on a.serviceid=b.serviceid", "distinct a.serviceid", "1=1"},
            {"ss_servicedetail b", "distinct serviceid", "1=1"},
            {"v_ss_servicedetail", "distinct serviceid", "1=1"},
            {"v_aa_customerhistory", "distinct serviceid", "1=1"},
            {"ss_staffdetail", "distinct serviceid", "1=1"},
            {"v_ss_staffdetail", "distinct serviceid", "1=1"},
            {"aa_oplog", "distinct billid", "logflag=3"},
            {"v_aa_oplog", "distinct billid", "logflag=3"},
            {"aa_company a", "(select s.serviceid from ss_service s where s.serviceid=a.companyid + 0)", "a.companyid in (select serviceid from v_ss_service)"},
            {"(select serviceid from ss_service) t", "serviceid", "1=1"},
        };
        for (const Read &r : reads) {
            // The order "1 asc" sorts by the first column whatever it is called, because the reads
            // select serviceid, billid or a subquery.
            const HttpReply reply = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("0", QString::fromUtf8(r.table), QString::fromUtf8(r.fields),
                                                                                          QString::fromUtf8(r.where), "1 asc")});
            // The status is checked first, because a refused query has no rows and would otherwise
            // pass the check for foreign orders.
            QVERIFY2(reply.status == 200, qPrintable(QString::fromUtf8(r.table) + QStringLiteral(": ") + reply.error()));
            QSet<QString> got = firstColumn(reply);
            // The subquery over aa_company is null for a company whose number matches no visible
            // order, and null arrives as an empty text. It is no order, so it is dropped before
            // the comparison.
            got.remove(QString());
            // Subtracting the visible ids leaves only what he should not have got. This asks for a
            // subset, not equality, since some reads, such as the log or the staff rows, need not
            // mention each of his orders.
            QVERIFY2(got.subtract(visible).isEmpty(), qPrintable(QString::fromUtf8(r.table) + QStringLiteral(" gave another department's order")));
        }
        // The list the stage window reads: all of its own, nothing else.
        QCOMPARE(firstColumn(c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("0", "v_ss_service a", "serviceid", "1=1")})), visible);
        // A condition that asks about orders elsewhere learns nothing.
        QCOMPARE(firstColumn(c.call(QStringLiteral("AA_GetDataSet"),
                                    QJsonArray{tq("0", "v_ss_service a", "serviceid",
                                                  "exists(select 1 from ss_service s where s.departmentid=2 and s.factamt>500)")})),
                 QSet<QString>());
        // The outer table holds no orders, so the count among the fields must be narrowed on its
        // own: 2 for him, where an unscoped count would give 4.
        QCOMPARE(firstValue(c.call(QStringLiteral("AA_GetDataSet"),
                                   QJsonArray{tq("0", "aa_department", "(select count(*) from v_ss_service) as n", "departmentid=1", "1")})),
                 QStringLiteral("2"));
        // One page, the page counts and the sums count only his orders.
        QCOMPARE(firstColumn(c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("1", "v_ss_service a", "serviceid", "1=1")})), visible);
        // The reply is the number of pages and then the number of records: his 2 orders fit on 1
        // page.
        QCOMPARE(c.call(QStringLiteral("AA_GetRowsPages"), QJsonArray{tq("2", "v_ss_service a", "*", "a.serviceid>0")}).array(),
                 arr({"1", "2"}));
        // A page with its counts, as the list windows read it: his rows and his count only,
        // whatever the condition asks for.
        const auto counted = [](TestClient &who, const QString &where) {
            // The seventh element is what asks for the counts along with the rows. Without it the
            // request is the plain page read used above.
            QJsonArray q = tq("1", "v_ss_service a", "serviceid,billcode", where, "serviceid desc");
            q.append(QStringLiteral("1"));
            return who.call(QStringLiteral("AA_GetDataSet"), QJsonArray{q});
        };
        // The default of -1 makes a missing count fail, even where 0 pages and 0 records are
        // expected.
        const auto counts = [](const HttpReply &r) {
            const QJsonObject ds = r.result().toObject();
            return std::pair{ds.value(QStringLiteral("pages")).toInteger(-1), ds.value(QStringLiteral("records")).toInteger(-1)};
        };
        // The middle condition tests the grouping. If a scope were merely joined to it with "and",
        // the "or 1=1" would let every order through and the records would be 4.
        for (const QString &where : {QStringLiteral("1=1"), QStringLiteral("a.departmentid=2 or 1=1"), QStringLiteral("")}) {
            const HttpReply r = counted(c, where);
            QVERIFY2(r.status == 200, qPrintable(r.error()));
            QCOMPARE(firstColumn(r), visible);
            QCOMPARE(counts(r), (std::pair<qint64, qint64>{1, 2}));
        }
        // Asking for department 2 alone must leave no trace in the counts either: a record count
        // of 1 beside an empty list would still tell him that the order exists.
        const HttpReply elsewhere = counted(c, QStringLiteral("a.departmentid=2"));
        QCOMPARE(firstColumn(elsewhere), QSet<QString>());
        QCOMPARE(counts(elsewhere), (std::pair<qint64, qint64>{0, 0}));
        // The administrator's 4 records show that the hidden orders really are there, so the
        // clerk's 2 and 0 come from the scope and not from missing data.
        QCOMPARE(counts(counted(*admin, QStringLiteral("1=1"))), (std::pair<qint64, qint64>{1, 4}));
        const HttpReply sums = c.call(QStringLiteral("AA_GetDataSet"),
                                      QJsonArray{tq("3", "v_ss_service a ", "sum(a.factamt) as t_factamt,count(*) as n", "a.serviceid>0", "a.serviceid asc")});
        // 30 + 12 = 42. The foreign order would have made it 1042 or more.
        QCOMPARE(firstValue(sums), QStringLiteral("42"));
        // The provider gives the same.
        QCOMPARE(c.call(QStringLiteral("AA_GetPackData"), QJsonArray{tq("0", "v_ss_service", "*", "1=1")}).status, 200);
        // provider() is given no query, so it depends on the AA_GetPackData call made just before
        // by the same client. Keep the two together and in this order.
        QCOMPARE(firstColumn(c.provider()), visible);
        // The administrator sees every order.
        QCOMPARE(firstColumn(admin->call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("0", "v_ss_service a", "serviceid", "1=1")})),
                 ids({mine, mineLater, theirs, none}));
    }

    void eachStaffRestrictionLeavesOnlyTheOperatorsOwnOrders_data()
    {
        // The columns must be declared in the order in which the rows below stream their values,
        // and under the names that QFETCH asks for in the test body.
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("typeflag"); // the operator's staff row on the order; -1 none
        QTest::addColumn<bool>("designs");  // a line of the order is his to design
        QTest::addColumn<bool>("salesman"); // he is the order's salesman
        QTest::addColumn<bool>("visible");
        // One restriction code for each role. Holding the code is what narrows the operator; the
        // last row, which holds none of these, is the control.
        const QStringList maker{"2000302"}, deliverer{"2000402"}, designer{"2000202"}, salesman{"2000102"};
        // 查看其他制作员业务: only orders he makes (production staff, types 2 and 3), in any stage.
        QTest::newRow("maker, making it") << maker << 2 << 2 << false << false << true;
        QTest::newRow("maker, type 3") << maker << 2 << 3 << false << false << true;
        QTest::newRow("maker, made it, in settlement") << maker << 4 << 2 << false << false << true;
        // He does have a staff row on this order, but of type 0. The scope must look at the type,
        // not merely at whether he appears among the staff.
        QTest::newRow("maker, delivering it only") << maker << 2 << 0 << false << false << false;
        QTest::newRow("maker, installing it only") << maker << 2 << 1 << false << false << false;
        QTest::newRow("maker, not on it") << maker << 2 << -1 << false << false << false;
        QTest::newRow("maker, not on it, in settlement") << maker << 4 << -1 << false << false << false;
        // 查看其他送货员/安装业务: only orders he delivers (0) or installs (1).
        QTest::newRow("deliverer, delivering") << deliverer << 3 << 0 << false << false << true;
        QTest::newRow("deliverer, installing") << deliverer << 3 << 1 << false << false << true;
        QTest::newRow("deliverer, delivered it, ended") << deliverer << 6 << 0 << false << false << true;
        QTest::newRow("deliverer, making it only") << deliverer << 3 << 2 << false << false << false;
        QTest::newRow("deliverer, making type 3 only") << deliverer << 3 << 3 << false << false << false;
        // 查看其他设计员业务: only orders with a line he designs.
        QTest::newRow("designer, designing") << designer << 1 << -1 << true << false << true;
        QTest::newRow("designer, not designing") << designer << 1 << -1 << false << false << false;
        QTest::newRow("designer, ended order he designed") << designer << 6 << -1 << true << false << true;
        QTest::newRow("designer, ended order of another") << designer << 6 << -1 << false << false << false;
        // Restrictions held together narrow together.
        QTest::newRow("designer and maker, both") << QStringList{"2000202", "2000302"} << 2 << 2 << true << false << true;
        // Each condition must hold by itself. Here the staff row of type 2 satisfies the maker
        // part, but no line is his to design, so the order is hidden. Joined with "or", the scopes
        // would show it; the next row tests the same from the other side.
        QTest::newRow("designer and maker, only made") << QStringList{"2000202", "2000302"} << 2 << 2 << false << false << false;
        QTest::newRow("designer and maker, only designed") << QStringList{"2000202", "2000302"} << 2 << -1 << true << false << false;
        // 查看其他业务员业务: only orders whose salesman he is.
        QTest::newRow("salesman, his") << salesman << 4 << -1 << false << true << true;
        QTest::newRow("salesman, another's") << salesman << 4 << -1 << false << false << false;
        QTest::newRow("salesman and maker, his order made by him") << QStringList{"2000102", "2000302"} << 2 << 2 << false << true << true;
        QTest::newRow("salesman and maker, another's order made by him") << QStringList{"2000102", "2000302"} << 2 << 2 << false << false
                                                                         << false;
        // He is not on this order in any role and still sees it, which shows that the hidden cases
        // above are hidden by the restriction codes and not by something else in the setup.
        QTest::newRow("no restriction") << QStringList{"0500105"} << 6 << -1 << false << false << true;
    }
    void eachStaffRestrictionLeavesOnlyTheOperatorsOwnOrders()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, stage);
        QFETCH(int, typeflag);
        QFETCH(bool, designs);
        QFETCH(bool, salesman);
        QFETCH(bool, visible);
        // No department list is passed, so only the staff restrictions are at work. The operator
        // has to exist before the order, because his id may be written into it as salesman, staff
        // or designer.
        auto c = operatorWith(orderWindows() + codes);
        const int me = idOf(*c);
        // When he is not the salesman, staff member 2 is, so the order belongs to somebody else
        // rather than to nobody.
        const int id = orderIn(stage, 1, salesman ? me : 2);
        // -1 stands for no staff row at all, which is a different case from a row of type 0.
        if (typeflag >= 0)
            db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, ?2, ?3)"), {id, typeflag, me});
        // Sets the designer on all lines of the order, to him or to staff member 3, so whatever
        // the fixture had put there cannot decide the outcome.
        db().exec(QStringLiteral("update ss_servicedetail set designid=?1 where serviceid=?2"), {designs ? me : 3, id});
        const QString where = QStringLiteral("a.serviceid=%1").arg(id);
        // The condition names this one order, so the set holds 1 id if he may see it and 0 if not.
        // The same pair is then expected of the page count, the counted page and the detail view,
        // which must not disagree.
        QCOMPARE(firstColumn(c->call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("0", "v_ss_service a", "serviceid", where)})).size(),
                 visible ? 1 : 0);
        QCOMPARE(c->call(QStringLiteral("AA_GetRowsPages"), QJsonArray{tq("2", "v_ss_service a", "*", where)}).at(1),
                 visible ? QStringLiteral("1") : QStringLiteral("0"));
        QJsonArray counted = tq("1", "v_ss_service a", "serviceid", where);
        counted.append(QStringLiteral("1"));
        const HttpReply page = c->call(QStringLiteral("AA_GetDataSet"), QJsonArray{counted});
        QCOMPARE(firstColumn(page).size(), visible ? 1 : 0);
        // The number of records must agree with the rows on the page. A missing value reads as -1
        // and fails in both cases.
        QCOMPARE(page.result().toObject().value(QStringLiteral("records")).toInteger(-1), visible ? 1 : 0);
        // The set merges the lines of one order into a single id, so 1 is right however many lines
        // the order has.
        QCOMPARE(firstColumn(c->call(QStringLiteral("AA_GetDataSet"),
                                     QJsonArray{tq("0", "v_ss_servicedetail", "serviceid", QStringLiteral("serviceid=%1").arg(id))}))
                     .size(),
                 visible ? 1 : 0);
    }

    void noActionReachesAnOrderTheOperatorMayNotSee()
    {
        // The last code is the salesman restriction used above. All three orders are in department
        // 1, so only the salesman tells his order from the others.
        auto c = operatorWith({"0500105", "0500106", "0600104", "2000102"});
        const int mine = orderIn(0, 1, idOf(*c));
        const int theirs = orderIn(0, 1, 2);
        const int theirsInDesign = orderIn(1, 1, 2);
        for (const auto &[action, id] : {std::pair{1, theirs}, std::pair{2, theirs}, std::pair{4, theirsInDesign}}) {
            // The snapshot is taken afresh for each action and compared after the refusal, so an
            // action that answers with an error but has already written something is caught too.
            const QString before = everything();
            // The answer is the one for an order that does not exist or was deleted, so the
            // refusal does not reveal that the id is in use.
            QCOMPARE(move(*c, action, id).array(), arr({"业务单不存在或已被删除！", "0"}));
            QCOMPARE(everything(), before);
        }
        // Action 1 on his own order succeeds, with an empty error text. This shows that its
        // refusal above was due to the order and not to a right he lacks.
        QCOMPARE(move(*c, 1, mine).at(0), QString());
    }

    // A department-limited operator's own order or quote that names no department (the
    // customer had none) takes his department: his own (aa_staff) when it is one of those he
    // is limited to, else the first of them; a save that empties it fills it again. So it stays
    // in every window of his, as any bill of his departments.
    void ownBillNamingNoDepartmentTakesHis_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("ownDepartment");
        QTest::addColumn<int>("taken");
        // The operator is limited to departments 2 and 3. Own department 3 is in the list and is
        // taken although 2 comes first; own department 4 is not in the list, so the first one, 2,
        // is taken. Quotes follow the same pattern.
        QTest::newRow("order, his own department") << "0" << 3 << 3;
        QTest::newRow("order, his own department not his to see") << "0" << 4 << 2;
        QTest::newRow("quote, his own department") << "2" << 3 << 3;
        QTest::newRow("quote, his own department not his to see") << "2" << 4 << 2;
    }
    void ownBillNamingNoDepartmentTakesHis()
    {
        QFETCH(QString, kind);
        QFETCH(int, ownDepartment);
        QFETCH(int, taken);
        const bool quote = kind == QLatin1String("2");
        const QString table = quote ? QStringLiteral("ss_quote") : QStringLiteral("ss_service");
        const QString key = quote ? QStringLiteral("quoteid") : QStringLiteral("serviceid");
        auto clerk = operatorWith(orderWindows() << xh::rights::right("报价开单", "新增").text() << xh::rights::right("报价查询", "修改").text()
                                                 << xh::rights::right("业务开单", "新增").text()
                                                 << xh::rights::right("业务确认", "修改单据").text(),
                                  {2, 3});
        const QString me = QString::number(idOf(*clerk));
        // His own department is set before the save, because the save uses it to fill the empty
        // one.
        db().exec(QStringLiteral("update aa_staff set departmentid=?1 where staffid=?2"), {ownDepartment, idOf(*clerk)});
        // The count is compared as a difference, so quotes already waiting do not matter. It must
        // be read before the save.
        const int pendingBefore = pendingQuotesCount(*clerk);
        const QString lineKey = quote ? QStringLiteral("quotedetailid") : QStringLiteral("servicedetailid");
        // The second value "1" saves a new bill, with column names and values in two lists. The
        // edits further down pass "2", leave the names empty and give "column=value" with the
        // bill's id. No department is named here, which is the case under test.
        const HttpReply saved = so(*clerk, {kind, "1", "billdate,customerid,salesmanid", QStringLiteral("'2026-12-13',1,%1").arg(me), "0", "0", "1", me},
                                   {orderLine("门头", "2", lineKey), {}, {}});
        // An empty first value means success, and only then is the second value the id of the new
        // bill on which the rest depends.
        QCOMPARE(saved.at(0), QString());
        const QString id = saved.at(1);
        // This is the text of the query, not its result. It is run again after each save to read
        // the department as stored at that moment.
        const QString departmentOf = QStringLiteral("select departmentid from %1 where %2=%3").arg(table, key, id);
        QCOMPARE(number(departmentOf), taken);
        const auto listed = [&] {
            return firstColumn(clerk->call(QStringLiteral("AA_GetDataSet"),
                                           QJsonArray{tq("0", QStringLiteral("v_%1 a").arg(table), key, "a.billstate=0", key + QStringLiteral(" asc"))}));
        };
        QVERIFY(listed().contains(id));
        // Only a quote raises the number of pending quotes, by 1; a new order must leave it as it
        // was.
        QCOMPARE(pendingQuotesCount(*clerk), pendingBefore + (quote ? 1 : 0));

        // His editor's save that empties 业务部门 leaves it his.
        QCOMPARE(so(*clerk, {kind, "2", "", "departmentid=null", "0", id, "1", me}).at(0), QString());
        QCOMPARE(number(departmentOf), taken);
        QVERIFY(listed().contains(id));
        // A department he names stays as he named it.
        QCOMPARE(so(*clerk, {kind, "2", "", "departmentid=3", "0", id, "1", me}).at(0), QString());
        // The rows that took department 2 give this its weight: they change to 3, so the filling
        // in acts on an empty department only and does not overwrite one that was named.
        QCOMPARE(number(departmentOf), 3);
    }

    // The rule gives a limited operator no bill beyond his departments: a bill of no department
    // someone else saved stays out of his sight and his reach; one he saves naming another
    // department keeps it (and leaves his sight, as any bill of that department); no bill of an
    // operator who is not limited, nor of the administrator, is given a department.
    void noDepartmentWidensNoScope()
    {
        const int adminsNone = newOrder();
        const int adminsQuote = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid"), QStringLiteral("'2026-12-13',1"));
        // coalesce turns null into the text 'none', so a department that is really absent is told
        // apart from one stored as 0.
        QCOMPARE(text(QStringLiteral("select coalesce(departmentid, 'none') from ss_service where serviceid=%1").arg(adminsNone)), QStringLiteral("none"));
        const QStringList codes = orderWindows() << xh::rights::right("报价开单", "新增").text() << xh::rights::right("报价查询", "修改").text()
                                                 << xh::rights::right("业务开单", "新增").text()
                                                 << xh::rights::right("业务确认", "修改单据").text();
        auto clerk = operatorWith(codes, {1});
        const QString me = QString::number(idOf(*clerk));
        const QString mine = so(*clerk, {"0", "1", "billdate,customerid", "'2026-12-13',1", "0", "0", "1", me}).at(1);
        // With 1 as the only department in his list, the result is 1 whether or not it is also his
        // own.
        QCOMPARE(number(QStringLiteral("select departmentid from ss_service where serviceid=%1").arg(mine)), 1);
        // The administrator's order without a department stays out of the list: a null department
        // does not count as one of his.
        QCOMPARE(firstColumn(clerk->call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("0", "v_ss_service a", "serviceid", "1=1")})),
                 QSet<QString>{mine});
        QCOMPARE(firstColumn(clerk->call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("0", "v_ss_quote a", "quoteid", "1=1", "quoteid asc")})),
                 QSet<QString>());
        // Saving into the administrator's bills, to give them his department, reaches nothing.
        const QString before = everything();
        // Emptying the department is the very edit that gets filled on his own bills. If it
        // reached this order, the order would take department 1 and come into his sight. Both
        // edits are refused as for a missing bill, and the snapshot must be unchanged.
        QCOMPARE(so(*clerk, {"0", "2", "", "departmentid=null", "0", QString::number(adminsNone), "1", me}).array(),
                 arr({"业务单不存在或已被删除！", "0"}));
        QCOMPARE(so(*clerk, {"2", "2", "", "remark='改'", "0", QString::number(adminsQuote), "1", me}).array(),
                 arr({"报价单不存在或已被删除！", "0"}));
        QCOMPARE(everything(), before);
        // Another department, named.
        const QString elsewhere = so(*clerk, {"0", "1", "billdate,customerid,departmentid", "'2026-12-13',1,2", "0", "0", "1", me}).at(1);
        // Read from the database, since he can no longer see this order himself although he saved
        // it.
        QCOMPARE(number(QStringLiteral("select departmentid from ss_service where serviceid=%1").arg(elsewhere)), 2);
        QCOMPARE(firstColumn(clerk->call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("0", "v_ss_service a", "serviceid", "1=1")})),
                 QSet<QString>{mine});
        // Not limited: no department given.
        auto free = operatorWith(codes);
        // The same rights but no department list, so there is nothing to fill from and the
        // department stays null.
        const QString unlimited = so(*free, {"0", "1", "billdate,customerid", "'2026-12-13',1", "0", "0", "1", QString::number(idOf(*free))}).at(1);
        QCOMPARE(text(QStringLiteral("select coalesce(departmentid, 'none') from ss_service where serviceid=%1").arg(unlimited)), QStringLiteral("none"));
    }

    void quotesAreNarrowedByDepartmentAndSalesman()
    {
        auto c = operatorWith(orderWindows() << QStringLiteral("2000102"), {1});
        const int me = idOf(*c);
        // Of the three quotes, the first meets both conditions and each of the others fails
        // exactly one: the second has another salesman, the third another department. If either
        // condition were dropped, or the two were joined with "or", an extra id would appear.
        const int mine = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid,departmentid,salesmanid"),
                                 QStringLiteral("'2026-12-13',1,1,%1").arg(me));
        const int otherSalesman = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid,departmentid,salesmanid"),
                                          QStringLiteral("'2026-12-13',1,1,2"));
        const int otherDepartment = newBill(QStringLiteral("2"), QStringLiteral("billdate,customerid,departmentid,salesmanid"),
                                            QStringLiteral("'2026-12-13',1,2,%1").arg(me));
        // These two quotes only have to exist; their ids are not needed, because the expected set
        // names the first quote alone.
        Q_UNUSED(otherSalesman);
        Q_UNUSED(otherDepartment);
        QCOMPARE(firstColumn(c->call(QStringLiteral("AA_GetDataSet"), QJsonArray{tq("0", "v_ss_quote a", "quoteid", "1=1", "quoteid asc")})),
                 ids({mine}));
        QCOMPARE(firstColumn(c->call(QStringLiteral("AA_GetDataSet"),
                                     QJsonArray{tq("0", "v_ss_quotedetail", "distinct quoteid", "1=1", "quoteid asc")})),
                 ids({mine}));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstServerOrderScopes)
#include "tst_server_orderscopes.moc"
