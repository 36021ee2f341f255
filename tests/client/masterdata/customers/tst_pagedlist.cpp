// The paged list frame as the customer list shows it, against the real server: paging and
// row numbers, the search line and the category tree, sorting by a header click, ticks and
// row colours.
#include "customerfixture.h"

#include "client/frames/lists/ListRowsModel.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/masterdata/customers/Aa_customer.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;
using xh::test::CustomerFixture;

namespace {

// Reads one field from the rows in the order shown, so the result reveals the sort order as well
// as the contents. It covers the loaded rows, which is one page while the list is paged.
QStringList shownField(const ListFrame &list, const QString &field)
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, field);
    return out;
}

// Panels as the tests use them: 0 total records, 1 page count, 2 current page, 3 current row, 4
// ticked rows. The text includes the label, not just the number.
QString panel(const ListFrame &list, int i)
{
    return list.StatusBar1->panelText(i);
}

// The search starts at the first top-level node and descends through the whole tree, stopping at
// one exact hit. Without a hit, value(0) on the empty list returns an invalid index instead of
// failing.
QModelIndex categoryIndex(const QTreeView *tree, const QString &name)
{
    const QModelIndexList found =
        tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// The section position is in viewport coordinates, so a horizontally scrolled header still gets
// the click in the right column. Five pixels in from the left edge keeps the click on the section
// and off the border.
void clickHeader(QTableView *view, int column)
{
    QHeaderView *h = view->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
}

} // namespace

// The tests count on six customers, KH0001 to KH0006, being there at the start. Test functions add
// what else they need through the fixture before they build the list that has to show it.
class TstPagedList : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can build a new one for each test function and each data row.
    // The list windows are locals of the test functions and are gone before cleanup resets it.
    std::unique_ptr<CustomerFixture> f;

private slots:
    void init() { f = std::make_unique<CustomerFixture>(); }
    void cleanup() { f.reset(); }

    void pagesNumberRowsAcrossPages()
    {
        f->addCustomers(40); // 46 customers: pages of 20, 20 and 6
        // Page 1 is asked for as the list is made, and read once.
        int pageReads = 0;
        // The observer has to be in place before the list exists, because the constructor already
        // loads page 1. Of all calls, those to AA_GetDataSet whose second argument is the customer
        // view are counted as page reads.
        f->dm.ShareConn().setCallObserver([&pageReads](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_GetDataSet") && params.at(0).toArray().at(1).toString() == QLatin1String("v_aa_customerlist a"))
                ++pageReads;
        });
        TForm_AA_Customer list;
        QCOMPARE(pageReads, 1);
        list.show();
        // The lambda holds a reference to the local counter, so it is removed as soon as counting
        // ends. The check after it shows that show() did not read the page a second time.
        f->dm.ShareConn().setCallObserver({});
        QCOMPARE(pageReads, 1);
        QCOMPARE(list.windowTitle(), QStringLiteral("客户目录"));
        QCOMPARE(list.listRowCount(), 20);
        QCOMPARE(panel(list, 0), QStringLiteral("总记录：46"));
        QCOMPARE(panel(list, 1), QStringLiteral("总页数：3"));
        QCOMPARE(panel(list, 2), QStringLiteral("当前页：1"));
        QCOMPARE(panel(list, 3), QStringLiteral("当前行：1"));
        QCOMPARE(panel(list, 4), QStringLiteral("已勾选：0"));
        QVERIFY(!list.SpBtFirst->isEnabled() && !list.SpBtPrior->isEnabled());
        QVERIFY(list.SpBtNext->isEnabled() && list.SpBtLast->isEnabled() && list.SpBtAll->isEnabled());

        QTest::mouseClick(list.SpBtNext, Qt::LeftButton);
        QTest::mouseClick(list.SpBtNext, Qt::LeftButton);
        QCOMPARE(panel(list, 2), QStringLiteral("当前页：3"));
        // The row number runs on across pages: two full pages of 20 come before page 3, so its
        // first row is 2 * 20 + 1 = 41.
        QCOMPARE(panel(list, 3), QStringLiteral("当前行：41"));
        QCOMPARE(list.listRowCount(), 6);
        // Six customers come before the added ones, so row 41 is added customer number 35.
        QCOMPARE(list.fieldText(0, QStringLiteral("tablecode")), QStringLiteral("KT035"));
        QVERIFY(!list.SpBtNext->isEnabled() && !list.SpBtLast->isEnabled());
        QVERIFY(list.SpBtFirst->isEnabled() && list.SpBtPrior->isEnabled());
        list.selectRow(2);
        // selectRow counts from 0 within the page, so index 2 on page 3 is 40 + 2 + 1 = 43.
        QCOMPARE(panel(list, 3), QStringLiteral("当前行：43"));

        // 下一页 on the last page stays there without a load.
        list.SpBtNextClick();
        // The handler is called directly because the button is disabled here and would ignore a
        // mouse click.
        QCOMPARE(list.CurrentPage, 3);

        QTest::mouseClick(list.SpBtPrior, Qt::LeftButton);
        // Back on page 2 the current row is its first one, 20 + 1 = 21.
        QCOMPARE(panel(list, 3), QStringLiteral("当前行：21"));
        QVERIFY(list.SpBtNext->isEnabled());

        // 全部: every row, counted as one page; all paging buttons off.
        QTest::mouseClick(list.SpBtAll, Qt::LeftButton);
        QCOMPARE(list.listRowCount(), 46);
        // PagingMode 0 means the rows are loaded without paging, so from here on the row index
        // plus 1 is the row number, as index 45 shows below.
        QCOMPARE(list.PagingMode, 0);
        QCOMPARE(panel(list, 0), QStringLiteral("总记录：46"));
        QCOMPARE(panel(list, 1), QStringLiteral("总页数：1"));
        QCOMPARE(panel(list, 2), QStringLiteral("当前页：1"));
        for (QToolButton *b : {list.SpBtFirst, list.SpBtPrior, list.SpBtNext, list.SpBtLast, list.SpBtAll})
            QVERIFY(!b->isEnabled());
        list.selectRow(45);
        QCOMPARE(panel(list, 3), QStringLiteral("当前行：46"));
    }

    // An empty result counts from zero: the current page and row both read 0 instead of 1, and the
    // buttons that lead onward are off, 全部 included.
    void conditionThatMatchesNothing()
    {
        TForm_AA_Customer list;
        list.show();
        list.ComboBox1->setCurrentIndex(0);
        list.Edit1->setText(QStringLiteral("无此编号"));
        QTest::keyClick(list.Edit1, Qt::Key_Return);
        QCOMPARE(list.listRowCount(), 0);
        QCOMPARE(panel(list, 2), QStringLiteral("当前页：0"));
        QCOMPARE(panel(list, 3), QStringLiteral("当前行：0"));
        QCOMPARE(panel(list, 4), QStringLiteral("已勾选：0"));
        QVERIFY(!list.SpBtNext->isEnabled() && !list.SpBtLast->isEnabled() && !list.SpBtAll->isEnabled());
    }

    // The field column is the index in the search combo box, and category names a tree node to
    // select first, or is empty for none. The condition is compared as exact text, so its leading
    // space and brackets count.
    void searchLine_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("codes");

        // Doubling the quote keeps the SQL literal from ending after the O. The name search looks
        // in both name and namecode, which is also how the initials yhcs find a customer.
        QTest::newRow("a quote is doubled") << 1 << "O'Neil" << QString()
                                            << " (a.name like '%O''Neil%' or a.namecode like '%O''Neil%')" << QStringList{"KH0007"};
        QTest::newRow("by code") << 0 << "KH0003" << QString() << " a.tablecode like '%KH0003%'" << QStringList{"KH0003"};
        QTest::newRow("by pinyin initials") << 1 << "yhcs" << QString()
                                            << " (a.name like '%yhcs%' or a.namecode like '%yhcs%')" << QStringList{"KH0004"};
        QTest::newRow("by salesman") << 3 << "张业务" << QString() << " (a.by_salesman like '%张业务%')"
                                     << QStringList{"KH0001", "KH0002", "KH0003", "KH0004", "KH0005", "KH0006"};
        // With nothing typed the condition becomes 1=1, which is true for each row and leaves
        // something a category condition can be joined to with "and".
        QTest::newRow("empty text") << 6 << "" << QString() << " 1=1"
                                    << QStringList{"KH0001", "KH0002", "KH0003", "KH0004", "KH0005", "KH0006", "KH0007"};
        QTest::newRow("within a category") << 2 << "区" << "企业客户" << " (a.by_area like '%区%') and a.levelcode like '1.%'"
                                           << QStringList{"KH0001", "KH0003", "KH0004", "KH0006"};
        // The dot before the percent sign keeps the match inside the subtree: '1.2.%' takes 1.2.5.
        // but not a sibling such as 1.20.
        QTest::newRow("empty text within a category") << 4 << "" << "制造业" << " 1=1 and a.levelcode like '1.2.%'"
                                                       << QStringList{"KH0001", "KH0006"};
    }

    void searchLine()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, category);
        QFETCH(QString, condition);
        QFETCH(QStringList, codes);
        // This customer gets no category, area or salesman, so it is expected in the search for
        // its name and in the empty search without a category, but in none of the other rows.
        f->db().exec(QStringLiteral("insert into aa_company (tablecode, name, namecode, phone, customer) "
                                    "values ('KH0007', 'O''Neil Signs', 'ONEILSIGNS', '0591-1', 1)"));
        TForm_AA_Customer list;
        list.show();
        if (!category.isEmpty()) {
            const QModelIndex node = categoryIndex(list.TreeView1, category);
            QVERIFY(node.isValid());
            // The node becomes current before Return is pressed, because the search builds its
            // condition from the field, the text and the current category together.
            list.TreeView1->setCurrentIndex(node);
        }
        list.ComboBox1->setCurrentIndex(field);
        list.Edit1->setText(typed);
        QTest::keyClick(list.Edit1, Qt::Key_Return);
        QCOMPARE(list.ListCondition, condition);
        QCOMPARE(shownField(list, QStringLiteral("tablecode")), codes);
        QCOMPARE(list.CurrentPage, 1);
    }

    // Follows ListCondition through its sources: the initial 1=1, a search, a category click, 显示全部
    // and the root node. Each replaces what was there, so the steps depend on their order.
    void treeAndShowAllReplaceTheCondition()
    {
        TForm_AA_Customer list;
        list.show();
        QCOMPARE(list.ListCondition, QStringLiteral("1=1"));
        // A category click takes the category with its subtree and drops the search.
        list.ComboBox1->setCurrentIndex(1);
        list.Edit1->setText(QStringLiteral("永辉"));
        list.SpeedButton3Click();
        QCOMPARE(list.listRowCount(), 1);
        const QModelIndex company = categoryIndex(list.TreeView1, QStringLiteral("企业客户"));
        QTest::mouseClick(list.TreeView1->viewport(), Qt::LeftButton, {}, list.TreeView1->visualRect(company).center());
        // A click on the tree writes the condition in brackets and without the "a." alias, unlike
        // the one 显示全部 produces below. Four rows instead of one show that the search for 永辉 is
        // gone.
        QCOMPARE(list.ListCondition, QStringLiteral(" (levelcode like '1.%')"));
        QCOMPARE(list.listRowCount(), 4);
        // 显示全部 within the category, and 查询 then does nothing.
        list.ComboBox1->setCurrentIndex(8);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it by hand.
        emit list.ComboBox1->activated(8);
        QCOMPARE(list.ListCondition, QStringLiteral("a.levelcode like '1.%'"));
        // No code would build this text, so finding it unchanged after 查询 proves that the
        // condition was not rebuilt.
        list.ListCondition = QStringLiteral("marker");
        list.SpeedButton3Click();
        QCOMPARE(list.ListCondition, QStringLiteral("marker"));
        // The root removes every condition.
        const QModelIndex root = list.TreeView1->model()->index(0, 0);
        QTest::mouseClick(list.TreeView1->viewport(), Qt::LeftButton, {}, list.TreeView1->visualRect(root).center());
        // The root leaves an empty condition, not the 1=1 the list starts with; both let all six
        // customers through.
        QCOMPARE(list.ListCondition, QString());
        QCOMPARE(list.listRowCount(), 6);
    }

    // The inner block destroys the first window before the second is built, so the chosen field
    // can reach the second only by being stored. Index 5 is the phone number search.
    void searchFieldIsRememberedPerOperator()
    {
        {
            TForm_AA_Customer list;
            list.show();
            QCOMPARE(list.ComboBox1->currentIndex(), 0);
            list.ComboBox1->setCurrentIndex(5);
            list.close();
        }
        TForm_AA_Customer again;
        again.show();
        QCOMPARE(again.ComboBox1->currentText(), QStringLiteral("按联系电话查询"));
    }

    void cellComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("asText");
        QTest::addColumn<int>("result");

        // Text: the negated comparison, A-Z folded, otherwise by code unit.
        QTest::newRow("text ignores case") << "abc" << "ABD" << true << 1;
        // Folding case makes the two texts equal, so the result is 0 and neither is placed before
        // the other.
        QTest::newRow("text equal but for case") << "Abc" << "aBC" << true << 0;
        // A text that is the start of another is the smaller one, which the negation turns into 1.
        QTest::newRow("shorter text") << "ab" << "abc" << true << 1;
        // The underscore (0x5F) lies between Z (0x5A) and z (0x7A). It counts as greater than Z
        // here, so letters are folded to upper case; folding to lower case would give 1 instead of
        // -1.
        QTest::newRow("underscore after the letters") << "_" << "Z" << true << -1;
        // 张 is U+5F20 and 李 is U+674E, so 张 is the smaller and the negated result is 1. Pinyin
        // plays no part.
        QTest::newRow("chinese by code point") << "张" << "李" << true << 1;
        // Numbers: the sign of the difference in units of 0.0001.
        QTest::newRow("smaller number") << "1" << "2" << false << -1;
        // The difference of 0.00001 is a tenth of a unit and vanishes, while 0.0002 in the next
        // row is two units and counts.
        QTest::newRow("fifth decimal is equal") << "1.00001" << "1" << false << 0;
        QTest::newRow("fourth decimal differs") << "1.0002" << "1" << false << 1;
        // In units of 0.0001 the difference is 299999 * 10000 = 2999990000, above the signed
        // 32-bit limit of 2147483647. Kept in 32 bits it could come out with the wrong sign.
        QTest::newRow("300000 above 1") << "300000" << "1" << false << 1;
        QTest::newRow("beyond 32-bit units") << "98765432101234.5" << "-98765432101234.5" << false << 1;
        // The difference of 2e308 exceeds the largest double, about 1.8e308, and becomes infinity.
        // The result still has to be its sign, 1.
        QTest::newRow("difference beyond double range") << "1e308" << "-1e308" << false << 1;
        QTest::newRow("exponent form") << "1.5e3" << "1499.99" << false << 1;
        // A cell without a number comes first.
        QTest::newRow("empty before a number") << "" << "-5" << false << -1;
        QTest::newRow("a number after empty") << "0" << "" << false << 1;
        QTest::newRow("two empty cells") << "" << "" << false << 0;
        // Text that is not a number is treated like an empty cell and comes before 3.
        QTest::newRow("text in a number column") << "n/a" << "3" << false << -1;
    }

    void cellComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, asText);
        QFETCH(int, result);
        QCOMPARE(CompareListCells(a, b, asText), result);
        // Swapping the cells must flip the sign and keep 0 at 0. A sort needs this symmetry to
        // arrive at one order whichever way round it compares two rows.
        QCOMPARE(CompareListCells(b, a, asText), -result);
    }

    void headerClicksSortThePage_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("firstClick");

        // Column 0 and left-aligned columns: the first click sorts Z to A, ignoring case.
        QTest::newRow("code column") << 0 << QStringList{"d4", "C3", "b2", "a1", "A0"};
        // The names behind these codes are é, zz, yy, Xa and ab. é has a higher code than the
        // plain letters, so it leads when sorting downwards.
        QTest::newRow("text column") << 1 << QStringList{"d4", "b2", "A0", "a1", "C3"};
        // A right-aligned column sorts as numbers, small to large: an empty cell first,
        // amounts beyond any integer range in their place, values closer than 0.0001 equal.
        QTest::newRow("number column") << 2 << QStringList{"C3", "A0", "b2", "d4", "a1"};
    }

    void headerClicksSortThePage()
    {
        QFETCH(int, column);
        QFETCH(QStringList, firstClick);
        // The standard customers are removed so that the expected orders consist of the five rows
        // below alone.
        f->db().exec(QStringLiteral("delete from aa_company"));
        f->db().exec(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, userdef1, customer) values "
            "(1, 'A0', 'yy', '1.00001', 1), (2, 'a1', 'Xa', '98765432101234.5', 1), (3, 'b2', 'zz', '1', 1), "
            "(4, 'C3', 'ab', '', 1), (5, 'd4', 'é', '300000', 1)"));
        // The last value of a column is its alignment: 0 is left and sorts as text, 1 is right and
        // makes userdef1 sort as numbers. The layout is stored before the list is built, since the
        // list takes its columns from it.
        f->useLayout({{"tablecode", "编号", 0}, {"name", "名称", 0}, {"userdef1", "金额", 1}});
        TForm_AA_Customer list;
        list.show();
        clickHeader(list.ListView1, column);
        QCOMPARE(shownField(list, QStringLiteral("tablecode")), firstClick);
        // Every further click, on any column, sorts the other way round.
        clickHeader(list.ListView1, column);
        // The second click normally gives the exact reverse of the first. Equal cells are the
        // exception: A0 stays ahead of b2 in both directions, so the number column needs its own
        // expected order.
        QStringList reversed = firstClick;
        if (column == 2) // 1.00001 and 1 compare equal and keep their order
            reversed = QStringList{"a1", "d4", "A0", "b2", "C3"};
        else
            std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(shownField(list, QStringLiteral("tablecode")), reversed);
        // 刷新 reloads in the server's order.
        list.RefreshClick();
        // The header click sorts only the loaded rows and leaves the query alone, so a reload
        // brings back A0 to d4.
        QCOMPARE(shownField(list, QStringLiteral("tablecode")), (QStringList{"A0", "a1", "b2", "C3", "d4"}));
    }

    void ticksFollowTheirRowsThroughASort()
    {
        TForm_AA_Customer list;
        list.show();
        // Tick KH0002 with the mouse and KH0005 with Space.
        const QRect box = list.ListView1->visualRect(list.shownModel()->index(1, 0));
        // The tick box sits at the left edge of the first column, so a click ten pixels in hits
        // it. Space, by contrast, works on the selected row, which is why row 4 is selected first.
        QTest::mouseClick(list.ListView1->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 10, box.center().y()));
        list.selectRow(4);
        QTest::keyClick(list.ListView1, Qt::Key_Space);
        QCOMPARE(panel(list, 4), QStringLiteral("已勾选：2"));
        QVERIFY(list.isTicked(1) && list.isTicked(4));

        clickHeader(list.ListView1, 0); // KH0006 first
        QCOMPARE(list.fieldText(0, QStringLiteral("tablecode")), QStringLiteral("KH0006"));
        QCOMPARE(panel(list, 4), QStringLiteral("已勾选：2"));
        QStringList ticked;
        // Rows are read from the top of the descending list, where KH0005 is row 1 and KH0002 is
        // row 4, hence this order of codes.
        for (int r = 0; r < list.listRowCount(); ++r)
            if (list.isTicked(r))
                ticked << list.fieldText(r, QStringLiteral("tablecode"));
        QCOMPARE(ticked, (QStringList{"KH0005", "KH0002"}));
        QList<qint64> keys;
        // BatchRows returns the ticked rows in the order shown, and the key of a row is its
        // companyid, so the sorted list yields 5 before 2.
        for (const auto &row : list.BatchRows(false))
            keys << row.key;
        QCOMPARE(keys, (QList<qint64>{5, 2}));

        // A ticked row is aqua on every column (KH0005 is row 1 after the sort).
        QCOMPARE(list.shownModel()->index(1, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 255));

        // 反选, 全清, 全选 count from the marks.
        list.InvertTicksClick();
        // Two of six rows were ticked, so inverting leaves 6 - 2 = 4.
        QCOMPARE(panel(list, 4), QStringLiteral("已勾选：4"));
        list.ClearTicksClick();
        QCOMPARE(list.TickedCount(), 0);
        list.TickAllClick();
        QCOMPARE(panel(list, 4), QStringLiteral("已勾选：6"));
        // Space without a selected row changes nothing.
        list.ListView1->selectionModel()->clearSelection();
        // The key press goes to the grid with all six rows ticked, so a toggle of any row would
        // show as a count of 5.
        QTest::keyClick(list.ListView1, Qt::Key_Space);
        QCOMPARE(list.TickedCount(), 6);
        // A load clears ticks and sort order.
        list.RefreshClick();
        QCOMPARE(list.TickedCount(), 0);
        QCOMPARE(list.fieldText(0, QStringLiteral("tablecode")), QStringLiteral("KH0001"));
    }

    void rowColours()
    {
        // The flag is changed before the list is built, because the list loads its rows on
        // construction. KH0003 is the third row, index 2.
        f->db().exec(QStringLiteral("update aa_company set useflag=-1 where tablecode='KH0003'"));
        TForm_AA_Customer list;
        list.show();
        const QAbstractItemModel *m = list.shownModel();
        // A useflag of -1 turns the text of the row magenta. An ordinary row returns no foreground
        // at all, so the view falls back to its default colour.
        QCOMPARE(m->index(2, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 255));
        QVERIFY(!m->index(1, 1).data(Qt::ForegroundRole).isValid());
        // Unticked rows are striped: index 1 gets the tooltip base colour of the palette, while
        // index 2 returns no background and keeps that of the view.
        QCOMPARE(m->index(1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QApplication::palette().color(QPalette::ToolTipBase));
        QVERIFY(!m->index(2, 1).data(Qt::BackgroundRole).isValid());
    }

    void layoutColumnsAndFields()
    {
        TForm_AA_Customer list;
        list.show();
        // The shipped layout, and the key fields requested once.
        QCOMPARE(list.ColumnSlots.at(0).colname, QStringLiteral("tablecode"));
        QCOMPARE(list.shownModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("客户名称"));
        // The list puts useflag, companyid, tablecode and name ahead of the layout's columns. A
        // layout column that is already among these four is not requested again, so tablecode
        // occurs once.
        QVERIFY(list.ListFieldList.startsWith(QStringLiteral("useflag,companyid,tablecode,name,")));
        QCOMPARE(list.ListFieldList.count(QStringLiteral(",tablecode")), 1);
        QCOMPARE(list.fieldText(0, QStringLiteral("by_customertype")), QStringLiteral("制造业"));
        // The operator's own layout wins (of the columns the list offers).
        f->useLayout({{"name", "名称", 0}, {"tablecode", "编号", 1}});
        TForm_AA_Customer own;
        own.show();
        QCOMPARE(own.ColumnSlots.count(), 2);
        // Both columns of this layout are among the four fixed fields, so nothing is appended. The
        // layout decides the order shown, the field list keeps its own.
        QCOMPARE(own.ListFieldList, QStringLiteral("useflag,companyid,tablecode,name"));
        QCOMPARE(own.shownModel()->index(0, 0).data().toString(), QStringLiteral("福州闽江饮料有限公司"));
    }

    // A layout another operator handed on (a copy) with columns the customer list does not
    // offer: the list reads and shows its own columns of it, nothing of the others' text.
    void aLayoutHandedOnShowsTheGridsColumnsAlone()
    {
        // Of the five columns the list offers only name and phone. The function call, the
        // expression with an alias and the plain field customertypeid are dropped, before any of
        // them gets into the field list.
        f->useLayout({{"name", "名称", 0},
                      {"xh_refuse('数据库文件已损坏，请联系系统管理员！')", "编号", 0},
                      {"name+'（已列入黑名单，停止供货）' as by_fake", "备注", 0},
                      {"customertypeid", "类别", 0},
                      {"phone", "电话", 0}});
        QStringList boxes;
        // Answers each dialog with true and records its text, so that an unexpected box ends in a
        // failed check with its message instead of blocking the test. boxes is declared first
        // because the lambda refers to it.
        const ScopedDialogAnswerer answerer([&boxes](const DialogRequest &r) {
            boxes << r.text;
            return true;
        });
        TForm_AA_Customer list;
        list.show();
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        QCOMPARE(list.ColumnSlots.count(), 2);
        // phone was the fifth column of the layout and is now slot 1: the columns that remain
        // close up without gaps.
        QCOMPARE(list.ColumnSlots.at(1).colname, QStringLiteral("phone"));
        QCOMPARE(list.ListFieldList, QStringLiteral("useflag,companyid,tablecode,name,phone"));
        QCOMPARE(list.listRowCount(), 6);
        QCOMPARE(list.shownModel()->index(0, 0).data().toString(), QStringLiteral("福州闽江饮料有限公司"));
        // The cell shows that header and data still belong together after the columns between name
        // and phone were left out.
        QCOMPARE(list.shownModel()->index(0, 1).data().toString(), QStringLiteral("0591-87654321"));
    }
};

QTEST_MAIN(TstPagedList)
#include "tst_pagedlist.moc"
