// The staff pickers against the real server, offscreen: each mode's rows when the picker
// opens, after a tree click and after a search; what 确定 and a double click leave for the
// caller; the first header click; and the column layout's copy to operators through the
// real picker.
#include "stafffixture.h"
#include "modal.h"

#include "client/frames/lists/ListColumnLayout.h"
#include "client/frames/lists/Xt_gridconfig.h"
#include "client/pickers/StaffPickers.h"
#include "client/masterdata/staff/StaffRegistration.h"
#include "client/foundation/forms/FormRegistry.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace xh::client;
using xh::test::Boxes;
using xh::test::StaffFixture;
using xh::test::clickTreeNode;
using xh::test::keysOf;

namespace {

using Keys = QList<qint64>;

// Runs the picker modally; act runs once it shows. Returns what ExecModal gave.
bool runStaffPicker(ListFrame &picker, const std::function<void()> &act)
{
    // Fires only once an event loop runs, which is the one inside ExecModal, so act meets a picker
    // already on screen. With the picker as context it is not called after the picker is gone. An
    // act that leaves the picker open would keep ExecModal from returning.
    QTimer::singleShot(0, &picker, act);
    return picker.ExecModal();
}

std::unique_ptr<StaffPicker> makeStaffPicker(int kind, int mode)
{
    // Any kind other than 1 gives Select2. The mode is set before the caller shows the picker,
    // since the caption and the rows depend on it.
    std::unique_ptr<StaffPicker> p;
    if (kind == 1)
        p = std::make_unique<TForm_AA_Staff_Select1>();
    else
        p = std::make_unique<TForm_AA_Staff_Select2>();
    p->SelectMode = mode;
    return p;
}

} // namespace

class TstStaffPickers : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<StaffFixture> f;
    // His number is known only at run time, so the data rows write -1 for him and modes() puts
    // this in its place.
    int zhao = 0; // an operator of 设计部 who may log in

private slots:
    void initTestCase()
    {
        // One server for the whole class, so what a test adds stays for the following ones. The
        // rows of modes() count on 赵操作 being the only added operator; 钱操作 therefore joins in the
        // last test.
        f = std::make_unique<StaffFixture>();
        zhao = f->srv.addOperator(QStringLiteral("赵操作"), QStringLiteral("pw-1"));
    }
    void cleanupTestCase() { f.reset(); }

    void modes_data()
    {
        QTest::addColumn<int>("kind"); // 1 Select1, 2 Select2
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Keys>("atShow");
        QTest::addColumn<QString>("node");       // the tree node clicked
        QTest::addColumn<QString>("treeCondition");
        QTest::addColumn<Keys>("afterClick");
        QTest::addColumn<QString>("keyword");    // searched after the click
        QTest::addColumn<Keys>("afterSearch");
        QTest::newRow("Select1 送货员") << 1 << 0 << "选择送货员" << Keys{4, 7} << "制作部" << "departmentid=3 and express=1"
                                     << Keys{4, 7} << "刘" << Keys{7};
        QTest::newRow("Select1 安装员") << 1 << 1 << "选择安装员" << Keys{4, 7} << "设计部" << "departmentid=2 and install=1" << Keys{}
                                     << "" << Keys{};
        QTest::newRow("Select1 设计员") << 1 << 2 << "选择设计员" << Keys{1, 3, 6} << "设计部" << "departmentid=2 and design=1"
                                     << Keys{3, 6} << "WXH" << Keys{6};
        QTest::newRow("Select1 制作员") << 1 << 3 << "选择制作员" << Keys{4} << "全部" << "staffid>0 and make=1" << Keys{4}
                                     << "制作" << Keys{4};
        // A mode Select1 has no rule for keeps the caption of the designers but filters by no
        // duty, so the tree condition is the bare department. Staff member 8, who left, is missing
        // even here.
        QTest::newRow("Select1 another mode") << 1 << 9 << "选择设计员" << Keys{1, 2, 3, 4, 5, 6, 7, -1} << "业务部" << "departmentid=1"
                                           << Keys{1, 2} << "" << Keys{1, 2};
        QTest::newRow("Select2 送货员") << 2 << 0 << "选择送货员" << Keys{4, 7} << "全部" << "staffid>0 and express=1" << Keys{4, 7}
                                     << "004" << Keys{4};
        // "03" is in neither 004 nor 007, so the two are not found by staff number; the search
        // also looks at the department's columns.
        QTest::newRow("Select2 安装员") << 2 << 1 << "选择安装员" << Keys{4, 7} << "制作部" << "departmentid=3 and install=1"
                                     << Keys{4, 7} << "03" << Keys{4, 7};
        // 赵操作 does not have 设计 in his name; he is found through his department, 设计部.
        QTest::newRow("Select2 every staff member") << 2 << 2 << "选择员工" << Keys{1, 2, 3, 4, 5, 6, 7, -1} << "全部" << "staffid>0"
                                                 << Keys{1, 2, 3, 4, 5, 6, 7, -1} << "设计" << Keys{3, 6, -1};
        // The condition also leaves out staff member 1, the one signed in, so only the added
        // operator remains.
        QTest::newRow("Select2 operators") << 2 << 3 << "选择操作员" << Keys{-1} << "全部" << "staffid>0 and loginflag=1 and staffid<>1"
                                        << Keys{-1} << "赵" << Keys{-1};
        QTest::newRow("Select2 制作员") << 2 << 4 << "选择制作员" << Keys{4} << "业务部" << "departmentid=1 and make=1" << Keys{}
                                     << "" << Keys{};
    }
    void modes()
    {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(Keys, atShow);
        QFETCH(QString, node);
        QFETCH(QString, treeCondition);
        QFETCH(Keys, afterClick);
        QFETCH(QString, keyword);
        QFETCH(Keys, afterSearch);
        // -1 stands for the operator 赵操作.
        for (Keys *keys : {&atShow, &afterClick, &afterSearch})
            for (qint64 &k : *keys)
                if (k == -1)
                    k = zhao;
        auto p = makeStaffPicker(kind, mode);
        p->show();
        QCOMPARE(p->windowTitle(), caption);
        QCOMPARE(keysOf(*p), atShow);
        // The first row is selected on opening, which is why 确定 can be pressed at once; an empty
        // list has no selected row.
        QCOMPARE(p->selectedRow(), atShow.isEmpty() ? -1 : 0);
        QVERIFY(clickTreeNode(p->TreeView1, node));
        QCOMPARE(p->ListCondition, treeCondition);
        QCOMPARE(keysOf(*p), afterClick);
        p->Edit3->setText(keyword);
        QTest::keyClick(p->Edit3, Qt::Key_Return);
        // A search puts the keyword between the department and the mode's own condition, so only
        // the two ends can be compared: "departmentid=3 and express=1" must still begin with
        // "departmentid=3".
        QVERIFY(p->ListCondition.startsWith(treeCondition.section(QLatin1Char(' '), 0, 0)));
        // Losing this end would let a search offer people without the duty asked for.
        QVERIFY(p->ListCondition.endsWith(p->Mode().appended));
        QCOMPARE(keysOf(*p), afterSearch);
    }

    void searchKeepsTheDepartmentAndQuotes()
    {
        TForm_AA_Staff_Select2 p;
        p.SelectMode = 2;
        p.show();
        QVERIFY(clickTreeNode(p.TreeView1, QStringLiteral("设计部")));
        p.Edit3->setText(QStringLiteral("O'Neil"));
        p.SpeedButton3Click();
        // Five columns are searched, each with the quote doubled. The brackets matter: "and" binds
        // tighter than "or", so without them a hit in a later column would come from any
        // department.
        QCOMPARE(p.ListCondition, QStringLiteral("departmentid=2 and (tablecode like '%O''Neil%' or name like '%O''Neil%' or namecode "
                                                 "like '%O''Neil%' or by_department like '%O''Neil%' or by_departmentcode like "
                                                 "'%O''Neil%')"));
        QCOMPARE(keysOf(p), Keys{});
    }

    void select1Confirm()
    {
        TForm_AA_Staff_Select1 p;
        p.SelectMode = 2;
        // 确定 right after opening takes the first designer by staff number.
        QVERIFY(runStaffPicker(p, [&] { p.ToolButton1->click(); }));
        // No row was chosen in the test: this is the first of the designers 1, 3 and 6, selected
        // when the picker opened.
        QCOMPARE(p.SelectedId, qint64(1));
        QCOMPARE(p.SelectedName, QStringLiteral("系统管理员"));

        TForm_AA_Staff_Select1 dbl;
        dbl.SelectMode = 0;
        QVERIFY(runStaffPicker(dbl, [&] {
            // Row 1 of the deliverers 4 and 7, so the expected result is 7 and cannot be confused
            // with the row selected on opening.
            dbl.selectRow(1);
            const QRect cell = dbl.ListView1->visualRect(dbl.ListView1->model()->index(1, 1));
            // As the window system delivers a double click: press, release, double click, release.
            QWidget *port = dbl.ListView1->viewport();
            // Sent to the viewport because an item view gets its mouse events there; visualRect is
            // in the same coordinates.
            QTest::mousePress(port, Qt::LeftButton, {}, cell.center());
            QTest::mouseRelease(port, Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(port, Qt::LeftButton, {}, cell.center());
            QTest::mouseRelease(port, Qt::LeftButton, {}, cell.center());
            // Without this a double click that failed to confirm would leave the modal loop
            // running and the test hanging.
            if (dbl.isVisible())
                dbl.reject(); // the double click did not confirm: the checks below fail
        }));
        QCOMPARE(dbl.SelectedId, qint64(7));
        QCOMPARE(dbl.SelectedName, QStringLiteral("刘送货"));

        TForm_AA_Staff_Select1 none;
        none.SelectMode = 1;
        // The search empties the list, so 确定 has nothing to take: the picker ends as not confirmed
        // and SelectedId keeps its 0.
        QVERIFY(!runStaffPicker(none, [&] {
            none.Edit3->setText(QStringLiteral("没有这个人"));
            none.SpeedButton3Click();
            none.ToolButton1->click();
        }));
        QCOMPARE(none.SelectedId, qint64(0));

        TForm_AA_Staff_Select1 esc;
        QVERIFY(!runStaffPicker(esc, [&] { QTest::keyClick(&esc, Qt::Key_Escape); }));
    }

    void select2Confirm()
    {
        TForm_AA_Staff_Select2 p;
        p.SelectMode = 0;
        QVERIFY(runStaffPicker(p, [&] { p.ToolButton1->click(); }));
        // Confirmed with nobody ticked: the result is true with an empty list, as the selected row
        // does not count as a tick. A caller has to expect this.
        QCOMPARE(p.CheckedStaff(), QList<PickedStaff>{});

        TForm_AA_Staff_Select2 ticked;
        ticked.SelectMode = 2;
        QVERIFY(runStaffPicker(ticked, [&] {
            // Ticked from the bottom up, yet the result below comes in the order of the rows, 1
            // before 3.
            ticked.setTicked(2, true);
            ticked.setTicked(0, true);
            ticked.ToolButton1->click();
        }));
        QCOMPARE(ticked.CheckedStaff(), (QList<PickedStaff>{{1, "001", "系统管理员"}, {3, "003", "李设计"}}));

        TForm_AA_Staff_Select2 empty;
        empty.SelectMode = 4;
        // Nobody in 业务部 is a 制作员, so the list is empty and 确定 gives false, unlike a filled list
        // without ticks, which gives true.
        QVERIFY(!runStaffPicker(empty, [&] {
            QVERIFY(clickTreeNode(empty.TreeView1, QStringLiteral("业务部")));
            empty.ToolButton1->click();
        }));
    }

    // All columns are left-aligned: the first click sorts from Z to A.
    void firstHeaderClickSortsDescending()
    {
        TForm_AA_Staff_Select2 p;
        p.SelectMode = 2;
        p.show();
        // Emits the header's signal directly, so the sorting is tested without depending on where
        // the column lies on screen.
        p.ListView1->horizontalHeader()->sectionClicked(0);
        QCOMPARE(keysOf(p).first(), qint64(zhao)); // "T9" after the digits
        p.ListView1->horizontalHeader()->sectionClicked(0);
        QCOMPARE(keysOf(p).first(), qint64(1));
    }

    // The column layout's copy goes through the real picker once the staff windows are
    // registered: it offers the operators who may log in, without the signed-in one, and
    // the ticked one gets the layout.
    void columnLayoutCopyThroughThePicker()
    {
        // The layout window finds the operator picker through this registry, so the registration
        // has to come before the copy.
        RegisterStaffForms(Forms());
        const int qian = f->srv.addOperator(QStringLiteral("钱操作"), QStringLiteral("pw-2"));
        ListColumnLayout a, b;
        a.colname = QStringLiteral("name");
        a.colcaption = a.defaultcaption = QStringLiteral("姓名");
        b.colname = QStringLiteral("phone");
        b.colcaption = b.defaultcaption = QStringLiteral("联系电话");
        // An empty string means saved. The two columns stored here are the two rows the copy must
        // produce further down.
        QCOMPARE(SaveColumnLayout(QStringLiteral("员工目录"), {a, b}), QString());
        TForm_XT_GridConfig d;
        d.GridName = QStringLiteral("员工目录");
        d.show();
        QString caption;
        QStringList offered;
        // The picker as it comes up (after the question the copy asks first).
        bool seen = false;
        // Has to be in place before the click on SpeedButton6, which returns only when the picker
        // has closed. It notes every name offered, ticks 钱操作 alone and confirms.
        xh::test::whenModalOpens<TForm_AA_Staff_Select2>([&](TForm_AA_Staff_Select2 *picker) {
            caption = picker->windowTitle();
            for (int r = 0; r < picker->listRowCount(); ++r) {
                offered << picker->fieldText(r, QStringLiteral("name"));
                if (picker->keyAt(r) == qian)
                    picker->setTicked(r, true);
            }
            picker->ToolButton1->click();
        }, &seen);
        // Answers the question about overwriting, without which the copy would not get as far as
        // the picker.
        Boxes boxes;
        d.SpeedButton6->click();
        QVERIFY(seen);
        QCOMPARE(caption, QStringLiteral("选择操作员"));
        // Sorted, so the comparison does not depend on the order in which the picker lists the
        // two.
        offered.sort();
        QCOMPARE(offered, (QStringList{"赵操作", "钱操作"}));
        QCOMPARE(boxes.shown, (QStringList{"询问|复制操作员列配置将删除原有操作员的列配置，是否继续？", "复制成功！"}));
        QCOMPARE(f->count(QStringLiteral("aa_stafflvcfg"), QStringLiteral("gridname='员工目录' and staffid=%1").arg(qian)), 2);
        // 赵操作 was offered but not ticked, so the copy must not write anything for him.
        QCOMPARE(f->count(QStringLiteral("aa_stafflvcfg"), QStringLiteral("gridname='员工目录' and staffid=%1").arg(zhao)), 0);
        // Takes the entry out again, so the call below meets a registry without a picker for
        // operators.
        Forms().remove(Pickable::Operators);
        QVERIFY(!PickOperators(&d)); // none registered: as if cancelled
    }
};

QTEST_MAIN(TstStaffPickers)
#include "tst_staffpickers.moc"
