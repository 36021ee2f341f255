// The dialogs the customer list opens: the combined conditions and the WHERE text they
// build (run on the real server too), the batch flag and value dialogs, the category tree
// with its node dialog against the real server, and the requests of the list and the tree.
#include "customerfixture.h"
#include "../../foundation/guiinput.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/batch/Aa_updateflag1.h"
#include "client/frames/batch/Aa_updateflag2.h"
#include "client/frames/trees/Aa_tree.h"
#include "client/frames/trees/Aa_tree_edit1.h"
#include "client/masterdata/customers/CustomerListCalls.h"
#include "client/pickers/Aa_customergroupcondition.h"
#include "testday.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;
using xh::test::CustomerFixture;
using xh::test::whenModalOpens;

namespace {

// QJsonValue::toString() gives an empty string for anything that is not a JSON string, so a number
// put into a request shows up here as "" and fails the comparison instead of passing as its
// digits.
QStringList texts(const QJsonArray &a)
{
    QStringList out;
    for (const QJsonValue &v : a)
        out << v.toString();
    return out;
}

// The search starts at the first top-level row and descends through the branches, stopping at the
// first exact match. Without a match value(0) yields an invalid index, which the tests use to show
// that a node is absent.
QModelIndex nodeNamed(const QTreeView *tree, const QString &name)
{
    return tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

// Lists the direct children only, in row order, so the comparisons made with it check the order of
// siblings as well as their names.
QStringList childNames(const QTreeView *tree, const QModelIndex &parent)
{
    QStringList out;
    for (int r = 0; r < tree->model()->rowCount(parent); ++r)
        out << tree->model()->index(r, 0, parent).data().toString();
    return out;
}

} // namespace

// The tests drive the dialogs through their widgets or handlers and then compare the text, request
// or dialog state that results. Where the server is involved, the fixture's database is also read
// directly, so a change seen on screen is known to have been stored.
class TstCustomerDialogs : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CustomerFixture> f;

private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each function, so
    // every row starts on a new fixture. The customer inserted by one row of combinedConditions()
    // cannot raise the count found by the next.
    void init() { f = std::make_unique<CustomerFixture>(); }
    void cleanup() { f.reset(); }

    // The column "found" counts customers after combinedConditions() has added KH0007 and changed
    // company 2, so the 7 of an unrestricted search already includes KH0007.
    void combinedConditions_data()
    {
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QVariantMap>("inputs");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("found");

        // The text starts from 1=1, which lets each condition be appended with "and" and keeps the
        // WHERE clause valid when nothing is ticked.
        QTest::newRow("nothing ticked") << QStringList{} << QVariantMap{} << "1=1" << 7;
        // The quote is doubled inside the SQL literal: O'Neil becomes O''Neil and finds the one
        // customer 'O'Neil Signs'.
        QTest::newRow("name with a quote") << QStringList{"CheckBox7"} << QVariantMap{{"Edit1", "O'Neil"}}
                                           << "1=1 and (a.name like '%O''Neil%')" << 1;
        // Both bounds are inclusive: KH0007 with 120 lies inside the range and company 2 with 500
        // sits exactly on the upper end, which makes two.
        QTest::newRow("receivables 100 to 500") << QStringList{"CheckBox13"} << QVariantMap{{"Edit10", "100"}, {"Edit13", "500"}}
                                                << "1=1 and (a.ar>=100 and a.ar<=500)" << 2;
        // No input is given, yet the condition still reads 0 to 0, so untouched figure boxes count
        // as 0. Company 2, with ap=80, is the one customer of the seven left out.
        QTest::newRow("payables 0 to 0") << QStringList{"CheckBox14"} << QVariantMap{} << "1=1 and (a.ap>=0 and a.ap<=0)" << 6;
        // The thousands separator must not reach the SQL: "2,500.5" becomes 2500.5. KH0007 with a
        // balance of 3000 is then the one left out, giving 6.
        QTest::newRow("a figure grouped in thousands") << QStringList{"CheckBox15"} << QVariantMap{{"Edit16", "0"}, {"Edit17", "2,500.5"}}
                                                       << "1=1 and (a.balance>=0 and a.balance<=2500.5)" << 6;
        // The leading blank of " 30" is dropped before the figure enters the condition. KH0007
        // with 45 days is the one match.
        QTest::newRow("credit days") << QStringList{"CheckBox12"} << QVariantMap{{"Edit11", " 30"}, {"Edit12", "60"}}
                                     << "1=1 and (a.creditdays>=30 and a.creditdays<=60)" << 1;
        // A ticked line whose list stands on the blank entry is skipped altogether, so it does not
        // search for customers without a salesman.
        QTest::newRow("blank salesman adds nothing") << QStringList{"CheckBox8"} << QVariantMap{{"BoxSalesman", ""}} << "1=1" << 7;
        // The lists show names, but the condition compares ids: the chosen salesman becomes
        // salesmanid=2 and the area becomes areaid=2.
        QTest::newRow("salesman and area") << QStringList{"CheckBox8", "CheckBox10"}
                                           << QVariantMap{{"BoxSalesman", "张业务"}, {"BoxArea", "台江区"}}
                                           << "1=1 and (a.salesmanid=2) and (a.areaid=2)" << 1;
        // Text lines left empty drop out even when ticked, unlike the figure ranges, which still
        // contribute 0 to 0.
        QTest::newRow("empty text adds nothing") << QStringList{"CheckBox3", "CheckBox4"} << QVariantMap{} << "1=1" << 7;
        // Style 23 reduces a time to yyyy-mm-dd before comparing. KH0007, updated on 2017-08-01 at
        // 10:30, therefore falls inside the range that starts and ends on that day; comparing the
        // full time with the end date would lose it.
        QTest::newRow("date ranges") << QStringList{"CheckBox1", "CheckBox2"}
                                     << QVariantMap{{"DateTimePicker1", "2017-03-01"}, {"DateTimePicker2", "2017-04-30"},
                                                    {"DateTimePicker3", "2017-08-01"}, {"DateTimePicker4", "2017-08-01"}}
                                     << "1=1 and (convert(nvarchar,a.startdate,23)>='2017-03-01' and convert(nvarchar,a.startdate,23)<='2017-04-30') and "
                                        "(convert(nvarchar,a.updatetime,23)>='2017-08-01' and convert(nvarchar,a.updatetime,23)<='2017-08-01')"
                                     << 1;
        // The boxes are ticked in a mixed order, but the conditions come out in the fixed order of
        // the condition table. A typed % is kept as a wildcard, so "%8" gives '%%8%'.
        QTest::newRow("table order") << QStringList{"CheckBox21", "CheckBox17", "CheckBox22", "CheckBox3", "CheckBox11"}
                                     << QVariantMap{{"Edit20", "老客户"}, {"Edit2", "KH"}, {"Edit9", "%8"}}
                                     << "1=1 and (a.tablecode like '%KH%') and (a.qq like '%%8%') and (a.remark like '%老客户%') "
                                        "and (a.provider=1) and (a.useflag=1)"
                                     << 0;
    }

    // Checks each condition twice: first its exact text, then the number of customers the server
    // finds with it. The second check catches a text that matches the expectation but is not
    // usable as SQL.
    void combinedConditions()
    {
        QFETCH(QStringList, ticks);
        QFETCH(QVariantMap, inputs);
        QFETCH(QString, condition);
        QFETCH(int, found);
        // One customer carries values for several rows at once: the quote in the name, 45 credit
        // days, 120 receivable, a balance of 3000 and both dates.
        f->db().exec(QStringLiteral("insert into aa_company (tablecode, name, customer, creditdays, ar, balance, startdate, updatetime) values "
                                    "('KH0007', 'O''Neil Signs', 1, 45, 120, 3000, '2017-04-01', '2017-08-01 10:30:00')"));
        f->db().exec(QStringLiteral("update aa_company set ar=500, ap=80 where companyid=2"));
        ConditionPanelDialog d(CustomerGroupConditions());
        d.show();
        // Typing and leaving a box by Tab depend on keyboard focus, which only an active window
        // has.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // The date ranges open preset, with the first day of the current month as a start and the
        // test day as an end. Both are measured against testDay(), so the check holds in any
        // month.
        QCOMPARE(d.date("DateTimePicker1")->date(), QDate(xh::test::testDay().year(), xh::test::testDay().month(), 1));
        QCOMPARE(d.date("DateTimePicker4")->date(), xh::test::testDay());
        for (const QString &name : ticks) {
            xh::test::clickTickBox(d.box(name));
            // A click toggles the box, so this proves both that it started clear and that the
            // click reached it.
            QVERIFY2(d.box(name)->isChecked(), qPrintable(name));
        }
        // The widget kind is found by trying the object name against each type in turn. A name
        // that fits none of them is passed over here and shows up later as a wrong condition text.
        // The map iterates in key order, not in the order the row was written.
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
            const QString value = it.value().toString();
            if (auto *edit = d.findChild<QLineEdit *>(it.key()))
                xh::test::typeOver(edit, value); // clicked into, typed over, left by Tab
            else if (auto *date = d.findChild<QDateEdit *>(it.key()))
                date->setDate(QDate::fromString(value, Qt::ISODate));
            else if (auto *box = d.findChild<QComboBox *>(it.key())) {
                box->showPopup(); // the entries are read on the first opening
                box->hidePopup();
                // More than one entry means that opening the list really read names from the
                // server, beyond the blank entry that stands first.
                QVERIFY(box->count() > 1);
                QCOMPARE(box->itemText(0), QString());
                // findText() returns -1 for a name that is not listed, which clears the choice;
                // the blank salesman row finds entry 0 instead.
                box->setCurrentIndex(box->findText(value));
            }
        }
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        QCOMPARE(d.ConditionText, condition);
        QVERIFY(!d.isVisible());
        // The server takes the text as the list's condition.
        const auto rows = FetchDataSet(0, QStringLiteral("v_aa_customerlist a"), QStringLiteral("companyid"),
                                       QStringLiteral("companyid asc"), 1, d.ConditionText);
        // A statement the server refuses gives no data set, so this must hold before the rows are
        // read.
        QVERIFY(rows);
        QCOMPARE(rows->rowCount(), found);
    }

    // Cancelling leaves ConditionText empty, while confirming with nothing ticked gives "1=1".
    // That difference is how a caller can tell "no search" from "search without limits".
    void combinedConditionsCancelled()
    {
        ConditionPanelDialog d(CustomerGroupConditions());
        d.show();
        d.box("CheckBox13")->setChecked(true);
        QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
        QCOMPARE(d.ConditionText, QString());
        // A text that is no figure stays as it was typed: 取消 asks nothing of it.
        ConditionPanelDialog again(CustomerGroupConditions());
        again.show();
        QApplication::setActiveWindow(&again);
        QVERIFY(QTest::qWaitForWindowActive(&again));
        // The box still holds the focus when 取消 is clicked, so a check made on leaving it would
        // show up here as a changed text.
        xh::test::typeOver(again.edit("Edit10"), QStringLiteral("12x"), false); // left for 取消 only
        QTest::mouseClick(again.BitBtn3, Qt::LeftButton);
        QCOMPARE(again.ConditionText, QString());
        QCOMPARE(again.edit("Edit10")->text(), QStringLiteral("12x"));
    }

    // A tick selects a flag for updating, and a double click flips the value it will get from 0 to
    // 1. The meaning of a row number depends on the mode: row 2 is useflag in mode 0 but customer
    // in mode 1.
    void flagDialogBuildsTheSetList_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QList<int>>("doubleClicked");
        QTest::addColumn<QString>("setList");
        QTest::addColumn<QString>("refusal");

        // Rows 1 and 2 are ticked and only row 2 is double-clicked, so outflag keeps 0 and useflag
        // becomes 1.
        QTest::newRow("customer: clear outflag, set useflag") << 0 << QList<int>{1, 2} << QList<int>{2} << "outflag=0,useflag=1" << "";
        QTest::newRow("ticked, never double-clicked") << 0 << QList<int>{0} << QList<int>{} << "provider=0" << "";
        // Changing a value does not tick its row, so there is nothing to update and the dialog
        // asks for a tick.
        QTest::newRow("double-clicked but not ticked") << 0 << QList<int>{} << QList<int>{0, 1} << ""
                                                       << "请勾选需更新的标志名称，请选择！";
        // Rows 0 and 1 are provider and outflag. Clearing both in one update is refused; clearing
        // just one of them passes, as the provider=0 rows show.
        QTest::newRow("customer: both partner flags cleared") << 0 << QList<int>{0, 1} << QList<int>{} << ""
                                                              << "厂商/供应商、外协厂商标志不能同时取消！";
        QTest::newRow("supplier: one partner flag cleared") << 1 << QList<int>{0} << QList<int>{} << "provider=0" << "";
        QTest::newRow("supplier: both cleared") << 1 << QList<int>{1, 0} << QList<int>{2} << "" << "厂商/供应商、外协厂商标志不能同时取消！";
        // The second double click flips the value back, so the flag is written as 0 again.
        QTest::newRow("twice double-clicked") << 1 << QList<int>{2} << QList<int>{2, 2} << "customer=0" << "";
        QTest::newRow("product flags") << 2 << QList<int>{5, 6} << QList<int>{5} << "losestock=1,useflag=0" << "";
    }

    void flagDialogBuildsTheSetList()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, ticked);
        QFETCH(QList<int>, doubleClicked);
        QFETCH(QString, setList);
        QFETCH(QString, refusal);
        TForm_AA_UpdateFlag1 d;
        d.UpdateMode = mode;
        d.show();
        // The mode is set before show(), and this confirms that the grid holds the rows belonging
        // to that mode.
        QCOMPARE(d.FlagRows->rowCount(), int(UpdateFlag1Rows(mode).size()));
        for (int r : ticked)
            d.FlagRows->item(r, 0)->setCheckState(Qt::Checked);
        for (int r : doubleClicked) {
            // The handler takes no row argument, so the current index has to be set first to tell
            // it which flag to flip.
            d.ListView1->setCurrentIndex(d.FlagRows->index(r, 0));
            d.ListView1DblClick();
        }
        QStringList shown;
        // Records each message and answers it at once, so no message box waits for a user while
        // the click is being handled.
        ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
        // Acceptance and refusal exclude each other: a refused dialog stays open and unaccepted,
        // so the ticks can be corrected.
        QCOMPARE(d.Accepted, refusal.isEmpty());
        QCOMPARE(d.isVisible(), !refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(d.FlagSetList.text(), setList);
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown, QStringList{refusal});
        }
    }

    // 更新优惠折扣: the discount typed is taken as typed (one grouped in thousands as meant) or
    // refused at 确定 in the box's caption, the text kept, the dialog open and the focus in the
    // box; never replaced by 1 for every ticked customer.
    void discountIsANonNegativeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("negative") << "-0.5" << "优惠折扣必须是不小于0的数字！";
        QTest::newRow("above one stays") << "1.5" << "";
        QTest::newRow("not a number") << "abc" << "优惠折扣必须是不小于0的数字！";
        QTest::newRow("a percentage") << "95%" << "优惠折扣必须是不小于0的数字！";
        // This is a valid non-negative number, but it has five decimal places where four are
        // allowed, so it gets a message of its own.
        QTest::newRow("five places") << "0.00001" << "优惠折扣最多保留4位小数，请重新输入！";
        QTest::newRow("emptied") << "" << "优惠折扣必须是不小于0的数字！";
        QTest::newRow("a factor") << "0.85" << "";
    }

    void discountIsANonNegativeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QStringList shown;
        ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        TForm_AA_UpdateFlag2 d;
        d.UpdateMode = 10;
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("更新优惠折扣"));
        QCOMPARE(d.BoxGoodsFlag->count(), 11);
        // The dialog opens on 1. If the typing below did not reach the box, this preset would be
        // taken and the comparison with the typed text would fail.
        QCOMPARE(d.ChosenText(), QStringLiteral("1"));
        QTest::mouseClick(d.BoxGoodsFlag->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(d.BoxGoodsFlag->lineEdit()->hasFocus());
        // Select all and Delete clear the preset first; the "emptied" row then types nothing and
        // leaves the box blank.
        QTest::keyClick(d.BoxGoodsFlag->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.BoxGoodsFlag->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(d.BoxGoodsFlag->lineEdit(), typed);
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        QCOMPARE(d.ChosenText(), typed);
        if (refusal.isEmpty()) {
            QCOMPARE(shown, QStringList());
            QVERIFY(d.Accepted);
        } else {
            QCOMPARE(shown, QStringList{refusal});
            QVERIFY(!d.Accepted && d.isVisible());
            // Focus can arrive through the event loop after the click returns, hence the retrying
            // check.
            QTRY_VERIFY(d.BoxGoodsFlag->lineEdit()->hasFocus());
        }
    }

    // The fixture has no warehouses, so the blank entry is the only possible choice and 确定 must be
    // refused.
    void warehouseCannotStayEmpty()
    {
        QStringList shown;
        ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        TForm_AA_UpdateFlag2 d;
        d.UpdateMode = 2;
        d.show();
        QCOMPARE(d.Label4->text(), QStringLiteral("存放仓库："));
        QCOMPARE(d.BoxGoodsFlag->count(), 1); // no warehouses: only the empty entry
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        QCOMPARE(shown, QStringList{QStringLiteral("产品仓库不能为空！")});
        QVERIFY(!d.Accepted && d.isVisible());
    }

    // Each expected list is the whole request, position by position, so a swapped or missing
    // argument fails as clearly as a wrong value.
    void categoryRequests_data()
    {
        QTest::addColumn<QJsonArray>("request");
        QTest::addColumn<QStringList>("expected");
        // The second entry holds name, short code and parent id; LSCY is the pinyin initials of
        // 连锁餐饮. With an empty code the condition carries the fixed text qav2016 and the last entry
        // stays empty.
        QTest::newRow("add without a code")
            << CategoryAddRequest(QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"), -1, QStringLiteral("连锁餐饮"), QString())
            << QStringList{"aa_customertype", "'连锁餐饮','LSCY',-1", "tablecode='qav2016'", "customertypeid", "-1", ""};
        // Quotes are doubled wherever the name or code appears, including the short code O''NeilL
        // and the bare code in the last entry.
        QTest::newRow("add with quotes")
            << CategoryAddRequest(QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"), 7, QStringLiteral("O'Neil类"), QStringLiteral("A'1"))
            << QStringList{"aa_goodstype", "'O''Neil类','O''NeilL',7", "tablecode='A''1'", "goodstypeid", "7", "A''1"};
        // The arguments run new name, new code, old name, old code. The code stays 02, so the
        // fourth entry holds 'qav2016' rather than the code, while a changed name rewrites name,
        // namecode and tablecode together.
        QTest::newRow("name changed")
            << CategoryChangeRequest(QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"), 4, -1, QStringLiteral("机关单位"),
                                     QStringLiteral("02"), QStringLiteral("政府机关"), QStringLiteral("02"))
            << QStringList{"0", "aa_customertype", "name='机关单位',namecode='JGDW',tablecode='02'", "'qav2016'", "customertypeid", "4", "-1"};
        // Only the code differs, 0102 becoming 0109, so the set list leaves out the name and the
        // new code itself stands in the fourth entry.
        QTest::newRow("code changed")
            << CategoryChangeRequest(QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"), 3, 1, QStringLiteral("商贸零售"),
                                     QStringLiteral("0109"), QStringLiteral("商贸零售"), QStringLiteral("0102"))
            << QStringList{"0", "aa_customertype", "tablecode='0109'", "'0109'", "customertypeid", "3", "1"};
        QTest::newRow("delete one node") << CategoryDeleteRequest(QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"), 4)
                                         << QStringList{"aa_customertype", "customertypeid=4"};
        QTest::newRow("delete all") << CategoryDeleteAllRequest(QStringLiteral("aa_goodstype")) << QStringList{"aa_goodstype"};
        QTest::newRow("customer deleted") << CustomerDeleteRequest(7) << QStringList{"aa_company", "companyid=7"};
        // An id of 0 is written as null, not as 0. The update time and the operator, here 3, are
        // appended after the fields the caller set.
        QTest::newRow("customers updated")
            << CustomerUpdateRequest(7, SetList().idOrNull(QStringLiteral("salesmanid"), 0).text(QStringLiteral("remark"), QStringLiteral("O'K")),
                                     QDateTime(QDate(2017, 8, 4), QTime(9, 30, 0)), 3)
            << QStringList{"aa_company", "salesmanid=null,remark='O''K',updatetime='2017-08-04 09:30:00',updateopid=3", "companyid=7",
                           "companyid=0", "companyid=7"};
    }

    void categoryRequests()
    {
        QFETCH(QJsonArray, request);
        QFETCH(QStringList, expected);
        QCOMPARE(texts(request), expected);
    }

    void categoryEditorAddsAndDeletesOnTheServer()
    {
        QStringList shown;
        ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        // The local pointer destroys the editor when the test function ends, before cleanup()
        // takes down the fixture it talks to.
        std::unique_ptr<TForm_AA_Tree> tree(
            NewCategoryEditor(nullptr, QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"), QStringLiteral("客户分类")));
        tree->show();
        QCOMPARE(tree->windowTitle(), QStringLiteral("客户分类"));
        QVERIFY(!nodeNamed(tree->TreeView1, QStringLiteral("全部")).isValid()); // the editor shows no root
        tree->TreeView1->setCurrentIndex(nodeNamed(tree->TreeView1, QStringLiteral("企业客户")));

        // 新增下级 with an empty code: the server makes it.
        bool seen = false;
        // The handler has to be in place before the button is clicked, because the click does not
        // return until the modal dialog closes. "seen" then proves that the handler ran, as its
        // checks would otherwise be skipped unnoticed.
        whenModalOpens<TForm_AA_Tree_Edit1>(
            [&](TForm_AA_Tree_Edit1 *d) {
                QCOMPARE(d->NodeEditMode, 1);
                QCOMPARE(d->ParentNodeId, 1);
                d->Edit1->setText(QStringLiteral("连锁餐饮"));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(tree->SpBtAdd2, Qt::LeftButton);
        QVERIFY(seen);
        // A QModelIndex is not meant to be kept across changes of the model, so the node is looked
        // up again after the add.
        const QModelIndex company = nodeNamed(tree->TreeView1, QStringLiteral("企业客户"));
        QCOMPARE(childNames(tree->TreeView1, company), (QStringList{"制造业", "商贸零售", "连锁餐饮"}));
        const auto added = NodeDataOf(nodeNamed(tree->TreeView1, QStringLiteral("连锁餐饮")));
        QVERIFY(added);
        // The code was left empty, so 0103 was made by the server for the third child. The level
        // code starts with "1.", and 1 is the parent id seen in the dialog.
        QCOMPARE(added->tablecode, QStringLiteral("0103"));
        QVERIFY(added->levelcode.startsWith(QStringLiteral("1.")));

        // A category with children is not deleted; a leaf goes at once.
        tree->TreeView1->setCurrentIndex(company);
        tree->SpBtDeleteClick();
        // The confirmation comes first and is answered yes; the refusal follows, so the check for
        // children is made after the question.
        QCOMPARE(shown, (QStringList{"是否确定删除所有数据？", "该类别包含下级分类，请先删除下级分类！"}));
        tree->TreeView1->setCurrentIndex(nodeNamed(tree->TreeView1, QStringLiteral("连锁餐饮")));
        tree->SpBtDeleteClick();
        QCOMPARE(childNames(tree->TreeView1, nodeNamed(tree->TreeView1, QStringLiteral("企业客户"))), (QStringList{"制造业", "商贸零售"}));
        // Reads the table itself, so the category is known to be gone from the database and not
        // just from the tree.
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_customertype where name='连锁餐饮'")).toInt(), 0);
    }

    void categoryEditorRenamesOnTheServer()
    {
        std::unique_ptr<TForm_AA_Tree> tree(
            NewCategoryEditor(nullptr, QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"), QStringLiteral("客户分类")));
        tree->show();
        tree->TreeView1->setCurrentIndex(nodeNamed(tree->TreeView1, QStringLiteral("政府机关")));
        bool seen = false;
        whenModalOpens<TForm_AA_Tree_Edit1>(
            [&](TForm_AA_Tree_Edit1 *d) {
                // The dialog must open filled with the stored name and code, since the code is
                // saved back unchanged along with the new name.
                QCOMPARE(d->Edit1->text(), QStringLiteral("政府机关"));
                QCOMPARE(d->Edit2->text(), QStringLiteral("02"));
                d->Edit1->setText(QStringLiteral("机关单位"));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        tree->SpBtEditClick();
        QVERIFY(seen);
        QVERIFY(nodeNamed(tree->TreeView1, QStringLiteral("机关单位")).isValid());
        // The short code follows the new name, 机关单位 giving JGDW, while the category code keeps its
        // 02.
        QCOMPARE(f->db().scalar(QStringLiteral("select namecode || '/' || tablecode from aa_customertype where customertypeid=4")).toString(),
                 QStringLiteral("JGDW/02"));
    }

    void closingAChangedNodeDialog_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("asked");
        // An operator who may add but not edit: the question follows 保存新增 in mode 0 and
        // 保存退出 in the other modes.
        QTest::newRow("new sibling asks") << 0 << true;
        QTest::newRow("new child drops the change") << 1 << false;
    }

    void closingAChangedNodeDialog()
    {
        QFETCH(int, mode);
        QFETCH(bool, asked);
        // The role and right are set before the dialog is built; the two button checks below
        // confirm that it follows them, with BitBtn1 enabled and BitBtn2 disabled.
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = QStringLiteral("0101004");
        QStringList shown;
        ScopedDialogAnswerer answer([&shown](const DialogRequest &r) -> DialogAnswer {
            shown << r.text;
            // Answering No lets the dialog close without storing anything, so Saved stays false in
            // both rows, whether the question was asked or not.
            return DialogAnswer::No;
        });
        TForm_AA_Tree_Edit1 d;
        d.NodeEditMode = mode;
        d.TableName = QStringLiteral("aa_customertype");
        d.KeyField = QStringLiteral("customertypeid");
        d.show();
        QVERIFY(d.BitBtn1->isEnabled());
        QVERIFY(!d.BitBtn2->isEnabled());
        d.Edit1->setText(QStringLiteral("未保存"));
        d.close();
        QVERIFY(!d.isVisible());
        QCOMPARE(shown, asked ? QStringList{QStringLiteral("当前数据已更改，是否保存？")} : QStringList{});
        QVERIFY(!d.Saved);
    }
};

// QTEST_MAIN supplies the QApplication these widgets need and runs the private slots. The moc file
// is included below because the Q_OBJECT class is defined in this source file rather than in a
// header.
QTEST_MAIN(TstCustomerDialogs)
#include "tst_customerdialogs.moc"
