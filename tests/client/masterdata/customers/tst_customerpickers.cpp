// 选择客户 and 选择往来单位 against the real server: the conditions of the first load, the
// tree, the keyword and the combined query; what 确定 hands back; 新增/修改 through the
// editors, whose saved partner becomes the selected row; the rights; stopped partners.
#include "customerfixture.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/frames/ListCaller.h"
#include "client/frames/lists/ListSort.h"
#include "client/masterdata/customers/Aa_customer_edit1.h"
#include "client/masterdata/customers/CustomersRegistration.h"
#include "client/pickers/Aa_company_select1.h"
#include "client/pickers/Aa_customer_select1.h"
#include "client/pickers/Aa_customergroupcondition.h"
#include "client/pickers/CustomerPickerCalls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>

using namespace xh::client;
using xh::test::whenModalOpens;

namespace {

// Reads the codes in row order, so comparing the result with a literal list checks the sorting as
// well as the set of partners shown.
QStringList pickerCodes(const ListFrame &list)
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, QStringLiteral("tablecode"));
    return out;
}

// Gives the first row with this code, or -1 when the list does not hold it. Callers pass the
// result straight on to selectRow() or index(), so the code has to be one the list shows at that
// moment.
int pickerRowOf(const ListFrame &list, const QString &code)
{
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.fieldText(r, QStringLiteral("tablecode")) == code)
            return r;
    return -1;
}

// Clicks the category node captioned so (the root is "全部").
void clickCategory(ListFrame &list, const QString &caption)
{
    auto *model = qobject_cast<QStandardItemModel *>(list.TreeView1->model());
    // A failed check in a helper records the failure but returns only from the helper. The calling
    // test goes on to its next line.
    QVERIFY(model);
    // The search has to be recursive, because the categories sit below the root node 全部 and a flat
    // search would look at top-level items only.
    const QList<QStandardItem *> found = model->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    // A caption found twice would make the click ambiguous, so exactly one node must carry it.
    QCOMPARE(found.size(), 1);
    // TreeView1Click() takes no argument, so the node must be the current one before the handler
    // is called.
    list.TreeView1->setCurrentIndex(found.first()->index());
    list.TreeView1Click();
}

// Answers every dialog request with true while it lives and keeps the texts in order of
// appearance. The lambda holds this object's address, so the object must stay where it was
// constructed.
struct PickerBoxes {
    PickerBoxes()
        : scope([this](const DialogRequest &r) {
              texts << r.text;
              return true;
          })
    {
    }
    // Declared before scope on purpose: members are built in this order and destroyed in reverse,
    // so the list exists for as long as the answerer can write to it.
    QStringList texts;
    ScopedDialogAnswerer scope;
};

// Builds the whole refusal text for comparison. For 客户目录 and 新增 the part after the prefix reads
// 请联系管理员在权限组->基础数据->客户目录中添加【新增】权限！
QString pickerRefusal(const QString &place, const QString &action)
{
    return kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->基础数据->%1中添加【%2】权限！").arg(place, action);
}

// Builds the expected keyword clause. Columns name and phone with x give (name like '%x%' or phone
// like '%x%'). The caller must already have doubled any single quotes in the text, since nothing
// is escaped here.
QString allLike(const QStringList &columns, const QString &quoted)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << c + QStringLiteral(" like '%") + quoted + QStringLiteral("%'");
    return QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// The order counts, because the tests compare conditions as text. 选择客户 searches the code first and
// then the other five.
const QStringList SixColumns{"tablecode", "name", "linkman", "phone", "adr", "namecode"};
// 选择往来单位 searches the same columns except tablecode, which is why a typed code finds nothing
// there.
const QStringList FiveColumns{"name", "linkman", "phone", "adr", "namecode"};

} // namespace

// The tests share one fixture server and the global sign-in state. A test that only reads leaves
// the server for the next one; a test that writes sets dirty, and init() then rebuilds it.
class TstCustomerPickers : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init() can destroy the server and build a new one between tests. It
    // is null until the first init().
    std::unique_ptr<xh::test::CustomerFixture> f;
    // Set by a test that changes the data: the next test starts on a fresh server.
    bool dirty = true;

    // Swaps the administrator for a clerk who has just the rights given. Nothing has to be put
    // back afterwards, since init() restores the administrator before the next test.
    void asClerk(const QString &rights)
    {
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = rights;
    }

private slots:
    // The customer editor as the product registers it; no supplier editor at first.
    void initTestCase() { RegisterCustomerForms(Forms()); }
    // Qt Test runs this before each test function and also before each row of a data-driven one,
    // so the keyword rows share a server as long as none of them sets dirty.
    void init()
    {
        // Has to come before the early return: customerPickerRights() signs in a clerk without
        // setting dirty, and the next test would otherwise inherit that clerk.
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
        if (!dirty)
            return;
        dirty = false;
        // Destroys the old fixture first. Assigning the new one directly would construct it while
        // the old one was still alive.
        f.reset();
        f = std::make_unique<xh::test::CustomerFixture>();
        // A category whose level code holds the 政府机关 code "4." inside ("14."), a customer in
        // it, one with a quote in its name, and a stopped customer.
        f->db().execScript(QStringLiteral(
            "insert into aa_customertype (customertypeid, parentid, tablecode, name, namecode, levelcode) values "
            "(14, -1, '04', '外地机关', 'WDJG', '14.');"
            "insert into aa_company (companyid, tablecode, name, namecode, linkman, customertypeid, customer) values "
            "(21, 'KH0021', '莆田市文化局', 'PTSWHJ', '方科长', 14, 1), (22, 'KH0022', 'O''Neil Signs', 'ONS', 'Neil', 5, 1);"
            "update aa_company set useflag=1 where tablecode='KH0006';"));
    }
    void cleanupTestCase() { f.reset(); }

    // --- 选择客户 ------------------------------------------------------------------------------

    void customerPickerOffersCustomersInUse()
    {
        TForm_AA_Customer_Select1 picker;
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择客户"));
        QCOMPARE(picker.ListCondition, QStringLiteral("useflag=0"));
        // KH0006 is missing because init() stopped it. The seven left are KH0001 to KH0005 and the
        // two customers init() added.
        QCOMPARE(pickerCodes(picker), (QStringList{"KH0001", "KH0002", "KH0003", "KH0004", "KH0005", "KH0021", "KH0022"}));
        QCOMPARE(picker.StatusBar1->panelCount(), 4);
        QCOMPARE(picker.StatusBar1->panelText(0), QStringLiteral("总记录：7"));
        // The first row is already current after loading, without a click.
        QCOMPARE(picker.StatusBar1->panelText(3), QStringLiteral("当前行：1"));
        QCOMPARE(picker.Edit3->objectName(), QStringLiteral("Edit3"));
        QCOMPARE(picker.ToolButton4->text(), QStringLiteral("    退出    "));
        // A picker exports nothing.
        QVERIFY(!picker.ExportAction->isVisible());
        QCOMPARE(picker.TreeView1->model()->index(0, 0).data().toString(), QStringLiteral("全部"));
    }

    void customerPickerTree()
    {
        TForm_AA_Customer_Select1 picker;
        picker.show();
        clickCategory(picker, QStringLiteral("企业客户"));
        // The condition is compared to the letter, including the leading space. The level code is
        // matched as a prefix, so 1. takes in deeper levels such as 1.2. as well.
        QCOMPARE(picker.ListCondition, QStringLiteral(" (levelcode like '1.%') and useflag=0"));
        QCOMPARE(pickerCodes(picker), (QStringList{"KH0001", "KH0003", "KH0004"}));
        // The root after a category: all customers in use again.
        clickCategory(picker, QStringLiteral("全部"));
        QCOMPARE(picker.ListCondition, QStringLiteral("useflag=0"));
        QCOMPARE(picker.listRowCount(), 7);
    }

    // Each row gives a category to click first (empty for none), the text typed, the full
    // condition expected and the codes found, in list order.
    void customerPickerKeyword_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("codes");
        // The quote typed once must arrive doubled in the condition. Undoubled, it would end the
        // SQL string after the O.
        QTest::newRow("a quote, in all six") << QString() << "O'Neil" << "useflag=0 and " + allLike(SixColumns, "O''Neil")
                                             << QStringList{"KH0022"};
        QTest::newRow("a code") << QString() << "KH0003" << "useflag=0 and " + allLike(SixColumns, "KH0003") << QStringList{"KH0003"};
        QTest::newRow("a contact") << QString() << "林科长" << "useflag=0 and " + allLike(SixColumns, "林科长") << QStringList{"KH0002"};
        // An empty text gives like '%%', which matches any value that is not null, so all seven
        // customers in use come back.
        QTest::newRow("an empty box searches like any text") << QString() << "" << "useflag=0 and " + allLike(SixColumns, "")
                                                             << QStringList{"KH0001", "KH0002", "KH0003", "KH0004", "KH0005", "KH0021", "KH0022"};
        // Within a category its level code is a prefix, as for a click on the tree: 政府机关
        // ("4.") does not take in 外地机关 ("14.").
        QTest::newRow("within a category") << "政府机关" << "局" << "(levelcode like '4.%' and useflag=0) and " + allLike(SixColumns, "局")
                                           << QStringList{"KH0002"};
        // 恒通 belongs to KH0006, which 选择往来单位 does find. Here useflag=0 shuts it out before the
        // keyword counts.
        QTest::newRow("the stopped one is never found") << QString() << "恒通" << "useflag=0 and " + allLike(SixColumns, "恒通")
                                                        << QStringList{};
    }
    void customerPickerKeyword()
    {
        QFETCH(QString, category);
        QFETCH(QString, typed);
        QFETCH(QString, condition);
        QFETCH(QStringList, codes);
        TForm_AA_Customer_Select1 picker;
        picker.show();
        // The category is clicked before the search, because the keyword condition is joined to
        // the condition the tree has set.
        if (!category.isEmpty())
            clickCategory(picker, category);
        picker.Edit3->setText(typed);
        // Searches with the Return key; the company picker's test takes the other way, through
        // SpeedButton3.
        QTest::keyClick(picker.Edit3, Qt::Key_Return);
        QCOMPARE(picker.ListCondition, condition);
        QCOMPARE(pickerCodes(picker), codes);
        QCOMPARE(picker.CurrentPage, 1);
        // The focus stays in the box with the cursor behind the text, so the user can type on and
        // search again.
        QCOMPARE(picker.focusWidget(), picker.Edit3);
        QCOMPARE(picker.Edit3->cursorPosition(), typed.size());
    }

    // Calls the condition builders directly, without a window or a query. An empty level code must
    // drop the category clause altogether and leave only the rest.
    void customerPickerConditionTexts()
    {
        QCOMPARE(CustomerPickerTreeCondition(QString()), QStringLiteral("useflag=0"));
        QCOMPARE(CustomerPickerTreeCondition(QStringLiteral("1.2.")), QStringLiteral(" (levelcode like '1.2.%') and useflag=0"));
        // The panel's condition comes first, then the category with the a. prefix, then useflag=0.
        // Appending with and is sound only because the panel puts its own part in brackets.
        QCOMPARE(CustomerPickerGroupCondition(QStringLiteral("1=1 and (a.ar>=1 and a.ar<=9)"), QStringLiteral("1.")),
                 QStringLiteral("1=1 and (a.ar>=1 and a.ar<=9) and a.levelcode like '1.%' and useflag=0"));
        QCOMPARE(CustomerPickerGroupCondition(QStringLiteral("1=1"), QString()), QStringLiteral("1=1 and useflag=0"));
        QCOMPARE(CompanyPickerKeywordCondition(QStringLiteral("x")),
                 QStringLiteral("1=1 and (name like '%x%' or linkman like '%x%' or phone like '%x%' or adr like '%x%' or namecode like '%x%')"));
    }

    void customerPickerCombinedConditions()
    {
        TForm_AA_Customer_Select1 picker;
        picker.show();
        clickCategory(picker, QStringLiteral("企业客户"));
        // stoppedOffered starts as true, so the later check can pass only if the dialog really
        // opened and the box was read as disabled.
        bool seen = false, stoppedOffered = true;
        // Must be set up before the click: the dialog is modal, so click() does not return until
        // this function has closed it.
        whenModalOpens<ConditionPanelDialog>(
            [&](ConditionPanelDialog *d) {
                stoppedOffered = d->box("CheckBox21")->isEnabled();
                d->box("CheckBox7")->setChecked(true);
                d->edit("Edit1")->setText(QStringLiteral("福州"));
                d->BitBtn2->click();
            },
            &seen);
        picker.SpeedButton4->click();
        QVERIFY(seen);
        QVERIFY(!stoppedOffered);
        // The category chosen in the tree still applies to the combined query: 福州 is looked for
        // among the 1. customers only, and useflag=0 stays on the end.
        QCOMPARE(picker.ListCondition, QStringLiteral("1=1 and (a.name like '%福州%') and a.levelcode like '1.%' and useflag=0"));
        QCOMPARE(pickerCodes(picker), QStringList{"KH0001"});
        // Cancelled: nothing changes.
        whenModalOpens<ConditionPanelDialog>([](ConditionPanelDialog *d) { d->BitBtn3->click(); }, &seen);
        picker.SpeedButton4->click();
        QVERIFY(seen);
        // The list still shows the earlier result, so 取消 neither clears the condition nor reloads
        // without it.
        QCOMPARE(pickerCodes(picker), QStringList{"KH0001"});
    }

    void customerPickerConfirm()
    {
        // The contract: ExecModal() true only by 确定 with a row selected; the key by name.
        TForm_AA_Customer_Select1 picker;
        bool seen = false;
        whenModalOpens<TForm_AA_Customer_Select1>(
            [](TForm_AA_Customer_Select1 *p) {
                p->selectRow(pickerRowOf(*p, QStringLiteral("KH0004")));
                p->ToolButton1->click();
            },
            &seen);
        // ExecModal() blocks until the picker closes. The selection and the click on 确定 above
        // therefore happen inside this call.
        QVERIFY(picker.ExecModal());
        QVERIFY(seen);
        QCOMPARE(picker.SelectedKey(), 4);
        QVERIFY(!picker.isVisible());

        // 确定 on an empty list closes without a choice.
        TForm_AA_Customer_Select1 empty;
        whenModalOpens<TForm_AA_Customer_Select1>(
            [](TForm_AA_Customer_Select1 *p) {
                // A keyword that matches nobody is the way to an empty list, in which no row can
                // be selected.
                p->Edit3->setText(QStringLiteral("没有这个客户"));
                p->SpeedButton3->click();
                p->ToolButton1->click();
            },
            &seen);
        QVERIFY(!empty.ExecModal());
        QVERIFY(seen);
        QVERIFY(!empty.Accepted);
        QVERIFY(!empty.isVisible());
        // Zero stands for no selection, so callers must look at the result of ExecModal() before
        // they use the key.
        QCOMPARE(empty.SelectedKey(), 0);

        // 退出 and Escape leave Accepted clear too.
        TForm_AA_Customer_Select1 left;
        whenModalOpens<TForm_AA_Customer_Select1>([](TForm_AA_Customer_Select1 *p) { QTest::keyClick(p, Qt::Key_Escape); }, &seen);
        QVERIFY(!left.ExecModal());
        QVERIFY(seen);
    }

    void customerPickerAddAndEdit()
    {
        // Set before anything is written, so that the server is rebuilt even if the test stops
        // halfway.
        dirty = true;
        TForm_AA_Customer_Select1 picker;
        picker.show();
        clickCategory(picker, QStringLiteral("个人客户"));
        bool seen = false;
        QString presetCategory;
        whenModalOpens<TForm_AA_Customer_Edit1>(
            [&](TForm_AA_Customer_Edit1 *ed) {
                // Copied out and compared after the dialog has closed, because a failed QCOMPARE
                // in the lambda would leave only the lambda and keep the editor open.
                presetCategory = ed->BoxType->currentText();
                ed->Edit1->setText(QStringLiteral("陈小姐"));
                ed->BitBtn2->click();
            },
            &seen);
        picker.ToolButton7->click();
        QVERIFY(seen);
        QCOMPARE(presetCategory, QStringLiteral("个人客户"));
        // The key is given out during the save, so it is looked up by name. No such row yields 0,
        // which the next check catches.
        const int id = f->db().scalar(QStringLiteral("select companyid from aa_company where name='陈小姐'")).toInt();
        QVERIFY(id > 0);
        // 5 is the key of 个人客户, so the category preset in the editor was also saved.
        QCOMPARE(f->db().scalar(QStringLiteral("select customertypeid from aa_company where companyid=?1"), {id}).toInt(), 5);
        // The new customer is the selected row: 确定 hands back its key.
        QCOMPARE(picker.SelectedKey(), id);
        QCOMPARE(picker.fieldText(picker.selectedRow(), QStringLiteral("tablecode")),
                 f->db().scalar(QStringLiteral("select tablecode from aa_company where companyid=?1"), {id}).toString());
        QCOMPARE(picker.StatusBar1->panelText(0), QStringLiteral("总记录：3")); // 个人客户: two and the new one
        picker.ToolButton1->click();
        QVERIFY(picker.Accepted);
        QCOMPARE(picker.SelectedKey(), id);

        // 修改 rewrites the selected row.
        TForm_AA_Customer_Select1 again;
        again.show();
        again.selectRow(pickerRowOf(again, QStringLiteral("KH0003")));
        // Starts at 0, which is no customer's key, so an editor that never opened cannot pass the
        // comparison with 3.
        int editedKey = 0;
        whenModalOpens<TForm_AA_Customer_Edit1>(
            [&](TForm_AA_Customer_Edit1 *ed) {
                editedKey = int(ed->CurrentId);
                ed->Edit17->setText(QStringLiteral("黄先生"));
                ed->BitBtn2->click();
            },
            &seen);
        again.ToolButton8->click();
        QVERIFY(seen);
        QCOMPARE(editedKey, 3);
        QCOMPARE(again.fieldText(again.selectedRow(), QStringLiteral("linkman")), QStringLiteral("黄先生"));
        // Seven customers in use plus 陈小姐, added above on the same server. Editing KH0003 adds no
        // row.
        QCOMPARE(again.listRowCount(), 8);
    }

    void customerPickerRights()
    {
        // These rights cover neither 新增 nor 修改 for customers, so both buttons have to refuse.
        asClerk(QStringLiteral("0101103"));
        TForm_AA_Customer_Select1 picker;
        picker.show();
        PickerBoxes boxes;
        // An editor that opened anyway would be found and closed by this watch.
        bool opened = false;
        // An editor opened by mistake would block click() in its own event loop. The timer still
        // fires inside that loop and can close the editor, so the test fails instead of hanging.
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, this, [&opened] {
            if (auto *d = qobject_cast<TForm_AA_Customer_Edit1 *>(QApplication::activeModalWidget())) {
                opened = true;
                d->reject();
            }
        });
        watch.start();
        picker.ToolButton7->click();
        picker.ToolButton8->click();
        watch.stop();
        QVERIFY(!opened);
        // One refusal for each button, in the order clicked; a second box for the same click would
        // fail the comparison too.
        QCOMPARE(boxes.texts, (QStringList{pickerRefusal(QStringLiteral("客户目录"), QStringLiteral("新增")),
                                           pickerRefusal(QStringLiteral("客户目录"), QStringLiteral("修改"))}));
    }

    // --- 选择往来单位 --------------------------------------------------------------------------

    void companyPickerOffersEveryPartner()
    {
        TForm_AA_Company_Select1 picker;
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择往来单位"));
        // No condition at all: customers, suppliers and outsourcers, stopped ones too.
        QCOMPARE(picker.ListCondition, QString());
        // The rows follow the keys and not the codes: GY0002 with key 8 stands before KH0021 with
        // key 21.
        QCOMPARE(pickerCodes(picker),
                 (QStringList{"KH0001", "KH0002", "KH0003", "KH0004", "KH0005", "KH0006", "GY0001", "GY0002", "KH0021", "KH0022"}));
        QVERIFY(!picker.PageControl1->isVisible());
        // A stopped partner is drawn in the stopped colour, one in use in the normal colour.
        const QAbstractItemModel *m = picker.ListView1->model();
        QCOMPARE(m->index(pickerRowOf(picker, QStringLiteral("KH0006")), 1).data(Qt::ForegroundRole).value<QBrush>().color(),
                 ListStoppedColour);
        // A partner in use has no colour set at all, so the view paints it in its own default.
        QVERIFY(!m->index(pickerRowOf(picker, QStringLiteral("KH0005")), 1).data(Qt::ForegroundRole).isValid());
        QVERIFY(!picker.ToolButton8->isEnabled()); // no supplier editor in this build
    }

    // Has no condition column, because the test derives the expected condition from the typed
    // text.
    void companyPickerKeyword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        // SQLite's like ignores the case of ASCII letters, as the original database did.
        QTest::newRow("x") << "x" << QStringList{"KH0001", "KH0003", "KH0005", "KH0006", "GY0001"};
        QTest::newRow("a supplier's name") << "鑫彩" << QStringList{"GY0001"};
        QTest::newRow("a code is not searched") << "GY0001" << QStringList{};
        QTest::newRow("the stopped one is found") << "恒通" << QStringList{"KH0006"};
        QTest::newRow("a quote") << "O'Neil" << QStringList{"KH0022"};
    }
    void companyPickerKeyword()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TForm_AA_Company_Select1 picker;
        picker.show();
        picker.Edit3->setText(typed);
        picker.SpeedButton3->click();
        // replace() changes the string it is called on, so a copy is taken and typed keeps its
        // single quote.
        QCOMPARE(picker.ListCondition, QStringLiteral("1=1 and ") + allLike(FiveColumns, QString(typed).replace("'", "''")));
        QCOMPARE(pickerCodes(picker), codes);
        QCOMPARE(picker.focusWidget(), picker.Edit3);
    }

    void companyPickerAddsCustomersAndSuppliers()
    {
        dirty = true;
        // A supplier editor as the suppliers' subsystem will set one: it saves a supplier and
        // asks the calling list to show it.
        QList<int> modes;
        // The opener refers to the local list modes, so it must be gone from the global registry
        // before this test returns.
        Forms().addOpener(Openable::Supplier, {OpenMode::New, OpenMode::Edit}, [this, &modes](const OpenRequest &q) {
            // Adds two numbers for each call, the mode and the type. One call for a new supplier
            // thus leaves {0, 0}.
            modes << (q.mode == OpenMode::New ? 0 : 1) << q.typeId;
            f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, provider) values (31, 'GY0003', '新厂商', 1)"));
            // Makes the calling picker show the new row, which is how key 31 becomes its selected
            // key.
            q.caller->listRefreshRecord(31);
            return 0;
        });
        TForm_AA_Company_Select1 picker;
        picker.show();
        // The button is enabled only because the opener was registered before this picker was
        // built.
        QVERIFY(picker.ToolButton8->isEnabled());
        picker.ToolButton8->click();
        QCOMPARE(modes, (QList<int>{0, 0}));
        QCOMPARE(picker.SelectedKey(), 31);
        // The ten partners of the fresh server and the new supplier; the customer added below
        // makes twelve.
        QCOMPARE(picker.listRowCount(), 11);

        bool seen = false;
        whenModalOpens<TForm_AA_Customer_Edit1>(
            [](TForm_AA_Customer_Edit1 *ed) {
                ed->Edit1->setText(QStringLiteral("新客户"));
                ed->BitBtn2->click();
            },
            &seen);
        picker.ToolButton7->click();
        QVERIFY(seen);
        const int id = f->db().scalar(QStringLiteral("select companyid from aa_company where name='新客户'")).toInt();
        QCOMPARE(picker.SelectedKey(), id);
        QCOMPARE(picker.listRowCount(), 12);
        picker.ToolButton1->click();
        QVERIFY(picker.Accepted);

        // Without the rights: each button's refusal.
        asClerk(QStringLiteral("0101103"));
        TForm_AA_Company_Select1 clerk;
        clerk.show();
        PickerBoxes boxes;
        clerk.ToolButton7->click();
        clerk.ToolButton8->click();
        QCOMPARE(boxes.texts, (QStringList{pickerRefusal(QStringLiteral("客户目录"), QStringLiteral("新增")),
                                           pickerRefusal(QStringLiteral("厂商目录"), QStringLiteral("新增"))}));
        // Still the two entries of the first click, so the refused click never reached the opener.
        QCOMPARE(modes.size(), 2);
        Forms().remove(Openable::Supplier);
        QVERIFY(!Forms().opens(Openable::Supplier, OpenMode::New));
    }

    void companyPickerConfirmWithoutARow()
    {
        TForm_AA_Company_Select1 picker;
        picker.show();
        // The list has rows here but none is selected. 确定 treats this like an empty list: it
        // closes and Accepted stays false.
        picker.ListView1->selectionModel()->clearSelection();
        picker.ToolButton1->click();
        QVERIFY(!picker.Accepted);
        QVERIFY(!picker.isVisible());
        // A double click on a row confirms it.
        TForm_AA_Company_Select1 again;
        again.show();
        again.selectRow(pickerRowOf(again, QStringLiteral("GY0002")));
        // The handler takes no row, so it confirms whichever one is selected.
        again.ListView1DblClick();
        QVERIFY(again.Accepted);
        QCOMPARE(again.SelectedKey(), 8);
    }
};

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstCustomerPickers)
#include "tst_customerpickers.moc"
