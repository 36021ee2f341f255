// Row fetching against the real server on loopback: pages of a table, the page counts
// in a list form's status bar, and category tables loaded as trees; plus trees built from
// row sets the server would not hold (cycles, duplicates, bad ids).
#include "../../platform/transport/fakeserver.h"
#include "signedclient.h"
#include "testday.h"
#include "testserver.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/ShareDM1.h"

#include "platform/transport/ServerConnection.h"

#include "platform/dataset/FieldValue.h"

#include <QDate>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace xh::client;
using xh::ColumnType;

namespace {

// The ids are QVariants and not integers so that a row can carry a null parent.
struct TreeRow {
    QVariant id;
    QVariant parentid;
    QString name;
};

// Builds a set shaped like a category table. The two codes are derived from the name, "L2" and
// "T2" for "2", and row order is kept because the tree tests depend on it.
xh::DataSet categoryRows(const QList<TreeRow> &rows)
{
    xh::DataSet ds;
    ds.columns = {{"customertypeid", ColumnType::Int}, {"parentid", ColumnType::Int}, {"name", ColumnType::Text},
                  {"levelcode", ColumnType::Text},     {"tablecode", ColumnType::Text}};
    for (const TreeRow &r : rows)
        ds.rows.append({r.id, r.parentid, r.name, "L" + r.name, "T" + r.name});
    return ds;
}

// Today's error log as text, every byte-order mark dropped.
QString errorLogText(const QString &appDir)
{
    // The log's file name depends on the day, so the test day is used to find the file that the
    // code under test wrote.
    QFile f(ErrorLogFilePath(appDir, xh::test::testDay()));
    // An absent log reads as empty text, which makes the caller's contains() checks fail with a
    // visible message.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // The file holds UTF-16, so the character count is half the byte count. Marks are removed
    // wherever they stand, not just at the start.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2).remove(QChar(0xFEFF));
}

// "全部(1(2,3)),4": captions with their children in brackets.
QString dump(const QAbstractItemModel *m, const QModelIndex &parent = {})
{
    // Walks the rows of column 0 in model order and recurses into rows that have children, so one
    // string captures nesting and sibling order together.
    QStringList parts;
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        QString s = i.data().toString();
        if (m->rowCount(i) > 0)
            s += "(" + dump(m, i) + ")";
        parts << s;
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

// Lets a list of rows travel through a QVariant, which is how addColumn and QFETCH pass it from
// the data function to the test.
Q_DECLARE_METATYPE(QList<TreeRow>)

class TstRowFetching : public QObject {
    Q_OBJECT

private:
    // Both stay null in tests that don't call startServer. The data module signs in on the server,
    // so the server has to be there first and go last.
    std::unique_ptr<xh::test::TestServer> srv;
    std::unique_ptr<TShareDM1> dm;

    // The real server and a data module signed in on it (only the tests that read from it).
    void startServer()
    {
        srv = std::make_unique<xh::test::TestServer>();
        dm = std::make_unique<TShareDM1>();
        // Creating the module also sets the global ShareDM1, through which fetches that take no
        // proxy reach the server.
        QCOMPARE(ShareDM1, dm.get());
        signIn();
    }

    // Hides the xh::client::signIn() accessor inside this class, which is why the tests spell out
    // the namespace when they want the sign-in state.
    void signIn()
    {
        QCOMPARE(xh::test::signInDataModule(*dm, *srv), QStringLiteral("0"));
    }

    // A fixture table of n areas and a page size of 20.
    void makeAreas(int n)
    {
        auto &db = srv->db();
        db.exec(QStringLiteral("create table tst_area (areaid integer primary key, tablecode text, name text)"));
        // Codes are padded to three digits because they sort as text: "002" comes before "010",
        // while "2" would come after "10". With that, the order by tablecode is the order by
        // areaid.
        for (int i = 1; i <= n; ++i)
            db.exec(QStringLiteral("insert into tst_area (areaid, tablecode, name) values (?1, ?2, ?3)"),
                    {i, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("区域%1").arg(i)});
        // The page size comes from the server's account settings and not from the caller, so the
        // page numbers expected in the tests rest on this 20.
        db.exec(QStringLiteral("update xt_accountset set cfgvalues='20' where cfgkey='pagesize'"));
    }

private slots:
    // Runs after each test and data row, also after a failed one. The module goes before the
    // server it is connected to, and resetting a null pointer does no harm to tests that started
    // neither.
    void cleanup()
    {
        dm.reset();
        srv.reset();
    }

    void fetchGivesTheRowsOfAPage()
    {
        startServer();
        makeAreas(45);
        // With 0 as the first argument the read is not paged: all 45 rows come back although the
        // page size is 20 and page 1 is named.
        const auto all = FetchDataSet(0, QStringLiteral("tst_area"), QStringLiteral("*"), QStringLiteral("tablecode asc"), 1, QString());
        QVERIFY(all);
        QCOMPARE(all->rowCount(), 45);
        // With 1 the read is paged. Pages 1 and 2 take forty rows, so page 3 holds the last five
        // and starts at area 41.
        const auto page3 = FetchDataSet(1, QStringLiteral("tst_area a"), QStringLiteral("a.areaid,a.name"),
                                        QStringLiteral("a.tablecode asc"), 3, QString());
        QVERIFY(page3);
        QCOMPARE(page3->rowCount(), 5);
        QCOMPARE(page3->value(0, QStringLiteral("areaid")).toLongLong(), 41);
        const auto some = FetchDataSet(0, QStringLiteral("tst_area"), QStringLiteral("name"), QString(), 1,
                                       QStringLiteral("name like '%1%'"));
        QVERIFY(some);
        QCOMPARE(some->rowCount(), 14); // 1, 10..19, 21, 31, 41

        // A read the server refuses gives nothing and does not raise: the operator is told in
        // the list's words with the server's text, and the error log keeps a trace of it.
        QTemporaryDir appDir;
        // Points the error log at a temporary directory, so the test reads a log that holds
        // nothing but its own failure.
        xh::client::signIn().AppDir = appDir.path();
        QList<DialogRequest> shown;
        {
            // Answers the dialog in place of an operator and records it. Its scope ends right
            // after the one read that is expected to show a dialog.
            ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
                shown << r;
                return true;
            });
            QVERIFY(!FetchDataSet(0, QStringLiteral("no_such_table"), QStringLiteral("*"), QString(), 1, QString()));
        }
        QCOMPARE(shown.size(), 1);
        // The main text is the fixed wording for a failed read, while the server's own message
        // with the table name goes into the details.
        QCOMPARE(shown[0].text, ReadFailedText);
        QVERIFY2(shown[0].details.contains(QStringLiteral("no_such_table")), qPrintable(shown[0].details));
        const QString log = errorLogText(appDir.path());
        QVERIFY2(log.contains(QStringLiteral("\t错误代码：90103\t错误信息：读取数据失败！ ")) && log.contains(QStringLiteral("no_such_table")),
                 qPrintable(log));
        // A caller that reports in its own words gets the failure back; nothing is shown.
        std::optional<FetchFailure> failure;
        QVERIFY(!FetchDataSet(0, QStringLiteral("no_such_table"), QStringLiteral("*"), QString(), 1, QString(), &failure));
        QVERIFY(failure);
        QCOMPARE(failure->code, ErrorCode::Refused);
        QVERIFY(failure->text.contains(QStringLiteral("no_such_table")));
        // The same failure object goes in still filled from the refused read. A successful fetch
        // must empty it, or a caller reusing it would see an old error.
        QVERIFY(FetchDataSet(0, QStringLiteral("tst_area"), QStringLiteral("*"), QString(), 1, QString(), &failure));
        QVERIFY(!failure);
        // The state is global and outlives the temporary directory, so the path is cleared before
        // the directory is removed.
        xh::client::signIn().AppDir.clear();
        // The first result is still the caller's after the later calls.
        QCOMPARE(all->value(44, QStringLiteral("name")).toString(), QStringLiteral("区域45"));
    }

    // The same read sent ahead: the rows FetchDataSet gives, taken while other calls went in
    // between; a refused one gives its failure back, nothing shown; none without a proxy, and
    // none while another call ahead is not yet taken.
    void dataSetsSentAhead()
    {
        startServer();
        makeAreas(45);
        // Sends the same paged request on each call, so the three uses below differ just in the
        // state of the connection: free, busy, and gone.
        const auto sent = [] {
            return SendDataSetAhead(1, QStringLiteral("tst_area a"), QStringLiteral("a.areaid,a.name"), QStringLiteral("a.tablecode asc"), 3,
                                    QString());
        };
        std::unique_ptr<xh::transport::CallAhead> ahead = sent();
        QVERIFY(ahead);
        QCOMPARE(ahead->method(), QStringLiteral("AA_GetDataSet"));
        // What goes over the wire is a single parameter, the query that TableQuery builds from the
        // same arguments.
        QVERIFY(ahead->params() == (QJsonArray{TableQuery(1, QStringLiteral("tst_area a"), QStringLiteral("a.areaid,a.name"),
                                                          QStringLiteral("a.tablecode asc"), 3, QString())}));
        QVERIFY(!sent()); // the connection for calls ahead is busy until this one is taken
        // An ordinary fetch goes through while the call ahead is still waiting to be taken, and
        // neither gets the other's rows.
        const auto between = FetchDataSet(0, QStringLiteral("tst_area"), QStringLiteral("name"), QString(), 1, QStringLiteral("areaid=7"));
        QVERIFY(between);
        QCOMPARE(between->value(0, QStringLiteral("name")).toString(), QStringLiteral("区域7"));
        std::optional<FetchFailure> failure;
        // Taking the result yields the rows and also frees the connection, which is what lets the
        // next SendDataSetAhead below succeed.
        const auto page3 = TakeDataSet(*ahead, &failure);
        QVERIFY(!failure);
        QVERIFY(page3);
        QCOMPARE(page3->rowCount(), 5);
        QCOMPARE(page3->value(0, QStringLiteral("areaid")).toLongLong(), 41);
        QCOMPARE(page3->value(4, QStringLiteral("name")).toString(), QStringLiteral("区域45"));

        QList<DialogRequest> shown;
        // Stays in place to the end of the test, so a dialog shown by the refused read would be
        // recorded and break the count of zero.
        ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
            shown << r;
            return true;
        });
        ahead = SendDataSetAhead(0, QStringLiteral("no_such_table"), QStringLiteral("*"), QString(), 1, QString());
        // Sending succeeds even for a table that doesn't exist; the refusal comes to light when
        // the result is taken.
        QVERIFY(ahead);
        QVERIFY(!TakeDataSet(*ahead, &failure));
        QVERIFY(failure);
        QCOMPARE(failure->code, ErrorCode::Refused);
        QVERIFY(failure->text.contains(QStringLiteral("no_such_table")));
        QCOMPARE(shown.size(), 0);

        // Destroying the data module takes the proxy away, and sending ahead then gives null
        // instead of crashing.
        dm.reset();
        QVERIFY(!sent());
    }

    void pageInfo_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("panels");
        QTest::addColumn<int>("pages");

        // Pages are counted upwards: 45 records at 20 a page make two full pages and a third with
        // five.
        QTest::newRow("45 records, page 2") << 45 << 2 << "" << QStringList{"总记录：45", "总页数：3", "当前页：2"} << 3;
        // This row and the next guard the boundary: 20 records must not open an empty second page,
        // and the 21st must.
        QTest::newRow("exactly one page") << 20 << 1 << "" << QStringList{"总记录：20", "总页数：1", "当前页：1"} << 1;
        QTest::newRow("one more than a page") << 21 << 1 << "" << QStringList{"总记录：21", "总页数：2", "当前页：1"} << 2;
        // With nothing found the current page is shown as 0, although page 1 was asked for.
        QTest::newRow("no rows") << 45 << 1 << "areaid<0" << QStringList{"总记录：0", "总页数：0", "当前页：0"} << 0;
    }

    void pageInfo()
    {
        QFETCH(int, records);
        QFETCH(int, page);
        QFETCH(QString, where);
        QFETCH(QStringList, panels);
        QFETCH(int, pages);
        startServer();
        makeAreas(records);
        PanelStatusBar bar;
        const int got = FetchPageInfo(2, QStringLiteral("tst_area"), QStringLiteral("*"), QStringLiteral("tablecode asc"),
                                      page, where, bar);
        QCOMPARE(got, pages);
        QCOMPARE(QStringList({bar.panelText(0), bar.panelText(1), bar.panelText(2)}), panels);
        // Looks the label up by its object name, so the text on screen is checked as well as what
        // panelText reports.
        QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("Panel1"))->text(), panels[1]);
    }

    void pageInfoAfterAFailure_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("pages");

        // An empty reply is a marker for the test, not something sent: it selects the real server
        // and a table that doesn't exist.
        QTest::newRow("call refused") << QByteArray() << 0;
        // The reply lists the page count first and the record count second. A page count that
        // can't be read gives 0 pages.
        QTest::newRow("page count no number") << QByteArray(R"({"result":["x","45"]})") << 0;
        // The page count is good and is still returned as 3, but the status bar is treated as
        // after a failure.
        QTest::newRow("record count no number") << QByteArray(R"({"result":["3","x"]})") << 3;
    }

    void pageInfoAfterAFailure()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, pages);
        PanelStatusBar bar;
        // Starts from figures of an earlier read, so the checks can tell a panel that was left
        // alone from one that was reset.
        bar.setPanelText(0, QStringLiteral("总记录：7"));
        bar.setPanelText(1, QStringLiteral("总页数：9"));
        bar.setPanelText(2, QStringLiteral("当前页：9"));
        // A value the function is not expected to return, so a result of 0 has to come from the
        // call itself.
        int got = -1;
        if (reply.isEmpty()) {
            startServer();
            got = FetchPageInfo(2, QStringLiteral("no_such_table"), QStringLiteral("*"), QString(), 1, QString(), bar);
        } else {
            // Replies the real server never gives.
            xh::test::FakeServer fake;
            fake.setAnswer([reply](const xh::test::SeenRequest &) { return xh::test::CannedReply{200, reply, 0}; });
            xh::transport::ConnectionParams p;
            p.port = fake.port();
            p.sessionId = QStringLiteral("{S}");
            xh::transport::ServerConnection conn(p);
            conn.open();
            xh::transport::TServerMethods1Client proxy(&conn);
            // This overload takes the proxy as an argument, so the canned reply can be read
            // without a data module or the global ShareDM1.
            got = FetchPageInfo(proxy, 2, QStringLiteral("tst_area"), QStringLiteral("*"), QString(), 1, QString(), bar);
        }
        QCOMPARE(got, pages);
        // After each of the three failures the record count keeps its old text, while the page
        // count and the current page go back to 0.
        QCOMPARE(bar.panelText(0), QStringLiteral("总记录：7"));
        QCOMPARE(bar.panelText(1), QStringLiteral("总页数：0"));
        QCOMPARE(bar.panelText(2), QStringLiteral("当前页：0"));
    }

    void categoryTableLoadsAsATree()
    {
        startServer();
        auto &db = srv->db();
        // Works whether or not the server's database already has this table; the delete that
        // follows makes sure that no other rows get into the tree.
        db.exec(QStringLiteral("create table if not exists aa_customertype (customertypeid integer primary key, "
                               "parentid integer, name text, levelcode text, tablecode text)"));
        db.exec(QStringLiteral("delete from aa_customertype"));
        // Rows come in tablecode order: 4 and the children first, to show order does not matter.
        db.exec(QStringLiteral("insert into aa_customertype (customertypeid, parentid, name, levelcode, tablecode) values "
                               "(4, 9, '外地', '0004', '01'), (3, 1, '零售', '00010003', '02'), "
                               "(1, -1, '本地', '0001', '03'), (2, 1, '批发', '00010002', '04')"));
        QTreeView tree;
        // The key column is passed by name because each category table names its own. The first
        // argument asks for the 全部 root.
        LoadTreeTable(1, &tree, QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"));
        QVERIFY(qobject_cast<QStandardItemModel *>(tree.model()));
        // Row 4 names parent 9, which isn't in the table, so it stays at the top beside the root
        // instead of being dropped.
        QCOMPARE(dump(tree.model()), QStringLiteral("全部(本地(零售,批发)),外地"));

        const QModelIndex root = tree.model()->index(0, 0);
        // The root is made up and not read from the table. Its id of -1 is the parentid of top
        // categories, which is how they come to hang under it.
        QCOMPARE(*NodeDataOf(root), (NODEDATA{-1, -1, "全部", "-1", "-1"}));
        QVERIFY(tree.isExpanded(root));
        const QModelIndex local = tree.model()->index(0, 0, root);
        QVERIFY(!tree.isExpanded(local));
        // Siblings keep the order of the rows: 零售 with tablecode 02 comes before 批发 with 04. The
        // node also carries the codes of its row, not just the caption.
        QCOMPARE(*NodeDataOf(tree.model()->index(0, 0, local)), (NODEDATA{3, 1, "零售", "00010003", "02"}));
        tree.setCurrentIndex(local);
        QCOMPARE(SelectedNode(&tree)->id, 1);
        // Loaded again, a branch the operator opened is closed and the root open.
        tree.expand(local);
        LoadTreeTable(1, &tree, QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"));
        // Loading rebuilds the nodes, so the indexes taken earlier no longer count and are fetched
        // anew.
        const QModelIndex rootAgain = tree.model()->index(0, 0);
        QVERIFY(tree.isExpanded(rootAgain));
        QVERIFY(!tree.isExpanded(tree.model()->index(0, 0, rootAgain)));

        // A failed read leaves the tree as it was, and says so.
        QStringList shown;
        {
            ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
                shown << r.text;
                return true;
            });
            // The table is missing, so the read fails before the view is touched. The operator
            // sees one message and keeps the old tree.
            LoadTreeTable(1, &tree, QStringLiteral("aa_nosuchtype"), QStringLiteral("nosuchtypeid"));
        }
        QCOMPARE(shown, QStringList{ReadFailedText});
        QCOMPARE(dump(tree.model()), QStringLiteral("全部(本地(零售,批发)),外地"));
        // Without the root the rows under -1 stay at the top.
        LoadTreeTable(0, &tree, QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"));
        // With no root to hold it, 本地 stays at the top level, and the order there is by tablecode:
        // 外地 with 01 before 本地 with 03.
        QCOMPARE(dump(tree.model()), QStringLiteral("外地,本地(零售,批发)"));
    }

    void treesFromRows_data()
    {
        QTest::addColumn<QList<TreeRow>>("rows");
        QTest::addColumn<int>("withRoot");
        QTest::addColumn<QString>("tree");

        // Rows 2 and 3 belong to 1, while 4 names a parent that isn't there.
        const QList<TreeRow> example = {{1, -1, "1"}, {2, 1, "2"}, {3, 1, "3"}, {4, 9, "4"}};
        QTest::newRow("example with the root") << example << 1 << "全部(1(2,3)),4";
        QTest::newRow("example without the root") << example << 0 << "1(2,3),4";
        QTest::newRow("empty with the root") << QList<TreeRow>{} << 1 << "全部";
        QTest::newRow("empty without the root") << QList<TreeRow>{} << 0 << "";
        // A child may come before its parent, so a parent can't be looked up among just the nodes
        // made so far.
        QTest::newRow("child before its parent")
            << QList<TreeRow>{{5, 6, "5"}, {7, 6, "7"}, {6, -1, "6"}} << 1 << "全部(6(5,7))";
        QTest::newRow("deep chain listed bottom up")
            << QList<TreeRow>{{3, 2, "3"}, {2, 1, "2"}, {1, -1, "1"}} << 1 << "全部(1(2(3)))";
        // A row can't be hung under itself: 7 stays at the top, and its other child 8 is still
        // placed beneath it.
        QTest::newRow("row that is its own parent") << QList<TreeRow>{{7, 7, "7"}, {8, 7, "8"}} << 1 << "全部,7(8)";
        // Rows are linked in order. 5 goes under 6 first; putting 6 under 5 would then close a
        // loop, so 6 stays at the top.
        QTest::newRow("two rows naming each other") << QList<TreeRow>{{5, 6, "5"}, {6, 5, "6"}} << 1 << "全部,6(5)";
        // 2 goes under 4 and 3 under 2. Linking 4 under 3 would close the circle, so 4 is left at
        // the top, and the sound branch 1(5) is unaffected.
        QTest::newRow("cycle of three under a sound branch")
            << QList<TreeRow>{{1, -1, "1"}, {2, 4, "2"}, {3, 2, "3"}, {4, 3, "4"}, {5, 1, "5"}} << 1
            << "全部(1(5)),4(2(3))";
        // A row whose own id is -1 doesn't replace the made-up root: 1 still hangs under 全部, and x
        // under 1 as its parentid says.
        QTest::newRow("a row naming the root") << QList<TreeRow>{{-1, 1, "x"}, {1, -1, "1"}} << 1 << "全部(1(x))";
        // Both rows with id 1 are shown, but a child looking for parent 1 finds the first, so c
        // lands under a.
        QTest::newRow("duplicate id: the first wins")
            << QList<TreeRow>{{1, -1, "a"}, {1, -1, "b"}, {2, 1, "c"}} << 1 << "全部(a(c),b)";
        // Null is not taken for -1: the row stands beside the root, not under it.
        QTest::newRow("null parent stays on top") << QList<TreeRow>{{1, QVariant(), "1"}} << 1 << "全部,1";
    }

    void treesFromRows()
    {
        QFETCH(QList<TreeRow>, rows);
        QFETCH(int, withRoot);
        QFETCH(QString, tree);
        QTreeView view;
        // The tree is built from rows in memory, so these cases need no server and can hold sets
        // that a primary key would refuse.
        FillTreeFromDataSet(categoryRows(rows), withRoot, &view, QStringLiteral("customertypeid"));
        QCOMPARE(dump(view.model()), tree);
        // Painting has to be back on once the tree is filled, or the view would stay frozen.
        QVERIFY(view.updatesEnabled());
    }

    void badIdsRaiseAndKeepTheNodesMade()
    {
        xh::DataSet rows = categoryRows({{1, -1, "1"}, {2, 1, "2"}});
        // The id column is declared as text so that it can hold "x3", which can't be read as a
        // number.
        rows.columns[0].type = ColumnType::Text;
        rows.rows.append({QStringLiteral("x3"), qint64(1), "3", "", ""});
        QTreeView view;
        QVERIFY_THROWS_EXCEPTION(xh::data::DataSetError,
                                 FillTreeFromDataSet(rows, 1, &view, QStringLiteral("customertypeid")));
        // The nodes are made at the top first and hung under their parents afterwards. The third
        // row raises during the first step, so 2 still stands beside 1 although its parentid is 1.
        QCOMPARE(dump(view.model()), QStringLiteral("全部,1,2"));
        // The exception must not leave painting switched off either.
        QVERIFY(view.updatesEnabled());
        // A key column that the set doesn't have raises even when there are no rows to read, so a
        // wrong name isn't hidden by an empty table.
        QVERIFY_THROWS_EXCEPTION(xh::data::DataSetError,
                                 FillTreeFromDataSet(categoryRows({}), 0, &view, QStringLiteral("goodstypeid")));
    }
};

// The tree views and status bars are widgets and need an application object, unlike the tests
// started with QTEST_APPLESS_MAIN.
QTEST_MAIN(TstRowFetching)
#include "tst_rowfetching.moc"
